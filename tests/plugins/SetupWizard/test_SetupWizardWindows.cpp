// The load identification dialog and the drive alignment dialog under the offscreen platform,
// on the VX5 controller against the scripted drive with its run-up function: the recorder frame
// from the installation's Recorder.so, a whole identification through the dialog compared with
// the motor model's load, and the alignment's voltage writes with every way out stopping the
// drive. The last test loads SetupWizard.so itself and checks its exports.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

#include <cmath>
#include <memory>

#include "CInertiaIdentV2.h"
#include "CSysData.h"
#include "EObjError.h"
#include "FailureSweep.h"
#include "IdentFixture.h"
#include "KsPluginApi.h"
#include "PluginLoader.h"
#include "Settings.h"
#include "SharedLibrary.h"
#include "TFormAdjustDrive.h"
#include "TFormSetupWizard.h"
#include "TNumberBox.h"

using namespace identtest;

namespace {

constexpr SObjRef kRunUpFunction{0x2381, 8, 7, 0, 0xFFFFFFFF};

class WizardWindows : public RunUpDrive
{
protected:
  void SetUp() override
  {
    hlp::settings::GetPaths()->Plugin.Root = std::string(KS_DIST_DIR) + "/Plugin/";
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SetUpDrive(true);
    // The alignment dialog's objects as this drive keeps them.
    Drive().Store(0x2331, 1, CScriptedVX5::Bytes(5, 1));
    Drive().OnWrite(0x2331, 1, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
    Drive().Store(0x2325, 7, CScriptedVX5::Bytes(4800, 2));
    Drive().OnWrite(0x2325, 7, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
    CDriveData* data = Controller->GetDeviceSettings()->GetDriveData();
    SMotor motor = data->GetMotor();
    motor.Data.Values[0] = 24.8;  // V; the no-load speed is then 248 rad/s
    data->SetMotor(motor);
    ASSERT_TRUE(Controller->ActivateOperatingMode(1));
    Drive().ClearRequests();
  }
  void TearDown() override
  {
    QLocale::setDefault(QLocale::c());
    TearDownDrive();
  }
  std::vector<int64_t> Voltages()
  {
    std::vector<int64_t> out;
    for (const auto& w : WritesTo(0x2341))
      out.push_back(std::get<2>(w));
    return out;
  }
  bool Halted()
  {
    for (const auto& w : WritesTo(0x6040))
      if (std::get<2>(w) & 0x100)
        return true;
    return false;
  }
};

TEST_F(WizardWindows, AlignmentPreparesTheDriveAndLimitsTheSlider)
{
  TFormAdjustDrive form(nullptr, Controller.get());
  // Saved, set to 0, 0 V, voltage mode, power on.
  EXPECT_EQ(WritesTo(0x2331), (std::vector<SWrite>{{0x2331, 1, 0}}));
  EXPECT_EQ(Voltages(), (std::vector<int64_t>{0}));
  EXPECT_EQ(Controller->GetOperatingMode(), 9);
  EXPECT_TRUE(Controller->IsPowerStageEnabled());
  // 24.8 V rated and 48 V from 0x2325.7: 24 V, a quarter of it to start with.
  EXPECT_EQ(form.GetModel().GetMaxVolt(), 24);
  EXPECT_EQ(double(form.NumberBoxMaxVolt->Value()), 6.0);
  EXPECT_EQ(form.LabelMinVolt->text(), "-6 V");
  EXPECT_EQ(form.LabelMin2Volt->text(), "-3 V");
  EXPECT_EQ(form.Label7->text(), "0 V");
  EXPECT_EQ(form.LabelMax2Volt->text(), "3 V");
  EXPECT_EQ(form.LabelMaxVolt->text(), "6 V");
  form.NumberBoxMaxVolt->SetValue(7);
  EXPECT_EQ(form.LabelMin2Volt->text(), "-3,5 V");
  EXPECT_EQ(form.LabelMax2Volt->text(), "3,5 V");
  EXPECT_EQ(form.LabelMaxVolt->text(), "7 V");

  // Limit bounds of the worked examples.
  EXPECT_EQ(CAdjustDrive::VoltageFor(6, 3), 180);
  EXPECT_EQ(CAdjustDrive::VoltageFor(6, -10), -600);
}

TEST_F(WizardWindows, TheSliderSendsOnlyChangesAndZeroWhenReleased)
{
  TFormAdjustDrive form(nullptr, Controller.get());
  bool held = true;
  form.SliderHeld = [&] { return held; };
  Drive().ClearRequests();
  form.TrackBarVolt->setValue(3);
  form.TimerCheckTrackBarTimer();
  form.TimerCheckTrackBarTimer();  // held at one position: one write
  form.NumberBoxMaxVolt->SetValue(8);
  form.TimerCheckTrackBarTimer();  // a new limit alone sends nothing
  form.TrackBarVolt->setValue(-10);
  form.TimerCheckTrackBarTimer();
  held = false;
  form.TimerCheckTrackBarTimer();
  EXPECT_EQ(form.TrackBarVolt->value(), 0);
  EXPECT_EQ(Voltages(), (std::vector<int64_t>{180, -800, 0}));

  // Closing restores the device state, the operating mode and the setting.
  Drive().ClearRequests();
  form.done(0);
  EXPECT_EQ(Controller->GetOperatingMode(), 1);
  EXPECT_EQ(Kept(0x2331, 1), 5);
  EXPECT_TRUE(Voltages().empty()) << "0 V was the last thing sent";
  EXPECT_FALSE(Halted());
}

// A voltage the drive did not take may leave the motor turning: the drive is halted and
// switched off at once, the reason is shown and the slider stops.
TEST_F(WizardWindows, AFailedVoltageWriteStopsTheDrive)
{
  TFormAdjustDrive form(nullptr, Controller.get());
  form.SliderHeld = [] { return true; };
  form.TrackBarVolt->setValue(5);
  form.TimerCheckTrackBarTimer();
  ASSERT_TRUE(Controller->IsPowerStageEnabled());
  Drive().OnWrite(0x2341, 0, [](const std::vector<uint8_t>&) { return SSdoReply::Refused(kAbortGeneral); });
  Drive().ClearRequests();
  form.SliderHeld = [] { return false; };
  form.TimerCheckTrackBarTimer();  // the 0 V write fails
  EXPECT_TRUE(Halted());
  EXPECT_TRUE(PowerOff());
  EXPECT_FALSE(form.LabelError->isHidden());
  EXPECT_FALSE(form.LabelError->text().isEmpty());
  EXPECT_FALSE(form.TrackBarVolt->isEnabled());
  EXPECT_TRUE(form.GetModel().IsStopped());
}

TEST_F(WizardWindows, ClosingOrLosingTheDriveWhileMovingStopsIt)
{
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way == 0 ? "closed while held" : "drive lost");
    auto form = std::make_unique<TFormAdjustDrive>(nullptr, Controller.get());
    form->SliderHeld = [] { return true; };
    form->TrackBarVolt->setValue(4);
    form->TimerCheckTrackBarTimer();
    ASSERT_TRUE(Controller->IsPowerStageEnabled());
    Drive().ClearRequests();
    if (way == 0) {
      form->done(0);
    } else {
      Device->SetOnline(false);
      form->TimerCheckTrackBarTimer();
      EXPECT_FALSE(form->TrackBarVolt->isEnabled());
      Device->SetOnline(true);
    }
    EXPECT_TRUE(Halted());
    EXPECT_TRUE(PowerOff());
    form.reset();
    EXPECT_EQ(Controller->GetOperatingMode(), 1);
  }
}

TEST_F(WizardWindows, AFailedPreparationPutsBackWhatItChanged)
{
  Drive().OnRead(0x2325, 7, [] { return SSdoReply::Refused(kAbortNoObject); });
  EXPECT_THROW(TFormAdjustDrive(nullptr, Controller.get()), EGetObjError);
  EXPECT_EQ(Controller->GetOperatingMode(), 1);
  EXPECT_EQ(Kept(0x2331, 1), 5);
}

// An alignment as the user does it (the dialog opened, the slider moved and released, the dialog
// closed), each request refused or never answered, and in each wait the drive lost or the dialog
// closed again. Afterwards the power stage is off, and the drive's mode and set-point setting are
// back or the user is told; a dialog that could not prepare the drive says why and never opens.
TEST_F(WizardWindows, FailureSweepOfTheAlignment)
{
  std::unique_ptr<TFormAdjustDrive> form;
  std::string refused;  // why the dialog did not open
  bool held = false;
  bool lostWhilePreparing = false;
  CFailureSweep sweep(Drive(), &Sys.OnDelay);
  sweep.MaxOccurrences = 2;  // the power-on reads the statusword alike many times
  sweep.Reset = [&] {
    form.reset();
    Sys.Inner.RunQueued();
    Controller->DisablePowerStage();
    ASSERT_TRUE(Controller->ActivateOperatingMode(1));
    Drive().Store(0x2331, 1, CScriptedVX5::Bytes(5, 1));
    Controller->GetObjDictn()->SetObjectByRef({0x2341, 0, eObjDataTypeInteger16, -32768, 32767}, 0);
    Device->SetOnline(true);
    Sys.Inner.Messages.clear();
    refused.clear();
    lostWhilePreparing = false;
    Drive().ClearRequests();
  };
  sweep.Run = [&](const SSweepCase&) {
    try {
      form = std::make_unique<TFormAdjustDrive>(nullptr, Controller.get());
    } catch (const EObjError& e) {
      refused = Controller->GetObjDictn()->GetErrorText(e);
    } catch (const std::exception& e) {
      refused = e.what();
    }
    if (form && lostWhilePreparing) {
      EXPECT_TRUE(PowerOff()) << "switched on behind the stop of a drive lost during the preparation";
    }
    if (form) {
      form->SliderHeld = [&] { return held; };
      held = true;
      form->TrackBarVolt->setValue(4);
      form->TimerCheckTrackBarTimer();
      held = false;
      form->TimerCheckTrackBarTimer();
      form->done(0);
      form.reset();
    }
    Sys.Inner.RunQueued();
    Device->SetOnline(true);
  };
  sweep.Wait = [&](const SSweepCase& c) {
    if (c.Step % 2 == 0 || !form) {
      lostWhilePreparing = lostWhilePreparing || !form;
      Device->SetOnline(false);
    } else {
      form->done(0);
    }
  };
  sweep.Check = [&](const SSweepCase& c) {
    std::string told = refused;
    for (const auto& m : Sys.Inner.Messages)
      told += m.Text;
    const bool restored = Drive().Motion().Mode == 1 && Kept(0x2331, 1) == 5;
    EXPECT_TRUE(PowerOff()) << told;
    if (!restored) {
      EXPECT_NE(told.find(LoadText(1572)), std::string::npos) << "the drive kept settings untold: " << told;
    }
    if (!refused.empty()) {
      for (const int64_t v : Voltages())
        EXPECT_EQ(v, 0) << "a voltage out from a dialog that never opened";
    }
    if (c.Kind == SSweepCase::Clean) {
      EXPECT_TRUE(refused.empty()) << refused;
      EXPECT_TRUE(restored);
      EXPECT_TRUE(Sys.Inner.Messages.empty());
      EXPECT_EQ(Voltages(), (std::vector<int64_t>{0, 240, 0}));
    }
  };
  sweep.SweepRequests();
  sweep.SweepWaits();
}

TEST_F(WizardWindows, RangeAndResultRules)
{
  EXPECT_EQ(TFormSetupWizard::RangeToRevolutions(10, 1.0), 10);
  EXPECT_EQ(TFormSetupWizard::RangeToRevolutions(25, 10.0), 2);
  EXPECT_EQ(TFormSetupWizard::RangeToRevolutions(3, 10.0), 1);
  EXPECT_EQ(TFormSetupWizard::RangeToRevolutions(0, 10.0), 1);
  EXPECT_EQ(TFormSetupWizard::RangeToRevolutions(3.6, 0.36), 8);
  EXPECT_EQ(TFormSetupWizard::RangeToRevolutions(5, 0.0), 2147483647) << "an infinite quotient stays in range";
  EXPECT_EQ(TFormSetupWizard::RangeToRevolutions(0, 0.0), 1) << "NaN";
  EXPECT_EQ(TFormSetupWizard::RoundToTenth(12.34), 12.3);
  EXPECT_EQ(TFormSetupWizard::RoundToTenth(12.25), 12.2);
  EXPECT_EQ(TFormSetupWizard::RoundToTenth(12.0), 12.0);
}

// The whole identification through the dialog: the load of the motor model at the load side.
TEST_F(WizardWindows, IdentifiesTheLoadThroughTheDialogAndHandsItOver)
{
  // A gear of 2 and a rotary transmission of 3: the shaft sees 1 / 36 of the load's inertia.
  CDriveData* data = Controller->GetDeviceSettings()->GetDriveData();
  SGear gear = data->GetGear();
  gear.Numerator = 2;
  gear.Denominator = 1;
  data->SetGear(gear);
  SLoadTransmission transmission;
  transmission.Type = eLoadTransmissionRotary;
  transmission.Numerator = 3;
  transmission.Denominator = 1;
  Controller->GetDeviceSettings()->GetSysData()->SetLoadTransmission(transmission);

  ASSERT_TRUE(Controller->GetObjDictn()->ObjectExistsByRef(kRunUpFunction));
  TFormSetupWizard form(nullptr, Controller.get());
  EXPECT_TRUE(form.PanelFWUpdateNeeded->isHidden());
  EXPECT_TRUE(form.LinkLabelInertiaIdentAdvanced->isHidden());
  EXPECT_TRUE(form.PanelStatus->isHidden());
  EXPECT_TRUE(form.StackPanelResult->isHidden());
  EXPECT_EQ(double(form.NumberBoxPosRange->Value()), 10.0) << "ten revolutions before the caller says more";
  form.SetIdentificationParams("gcm²", "Umdr.", 1.0);
  EXPECT_EQ(form.LabelLoadUnit->text(), "gcm²");
  EXPECT_EQ(form.ButtonInertiaIdent->text(), "Identifikation starten");

  // While it runs only "Abbrechen" is active.
  bool cancelOnly = false;
  Sys.OnDelay = [&](unsigned) {
    cancelOnly = form.ButtonInertiaIdent->text() == "Abbrechen" && form.ButtonInertiaIdent->isEnabled() &&
                 !form.ButtonCancel->isEnabled() && !form.ButtonAdjustDrive->isEnabled() &&
                 !form.NumberBoxPosRange->isEnabled();
  };
  form.ButtonInertiaIdent->click();
  Sys.OnDelay = nullptr;
  EXPECT_TRUE(cancelOnly);
  ASSERT_FALSE(form.StackPanelResult->isHidden()) << form.LabelStatusSysIdent->text().toStdString();
  EXPECT_EQ(form.ButtonInertiaIdent->text(), "Identifikation starten");
  EXPECT_TRUE(form.ButtonCancel->isEnabled());
  EXPECT_EQ(form.LabelStatusSysIdent->text(), "Der Vorgang wurde erfolgreich beendet.");
  EXPECT_EQ(form.ProgressBarSysIdent->value(), 100);
  const double shaftLoad = (kLoadJ - kJ0) * 1e7;  // g cm^2
  const double expected = shaftLoad * 36.0;
  const double shown = double(form.GetIdentifiedLoad());
  EXPECT_NEAR(shown, expected, 0.03 * kLoadJ * 1e7 * 36.0);
  EXPECT_EQ(shown, std::round(shown * 10) / 10);
  EXPECT_EQ(form.LabelLoad->text(), QLocale().toString(shown, 'f', 1).replace(",0", ""));
  double result = 0;
  ASSERT_TRUE(form.GetIdentification()->GetResult(result));
  EXPECT_NEAR(result, shaftLoad, 0.03 * kLoadJ * 1e7);
  EXPECT_TRUE(PowerOff());
  EXPECT_EQ(Controller->GetOperatingMode(), 1);

  // A failed run afterwards hides the result: nothing to hand over.
  RunUp->FaultInTrial(RunUp->Trials() + 1, 0);
  form.ButtonInertiaIdent->click();
  EXPECT_TRUE(form.StackPanelResult->isHidden());
  EXPECT_EQ(double(form.GetIdentifiedLoad()), 0.0);
  EXPECT_EQ(form.LabelStatusSysIdent->text(), "Der Antrieb war in einem unbekannten Fehlerzustand.");
  EXPECT_EQ(form.ProgressBarSysIdent->value(), 100);
  EXPECT_TRUE(form.ProgressBarSysIdent->property("error").toBool());
  EXPECT_TRUE(PowerOff());
}

TEST_F(WizardWindows, CancelClosingAndLosingTheDriveDuringARunStopTheDrive)
{
  struct SCase
  {
    const char* name;
    std::function<void(TFormSetupWizard&)> act;
  };
  const std::vector<SCase> cases = {
      {"Abbrechen", [](TFormSetupWizard& f) { f.ButtonInertiaIdent->click(); }},
      {"Escape / close box", [](TFormSetupWizard& f) { f.reject(); }},
      {"drive lost", [this](TFormSetupWizard&) { Device->SetOnline(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Device->SetOnline(true);
    TFormSetupWizard form(nullptr, Controller.get());
    bool powerOffAtOnce = false;
    bool acted = false;
    Sys.OnDelay = [&](unsigned ms) {
      if (!acted && ms == 25 && RunUp->Trials() >= 1 && form.GetIdentification()->IsRunning()) {
        acted = true;
        c.act(form);
        powerOffAtOnce = PowerOff();
      }
    };
    form.ButtonInertiaIdent->click();
    Sys.OnDelay = nullptr;
    EXPECT_TRUE(acted);
    EXPECT_TRUE(powerOffAtOnce);
    EXPECT_TRUE(form.StackPanelResult->isHidden());
    EXPECT_EQ(form.LabelStatusSysIdent->text(), "Der Vorgang wurde abgebrochen.");
    EXPECT_TRUE(PowerOff());
  }
  Device->SetOnline(true);
}

// The dialog's owner goes (or the dialog is destroyed) while a run is still waiting for the drive:
// the drive stops at once, the run returns into nothing that was freed, and a new dialog on the
// same drive still identifies.
TEST_F(WizardWindows, DestroyingTheDialogDuringARunStopsTheDriveAndFreesNothingInUse)
{
  for (const bool viaOwner : {true, false}) {
    SCOPED_TRACE(viaOwner ? "owner destroyed" : "dialog destroyed");
    auto owner = std::make_unique<QWidget>();
    QPointer<TFormSetupWizard> form = new TFormSetupWizard(owner.get(), Controller.get());
    bool powerOffAtOnce = false;
    bool acted = false;
    Sys.OnDelay = [&](unsigned ms) {
      if (!acted && ms == 25 && RunUp->Trials() >= 1 && form && form->GetIdentification()->IsRunning()) {
        acted = true;
        if (viaOwner)
          owner.reset();
        else
          delete form.data();
        powerOffAtOnce = PowerOff();
      }
    };
    form->ButtonInertiaIdent->click();
    Sys.OnDelay = nullptr;
    EXPECT_TRUE(acted);
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(powerOffAtOnce);
    EXPECT_TRUE(PowerOff());
    EXPECT_EQ(Controller->GetOperatingMode(), 1) << "the run still put the drive back";
  }
  TFormSetupWizard again(nullptr, Controller.get());
  again.ButtonInertiaIdent->click();
  double result = 0;
  ASSERT_TRUE(again.GetIdentification()->GetResult(result)) << again.LabelStatusSysIdent->text().toStdString();
  EXPECT_NEAR(result, (kLoadJ - kJ0) * 1e7, 0.03 * kLoadJ * 1e7);
}

// A firmware without the run-up function (no 0x2381 sub 8 in its description): the red line,
// and neither a run nor the alignment can start.
TEST_F(WizardWindows, AFirmwareWithoutTheRunUpFunctionBlocksTheDialog)
{
  const fs::path copy = Link.Description().parent_path() / "without-runup.xdc";
  fs::copy_file(Link.Description(), copy, fs::copy_options::overwrite_existing);
  ASSERT_TRUE(CScriptedVX5Link::EditFile(copy, "index=\"2381\"", "subIndex=\"08\"", "subIndex=\"F8\""));
  ASSERT_TRUE(Controller->GetObjDictn()->LoadDescription(copy.string()));
  ASSERT_FALSE(Controller->GetObjDictn()->ObjectExistsByRef(kRunUpFunction));
  TFormSetupWizard form(nullptr, Controller.get());
  EXPECT_FALSE(form.PanelFWUpdateNeeded->isHidden());
  EXPECT_FALSE(form.ButtonInertiaIdent->isEnabled());
  EXPECT_FALSE(form.ButtonAdjustDrive->isEnabled());
  EXPECT_FALSE(form.NumberBoxPosRange->isEnabled());
  form.ActionInertiaIdent->trigger();
  EXPECT_FALSE(form.ButtonInertiaIdent->isEnabled()) << "nothing enables them again";
  EXPECT_EQ(RunUp->Trials(), 0);
}

TEST_F(WizardWindows, PendingChangesThatStayPendingKeepTheRunFromStarting)
{
  Controller->SetConfigModified(true);
  TFormSetupWizard form(nullptr, Controller.get());
  EXPECT_FALSE(form.PanelCfgPending->isHidden());
  form.ButtonInertiaIdent->click();  // nobody writes the changes
  EXPECT_EQ(RunUp->Trials(), 0);
  EXPECT_TRUE(form.PanelStatus->isHidden());
  Controller->SetConfigModified(false);
  EXPECT_TRUE(form.PanelCfgPending->isHidden()) << "event 31 hides the line";
}

// SetupWizard.so: ksCreate3 gives the dialog through its interface, or null without a
// controller; the dialog reaches Recorder.so from the plug-in folder.
TEST_F(WizardWindows, ThePluginLibraryCreatesAndDestroysTheDialog)
{
  platform::CSharedLibrary library(std::string(KS_DIST_DIR) + "/Plugin/SetupWizard.so");
  auto create = library.Function<TKsCreate3>(kKsCreate3);
  auto destroy = library.Function<TKsDestroy>(kKsDestroy);
  EXPECT_EQ(create(nullptr, nullptr), nullptr);
  void* object = create(nullptr, static_cast<IVX*>(Controller.get()));
  ASSERT_NE(object, nullptr);
  auto* wizard = static_cast<ISetupWizard*>(object);
  wizard->SetIdentificationParams("g", "mm", 10.0);
  EXPECT_EQ(double(wizard->GetIdentifiedLoad()), 0.0);
  destroy(object);
  destroy(nullptr);
}

}  // namespace
