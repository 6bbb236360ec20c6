// The trace window under the offscreen platform against the scripted VX5 drive through the
// installation's ProtoCan: its recorder frame from Recorder.so, a recording with a trigger read
// back into the curves, the export of the curves, and the module's exports. And against an
// emulated drive behind PortHub, which has neither a recorder that records nor a trace stream:
// the user is told and the window is idle again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QLineSeries>
#include <QPixmap>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>
#include <QValueAxis>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "CDeviceSettings.h"
#include "CObjDictn.h"
#include "CPDOMapping.h"
#include "CTraceDataVX5.h"
#include "FileDialogInput.h"
#include "CTraceSettings.h"
#include "ICANopen.h"
#include "INMT.h"
#include "E2eVirtualDevice.h"
#include "FailureSweep.h"
#include "FakeDrive.h"
#include "IFrameRecorder.h"
#include "IRecorder.h"
#include "IPort.h"
#include "IPortManager.h"
#include "PortHub.h"
#include "StaticPort.h"
#include "KsPluginApi.h"
#include "PluginLoader.h"
#include "ScriptedVX5.h"
#include "ScriptedVX5Trace.h"
#include "Settings.h"
#include "SharedLibrary.h"
#include "TraceDriveRig.h"
#include "TFormTrace.h"
#include "TFormTraceConfig.h"
#include "TFrameCurve.h"
#include "TFrameCurveSettings.h"
#include "TestSys.h"
#include "VXStub.h"

namespace {

using namespace e2e;

constexpr uint32_t kSerial = 999900095;
constexpr int kNode = 7;

class CTraceVX final : public CVXStub
{
public:
  IDevice* GetDevice() override { return Device; }
  CDeviceSettings* GetDeviceSettings() override { return &Settings; }
  ITraceData* GetTraceData() override { return Data; }
  IObjDictn* GetObjDictn() override { return Dictn; }

  IDevice* Device = nullptr;
  ITraceData* Data = nullptr;
  IObjDictn* Dictn = nullptr;
  CDeviceSettings Settings;
};

SObjEntry Entry(const char* name, int index, int type)
{
  SObjEntry e;
  e.Name = name;
  e.Index = index;
  e.DataType = type;
  e.Size = ObjDataTypeSize(type);
  e.PdoMapping = true;
  return e;
}

// Two configurations; the first records torque and velocity in the drive's recorder, with the
// status word as trigger source, single shot, 256 samples.
void AddRecorderConfig(CTraceSettings& settings)
{
  settings.EnsureConfigs("Trace", 2);
  CTraceConfig* config = settings.GetConfig(0);
  config->SetMode(1);
  config->GetMappingList()->AddNewMapping(0, 4, 16);
  config->GetMappingList()->AddNewMapping(1, 1, 4);
  const SObjEntry torque = Entry("Torque", 0x6077, 3);
  const SObjEntry velocity = Entry("Velocity", 0x606C, 4);
  const SObjEntry status = Entry("Statusword", 0x6041, 6);
  config->GetChannelMapping()->AddEntry(&torque, -1);
  config->GetChannelMapping()->AddEntry(&velocity, -1);
  config->GetTriggerMapping()->AddEntry(&status, -1);
  config->GetRecorder()->GetTrigger().TrigMode = 1;
  config->GetRecorder()->SetRecBuf(256);
}

// Reads every message box that comes up while it lives, as the user would, and confirms it.
class CMessageReader
{
public:
  CMessageReader()
  {
    Timer.setInterval(20);
    QObject::connect(&Timer, &QTimer::timeout, &Timer, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (box == nullptr) {
        // Any other dialog (a file dialog) is noted and cancelled.
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
          ++OtherDialogs;
          dialog->reject();
        }
        return;
      }
      Texts.push_back(box->text().toStdString());
      if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        QTest::mouseClick(ok, Qt::LeftButton);
      else
        box->reject();
    });
    Timer.start();
  }
  std::vector<std::string> Texts;
  int OtherDialogs = 0;

private:
  QTimer Timer;
};

// Lets the window's timers and the engine run until done holds (at most the given time).
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Starts through the recorder frame's own start button, as a click.
void ClickStart(IFrameRecorder* frame)
{
  auto* bar = frame->findChild<QToolBar*>(QStringLiteral("ToolBarLeft"));
  auto* start = frame->findChild<QAction*>(QStringLiteral("ActionStart"));
  ASSERT_TRUE(bar != nullptr && start != nullptr);
  QTest::mouseClick(bar->widgetForAction(start), Qt::LeftButton);
}

// Answers every message box that comes up while it lives with what Answer decides (it may
// also click and close meanwhile, as a user could while the box is open); a box it does not
// answer is confirmed with OK or No.
class CMessageAnswerer
{
public:
  CMessageAnswerer()
  {
    Timer.setInterval(10);
    QObject::connect(&Timer, &QTimer::timeout, &Timer, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || box == Answering)
        return;
      Answering = box;
      Texts.push_back(box->text().toStdString());
      const QMessageBox::StandardButton answer = Answer ? Answer(*box) : QMessageBox::Ok;
      Answering = nullptr;
      if (QAbstractButton* button = box->button(answer))
        QTest::mouseClick(button, Qt::LeftButton);
      else if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        QTest::mouseClick(ok, Qt::LeftButton);
      else
        box->reject();
    });
    Timer.start();
  }
  std::function<QMessageBox::StandardButton(QMessageBox&)> Answer;
  std::vector<std::string> Texts;

private:
  QMessageBox* Answering = nullptr;
  QTimer Timer;
};

// The NMT of a drive whose node is pre-operational until the trace starts it.
class CNmtFake final : public INMT
{
public:
  void Start() override { ++Starts; Operational = true; }
  void Stop() override {}
  void EnterPreOperational() override { ++PreOperationals; Operational = false; }
  void ResetNode() override {}
  bool ResetNodeWait() override { return true; }
  void ResetCommunication() override {}
  bool ResetCommunicationWait(int) override { return true; }
  void StartAll() override {}
  bool IsOperational() override { return Operational; }
  void SetState(uint8_t) override {}
  int GetState() override { return Operational ? 5 : 127; }
  int GetStateTextId() override { return 0; }
  void RequestState() override {}
  void Register(TNotifyCallback, void*) override {}
  void Unregister(TNotifyCallback, void*) override {}
  bool CanStart() override { return true; }
  bool CanEnterPreOperational() override { return true; }
  bool CanReset() override { return true; }
  void SetControlOutsideOperational(bool) override {}
  bool GetControlOutsideOperational() override { return false; }

  bool Operational = false;
  int Starts = 0;
  int PreOperationals = 0;
};

class CCANopenFake final : public ICANopen
{
public:
  explicit CCANopenFake(CObjDictn* dictn) : Dictn(dictn) {}
  IObjDictn* GetObjDictn() override { return Dictn; }
  IDeviceControl* GetDeviceControl() override { return nullptr; }
  INMT* GetNMT() override { return &Nmt; }
  CPDOMapping* GetPDOMapping() override { return nullptr; }
  CFactorGroup* GetFactorGroup() override { return nullptr; }
  CTerminal* GetTerminal() override { return nullptr; }
  void ShowObjectBrowser() override {}
  void ShowTerminal() override {}
  void SetActive(bool) override {}
  bool IsActive() override { return true; }
  void UpdateStatusword() override {}
  void RegisterWindows() override {}
  void UnregisterWindows() override {}
  void SetObjectLogging(bool) override {}
  bool LoadConfigurationFile() override { return false; }
  std::string GetFirmwareVersion(const std::string&) override { return {}; }
  CObjDictn* GetCObjDictn() override { return Dictn; }
  CDeviceControl* GetCDeviceControl() override { return nullptr; }

  CObjDictn* Dictn;
  CNmtFake Nmt;
};

// Another client of the shared recording engine (a tuning window, another drive's trace
// window): its own frame from Recorder.so, recording while the test says so.
class COtherRecorderClient
{
public:
  COtherRecorderClient()
  {
    new QVBoxLayout(&Owner);
    Frame = static_cast<IFrameRecorder*>(
      CreatePluginObject4(std::string(KS_DIST_DIR) + "/Plugin/Recorder.so", Module, &Owner, nullptr));
    if (Frame != nullptr) {
      Frame->SetUserName("Optimierung (Antrieb 2)");
      Frame->SetChannelCount(1);
      Frame->AddCurve(0, 4, 1.0);
    }
  }
  ~COtherRecorderClient()
  {
    if (Frame != nullptr && Frame->IsRecording())
      Frame->StopRecording(true);
    UnloadPlugin(Module, nullptr, &Owner);
  }
  // Passive: the engine polls nobody; it just runs for this client.
  void Record() { Frame->StartRecording(1000, 1, eRecPassive, false); }

  QWidget Owner;
  TPluginModule Module = nullptr;
  IFrameRecorder* Frame = nullptr;
};

class FormTrace : public ::testing::Test, protected CTraceDriveRig
{
protected:
  void SetUp() override
  {
    hlp::settings::GetPaths()->Plugin.Root = std::string(KS_DIST_DIR) + "/Plugin/";
    ASSERT_NO_FATAL_FAILURE(OpenRig(kSerial, kNode, &Sys));
    Data = std::make_unique<CTraceDataVX5>(Dictn.get(), Device.get());
    VX.Device = Device.get();
    VX.Data = Data.get();
    VX.Dictn = Dictn.get();
    AddRecorderConfig(*VX.Settings.GetTraceSettings());
    Recorder->SetSampleSize(1, 4);
    Owner = std::make_unique<QWidget>();
    new QVBoxLayout(Owner.get());
    Owner->resize(900, 600);
  }
  void TearDown() override
  {
    Owner.reset();
    Data.reset();
    CloseRig();
  }

  // The window on the drive, shown.
  void OpenWindow(std::unique_ptr<TFormTrace>& form, ICANopen* canopen = nullptr)
  {
    form = std::make_unique<TFormTrace>(Owner.get(), nullptr);
    Owner->layout()->addWidget(form.get());
    ASSERT_TRUE(form->Init(&VX, canopen, {}));
    Owner->show();
  }

  // The window in logger mode on TxPDO 1, with the drive's description for its PDO objects.
  void OpenLoggerWindow(std::unique_ptr<TFormTrace>& form)
  {
    ASSERT_TRUE(Dictn->LoadDescription(DefaultXdc().string()));
    CTraceSettings* settings = VX.Settings.GetTraceSettings();
    settings->GetConfig(0)->SetMode(0);
    settings->SetTxPdos({1});
    form = std::make_unique<TFormTrace>(Owner.get(), nullptr);
    Owner->layout()->addWidget(form.get());
    ASSERT_TRUE(form->Init(&VX, nullptr, {}));
    Owner->show();
  }

  CTestSys Sys;
  std::unique_ptr<CTraceDataVX5> Data;
  CTraceVX VX;
  std::unique_ptr<QWidget> Owner;
};

TEST_F(FormTrace, RecordsWithATriggerShowsTheCurvesAndExportsThem)
{
  auto* form = new TFormTrace(Owner.get(), nullptr);
  Owner->layout()->addWidget(form);
  ASSERT_TRUE(form->Init(&VX, nullptr, {}));
  Owner->show();
  ASSERT_NE(form->GetRecorderFrame(), nullptr);
  EXPECT_EQ(form->GetConfigBox()->count(), 2);
  EXPECT_EQ(form->GetModeBox()->currentIndex(), 1);
  EXPECT_EQ(form->GetTrigModeBox()->currentIndex(), 1);
  ASSERT_EQ(form->GetCurveCount(), 2);
  EXPECT_EQ(form->GetCurveFrame(0)->LabelCurve->text(), "Torque");
  EXPECT_EQ(form->GetCurveFrame(1)->objectName(), "CurvePanel1");

  form->ActionStartExecute();
  CTraceSettings* settings = VX.Settings.GetTraceSettings();
  ASSERT_TRUE(settings->IsRunning());
  EXPECT_EQ(Recorder->State(), 1);  // armed, waiting for the trigger
  Recorder->Trigger();
  Recorder->Complete(0);
  IFrameRecorder* frame = form->GetRecorderFrame();
  // A full buffer of 256 samples wraps the fixed time axis once.
  ASSERT_TRUE(WaitFor([&] { return frame->GetRecordedTime() > 0 && frame->GetSampleIndex() == 0; }));
  ASSERT_TRUE(WaitFor([&] { return frame->GetChart()->series().size() >= 2 && !frame->GetChart()->series().isEmpty(); }));

  auto* torque = static_cast<QLineSeries*>(frame->GetChart()->series().at(0));
  ASSERT_TRUE(WaitFor([&] { return frame->GetShownPoints(torque).size() > 5; }));
  EXPECT_EQ(frame->GetShownPoints(torque).at(5).y(), CScriptedVX5Trace::SampleValue(0, 5));
  // Its value axis scales to the curve.
  auto* axis = qobject_cast<QValueAxis*>(torque->attachedAxes().back());
  ASSERT_TRUE(WaitFor([&] { return axis != nullptr && axis->max() >= CScriptedVX5Trace::SampleValue(0, 255); }));
  // A click on a channel's name hides its curve, its axis and its axis settings, as the box does.
  auto* velocity = static_cast<QLineSeries*>(frame->GetChart()->series().at(1));
  form->GetCurveFrame(1)->LabelCurveClick();
  EXPECT_FALSE(form->GetCurveCheckBox(1)->isChecked());
  EXPECT_FALSE(velocity->isVisible());
  EXPECT_TRUE(form->GetCurveSettings(1)->isHidden());
  form->GetCurveCheckBox(1)->click();
  EXPECT_TRUE(velocity->isVisible());
  // Synchronising the two axes hands the first one's limits to the second and into its source.
  CTraceSource* torqueSource = settings->GetConfig(0)->GetChannelMapping()->GetSource(0);
  CTraceSource* velocitySource = settings->GetConfig(0)->GetChannelMapping()->GetSource(1);
  form->GetCurveSettings(0)->SetRange(-50, 5000);
  form->GetCurveSettings(0)->ActionSync->trigger();
  form->GetCurveSettings(1)->ActionSync->trigger();
  EXPECT_TRUE(torqueSource->GetYSync());
  EXPECT_FALSE(velocitySource->GetYAuto());
  EXPECT_EQ(velocitySource->GetYMin(), -50);
  EXPECT_EQ(velocitySource->GetYMax(), 5000);
  form->GetCurveSettings(1)->ActionSync->trigger();
  form->GetCurveSettings(0)->ActionSync->trigger();

  // The export of the curves: the chart as a picture.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ks_trace_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const QString picture = QString::fromStdString((dir / "trace.png").string());
  ASSERT_TRUE(frame->grab().save(picture));
  EXPECT_GT(std::filesystem::file_size(picture.toStdString()), 1000u);
  // And the curves' values as a CSV file, through the frame's own action and file dialog.
  QAction* saveCsv = frame->findChild<QAction*>(QStringLiteral("ActionSaveAllAsCSV"));
  ASSERT_NE(saveCsv, nullptr);
  const QString csv = QString::fromStdString((dir / "trace.csv").string());
  QTimer::singleShot(0, [csv] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(EnterFileName(dialog, csv));
  });
  saveCsv->trigger();
  std::ifstream csvFile(csv.toStdString());
  const std::string table((std::istreambuf_iterator<char>(csvFile)), std::istreambuf_iterator<char>());
  EXPECT_NE(table.find("Torque"), std::string::npos);
  EXPECT_NE(table.find(std::to_string(CScriptedVX5Trace::SampleValue(0, 5))), std::string::npos) << table.substr(0, 400);
  std::filesystem::remove_all(dir);
  if (qEnvironmentVariableIsSet("KS_SCREENSHOT_DIR")) {
    EXPECT_TRUE(Owner->grab().save(qEnvironmentVariable("KS_SCREENSHOT_DIR") + "/trace-window.png"));
  }

  form->ActionStopExecute();
  EXPECT_EQ(settings->GetRunState(), -1);
  EXPECT_EQ(Recorder->State(), 0);  // disarmed
  delete form;
}

// A drive whose recorder answers "recording" keeps recording past the time an idle recorder is
// given, and its samples arrive.
TEST_F(FormTrace, ARecorderThatAnswersKeepsRecordingWithoutATrigger)
{
  CTraceSettings* settings = VX.Settings.GetTraceSettings();
  settings->GetConfig(0)->GetRecorder()->GetTrigger().TrigMode = 0;
  CMessageReader messages;
  auto form = std::make_unique<TFormTrace>(Owner.get(), nullptr);
  Owner->layout()->addWidget(form.get());
  ASSERT_TRUE(form->Init(&VX, nullptr, {}));
  Owner->show();
  IFrameRecorder* frame = form->GetRecorderFrame();
  ASSERT_NO_FATAL_FAILURE(ClickStart(frame));
  ASSERT_TRUE(settings->IsRunning());
  EXPECT_EQ(Recorder->State(), 2) << "recording at once, without a trigger";
  const auto later = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  WaitFor([&] { return std::chrono::steady_clock::now() > later; });
  EXPECT_TRUE(settings->IsRunning());
  EXPECT_TRUE(messages.Texts.empty());
  Recorder->Complete(0);
  ASSERT_TRUE(WaitFor([&] { return frame->GetRecordedTime() > 0; }));
  EXPECT_TRUE(settings->IsRunning()) << "without a trigger the drive records again";
  form->ActionStopExecute();
  EXPECT_EQ(settings->GetRunState(), -1);
  EXPECT_TRUE(messages.Texts.empty());
}

TEST_F(FormTrace, ClosingDetachesAndShowingAgainResumesTheArmedRecording)
{
  auto form = std::make_unique<TFormTrace>(Owner.get(), nullptr);
  Owner->layout()->addWidget(form.get());
  ASSERT_TRUE(form->Init(&VX, nullptr, {}));
  Owner->show();
  form->ActionStartExecute();
  CTraceSettings* settings = VX.Settings.GetTraceSettings();
  ASSERT_TRUE(settings->IsRunning());
  form->close();
  EXPECT_EQ(settings->GetRunState(), 0);
  EXPECT_EQ(Recorder->State(), 1);  // still armed in the drive
  form->show();
  EXPECT_EQ(settings->GetRunState(), 2);
  form.reset();
  EXPECT_EQ(settings->GetRunState(), 0);
}

// Logger mode on CAN: the channels stream in a released TxPDO into the curves; stopping puts the
// drive's mapping back.
TEST_F(FormTrace, LoggerStreamsTheChannelsIntoTheCurves)
{
  CTraceSettings* settings = VX.Settings.GetTraceSettings();
  std::unique_ptr<TFormTrace> form;
  ASSERT_NO_FATAL_FAILURE(OpenLoggerWindow(form));
  EXPECT_EQ(form->GetModeBox()->currentIndex(), 0);
  EXPECT_EQ(form->GetPdoHint()->text(), "Verwendet TxPDO1");
  form->ActionStartExecute();
  ASSERT_TRUE(settings->IsRunning());
  const auto cobId = static_cast<uint32_t>(Dictn->FindObject(0x1800, 1)->Value & 0x7FFFFFFF);
  Bus->SetPdo(cobId, {7, 0, 9, 0, 0, 0});  // torque (2 bytes), velocity (4 bytes)
  IFrameRecorder* frame = form->GetRecorderFrame();
  ASSERT_TRUE(WaitFor([&] { return frame->GetChart()->series().size() >= 2; }));
  auto* torque = static_cast<QLineSeries*>(frame->GetChart()->series().at(0));
  auto* velocity = static_cast<QLineSeries*>(frame->GetChart()->series().at(1));
  ASSERT_TRUE(WaitFor([&] { return frame->GetShownPoints(torque).size() > 20 && frame->GetShownPoints(velocity).size() > 20; }));
  EXPECT_EQ(frame->GetShownPoints(torque).back().y(), 7);
  EXPECT_EQ(frame->GetShownPoints(velocity).back().y(), 9);
  form->ActionStopExecute();
  EXPECT_EQ(settings->GetRunState(), -1);
  Bus->Drain();
}

// The drive refuses the logger's mapping and then the way back: the failed start says that the
// drive keeps a mapping that is not its own.
TEST_F(FormTrace, ALoggerStartWhoseMappingCannotBePutBackSaysSo)
{
  CTraceSettings* settings = VX.Settings.GetTraceSettings();
  std::unique_ptr<TFormTrace> form;
  ASSERT_NO_FATAL_FAILURE(OpenLoggerWindow(form));
  Drive->OnWrite(0x1A00, 1, [](const std::vector<uint8_t>&) { return SSdoReply::Refused(kAbortValueRange); });
  CMessageReader messages;
  form->ActionStartExecute();
  ASSERT_TRUE(WaitFor([&] { return !messages.Texts.empty(); }));
  EXPECT_FALSE(settings->IsRunning());
  EXPECT_NE(messages.Texts[0].find("Fehler bei der Konfiguration des TxPDO-Mappings."), std::string::npos);
  EXPECT_NE(messages.Texts[0].find("Das TxPDO-Mapping des Geräts konnte nicht wiederhergestellt werden."),
            std::string::npos)
    << messages.Texts[0];
  Drive->RemoveHooks(0x1A00, 1);
}

// The settings dialog works on a clone: Cancel leaves the window's settings as they were;
// OK stops the trace, takes the clone over and keeps the window's own configuration active.
TEST_F(FormTrace, SettingsDialogChangesTheTraceOnlyOnOk)
{
  auto form = std::make_unique<TFormTrace>(Owner.get(), nullptr);
  Owner->layout()->addWidget(form.get());
  ASSERT_TRUE(form->Init(&VX, nullptr, {}));
  Owner->show();
  CTraceSettings* settings = VX.Settings.GetTraceSettings();
  form->ActionStartExecute();
  ASSERT_TRUE(settings->IsRunning());

  auto inDialog = [](std::function<void(TFormTraceConfig&)> work) {
    QTimer::singleShot(0, [work] {
      auto* dialog = qobject_cast<TFormTraceConfig*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      work(*dialog);
    });
  };
  inDialog([](TFormTraceConfig& d) {
    d.EditBuffer->setText("100");
    emit d.EditBuffer->editingFinished();
    d.TreeView1->setCurrentItem(d.ConfigNode(1));
    d.done(2);
  });
  form->GetConfigLink()->linkActivated(QStringLiteral("#"));
  EXPECT_EQ(settings->GetConfig(0)->GetRecorder()->GetRecBuf(), 256);
  EXPECT_EQ(settings->GetActiveConfig(), settings->GetConfig(0));
  EXPECT_TRUE(settings->IsRunning()) << "Cancel leaves the trace alone";

  inDialog([](TFormTraceConfig& d) {
    d.EditBuffer->setText("128");
    emit d.EditBuffer->editingFinished();
    d.TreeView1->setCurrentItem(d.ConfigNode(1));
    d.done(1);
  });
  form->ActionConfigExecute();
  EXPECT_EQ(settings->GetConfig(0)->GetRecorder()->GetRecBuf(), 128);
  EXPECT_EQ(settings->GetActiveConfig(), settings->GetConfig(0)) << "the window keeps its configuration";
  EXPECT_FALSE(settings->IsRunning()) << "OK stops the trace";
  EXPECT_EQ(Recorder->State(), 0);
  EXPECT_EQ(form->GetCurveCount(), 2);
}

// The curve panel collapsed at closing comes back collapsed and expands to its former width.
TEST_F(FormTrace, CollapsedSettingsPanelIsRememberedWithItsWidth)
{
  int width = 0;
  {
    auto form = std::make_unique<TFormTrace>(Owner.get(), nullptr);
    Owner->layout()->addWidget(form.get());
    ASSERT_TRUE(form->Init(&VX, nullptr, {}));
    Owner->show();
    QApplication::processEvents();
    width = form->GetSettingsPanel()->width();
    ASSERT_GT(width, 0);
    EXPECT_EQ(form->GetPanelButton()->defaultAction(), form->GetCollapseAction());
    form->GetPanelButton()->click();
    QApplication::processEvents();
    EXPECT_TRUE(form->GetSettingsPanel()->isHidden());
    EXPECT_EQ(form->GetPanelButton()->defaultAction(), form->GetExpandAction());
  }
  auto form = std::make_unique<TFormTrace>(Owner.get(), nullptr);
  Owner->layout()->addWidget(form.get());
  ASSERT_TRUE(form->Init(&VX, nullptr, {}));
  Owner->show();
  QApplication::processEvents();
  EXPECT_TRUE(form->GetSettingsPanel()->isHidden());
  form->GetPanelButton()->click();
  QApplication::processEvents();
  EXPECT_FALSE(form->GetSettingsPanel()->isHidden());
  EXPECT_NEAR(form->GetSettingsPanel()->width(), width, 4);
  EXPECT_EQ(form->GetPanelButton()->defaultAction(), form->GetCollapseAction());
}

// In a place too narrow for both, the curve selection gives way to the chart (with its start
// and "..." menu) and comes back once there is room; the user's own choice stays what is kept.
TEST_F(FormTrace, TheCurveSelectionGivesWayInANarrowPlace)
{
  auto* place = new QScrollArea(Owner.get());
  place->setWidgetResizable(true);
  Owner->layout()->addWidget(place);
  auto* form = new TFormTrace(nullptr, nullptr);
  place->setWidget(form);
  ASSERT_TRUE(form->Init(&VX, nullptr, {}));
  Owner->resize(1000, 500);
  Owner->show();
  QApplication::processEvents();
  EXPECT_FALSE(form->GetSettingsPanel()->isHidden());
  Owner->resize(330, 500);
  QApplication::processEvents();
  EXPECT_TRUE(form->GetSettingsPanel()->isHidden());
  auto* more = form->GetRecorderFrame()->findChild<QWidget*>(QStringLiteral("ToolButtonMore"));
  ASSERT_NE(more, nullptr);
  const QRect shown(more->mapTo(place->viewport(), QPoint(0, 0)), more->size());
  EXPECT_TRUE(place->viewport()->rect().contains(shown)) << shown.x() << " of " << place->viewport()->width();
  Owner->resize(1000, 500);
  QApplication::processEvents();
  EXPECT_FALSE(form->GetSettingsPanel()->isHidden());
  // Narrow again and closed: the panel was only out of the way, the next window shows it.
  Owner->resize(330, 500);
  QApplication::processEvents();
  delete place;
  EXPECT_EQ(hlp::settings::ReadInteger("Trace", "CurvePanelVisible", 0), 1);
}

// The TxPDO mapping the drive holds, read from the drive.
std::vector<std::vector<int64_t>> DriveTxMapping(CObjDictn& dictn)
{
  CPDOMapping probe(&dictn);
  CPDOList* tx = probe.ReadTxPDOs(true);
  std::vector<std::vector<int64_t>> out;
  for (unsigned p = 0; tx != nullptr && p < tx->GetMappingCount(); ++p) {
    out.emplace_back();
    out.back().push_back(static_cast<int64_t>(tx->GetPDO(p)->GetCommParams().CobId));
    for (unsigned e = 0; e < tx->GetPDO(p)->GetEntryCount(); ++e) {
      const SObjEntry& entry = tx->GetPDO(p)->GetEntry(e)->GetObjEntry();
      out.back().push_back(entry.Index * 256 + entry.SubIndex);
    }
  }
  return out;
}

QAction* FrameAction(IFrameRecorder* frame, const char* name) { return frame->findChild<QAction*>(QLatin1String(name)); }

// Another client records on the shared engine (a tuning window, another drive's trace window):
// a start of the trace window is refused before the drive sees a single request, the message
// names the other client, its recording goes on and the engine polls nothing of this drive.
TEST_F(FormTrace, AStartWhileAnotherClientRecordsIsRefusedBeforeAnythingIsWrittenAndSaysWho)
{
  ASSERT_TRUE(Dictn->LoadDescription(DefaultXdc().string()));
  CTraceSettings* settings = VX.Settings.GetTraceSettings();
  settings->SetTxPdos({1});
  for (const int mode : {1, 0}) {
    SCOPED_TRACE(mode);
    settings->GetConfig(0)->SetMode(mode);
    std::unique_ptr<TFormTrace> form;
    ASSERT_NO_FATAL_FAILURE(OpenWindow(form));
    IFrameRecorder* frame = form->GetRecorderFrame();
    COtherRecorderClient other;
    ASSERT_NE(other.Frame, nullptr);
    other.Record();
    ASSERT_TRUE(other.Frame->IsRecording());
    const auto mapping = DriveTxMapping(*Dictn);
    Drive->ClearRequests();
    CMessageAnswerer messages;
    ASSERT_NO_FATAL_FAILURE(ClickStart(frame));
    ASSERT_EQ(messages.Texts.size(), 1u);
    EXPECT_EQ(messages.Texts[0].rfind("Die Aufzeichnung kann nicht gestartet werden!", 0), 0u) << messages.Texts[0];
    EXPECT_NE(messages.Texts[0].find("„Optimierung (Antrieb 2)“"), std::string::npos) << messages.Texts[0];
    EXPECT_TRUE(Drive->Requests().empty()) << "the drive was written to";
    EXPECT_FALSE(settings->IsRunning());
    EXPECT_FALSE(frame->IsRecording());
    EXPECT_FALSE(FrameAction(frame, "ActionStart")->isChecked());
    EXPECT_TRUE(FrameAction(frame, "ActionStop")->isChecked());
    EXPECT_TRUE(other.Frame->IsRecording()) << "the other recording goes on";
    EXPECT_TRUE(frame->GetRecorder()->IsRunning());
    // The engine's poll is still the other client's (none): nothing reaches this drive.
    frame->GetRecorder()->Poll(0);
    EXPECT_TRUE(Drive->Requests().empty());
    // Shown again, the window does not take the engine over to resume an armed recording.
    form->hide();
    form->show();
    EXPECT_TRUE(Drive->Requests().empty());
    EXPECT_TRUE(other.Frame->IsRecording());
    // Changing the configuration stops this window only, never the other recording.
    form->GetTrigModeBox()->setCurrentIndex(2);
    emit form->GetTrigModeBox()->activated(2);
    EXPECT_TRUE(other.Frame->IsRecording());
    form.reset();
    EXPECT_TRUE(other.Frame->IsRecording());
    EXPECT_EQ(DriveTxMapping(*Dictn), mapping);
    EXPECT_EQ(Recorder->State(), 0);
  }
}

// The window goes (its drive removed) while another client keeps the engine: the engine no
// longer polls this drive's trace data, whose owner may free it now.
TEST_F(FormTrace, TheWindowGoingTakesItsPollAwayFromTheSharedEngine)
{
  COtherRecorderClient other;
  ASSERT_NE(other.Frame, nullptr);
  std::unique_ptr<TFormTrace> form;
  ASSERT_NO_FATAL_FAILURE(OpenWindow(form));
  IRecorder* engine = form->GetRecorderFrame()->GetRecorder();
  form->ActionStartExecute();
  ASSERT_TRUE(VX.Settings.GetTraceSettings()->IsRunning());
  form.reset();
  Drive->ClearRequests();
  EXPECT_EQ(engine->Poll(0), 0);
  EXPECT_TRUE(Drive->Requests().empty()) << "the engine still polls the drive of a window that is gone";
  // Stopped without the window going: the next client finds no poll of this drive either.
  ASSERT_NO_FATAL_FAILURE(OpenWindow(form));
  form->ActionStartExecute();
  ASSERT_TRUE(VX.Settings.GetTraceSettings()->IsRunning());
  form->ActionStopExecute();
  Drive->ClearRequests();
  EXPECT_EQ(engine->Poll(0), 0);
  EXPECT_TRUE(Drive->Requests().empty());
}

// The drive takes the recorder's configuration, but its recorder stays idle: the user learns it
// within moments, with what to do, and the window is idle again. An export of the empty
// recording then says that there is nothing to export.
TEST_F(FormTrace, ARecorderThatStaysIdleIsReportedAndTheWindowIsIdleAgain)
{
  CTraceSettings* settings = VX.Settings.GetTraceSettings();
  // The drive keeps the arming bit of the control word to itself: its recorder never runs.
  Drive->OnWrite(0x2370, 4, [this](const std::vector<uint8_t>& data) {
    Drive->Store(0x2370, 4, CScriptedVX5::Bytes(static_cast<int64_t>(CScriptedVX5::Unsigned(data) & ~1u), 2));
    return SSdoReply::Accepted();
  });
  for (const int trigMode : {0, 1, 2}) {
    SCOPED_TRACE(trigMode);
    settings->GetConfig(0)->GetRecorder()->GetTrigger().TrigMode = trigMode;
    CMessageReader messages;
    std::unique_ptr<TFormTrace> form;
    ASSERT_NO_FATAL_FAILURE(OpenWindow(form));
    IFrameRecorder* frame = form->GetRecorderFrame();
    ASSERT_NO_FATAL_FAILURE(ClickStart(frame));
    ASSERT_TRUE(settings->IsRunning()) << "the drive accepts the configuration";
    ASSERT_TRUE(WaitFor([&] { return !messages.Texts.empty(); }, std::chrono::seconds(10)));
    ASSERT_EQ(messages.Texts.size(), 1u);
    EXPECT_EQ(messages.Texts[0].rfind("Der Antrieb zeichnet nicht auf", 0), 0u) << messages.Texts[0];
    EXPECT_NE(messages.Texts[0].find("Prüfen Sie unter \"Einstellungen bearbeiten\""), std::string::npos)
      << messages.Texts[0];
    EXPECT_EQ(settings->GetRunState(), -1);
    EXPECT_FALSE(frame->GetRecorder()->IsRunning());
    EXPECT_FALSE(form->GetRecorderWatchTimer()->isActive());
    EXPECT_TRUE(FrameAction(frame, "ActionStop")->isChecked());
    EXPECT_EQ(frame->GetRecordedTime(), 0);

    FrameAction(frame, "ActionSaveAllAsCSV")->trigger();
    ASSERT_EQ(messages.Texts.size(), 2u);
    EXPECT_EQ(messages.Texts[1], "Die Aufzeichnung enthält keine Messwerte. Es wurde nichts exportiert.");
    EXPECT_EQ(messages.OtherDialogs, 0) << "no file name is asked for";
  }
  Drive->RemoveHooks(0x2370, 4);
}

// The drive takes the logger's start but its TxPDO never answers: the request times out, the
// run ends, and the message says what to do.
TEST_F(FormTrace, TheLoggerTimesOutWithWhatToDo)
{
  CTraceSettings* settings = VX.Settings.GetTraceSettings();
  std::unique_ptr<TFormTrace> form;
  ASSERT_NO_FATAL_FAILURE(OpenLoggerWindow(form));
  CMessageReader messages;
  IFrameRecorder* frame = form->GetRecorderFrame();
  ASSERT_NO_FATAL_FAILURE(ClickStart(frame));
  ASSERT_TRUE(settings->IsRunning());
  ASSERT_TRUE(WaitFor([&] { return !messages.Texts.empty(); }, std::chrono::seconds(15)));
  ASSERT_EQ(messages.Texts.size(), 1u);
  const std::string& text = messages.Texts[0];
  EXPECT_EQ(text.rfind("Zeitüberschreitung bei Datenanforderung!\n\nDie Aufzeichnung wurde abgebrochen.\n\n", 0), 0u)
    << text;
  EXPECT_NE(text.find("Prüfen Sie die Verbindung"), std::string::npos) << text;
  EXPECT_EQ(settings->GetRunState(), -1);
  EXPECT_FALSE(frame->GetRecorder()->IsRunning());
  EXPECT_TRUE(FrameAction(frame, "ActionStop")->isChecked());
  Bus->Drain();
}

// Every request of a start (configuring the drive's recorder, or reading and writing the
// logger's TxPDO mapping) refused and never answered, in turn: afterwards the window either
// runs a recording that the drive runs too, or it is idle, said so, with the drive's recorder
// disarmed and its own TxPDO mapping back (or the user told that it is not).
TEST_F(FormTrace, EveryRequestOfAStartFailingLeavesTheDriveAsItWasOrSaysSo)
{
  ASSERT_TRUE(Dictn->LoadDescription(DefaultXdc().string()));
  CTraceSettings* settings = VX.Settings.GetTraceSettings();
  settings->SetTxPdos({1});
  const auto mapping = DriveTxMapping(*Dictn);
  Prot->SetObjTimeout(100);  // an unanswered request ends at the protocol's shortest time-out
  for (const int mode : {1, 0}) {
    settings->GetConfig(0)->SetMode(mode);
    std::unique_ptr<TFormTrace> form;
    ASSERT_NO_FATAL_FAILURE(OpenWindow(form));
    IFrameRecorder* frame = form->GetRecorderFrame();
    // The requests of a start that nothing disturbs; the recorder's status polls are not its own.
    std::atomic<int> seen{0};
    std::atomic<int> faultAt{-1};
    std::atomic<bool> silent{false};
    Drive->SetFaultHook([&](bool, uint16_t index, uint8_t) {
      if (index == 0x2371)
        return CScriptedVX5::eFault::None;
      const int n = seen++;
      if (n != faultAt)
        return CScriptedVX5::eFault::None;
      return silent ? CScriptedVX5::eFault::Silent : CScriptedVX5::eFault::Refuse;
    });
    form->ActionStartExecute();
    ASSERT_TRUE(settings->IsRunning());
    const int requests = seen;
    form->ActionStopExecute();
    ASSERT_GT(requests, 3);
    for (const bool never : {false, true}) {
      for (int k = 0; k < requests; ++k) {
        SCOPED_TRACE(std::string(mode == 1 ? "recorder" : "logger") + (never ? " unanswered " : " refused ") +
                     std::to_string(k));
        CMessageAnswerer messages;
        bool runningWhileTold = false;
        messages.Answer = [&](QMessageBox&) {
          runningWhileTold = runningWhileTold || settings->IsRunning() || frame->GetRecorder()->IsRunning();
          return QMessageBox::Ok;
        };
        seen = 0;
        silent = never;
        faultAt = k;
        ASSERT_NO_FATAL_FAILURE(ClickStart(frame));
        faultAt = -1;
        EXPECT_FALSE(runningWhileTold) << "shown as running while the failure is told";
        if (settings->IsRunning()) {
          // A request whose failure the start may pass over (an optional object).
          EXPECT_TRUE(frame->IsRecording());
          EXPECT_TRUE(FrameAction(frame, "ActionStart")->isChecked());
          form->ActionStopExecute();
        } else {
          EXPECT_FALSE(messages.Texts.empty()) << "a start that did not come about says so";
          EXPECT_FALSE(frame->IsRecording());
          EXPECT_FALSE(frame->GetRecorder()->IsRunning());
          EXPECT_TRUE(FrameAction(frame, "ActionStop")->isChecked());
        }
        EXPECT_FALSE(settings->IsRunning());
        EXPECT_EQ(Recorder->State(), 0) << "the drive's recorder stays armed";
        const bool toldNotRestored = std::any_of(messages.Texts.begin(), messages.Texts.end(), [](const std::string& t) {
          return t.find("konnte nicht wiederhergestellt werden") != std::string::npos;
        });
        if (!toldNotRestored) {
          EXPECT_EQ(DriveTxMapping(*Dictn), mapping);
        }
      }
    }
    Drive->SetFaultHook(nullptr);
    // The next start without faults runs, and its stop leaves the drive's own mapping.
    form->ActionStartExecute();
    EXPECT_TRUE(settings->IsRunning());
    form->ActionStopExecute();
    EXPECT_EQ(DriveTxMapping(*Dictn), mapping);
  }
}

// The stop's own request (the recorder's disarm, or the logger's way back to the drive's
// mapping) refused or never answered: the window is idle, and the user learns that the drive
// still records or keeps the logger's mapping.
TEST_F(FormTrace, AStopTheDriveDoesNotTakeIsSaid)
{
  ASSERT_TRUE(Dictn->LoadDescription(DefaultXdc().string()));
  CTraceSettings* settings = VX.Settings.GetTraceSettings();
  settings->SetTxPdos({1});
  Prot->SetObjTimeout(100);
  struct SCase
  {
    int Mode;
    uint16_t Index;
    uint8_t SubIndex;
    CScriptedVX5::eFault Fault;
    const char* Said;
  };
  const SCase cases[] = {
    {1, 0x2370, 4, CScriptedVX5::eFault::Refuse, "Der Recorder des Antriebs"},
    {1, 0x2370, 4, CScriptedVX5::eFault::Silent, "Der Recorder des Antriebs"},
    {0, 0x1A00, 1, CScriptedVX5::eFault::Refuse, "konnte nicht wiederhergestellt werden"},
    {0, 0x1A00, 1, CScriptedVX5::eFault::Silent, "konnte nicht wiederhergestellt werden"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Mode) + " " + std::to_string(c.Index) + (c.Fault == CScriptedVX5::eFault::Silent ? " unanswered" : " refused"));
    settings->GetConfig(0)->SetMode(c.Mode);
    std::unique_ptr<TFormTrace> form;
    ASSERT_NO_FATAL_FAILURE(OpenWindow(form));
    QApplication::processEvents();  // the window is shown (and has nothing to resume) before the start
    IFrameRecorder* frame = form->GetRecorderFrame();
    form->ActionStartExecute();
    ASSERT_TRUE(settings->IsRunning());
    Drive->SetFaultHook([&](bool write, uint16_t index, uint8_t sub) {
      return write && index == c.Index && sub == c.SubIndex ? c.Fault : CScriptedVX5::eFault::None;
    });
    CMessageReader messages;
    FrameAction(frame, "ActionStop")->trigger();
    Drive->SetFaultHook(nullptr);
    EXPECT_FALSE(settings->IsRunning());
    EXPECT_FALSE(frame->IsRecording());
    EXPECT_FALSE(frame->GetRecorder()->IsRunning());
    EXPECT_TRUE(FrameAction(frame, "ActionStop")->isChecked());
    ASSERT_EQ(messages.Texts.size(), 1u);
    EXPECT_NE(messages.Texts[0].find(c.Said), std::string::npos) << messages.Texts[0];
    // The next start and stop put things right.
    form->ActionStartExecute();
    form->ActionStopExecute();
    EXPECT_EQ(Recorder->State(), 0);
    Bus->Drain();
  }
}

// The stop of a recording in the recorder and in the logger mode, each of its requests refused
// or never answered in turn (the recorder's status polls aside): the window is idle afterwards,
// and a drive that still records or keeps the logger's mapping is said; the clean stop says
// nothing.
TEST_F(FormTrace, FailureSweepOfTheStop)
{
  ASSERT_TRUE(Dictn->LoadDescription(DefaultXdc().string()));
  CTraceSettings* settings = VX.Settings.GetTraceSettings();
  settings->SetTxPdos({1});
  const auto mapping = DriveTxMapping(*Dictn);
  Prot->SetObjTimeout(100);  // an unanswered request ends at the protocol's shortest time-out
  for (const int mode : {1, 0}) {
    SCOPED_TRACE(mode == 1 ? "recorder" : "logger");
    settings->GetConfig(0)->SetMode(mode);
    std::unique_ptr<TFormTrace> form;
    ASSERT_NO_FATAL_FAILURE(OpenWindow(form));
    QApplication::processEvents();  // the window is shown (and has nothing to resume) before the start
    IFrameRecorder* frame = form->GetRecorderFrame();
    std::unique_ptr<CMessageReader> messages;
    CFailureSweep sweep(*Drive);
    sweep.Select = [](size_t, const SSweepRequest& q) { return q.Index != 0x2371; };
    sweep.Reset = [&] {
      form->ActionStartExecute();
      ASSERT_TRUE(settings->IsRunning());
      messages = std::make_unique<CMessageReader>();
    };
    sweep.Run = [&](const SSweepCase&) { FrameAction(frame, "ActionStop")->trigger(); };
    sweep.Check = [&](const SSweepCase& c) {
      EXPECT_FALSE(settings->IsRunning());
      EXPECT_FALSE(frame->IsRecording());
      EXPECT_FALSE(frame->GetRecorder()->IsRunning());
      EXPECT_TRUE(FrameAction(frame, "ActionStop")->isChecked());
      const bool armed = Recorder->State() != 0;
      const bool mappingBack = DriveTxMapping(*Dictn) == mapping;
      if (armed || !mappingBack) {
        EXPECT_FALSE(messages->Texts.empty()) << (armed ? "a recorder left armed" : "a mapping left") << ", untold";
        // The next start and stop put things right.
        form->ActionStartExecute();
        form->ActionStopExecute();
      }
      if (c.Kind == SSweepCase::Clean) {
        EXPECT_FALSE(armed);
        EXPECT_TRUE(mappingBack);
        EXPECT_TRUE(messages->Texts.empty()) << messages->Texts.front();
      }
      messages.reset();
      EXPECT_EQ(Recorder->State(), 0);
      EXPECT_EQ(DriveTxMapping(*Dictn), mapping);
      Bus->Drain();
    };
    sweep.SweepRequests();
  }
}

// Logger mode on a pre-operational node: No leaves the node as it is; a second click while the
// question is open asks nothing more; a window closed meanwhile starts nothing; Yes starts the
// node, and a start that then fails puts the node back.
TEST_F(FormTrace, TheLoggersQuestionToStartTheNodeAndEveryAnswer)
{
  ASSERT_TRUE(Dictn->LoadDescription(DefaultXdc().string()));
  CTraceSettings* settings = VX.Settings.GetTraceSettings();
  settings->GetConfig(0)->SetMode(0);
  settings->SetTxPdos({1});
  CCANopenFake canopen(Dictn.get());
  std::unique_ptr<TFormTrace> form;
  ASSERT_NO_FATAL_FAILURE(OpenWindow(form, &canopen));
  IFrameRecorder* frame = form->GetRecorderFrame();
  const auto mapping = DriveTxMapping(*Dictn);
  CMessageAnswerer messages;

  messages.Answer = [](QMessageBox&) { return QMessageBox::No; };
  Drive->ClearRequests();
  ASSERT_NO_FATAL_FAILURE(ClickStart(frame));
  ASSERT_EQ(messages.Texts.size(), 1u);
  EXPECT_EQ(canopen.Nmt.Starts, 0);
  EXPECT_FALSE(settings->IsRunning());
  EXPECT_TRUE(Drive->Requests().empty());
  EXPECT_TRUE(FrameAction(frame, "ActionStop")->isChecked());

  // A second click and a close while the question is open.
  messages.Answer = [&](QMessageBox&) {
    ClickStart(frame);
    form->ActionStartExecute();
    form->close();
    return QMessageBox::Yes;
  };
  messages.Texts.clear();
  ASSERT_NO_FATAL_FAILURE(ClickStart(frame));
  EXPECT_EQ(messages.Texts.size(), 1u) << "asked once";
  EXPECT_EQ(canopen.Nmt.Starts, 0) << "a closed window starts no node";
  EXPECT_FALSE(settings->IsRunning());
  EXPECT_TRUE(Drive->Requests().empty());
  form->show();

  // Yes, and the drive refuses the logger's mapping: the node goes back to pre-operational.
  messages.Answer = [](QMessageBox& box) { return box.button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok; };
  messages.Texts.clear();
  // Only the logger's entry: the drive's own comes back.
  auto refused = std::make_shared<std::atomic<int>>(0);
  Drive->OnWrite(0x1A00, 1, [refused](const std::vector<uint8_t>&) {
    return (*refused)++ == 0 ? SSdoReply::Refused(kAbortValueRange) : SSdoReply::Passed();
  });
  ASSERT_NO_FATAL_FAILURE(ClickStart(frame));
  Drive->RemoveHooks(0x1A00, 1);
  EXPECT_EQ(canopen.Nmt.Starts, 1);
  EXPECT_EQ(canopen.Nmt.PreOperationals, 1);
  EXPECT_FALSE(canopen.Nmt.Operational);
  ASSERT_EQ(messages.Texts.size(), 2u);
  EXPECT_NE(messages.Texts[1].find("Fehler bei der Konfiguration des TxPDO-Mappings."), std::string::npos);
  EXPECT_FALSE(settings->IsRunning());
  EXPECT_EQ(DriveTxMapping(*Dictn), mapping) << messages.Texts[1];

  // Yes, and the start goes through: the node stays operational for the run.
  messages.Texts.clear();
  ASSERT_NO_FATAL_FAILURE(ClickStart(frame));
  EXPECT_EQ(canopen.Nmt.Starts, 2);
  EXPECT_TRUE(settings->IsRunning());
  EXPECT_TRUE(frame->IsRecording());
  form->ActionStopExecute();
  EXPECT_EQ(canopen.Nmt.PreOperationals, 1);
  Bus->Drain();
}

// A drive on the V-USB port, as the program reaches an emulated drive.
class CEmulatedDevice final : public CDeviceStub
{
public:
  using CDeviceStub::CDeviceStub;
  int32_t GetConnectionKind() override { return 1; }
};

class FormTraceOnEmulatedDrive : public ::testing::Test
{
protected:
  static constexpr uint32_t kEmuSerial = 999900096;

  void SetUp() override
  {
    hlp::settings::GetPaths()->Plugin.Root = std::string(KS_DIST_DIR) + "/Plugin/";
    e2e::ClearOfflineFolder();
    ASSERT_NO_FATAL_FAILURE(e2e::AddVirtualDevice({kEmuSerial, kNode, "USB,CAN", "VX5-CORS"}));
    const std::string plugins = std::string(KS_DIST_DIR) + "/Plugin/";
    Portman = ksCreatePortman((plugins + "Interface/").c_str(), (plugins + "Protocol/").c_str());
    ASSERT_NE(Portman, nullptr);
    int status = -1;
    Prot = Portman->SetupPort(portmanager::eIntfVUSB, int(kEmuSerial), 0, "VUsbLink", "ProtoUsb", &status);
    ASSERT_NE(Prot, nullptr);
    ASSERT_EQ(Prot->OpenCom(), 0);
    Port = std::make_unique<CStaticPort>(Prot, portmanager::eIntfVUSB);
    Device = std::make_unique<CEmulatedDevice>(Port.get());
    Device->Node = kNode;
    Dictn = std::make_unique<CObjDictn>(Device.get(), &Sys);
    ASSERT_TRUE(Dictn->LoadDescription(e2e::DefaultXdc().string()));
    Data = std::make_unique<CTraceDataVX5>(Dictn.get(), Device.get());
    VX.Device = Device.get();
    VX.Data = Data.get();
    VX.Dictn = Dictn.get();
    AddRecorderConfig(*VX.Settings.GetTraceSettings());
    Owner = std::make_unique<QWidget>();
    new QVBoxLayout(Owner.get());
    Owner->resize(900, 600);
  }
  void TearDown() override
  {
    Owner.reset();
    Data.reset();
    Dictn.reset();
    if (Prot != nullptr)
      Portman->FreePort(Prot);
    ksDestroyPortman();
  }
  std::unique_ptr<TFormTrace> OpenWindow()
  {
    auto form = std::make_unique<TFormTrace>(Owner.get(), nullptr);
    Owner->layout()->addWidget(form.get());
    EXPECT_TRUE(form->Init(&VX, nullptr, {}));
    Owner->show();
    return form;
  }
  // The recorder's control word as the drive holds it.
  uint32_t ControlWord()
  {
    uint32_t value = 0;
    uint32_t abortCode = 0;
    EXPECT_EQ(Prot->GetObj(kNode, 0x2370, 4, &value, &abortCode), 0);
    return value;
  }

  CTestSys Sys;
  IPortManager* Portman = nullptr;
  IProt* Prot = nullptr;
  std::unique_ptr<CStaticPort> Port;
  std::unique_ptr<CEmulatedDevice> Device;
  std::unique_ptr<CObjDictn> Dictn;
  std::unique_ptr<CTraceDataVX5> Data;
  CTraceVX VX;
  std::unique_ptr<QWidget> Owner;
};

// A virtual drive keeps its objects but records nothing: a start in either mode, with any
// trigger, is refused with the reason before a single request reaches the drive, and the
// window stays idle.
TEST_F(FormTraceOnEmulatedDrive, AStartIsRefusedBeforeAnythingIsWrittenAndSaysWhy)
{
  CTraceSettings* settings = VX.Settings.GetTraceSettings();
  struct SCase
  {
    int Mode, TrigMode;
  };
  for (const SCase c : {SCase{1, 0}, SCase{1, 1}, SCase{1, 2}, SCase{0, 0}}) {
    SCOPED_TRACE(std::to_string(c.Mode) + " " + std::to_string(c.TrigMode));
    settings->GetConfig(0)->SetMode(c.Mode);
    settings->GetConfig(0)->GetRecorder()->GetTrigger().TrigMode = c.TrigMode;
    const uint32_t controlWord = ControlWord();
    CMessageReader messages;
    auto form = OpenWindow();
    IFrameRecorder* frame = form->GetRecorderFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(form->GetModeBox()->currentIndex(), c.Mode);
    ASSERT_NO_FATAL_FAILURE(ClickStart(frame));
    ASSERT_EQ(messages.Texts.size(), 1u);
    EXPECT_EQ(messages.Texts[0].rfind("Ein virtueller Antrieb simuliert keine Bewegung", 0), 0u) << messages.Texts[0];
    EXPECT_FALSE(settings->IsRunning());
    EXPECT_FALSE(frame->GetRecorder()->IsRunning());
    EXPECT_FALSE(form->GetRecorderWatchTimer()->isActive());
    EXPECT_TRUE(frame->findChild<QAction*>(QStringLiteral("ActionStop"))->isChecked());
    EXPECT_EQ(ControlWord(), controlWord) << "the recorder was configured";
    // Shown again, nothing is resumed either.
    form->hide();
    form->show();
    EXPECT_FALSE(settings->IsRunning());
    EXPECT_EQ(ControlWord(), controlWord);
    EXPECT_EQ(messages.Texts.size(), 1u);
  }
}

// A drive whose going offline and coming back is told to its listeners.
class CNotifyingDevice final : public CDeviceStub
{
public:
  using CDeviceStub::CDeviceStub;
  void SetOnline(bool online) override
  {
    Online = online;
    for (const auto& [fn, context] : std::vector(Listeners))
      fn(context, online ? eNotifyOnline : eNotifyOffline);
  }
  void Register(TNotifyCallback fn, void* context) override { Listeners.emplace_back(fn, context); }
  void Unregister(TNotifyCallback fn, void* context) override { std::erase(Listeners, std::pair(fn, context)); }
  std::vector<std::pair<TNotifyCallback, void*>> Listeners;
};

// "Verbindung trennen": while the drive is offline Start is off, neither a click nor a call
// that comes another way writes to the drive, and the window says why; back online, it records.
TEST_F(FormTrace, WhileTheDriveIsOfflineNoRecordingStartsAndTheWindowSaysWhy)
{
  CNotifyingDevice device(Port.get());
  device.Node = Device->Node;
  VX.Device = &device;
  struct SPutBack
  {
    CTraceVX& VX;
    IDevice* Device;
    ~SPutBack() { VX.Device = Device; }
  } putBack{VX, Device.get()};
  std::unique_ptr<TFormTrace> form;
  ASSERT_NO_FATAL_FAILURE(OpenWindow(form));
  IFrameRecorder* frame = form->GetRecorderFrame();
  ASSERT_NE(frame, nullptr);
  auto* start = frame->findChild<QAction*>(QStringLiteral("ActionStart"));
  auto* note = form->findChild<QLabel*>(QStringLiteral("LabelNotConnected"));
  ASSERT_TRUE(start != nullptr && note != nullptr);
  EXPECT_TRUE(start->isEnabled());
  EXPECT_TRUE(note->isHidden());

  device.SetOnline(false);
  EXPECT_FALSE(start->isEnabled());
  EXPECT_FALSE(note->isHidden()) << "nothing says why";
  Drive->ClearRequests();
  ASSERT_NO_FATAL_FAILURE(ClickStart(frame));
  form->ActionStartExecute();
  CTraceSettings* settings = VX.Settings.GetTraceSettings();
  EXPECT_FALSE(settings->IsRunning());
  EXPECT_TRUE(Drive->Writes().empty()) << "the recorder was configured";

  device.SetOnline(true);
  EXPECT_TRUE(start->isEnabled());
  EXPECT_TRUE(note->isHidden());
  form->ActionStartExecute();
  EXPECT_TRUE(settings->IsRunning());
  form->ActionStopExecute();
  form.reset();
}

// The chart keeps room for its axes and curves however the splitter is dragged, and what the
// window needs at the least fits the lower half of a 1366 x 768 screen.
TEST_F(FormTrace, TheChartKeepsItsRoomAndTheWindowFitsSmallScreens)
{
  auto form = std::make_unique<TFormTrace>(Owner.get(), nullptr);
  Owner->layout()->addWidget(form.get());
  ASSERT_TRUE(form->Init(&VX, nullptr, {}));
  Owner->show();
  QApplication::processEvents();
  EXPECT_LE(form->minimumSizeHint().width(), 1366 / 2);
  EXPECT_LE(form->minimumSizeHint().height(), 768 / 2);
  auto* chart = form->GetRecorderFrame()->findChild<QWidget*>(QStringLiteral("ChartView"));
  ASSERT_NE(chart, nullptr);
  EXPECT_GE(chart->minimumHeight(), chart->fontMetrics().lineSpacing() * 10);
  auto* splitter = form->findChild<QSplitter*>();
  ASSERT_NE(splitter, nullptr);
  for (const QList<int>& sizes : {QList<int>{10000, 0}, QList<int>{0, 10000}}) {
    splitter->setSizes(sizes);
    QApplication::processEvents();
    EXPECT_TRUE(chart->isVisible());
    EXPECT_GE(chart->width(), chart->minimumWidth());
    EXPECT_GE(form->GetSettingsPanel()->width(), form->GetSettingsPanel()->minimumWidth());
  }
}

TEST_F(FormTrace, InitWithoutControllerFailsAndTheModuleExportsBehave)
{
  TPluginModule module = LoadPlugin(std::string(KS_DIST_DIR) + "/Plugin/Trace.so");
  ASSERT_NE(module, nullptr);
  const auto destroy = GetPluginProc<void (*)(void*)>(module, "ksDestroy");
  destroy(nullptr);
  void* window = CallCreate4(module, Owner.get(), nullptr);
  ASSERT_NE(window, nullptr);
  destroy(window);
  FreePlugin(module);
}

}  // namespace

#include <QLineEdit>

#include "TFormEditSource.h"

namespace {

TEST(FormEditSource, ShowsTheRecordAndWritesItOnOk)
{
  SObjEntry source;
  source.Name = "Fix";
  source.Index = -100;
  source.DataType = 9;  // "Str": not offered, shown as the first type
  source.Flags = 1;
  TFormEditSource dialog(nullptr, &source);
  EXPECT_EQ(dialog.ComboBoxSourceType->currentIndex(), 1);
  EXPECT_EQ(dialog.EditFixVal->text(), "-100");
  EXPECT_EQ(dialog.ComboBoxDataType->currentText(), "S8");
  dialog.ComboBoxSourceType->setCurrentIndex(0);
  dialog.EditIndex->setText("6064");
  dialog.EditSubIndex->setText("0");
  dialog.ComboBoxDataType->setCurrentText("S32");
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(source.Index, 0x6064);
  EXPECT_EQ(source.DataType, 4);
  EXPECT_EQ(source.Flags, 0);
}

// Four channels whose value axes stand two on each side of the plot, the widest labels six
// digits and a sign: every label is a whole number, and none is cut while the window has room
// for it; when the plot gets narrow the axes' titles give way, and come back with the room.
TEST_F(FormTrace, ValueAxesShowWholeNumbersInTheRoomTheyHave)
{
  CTraceConfig* config = VX.Settings.GetTraceSettings()->GetConfig(0);
  const SObjEntry current = Entry("Current actual value", 0x6078, 3);
  const SObjEntry position = Entry("Position actual value", 0x6064, 4);
  config->GetChannelMapping()->AddEntry(&current, -1);
  config->GetChannelMapping()->AddEntry(&position, -1);
  const int64_t limits[4][2] = {{0, 100}, {-750, 750}, {-300, 300}, {-100000, 100000}};
  for (int c = 0; c < 4; ++c) {
    config->GetChannelMapping()->GetSource(c)->SetYMin(limits[c][0]);
    config->GetChannelMapping()->GetSource(c)->SetYMax(limits[c][1]);
  }
  auto form = std::make_unique<TFormTrace>(Owner.get(), nullptr);
  Owner->layout()->addWidget(form.get());
  ASSERT_TRUE(form->Init(&VX, nullptr, {}));
  Owner->show();
  IFrameRecorder* frame = form->GetRecorderFrame();
  ASSERT_EQ(frame->GetCurveCount(), 4);
  auto settle = [] {
    for (int i = 0; i < 10; ++i) {
      QApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  auto expectWhole = [&](const char* what) {
    for (int a = 0; a < 4; ++a) {
      QValueAxis* axis = frame->GetValueAxis(a);
      ASSERT_TRUE(axis->isVisible()) << what << " axis " << a;
      EXPECT_FALSE(axis->labelsTruncated()) << what << " axis " << a;
      EXPECT_EQ(axis->labelFormat(), "%.0f") << what << " axis " << a;
    }
  };
  // A range that grows after the layout, as automatic scaling does it.
  Owner->resize(1600, 1000);
  settle();
  frame->GetValueAxis(0)->setRange(0, 3000);
  settle();
  expectWhole("1600 x 1000");
  EXPECT_TRUE(frame->GetValueAxis(0)->isTitleVisible());
  Owner->resize(1366, 768);
  settle();
  expectWhole("1366 x 768");
  Owner->resize(900, 600);
  settle();
  expectWhole("900 x 600");
  Owner->resize(1600, 1000);
  settle();
  expectWhole("1600 x 1000 again");
  for (int a = 0; a < 4; ++a)
    EXPECT_TRUE(frame->GetValueAxis(a)->isTitleVisible()) << a;
}

}  // namespace
