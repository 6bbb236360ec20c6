// #INCLUDE expansion with real files in a temporary folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CBasicProgram.h"
#include "KnownFolders.h"

namespace fs = std::filesystem;

namespace {

// Writes include files into a temporary folder and compares what ExpandIncludes makes of programs
// that name them. The files' contents come first, in blocks between two REM marker lines, followed
// by the program's text with its #INCLUDE lines still in place. A call also fills the program's
// list of included files and the caller's diagnostics, both of which start anew each time, so a
// test can expand several texts in a row. Load then reads the markers to give each line its own
// file and number. The later tests cover names that lead to something other than a readable file
// in the program's folder or the include folder.
class BasicInclude : public ::testing::Test {
 protected:
  // Sets up a program folder with a subfolder and, apart from it, the include folder, so a test
  // decides by where it writes a file which of the two places can supply it.
  void SetUp() override {
    Root_ = platform::MakeTempDir("basic_include_");
    fs::create_directories(Root_ + "/prog/sub");
    fs::create_directories(Root_ + "/Macros");
    Program_.includeFolder = Root_ + "/Macros/";
  }
  void TearDown() override { fs::remove_all(Root_); }

  // Binary mode keeps line breaks and byte order marks exactly as given. The stream is a
  // temporary, closed at the end of the statement, so the contents are in place on return. The
  // folder must exist already, as a stream creates none.
  void Write(const std::string& relative, const std::string& contents) {
    std::ofstream(Root_ + "/" + relative, std::ios::binary) << contents;
  }

  std::string Root_;
  CBasicProgram Program_;
  std::vector<SBasicDiagnostic> Diagnostics_;
};

// Begins with a line break so that the end marker gets its own line even if the included file does
// not end with one; a file that does gains an empty line.
const std::string kBlockEnd = "\r\nREM <EndIncluded>\r\n";

}  // namespace

TEST_F(BasicInclude, ProgramWithoutIncludesIsUnchanged) {
  const std::string text = "a = 1\r\nb = 2\n";
  EXPECT_EQ(text, Program_.ExpandIncludes(text, Root_ + "/prog/main.bas", Diagnostics_));
  EXPECT_TRUE(Program_.includedFiles.empty());
  EXPECT_TRUE(Program_.includeText.empty());
  EXPECT_TRUE(Diagnostics_.empty());
}

// The same name exists in both folders and the contents tell which one was read. The remark behind
// the closing quote is not part of the name.
TEST_F(BasicInclude, FileBesideTheProgramComesFirst) {
  Write("prog/MotionMacros.bi", "DIM v\r\n");
  Write("Macros/MotionMacros.bi", "wrong one\r\n");
  const std::string text = "#INCLUDE \"MotionMacros.bi\" ' macros\r\nx = 1\r\n";
  const std::string expanded = Program_.ExpandIncludes(text, Root_ + "/prog/main.bas", Diagnostics_);
  EXPECT_EQ("REM <Included: MotionMacros.bi>\r\nDIM v\r\n" + kBlockEnd + text, expanded);
  EXPECT_EQ(std::vector<std::string>{Root_ + "/prog/MotionMacros.bi"}, Program_.includedFiles);
  EXPECT_TRUE(Diagnostics_.empty());
}

// A byte order mark at the start of an included file is dropped, since in the expanded text it
// would stand in the middle, right behind the marker line.
TEST_F(BasicInclude, IncludeFolderIsTheSecondPlace) {
  Write("Macros/MotionParameters.bi", "\xEF\xBB\xBF#DEFINE MAXSPEED 3000");
  const std::string expanded =
      Program_.ExpandIncludes("#INCLUDE MotionParameters.bi\n", Root_ + "/prog/main.bas", Diagnostics_);
  EXPECT_EQ("REM <Included: MotionParameters.bi>\r\n#DEFINE MAXSPEED 3000" + kBlockEnd + "#INCLUDE MotionParameters.bi\n",
            expanded);
  EXPECT_EQ(std::vector<std::string>{Root_ + "/Macros/MotionParameters.bi"}, Program_.includedFiles);
}

TEST_F(BasicInclude, MissingFileIsADiagnostic) {
  const std::string text = "a = 1\n  #INCLUDE \"x.bi\"";
  const std::string expanded = Program_.ExpandIncludes(text, Root_ + "/prog/main.bas", Diagnostics_);
  EXPECT_EQ("REM <Included: x.bi>\r\n" + kBlockEnd + text, expanded);
  ASSERT_EQ(1u, Diagnostics_.size());
  const SBasicDiagnostic& d = Diagnostics_[0];
  EXPECT_EQ(1, d.kind);
  EXPECT_EQ(2, d.line);
  EXPECT_EQ(2, d.column);
  EXPECT_EQ(15, d.length);
  EXPECT_EQ("Cannot open file", d.text);
  EXPECT_EQ(Root_ + "/Macros/x.bi", d.file);
  EXPECT_EQ(std::vector<std::string>{Root_ + "/Macros/x.bi"}, Program_.includedFiles);
}

// A directive behind an apostrophe is ignored, but one behind REM is expanded. The keyword must be
// in capitals, while the quotes, or just the closing one, may be missing. Naming a file twice
// gives two blocks.
TEST_F(BasicInclude, WhatCountsAsAnInclude) {
  Write("prog/a.bi", "A");
  struct SCase {
    std::string line;
    size_t blocks;
  };
  const SCase cases[] = {
      {"' #INCLUDE \"a.bi\"\n", 0},
      {"x = 1 ' #INCLUDE \"a.bi\"\n", 0},
      {"REM #INCLUDE \"a.bi\"\n", 1},
      {"#include \"a.bi\"\n", 0},
      {"#INCLUDE \"a.bi\n", 1},
      {"#INCLUDE a.bi\r\n", 1},
      {"#INCLUDE \"a.bi\"\n#INCLUDE \"a.bi\"\n", 2},
  };
  for (const SCase& c : cases) {
    const std::string expanded = Program_.ExpandIncludes(c.line, Root_ + "/prog/main.bas", Diagnostics_);
    EXPECT_EQ(c.blocks, Program_.includedFiles.size()) << c.line;
    EXPECT_TRUE(Diagnostics_.empty()) << c.line;
    if (c.blocks == 1) {
      EXPECT_EQ("REM <Included: a.bi>\r\nA" + kBlockEnd + c.line, expanded) << c.line;
    }
  }
}

// A backslash in the name is turned into a slash, so both spellings lead to the same path. A name
// with a folder in it is looked up from the program's folder, and that path is the one reported
// when nothing is there.
TEST_F(BasicInclude, SubFolderNamesAreTheProgramsOwn) {
  Write("prog/sub/axis.bi", "AXIS");
  // Both separators, as programs written on Windows use them.
  for (const char* name : {"sub/axis.bi", "sub\\axis.bi"}) {
    const std::string expanded =
        Program_.ExpandIncludes(std::string("#INCLUDE \"") + name + "\"\n", Root_ + "/prog/main.bas", Diagnostics_);
    EXPECT_TRUE(Diagnostics_.empty()) << name;
    EXPECT_EQ(std::vector<std::string>{Root_ + "/prog/sub/axis.bi"}, Program_.includedFiles) << name;
    EXPECT_NE(std::string::npos, expanded.find("AXIS")) << name;
  }
  // The working folder plays no part.
  const fs::path before = fs::current_path();
  // From this working folder the relative name would find the file, so the error expected below
  // shows that it is not used. The old folder is set again before the checks because it belongs to
  // the whole process, and a failed assertion would leave the test early.
  fs::current_path(Root_ + "/prog");
  Program_.ExpandIncludes("#INCLUDE \"sub/axis.bi\"\n", Root_ + "/other/main.bas", Diagnostics_);
  fs::current_path(before);
  ASSERT_EQ(1u, Diagnostics_.size());
  EXPECT_EQ(Root_ + "/other/sub/axis.bi", Diagnostics_[0].file);
}

// With an empty program path the first place drops out. The include that is found adds no message,
// so the one for the second keeps its own line number, 2.
TEST_F(BasicInclude, WithoutProgramFolderOnlyTheIncludeFolderIsTried) {
  Write("Macros/m.bi", "M");
  Program_.ExpandIncludes("#INCLUDE \"m.bi\"\n#INCLUDE \"n.bi\"\n", "", Diagnostics_);
  EXPECT_EQ((std::vector<std::string>{Root_ + "/Macros/m.bi", Root_ + "/Macros/n.bi"}), Program_.includedFiles);
  ASSERT_EQ(1u, Diagnostics_.size());
  EXPECT_EQ(2, Diagnostics_[0].line);
}

// A directive without a name is reported as a file with an empty path; it still gets an empty
// block and an entry in the list.
TEST_F(BasicInclude, EmptyNameAndUnreadablePlaces) {
  const std::string expanded = Program_.ExpandIncludes("#INCLUDE\n", Root_ + "/prog/main.bas", Diagnostics_);
  EXPECT_EQ("REM <Included: >\r\n" + kBlockEnd + "#INCLUDE\n", expanded);
  ASSERT_EQ(1u, Diagnostics_.size());
  EXPECT_EQ("", Diagnostics_[0].file);
  EXPECT_EQ(std::vector<std::string>{""}, Program_.includedFiles);

}

// An empty text makes the expansion read the program from its path. Unlike an included file, the
// program keeps its byte order mark, which then stands behind the block. A program file that does
// not exist gives an empty text and no message.
TEST_F(BasicInclude, TextFromTheSavedFile) {
  Write("prog/main.bas", "\xEF\xBB\xBFx = 1\n#INCLUDE a.bi\n");
  Write("prog/a.bi", "A");
  const std::string expanded = Program_.ExpandIncludes("", Root_ + "/prog/main.bas", Diagnostics_);
  EXPECT_EQ("REM <Included: a.bi>\r\nA" + kBlockEnd + "\xEF\xBB\xBFx = 1\n#INCLUDE a.bi\n", expanded);
  EXPECT_EQ("", Program_.ExpandIncludes("", Root_ + "/prog/none.bas", Diagnostics_));
  EXPECT_TRUE(Diagnostics_.empty());
}

TEST_F(BasicInclude, ExpandedTextLoadsWithEachFilesLineNumbers) {
  Write("prog/a.bi", "p = 1\r\n\r\nq = 2\r\n");
  const std::string expanded =
      Program_.ExpandIncludes("#INCLUDE \"a.bi\"\r\nr = 3\r\n", Root_ + "/prog/main.bas", Diagnostics_);
  ASSERT_TRUE(Program_.Load(expanded, ""));
  std::vector<std::pair<int, std::string>> placed;
  for (const SSourceLine& l : Program_.lines) placed.emplace_back(l.fileLine, l.file);
  EXPECT_EQ((std::vector<std::pair<int, std::string>>{
                {0, "a.bi"}, {1, "a.bi"}, {2, "a.bi"}, {3, "a.bi"}, {4, "a.bi"}, {0, ""}, {1, ""}, {2, ""}}),
            placed);
}

// Whatever an include name leads to, the expansion ends at once with an error that names
// the file: no exception, no hang, no unbounded read.
TEST_F(BasicInclude, OnlyRegularFilesWithinTheLimitAreRead) {
  fs::create_directories(Root_ + "/prog/dir.bi");
  // Opening a pipe for reading waits until something opens it for writing, which never happens
  // here. Its type therefore has to be known before it is opened, or the test would hang.
  ASSERT_EQ(0, mkfifo((Root_ + "/prog/pipe.bi").c_str(), 0600));
  {
    // The inner block closes the stream, so the whole file, one byte over the limit, is written
    // before the expansion reads it.
    std::ofstream big(Root_ + "/prog/big.bi", std::ios::binary);
    big << std::string(kCheckerMaxText + 1, 'x');
  }
  // Two of these exceed the limit by at least one byte, whether it is even or odd, while one alone
  // stays below it.
  Write("prog/half.bi", std::string(kCheckerMaxText / 2 + 1, 'h'));
  // The byte 0xFF does not occur in UTF-8, so this name is not valid text: the file exists, and
  // the expected result is still that it cannot be opened.
  Write("prog/\xFF.bi", "named in no text");
  struct SCase {
    std::string text;
    std::string file;  // of the one diagnostic
    std::string message;
  };
  const SCase cases[] = {
      {"#INCLUDE \"dir.bi\"\n", Root_ + "/prog/dir.bi", "Cannot open file"},
      {"#INCLUDE \"pipe.bi\"\n", Root_ + "/prog/pipe.bi", "Cannot open file"},
      {"#INCLUDE \"/dev/zero\"\n", "/dev/zero", kIncludeOutsideText},
      {"#INCLUDE \"\xFF.bi\"\n", Root_ + "/prog/\xFF.bi", "Cannot open file"},
      {"#INCLUDE \"big.bi\"\n", Root_ + "/prog/big.bi", "Program too long for the syntax check"},
      // Each file fits, both together do not.
      {"#INCLUDE \"half.bi\"\n#INCLUDE \"half.bi\"\n", Root_ + "/prog/half.bi", "Program too long for the syntax check"},
  };
  for (const SCase& c : cases) {
    const std::string expanded = Program_.ExpandIncludes(c.text, Root_ + "/prog/main.bas", Diagnostics_);
    ASSERT_EQ(1u, Diagnostics_.size()) << c.text;
    EXPECT_EQ(c.file, Diagnostics_[0].file) << c.text;
    EXPECT_EQ(c.message, Diagnostics_[0].text) << c.text;
    EXPECT_EQ(static_cast<int>(std::count(c.text.begin(), c.text.end(), '\n')), Diagnostics_[0].line) << c.text;
    // The 200 bytes leave room for the marker lines, which come on top of the files' contents.
    EXPECT_LE(Program_.includeText.size(), kCheckerMaxText + 200) << c.text;
    EXPECT_NE(std::string::npos, expanded.find(c.text)) << c.text;
  }
  // The program's own file is read the same way.
  EXPECT_EQ("", Program_.ExpandIncludes("", Root_ + "/prog/pipe.bi", Diagnostics_));
  EXPECT_EQ("", Program_.ExpandIncludes("", "/dev/zero", Diagnostics_));
}

// An include leads nowhere outside the program's folder and the include folder, by name or by
// link: the file is named in the message and not a byte of it is read.
TEST_F(BasicInclude, NothingOutsideTheTwoFoldersIsRead) {
  fs::create_directories(Root_ + "/outside");
  Write("outside/secret.bi", "SECRET");
  fs::create_symlink(Root_ + "/outside/secret.bi", Root_ + "/prog/lib.bi");
  fs::create_symlink(Root_ + "/outside", Root_ + "/prog/sub/out");
  fs::create_symlink(Root_ + "/outside/secret.bi", Root_ + "/Macros/m.bi");
  // More steps up than the folder is deep; at the root a further ".." stays at the root, so the
  // exact depth does not matter.
  std::string up;
  for (int i = 0; i < 30; ++i) up += "../";
  struct SCase {
    std::string name;
    std::string file;  // the resolved path the message names
  };
  // The rows reach out by absolute path, by "..", through a linked file, through a linked folder
  // and through a link in the include folder. The path in the message is the name joined to its
  // folder, with ".." left in and links not replaced by their targets.
  const SCase cases[] = {
      {"/etc/passwd", "/etc/passwd"},
      {up + "etc/passwd", Root_ + "/prog/" + up + "etc/passwd"},
      {Root_ + "/outside/secret.bi", Root_ + "/outside/secret.bi"},
      {"../outside/secret.bi", Root_ + "/prog/../outside/secret.bi"},
      {"sub/../../outside/secret.bi", Root_ + "/prog/sub/../../outside/secret.bi"},
      {"lib.bi", Root_ + "/prog/lib.bi"},
      {"sub/out/secret.bi", Root_ + "/prog/sub/out/secret.bi"},
      {"m.bi", Root_ + "/Macros/m.bi"},
  };
  for (const SCase& c : cases) {
    const std::string text = "#INCLUDE \"" + c.name + "\"\r\n";
    const std::string expanded = Program_.ExpandIncludes(text, Root_ + "/prog/main.bas", Diagnostics_);
    ASSERT_EQ(1u, Diagnostics_.size()) << c.name;
    EXPECT_EQ(kIncludeOutsideText, Diagnostics_[0].text) << c.name;
    EXPECT_EQ(c.file, Diagnostics_[0].file) << c.name;
    EXPECT_EQ(std::string::npos, expanded.find("SECRET")) << c.name;
    // Entries of the password file begin with a user's name and a colon, so this text would show
    // that its contents were copied.
    EXPECT_EQ(std::string::npos, expanded.find("root:")) << c.name;
  }
  // Links that stay inside, and a program folder that is itself a link, are followed.
  Write("Macros/inner.bi", "INNER");
  fs::create_symlink(Root_ + "/Macros/inner.bi", Root_ + "/prog/inner.bi");
  // The program is opened through this link, so its folder has one path by name and another once
  // links are followed. Comparing names alone would place its own files outside.
  fs::create_symlink(Root_ + "/prog", Root_ + "/linked");
  Write("prog/sub/own.bi", "OWN");
  const std::string expanded = Program_.ExpandIncludes("#INCLUDE \"inner.bi\"\n#INCLUDE \"sub/own.bi\"\n",
                                                       Root_ + "/linked/main.bas", Diagnostics_);
  EXPECT_TRUE(Diagnostics_.empty());
  EXPECT_NE(std::string::npos, expanded.find("INNER"));
  EXPECT_NE(std::string::npos, expanded.find("OWN"));
}

// A byte order mark is converted like any other character. The rejected inputs are a byte that
// starts no sequence, a sequence cut short, an overlong form and an encoded surrogate; each must
// throw and not yield a partial result.
TEST(BasicUtf8, WideText) {
  EXPECT_EQ(std::wstring(L"\u00e4"), Utf8ToWString("\xC3\xA4"));
  EXPECT_EQ(std::wstring(), Utf8ToWString(""));
  // The literal is split because "a" is a hex digit: written together, it would be read as part of
  // the escape before it.
  EXPECT_EQ(std::wstring(L"\ufeffa"), Utf8ToWString("\xEF\xBB\xBF" "a"));
  for (const char* bad : {"\xFF", "\xC3", "\xE0\x80\x80", "\xED\xA0\x80"}) {
    try {
      Utf8ToWString(bad);
      // Records the failure without leaving the loop, so the remaining inputs are still tried.
      ADD_FAILURE() << "accepted";
    } catch (const std::range_error& e) {
      EXPECT_STREQ("bad conversion", e.what());
    }
  }
}
