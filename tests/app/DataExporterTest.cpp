#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "KnownFolders.h"
#include "Registry.h"
#include "Settings.h"
#include "TDataExporter.h"

namespace fs = std::filesystem;

namespace {

// Entry name -> contents of a ZIP file.
std::map<std::string, std::string> ReadZip(const std::string& file)
{
  std::map<std::string, std::string> entries;
  int error = 0;
  zip_t* zip = zip_open(file.c_str(), ZIP_RDONLY, &error);
  if (zip == nullptr)
    return entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i)
  {
    zip_stat_t st;
    zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st);
    std::string data(st.size, '\0');
    zip_file_t* f = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
    zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    entries[st.name] = data;
  }
  zip_close(zip);
  return entries;
}

class DataExporterTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_dir = platform::MakeTempDir("ks-export-test-");
    m_archive = m_dir + "/TervaniSupport.zip";
    m_tmp = m_dir + "/tmp";
    fs::create_directories(m_tmp);
    if (const char* tmp = std::getenv("TMPDIR"))
      m_oldTmp = tmp;
    ::setenv("TMPDIR", m_tmp.c_str(), 1);
  }
  void TearDown() override
  {
    // The next test of this process makes its folders where they were made before.
    if (m_oldTmp)
      ::setenv("TMPDIR", m_oldTmp->c_str(), 1);
    else
      ::unsetenv("TMPDIR");
    fs::remove_all(m_dir);
  }

  std::vector<SExportItem> Items(std::initializer_list<int> which)
  {
    std::vector<SExportItem> items;
    for (int i : which)
      items.push_back(m_exporter.GetItems().at(static_cast<size_t>(i)));
    return items;
  }

  TDataExporter m_exporter;
  std::string m_dir;
  std::string m_archive;
  std::string m_tmp;
  std::optional<std::string> m_oldTmp;
};

TEST(MakeXmlName, KeepsLettersAndDigitsOnly)
{
  const std::pair<const char*, const char*> cases[] = {
    {"Width", "Width"}, {"Form Main.Left", "FormMainLeft"}, {"1stRun", "N1stRun"}, {"_x", "Nx"}, {".", "N"},
    {"Größe", "Gre"}};
  for (const auto& [in, out] : cases)
    EXPECT_EQ(MakeXmlName(in), out) << in;
  EXPECT_THROW(MakeXmlName(""), std::invalid_argument);
}

TEST_F(DataExporterTest, AllBuiltInItemsGiveSettingsRegistryAndAppData)
{
  hlp::settings::WriteString("Preset", "UnlockValue", "0x5AC3");
  hlp::settings::WriteString("Preset", "1stRun", "yes");
  hlp::settings::WriteInteger("Preset", "Count", 7);
  const std::string cache = hlp::settings::GetPaths()->User.Html + "Cache/";
  fs::create_directories(cache);
  std::ofstream(cache + "blob.bin") << "cache";
  std::ofstream(hlp::settings::GetPaths()->User.Root + "note.txt") << "user data";

  ASSERT_TRUE(TDataExporter::ExportItems(m_archive, Items({0, 1, 2})));
  const auto entries = ReadZip(m_archive);
  ASSERT_TRUE(entries.count("Settings.ini"));
  const std::string& ini = entries.at("Settings.ini");
  EXPECT_LT(ini.find("[OS]"), ini.find("[Kinetra Studio]"));
  EXPECT_NE(ini.find("Periodic check for online updates="), std::string::npos);
  ASSERT_TRUE(entries.count("Additional/Registry.xml"));
  const std::string& xml = entries.at("Additional/Registry.xml");
  EXPECT_NE(xml.find("<KinetraRegistry>"), std::string::npos);
  EXPECT_NE(xml.find("N1stRun=\"yes\""), std::string::npos);
  // Secrets are masked; a DWORD is not text and stays out.
  EXPECT_NE(xml.find("UnlockValue=\"********\""), std::string::npos);
  EXPECT_EQ(xml.find("0x5AC3"), std::string::npos);
  EXPECT_EQ(xml.find("Count="), std::string::npos);
  EXPECT_EQ(entries.count("Additional/AppData/note.txt"), 1u);
  for (const auto& [name, data] : entries)
    EXPECT_EQ(name.find("Cache"), std::string::npos) << name;
  // No work folder with the user's data is left behind.
  EXPECT_TRUE(fs::is_empty(m_tmp));
}

// A value named like the element's own attribute, or two value names XML makes equal, are
// both kept: the element still says which key it dumps.
TEST_F(DataExporterTest, ValuesNeverReplaceTheKeyPathOrEachOther)
{
  platform::CRegistry reg(platform::eRootKey::CurrentUser);
  ASSERT_TRUE(reg.OpenKey(hlp::settings::kProductKey, true));
  reg.WriteString("Key", "a value named Key");
  reg.WriteString("Form.Left", "dotted");
  reg.WriteString("FormLeft", "plain");
  reg.CloseKey();

  ASSERT_TRUE(TDataExporter::ExportItems(m_archive, Items({2})));
  const std::string xml = ReadZip(m_archive).at("Additional/Registry.xml");
  const std::string path = std::string("Key=\"") + hlp::settings::kProductKey + "\"";
  EXPECT_NE(xml.find("<CurrentUser " + path), std::string::npos) << xml;
  EXPECT_NE(xml.find("Key_2=\"a value named Key\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("\"dotted\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("\"plain\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("FormLeft_2="), std::string::npos) << xml;
}

TEST_F(DataExporterTest, SelectionDecidesTheContents)
{
  ASSERT_TRUE(TDataExporter::ExportItems(m_archive, Items({1})));
  auto entries = ReadZip(m_archive);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries.begin()->second.find("[OS]"), std::string::npos);

  ASSERT_TRUE(TDataExporter::ExportItems(m_archive, {}));
  EXPECT_TRUE(fs::exists(m_archive));
  EXPECT_TRUE(ReadZip(m_archive).empty());
}

int g_runs = 0;
std::string g_folder;
void CountingExport(void*, const std::string& folder)
{
  ++g_runs;
  g_folder = folder;
  std::ofstream(folder + "added.txt") << "x";
}

TEST_F(DataExporterTest, ItemsSharingARoutineRunItOnce)
{
  g_runs = 0;
  SExportItem a{"G", "A", "", true, true, {&CountingExport, nullptr}};
  SExportItem b{"G", "B", "", true, false, {&CountingExport, nullptr}};
  ASSERT_TRUE(TDataExporter::ExportItems(m_archive, {a, b}));
  EXPECT_EQ(g_runs, 1);
  EXPECT_NE(g_folder.find("/Additional/"), std::string::npos);  // the first item's folder
  EXPECT_EQ(ReadZip(m_archive).count("Additional/added.txt"), 1u);
}

TEST_F(DataExporterTest, EqualItemsAreListedOnce)
{
  const size_t before = m_exporter.GetItems().size();
  SExportItem item{"G", "A", "D", true, false, {&CountingExport, nullptr}};
  m_exporter.AddItem(item);
  item.Checked = false;
  item.Additional = true;
  m_exporter.AddItem(item);
  EXPECT_EQ(m_exporter.GetItems().size(), before + 1);
  SExportItem other = item;
  other.Caption = "other";
  m_exporter.RemoveItem(other);
  EXPECT_EQ(m_exporter.GetItems().size(), before + 1);
  m_exporter.RemoveItem(item);
  EXPECT_EQ(m_exporter.GetItems().size(), before);
}

void ThrowingExport(void*, const std::string&)
{
  throw std::runtime_error("disk full");
}

// The archive's name decides nothing about where the work happens: "...zip" once put the work
// folder at ".." of the private folder, the shared temporary folder, where another program's
// Settings.ini was rewritten and packed.
TEST_F(DataExporterTest, TheArchiveNameCannotMoveTheWorkOutOfThePrivateFolder)
{
  std::ofstream(m_tmp + "/Settings.ini") << "[Other]\nKey=theirs\n";
  std::ofstream(m_tmp + "/their.txt") << "theirs";
  for (const char* name : {"...zip", "..zip", ".zip"})
  {
    SCOPED_TRACE(name);
    const std::string archive = m_dir + "/" + name;
    ASSERT_TRUE(TDataExporter::ExportItems(archive, Items({0, 1})));
    const auto entries = ReadZip(archive);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.begin()->first, "Settings.ini");
    EXPECT_EQ(entries.begin()->second.find("theirs"), std::string::npos);
    fs::remove(archive);
  }
  std::ifstream in(m_tmp + "/Settings.ini");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[Other]\nKey=theirs\n");
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(m_tmp))
    left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"Settings.ini", "their.txt"}));
}

// A folder where the archive should go: refused before any item runs, no ".part" left.
TEST_F(DataExporterTest, AnExportOntoAFolderIsRefusedAndLeavesNothing)
{
  fs::create_directories(m_archive + "/inside");
  g_runs = 0;
  SExportItem item{"G", "A", "", true, false, {&CountingExport, nullptr}};
  try
  {
    TDataExporter::ExportItems(m_archive, {item});
    ADD_FAILURE() << "exported";
  }
  catch (const std::runtime_error& e)
  {
    EXPECT_NE(std::string(e.what()).find(m_archive), std::string::npos) << e.what();
  }
  EXPECT_EQ(g_runs, 0);
  EXPECT_FALSE(fs::exists(m_archive + ".part"));
  EXPECT_TRUE(fs::exists(m_archive + "/inside"));
  EXPECT_TRUE(fs::is_empty(m_tmp));
}

TEST_F(DataExporterTest, AFailingItemLeavesTheOldArchive)
{
  std::ofstream(m_archive) << "old";
  SExportItem bad{"G", "Bad", "", true, false, {&ThrowingExport, nullptr}};
  EXPECT_THROW(TDataExporter::ExportItems(m_archive, {bad}), std::runtime_error);
  std::ifstream in(m_archive);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "old");
}

}  // namespace
