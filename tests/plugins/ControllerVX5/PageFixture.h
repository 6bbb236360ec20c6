#pragma once
// The VX5 controller page on the scripted drive: the drive's folder in a temporary place, the
// drive's program memory, and the family's program text buffer in the drive's description.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ControllerFixture.h"
#include "ScriptedVX5Program.h"
#include "TFormController.h"

namespace pagetest {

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
    SetSys(const_cast<ISys*>(Previous));
    std::filesystem::remove_all(DriveFolder);
    // The drive answers from the program memory: it goes only once no request reaches the drive
    // (a request still under way at the end of a test would call a program memory gone).
    ControllerOnScriptedDrive::TearDown();
    Program.reset();
  }

  const ISys* Previous = nullptr;
  std::filesystem::path DriveFolder;
  std::unique_ptr<e2e::CScriptedVX5Program> Program;
};

}  // namespace pagetest
