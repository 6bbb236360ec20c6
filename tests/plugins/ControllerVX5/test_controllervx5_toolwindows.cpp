// The device state window on the scripted VX5 drive through the installation's ProtoCan,
// offscreen and driven as a user does: the statusword tables and the mode's bit texts, the input
// columns from the drive's input counts and enable mask, the output toggle and the STO reset
// reaching the drive (commands: the drive is not marked modified), supply voltages, a drive that
// does not answer, and the tab and table chosen last. The controller parameters window on the
// same drive: a change in each of its groups reaches the drive. The error state frame's lists
// copy their rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QLineEdit>
#include <QImage>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "CParameter.h"
#include "ControllerFixture.h"
#include "FailureSweep.h"
#include "FraObj.h"
#include "IObjDictn.h"
#include "Settings.h"
#include "TFormContParams.h"
#include "TFormDeviceState.h"
#include "TFrameDevStateOst.h"
#include "TFrameErrorState.h"
#include "TGridPanel.h"
#include "TNumberBox.h"
#include "TObjHandlerWin.h"

namespace {

using namespace ctrltest;
using e2e::CFailureSweep;
using e2e::SSweepCase;

std::string S(const QString& text) { return text.toStdString(); }
std::string Text(QWidget* w) { return S(qobject_cast<QLabel*>(w)->text()); }

class DeviceStateWindow : public ControllerOnScriptedDrive
{
protected:
  void SetUp() override
  {
    ControllerOnScriptedDrive::SetUp();
    Previous = &GetSys();
    SetSys(&Sys);
    PreviousSeparator = GetDecimalSeparator();
    SetDecimalSeparator('.');
  }
  void TearDown() override
  {
    Window.reset();
    SetDecimalSeparator(PreviousSeparator);
    SetSys(const_cast<ISys*>(Previous));
    ControllerOnScriptedDrive::TearDown();
  }
  // The drive's input and output counts and its analog inputs used as digital inputs, as the
  // controller reads them when it is made.
  void SetInputs(int digital, int analogAsDigital)
  {
    Drive().Store(0x2300, 1, {uint8_t(digital)});
    Drive().Store(0x2300, 4, {uint8_t(analogAsDigital)});
  }
  void Open()
  {
    if (!Controller)
      MakeController();
    Window = std::make_unique<TFormDeviceState>(nullptr, Controller.get());
    Window->resize(900, 600);
    Window->show();
    QApplication::processEvents();
  }
  void ShowTab(QWidget* tab)
  {
    Window->PageControlMain->setCurrentWidget(tab);
    QApplication::processEvents();
  }
  // Reads the object as another window would: the answer reaches every watcher of it.
  void Deliver(uint16_t index, uint8_t subIndex, std::vector<uint8_t> value)
  {
    Drive().Store(index, subIndex, std::move(value));
    CANopen->GetObjDictn()->GetObjectByRef({index, subIndex, 5, 0, 255});
  }
  // One round of the cyclic reader, until cond holds.
  bool Poll(const std::function<bool()>& cond)
  {
    for (int round = 0; round < 20; ++round) {
      FireTimers();
      if (WaitFor(cond))
        return true;
    }
    return false;
  }
  std::vector<std::string> Headers(TGridPanel* grid)
  {
    std::vector<std::string> headers;
    for (int c = 1; c < grid->ColumnCount(); ++c)
      headers.push_back(Text(grid->ControlAt(c, 0)));
    return headers;
  }
  int ReadsOf(uint16_t index, uint8_t subIndex)
  {
    int reads = 0;
    for (const e2e::SSdoRequest& r : Drive().Requests())
      reads += !r.Write && r.Index == index && r.SubIndex == subIndex;
    return reads;
  }

  const ISys* Previous = nullptr;
  char PreviousSeparator = '.';
  std::unique_ptr<TFormDeviceState> Window;
};

// Every bit of the statusword lights its LED; the drive's mode names bits 10, 12 and 13; the
// device status table lights exactly its set bits; back on the statusword the mode texts stay.
TEST_F(DeviceStateWindow, StatuswordTablesAndModeTexts)
{
  hlp::settings::WriteInteger("DeviceState", "StatuswordIdx", 0);
  MakeController();
  e2e::CScriptedVX5::SMotion motion = Drive().Motion();
  motion.Mode = 3;  // profile velocity
  Drive().SetMotion(motion);
  Drive().Store(0x6060, 0, {3});
  Open();
  EXPECT_EQ(Text(Window->LabelStatuswordBit10), "Operation Mode Specific");
  const uint16_t statusword = Drive().Statusword();
  auto led = [&](int bit) {
    TGridPanel* grid = bit < 8 ? Window->GridPanelStatusword1 : Window->GridPanelStatusword2;
    return LedIndex(grid->ControlAt(1, bit % 8 + 1));
  };
  for (int bit = 0; bit < 16; ++bit)
    EXPECT_EQ(led(bit), (statusword >> bit) & 1) << "bit " << bit << " of " << statusword;

  // The mode arrives with the updater's next round.
  ASSERT_TRUE(Poll([&] { return Text(Window->LabelStatuswordBit12) == "n = 0"; }));
  EXPECT_EQ(Text(Window->LabelStatuswordBit10), "Target Reached");
  EXPECT_EQ(Text(Window->LabelStatuswordBit13), "Maximum Slippage Error");

  // The device status word, picked with the keyboard.
  Drive().Store(0x2324, 1, {0x01, 0x00, 0x00, 0x80});
  Window->ComboBoxStatusword->setFocus();
  QTest::keyClick(Window->ComboBoxStatusword, Qt::Key_Down);
  ASSERT_EQ(Window->CardPanelStatusword->currentIndex(), 1);
  ASSERT_TRUE(Poll([&] { return LedIndex(Window->FrameDevStateOst->GridPanel4->ControlAt(1, 8)) == 1; }));
  for (int bit = 0; bit < 32; ++bit)
    EXPECT_EQ(LedIndex(Window->FrameDevStateOst->Grids[size_t(bit / 8)]->ControlAt(1, bit % 8 + 1)),
              bit == 0 || bit == 31)
      << bit;
  EXPECT_EQ(Text(Window->FrameDevStateOst->GridPanel3->ControlAt(2, 7)), "Safety Monitor");
  EXPECT_EQ(Text(Window->FrameDevStateOst->GridPanel4->ControlAt(2, 8)), "DigIn08");

  QTest::keyClick(Window->ComboBoxStatusword, Qt::Key_Up);
  ASSERT_EQ(Window->CardPanelStatusword->currentIndex(), 0);
  EXPECT_EQ(Text(Window->LabelStatuswordBit12), "n = 0");
  Window.reset();
  EXPECT_EQ(hlp::settings::ReadInteger("DeviceState", "StatuswordIdx", -1), 0);
}

// Columns DigIn 1..n, then AnIn columns for the analog inputs used as digital inputs while all
// fit eight bits, the value column last; AnIn 1 shows the bit after the digital inputs.
TEST_F(DeviceStateWindow, InputColumnsFollowTheDrive)
{
  struct SCase
  {
    int digital, analog;
    std::vector<std::string> headers;
  };
  const SCase cases[] = {
    {4, 2, {"DigIn 1", "DigIn 2", "DigIn 3", "DigIn 4", "AnIn 1", "AnIn 2", "Wert"}},
    {7, 2, {"DigIn 1", "DigIn 2", "DigIn 3", "DigIn 4", "DigIn 5", "DigIn 6", "DigIn 7", "Wert"}},
    {1, 0, {"DigIn 1", "Wert"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.digital) + " inputs, " + std::to_string(c.analog) + " analog");
    SetInputs(c.digital, c.analog);
    Controller.reset();
    Open();
    EXPECT_EQ(Headers(Window->GridPanelDigIn), c.headers);
    EXPECT_FALSE(Window->GridPanelDigIn->IsColumnVisible(Window->GridPanelDigIn->ColumnCount() - 1));
    Window.reset();
  }

  SetInputs(4, 2);
  Controller.reset();
  Drive().Store(0x2311, 1, {0x11});  // input 1 and the first analog input
  Drive().Store(0x2311, 2, {0x02});
  Open();
  ShowTab(Window->TabSheetIO);
  TGridPanel* grid = Window->GridPanelDigIn;
  for (int c = 1; c <= 6; ++c) {
    EXPECT_EQ(LedIndex(grid->ControlAt(c, 1)), c == 1 || c == 5) << "logical, column " << c;
    EXPECT_EQ(LedIndex(grid->ControlAt(c, 2)), c == 2) << "physical, column " << c;
  }

  // One analog input less: its column goes, the states stay drawn.
  Deliver(0x2300, 4, {1});
  EXPECT_EQ(Headers(grid), (std::vector<std::string>{"DigIn 1", "DigIn 2", "DigIn 3", "DigIn 4", "AnIn 1", "Wert"}));
  EXPECT_EQ(LedIndex(grid->ControlAt(5, 1)), 1);

  // Only inputs 1 and 3 enabled: the others are drawn grey.
  Deliver(0x2310, 0x0F, {0x05});
  for (int c = 1; c <= 5; ++c) {
    const bool enabled = c == 1 || c == 3;
    EXPECT_EQ(grid->ControlAt(c, 1)->isEnabled(), enabled) << c;
    EXPECT_EQ(LedIndex(grid->ControlAt(c, 2)) >= 2, !enabled) << c;
  }
}

// The output button of DigOut 2 writes 0xFFFB to the output command and shows the state the
// drive reads back; the STO reset of a drive in the error state writes 1 and the state returns
// to "STO ON". Neither marks the drive modified; a refused command says why.
TEST_F(DeviceStateWindow, OutputToggleAndStoResetReachTheDrive)
{
  Drive().Store(0x2311, 3, {0x00});
  Drive().OnWrite(0x2311, 4, [this](const std::vector<uint8_t>& data) {
    const uint64_t command = e2e::CScriptedVX5::Unsigned(data);
    uint8_t outputs = Drive().Stored(0x2311, 3).value_or(std::vector<uint8_t>{0})[0];
    for (int n = 0; n < 4; ++n)
      if ((command & (1u << (2 * n))) == 0)
        outputs ^= uint8_t(1u << n);
    Drive().Store(0x2311, 3, {outputs});
    return e2e::SSdoReply::Accepted();
  });
  Drive().Store(0x2390, 1, {0x01});
  Drive().OnWrite(0x2390, 2, [this](const std::vector<uint8_t>&) {
    Drive().Store(0x2390, 1, {0x00});
    return e2e::SSdoReply::Accepted();
  });
  Open();
  ShowTab(Window->TabSheetIO);
  Device->Modified = false;
  Drive().ClearRequests();

  auto* output2 = qobject_cast<QToolButton*>(Window->GridPanelDigOut->ControlAt(2, 1));
  ASSERT_NE(output2, nullptr);
  EXPECT_EQ(Text(Window->GridPanelDigOut->ControlAt(2, 0)), "DigOut 2");
  QTest::mouseClick(output2, Qt::LeftButton);
  const std::vector<SWrite> writes = Drive().Writes();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0], SWrite(0x2311, 4, int16_t(0xFFFB)));  // written as two bytes, read back signed
  EXPECT_EQ(LedIndex(output2), 1);
  EXPECT_EQ(LedIndex(Window->ButtonDigOut1), 0);
  QTest::mouseClick(output2, Qt::LeftButton);
  EXPECT_EQ(LedIndex(output2), 0);

  ShowTab(Window->TabSheetSafety);
  EXPECT_EQ(Text(Window->LabelStoStatus), "Error");
  EXPECT_EQ(LedIndex(Window->ImageLedStoNoError), 0);
  EXPECT_EQ(LedIndex(Window->ImageLedStoStatus), 1);
  ASSERT_TRUE(Window->ButtonStoReset->isEnabled());
  EXPECT_EQ(S(Window->ButtonStoReset->text()), "STO zurücksetzen");
  QTest::mouseClick(Window->ButtonStoReset, Qt::LeftButton);
  EXPECT_EQ(Drive().Writes().back(), SWrite(0x2390, 2, 1));
  ASSERT_TRUE(Poll([&] { return Text(Window->LabelStoStatus) == "STO ON"; }));
  EXPECT_FALSE(Window->ButtonStoReset->isEnabled());
  EXPECT_EQ(LedIndex(Window->ImageLedStoNoError), 1);
  EXPECT_FALSE(Device->Modified) << "commands are no settings";

  ShowTab(Window->TabSheetIO);
  Drive().OnWrite(0x2311, 4, [](const std::vector<uint8_t>&) { return e2e::SSdoReply::Refused(e2e::kAbortNotNow); });
  const size_t messages = Sys.Inner.Messages.size();
  QTest::mouseClick(Window->ButtonDigOut1, Qt::LeftButton);
  EXPECT_EQ(Sys.Inner.Messages.size(), messages + 1);
  EXPECT_TRUE(Window->isVisible());

  // An STO reset the drive refuses or never answers is said as well.
  ShowTab(Window->TabSheetSafety);
  Drive().Store(0x2390, 1, {0x01});
  ASSERT_TRUE(Poll([&] { return Window->ButtonStoReset->isEnabled(); }));
  for (const auto fault : {e2e::CScriptedVX5::eFault::Refuse, e2e::CScriptedVX5::eFault::Silent}) {
    Drive().SetFaultHook([fault](bool write, uint16_t index, uint8_t) {
      return write && index == 0x2390 ? fault : e2e::CScriptedVX5::eFault::None;
    });
    const size_t before = Sys.Inner.Messages.size();
    QTest::mouseClick(Window->ButtonStoReset, Qt::LeftButton);
    Drive().SetFaultHook(nullptr);
    EXPECT_EQ(Sys.Inner.Messages.size(), before + 1) << "an STO reset not taken without a word";
  }
}

TEST_F(DeviceStateWindow, MonitorShowsVoltsAndTemperatures)
{
  Drive().Store(0x2325, 6, {0x6A, 0x09});  // 2410: 24.10 V
  Drive().Store(0x2325, 7, {0x00, 0x00});
  Drive().Store(0x2326, 1, {41, 0});
  hlp::settings::WriteInteger("DeviceState", "ActivePageIdx", 2);
  Open();
  ASSERT_EQ(Window->PageControlMain->currentWidget(), Window->TabSheetMonitor);
  EXPECT_EQ(Text(Window->LabelVoltDevice), "24.1");
  EXPECT_EQ(Text(Window->LabelVoltMotor), "0.0");
  EXPECT_EQ(Text(Window->LabelTempCPU), "41");
  const SObjEntry* cpu = CANopen->GetObjDictn()->FindObject(0x2326, 1);
  ASSERT_NE(cpu, nullptr);
  EXPECT_FALSE(cpu->Unit.empty());
  EXPECT_EQ(S(Window->LabelTempCPUUnit->text()), cpu->Unit);
}

// Each opening asks whether the drive answers; while it does not, no tab reads.
TEST_F(DeviceStateWindow, ADriveThatDoesNotAnswerIsNotRead)
{
  MakeController();
  Port->Answers = [](int) { return false; };
  Drive().ClearRequests();
  hlp::settings::WriteInteger("DeviceState", "ActivePageIdx", 0);
  Open();
  EXPECT_FALSE(Window->IsPolling());
  FireTimers();
  WaitFor([] { return false; }, std::chrono::seconds(3));  // a pause in which no read may come
  EXPECT_EQ(ReadsOf(0x6041, 0), 0);
  EXPECT_EQ(Text(Window->LabelStatusword), "-");

  Window->hide();
  Port->Answers = {};
  Window->show();
  QApplication::processEvents();
  EXPECT_TRUE(Window->IsPolling());
  EXPECT_GE(ReadsOf(0x6041, 0), 1);
  EXPECT_NE(Text(Window->LabelStatusword), "-");
  EXPECT_TRUE(Window->GetTabHandler(Window->TabSheetStatusword)->IsActive());
  EXPECT_FALSE(Window->GetTabHandler(Window->TabSheetIO)->IsActive());
}

// Stored choices out of range are limited; the tab and table shown last are kept.
TEST_F(DeviceStateWindow, StoredChoicesAreLimitedAndKept)
{
  MakeController();
  struct SCase
  {
    int page, table;
    int shownPage, shownTable;
  };
  const SCase cases[] = {{9, 5, 3, 1}, {-2, -1, 0, 0}, {1, 1, 1, 1}};
  for (const SCase& c : cases) {
    hlp::settings::WriteInteger("DeviceState", "ActivePageIdx", c.page);
    hlp::settings::WriteInteger("DeviceState", "StatuswordIdx", c.table);
    Open();
    EXPECT_EQ(Window->PageControlMain->currentIndex(), c.shownPage) << c.page;
    EXPECT_EQ(Window->ComboBoxStatusword->currentIndex(), c.shownTable) << c.table;
    EXPECT_EQ(Window->CardPanelStatusword->currentIndex(), c.shownTable) << c.table;
    Window.reset();
  }
  Open();
  ShowTab(Window->TabSheetMonitor);
  Window.reset();
  EXPECT_EQ(hlp::settings::ReadInteger("DeviceState", "ActivePageIdx", -1), 2);
}

using ContParamsOnTheDrive = DeviceStateWindow;

// Typed, picked or clicked as a user does: each group's new control writes to the drive at once.
TEST_F(ContParamsOnTheDrive, EachGroupWritesToTheDrive)
{
  MakeController();
  TFormContParams window(nullptr, Controller.get());
  window.resize(700, 600);
  window.show();
  QApplication::processEvents();
  Drive().ClearRequests();
  auto type = [&](TFrameObjUpDown* frame, int tab, const char* text) {
    window.PageControl1->setCurrentIndex(tab);
    QApplication::processEvents();
    TNumberBox* box = frame->NumberBox1;
    box->setFocus();
    box->Edit()->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
  };
  // The emulated drive's description has no value lists: the number is typed.
  auto pick = [&](TFrameObjCombo* frame, int tab) {
    window.PageControl1->setCurrentIndex(tab);
    QApplication::processEvents();
    QComboBox* combo = frame->ComboBox1;
    combo->setFocus();
    if (combo->isEditable()) {
      combo->lineEdit()->selectAll();
      QTest::keyClicks(combo, "1");
      QTest::keyClick(combo, Qt::Key_Return);
    } else {
      QTest::keyClick(combo, Qt::Key_Down);
    }
  };
  type(window.FrameObjUpDownTorqueKp, 2, "640");
  pick(window.FrameObjComboTnOption, 1);
  type(window.FrameObjUpDownFilterDisp, 1, "7");
  QTest::mouseClick(window.CheckBoxFilterTarget, Qt::LeftButton);
  pick(window.FrameObjComboProfType, 3);
  type(window.FrameObjUpDownProfQSDec, 3, "2500");
  const std::vector<SWrite> expected{{0x2342, 1, 640}, {0x2344, 6, 1}, {0x2345, 2, 7},
                                     {0x2346, 2, 1},   {0x6086, 0, 1}, {0x6085, 0, 2500}};
  EXPECT_EQ(Drive().Writes(), expected);
  EXPECT_EQ(S(window.CheckBoxFilterTarget->text()), "Sollwert vom Eingang");
  EXPECT_TRUE(Device->Modified) << "settings mark the drive";
}

class ErrorStateFrame : public DeviceStateWindow
{
protected:
  // As a user clicks the link of a link label (its text is the link).
  static void ClickLink(QLabel* link)
  {
    QApplication::processEvents();
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(link->sizeHint().width() / 2, link->height() / 2));
    QApplication::processEvents();
  }
  static void ShowPage(TFrameErrorState& frame, int page)
  {
    auto* tabs = frame.PageControlMain->findChild<QTabBar*>();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
    QApplication::processEvents();
  }
  // Rounds of the cyclic reader with the answers in, however many requests they make.
  void Rounds(int rounds)
  {
    for (int i = 0; i < rounds; ++i) {
      FireTimers();
      for (int k = 0; k < 20; ++k) {
        Sys.Inner.RunQueued();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
  }
  std::unique_ptr<TFrameErrorState> Open()
  {
    if (!Controller)
      MakeController();
    auto frame = std::make_unique<TFrameErrorState>(nullptr, Controller.get());
    frame->resize(frame->fontMetrics().averageCharWidth() * 90, frame->fontMetrics().height() * 30);
    frame->show();
    QApplication::processEvents();
    return frame;
  }
  static std::vector<bool> Leds(QTreeWidget* details, int group)
  {
    std::vector<bool> leds;
    QTreeWidgetItem* rows = details->topLevelItem(group);
    for (int i = 0; rows && i < rows->childCount(); ++i)
      leds.push_back(rows->child(i)->data(0, Qt::UserRole).toBool());
    return leds;
  }
};

// "Zurücksetzen" on a drive in fault: a reset the drive does not take (either controlword
// refused or never answered) is said, and the drive stays in fault; one it takes says nothing.
// "Leeren" of the error history the drive refuses is said too.
TEST_F(ErrorStateFrame, AResetOrAClearTheDriveDoesNotTakeIsSaid)
{
  auto frame = Open();
  for (const auto fault : {CScriptedVX5::eFault::Refuse, CScriptedVX5::eFault::Silent, CScriptedVX5::eFault::None}) {
    SCOPED_TRACE(int(fault));
    Drive().StateMachine().InjectFault();
    ASSERT_EQ(Drive().StateMachine().State(), CCiA402Responder::Fault);
    Drive().SetFaultHook([fault](bool write, uint16_t index, uint8_t) {
      return write && index == 0x6040 ? fault : CScriptedVX5::eFault::None;
    });
    Sys.Inner.Messages.clear();
    QTest::mouseClick(frame->ButtonFaultReset, Qt::LeftButton);
    Drive().SetFaultHook(nullptr);
    if (fault == CScriptedVX5::eFault::None) {
      EXPECT_TRUE(Sys.Inner.Messages.empty());
      EXPECT_NE(Drive().StateMachine().State(), CCiA402Responder::Fault);
    } else {
      ASSERT_EQ(Sys.Inner.Messages.size(), 1u) << "a refused reset without a word";
      EXPECT_EQ(Sys.Inner.Messages[0].Text, Sys.LoadText(17108));
      EXPECT_EQ(Drive().StateMachine().State(), CCiA402Responder::Fault);
    }
  }
  // "Leeren" of the error history the drive refuses is said as well.
  frame.reset();
  Drive().Store(0x1003, 0, {1});
  Drive().Store(0x1003, 1, CScriptedVX5::Bytes(0x8611, 4));
  frame = Open();
  frame->SetActive(true);
  ShowPage(*frame, 1);
  ASSERT_TRUE(frame->ButtonClearErrorField->isEnabled());
  Drive().SetFaultHook([](bool write, uint16_t index, uint8_t) {
    return write && index == 0x1003 ? CScriptedVX5::eFault::Refuse : CScriptedVX5::eFault::None;
  });
  Sys.Inner.Messages.clear();
  QTest::mouseClick(frame->ButtonClearErrorField, Qt::LeftButton);
  Drive().SetFaultHook(nullptr);
  EXPECT_EQ(Sys.Inner.Messages.size(), 1u) << "a refused clear without a word";
}

// "Zurücksetzen" on a drive in fault and "Leeren" of the error history, each request refused
// or never answered in turn: a reset that leaves the drive in fault and a history the drive did
// not clear are said; the clean runs say nothing.
TEST_F(ErrorStateFrame, FailureSweepOfTheResetAndTheClear)
{
  Drive().Store(0x1003, 0, {1});
  Drive().Store(0x1003, 1, CScriptedVX5::Bytes(0x8611, 4));
  auto frame = Open();
  frame->SetActive(true);
  {
    SCOPED_TRACE("reset");
    CFailureSweep sweep(Drive());
    sweep.Reset = [&] {
      Drive().StateMachine().InjectFault();
      ASSERT_TRUE(Controller->GetCANopen()->GetDeviceControl()->RefreshStatusword());
      Sys.Inner.Messages.clear();
    };
    sweep.Run = [&](const SSweepCase&) { QTest::mouseClick(frame->ButtonFaultReset, Qt::LeftButton); };
    sweep.Check = [&](const SSweepCase& c) {
      const bool reset = Drive().StateMachine().State() != CCiA402Responder::Fault;
      if (!reset) {
        ASSERT_EQ(Sys.Inner.Messages.size(), 1u) << "a reset the drive did not take, untold";
        EXPECT_EQ(Sys.Inner.Messages[0].Text, Sys.LoadText(17108));
      }
      if (c.Kind == SSweepCase::Clean) {
        EXPECT_TRUE(reset);
        EXPECT_TRUE(Sys.Inner.Messages.empty());
      }
    };
    sweep.SweepRequests();
  }
  {
    SCOPED_TRACE("clear");
    ShowPage(*frame, 1);
    ASSERT_TRUE(frame->ButtonClearErrorField->isEnabled());
    CFailureSweep sweep(Drive());
    sweep.Reset = [&] {
      Drive().Store(0x1003, 0, {1});
      // The page offers "Leeren" once it has read an entry.
      Controller->GetObjDictn()->GetObjectByRef({0x1003, 0, eObjDataTypeUnsigned8, 0, 255});
      Sys.Inner.RunQueued();
      Sys.Inner.Messages.clear();
    };
    sweep.Run = [&](const SSweepCase&) {
      ASSERT_TRUE(frame->ButtonClearErrorField->isEnabled());
      QTest::mouseClick(frame->ButtonClearErrorField, Qt::LeftButton);
    };
    sweep.Check = [&](const SSweepCase& c) {
      const auto count = Drive().Stored(0x1003, 0);
      const bool cleared = count && CScriptedVX5::Unsigned(*count) == 0;
      if (!cleared) {
        EXPECT_FALSE(Sys.Inner.Messages.empty()) << "a history the drive kept, untold";
      }
      if (c.Kind == SSweepCase::Clean) {
        EXPECT_TRUE(cleared);
        EXPECT_TRUE(Sys.Inner.Messages.empty());
      }
    };
    sweep.SweepRequests();
  }
  frame->SetActive(false);
}

// The drive's errors while the window stays open: a new error appears with the next reading.
TEST_F(ErrorStateFrame, ANewErrorAppearsWhileTheFrameIsOpen)
{
  Drive().Store(0x2320, 0, CScriptedVX5::Bytes(0, 2));
  Drive().Store(0x2321, 2, CScriptedVX5::Bytes(0x0002, 2));
  auto frame = Open();
  frame->SetActive(true);
  // Read at once on opening.
  ASSERT_EQ(frame->ListViewErrorOverview->count(), 1);
  EXPECT_EQ(S(frame->ListViewErrorOverview->item(0)->text()), Sys.LoadText(2011));
  Rounds(3);
  Drive().Store(0x2320, 0, CScriptedVX5::Bytes(0x8002, 2));
  ASSERT_TRUE(Poll([&] { return frame->ListViewErrorOverview->count() == 2; }))
    << "the register is read no more after the first round";
  EXPECT_EQ(S(frame->ListViewErrorOverview->item(0)->text()), Sys.LoadText(2251));
  EXPECT_EQ(S(frame->ListViewErrorOverview->item(1)->text()), Sys.LoadTextFmt1(2265, 15));
  frame->SetActive(false);
}

// Only what shows is read: the CiA register with the details card, the error history count
// with its page; the family's register always.
TEST_F(ErrorStateFrame, ReadingFollowsThePageAndTheCard)
{
  Drive().Store(0x2320, 0, CScriptedVX5::Bytes(0, 2));
  Drive().Store(0x1001, 0, {0x81});
  auto frame = Open();
  frame->SetActive(true);
  Rounds(2);
  EXPECT_TRUE(frame->ListViewErrorOverview->isVisible());
  EXPECT_FALSE(frame->ListViewErrorDetails->isVisible());
  EXPECT_EQ(ReadsOf(0x1001, 0), 0);
  EXPECT_EQ(ReadsOf(0x1003, 0), 0);
  const int registerReads = ReadsOf(0x2320, 0);
  EXPECT_GE(registerReads, 2) << "at once and cyclically";

  ClickLink(frame->LinkLabelShowDetails);
  ASSERT_EQ(frame->CardPanelErrors->currentWidget(), frame->CardDetails);
  EXPECT_TRUE(frame->ListViewErrorDetails->isVisible());
  EXPECT_EQ(ReadsOf(0x1001, 0), 1) << "read at once";
  QTreeWidget* details = frame->ListViewErrorDetails;
  ASSERT_EQ(details->topLevelItemCount(), 2);
  EXPECT_EQ(S(details->topLevelItem(0)->text(0)), "TERVANI-Fehlerregister (0x2320.00)");
  EXPECT_EQ(S(details->topLevelItem(1)->text(0)), "CiA-Fehlerregister (0x1001.00)");
  const std::vector<bool> cia{true, false, false, false, false, false, true};  // bits 0-5 and 7
  EXPECT_EQ(Leds(details, 1), cia);
  EXPECT_EQ(Leds(details, 0), std::vector<bool>(15, false));
  Rounds(2);
  EXPECT_GT(ReadsOf(0x1001, 0), 1) << "read cyclically while shown";

  ClickLink(frame->LinkLabelShowOverview);
  ASSERT_EQ(frame->CardPanelErrors->currentWidget(), frame->CardOverview);
  const int ciaReads = ReadsOf(0x1001, 0);
  Rounds(2);
  EXPECT_EQ(ReadsOf(0x1001, 0), ciaReads) << "not read while the overview shows";

  ShowPage(*frame, 1);
  ASSERT_EQ(frame->PageControlMain->currentIndex(), 1);
  EXPECT_EQ(ReadsOf(0x1003, 0), 1) << "read at once";
  ASSERT_EQ(frame->ListViewErrorField->count(), 1);
  EXPECT_EQ(S(frame->ListViewErrorField->item(0)->text()), Sys.LoadText(2011));
  EXPECT_FALSE(frame->ButtonClearErrorField->isEnabled());
  const int registerOnField = ReadsOf(0x2320, 0);
  Rounds(2);
  EXPECT_GT(ReadsOf(0x1003, 0), 1);
  EXPECT_GT(ReadsOf(0x2320, 0), registerOnField) << "the register is always read";
  frame->SetActive(false);
}

// The set bits stand out from the clear ones; a drive that goes offline leaves nothing of its
// old state on the page, reads nothing and offers no reset, and the page says why it shows none;
// back online, all is read and shown again.
TEST_F(ErrorStateFrame, SetBitsStandOutAndNothingOldStaysWhenTheDriveGoesOffline)
{
  Drive().Store(0x2320, 0, CScriptedVX5::Bytes(0x0002, 2));
  Drive().Store(0x2321, 2, CScriptedVX5::Bytes(0x0002, 2));
  Device->Fault = true;
  auto frame = Open();
  frame->SetActive(true);
  EXPECT_TRUE(frame->PanelFaultState->isVisible());
  ClickLink(frame->LinkLabelShowDetails);
  QTreeWidget* details = frame->ListViewErrorDetails;
  ASSERT_TRUE(Poll([&] { return Leds(details, 0).size() > 1 && Leds(details, 0)[1]; }));
  QTreeWidgetItem* rows = details->topLevelItem(0);
  const QImage clear = rows->child(0)->icon(0).pixmap(16, 16).toImage();
  const QImage set = rows->child(1)->icon(0).pixmap(16, 16).toImage();
  ASSERT_FALSE(set.isNull());
  EXPECT_NE(set, clear) << "a set bit looks like a clear one";
  EXPECT_EQ(rows->child(2)->icon(0).pixmap(16, 16).toImage(), clear);

  Device->SetOnline(false);
  const std::string notConnected = Sys.LoadText(15506);
  ASSERT_EQ(frame->ListViewErrorOverview->count(), 1);
  EXPECT_EQ(S(frame->ListViewErrorOverview->item(0)->text()), notConnected);
  EXPECT_EQ(Leds(details, 0), std::vector<bool>(15, false));
  EXPECT_TRUE(rows->child(1)->icon(0).isNull());
  ASSERT_EQ(frame->ListViewErrorField->count(), 1);
  EXPECT_EQ(S(frame->ListViewErrorField->item(0)->text()), notConnected);
  EXPECT_FALSE(frame->ButtonClearErrorField->isEnabled());
  EXPECT_FALSE(details->isEnabled()) << "the bits are shown greyed, as none of them is known";
  EXPECT_FALSE(frame->PanelFaultState->isVisible()) << "a fault reset would reach nobody";

  // Offline nothing is read, not even when the user turns the pages; the answer to a read that
  // was under way when the drive went shows nothing either.
  Rounds(2);
  EXPECT_EQ(Leds(details, 0), std::vector<bool>(15, false));
  Drive().ClearRequests();
  ShowPage(*frame, 1);
  ShowPage(*frame, 0);
  Rounds(2);
  EXPECT_EQ(ReadsOf(0x2320, 0), 0);
  EXPECT_EQ(ReadsOf(0x1003, 0), 0);
  EXPECT_EQ(Leds(details, 0), std::vector<bool>(15, false));
  EXPECT_FALSE(details->isEnabled());
  ASSERT_EQ(frame->ListViewErrorOverview->count(), 1);
  EXPECT_EQ(S(frame->ListViewErrorOverview->item(0)->text()), notConnected);

  // Back, the drive's state is read again and shown.
  Device->SetOnline(true);
  ASSERT_TRUE(Poll([&] { return Leds(details, 0).size() > 1 && Leds(details, 0)[1]; }));
  EXPECT_TRUE(details->isEnabled());
  EXPECT_TRUE(frame->PanelFaultState->isVisible());
  frame->SetActive(false);
}

// A history of fewer than eight entries is read once (again whenever the frame subscribes
// anew on its page); a full one, whose count no longer changes, cyclically.
TEST_F(ErrorStateFrame, ErrorHistoryEntriesOnceOrCyclically)
{
  const struct {
    int count;
    bool cyclic;
  } cases[] = {{3, false}, {8, true}};
  MakeController();
  Drive().Store(0x2320, 0, CScriptedVX5::Bytes(0x0002, 2));
  for (const auto& c : cases) {
    Drive().Store(0x1003, 0, {uint8_t(c.count)});
    for (int n = 1; n <= c.count; ++n)
      Drive().Store(0x1003, uint8_t(n), CScriptedVX5::Bytes(0x8611, 4));
    Drive().ClearRequests();
    auto frame = Open();
    frame->SetActive(true);
    ShowPage(*frame, 1);
    ASSERT_EQ(frame->ListViewErrorField->count(), c.count) << c.count;
    EXPECT_TRUE(frame->ButtonClearErrorField->isEnabled());
    EXPECT_EQ(ReadsOf(0x1003, 1), 1) << "read at once, " << c.count;
    EXPECT_EQ(ReadsOf(0x1003, uint8_t(c.count)), 1) << c.count;
    EXPECT_FALSE(frame->ListViewErrorField->item(0)->text().isEmpty());
    Rounds(3);
    if (c.cyclic) {
      EXPECT_GT(ReadsOf(0x1003, 1), 1) << c.count;
    } else {
      EXPECT_EQ(ReadsOf(0x1003, 1), 1) << c.count;
      ShowPage(*frame, 0);
      ShowPage(*frame, 1);
      EXPECT_EQ(ReadsOf(0x1003, 1), 2) << "read again on the page";
    }
    frame->SetActive(false);
  }
}

// Every list of the frame copies: Ctrl+A and Ctrl+C put its rows on the clipboard, one line each
// with its cells separated by tabs.
TEST_F(ErrorStateFrame, ListsCopyTheirRows)
{
  MakeController();
  TFrameErrorState frame(nullptr, Controller.get());
  frame.resize(700, 500);
  frame.show();
  frame.SetActive(true);
  // The history is read while its page shows.
  frame.PageControlMain->setCurrentIndex(1);
  ASSERT_TRUE(Poll([&] { return frame.ListViewErrorField->count() == 1; }));
  frame.PageControlMain->setCurrentIndex(0);
  ClickLink(frame.LinkLabelShowDetails);
  auto copy = [](QAbstractItemView* list) {
    QApplication::clipboard()->clear();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    return S(QApplication::clipboard()->text());
  };
  const std::string noErrors = Sys.LoadText(2011);
  frame.PageControlMain->setCurrentIndex(0);
  ClickLink(frame.LinkLabelShowOverview);
  EXPECT_EQ(copy(frame.ListViewErrorOverview), noErrors + "\r\n");
  frame.PageControlMain->setCurrentIndex(1);
  EXPECT_EQ(copy(frame.ListViewErrorField), noErrors + "\r\n");
  frame.PageControlMain->setCurrentIndex(0);
  ClickLink(frame.LinkLabelShowDetails);
  const std::string details = copy(frame.ListViewErrorDetails);
  // The rows of the bits; the group headers are no rows to copy.
  EXPECT_EQ(details.rfind("0\t" + Sys.LoadText(2250) + "\r\n", 0), 0u) << details;
  EXPECT_EQ(details.find("0x2320"), std::string::npos) << details;
  EXPECT_NE(details.find("7\t" + Sys.LoadText(2281) + "\r\n"), std::string::npos) << details;
  for (QAbstractItemView* list : {static_cast<QAbstractItemView*>(frame.ListViewErrorOverview),
                                  static_cast<QAbstractItemView*>(frame.ListViewErrorDetails),
                                  static_cast<QAbstractItemView*>(frame.ListViewErrorField)})
    EXPECT_EQ(list->contextMenuPolicy(), Qt::CustomContextMenu) << "the copy menu";
  frame.SetActive(false);
}

}  // namespace

