// Project export and import through real ZIP files, hostile ones included.
#include <zip.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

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

// Archives come from other people: nothing of a bad one reaches the disk.
TEST_F(ProjectArchiveTest, HostileArchivesChangeNothing)
{
  MakeProject("Bestand");
  Write(Tmp / "victim.txt", "precious");
  const std::vector<std::vector<SEntry>> archives = {
    {{"DriveList.xml", "<x/>"}, {"../victim.txt", "owned"}},
    {{"DriveList.xml", "<x/>"}, {"Drives/../../../victim.txt", "owned"}},
    {{"DriveList.xml", "<x/>"}, {(Tmp / "victim.txt").string(), "owned"}},
    {{"DriveList.xml", "<x/>"}, {"..\\victim.txt", "owned"}},
    {{"DriveList.xml", "<x/>"}, {"Drives/out", Tmp.string(), 0120777}},  // a link out
    {{"DriveList.xml", "<x/>"}, {"Drives/out", "", 0020666}},            // a character device
    {{"DriveList.xml", "<x/>"}, {"Drives/fifo", "", 0010644}},
  };
  const auto before = Tree(Tmp);
  for (size_t i = 0; i < archives.size(); ++i)
  {
    const fs::path file = Tmp / ("Neu" + std::to_string(i) + ".zip");
    MakeZip(file, archives[i]);
    const auto withArchive = Tree(Tmp);
    EXPECT_THROW(ImportProject(file.string()), EProjectStoreError) << archives[i].back().Name;
    EXPECT_EQ(Tree(Tmp), withArchive) << archives[i].back().Name;
    fs::remove(file);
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
  EXPECT_EQ(Read(Projects / "Fremd" / "notes.txt"), "mine");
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

  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = ExportProject("P", archive.string());
  setrlimit(RLIMIT_FSIZE, &saved);

  EXPECT_FALSE(written);
  EXPECT_EQ(Read(archive), "earlier export");
  EXPECT_EQ(Tree(Tmp).size(), Tree(Projects).size() + 2);  // no temporary file left beside it
}

}  // namespace
