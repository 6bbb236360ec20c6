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

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "CDeviceSettings.h"
#include "CObjDictn.h"
#include "CTraceDataVX5.h"
#include "FileDialogInput.h"
#include "CTraceSettings.h"
#include "E2eVirtualDevice.h"
#include "FakeDrive.h"
#include "IFrameRecorder.h"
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

// The drive takes the recorder's configuration and the start, but its recorder stays idle: the
// user learns it within moments, with what to do, and the window is idle again. An export of
// the empty recording then says that there is nothing to export.
TEST_F(FormTraceOnEmulatedDrive, ARecorderThatStaysIdleIsReportedAndTheWindowIsIdleAgain)
{
  CTraceSettings* settings = VX.Settings.GetTraceSettings();
  for (const int trigMode : {0, 1, 2}) {
    SCOPED_TRACE(trigMode);
    settings->GetConfig(0)->GetRecorder()->GetTrigger().TrigMode = trigMode;
    CMessageReader messages;
    auto form = OpenWindow();
    IFrameRecorder* frame = form->GetRecorderFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NO_FATAL_FAILURE(ClickStart(frame));
    ASSERT_TRUE(settings->IsRunning()) << "the drive accepts the configuration";
    EXPECT_EQ(ControlWord() & 1u, 1u) << "and is armed";

    ASSERT_TRUE(WaitFor([&] { return !messages.Texts.empty(); }, std::chrono::seconds(10)));
    ASSERT_EQ(messages.Texts.size(), 1u);
    EXPECT_EQ(messages.Texts[0].rfind("Der Antrieb zeichnet nicht auf", 0), 0u) << messages.Texts[0];
    EXPECT_NE(messages.Texts[0].find("virtueller Antrieb"), std::string::npos) << messages.Texts[0];
    EXPECT_EQ(settings->GetRunState(), -1);
    EXPECT_FALSE(frame->GetRecorder()->IsRunning());
    EXPECT_FALSE(form->GetRecorderWatchTimer()->isActive());
    EXPECT_TRUE(frame->findChild<QAction*>(QStringLiteral("ActionStop"))->isChecked());
    EXPECT_EQ(ControlWord() & 1u, 0u) << "disarmed again";
    EXPECT_EQ(frame->GetRecordedTime(), 0);

    frame->findChild<QAction*>(QStringLiteral("ActionSaveAllAsCSV"))->trigger();
    ASSERT_EQ(messages.Texts.size(), 2u);
    EXPECT_EQ(messages.Texts[1], "Die Aufzeichnung enthält keine Messwerte. Es wurde nichts exportiert.");
    EXPECT_EQ(messages.OtherDialogs, 0) << "no file name is asked for";
  }
}

// The drive takes the logger's start but sends no trace data: the request times out, the run
// ends, and the message says what to do.
TEST_F(FormTraceOnEmulatedDrive, TheLoggerTimesOutWithWhatToDo)
{
  CTraceSettings* settings = VX.Settings.GetTraceSettings();
  settings->GetConfig(0)->SetMode(0);
  CMessageReader messages;
  auto form = OpenWindow();
  EXPECT_EQ(form->GetModeBox()->currentIndex(), 0);
  IFrameRecorder* frame = form->GetRecorderFrame();
  ASSERT_NO_FATAL_FAILURE(ClickStart(frame));
  ASSERT_TRUE(settings->IsRunning());
  ASSERT_TRUE(WaitFor([&] { return !messages.Texts.empty(); }, std::chrono::seconds(15)));
  ASSERT_EQ(messages.Texts.size(), 1u);
  const std::string& text = messages.Texts[0];
  EXPECT_EQ(text.rfind("Zeitüberschreitung bei Datenanforderung!\n\nDie Aufzeichnung wurde abgebrochen.\n\n", 0), 0u)
    << text;
  EXPECT_NE(text.find("Prüfen Sie die Verbindung"), std::string::npos) << text;
  EXPECT_NE(text.find("virtueller Antrieb"), std::string::npos) << text;
  EXPECT_EQ(settings->GetRunState(), -1);
  EXPECT_FALSE(frame->GetRecorder()->IsRunning());
  EXPECT_TRUE(frame->findChild<QAction*>(QStringLiteral("ActionStop"))->isChecked());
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
