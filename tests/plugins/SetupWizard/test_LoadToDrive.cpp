// End to end on a drive with the family's configuration objects: the load identification dialog
// finds the load of the scripted drive's motor model, and the System group writes the value the
// dialog hands over into the drive's load inertia.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <memory>

#include "CCfgSystemVX5.h"
#include "GroupsFixture.h"
#include "IdentFixture.h"
#include "Settings.h"
#include "TFormSetupWizard.h"

namespace {

using namespace groupstest;
using identtest::kJ0;
using identtest::kLoadJ;

class WizardOnConfiguredDrive : public GroupsOnScriptedDrive
{
protected:
  void SetUp() override
  {
    hlp::settings::GetPaths()->Plugin.Root = std::string(KS_DIST_DIR) + "/Plugin/";
    GroupsOnScriptedDrive::SetUp();
    Previous = &GetSys();
    SetSys(&Sys);
    MakeController();
    SetUpDriveSystem();
    identtest::InstallRunUpDrive(*Controller, Drive(), Trace, RunUp);
  }
  void TearDown() override
  {
    RunUp.reset();
    Trace.reset();
    SetSys(Previous);
    GroupsOnScriptedDrive::TearDown();
  }

  ISys* Previous = nullptr;
  std::unique_ptr<CScriptedVX5Trace> Trace;
  std::unique_ptr<CScriptedVX5RunUp> RunUp;
};

TEST_F(WizardOnConfiguredDrive, TheIdentifiedLoadGoesIntoTheDrive)
{
  CCfgSystemVX5 group(Controller.get(), Controller.get());
  group.Open();
  long double load = 0;
  {
    TFormSetupWizard form(nullptr, Controller.get());
    form.SetIdentificationParams("gcm²", "Umdr.", 1.0);
    form.ButtonInertiaIdent->click();
    ASSERT_FALSE(form.StackPanelResult->isHidden()) << form.LabelStatusSysIdent->text().toStdString();
    load = form.GetIdentifiedLoad();
  }
  EXPECT_NEAR(double(load), (kLoadJ - kJ0) * 1e7, 0.03 * kLoadJ * 1e7);

  // What the load page does with the value: the System group takes it and writes it.
  group.GetSysData().SetLoad(double(load));
  Drive().ClearRequests();
  group.Apply();
  EXPECT_EQ(LastWrite(0x2329, 10), std::llround(double(load) * 1000)) << "rotary: gcm² x 1000";
}

}  // namespace
