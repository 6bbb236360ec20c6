// The bit-rate part of the port settings dialog on a CAN port: the installation's ProtoCan on
// a bus with one emulated drive, in the node explorer of the program.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>

#include "BusPortManager.h"
#include "CDevice.h"
#include "CNodePort.h"
#include "DialogTestSys.h"
#include "E2eVirtualDevice.h"
#include "EmuCanAdapter.h"
#include "GuiStub.h"
#include "IProt.h"
#include "PortHub.h"
#include "SharedLibrary.h"
#include "TFormPortSettings.h"
#include "TNodeExplorerWin.h"

namespace {

using namespace e2e;

constexpr uint32_t kSerial = 999900401;

class CNoGui final : public CGuiStub
{
public:
  QWidget* GetMainForm() override { return nullptr; }
};

class PortRate : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ClearOfflineFolder();
    ASSERT_NO_FATAL_FAILURE(AddVirtualDevice({kSerial, 2, "CAN", "VX5-CO"}));
    Library = platform::CSharedLibrary(std::string(KS_DIST_DIR) + "/Plugin/Protocol/CAN/ProtoCan.so");
    Adapter = std::make_unique<CEmuCanAdapter>(kSerial, 1, 0);
    Prot = Library.Function<ksCreateProtFn>("ksCreateProt")(13, Adapter.get());
    ASSERT_NE(Prot, nullptr);
    Bus = std::make_unique<CBusPortManager>(Prot);
    Explorer = std::make_unique<TNodeExplorerWin>(&Gui);
    Port = new CNodePort(portmanager::eIntfCAN, "PcanLink", PortInfo{1, 0, "test bus"});
    Port->SetProtocol("ProtoCan");
    Port->SetBaudrate(500000);
    Explorer->AddChild(Port);
    int status = -1;
    ASSERT_TRUE(Port->SetupPort(Bus.get(), &status));
    ASSERT_TRUE(Port->Open());
  }
  void TearDown() override
  {
    Explorer.reset();
    ksDestroyPortman();
    Adapter->Close();
    Adapter->SetDataCallback(nullptr);
    Adapter->SetTraceDataCallback(nullptr);
    Library.Function<ksDestroyProtFn>("ksDestroyProt")(Prot);
    Adapter.reset();
  }

  static void Pick(TFormPortSettings& form, const QString& text)
  {
    const int index = form.ComboBoxBaudrate->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    form.ComboBoxBaudrate->setCurrentIndex(index);
  }

  CDialogTestSys Sys;
  CNoGui Gui;
  platform::CSharedLibrary Library;
  std::unique_ptr<CEmuCanAdapter> Adapter;
  IProt* Prot = nullptr;
  std::unique_ptr<CBusPortManager> Bus;
  std::unique_ptr<TNodeExplorerWin> Explorer;
  CNodePort* Port = nullptr;  // Explorer's
};

TEST_F(PortRate, WithoutOnlineDrivesOnlyThePortChangesItsRate)
{
  TFormPortSettings form(nullptr, Explorer.get(), Port);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  ASSERT_TRUE(form.StackPanelBaudrate->isVisible());
  EXPECT_EQ(form.LabelBaud->text(), "kBit/s");
  EXPECT_EQ(form.ComboBoxBaudrate->currentText(), "500");
  EXPECT_EQ(form.ComboBoxPort->itemText(form.ComboBoxPort->count() - 1).toStdString(), Port->GetCaption());

  Pick(form, "250");
  QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(Port->GetBaudrate(), 250000);
  EXPECT_EQ(Prot->GetBaudrate(), 250000);
  EXPECT_TRUE(Port->IsOnline());  // reopened at the new rate
  EXPECT_TRUE(Sys.Messages.empty());
}

TEST_F(PortRate, OnlineDrivesAreAskedForAndARefusalKeepsEverything)
{
  auto* drive = new CDevice("VX5-CO", kSerial);
  Port->AddChild(drive);
  drive->SetNodeNumber(2);
  drive->SetOnline(true);

  TFormPortSettings form(nullptr, Explorer.get(), Port);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

  // No to "only the shown drives are connected": nothing happens, the old rate comes back.
  Sys.Answers = {false};
  Pick(form, "250");
  QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
  EXPECT_TRUE(form.isVisible());
  ASSERT_EQ(Sys.Messages.size(), 1u);
  EXPECT_EQ(Sys.Messages[0].rfind("Im Netzwerk kann die Übertragungsrate", 0), 0u) << Sys.Messages[0];
  EXPECT_EQ(form.ComboBoxBaudrate->currentText(), "500");

  // Yes, but the drive has no controller page that could switch it: refused, nothing changed.
  Sys.Messages.clear();
  Sys.Answers = {true};
  Pick(form, "250");
  QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
  EXPECT_TRUE(form.isVisible());
  ASSERT_EQ(Sys.Messages.size(), 2u);
  EXPECT_EQ(Sys.Messages[1], "Angegebene Baudrate kann nicht eingestellt werden!");
  EXPECT_EQ(form.ComboBoxBaudrate->currentText(), "500");
  EXPECT_EQ(Port->GetBaudrate(), 500000);
  EXPECT_EQ(Prot->GetBaudrate(), 500000);

  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

}  // namespace
