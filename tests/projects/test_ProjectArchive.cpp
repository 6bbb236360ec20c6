// Project export and import through real ZIP files, hostile ones included.
#include <zip.h>

#include <functional>

#include <sys/mount.h>
#include <sys/stat.h>

#include "FileSizeLimit.h"
#include "ProjectFixture.h"

namespace {

struct SEntry
{
  std::string Name;
  std::string Data;
  uint32_t Mode = 0100644;  // unix mode in the external attributes
};

void MakeZip(const fs::path& file, const std::vector<SEntry>& entries)
{
  int err = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(z, nullptr);
  for (const SEntry& e : entries)
  {
    zip_source_t* src = zip_source_buffer(z, e.Data.data(), e.Data.size(), 0);
    // Raw names, so libzip keeps what a hostile archive would carry.
    const zip_int64_t i = zip_file_add(z, e.Name.c_str(), src, ZIP_FL_ENC_RAW);
    ASSERT_GE(i, 0) << e.Name << ": " << zip_strerror(z);
    zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, e.Mode << 16);
  }
  ASSERT_EQ(zip_close(z), 0);
}

std::vector<std::string> EntryNames(const fs::path& file)
{
  std::vector<std::string> names;
  int err = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_RDONLY, &err);
  if (!z)
    return names;
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
  {
    names.push_back(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
    zip_stat_t st;
    if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) == 0 && st.size > 0)
    {
      EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE) << names.back();
    }
  }
  zip_discard(z);
  std::sort(names.begin(), names.end());
  return names;
}

using ProjectArchiveTest = ProjectFixture;

TEST_F(ProjectArchiveTest, ExportImportAndReimport)
{
  MakeProject("Projekt 1");
  Write(Projects / "Projekt 1" / "OpenedDriveFiles.ini", "[Files]\n");
  fs::create_directories(Projects / "Projekt 1" / "Drives" / "Leer");
  fs::create_symlink("/etc", Projects / "Projekt 1" / "Drives" / "link");  // stays out of the archive

  const fs::path archive = Tmp / "Projekt 1.zip";
  Write(archive, "an older export");
  ASSERT_TRUE(ExportProject("Projekt 1", archive.string()));
  EXPECT_EQ(EntryNames(archive),
            (std::vector<std::string>{"DriveList.xml", "Drives/", "Drives/Antrieb 1/",
                                      "Drives/Antrieb 1/DriveSettings.xml", "Drives/Leer/", "OpenedDriveFiles.ini"}));
  EXPECT_FALSE(ExportProject("Fehlt", (Tmp / "f.zip").string()));
  EXPECT_FALSE(fs::exists(Tmp / "f.zip"));

  // The name is taken: the dialog asks; cancelling extracts nothing.
  EXPECT_FALSE(ImportProject(archive.string()));
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_EQ(Asked[0].Caption, "Projekt importieren");
  EXPECT_EQ(Asked[0].Name, "Projekt 1");
  EXPECT_EQ(Asked[0].Verdict, "Projekt bereits vorhanden");
  EXPECT_EQ(Tree(Projects).size(), Tree(Projects / "Projekt 1").size() + 1);

  Answer = "Kopie";
  ASSERT_TRUE(ImportProject(archive.string()));
  fs::remove(Projects / "Projekt 1" / "Drives" / "link");
  EXPECT_EQ(Tree(Projects / "Kopie"), Tree(Projects / "Projekt 1"));
  EXPECT_EQ(Read(Projects / "Kopie" / "Drives" / "Antrieb 1" / "DriveSettings.xml"),
            "<Settings of=\"Projekt 1\"/>\n");
  EXPECT_TRUE(ProjectExists("Kopie"));

  // Re-import once the original is gone: no question, same project back; no staging folder left.
  RemoveProject("Projekt 1");
  Asked.clear();
  ASSERT_TRUE(ImportProject(archive.string()));
  EXPECT_TRUE(Asked.empty());
  EXPECT_EQ(Tree(Projects / "Projekt 1"), Tree(Projects / "Kopie"));
  std::vector<std::string> top;
  for (const auto& e : fs::directory_iterator(Projects))
    top.push_back(e.path().filename().string());
  std::sort(top.begin(), top.end());
  EXPECT_EQ(top, (std::vector<std::string>{"Kopie", "Projekt 1"}));
}

TEST_F(ProjectArchiveTest, ArchiveNameThatCannotNameAFolderIsAskedFor)
{
  MakeZip(Tmp / "CON.zip", {{"DriveList.xml", "<NodeExplorer/>"}});
  EXPECT_FALSE(ImportProject((Tmp / "CON.zip").string()));
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_EQ(Asked[0].Verdict, "„CON“ ist ein reservierter Gerätename und als Name nicht erlaubt.");
  EXPECT_FALSE(fs::exists(Projects / "CON"));
}

// Archives come from other people: nothing of a bad one reaches the disk, and the user reads
// which entry was refused and why, in the program's language.
TEST_F(ProjectArchiveTest, HostileArchivesChangeNothing)
{
  MakeProject("Bestand");
  Write(Tmp / "victim.txt", "precious");
  const auto notAllowed = [](const std::string& entry) {
    return "Der Eintrag „" + entry + "“ ist nicht erlaubt: Sein Name führt aus dem Zielordner hinaus oder enthält "
           "leere Teile, „.“, „..“ oder „\\“.";
  };
  const auto noFile = [](const std::string& entry) {
    return "Der Eintrag „" + entry + "“ ist weder eine Datei noch ein Ordner.";
  };
  const struct
  {
    std::vector<SEntry> Entries;
    std::string Reason;
  } archives[] = {
    {{{"DriveList.xml", "<x/>"}, {"../victim.txt", "owned"}}, notAllowed("../victim.txt")},
    {{{"DriveList.xml", "<x/>"}, {"Drives/../../../victim.txt", "owned"}}, notAllowed("Drives/../../../victim.txt")},
    {{{"DriveList.xml", "<x/>"}, {(Tmp / "victim.txt").string(), "owned"}}, notAllowed((Tmp / "victim.txt").string())},
    {{{"DriveList.xml", "<x/>"}, {"..\\victim.txt", "owned"}}, notAllowed("..\\victim.txt")},
    {{{"DriveList.xml", "<x/>"}, {"Drives/out", Tmp.string(), 0120777}}, noFile("Drives/out")},  // a link out
    {{{"DriveList.xml", "<x/>"}, {"Drives/out", "", 0020666}}, noFile("Drives/out")},            // a character device
    {{{"DriveList.xml", "<x/>"}, {"Drives/fifo", "", 0010644}}, noFile("Drives/fifo")},
  };
  const auto before = Tree(Tmp);
  int i = 0;
  for (const auto& a : archives)
  {
    const std::string name = "Neu" + std::to_string(i++) + ".zip";
    MakeZip(Tmp / name, a.Entries);
    const auto withArchive = Tree(Tmp);
    try
    {
      ImportProject((Tmp / name).string());
      ADD_FAILURE() << a.Entries.back().Name << ": imported";
    }
    catch (const EProjectStoreError& e)
    {
      EXPECT_EQ(std::string(e.what()), "Das Projekt konnte nicht aus „" + name + "“ importiert werden: " + a.Reason);
    }
    EXPECT_EQ(Tree(Tmp), withArchive) << a.Entries.back().Name;
    fs::remove(Tmp / name);
  }
  EXPECT_EQ(Tree(Tmp), before);
  EXPECT_EQ(Read(Tmp / "victim.txt"), "precious");
}

TEST_F(ProjectArchiveTest, TruncatedOrForeignArchivesChangeNothing)
{
  MakeProject("Projekt 1");
  const fs::path good = Tmp / "good.zip";
  ASSERT_TRUE(ExportProject("Projekt 1", good.string()));
  const std::string bytes = Read(good);
  Write(Tmp / "Kurz.zip", bytes.substr(0, bytes.size() / 2));
  Write(Tmp / "Text.zip", "no archive at all");
  // A folder that is no project but has content of its own is never merged into.
  Write(Projects / "Fremd" / "notes.txt", "mine");
  ASSERT_TRUE(ExportProject("Projekt 1", (Tmp / "Fremd.zip").string()));

  const auto before = Tree(Tmp);
  for (const char* name : {"Kurz.zip", "Text.zip", "Fehlt.zip", "Fremd.zip"})
    EXPECT_THROW(ImportProject((Tmp / name).string()), EProjectStoreError) << name;
  EXPECT_EQ(Tree(Tmp), before);
  // A file that is no archive is said so in the user's words, with its name.
  try
  {
    ImportProject((Tmp / "Text.zip").string());
    ADD_FAILURE() << "imported";
  }
  catch (const EProjectStoreError& e)
  {
    EXPECT_EQ(std::string(e.what()), "Das Projekt konnte nicht aus „Text.zip“ importiert werden: Die Datei ist kein "
                                     "Projektarchiv, oder sie ist beschädigt.");
  }
  EXPECT_EQ(Read(Projects / "Fremd" / "notes.txt"), "mine");
}

// A pipe chosen as the archive is refused at once; it is never waited on for a writer.
TEST_F(ProjectArchiveTest, APipeInTheArchivesPlaceIsRefusedWithoutWaiting)
{
  const fs::path pipe = Tmp / "Pipe.zip";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const auto before = Tree(Tmp);
  EXPECT_THROW(ImportProject(pipe.string()), EProjectStoreError);
  EXPECT_EQ(Tree(Tmp), before);
}

// Where the project's folder cannot be made, the user reads why in the program's language.
TEST_F(ProjectArchiveTest, AnImportThatCannotMakeItsFolderSaysWhyInGerman)
{
  MakeProject("Projekt 1");
  const fs::path archive = Tmp / "Fremd.zip";
  ASSERT_TRUE(ExportProject("Projekt 1", archive.string()));
  const struct
  {
    const char* Case;
    std::function<void()> Arrange;
    std::string Reason;
  } cases[] = {
    // A folder of that name that is no project: nothing is merged into it.
    {"a folder with content", [&] { Write(Projects / "Fremd" / "notes.txt", "mine"); },
     "Der Projektordner „" + (Projects / "Fremd").string() + "“ kann nicht angelegt werden: "},
    {"a file in place of the projects folder", [&] {
       fs::remove_all(Projects);
       Write(Projects, "no folder");
     },
     "Der Ordner der Projekte „" + Projects.string() + "/“ kann nicht angelegt werden: "},
  };
  for (const auto& c : cases)
  {
    c.Arrange();
    try
    {
      ImportProject(archive.string());
      ADD_FAILURE() << c.Case << ": imported";
    }
    catch (const EProjectStoreError& e)
    {
      EXPECT_EQ(std::string(e.what()).rfind("Das Projekt konnte nicht aus „Fremd.zip“ importiert werden: " + c.Reason, 0), 0u)
        << c.Case << ": " << e.what();
    }
  }
}

// Names too deep or too long to handle again once on disk: the project could then be neither
// removed nor exported. A tree of 30000 folders is what a 120 KB archive can carry.
TEST_F(ProjectArchiveTest, EntriesTooDeepOrTooLongAreRefused)
{
  const auto repeat = [](const std::string& part, int count) {
    std::string name;
    for (int i = 0; i < count; ++i)
      name += part;
    return name;
  };
  const struct
  {
    std::string Entry;
    const char* Reason;
  } cases[] = {
    {repeat("a/", 30000) + "x.txt", "“ ist länger als 1024 Byte."},
    {repeat("a/", 40) + "x.txt", "“ liegt mehr als 32 Ordner tief."},
    {repeat("a/", 32) + "x/", "“ liegt mehr als 32 Ordner tief."},
    {repeat(repeat("n", 200) + "/", 6) + "x.txt", "“ ist länger als 1024 Byte."},  // 1211 bytes in 7 parts
  };
  for (const auto& c : cases)
  {
    const fs::path file = Tmp / "Tief.zip";
    MakeZip(file, {{"DriveList.xml", "<x/>"}, {c.Entry, c.Entry.back() == '/' ? "" : "data"}});
    try
    {
      ImportProject(file.string());
      ADD_FAILURE() << c.Reason << ": imported";
    }
    catch (const EProjectStoreError& e)
    {
      EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << e.what();
      EXPECT_LT(std::string(e.what()).size(), 1000u);  // the name is cut short in the message
    }
    EXPECT_FALSE(fs::exists(Projects / "Tief")) << c.Reason;
  }
  // Folders as deep as a real project stay fine.
  const fs::path file = Tmp / "Flach.zip";
  MakeZip(file, {{"DriveList.xml", "<x/>"}, {repeat("a/", 20) + "x.txt", "data"}});
  EXPECT_TRUE(ImportProject(file.string()));
  EXPECT_EQ(Read(Projects / "Flach" / (repeat("a/", 20) + "x.txt")), "data");
}

// A ZIP bomb: a few kilobytes that would fill the disk. Refused before anything is written,
// whether one entry or many make up the size.
TEST_F(ProjectArchiveTest, ArchivesThatUnpackFarBeyondTheirSizeAreRefused)
{
  const std::string zeros(8 << 20, '\0');  // deflate packs it about 1000 to 1
  std::vector<SEntry> many = {{"DriveList.xml", "<x/>"}};
  for (int i = 0; i < 20; ++i)
    many.push_back({"Drives/d" + std::to_string(i) + ".bin", std::string(900 << 10, 'x')});
  const struct
  {
    const char* Case;
    std::vector<SEntry> Entries;
    const char* Reason;
  } cases[] = {
    {"one entry", {{"DriveList.xml", "<x/>"}, {"Drives/trace.bin", zeros}},
     "Der Eintrag „Drives/trace.bin“ entpackt sich auf mehr als das 200-Fache seiner gepackten Größe."},
    {"many entries below the floor", many, "Das Archiv entpackt sich auf mehr als das 200-Fache seiner Größe."},
  };
  for (const auto& c : cases)
  {
    MakeZip(Tmp / "Bombe.zip", c.Entries);
    try
    {
      ImportProject((Tmp / "Bombe.zip").string());
      ADD_FAILURE() << c.Case << ": imported";
    }
    catch (const EProjectStoreError& e)
    {
      EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << c.Case << ": " << e.what();
    }
    EXPECT_EQ(Tree(Projects), std::vector<std::string>{}) << c.Case;
  }
  // Data that packs as real data does imports.
  std::string varied;
  for (unsigned i = 0; varied.size() < (2 << 20); ++i)
    varied += std::to_string(i * 2654435761u) + ";";
  MakeZip(Tmp / "Echt.zip", {{"DriveList.xml", "<x/>"}, {"Drives/trace.csv", varied}});
  EXPECT_TRUE(ImportProject((Tmp / "Echt.zip").string()));
}

// The archive must fit into the free space before a byte is written; a small file system for
// the projects folder shows it (needs the right to mount, else skipped).
TEST_F(ProjectArchiveTest, ArchiveLargerThanTheFreeSpaceIsRefusedFirst)
{
  fs::create_directories(Projects);
  if (::mount("tmpfs", Projects.c_str(), "tmpfs", 0, "size=1m") != 0)
    GTEST_SKIP() << "cannot mount a small file system here";
  struct SUnmount
  {
    fs::path Path;
    ~SUnmount() { ::umount2(Path.c_str(), MNT_DETACH); }
  } unmount{Projects};
  std::string varied;
  for (unsigned i = 0; varied.size() < (2 << 20); ++i)
    varied += std::to_string(i * 2654435761u) + ";";
  MakeZip(Tmp / "Gross.zip", {{"DriveList.xml", "<x/>"}, {"Drives/trace.csv", varied}});
  try
  {
    ImportProject((Tmp / "Gross.zip").string());
    ADD_FAILURE() << "imported";
  }
  catch (const EProjectStoreError& e)
  {
    EXPECT_NE(std::string(e.what()).find("ist nicht genug Platz frei: Das Archiv braucht "), std::string::npos) << e.what();
  }
  EXPECT_EQ(Tree(Projects), std::vector<std::string>{});
}

// An export that fails half-way (the disk full) leaves the earlier archive as it was.
TEST_F(ProjectArchiveTest, ExportFailingHalfWayKeepsTheOldArchive)
{
  MakeProject("P");
  std::string big;
  for (unsigned i = 0; big.size() < 300000; ++i)
    big += std::to_string(i * 2654435761u);  // little to compress
  Write(Projects / "P" / "Drives" / "Antrieb 1" / "big.bin", big);
  const fs::path archive = Tmp / "P.zip";
  Write(archive, "earlier export");

  bool written = true;
  {
    CFileSizeLimit limit(64 * 1024);
    ASSERT_TRUE(limit.Set());
    written = ExportProject("P", archive.string());
  }

  EXPECT_FALSE(written);
  EXPECT_EQ(Read(archive), "earlier export");
  EXPECT_EQ(Tree(Tmp).size(), Tree(Projects).size() + 2);  // no temporary file left beside it
}

}  // namespace
