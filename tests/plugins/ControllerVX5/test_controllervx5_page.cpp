// The controller page on the scripted VX5 drive: a compiled program file of the drive's
// "ProgSeq" folder goes into a program slot, the start action follows the drive's current
// program, and names that would leave the folder never reach the drive.
#include <gtest/gtest.h>

#include <QAction>

#include <filesystem>
#include <fstream>
#include <memory>

#include "ControllerFixture.h"
#include "ScriptedVX5Program.h"
#include "TFormController.h"

namespace {

using namespace ctrltest;

class PageOnScriptedDrive : public ControllerOnScriptedDrive
{
protected:
  void SetUp() override
  {
    ControllerOnScriptedDrive::SetUp();
    Previous = &GetSys();
    SetSys(&Sys);
    DriveFolder = std::filesystem::temp_directory_path() / ("vx5page_" + std::to_string(::getpid()));
    std::filesystem::remove_all(DriveFolder);
    std::filesystem::create_directories(DriveFolder);
    Device->Folder = DriveFolder.string() + "/";
    Program = std::make_unique<e2e::CScriptedVX5Program>(Drive());
  }
  void TearDown() override
  {
    Program.reset();
    SetSys(const_cast<ISys*>(Previous));
    std::filesystem::remove_all(DriveFolder);
    ControllerOnScriptedDrive::TearDown();
  }

  const ISys* Previous = nullptr;
  std::filesystem::path DriveFolder;
  std::unique_ptr<e2e::CScriptedVX5Program> Program;
};

TEST_F(PageOnScriptedDrive, ProgramFileDownloadedIntoItsSlotAndStartable)
{
  auto controller = std::make_shared<CController>(Device.get(), CANopen.get(), &Sys);
  {
    TFormController page(nullptr, controller, nullptr);
    ASSERT_EQ(page.GetProgSeqFolder(), DriveFolder.string() + "/ProgSeq");
    EXPECT_TRUE(std::filesystem::is_directory(page.GetProgSeqFolder()));
    EXPECT_FALSE(page.ActionProgSeqStart->isEnabled());

    const std::string image = "REM <File: Axis.bas,2026-12-01 10:00>\nA=1\nA=2\n";
    std::ofstream(page.GetProgSeqFolder() + "/Axis.bas.out", std::ios::binary) << image;
    std::string folder;
    EXPECT_TRUE(page.GetProgramFolder(folder));
    EXPECT_EQ(folder, page.GetProgSeqFolder());

    ASSERT_TRUE(page.DownloadProgram("Axis.bas", 2)) << (Sys.Inner.Messages.empty() ? "" : Sys.Inner.Messages.back().Text);
    EXPECT_NE(Program->Slot(2).Start, 0xFFFF);
    EXPECT_EQ(controller->GetProgSeq()->GetCurrentProgram(), 2);
    EXPECT_TRUE(page.ActionProgSeqStart->isEnabled());
    EXPECT_FALSE(page.ActionProgSeqStop->isEnabled());

    // A name from the settings or the drive that leaves the folder: refused with a message.
    std::ofstream(DriveFolder / "Evil.out") << "REM <Evil,1>\n";
    const size_t messages = Sys.Inner.Messages.size();
    EXPECT_FALSE(page.DownloadProgram("../Evil", 3));
    EXPECT_EQ(Sys.Inner.Messages.size(), messages + 1);
    EXPECT_EQ(Program->Slot(3).Start, 0xFFFF);
  }
  // The page released its hold: the controller is the test's alone again.
  EXPECT_EQ(controller.use_count(), 1);
}

}  // namespace
