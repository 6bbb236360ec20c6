#pragma once
// The configuration overview offscreen on the six VX5 groups of the scripted drive: the
// groups, the overview shown as the user sees it, and the helpers that click through it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CCfgDriveVX5.h"
#include "CCfgLimitsVX5.h"
#include "CCfgOperationVX5.h"
#include "CCfgOptionalVX5.h"
#include "CCfgSystemVX5.h"
#include "CCfgTuningVX5.h"
#include "GroupsFixture.h"
#include "ISys.h"
#include "TFormCfgOverview.h"

namespace groupstest {

class Overview : public GroupsOnScriptedDrive
{
protected:
  void SetUp() override
  {
    GroupsOnScriptedDrive::SetUp();
    // The emulator keeps 0x233F as a record; the family's drives have one option word.
    Drive().OnWrite(0x233F, 0, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
    Drive().Store(0x233F, 0, {0x00, 0x80});
    Previous = &GetSys();
    SetSys(&Sys);
    MakeController();
    PrepareDriveSystem();
    // One drive folder per test: the test process keeps its home.
    const char* test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    Folder = fs::path(std::getenv("HOME")) / "Projects" / test;
    fs::create_directories(Folder);
    Device->Folder = Folder.string() + "/";
    DriveGroup = std::make_unique<CCfgDriveVX5>(Controller.get(), Controller.get());
    SystemGroup = std::make_unique<CCfgSystemVX5>(Controller.get(), Controller.get());
    LimitsGroup = std::make_unique<CCfgLimitsVX5>(Controller.get(), Controller.get());
    TuningGroup = std::make_unique<CCfgTuningVX5>(Controller.get(), Controller.get());
    OperationGroup = std::make_unique<CCfgOperationVX5>(Controller.get(), Controller.get());
    OptionalGroup = std::make_unique<CCfgOptionalVX5>(Controller.get(), Controller.get());
    ASSERT_TRUE(DriveGroup->Reload());
    Form = new TFormCfgOverview(nullptr, nullptr, DriveGroup.get(), SystemGroup.get(), LimitsGroup.get(),
                                TuningGroup.get(), OperationGroup.get(), OptionalGroup.get());
    Form->resize(900, 700);
    Form->show();
    // Shortcuts reach the active window only.
    QApplication::setActiveWindow(Form);
    Drive().ClearRequests();
  }
  void TearDown() override
  {
    delete Form.data();
    OptionalGroup.reset();
    OperationGroup.reset();
    TuningGroup.reset();
    LimitsGroup.reset();
    SystemGroup.reset();
    DriveGroup.reset();
    SetSys(Previous);
    GroupsOnScriptedDrive::TearDown();
  }
  QTreeWidgetItem* Row(int group, const QString& title)
  {
    QTreeWidgetItem* header = Form->TreeGroups->topLevelItem(group);
    for (int i = 0; header && i < header->childCount(); ++i)
      if (header->child(i)->text(0) == title)
        return header->child(i);
    return nullptr;
  }
  void Click(QTreeWidgetItem* row)
  {
    ASSERT_NE(row, nullptr);
    Form->TreeGroups->scrollToItem(row);
    const QRect rect = Form->TreeGroups->visualItemRect(row);
    QTest::mouseClick(Form->TreeGroups->viewport(), Qt::LeftButton, {}, rect.center());
  }
  // A motor chosen on the page: written at once into the group's working copy.
  void ChooseMotor(const std::string& name)
  {
    SMotor motor = DriveGroup->GetWorkingData().GetMotor();
    motor.Name = motor.CatalogNumber = name;
    DriveGroup->GetWorkingData().SetMotor(motor);
  }
  size_t FirstWrite(uint16_t index, uint8_t sub)
  {
    const auto keys = WrittenKeys();
    return size_t(std::find(keys.begin(), keys.end(), SKey{index, sub}) - keys.begin());
  }
  std::vector<std::string> Messages()
  {
    std::vector<std::string> out;
    for (const auto& m : Sys.Inner.Messages)
      out.push_back(m.Text);
    return out;
  }

  ISys* Previous = nullptr;
  fs::path Folder;
  std::unique_ptr<CCfgDriveVX5> DriveGroup;
  std::unique_ptr<CCfgSystemVX5> SystemGroup;
  std::unique_ptr<CCfgLimitsVX5> LimitsGroup;
  std::unique_ptr<CCfgTuningVX5> TuningGroup;
  std::unique_ptr<CCfgOperationVX5> OperationGroup;
  std::unique_ptr<CCfgOptionalVX5> OptionalGroup;
  QPointer<TFormCfgOverview> Form;
};

}  // namespace groupstest
