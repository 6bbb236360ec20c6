// The controller page's drive program folder on the scripted drive: a new folder filled from
// the drive's programs, another drive's programs taken over, a moved drive folder followed, the
// editor's drive-file list; the firmware hint, the reboot question and the manual address.
#include <gtest/gtest.h>

#include <QAction>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "CDeviceSettings.h"
#include "CProgFiles.h"
#include "GuiStub.h"
#include "IEditorMgr.h"
#include "PageFixture.h"
#include "Settings.h"
#include "StringTable.h"
#include "TFrameHintBar.h"
#include "TSettingsData.h"

namespace {

using namespace pagetest;
namespace fs = std::filesystem;

class CEditorRecorder final : public IEditorMgr
{
public:
  IEditor* OpenEditor(const std::string&, const std::string&) override { return nullptr; }
  IEditor* GetActiveEditor() override { return nullptr; }
  IEditor* OpenFile(const std::string&) override { return nullptr; }
  void AddExecutor(IExecutor* e) override { Executors.push_back(e); }
  void RemoveExecutor(IExecutor* e) override { std::erase(Executors, e); }
  void SetActiveExecutor(IExecutor* e, int count) override
  {
    Active = e;
    Slots = count;
  }
  void SetProgramFolder(const std::string& folder) override
  {
    Folder = folder;
    Entries.clear();
  }
  void AddFileEntry(int kind, const std::string& name, const std::string& code) override
  {
    Entries.emplace_back(kind, name, code);
  }
  void RenameFile(const std::string&, const std::string&) override {}
  bool IsProgramFileExt(const std::string&) override { return true; }

  std::vector<IExecutor*> Executors;
  IExecutor* Active = nullptr;
  int Slots = -1;
  std::string Folder = "-";
  std::vector<std::tuple<int, std::string, std::string>> Entries;
};

class CGuiRecorder final : public CGuiStub
{
public:
  IEditorMgr* GetEditorMgr() override { return &Editor; }
  void ShowHelp(const std::string& topic, bool relative) override { Help.emplace_back(topic, relative); }
  CEditorRecorder Editor;
  std::vector<std::pair<std::string, bool>> Help;
};

class ProgramFolder : public PageOnScriptedDrive
{
protected:
  void SetUp() override
  {
    PageOnScriptedDrive::SetUp();
    Project = DriveFolder / "Projects";
    Drive1 = Project / "Demo" / "Drives" / "X";
    fs::create_directories(Drive1);
    fs::create_directories(Project / "Macros");
    Device->Folder = Drive1.string() + "/";
    hlp::settings::TSettingsPaths* paths = hlp::settings::GetPaths();
    Saved = *paths;
    paths->ProjectPath = Project.string() + "/";
    paths->Machine.Macros = (Project / "Macros").string() + "/";
  }
  void TearDown() override
  {
    *hlp::settings::GetPaths() = Saved;
    PageOnScriptedDrive::TearDown();
  }
  static void Write(const fs::path& path, const std::string& text)
  {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Read(const fs::path& path)
  {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::path ProgSeq() const { return Drive1 / "ProgSeq"; }
  // Another drive's settings that list one program file in `slot`.
  static void WriteDriveSettings(const fs::path& drive, int slot, const std::string& name)
  {
    CDeviceSettings settings;
    CProgFile* entry = settings.GetProgFiles()->GetOrAddProg(slot);
    entry->SetFileName(name);
    entry->SetProgNr(slot);
    ASSERT_TRUE(settings.SaveToFile((drive / "DriveSettings.xml").string()));
  }
  std::shared_ptr<CController> MakeShared() { return std::make_shared<CController>(Device.get(), CANopen.get(), &Sys); }

  fs::path Project;
  fs::path Drive1;
  hlp::settings::TSettingsPaths Saved;
};

TEST_F(ProgramFolder, ANewFolderIsFilledFromTheDrivesPrograms)
{
  const std::string a = "REM <File: Demo\\A.bas,2026-12-01 10:00>\nA=1\n";
  Program->Preload(2, 0, a);
  Program->Preload(3, 512, "REM <File: ..\\..\\Outside.bas,2026-12-02 11:00>\nB=1\n");
  Program->Preload(4, 1024, "REM <File: bad|name.bas,1>\nC=1\n");
  Program->Preload(5, 1536, "REM no header\nD=1\n");
  // A drive that names a file of the user which is no program source: not copied.
  Program->Preload(6, 2048, "REM <File: " + (Project / "secret.key").string() + ",1>\nE=1\n");
  Write(Project / "secret.key", "secret");
  // Program sources the drive names outside the projects folder, by path or through a link.
  const fs::path home = DriveFolder / "Home";
  Write(home / "private.bas", "P=1\n");
  Write(home / "linked.bas", "L=1\n");
  fs::create_symlink(home / "linked.bas", Project / "Demo" / "Linked.bas");
  Program->Preload(7, 2560, "REM <File: " + (home / "private.bas").string() + ",1>\nP=1\n");
  Program->Preload(8, 3072, "REM <File: Demo\\Linked.bas,1>\nL=1\n");
  Write(Project / "Demo" / "A.bas", "#INCLUDE \"Inc.bi\"\n#INCLUDE \"" + (Project / "Macros" / "Macro.bi").string() +
                                        "\"\nA=1\n");
  Write(Project / "Demo" / "Inc.bi", "X=1\n");
  Write(Project / "Macros" / "Macro.bi", "Y=1\n");
  Write(Project / "Outside.bas", "B=1\n");

  auto controller = MakeShared();
  TFormController page(nullptr, controller, nullptr);
  EXPECT_EQ(Read(ProgSeq() / "A.bas.out"), a);
  EXPECT_EQ(Read(ProgSeq() / "A.bas"), Read(Project / "Demo" / "A.bas"));
  EXPECT_TRUE(fs::exists(ProgSeq() / "Inc.bi"));
  EXPECT_FALSE(fs::exists(ProgSeq() / "Macro.bi"));  // the machine's macros stay where they are
  // A path from the drive that leaves the project: only the image, under its plain name.
  EXPECT_TRUE(fs::exists(ProgSeq() / "Outside.bas.out"));
  EXPECT_FALSE(fs::exists(ProgSeq() / "Outside.bas"));
  // A name that is no plain file name: nothing written, and said so.
  ASSERT_FALSE(Sys.Inner.Messages.empty());
  EXPECT_NE(Sys.Inner.Messages.back().Text.find("bad|name.bas"), std::string::npos);
  for (const auto& entry : fs::directory_iterator(ProgSeq()))
    EXPECT_EQ(entry.path().filename().string().find("name.bas"), std::string::npos) << entry.path();

  CProgFiles* files = controller->GetDeviceSettings()->GetProgFiles();
  const CProgFile* prog2 = files->FindProgBySlot(2);
  ASSERT_NE(prog2, nullptr);
  EXPECT_EQ(prog2->GetFileName(), "A.bas");
  EXPECT_EQ(prog2->GetFileNameRaw(), "Demo\\Drives\\X\\ProgSeq\\A.bas");
  EXPECT_EQ(prog2->GetTimeStamp(), "2026-12-01 10:00");
  EXPECT_EQ(prog2->GetProgNr(), 2);
  ASSERT_NE(files->FindProgBySlot(3), nullptr);
  EXPECT_EQ(files->FindProgBySlot(4), nullptr);
  EXPECT_EQ(files->FindProgBySlot(5), nullptr);
  EXPECT_FALSE(fs::exists(ProgSeq() / "secret.key"));
  EXPECT_TRUE(fs::exists(ProgSeq() / "secret.key.out"));
  for (const char* name : {"private.bas", "Linked.bas"}) {
    EXPECT_FALSE(fs::exists(ProgSeq() / name)) << name;
    EXPECT_TRUE(fs::exists(ProgSeq() / (std::string(name) + ".out"))) << name;
  }
  std::string told;
  for (const auto& m : Sys.Inner.Messages)
    told += m.Text + "\n";
  EXPECT_NE(told.find((home / "private.bas").string() + "“, die das Gerät nennt"), std::string::npos) << told;
  EXPECT_NE(told.find("Demo\\Linked.bas“, die das Gerät nennt"), std::string::npos) << told;
  // Saved where the drive's settings live.
  CDeviceSettings saved;
  ASSERT_TRUE(saved.LoadFromFile((Drive1 / "DriveSettings.xml").string()));
  ASSERT_NE(saved.GetProgFiles()->FindProgBySlot(2), nullptr);
  EXPECT_EQ(saved.GetProgFiles()->FindProgBySlot(2)->GetFileName(), "A.bas");
}

TEST_F(ProgramFolder, AnExistingFolderIsNotReadBack)
{
  fs::create_directories(ProgSeq());
  Program->Preload(2, 0, "REM <File: A.bas,1>\nA=1\n");
  auto controller = MakeShared();
  TFormController page(nullptr, controller, nullptr);
  EXPECT_TRUE(fs::is_empty(ProgSeq()));
  EXPECT_EQ(controller->GetDeviceSettings()->GetProgFiles()->GetProgCount(), 0u);
}

TEST_F(ProgramFolder, AnotherDrivesProgramsAreTakenOver)
{
  auto controller = MakeShared();
  TFormController page(nullptr, controller, nullptr);
  Program->Preload(1, 0, "REM <File: Old.bas,1>\nO=1\n");

  const fs::path other = Project / "Demo" / "Drives" / "Y";
  const std::string image = "REM <File: B.bas,2026-12-03 09:00>\nB=1\nB=2\n";
  Write(other / "ProgSeq" / "B.bas", "B=1\nB=2\n");
  Write(other / "ProgSeq" / "B.bas.out", image);
  Write(ProgSeq() / "B.bas", "mine");
  {
    CDeviceSettings settings;
    CProgFile* b = settings.GetProgFiles()->GetOrAddProg(3);
    b->SetFileName("B.bas");
    b->SetProgNr(3);
    CProgFile* evil = settings.GetProgFiles()->GetOrAddProg(4);
    evil->SetFileName("../../../evil.bas");
    evil->SetProgNr(4);
    ASSERT_TRUE(settings.SaveToFile((other / "DriveSettings.xml").string()));
  }
  Write(Project / "evil.bas.out", "REM <File: evil.bas,1>\nE=1\n");

  const size_t messages = Sys.Inner.Messages.size();
  EXPECT_FALSE(page.ImportDriveSettings(other.string() + "/"));
  EXPECT_GT(Sys.Inner.Messages.size(), messages);
  EXPECT_NE(Sys.Inner.Messages.back().Text.find("evil.bas"), std::string::npos);
  EXPECT_EQ(Program->Slot(1).Start, 0xFFFF);  // the drive's memory was cleared first
  EXPECT_EQ(Program->Slot(3).Text, image);
  EXPECT_EQ(Program->Slot(4).Start, 0xFFFF);
  EXPECT_EQ(Read(ProgSeq() / "B.bas"), "B=1\nB=2\n");
  EXPECT_EQ(Read(ProgSeq() / "B.bas - copy1"), "mine");
  EXPECT_FALSE(fs::exists(ProgSeq() / "evil.bas.out"));
  const CProgFile* b = controller->GetDeviceSettings()->GetProgFiles()->FindProgBySlot(3);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetFileName(), "B.bas");
  EXPECT_EQ(b->GetProgNr(), 3);

  // A folder without settings file: the memory is cleared all the same, and that is success.
  Program->Preload(2, 0, "REM <File: C.bas,1>\nC=1\n");
  EXPECT_TRUE(page.ImportDriveSettings((Project / "Empty").string() + "/"));
  EXPECT_EQ(Program->Slot(2).Start, 0xFFFF);
}

// Another drive's settings file that does not read (damaged, cut off) leaves this drive's
// programs in its memory, and the user learns which file it was.
TEST_F(ProgramFolder, AnotherDrivesUnreadableSettingsFileClearsNoProgram)
{
  auto controller = MakeShared();
  TFormController page(nullptr, controller, nullptr);
  Program->Preload(1, 0, "REM <File: Mine.bas,1>\nM=1\n");
  const fs::path other = Project / "Broken" / "Drives" / "Y";
  Write(other / "DriveSettings.xml", "<DriveSettings><ProgFiles><Prog");
  const size_t before = Sys.Inner.Messages.size();
  EXPECT_FALSE(page.ImportDriveSettings(other.string() + "/"));
  EXPECT_NE(Program->Slot(1).Start, 0xFFFF) << "the drive's program was cleared for a list that did not read";
  ASSERT_GT(Sys.Inner.Messages.size(), before);
  EXPECT_NE(Sys.Inner.Messages.back().Text.find((other / "DriveSettings.xml").string()), std::string::npos)
    << Sys.Inner.Messages.back().Text;
}

// A slot the drive refuses to empty before another drive's programs come in is named, and the
// take-over is no success: the old program would run beside the new ones.
TEST_F(ProgramFolder, ASlotTheDriveKeepsBeforeATakeOverIsNamed)
{
  auto controller = MakeShared();
  TFormController page(nullptr, controller, nullptr);
  Program->Preload(1, 0, "REM <File: Mine.bas,1>\nM=1\n");
  const fs::path other = Project / "Demo" / "Drives" / "Y";
  const std::string image = "REM <File: B.bas,1>\nB=1\n";
  Write(other / "ProgSeq" / "B.bas.out", image);
  ASSERT_NO_FATAL_FAILURE(WriteDriveSettings(other, 3, "B.bas"));
  Program->RefuseCommand(7);  // delete
  const size_t before = Sys.Inner.Messages.size();
  EXPECT_FALSE(page.ImportDriveSettings(other.string() + "/"));
  EXPECT_NE(Program->Slot(1).Start, 0xFFFF);
  EXPECT_EQ(Program->Slot(3).Text, image);  // the others are taken over all the same
  std::string told;
  for (size_t i = before; i < Sys.Inner.Messages.size(); ++i)
    told += Sys.Inner.Messages[i].Text + "\n";
  EXPECT_NE(told.find(platform::LoadString(18685) + " Not deleted: P1"), std::string::npos) << told;
}

// Another drive's program file that is a link out of its folder is not taken over, and said.
TEST_F(ProgramFolder, ALinkAsAnotherDrivesProgramFileIsNamedAndLeft)
{
  auto controller = MakeShared();
  TFormController page(nullptr, controller, nullptr);
  const fs::path other = Project / "Received" / "Drives" / "Y";
  const fs::path private_ = DriveFolder / "Home" / "private.bas";
  Write(private_, "P=1\n");
  fs::create_directories(other / "ProgSeq");
  fs::create_symlink(private_, other / "ProgSeq" / "L.bas");
  Write(other / "ProgSeq" / "L.bas.out", "REM <File: L.bas,1>\nL=1\n");
  ASSERT_NO_FATAL_FAILURE(WriteDriveSettings(other, 2, "L.bas"));
  const size_t before = Sys.Inner.Messages.size();
  EXPECT_FALSE(page.ImportDriveSettings(other.string() + "/"));
  EXPECT_FALSE(fs::exists(ProgSeq() / "L.bas"));
  ASSERT_GT(Sys.Inner.Messages.size(), before);
  const std::string& told = Sys.Inner.Messages.back().Text;
  EXPECT_NE(told.find((other / "ProgSeq" / "L.bas").string() + "“ verweist"), std::string::npos) << told;
}

// A program image larger than the drive's program memory, or a pipe in an image's place, is
// refused and named; it is never read into memory (a pipe would wait for a writer for ever).
TEST_F(ProgramFolder, AnImageBeyondTheProgramMemoryOrNoFileIsRefusedUnread)
{
  auto controller = MakeShared();
  TFormController page(nullptr, controller, nullptr);
  const fs::path other = Project / "Demo" / "Drives" / "Y";
  {
    CDeviceSettings settings;
    for (const auto& [slot, name] : {std::pair{1, "Big.bas"}, std::pair{2, "Pipe.bas"}, std::pair{3, "Ok.bas"}}) {
      CProgFile* entry = settings.GetProgFiles()->GetOrAddProg(slot);
      entry->SetFileName(name);
      entry->SetProgNr(slot);
    }
    fs::create_directories(other);
    ASSERT_TRUE(settings.SaveToFile((other / "DriveSettings.xml").string()));
  }
  Write(other / "ProgSeq" / "Big.bas.out", "REM <File: Big.bas,1>\n" + std::string(20000, 'x') + "\n");
  fs::create_directories(ProgSeq());
  ASSERT_EQ(mkfifo((ProgSeq() / "Pipe.bas.out").c_str(), 0600), 0);
  const std::string ok = "REM <File: Ok.bas,1>\nK=1\n";
  Write(other / "ProgSeq" / "Ok.bas.out", ok);

  const size_t before = Sys.Inner.Messages.size();
  EXPECT_FALSE(page.ImportDriveSettings(other.string() + "/"));
  std::string told;
  for (size_t i = before; i < Sys.Inner.Messages.size(); ++i)
    told += Sys.Inner.Messages[i].Text + "\n";
  EXPECT_NE(told.find("Big.bas.out“ ist größer als der Programmspeicher"), std::string::npos) << told;
  EXPECT_NE(told.find("Pipe.bas.out“ ist keine gewöhnliche Datei"), std::string::npos) << told;
  EXPECT_EQ(Program->Slot(1).Start, 0xFFFF);
  EXPECT_EQ(Program->Slot(2).Start, 0xFFFF);
  EXPECT_EQ(Program->Slot(3).Text, ok);  // the others are taken over all the same
}

TEST_F(ProgramFolder, IncludesOutsideTheProgramAreNeverTakenOver)
{
  auto controller = MakeShared();
  TFormController page(nullptr, controller, nullptr);
  // Another drive's folder, as a received settings file brings it along.
  const fs::path other = Project / "Received" / "Drives" / "Y";
  const fs::path private_ = DriveFolder / "Home" / "private.bi";
  Write(private_, "P=1\n");
  Write(other / "ProgSeq" / "Inc.bi", "I=1\n");
  Write(other / "ProgSeq" / "Sub" / "Deep.bi", "D=1\n");
  Write(other / "ProgSeq" / "notes.key", "k\n");
  fs::create_symlink(private_, other / "ProgSeq" / "Link.bi");
  Write(Project / "Macros" / "Macro.bi", "M=1\n");
  std::string up;
  for (int i = 0; i < 30; ++i)
    up += "../";
  const std::vector<std::string> outside = {up + "etc/passwd", private_.string(), "notes.key", "Link.bi"};
  std::string source = "#INCLUDE \"Inc.bi\"\n#INCLUDE \"Sub/Deep.bi\"\n#INCLUDE \"Macro.bi\"\n";
  for (const std::string& name : outside)
    source += "#INCLUDE \"" + name + "\"\n";
  Write(other / "ProgSeq" / "B.bas", source + "B=1\n");
  Write(other / "ProgSeq" / "B.bas.out", "REM <File: B.bas,1>\nB=1\n");
  ASSERT_NO_FATAL_FAILURE(WriteDriveSettings(other, 2, "B.bas"));

  const size_t before = Sys.Inner.Messages.size();
  EXPECT_TRUE(page.ImportDriveSettings(other.string() + "/"));
  EXPECT_EQ(Program->Slot(2).Text, "REM <File: B.bas,1>\nB=1\n");
  // Program sources below the program's folder come along; the machine's macros stay.
  EXPECT_EQ(Read(ProgSeq() / "B.bas"), source + "B=1\n");
  EXPECT_EQ(Read(ProgSeq() / "Inc.bi"), "I=1\n");
  EXPECT_EQ(Read(ProgSeq() / "Deep.bi"), "D=1\n");
  EXPECT_FALSE(fs::exists(ProgSeq() / "Macro.bi"));
  // Nothing else: not what leads out of the folder, not another kind of file, not a link.
  for (const char* name : {"passwd", "private.bi", "notes.key", "Link.bi"})
    EXPECT_FALSE(fs::exists(ProgSeq() / name)) << name;
  // Each of them is named to the user.
  ASSERT_GT(Sys.Inner.Messages.size(), before);
  const std::string& told = Sys.Inner.Messages.back().Text;
  for (const char* name : {"etc/passwd", "private.bi", "notes.key", "Link.bi"})
    EXPECT_NE(told.find(name), std::string::npos) << name << " in " << told;
  EXPECT_EQ(told.find("Inc.bi"), std::string::npos) << told;
}

TEST_F(ProgramFolder, TheMemoryEstimateCountsEveryFileThePageRegistered)
{
  const std::string a = "REM <File: A.bas,1>\n" + std::string(100, 'a') + "\n";
  const std::string b = "REM <File: B.bas,2>\n" + std::string(300, 'b') + "\n";
  Program->Preload(2, 0, a);
  Program->Preload(4, 512, b);
  auto controller = MakeShared();
  TFormController page(nullptr, controller, nullptr);
  ASSERT_TRUE(fs::exists(ProgSeq() / "A.bas.out"));
  ASSERT_TRUE(fs::exists(ProgSeq() / "B.bas.out"));
  CProgSeqVX5* seq = controller->GetProgSeq();
  CProgFiles* files = controller->GetDeviceSettings()->GetProgFiles();
  ASSERT_EQ(files->GetProgCount(), 2u);
  const auto image = [&](unsigned i) { return fs::file_size(ProgSeq() / (files->GetProg(i)->GetFileName() + ".out")); };
  int max = 0;
  // Every image but the last of the list rounded down to 64 bytes plus the gap.
  EXPECT_EQ(seq->GetRequiredMemory(max), static_cast<int>(image(0) / 64 * 64 + 128 + image(1)));
  EXPECT_EQ(max, 16127);

  // A file the editor registers gets its raw name in the same form, from the same base.
  Write(ProgSeq() / "C.bas", "C=1\n");
  seq->SetFileProgNr((ProgSeq() / "C.bas").string(), -106);
  const CProgFile* c = files->FindProgBySlot(6);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetFileNameRaw(), "Demo\\Drives\\X\\ProgSeq\\C.bas");
}

// A drive whose name cannot name a folder (a project file may say "../x") has no folder: its
// page neither makes a program folder relative to the working folder nor writes images there.
TEST_F(ProgramFolder, ADriveWithoutFolderWritesNothingAnywhere)
{
  const std::string image = "REM <File: A.bas,1>\nA=1\n";
  Program->Preload(2, 0, image);
  const fs::path cwd = DriveFolder / "cwd";
  fs::create_directories(cwd);
  const fs::path before = fs::current_path();
  fs::current_path(cwd);
  Device->Folder.clear();
  CGuiRecorder gui;
  auto controller = MakeShared();
  {
    TFormController page(nullptr, controller, &gui);
    EXPECT_EQ(page.GetProgSeqFolder(), "");
    page.Activate();
    page.UpdateDeviceFolder();
    EXPECT_EQ(gui.Editor.Folder, "");
    EXPECT_TRUE(gui.Editor.Entries.empty());
    const fs::path other = Project / "Demo" / "Drives" / "Y";
    Write(other / "ProgSeq" / "B.bas", "B=1\n");
    EXPECT_FALSE(page.ImportDriveSettings(other.string() + "/"));
    EXPECT_FALSE(page.ImportProgramFile((other / "ProgSeq" / "B.bas").string()));
    EXPECT_FALSE(page.DownloadProgram("B.bas", 3));
    // Nor are the working folder's program files offered for export as the drive's.
    Write(cwd / "ProgSeq" / "C.bas", "C=1\n");
    std::string folder = "x";
    EXPECT_FALSE(page.GetProgramFolder(folder));
    EXPECT_EQ(folder, "");
    fs::remove_all(cwd / "ProgSeq");
    page.Deactivate();
  }
  fs::current_path(before);
  EXPECT_TRUE(fs::is_empty(cwd));
  EXPECT_EQ(Program->Slot(2).Text, image);  // the drive's memory was not cleared
  EXPECT_EQ(controller->GetDeviceSettings()->GetProgFiles()->GetProgCount(), 0u);
}

TEST_F(ProgramFolder, TheEditorListFollowsTheFolder)
{
  CGuiRecorder gui;
  auto controller = MakeShared();
  TFormController page(nullptr, controller, &gui);
  Write(ProgSeq() / "A.bas", "A=1\n");
  Write(ProgSeq() / "A.bas.out", "REM <File: A.bas,1>\nA=1\n");
  Write(ProgSeq() / "B.out", "x");
  CProgFile* a = controller->GetDeviceSettings()->GetProgFiles()->GetOrAddProg(2);
  a->SetFileName("A.bas");
  a->SetProgNr(-102);

  page.Activate();
  EXPECT_EQ(gui.Editor.Executors, (std::vector<IExecutor*>{controller->GetProgSeq()}));
  EXPECT_EQ(gui.Editor.Active, controller->GetProgSeq());
  EXPECT_EQ(gui.Editor.Slots, 8);
  EXPECT_EQ(gui.Editor.Folder, ProgSeq().string());
  auto entries = gui.Editor.Entries;
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(std::get<1>(entries.back()), "");  // the memory line comes last
  entries.pop_back();
  std::sort(entries.begin(), entries.end());
  const std::vector<std::tuple<int, std::string, std::string>> expected = {
    {0, "A.bas", "-102"}, {3, "B.out", "0"}};
  EXPECT_EQ(entries, expected);

  page.Deactivate();
  EXPECT_TRUE(gui.Editor.Executors.empty());
  EXPECT_EQ(gui.Editor.Active, nullptr);
  EXPECT_TRUE(fs::exists(Drive1 / "DriveSettings.xml"));

  // The drive folder moved: the program folder and the entries' raw names follow it.
  const fs::path moved = Project / "Moved" / "X";
  fs::create_directories(moved);
  fs::rename(ProgSeq(), moved / "ProgSeq");
  Device->Folder = moved.string() + "/";
  page.UpdateDeviceFolder();
  EXPECT_EQ(page.GetProgSeqFolder(), (moved / "ProgSeq").string());
  EXPECT_EQ(gui.Editor.Folder, (moved / "ProgSeq").string());
  EXPECT_EQ(a->GetFileNameRaw(), "Moved\\X\\ProgSeq\\A.bas");
  EXPECT_TRUE(fs::exists(moved / "DriveSettings.xml"));
}

TEST_F(ProgramFolder, ListCheckAfterTheDriveChangedItsPrograms)
{
  auto controller = MakeShared();
  TFormController page(nullptr, controller, nullptr);
  CProgFiles* files = controller->GetDeviceSettings()->GetProgFiles();
  files->GetOrAddProg(3)->SetProgNr(-103);
  files->GetOrAddProg(3)->SetFileName("P.bas");
  fs::remove(Drive1 / "DriveSettings.xml");
  // Only a pending entry: nothing to save.
  files->NotifyChanged();
  EXPECT_FALSE(fs::exists(Drive1 / "DriveSettings.xml"));
  // An entry without file goes, and the list is saved.
  files->GetOrAddProg(5)->SetProgNr(0);
  files->NotifyChanged();
  EXPECT_EQ(files->FindProgBySlot(5), nullptr);
  ASSERT_NE(files->FindProgBySlot(3), nullptr);
  EXPECT_TRUE(fs::exists(Drive1 / "DriveSettings.xml"));
}

// The drive's settings file cannot be written (a folder stands in its place): every road that
// saves the program list says so, naming the file, and the list in memory stays as it was made.
TEST_F(ProgramFolder, ASettingsFileThatCannotBeWrittenIsTold)
{
  enum eRoad { Filled, ListChecked, FolderMoved, Deactivated };
  const struct SCase
  {
    const char* Name;
    eRoad Road;
  } cases[] = {
    {"new folder filled from the drive", Filled},
    {"list check after the drive changed its programs", ListChecked},
    {"drive folder moved", FolderMoved},
    {"page deactivated", Deactivated},
  };
  const fs::path moved = Project / "Moved" / "X";
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove_all(ProgSeq());
    fs::remove_all(Drive1 / "DriveSettings.xml");
    fs::remove_all(moved);
    Device->Folder = Drive1.string() + "/";
    Sys.Inner.Messages.clear();
    Program->Preload(2, 0, "REM <File: Demo\\A.bas,2026-12-01 10:00>\nA=1\n");
    CGuiRecorder gui;
    // Made after the controller, which reads the file: a folder there would be put aside.
    auto controller = MakeShared();
    const fs::path drive = c.Road == FolderMoved ? moved : Drive1;
    const fs::path blocked = drive / "DriveSettings.xml";
    fs::create_directories(blocked / "in the way");
    {
      TFormController page(nullptr, controller, &gui);
      CProgFiles* files = controller->GetDeviceSettings()->GetProgFiles();
      ASSERT_NE(files->FindProgBySlot(2), nullptr) << "the drive's program is in the list";
      switch (c.Road) {
        case Filled: break;
        case ListChecked:
          files->GetOrAddProg(5)->SetProgNr(0);
          files->NotifyChanged();
          EXPECT_EQ(files->FindProgBySlot(5), nullptr);
          break;
        case FolderMoved:
          fs::rename(ProgSeq(), moved / "ProgSeq");
          Device->Folder = moved.string() + "/";
          page.UpdateDeviceFolder();
          EXPECT_EQ(files->FindProgBySlot(2)->GetFileNameRaw(), "Moved\\X\\ProgSeq\\A.bas");
          break;
        case Deactivated:
          page.Activate();
          Sys.Inner.Messages.clear();
          page.Deactivate();
          break;
      }
      Sys.Inner.RunQueued();
      std::string told;
      for (const auto& m : Sys.Inner.Messages)
        told += m.Text + "\n";
      EXPECT_NE(told.find("„" + blocked.string() + "“ gespeichert werden"), std::string::npos) << told;
      EXPECT_EQ(files->FindProgBySlot(2)->GetFileName(), "A.bas") << "the list in memory is kept";
      if (c.Road != Deactivated)
        page.Deactivate();
    }
    Sys.Inner.RunQueued();
    EXPECT_TRUE(fs::is_directory(blocked / "in the way")) << "what stands in the file's place is left alone";
  }
  fs::remove_all(moved);
  fs::remove_all(Drive1 / "DriveSettings.xml");
}

// A file where the drive's program folder belongs: the page cannot make the folder, says so,
// and leaves the file and the drive's programs alone.
TEST_F(ProgramFolder, AProgramFolderThatCannotBeMadeIsTold)
{
  Write(ProgSeq(), "not a folder");
  Program->Preload(2, 0, "REM <File: Demo\\A.bas,2026-12-01 10:00>\nA=1\n");
  auto controller = MakeShared();
  {
    TFormController page(nullptr, controller, nullptr);
    Sys.Inner.RunQueued();
  }
  ASSERT_EQ(Sys.Inner.Messages.size(), 1u);
  EXPECT_NE(Sys.Inner.Messages[0].Text.find("„" + ProgSeq().string() + "“ des Antriebs konnte nicht angelegt"),
            std::string::npos)
    << Sys.Inner.Messages[0].Text;
  EXPECT_EQ(Read(ProgSeq()), "not a folder");
  EXPECT_EQ(controller->GetDeviceSettings()->GetProgFiles()->GetProgCount(), 0u);
  fs::remove(ProgSeq());
}

TEST_F(ProgramFolder, OutdatedFirmwareHint)
{
  EXPECT_FALSE(TFormController::IsFirmwareOutdated(0));
  EXPECT_TRUE(TFormController::IsFirmwareOutdated(1));
  EXPECT_TRUE(TFormController::IsFirmwareOutdated(2821));
  EXPECT_FALSE(TFormController::IsFirmwareOutdated(2822));
  EXPECT_TRUE(TFormController::IsFirmwareOutdated(0xFFFFFFFFu));  // -1 as the drive's signed revision

  Drive().OnRead(0x2406, 0, [] { return e2e::SSdoReply::Value(e2e::CScriptedVX5::Bytes(2821, 4)); });
  CGuiRecorder gui;
  auto controller = MakeShared();
  TFormController page(nullptr, controller, &gui);
  ASSERT_EQ(controller->GetFirmwareRevision(), 2821u);
  EXPECT_TRUE(page.FrameHintBarOldFW->isHidden());
  page.Activate();
  EXPECT_FALSE(page.FrameHintBarOldFW->isHidden());
  page.Deactivate();
  EXPECT_TRUE(page.FrameHintBarOldFW->isHidden());
}

TEST_F(ProgramFolder, TheDriveRebootsOnlyAfterYes)
{
  auto controller = MakeShared();
  TFormController page(nullptr, controller, nullptr);
  const auto resets = [this] {
    int n = 0;
    for (const auto& [command, node] : Drive().Bus().NmtCommands())
      n += command == 0x81 && (node == kNode || node == 0);
    return n;
  };
  ASSERT_TRUE(page.ActionRebootDrive->isEnabled());
  Sys.Inner.MessageAnswer = false;
  size_t asked = Sys.Inner.Messages.size();
  page.ActionRebootDrive->trigger();
  ASSERT_EQ(Sys.Inner.Messages.size(), asked + 1);
  EXPECT_EQ(Sys.Inner.Messages.back().Text, Sys.LoadText(2012));
  EXPECT_EQ(resets(), 0);
  Sys.Inner.MessageAnswer = true;
  page.ActionRebootDrive->trigger();
  EXPECT_TRUE(WaitFor([&] { return resets() == 1; }));
}

TEST_F(ProgramFolder, DeviceManualGoesToTheHelpPane)
{
  CGuiRecorder gui;
  auto controller = MakeShared();
  TFormController page(nullptr, controller, &gui);
  page.ExecuteHostAction(2);
  ASSERT_EQ(gui.Help.size(), 1u);
  EXPECT_FALSE(gui.Help[0].second);
}

}  // namespace
