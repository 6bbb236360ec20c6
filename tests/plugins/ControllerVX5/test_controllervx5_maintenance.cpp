// The drive's maintenance window on the scripted VX5 drive, offscreen: the network-port rule,
// the factory-settings question, the mouse wheel, and firmware updates run from it end to end:
// the installed FirmwareLoader.so, its dialog, the file dialog, a test package and the scripted
// drive's boot loader, to a finished update and to a refused package.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "DownloaderVX5.h"
#include "FirmwareTestFiles.h"
#include "GuiStub.h"
#include "HangGuard.h"
#include "PageFixture.h"
#include "ScriptedVX5Bootloader.h"
#include "Settings.h"
#include "TFormMaintenance.h"
#include "TFrameErrorState.h"

namespace {

using namespace pagetest;
using namespace firmware_test;
namespace fs = std::filesystem;

class CCountingGui final : public CGuiStub
{
public:
  void RequestDeviceRefresh() override { ++Refreshes; }
  int Refreshes = 0;
};

// Drives the modal windows that a click opens, one step after the other: each step waits for
// the active modal window to be ready and then acts. Actions that open a modal loop of their
// own are posted, so that the script keeps watching.
class CModalScript
{
public:
  struct SStep
  {
    std::string Name;
    std::function<bool(QWidget*)> Ready;
    std::function<void(QWidget*)> Act;
  };
  explicit CModalScript(std::vector<SStep> steps) : Steps(std::move(steps))
  {
    QObject::connect(&Timer, &QTimer::timeout, &Timer, [this] { Poll(); });
    Timer.start(20);
    Clock.start();
  }
  bool Done() const { return Next == Steps.size(); }
  std::string Waiting() const { return Done() ? std::string() : Steps[Next].Name + " (" + Stuck + ")"; }

private:
  void Poll()
  {
    QWidget* modal = QApplication::activeModalWidget();
    if (!Done() && Clock.elapsed() > 90000) {
      // A step that never comes: close what is open so the test can report instead of hang.
      if (auto* box = qobject_cast<QMessageBox*>(modal))
        Stuck += "message box: " + box->text().toStdString() + "; ";
      if (modal)
        Stuck += std::string("modal ") + modal->metaObject()->className() + "; ";
      if (modal)
        for (auto* label : modal->findChildren<QLabel*>())
          if (!label->text().isEmpty())
            Stuck += label->objectName().toStdString() + "=" + label->text().toStdString() + "; ";
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
      return;
    }
    if (Done() || !modal || !Steps[Next].Ready(modal))
      return;
    const SStep& step = Steps[Next++];
    step.Act(modal);
  }

  std::vector<SStep> Steps;
  size_t Next = 0;
  std::string Stuck;  // what stood in the way
  QTimer Timer;
  QElapsedTimer Clock;
};

// Runs the call once the current event has been handled.
void Later(QObject* context, std::function<void()> call)
{
  QTimer::singleShot(0, context, std::move(call));
}

bool IsFirmwareDialog(QWidget* w) { return w->objectName() == "FormFirmwareLoader"; }

template <class T>
T* Child(QWidget* w, const char* name)
{
  return w->findChild<T*>(QString::fromLatin1(name));
}

// The names the file dialog lists in its folder.
QStringList Listed(QFileDialog* picker)
{
  QStringList names;
  if (auto* view = picker->findChild<QListView*>("listView"))
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
      names << view->model()->index(row, 0, view->rootIndex()).data().toString();
  return names;
}

// A wheel turn as the window system delivers it: to the widget under the mouse first, then up
// to its parents while none takes it.
void Wheel(QWidget* target, int delta)
{
  const QPointF local(target->width() / 2.0, target->height() / 2.0);
  QWheelEvent event(local, target->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  // sendEvent would mark the event as sent by the program, and such events do not travel up.
  QSpontaneKeyEvent::setSpontaneous(&event);
  qApp->notify(target, &event);
}

class MaintenanceWindow : public PageOnScriptedDrive
{
protected:
  void SetUp() override
  {
    PageOnScriptedDrive::SetUp();
    Device->Firmware = "0110.05K03";
    Boot = std::make_unique<e2e::CScriptedVX5Bootloader>(Drive(), e2e::CScriptedVX5Bootloader::SIdentity{});
    Eds = hlp::settings::GetPaths()->User.Eds;
    Packages = DriveFolder / "packages";
    fs::create_directories(Packages);
  }
  void TearDown() override
  {
    Form.reset();
    Page.reset();
    Boot.reset();
    PageOnScriptedDrive::TearDown();
  }
  TFormMaintenance& Make()
  {
    Form.reset();
    Page = std::make_unique<TFormController>(nullptr, std::make_shared<CController>(Device.get(), CANopen.get(), &Sys),
                                             &Gui);
    Form = std::make_unique<TFormMaintenance>(nullptr, Page.get(), Page->GetController(), &Gui);
    return *Form;
  }
  // A package for the drive's firmware line (or another one) with a device description.
  std::string Package(const char* name, const char* line)
  {
    const std::string text = "0110.05K04";
    Bytes program(1200);
    for (size_t i = 0; i < program.size(); ++i)
      program[i] = static_cast<uint8_t>(i * 7);
    const Bytes bin = Join({Record('V', 1, Le32(10)), Record('S', 1, Text("VX5-*")), Record('S', 2, Text("HW01000")),
                            Record('S', 3, Bytes(text.begin(), text.end())), Record('S', 4, Le32(4)),
                            Record('S', 6, Join({Le32(firmware::kLargeLayoutAddress), program}))});
    const std::string path = (Packages / name).string();
    WriteZip(path, {{"fw.bin", std::string(bin.begin(), bin.end())}, {"Devices/vx5-maint.xdd", "<xdd/>"}},
             SignedComment(std::string("Compatible=") + line + "\r\nMinVersion=A\r\nMaxVersion=ZZ\r\n"));
    return path;
  }
  // The steps from the firmware dialog's file button to the picked package.
  std::vector<CModalScript::SStep> PickPackage(const std::string& path)
  {
    const QString file = QString::fromStdString(fs::path(path).filename().string());
    return {
      {"firmware dialog", IsFirmwareDialog,
       [](QWidget* dialog) {
         auto* load = Child<QPushButton>(dialog, "ButtonLoadFirmwareFile");
         Later(load, [load] { load->click(); });
       }},
      {"file dialog listing the package",
       [file, dir = QString::fromStdString(Packages.string())](QWidget* w) {
         auto* picker = qobject_cast<QFileDialog*>(w);
         if (picker && picker->directory().absolutePath() != dir)
           picker->setDirectory(dir);
         return picker && Listed(picker).contains(file);
       },
       [this, path](QWidget* w) {
         auto* picker = qobject_cast<QFileDialog*>(w);
         Filters = picker->nameFilters();
         Shown = Listed(picker);
         // As a user types the name into the file name box (which has the focus) and presses Enter.
         auto* name = picker->findChild<QLineEdit*>("fileNameEdit");
         name->setText(QString::fromStdString(fs::path(path).filename().string()));
         Later(name, [name] { QTest::keyClick(name, Qt::Key_Return); });
       }},
    };
  }
  // Clicks the firmware update button; the script runs the windows it opens.
  void RunUpdate(std::vector<CModalScript::SStep> steps)
  {
    CModalScript script(std::move(steps));
    Form->ButtonFWUpdate->click();
    EXPECT_TRUE(script.Done()) << "waiting for: " << script.Waiting();
    // The dialog is gone with its library.
    for (QWidget* w : QApplication::topLevelWidgets())
      EXPECT_FALSE(IsFirmwareDialog(w));
  }

  std::unique_ptr<e2e::CScriptedVX5Bootloader> Boot;
  CCountingGui Gui;
  std::unique_ptr<TFormController> Page;
  std::unique_ptr<TFormMaintenance> Form;
  fs::path Eds;
  fs::path Packages;
  QStringList Filters;
  QStringList Shown;
};

TEST_F(MaintenanceWindow, UpdatesTheDriveFromAPackageAndRefusesAnother)
{
  auto& form = Make();
  form.show();
  ASSERT_TRUE(form.ButtonFWUpdate->isEnabled());
  const std::string good = Package("update.bix", "0110.05");
  const std::string other = Package("other-line.bix", "0120.05");
  std::ofstream(Packages / "notes.txt") << "x";
  Boot->SetNextAppFirmware("0110.05K04");

  // A package for the drive's line: checked, downloaded, the drive flashed and checked again.
  QString info, result;
  QStringList log;
  std::vector<CModalScript::SStep> steps = PickPackage(good);
  steps.push_back({"download offered",
                   [](QWidget* w) { return IsFirmwareDialog(w) && Child<QPushButton>(w, "ButtonDownload")->isEnabled(); },
                   [&](QWidget* w) {
                     info = Child<QLabel>(w, "LabelUpdateInfo")->text();
                     auto* download = Child<QPushButton>(w, "ButtonDownload");
                     Later(download, [download] { download->click(); });
                   }});
  steps.push_back({"download finished",
                   [](QWidget* w) {
                     return IsFirmwareDialog(w) && Child<QPushButton>(w, "ButtonClose")->isEnabled() &&
                            !Child<QLabel>(w, "LabelDownloadInfo")->text().isEmpty();
                   },
                   [&](QWidget* w) {
                     result = Child<QLabel>(w, "LabelDownloadInfo")->text();
                     log = Child<QPlainTextEdit>(w, "Memo1")->toPlainText().split('\n');
                     auto* close = Child<QPushButton>(w, "ButtonClose");
                     Later(close, [close] { close->click(); });
                   }});
  RunUpdate(std::move(steps));
  // The file dialog offers the packages by their extension, and nothing else.
  EXPECT_EQ(Filters, QStringList{"Bin Firmware-Dateien (*.bix)"});
  EXPECT_TRUE(Shown.contains("update.bix") && Shown.contains("other-line.bix") && !Shown.contains("notes.txt"))
    << Shown.join(' ').toStdString();
  EXPECT_NE(info.indexOf("Update-Version = 0110.05K04"), -1) << info.toStdString();
  EXPECT_EQ(result.toStdString(), GetSys().LoadText(12008));
  // The engine's log in the program's language.
  EXPECT_EQ(log.value(0), QStringLiteral("Vorbereitung"));
  EXPECT_EQ(log.value(log.size() - 1), QStringLiteral("Fertig!"));
  EXPECT_TRUE(log.contains(QStringLiteral("Firmware-Update beginnt"))) << log.join(" | ").toStdString();
  EXPECT_EQ(Boot->Flash().size(), 1200u);
  EXPECT_TRUE(Boot->Saved());
  EXPECT_TRUE(fs::exists(Eds / "Devices" / "vx5-maint.xdd"));
  EXPECT_EQ(Gui.Refreshes, 1);

  // A package for another firmware line: refused with the reason, nothing flashed, no refresh.
  Boot.reset();
  Boot = std::make_unique<e2e::CScriptedVX5Bootloader>(Drive(), e2e::CScriptedVX5Bootloader::SIdentity{});
  fs::remove_all(Eds / "Devices");
  QString refusal, afterwards;
  bool offered = true;
  steps = PickPackage(other);
  steps.push_back({"refusal", [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
                   [&](QWidget* w) {
                     auto* box = qobject_cast<QMessageBox*>(w);
                     refusal = box->text();
                     Later(box, [box] { box->buttons().value(0)->click(); });
                   }});
  steps.push_back({"dialog idle", IsFirmwareDialog, [&](QWidget* w) {
                     offered = Child<QPushButton>(w, "ButtonDownload")->isEnabled();
                     afterwards = Child<QLabel>(w, "LabelUpdateInfo")->text();
                     auto* close = Child<QPushButton>(w, "ButtonClose");
                     Later(close, [close] { close->click(); });
                   }});
  RunUpdate(std::move(steps));
  EXPECT_TRUE(refusal.startsWith(QString::fromStdString(GetSys().LoadText(12060)))) << refusal.toStdString();
  EXPECT_NE(refusal.indexOf("0120.05"), -1) << refusal.toStdString();
  EXPECT_FALSE(offered);
  EXPECT_TRUE(afterwards.isEmpty());
  EXPECT_TRUE(Boot->Flash().empty());
  EXPECT_FALSE(fs::exists(Eds / "Devices" / "vx5-maint.xdd"));
  EXPECT_EQ(Gui.Refreshes, 1);
}

TEST_F(MaintenanceWindow, ADriveBehindANetworkLinkOffersNeither)
{
  for (const int32_t type : {0, 1, 2, 3, 4}) {
    Port->Type = type;
    auto& form = Make();
    EXPECT_EQ(form.ButtonFWUpdate->isEnabled(), type != 3) << type;
    EXPECT_EQ(form.ButtonFactorySettings->isEnabled(), type != 3) << type;
  }
}

TEST_F(MaintenanceWindow, FactorySettingsOnlyAfterOk)
{
  Drive().OnWrite(0x1011, 3, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
  auto& form = Make();
  form.show();
  auto restoreWrites = [&] {
    int count = 0;
    for (const SWrite& w : Drive().Writes())
      count += std::get<0>(w) == 0x1011 ? 1 : 0;
    return count;
  };
  for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
    Drive().ClearRequests();
    QString question;
    CModalScript script({{"question", [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
                          [&](QWidget* w) {
                            auto* box = qobject_cast<QMessageBox*>(w);
                            question = box->text();
                            QAbstractButton* button = box->button(answer);
                            Later(box, [button] { button->click(); });
                          }}});
    form.ButtonFactorySettings->click();
    ASSERT_TRUE(script.Done()) << "no question";
    EXPECT_EQ(question.toStdString(), GetSys().LoadText(2030));
    if (answer == QMessageBox::Cancel) {
      EXPECT_EQ(restoreWrites(), 0) << "cancelled, yet the drive was told";
      EXPECT_EQ(Device->Reconnects, 0);
    } else {
      EXPECT_EQ(restoreWrites(), 1);
      EXPECT_EQ(Device->Reconnects, 1) << (Sys.Inner.Messages.empty() ? "" : Sys.Inner.Messages.back().Text);
      // The user learns that it is done.
      ASSERT_FALSE(Sys.Inner.Messages.empty());
      EXPECT_EQ(Sys.Inner.Messages.back().Text, GetSys().LoadText(15505));
    }
  }
}

// The window follows the drive's connection: offline its actions are off, it says why, the bit
// tables are greyed, and a click that comes anyway asks nothing of the drive and blames nothing
// on it; connected again, all is back.
TEST_F(MaintenanceWindow, FollowsTheDrivesConnection)
{
  auto& form = Make();
  form.show();
  auto* details = form.FrameErrorState->ListViewErrorDetails;
  auto* notConnected = form.findChild<QLabel*>(QStringLiteral("LabelNotConnected"));
  ASSERT_NE(notConnected, nullptr);
  EXPECT_TRUE(form.ButtonFactorySettings->isEnabled());
  EXPECT_TRUE(form.ButtonFWUpdate->isEnabled());
  EXPECT_FALSE(notConnected->isVisible());

  Device->SetOnline(false);
  EXPECT_FALSE(form.ButtonFactorySettings->isEnabled());
  EXPECT_FALSE(form.ButtonFWUpdate->isEnabled());
  EXPECT_TRUE(notConnected->isVisible());
  EXPECT_FALSE(details->isEnabled());
  Drive().ClearRequests();
  const size_t before = Sys.Inner.Messages.size();
  form.ButtonFactorySettingsClick();
  EXPECT_TRUE(Drive().Requests().empty());
  ASSERT_EQ(Sys.Inner.Messages.size(), before + 1);
  EXPECT_EQ(Sys.Inner.Messages.back().Text, GetSys().LoadText(17410));
  form.ButtonFWUpdateClick();
  ASSERT_EQ(Sys.Inner.Messages.size(), before + 2);
  EXPECT_EQ(Sys.Inner.Messages.back().Text, GetSys().LoadText(17410));

  // Shown again, it looks for the drive and shows what it found: first none, then the drive.
  Port->Answers = [](int) { return false; };
  form.hide();
  form.show();
  EXPECT_FALSE(Device->IsOnline());
  EXPECT_FALSE(form.ButtonFactorySettings->isEnabled());
  EXPECT_TRUE(notConnected->isVisible());
  Port->Answers = nullptr;
  form.hide();
  form.show();
  ASSERT_TRUE(Device->IsOnline());
  EXPECT_TRUE(form.ButtonFactorySettings->isEnabled());
  EXPECT_TRUE(form.ButtonFWUpdate->isEnabled());
  EXPECT_FALSE(notConnected->isVisible());
  EXPECT_TRUE(details->isEnabled());
}

// The connection goes while the factory-settings question is open: the OK that follows asks
// nothing of the drive and says why, instead of a refusal by the drive.
TEST_F(MaintenanceWindow, AnOkAfterTheConnectionWentAsksNothing)
{
  auto& form = Make();
  form.show();
  Drive().ClearRequests();
  CModalScript script({{"question", [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
                        [&](QWidget* w) {
                          QAbstractButton* ok = qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok);
                          Later(ok, [this, ok] {
                            Device->SetOnline(false);
                            ok->click();
                          });
                        }}});
  const size_t before = Sys.Inner.Messages.size();
  form.ButtonFactorySettings->click();
  ASSERT_TRUE(script.Done()) << "no question";
  EXPECT_TRUE(Drive().Writes().empty());
  EXPECT_EQ(Device->Reconnects, 0);
  ASSERT_EQ(Sys.Inner.Messages.size(), before + 1);
  EXPECT_EQ(Sys.Inner.Messages.back().Text, GetSys().LoadText(17410));
  EXPECT_FALSE(form.ButtonFactorySettings->isEnabled());
}

// The wheel over the error details scrolls the list or nothing; anywhere else it scrolls the
// window by 30 pixels a notch.
TEST_F(MaintenanceWindow, TheWheelScrollsTheWindowButNotUnderTheDetails)
{
  auto& form = Make();
  QTreeWidget* details = form.FrameErrorState->ListViewErrorDetails;
  QTabWidget* tabs = form.FrameErrorState->PageControlMain;
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->widget(i)->isAncestorOf(details))
      tabs->setCurrentIndex(i);
  form.FrameErrorState->CardPanelErrors->setCurrentWidget(form.FrameErrorState->CardDetails);
  form.resize(form.fontMetrics().averageCharWidth() * 60, form.fontMetrics().height() * 12);
  form.show();
  QApplication::processEvents();
  QScrollBar* bar = form.ScrollBox1->verticalScrollBar();
  ASSERT_GE(bar->maximum(), 60) << "the window must be able to scroll";
  ASSERT_TRUE(details->isVisible());

  Wheel(form.Label1, -120);
  EXPECT_EQ(bar->value(), 30);
  Wheel(form.ButtonFWUpdate, -240);
  EXPECT_EQ(bar->value(), 90 > bar->maximum() ? bar->maximum() : 90);
  const int before = bar->value();
  // Down, the list scrolls itself; up at its top, nothing moves.
  QScrollBar* list = details->verticalScrollBar();
  ASSERT_GT(list->maximum(), 0) << "the details list must be able to scroll";
  Wheel(details->viewport(), -120);
  EXPECT_GT(list->value(), 0);
  EXPECT_EQ(bar->value(), before) << "the window moved under the details list";
  list->setValue(0);
  Wheel(details->viewport(), 120);
  EXPECT_EQ(bar->value(), before) << "the window moved under the details list";
  Wheel(form.Label1, 120);
  EXPECT_EQ(bar->value(), before - 30);
}

// The picture in the README: the window on the scripted drive, its error state read.
TEST_F(MaintenanceWindow, Screenshot)
{
  auto& form = Make();
  form.resize(form.fontMetrics().averageCharWidth() * 90, form.fontMetrics().height() * 34);
  form.show();
  QListWidget* overview = form.FrameErrorState->ListViewErrorOverview;
  QElapsedTimer clock;
  clock.start();
  while (overview->count() == 0 && clock.elapsed() < ks::test::kHangGuardMs)
    QTest::qWait(20);
  QApplication::processEvents();
  EXPECT_TRUE(form.grab().save(QString::fromUtf8(KS_SCREENSHOT_DIR) + "/maintenance-window.png"));
}

}  // namespace
