/*
 * Runs the file name validator and the copying of added files against real files, folders and
 * links in a temporary folder. The fixture creates that folder before each test and deletes it
 * afterwards, so entries left by one test cannot become name clashes in the next. A validator call
 * returns an empty string or a German message and may also complete the name passed to it. The
 * name tests therefore check two things after a call: the message and what has become of the name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CFileNameValidator.h"
#include "KnownFolders.h"

namespace fs = std::filesystem;

namespace {

class FileNameValidatorTest : public ::testing::Test
{
protected:
  void SetUp() override { m_dir = platform::MakeTempDir("ks-names-"); }
  void TearDown() override { fs::remove_all(m_dir); }
  // The temporary stream is destroyed at the end of the statement, so the one-byte file is closed
  // and on disk before the next line runs.
  void Touch(const std::string& name) { std::ofstream(m_dir + "/" + name) << "x"; }
  std::string m_dir;
};

TEST_F(FileNameValidatorTest, NamesAreCheckedAndCompleted)
{
  const std::string exists = "Datei bereits vorhanden";
  const std::string invalid = "Die Dateiendung muss „.bas“ sein.";
  Touch("taken.bas");
  Touch("prog2.bi");
  fs::create_directories(m_dir + "/folder.bas");
  // The link's target does not exist. A check that follows links, as fs::exists does, would report
  // the name as free.
  fs::create_symlink(m_dir + "/nowhere", m_dir + "/dangling.bas");
  struct SCase
  {
    CFileNameValidator Validator;
    std::string Name, Result, Completed;
  };
  // With an empty second argument the required extension comes from the third. With "old.bas" as
  // the second argument, "new" becomes "new.bas" but "new.txt" is accepted as typed. A refusal
  // does not always leave the name alone: "taken" stays as it is, while "folder" comes back as
  // "folder.bas".
  const SCase cases[] = {
    {{m_dir, "", ".bas"}, "prog", "", "prog.bas"},
    {{m_dir, "", ".bas"}, "prog.BAS", invalid, "prog.BAS"},
    {{m_dir, "", ".bas"}, "prog.txt", invalid, "prog.txt"},
    {{m_dir, "", ".bas"}, "taken", exists, "taken"},  // taken.bas exists
    {{m_dir, "", ".bas"}, "prog2", exists, "prog2"},  // any extension counts
    {{m_dir, "", ".bas"}, "taken.bas", exists, "taken.bas"},
    // No file can be made where a folder or a link of that name is.
    {{m_dir, "", ".bas"}, "folder.bas", exists, "folder.bas"},
    {{m_dir, "", ".bas"}, "folder", exists, "folder.bas"},
    {{m_dir, "old.txt"}, "folder.bas", exists, "folder.bas"},
    {{m_dir, "", ".bas"}, "dangling.bas", exists, "dangling.bas"},
    {{m_dir, "old.bas"}, "new", "", "new.bas"},
    {{m_dir, "old.bas"}, "new.txt", "", "new.txt"},
    {{m_dir, "old"}, "new", "", "new"},
    {{m_dir, "taken.bas", true}, "taken.bas", "", "taken.bas"},
    {{m_dir, "taken.bas", true}, "TAKEN.bas", "", "TAKEN.bas"},
    {{m_dir, "taken.bas", false}, "taken.bas", exists, "taken.bas"},
  };
  for (const SCase& c : cases)
  {
    // The validator writes to its argument, so each case works on a copy and c.Name stays
    // available for the failure text.
    std::string name = c.Name;
    EXPECT_EQ(c.Validator(name), c.Result) << c.Name;
    EXPECT_EQ(name, c.Completed) << c.Name;
  }
}

// A refused name says which character or rule it breaks, so the user knows what to change.
TEST_F(FileNameValidatorTest, NamesThatWindowsOrLinuxCannotStoreAreRefusedWithTheReason)
{
  // Without an old name or a required extension there is nothing to append, so a changed name
  // would be an error in every case below.
  const CFileNameValidator validator(m_dir, "");
  const struct
  {
    std::string Name, Message;
  } cases[] = {
    {"a:b", "Das Zeichen „:“ ist in Namen nicht erlaubt."},
    {"what?", "Das Zeichen „?“ ist in Namen nicht erlaubt."},
    {"a/b", "Das Zeichen „/“ ist in Namen nicht erlaubt."},
    {"a\\b", "Das Zeichen „\\“ ist in Namen nicht erlaubt."},
    {"x*", "Das Zeichen „*“ ist in Namen nicht erlaubt."},
    {"\"quoted\"", "Das Zeichen „\"“ ist in Namen nicht erlaubt."},
    {"a|b<c>", "Das Zeichen „|“ ist in Namen nicht erlaubt."},  // the first one found
    {"tab\there", "Steuerzeichen (zum Beispiel Tabulatoren) sind in Namen nicht erlaubt."},
    {"..", "„..“ ist als Name nicht erlaubt."},
    {".", "„.“ ist als Name nicht erlaubt."},
    {"CON", "„CON“ ist ein reservierter Gerätename und als Name nicht erlaubt."},
    {"nul.txt", "„nul“ ist ein reservierter Gerätename und als Name nicht erlaubt."},
    {"Com1.bas", "„Com1“ ist ein reservierter Gerätename und als Name nicht erlaubt."},
    {"name.", "Ein Name darf nicht mit einem Punkt enden."},
    {"name ", "Ein Name darf nicht mit einem Leerzeichen enden."},
    {"", "Bitte geben Sie einen Namen ein."},
    {std::string(256, 'a'), "Der Name ist zu lang (höchstens 255 Byte)."},
  };
  for (const auto& c : cases)
  {
    std::string name = c.Name;
    EXPECT_EQ(validator(name), c.Message) << c.Name;
    EXPECT_EQ(name, c.Name) << "a refused name is not completed";
  }
  // Near misses of the rules: "console" only begins with a device name, "Ü" is not ASCII, and dots
  // are refused at the end but not inside or in front.
  for (const char* good : {"console.bas", "Programm Ü.bas", "a.b.c", ".hidden"})
  {
    std::string name = good;
    EXPECT_EQ(validator(name), "") << good;
  }
  // A required extension that the name does not have is named.
  const CFileNameValidator basic(m_dir, "", ".bas");
  std::string wrong = "prog.txt";
  EXPECT_EQ(basic(wrong), "Die Dateiendung muss „.bas“ sein.");
}

TEST_F(FileNameValidatorTest, AddedFilesOnlyCheckedAndEqualNamesBothKept)
{
  // Two source folders are needed to get two different files that are both called log.txt.
  fs::create_directories(m_dir + "/a");
  fs::create_directories(m_dir + "/b");
  std::ofstream(m_dir + "/a/log.txt") << "first";
  std::ofstream(m_dir + "/b/log.txt") << "second";
  std::ofstream(m_dir + "/b/skip.txt") << "no";
  const std::string out = m_dir + "/out/";
  // The flag beside each path decides whether it is copied. The second log.txt gets its number
  // before the extension, giving "log (2).txt".
  CopyAddedFiles(out, {{m_dir + "/a/log.txt", true}, {m_dir + "/b/skip.txt", false}, {m_dir + "/b/log.txt", true}});
  EXPECT_TRUE(fs::exists(out + "AddedFiles/log.txt"));
  EXPECT_TRUE(fs::exists(out + "AddedFiles/log (2).txt"));
  EXPECT_FALSE(fs::exists(out + "AddedFiles/skip.txt"));
  // A ticked file that does not exist raises an error instead of being skipped.
  EXPECT_THROW(CopyAddedFiles(m_dir + "/out2/", {{m_dir + "/gone.txt", true}}), fs::filesystem_error);
  // With nothing ticked, not even an empty AddedFiles folder may appear.
  CopyAddedFiles(m_dir + "/out3/", {{m_dir + "/a/log.txt", false}});
  EXPECT_FALSE(fs::exists(m_dir + "/out3/AddedFiles"));
}

}  // namespace
