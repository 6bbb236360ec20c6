// The LSS node-number dialog under the offscreen platform, end to end: a CAN port node whose
// protocol object is the installation's ProtoCan, on a bus with one emulated drive.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "BusPortManager.h"
#include "ForwardingProt.h"
#include "HangGuard.h"
#include "ScriptedLssProt.h"
#include "CNodePort.h"
#include "UiTestSys.h"
#include "E2eVirtualDevice.h"
#include "EmuCanAdapter.h"
#include "IPortManager.h"
#include "IProt.h"
#include "ISys.h"
#include "SharedLibrary.h"
#include "TFormLSSConfig.h"

namespace {

using namespace e2e;

// Fits an unsigned 32-bit value (up to 4294967295) but not a signed one (up to 2147483647), so a
// signed conversion on the way to the drive would fail the addressed test.
constexpr uint32_t kSerial = 2999999999u;  // above 2^31
constexpr int kNode = 5;

// Holds the whole chain for one test: adapter, protocol object, manager and port node, each built
// on the one before. The dialogs work through Port, while the tests check the drive through Prot
// directly, so a result does not rest on what the dialog claims.
class LssDialog : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ClearOfflineFolder();
    // A fatal failure inside the helper only leaves the helper; the macro makes it end SetUp too.
    ASSERT_NO_FATAL_FAILURE(AddVirtualDevice({kSerial, kNode, "CAN", "VX5-CO"}));
    Library = platform::CSharedLibrary(std::string(KS_DIST_DIR) + "/Plugin/Protocol/CAN/ProtoCan.so");
    Adapter = std::make_unique<CEmuCanAdapter>(kSerial, 1, 0);
    Prot = Library.Function<ksCreateProtFn>("ksCreateProt")(12, Adapter.get());
    ASSERT_NE(Prot, nullptr);
    Manager = std::make_unique<CBusPortManager>(Prot);
    Port = std::make_unique<CNodePort>(portmanager::eIntfCAN, "PcanLink", PortInfo{1, 0, "test bus"});
    Port->SetProtocol("ProtoCan");
    Port->SetBaudrate(500000);
    int status = -1;
    ASSERT_TRUE(Port->SetupPort(Manager.get(), &status));
    ASSERT_TRUE(Port->Open());
  }
  void TearDown() override
  {
    // Teardown goes from user to used. The port node goes first because it works through Prot, and
    // the adapter is closed and loses its callbacks before Prot is destroyed, so no frame is
    // delivered to a dead object. The adapter goes last, as Prot was created on it.
    Port.reset();
    Adapter->Close();
    Adapter->SetDataCallback(nullptr);
    Adapter->SetTraceDataCallback(nullptr);
    // The object came from the library's create function, so it goes back to the library's own
    // destroy function and not to delete.
    Library.Function<ksDestroyProtFn>("ksDestroyProt")(Prot);
    Adapter.reset();
  }

  // A port node of the bus whose protocol object is prot.
  std::unique_ptr<CNodePort> PortOn(IProt* prot)
  {
    // The fixture owns the manager, so it outlives the returned port, which the test destroys when
    // its scope ends.
    Managers.push_back(std::make_unique<CBusPortManager>(prot));
    auto port = std::make_unique<CNodePort>(portmanager::eIntfCAN, "PcanLink", PortInfo{1, 0, "test bus"});
    port->SetProtocol("ProtoCan");
    port->SetBaudrate(500000);
    int status = -1;
    // EXPECT is used here because ASSERT needs a function that returns void.
    EXPECT_TRUE(port->SetupPort(Managers.back().get(), &status));
    EXPECT_TRUE(port->Open());
    return port;
  }

  // Reads the serial number from object 0x1018.04 at the given node. A failed read gives 0, which
  // never equals kSerial, so a match proves that the drive answers at that number.
  uint32_t SerialAt(int node)
  {
    uint32_t value = 0, abortCode = 0;
    return Prot->GetObj(node, 0x1018, 4, &value, &abortCode) == 0 ? value : 0;
  }

  CUiTestSys Sys;
  platform::CSharedLibrary Library;
  std::unique_ptr<CEmuCanAdapter> Adapter;
  IProt* Prot = nullptr;
  std::unique_ptr<CBusPortManager> Manager;
  std::unique_ptr<CNodePort> Port;
  std::vector<std::unique_ptr<CBusPortManager>> Managers;
};

TEST_F(LssDialog, AddressedDriveGetsTheChosenNodeByKeyboard)
{
  TFormLSSConfig form(nullptr, Port.get(), true);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_TRUE(form.StackPanelLSSAddress->isVisible());
  EXPECT_EQ(form.ComboBoxFamily->count(), 1);
  EXPECT_EQ(form.ComboBoxFamily->currentText(), "VX5.x");
  // The entries run from "1" to "127", so the index is always the node number less one: index 29
  // is node 30.
  ASSERT_EQ(form.ComboBoxNodeNo->count(), 127);
  EXPECT_EQ(form.ComboBoxNodeNo->currentText(), "1");
  EXPECT_EQ(form.ComboBoxNodeNo->itemText(126), "127");

  // Letters never reach the serial number field.
  QTest::keyClicks(form.EditSerialNumber, "29x99999999");
  // Eleven keys were typed and ten digits remain, because the x was dropped and the digits after
  // it were kept.
  EXPECT_EQ(form.EditSerialNumber->text(), "2999999999");
  form.ComboBoxNodeNo->setCurrentIndex(29);  // node 30
  QTest::keyClick(form.EditSerialNumber, Qt::Key_Return);

  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.GetNodeNumber(), 30);
  // The read at node 30 shows that the drive itself moved, beyond the dialog reporting 30.
  EXPECT_EQ(SerialAt(30), kSerial);
  EXPECT_TRUE(Sys.Messages.empty());
}

TEST_F(LssDialog, SerialNumberErrorsAreShownAndTheDialogStaysOpen)
{
  struct
  {
    const char* text;
    const char* error;
  } const cases[] = {
      {"", "Seriennummer nicht eingegeben"},
      {"4294967296", "Eingegebene Seriennummer kann nicht adressiert werden!"},  // beyond 32 bits
      {"123", "Eingegebene Seriennummer kann nicht adressiert werden!"},         // no such drive
  };
  TFormLSSConfig form(nullptr, Port.get(), true);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  for (const auto& c : cases) {
    // Replaces the whole text, including the digit the previous round typed to clear its error.
    form.EditSerialNumber->setText(c.text);
    QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
    EXPECT_TRUE(form.isVisible()) << c.text;
    EXPECT_TRUE(form.LabelError->isVisible()) << c.text;
    EXPECT_EQ(form.LabelError->text().toStdString(), c.error);
    // Typing takes the error away.
    QTest::keyClick(form.EditSerialNumber, Qt::Key_1);
    EXPECT_FALSE(form.LabelError->isVisible());
  }
  // None of the three refused inputs may have moved the drive.
  EXPECT_EQ(SerialAt(kNode), kSerial);
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(LssDialog, SingleDriveModeNeedsNoSerialNumber)
{
  TFormLSSConfig form(nullptr, Port.get(), false);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_FALSE(form.StackPanelLSSAddress->isVisible());
  // The drive already answers at its own number: refused, the dialog stays open.
  form.ComboBoxNodeNo->setCurrentIndex(kNode - 1);
  QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.LabelError->text().toStdString(), "Angegebene Knotennummer kann nicht eingestellt werden!");

  form.ComboBoxNodeNo->setCurrentIndex(6);  // node 7
  QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(SerialAt(7), kSerial);
}

// The drive takes its new number but refuses RPDO1's new COB-ID: the dialog says which objects
// lack their COB-ID for the new number and ends as done, since the drive answers there now.
TEST_F(LssDialog, ACobIdTheDriveRefusesAfterTheNodeChangeIsSaid)
{
  class CRefusingProt final : public CForwardingProt
  {
  public:
    using CForwardingProt::CForwardingProt;
    // Refuses one exact value, 0x200 + 30 = 0x21E, on RPDO1's COB-ID. A write with bit 31 set and
    // the later write of the old value do not match and still reach the drive, so putting the
    // object back can succeed.
    int32_t SetObj(int32_t node, int32_t index, int32_t subIndex, uint32_t value, int32_t size, uint32_t* abortCode) override
    {
      if (index == 0x1400 && subIndex == 1 && value == 0x200u + 30)
        return -1;
      return Inner->SetObj(node, index, subIndex, value, size, abortCode);
    }
  } refusing(Prot);
  auto port = PortOn(&refusing);
  uint32_t before = 0, abortCode = 0;
  ASSERT_EQ(Prot->GetObj(kNode, 0x1400, 1, &before, &abortCode), 0);
  // Bit 31 set means the PDO is off. It must be clear here, otherwise the new value would carry
  // bit 31 too and the refusal above would never match.
  ASSERT_EQ(before & 0x80000000u, 0u) << "RPDO1 is on";
  TFormLSSConfig form(nullptr, port.get(), false);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.ComboBoxNodeNo->setCurrentIndex(29);  // node 30
  QTest::mouseClick(form.ButtonOk, Qt::LeftButton);

  EXPECT_EQ(SerialAt(30), kSerial);
  // 0x1014 is missing from the list because it is written before RPDO1. Everything from the
  // refused object onwards is named, as the sequence stops there.
  ASSERT_EQ(Sys.Messages.size(), 1u);
  EXPECT_EQ(Sys.Messages[0],
            "Die Knotennummer 30 ist eingestellt. Der Antrieb hat aber nicht alle COB-IDs für die neue Knotennummer "
            "übernommen; diese Objekte haben sie nicht: 0x1400.01, 0x1401.01, 0x1402.01, 0x1403.01, 0x1800.01, "
            "0x1801.01, 0x1802.01, 0x1803.01");
  uint32_t rpdo1 = 0;
  ASSERT_EQ(Prot->GetObj(30, 0x1400, 1, &rpdo1, &abortCode), 0);
  // The value is read at node 30 but is still the COB-ID from the old number.
  EXPECT_EQ(rpdo1, before) << "RPDO1 is put back as the drive had it";
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.GetNodeNumber(), 30);
}

// The LSS step held at a call of the sequence (before and after the node change), and inside it a
// second OK click, the progress box's cancel, or the dialog closed: no second sequence starts, a
// cancel before the node change leaves the drive as it was and the dialog open, one after it
// changes nothing, and a close is made once the step has ended, with the result it had.
TEST_F(LssDialog, AClickACancelOrACloseInsideTheStep)
{
  enum eDuring { ClickAgain, Cancel, Close };
  struct SCase
  {
    const char* What;
    eDuring During;
    // Counted from zero over all calls the scripted drive receives.
    size_t HeldCall;  // 0: the switch to configuration; 3: the first COB-ID read
    bool NodeSet;
    bool Open;  // the dialog afterwards
    QDialog::DialogCode Result;
  };
  const SCase cases[] = {
      {"second click before the node change", ClickAgain, 0, true, false, QDialog::Accepted},
      {"second click after the node change", ClickAgain, 3, true, false, QDialog::Accepted},
      {"cancel before the node change", Cancel, 0, false, true, QDialog::Rejected},
      {"cancel after the node change", Cancel, 3, true, false, QDialog::Accepted},
      {"closed before the node change", Close, 0, true, false, QDialog::Accepted},
      {"closed after the node change", Close, 3, true, false, QDialog::Accepted},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.What);
    // The scripted drive starts at node 4, which is the number expected below when the node was
    // not set.
    CScriptedLssProt drive(Prot, 4);
    // All nine COB-ID objects start with bit 31 set, so off. 0x1014 holds its COB-ID at sub-index
    // 0, the PDO objects at sub-index 1.
    for (const int index : {0x1014, 0x1400, 0x1401, 0x1402, 0x1403, 0x1800, 0x1801, 0x1802, 0x1803})
      drive.Objects[{index, index == 0x1014 ? 0 : 1}] = 0x80000000u;
    auto port = PortOn(&drive);
    TFormLSSConfig form(nullptr, port.get(), false);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.ComboBoxNodeNo->setCurrentIndex(29);  // node 30
    // Made anew for each case, since a promise can be fulfilled only once.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    size_t calls = 0;
    bool boxUp = false;
    // Runs on the thread that makes the protocol call. It blocks until the dialog's thread has
    // acted, so the step must run on another thread; on the dialog's own thread the wait would
    // never end.
    drive.OnCall = [&](const CScriptedLssProt::SCall&) {
      // Lets every call but one pass. With HeldCall 3, calls 0 to 2 return at once and the fourth
      // is held.
      if (calls++ != c.HeldCall)
        return;
      // Queued, so the action runs in the event loop of the dialog's thread while the step is
      // held. The references it captures stay valid because the calling thread waits below.
      QMetaObject::invokeMethod(&form, [&] {
        auto* box = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        boxUp = box && box->isVisible();
        switch (c.During) {
          case ClickAgain:
            QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
            QTest::keyClick(&form, Qt::Key_Return);
            break;
          case Cancel:
            if (box)
              if (auto* button = box->findChild<QPushButton*>())
                QTest::mouseClick(button, Qt::LeftButton);
            break;
          case Close:
            // Tries both ways out, the window's close and Escape; neither may hide the dialog yet.
            form.close();
            QTest::keyClick(&form, Qt::Key_Escape);
            EXPECT_TRUE(form.isVisible()) << "closed while the step ran";
            break;
        }
        // Comes last, so the whole action falls inside the held call.
        release.set_value();
      }, Qt::QueuedConnection);
      released.wait();
    };
    QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
    QTest::qWait(0);
    EXPECT_TRUE(boxUp);
    int switches = 0;
    // A switch with argument 1 enters configuration and one with 0 returns to waiting, so counting
    // the former counts started sequences.
    for (const auto& call : drive.GetCalls())
      switches += call.Kind == CScriptedLssProt::eCall::Switch && call.Argument == 1 ? 1 : 0;
    EXPECT_EQ(switches, 1) << "one sequence only";
    // The drive must be back in waiting state in every case, also after a cancel.
    EXPECT_FALSE(drive.Configuring);
    EXPECT_EQ(drive.Node, c.NodeSet ? 30 : 4);
    if (c.Open) {
      EXPECT_TRUE(form.isVisible());
      EXPECT_FALSE(form.LabelError->isVisible()) << "a cancel is no error";
    } else {
      // The dialog may close through an event that is still pending, so this waits, bounded by the
      // hang guard.
      EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, ks::test::kHangGuardMs));
    }
    // For the dialog that stays open, Rejected is simply the value QDialog holds before a result
    // is set.
    EXPECT_EQ(form.result(), c.Result);
    // front() is evaluated only when the check fails, so it is not called on an empty list.
    EXPECT_TRUE(Sys.Messages.empty()) << Sys.Messages.front();
  }
}

}  // namespace
