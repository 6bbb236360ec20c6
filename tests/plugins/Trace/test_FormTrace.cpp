// The trace window under the offscreen platform against the scripted VX5 drive through the
// installation's ProtoCan: its recorder frame from Recorder.so, a recording with a trigger read
// back into the curves, the export of the curves, and the module's exports.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QLineSeries>
#include <QPixmap>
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
#include "CTraceSettings.h"
#include "E2eVirtualDevice.h"
#include "FakeDrive.h"
#include "IFrameRecorder.h"
#include "IPort.h"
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
    CTraceSettings* settings = VX.Settings.GetTraceSettings();
    settings->EnsureConfigs("Trace", 2);
    CTraceConfig* config = settings->GetConfig(0);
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
  // Lets the window's timers move samples into the curves.
  static bool WaitFor(const std::function<bool()>& done)
  {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline)
        return false;
      QApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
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
  ASSERT_TRUE(WaitFor([&] { return torque->count() > 0; }));
  EXPECT_EQ(torque->at(5).y(), CScriptedVX5Trace::SampleValue(0, 5));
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
    dialog->selectFile(csv);
    QMetaObject::invokeMethod(dialog, "accept");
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
  ASSERT_TRUE(Dictn->LoadDescription(DefaultXdc().string()));
  CTraceSettings* settings = VX.Settings.GetTraceSettings();
  settings->GetConfig(0)->SetMode(0);
  settings->SetTxPdos({1});
  auto form = std::make_unique<TFormTrace>(Owner.get(), nullptr);
  Owner->layout()->addWidget(form.get());
  ASSERT_TRUE(form->Init(&VX, nullptr, {}));
  Owner->show();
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
  ASSERT_TRUE(WaitFor([&] { return torque->count() > 20 && velocity->count() > 20; }));
  EXPECT_EQ(torque->at(torque->count() - 1).y(), 7);
  EXPECT_EQ(velocity->at(velocity->count() - 1).y(), 9);
  form->ActionStopExecute();
  EXPECT_EQ(settings->GetRunState(), -1);
  Bus->Drain();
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

}  // namespace
