// The LSS node-number dialog under the offscreen platform, end to end: a CAN port node whose
// protocol object is the installation's ProtoCan, on a bus with one emulated drive.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>

#include "BusPortManager.h"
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

constexpr uint32_t kSerial = 2999999999u;  // above 2^31
constexpr int kNode = 5;

class LssDialog : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ClearOfflineFolder();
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
    Port.reset();
    Adapter->Close();
    Adapter->SetDataCallback(nullptr);
    Adapter->SetTraceDataCallback(nullptr);
    Library.Function<ksDestroyProtFn>("ksDestroyProt")(Prot);
    Adapter.reset();
  }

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
};

TEST_F(LssDialog, AddressedDriveGetsTheChosenNodeByKeyboard)
{
  TFormLSSConfig form(nullptr, Port.get(), true);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_TRUE(form.StackPanelLSSAddress->isVisible());
  EXPECT_EQ(form.ComboBoxFamily->count(), 1);
  EXPECT_EQ(form.ComboBoxFamily->currentText(), "VX5.x");
  ASSERT_EQ(form.ComboBoxNodeNo->count(), 127);
  EXPECT_EQ(form.ComboBoxNodeNo->currentText(), "1");
  EXPECT_EQ(form.ComboBoxNodeNo->itemText(126), "127");

  // Letters never reach the serial number field.
  QTest::keyClicks(form.EditSerialNumber, "29x99999999");
  EXPECT_EQ(form.EditSerialNumber->text(), "2999999999");
  form.ComboBoxNodeNo->setCurrentIndex(29);  // node 30
  QTest::keyClick(form.EditSerialNumber, Qt::Key_Return);

  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.GetNodeNumber(), 30);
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
    form.EditSerialNumber->setText(c.text);
    QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
    EXPECT_TRUE(form.isVisible()) << c.text;
    EXPECT_TRUE(form.LabelError->isVisible()) << c.text;
    EXPECT_EQ(form.LabelError->text().toStdString(), c.error);
    // Typing takes the error away.
    QTest::keyClick(form.EditSerialNumber, Qt::Key_1);
    EXPECT_FALSE(form.LabelError->isVisible());
  }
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

}  // namespace
