// Project folders, their names and their drive folders on a real disk.
#include <tinyxml2.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <regex>

#include <sys/resource.h>

#include "CNode.h"
#include "FileSizeLimit.h"
#include "ProjectFixture.h"

namespace {

using ProjectStoreTest = ProjectFixture;

std::vector<std::string> Names(const std::vector<SProjectEntry>& list)
{
  std::vector<std::string> names;
  for (const SProjectEntry& e : list)
    names.push_back(e.name);
  return names;
}

TEST_F(ProjectStoreTest, ListsOnlyFoldersWithDriveListNewestFirst)
{
  EXPECT_TRUE(GetProjectList().empty());  // no projects folder yet
  EXPECT_EQ(GetNewProjectName(), "Projekt 1");

  MakeProject("Projekt 3");
  MakeProject("Projekt 1");
  MakeProject("Alt");
  Write(Projects / "Projekt 2" / "drivelist.xml", "");  // other letter case: no project
  Write(Projects / "Lose.xml", "");
  const auto now = fs::file_time_type::clock::now();
  fs::last_write_time(Projects / "Alt" / "DriveList.xml", now - std::chrono::hours(48));
  fs::last_write_time(Projects / "Projekt 1" / "DriveList.xml", now - std::chrono::hours(1));
  fs::last_write_time(Projects / "Projekt 3" / "DriveList.xml", now);

  const auto list = GetProjectList();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Projekt 3", "Projekt 1", "Alt"}));
  EXPECT_TRUE(std::regex_match(list[0].modified, std::regex(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d)"))) << list[0].modified;
  EXPECT_TRUE(ProjectExists("Projekt 1"));
  EXPECT_FALSE(ProjectExists("Projekt 2"));
  EXPECT_FALSE(ProjectExists("projekt 1"));
  EXPECT_EQ(GetNewProjectName(), "Projekt 2");
}

TEST_F(ProjectStoreTest, ValidatesNamesThatBecomeFolders)
{
  MakeProject("Projekt 1");
  const std::string taken = "Projekt bereits vorhanden";
  // A refused name is told with the character or the rule it breaks.
  const auto character = [](const char* c) { return std::string("Das Zeichen „") + c + "“ ist in Namen nicht erlaubt."; };
  const std::string device = " ist ein reservierter Gerätename und als Name nicht erlaubt.";
  const struct
  {
    std::string Name, Expected;
  } cases[] = {
    {"Projekt 1", taken},
    {"", "Bitte geben Sie einen Namen ein."},
    {".", "„.“ ist als Name nicht erlaubt."},
    {"..", "„..“ ist als Name nicht erlaubt."},
    {"a/b", character("/")},
    {"..\\x", character("\\")},
    {"CON", "„CON“" + device},
    {"nul.txt", "„nul“" + device},
    {"a:b", character(":")},
    {"wer?", character("?")},
    {"x*", character("*")},
    {"end.", "Ein Name darf nicht mit einem Punkt enden."},
    {"tab\t", "Steuerzeichen (zum Beispiel Tabulatoren) sind in Namen nicht erlaubt."},
    {"Neu", ""},
    {"Prüfstand 2", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ValidateProjectName(c.Name), c.Expected) << "'" << c.Name << "'";
}

TEST_F(ProjectStoreTest, RenameAsksAndMovesTheFolder)
{
  MakeProject("Projekt 1");
  std::string name = "Fehlt";
  EXPECT_FALSE(RenameProject(name));
  EXPECT_TRUE(Asked.empty());  // no dialog for a project that is not listed

  name = "Projekt 1";
  EXPECT_FALSE(RenameProject(name));  // cancelled
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_EQ(Asked[0].Caption, "Projekt umbenennen");
  EXPECT_EQ(Asked[0].Verdict, "Projekt bereits vorhanden");  // its own name, until changed

  Answer = "Prüfstand";
  EXPECT_TRUE(RenameProject(name));
  EXPECT_EQ(name, "Prüfstand");
  EXPECT_EQ(Read(Projects / "Prüfstand" / "Drives" / "Antrieb 1" / "DriveSettings.xml"),
            "<Settings of=\"Projekt 1\"/>\n");
  EXPECT_FALSE(fs::exists(Projects / "Projekt 1"));
}

TEST_F(ProjectStoreTest, CopyNeverOverwritesAndRemoveStaysInside)
{
  MakeProject("A");
  fs::create_symlink(Tmp, Projects / "A" / "outside");  // left out of the copy, removed as a link only
  Write(Tmp / "keep.txt", "keep");

  EXPECT_FALSE(CopyProject("A", "A"));
  EXPECT_FALSE(CopyProject("A", "../evil"));
  EXPECT_FALSE(fs::exists(Tmp / "evil"));
  ASSERT_TRUE(CopyProject("A", "B"));
  std::vector<std::string> withoutLink = Tree(Projects / "A");
  withoutLink.erase(std::remove(withoutLink.begin(), withoutLink.end(), "outside"), withoutLink.end());
  EXPECT_EQ(Tree(Projects / "B"), withoutLink);
  EXPECT_FALSE(fs::exists(fs::symlink_status(Projects / "B" / "outside")));

  // A file of the same relative path stops the copy; the file keeps its content.
  Write(Projects / "C" / "Drives" / "Antrieb 1" / "DriveSettings.xml", "mine");
  EXPECT_FALSE(CopyProject("A", "C"));
  EXPECT_EQ(Read(Projects / "C" / "Drives" / "Antrieb 1" / "DriveSettings.xml"), "mine");

  for (const char* name : {"", ".", "..", "../Projects", "B/.."})
    RemoveProject(name);
  EXPECT_TRUE(fs::exists(Projects / "A" / "DriveList.xml"));
  RemoveProject("B");
  EXPECT_FALSE(fs::exists(Projects / "B"));
  EXPECT_EQ(Read(Tmp / "keep.txt"), "keep");
}

TEST_F(ProjectStoreTest, DriveFolderRenameAndRemoval)
{
  MakeProject("P");
  EXPECT_TRUE(RenameDriveFolder("P", "Antrieb 1", "Antrieb 1"));  // own name: nothing changes
  EXPECT_FALSE(RenameDriveFolder("P", "Antrieb 9", "Antrieb 10"));  // no folder
  fs::create_directories(Projects / "P" / "Drives" / "Leer");
  EXPECT_TRUE(RenameDriveFolder("P", "Antrieb 1", "Leer"));  // an empty folder gives way
  Write(Projects / "P" / "Drives" / "Voll" / "x", "x");
  EXPECT_FALSE(RenameDriveFolder("P", "Leer", "Voll"));  // one with content does not
  EXPECT_TRUE(fs::exists(Projects / "P" / "Drives" / "Leer" / "DriveSettings.xml"));
  RemoveDriveFolder("P", "Leer");
  EXPECT_FALSE(fs::exists(Projects / "P" / "Drives" / "Leer"));
  EXPECT_TRUE(fs::exists(Projects / "P" / "Drives" / "Voll" / "x"));
}

// A link at "Drives" or at a drive folder of a real project folder that leads out of the
// project is not followed: what it leads to is neither renamed nor removed, and the removal
// says so. A link that stays inside the project is followed as the folder it names.
TEST_F(ProjectStoreTest, DriveFoldersThatALinkLeadsOutOfAreLeftAlone)
{
  MakeProject("P");
  MakeProject("Q");
  const fs::path outside = Tmp / "outside";
  Write(outside / "drives" / "Achse" / "DriveSettings.xml", "<theirs/>");
  const auto before = Tree(outside);
  const struct
  {
    const char* what;
    fs::path link;
    fs::path target;
  } cases[] = {
    {"Drives leads outside", Projects / "P" / "Drives", outside / "drives"},
    {"Drives leads into another project", Projects / "P" / "Drives", Projects / "Q" / "Drives"},
    {"a drive folder leads outside", Projects / "P" / "Drives" / "Achse", outside / "drives" / "Achse"},
    {"Drives leads nowhere", Projects / "P" / "Drives", Tmp / "gone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Projects / "P" / "Drives");
    fs::create_directories(c.link.parent_path());
    fs::create_symlink(c.target, c.link);
    EXPECT_EQ(DriveFolderPath("P", "Achse"), "");
    EXPECT_FALSE(RenameDriveFolder("P", "Achse", "Neu"));
    try {
      RemoveDriveFolder("P", "Achse");
      ADD_FAILURE() << "removed";
    } catch (const EProjectStoreError& e) {
      EXPECT_EQ(std::string(e.what()), "Der Ordner „" + (Projects / "P" / "Drives" / "Achse").string() +
                                           "“ liegt nicht wirklich im Projekt (eine Verknüpfung führt hinaus) und wird "
                                           "deshalb nicht gelöscht.");
    }
    EXPECT_EQ(Tree(outside), before);
    EXPECT_EQ(Read(Projects / "Q" / "Drives" / "Antrieb 1" / "DriveSettings.xml"), "<Settings of=\"Q\"/>\n");
  }
  // Inside the project, a link names a folder of the project.
  fs::remove_all(Projects / "P" / "Drives");
  Write(Projects / "P" / "Real" / "Achse" / "DriveSettings.xml", "<ours/>");
  fs::create_symlink(Projects / "P" / "Real", Projects / "P" / "Drives");
  EXPECT_EQ(DriveFolderPath("P", "Achse"), (Projects / "P" / "Drives" / "Achse").string());
  EXPECT_TRUE(RenameDriveFolder("P", "Achse", "Neu"));
  EXPECT_TRUE(fs::exists(Projects / "P" / "Real" / "Neu" / "DriveSettings.xml"));
}

// What stands at the new name is somebody's data: only an empty folder gives way.
TEST_F(ProjectStoreTest, RenameOntoAFileOrALinkKeepsItAndIsRefused)
{
  MakeProject("A");
  Write(Tmp / "outside" / "keep.txt", "keep");
  const auto occupy = [&](const fs::path& target, const std::string& kind) {
    if (kind == "file")
      Write(target, "precious");
    else if (kind == "link")
      fs::create_directory_symlink(Tmp / "outside", target);
    else if (kind == "dangling link")
      fs::create_symlink(Tmp / "outside" / "new", target);
    else
      Write(target / "mine.txt", "mine");
  };
  for (const std::string kind : {"file", "link", "dangling link", "folder with content"})
  {
    SCOPED_TRACE(kind);
    occupy(Projects / "B", kind);
    occupy(Projects / "A" / "Drives" / "Achse", kind);
    const auto before = Tree(Tmp);

    std::string name = "A";
    Answer = "B";
    // The dialog finds no project called B, so it lets the name pass.
    EXPECT_FALSE(RenameProject(name));
    EXPECT_EQ(name, "A");
    EXPECT_FALSE(RenameDriveFolder("A", "Antrieb 1", "Achse"));
    EXPECT_EQ(Tree(Tmp), before);
    EXPECT_EQ(Read(Projects / "A" / "Drives" / "Antrieb 1" / "DriveSettings.xml"), "<Settings of=\"A\"/>\n");
    EXPECT_EQ(Read(Tmp / "outside" / "keep.txt"), "keep");
    for (const fs::path& target : {Projects / "B", Projects / "A" / "Drives" / "Achse"})
      fs::remove_all(target);
  }
  EXPECT_EQ(Tree(Tmp / "outside"), std::vector<std::string>{"keep.txt"});
}

// A folder of the target's name that holds something (no project: it has no project file) is
// never merged into, and nothing of the refused copy stays, no work folder either.
TEST_F(ProjectStoreTest, ACopyIntoAFolderWithContentLeavesItAsItWas)
{
  MakeProject("A");
  Write(Projects / "C" / "notes.txt", "mine");
  const std::vector<std::string> before = Tree(Projects);
  EXPECT_FALSE(CopyProject("A", "C"));
  EXPECT_EQ(Tree(Projects), before);
  EXPECT_EQ(Read(Projects / "C" / "notes.txt"), "mine");
  // An empty folder of that name gives way.
  fs::remove(Projects / "C" / "notes.txt");
  ASSERT_TRUE(CopyProject("A", "C"));
  EXPECT_EQ(Tree(Projects / "C"), Tree(Projects / "A"));
}

// The copy writes only inside the projects folder, whatever links stand where it writes.
TEST_F(ProjectStoreTest, CopyIntoALinkWritesNothingOutside)
{
  MakeProject("A");
  fs::create_directories(Tmp / "outside");
  const struct
  {
    const char* Case;
    std::function<void()> Prepare;
  } cases[] = {
    {"the target name is a link to a folder outside",
     [&] { fs::create_directory_symlink(Tmp / "outside", Projects / "B"); }},
    {"the target name is a dangling link", [&] { fs::create_symlink(Tmp / "outside" / "B", Projects / "B"); }},
    {"a folder of the target is a link",
     [&] {
       fs::create_directories(Projects / "B");
       fs::create_directory_symlink(Tmp / "outside", Projects / "B" / "Drives");
     }},
    {"a file of the target is a dangling link",
     [&] {
       fs::create_directories(Projects / "B");
       fs::create_symlink(Tmp / "outside" / "planted.xml", Projects / "B" / "DriveList.xml");
     }},
  };
  for (const auto& c : cases)
  {
    c.Prepare();
    EXPECT_FALSE(CopyProject("A", "B")) << c.Case;
    EXPECT_TRUE(fs::is_empty(Tmp / "outside")) << c.Case;
    fs::remove_all(Projects / "B");
  }
  EXPECT_TRUE(CopyProject("A", "B"));
  EXPECT_EQ(Tree(Projects / "B"), Tree(Projects / "A"));
}

// A project folder that is a link, or whose project file is one, is no project: not listed,
// not copied, renamed or exported through, and no new project is made at its name.
TEST_F(ProjectStoreTest, LinkedProjectFoldersAreNoProjects)
{
  MakeProject("A");
  fs::create_directories(Tmp / "outside" / "Drives" / "D1");
  Write(Tmp / "outside" / "DriveList.xml", "<DriveList/>");
  Write(Tmp / "outside" / "Drives" / "D1" / "secret.txt", "secret");
  fs::create_directory_symlink(Tmp / "outside", Projects / "Ext");
  fs::create_directories(Projects / "Half");
  fs::create_symlink(Tmp / "outside" / "DriveList.xml", Projects / "Half" / "DriveList.xml");
  Write(Projects / "Plain", "a file");

  std::vector<std::string> names;
  for (const SProjectEntry& e : GetProjectList())
    names.push_back(e.name);
  EXPECT_EQ(names, std::vector<std::string>{"A"});
  for (const char* name : {"Ext", "Half"})
  {
    EXPECT_NE(ProjectFolderFault(name).find("ist eine Verknüpfung"), std::string::npos) << name;
    EXPECT_FALSE(ValidateProjectName(name).empty()) << name;
  }
  EXPECT_NE(ProjectFolderFault("Plain").find("steht eine Datei"), std::string::npos);
  EXPECT_EQ(ProjectFolderFault("A"), "");
  EXPECT_EQ(ProjectFolderFault("New"), "");
  EXPECT_FALSE(CopyProject("Ext", "R"));
  EXPECT_FALSE(fs::exists(Projects / "R"));
  EXPECT_FALSE(ExportProject("Ext", (Tmp / "ext.zip").string()));
  EXPECT_FALSE(fs::exists(Tmp / "ext.zip"));
  std::string name = "Ext";
  Answer = "Moved";
  EXPECT_FALSE(RenameProject(name));
  EXPECT_TRUE(fs::is_symlink(Projects / "Ext"));
  EXPECT_EQ(Tree(Tmp / "outside").size(), 4U);
}

// A folder too deep to walk with the descriptors at hand: the removal fails, and says so.
TEST_F(ProjectStoreTest, FailedRemovalsAreReported)
{
  MakeProject("P");
  fs::path deep = Projects / "P" / "Drives" / "Antrieb 1";
  for (int i = 0; i < 100; ++i)
    deep /= "d";
  fs::create_directories(deep);

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit few = saved;
  few.rlim_cur = 48;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
  std::string driveError;
  std::string projectError;
  try
  {
    RemoveDriveFolder("P", "Antrieb 1");
  }
  catch (const EProjectStoreError& e)
  {
    driveError = e.what();
  }
  try
  {
    RemoveProject("P");
  }
  catch (const EProjectStoreError& e)
  {
    projectError = e.what();
  }
  setrlimit(RLIMIT_NOFILE, &saved);

  const std::string cannot = "“ kann nicht entfernt werden: ";
  EXPECT_EQ(driveError.rfind("„" + (Projects / "P" / "Drives" / "Antrieb 1").string() + cannot, 0), 0U) << driveError;
  EXPECT_EQ(projectError.rfind("„" + (Projects / "P").string() + cannot, 0), 0U) << projectError;
  EXPECT_TRUE(fs::exists(deep));
  // With descriptors enough both go, and a missing folder is no error.
  RemoveDriveFolder("P", "Antrieb 1");
  RemoveProject("P");
  RemoveProject("P");
  EXPECT_FALSE(fs::exists(Projects / "P"));
}

// Drive names come from "DriveList.xml", which may come from anyone: none of
// them may name, rename or delete anything outside the project's drive folders.
TEST_F(ProjectStoreTest, HostileDriveNamesFromDriveListTouchNothing)
{
  MakeProject("P");
  Write(Tmp / "victim" / "data.txt", "precious");
  Write(Projects / "P" / "DriveList.xml",
        "<NodeExplorer Name=\"NodeExplorer\" Active=\"1\">\n"
        " <CAN10 Name=\"CAN1-0\" Active=\"1\">\n"
        "  <N1 Name=\"1\" DriveName=\"../../../victim\"/>\n"
        "  <N2 Name=\"2\" DriveName=\"..\"/>\n"
        "  <N3 Name=\"3\" DriveName=\"\"/>\n"
        "  <N4 Name=\"4\" DriveName=\"/tmp\"/>\n"
        "  <N5 Name=\"5\" DriveName=\"Antrieb 1/../../..\"/>\n"
        "  <N6 Name=\"6\" DriveName=\"..\\..\\victim\"/>\n"
        "  <N7 Name=\"7\" DriveName=\"COM1\"/>\n"
        " </CAN10>\n"
        "</NodeExplorer>\n");
  tinyxml2::XMLDocument doc;
  ASSERT_EQ(doc.LoadFile((Projects / "P" / "DriveList.xml").c_str()), tinyxml2::XML_SUCCESS);
  std::vector<std::string> driveNames;
  for (auto* drive = doc.RootElement()->FirstChildElement()->FirstChildElement(); drive;
       drive = drive->NextSiblingElement())
    driveNames.push_back(drive->Attribute("DriveName"));
  ASSERT_EQ(driveNames.size(), 7u);

  const auto before = Tree(Tmp);
  for (const std::string& name : driveNames)
  {
    EXPECT_EQ(DriveFolderPath("P", name), "") << name;
    EXPECT_FALSE(RenameDriveFolder("P", "Antrieb 1", name)) << name;
    EXPECT_FALSE(RenameDriveFolder("P", name, "Antrieb 2")) << name;
    RemoveDriveFolder("P", name);
  }
  EXPECT_EQ(Tree(Tmp), before);
  EXPECT_EQ(Read(Tmp / "victim" / "data.txt"), "precious");
}

// A write that stops half-way (the disk full) must leave the last saved project readable.
TEST_F(ProjectStoreTest, DriveListSaveFailingHalfWayKeepsTheOldFile)
{
  MakeProject("P");
  const fs::path file = Projects / "P" / "DriveList.xml";
  const std::string old = Read(file);
  CNode root("NodeExplorer");
  for (int i = 0; i < 200; ++i)
    root.AddChild(new CNode("CAN" + std::to_string(i) + "-0"));

  bool written = true;
  {
    CFileSizeLimit limit(512);
    ASSERT_TRUE(limit.Set());
    written = root.SaveToFile(file.string());
  }

  EXPECT_FALSE(written);
  EXPECT_EQ(Read(file), old);
  EXPECT_EQ(Tree(Projects / "P"), (std::vector<std::string>{"DriveList.xml", "Drives", "Drives/Antrieb 1",
                                                            "Drives/Antrieb 1/DriveSettings.xml"}));
  if (geteuid() != 0)  // root writes into read-only folders
  {
    fs::permissions(Projects / "P", fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_FALSE(root.SaveToFile(file.string()));
    fs::permissions(Projects / "P", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(Read(file), old);
  }
  EXPECT_TRUE(ProjectExists("P"));
}

}  // namespace
