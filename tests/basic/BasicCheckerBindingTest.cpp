// The program object's side of the syntax check: the real checker library,
// loaded from the build's installation, and messages mapped back to the
// user's files, lines and columns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CBasicProgram.h"
#include "KnownFolders.h"

namespace {

struct SDiag {
  int kind;
  int line;
  int column;
  int length;
  std::string text;
  std::string file;
  bool operator==(const SDiag&) const = default;
};

std::ostream& operator<<(std::ostream& os, const SDiag& d) {
  return os << "{" << d.kind << ", " << d.line << ", " << d.column << ", " << d.length << ", \"" << d.text << "\", \"" << d.file << "\"}";
}

class BasicCheckerBinding : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("KS_INSTALL_DIR", KS_DIST_DIR, 1);
    Handler_ = [this](SBasicDiagnostic d) {
      Diagnostics_.push_back({d.kind, d.line, d.column, d.length, d.text, d.file});
    };
  }
  void TearDown() override { unsetenv("KS_INSTALL_DIR"); }

  std::vector<SDiag> Check(CBasicProgram& p, const std::string& text) {
    Diagnostics_.clear();
    p.CheckSyntax(text);
    return Diagnostics_;
  }

  std::vector<SDiag> Diagnostics_;
  TBasicDiagnosticHandler Handler_;
};

const SDiag kNoError{0, 0, 0, 0, "no error", ""};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST_F(BasicCheckerBinding, NothingIsCheckedWithoutTheLibrary) {
  CBasicProgram p;
  EXPECT_TRUE(Check(p, "x = ) 1\n").empty());
  ASSERT_TRUE(p.LoadChecker(Handler_));
  EXPECT_EQ(std::vector<SDiag>{kNoError}, Check(p, "x = 1\n"));
  EXPECT_TRUE(p.UnloadChecker());
  EXPECT_FALSE(p.UnloadChecker());
  EXPECT_TRUE(Check(p, "x = ) 1\n").empty());

  // A missing library only turns the check off.
  const std::string empty = platform::MakeTempDir("basic_nolib_");
  setenv("KS_INSTALL_DIR", empty.c_str(), 1);
  CBasicProgram q;
  EXPECT_FALSE(q.LoadChecker(Handler_));
  EXPECT_TRUE(Check(q, "x = ) 1\n").empty());
  std::filesystem::remove_all(empty);
}

TEST_F(BasicCheckerBinding, LibraryWithoutItsEntryPointChecksNothing) {
  setenv("KS_INSTALL_DIR", KS_NOENTRY_DIR, 1);
  CBasicProgram p;
  EXPECT_TRUE(p.LoadChecker(Handler_));
  EXPECT_NE(nullptr, p.checkerLib);
  EXPECT_EQ(nullptr, p.checkerEntry);
  EXPECT_TRUE(Check(p, "x = ) 1\n").empty());
}

TEST_F(BasicCheckerBinding, LoadingTwiceKeepsTheLibraryUsable) {
  CBasicProgram p;
  ASSERT_TRUE(p.LoadChecker(Handler_));
  void* first = p.checkerLib;
  ASSERT_NE(nullptr, first);
  ASSERT_TRUE(p.LoadChecker(Handler_));
  EXPECT_NE(nullptr, p.checkerEntry);
  EXPECT_EQ(std::vector<SDiag>{kNoError}, Check(p, "GOTO A1\n:A1\n"));
}

TEST_F(BasicCheckerBinding, MessagesPointAtTheUsersLines) {
  CBasicProgram p;
  ASSERT_TRUE(p.LoadChecker(Handler_));
  struct SCase {
    std::string text;
    std::vector<SDiag> diagnostics;
  };
  const SCase cases[] = {
      // Line 7 of the file is download line 4; its indent of 4 comes back.
      {"' Demo\nDIM speed\nx = 1\n\n:Start\nspeed = 2\n    y = x ) 3\nGOTO Start\n",
       {{1, 7, 10, 1, "syntax error, unexpected BRACKET_CLOSE", ""}}},
      // The first line counts its columns from 0 like every other.
      {"x = 1 )\n", {{1, 1, 6, 1, "syntax error, unexpected BRACKET_CLOSE", ""}}},
      {"  ) = 1\n", {{1, 1, 2, 1, R"m(syntax error, unexpected ")")m", ""}}},
      {"a = 1\n) = 1\n", {{1, 2, 0, 1, R"m(syntax error, unexpected ")")m", ""}}},
      // A message on a replaced name marks the name as the user wrote it.
      {"DIM speed\nspeed speed\n", {{1, 2, 6, 5, R"m(syntax error, unexpected GLOBAL_VARIABLE)m", ""}}},
      // Behind the last replaced name the rest of the line is marked.
      {"DIM speed\n  speed = speed ) 1\n", {{1, 2, 15, 4, "syntax error, unexpected BRACKET_CLOSE", ""}}},
      {"#DEFINE TOP 99999999999\nx = TOP\n", {{1, 2, 4, 3, R"m(error, number too big (or too small))m", ""}}},
      // An include file's line is reported in that file.
      {"REM <Included: m.bi>\r\n\r\n  GOTO Nowhere\r\n\r\nREM <EndIncluded>\r\nx = 1\n",
       {{1, 2, 7, 7, R"m(error, identifier "Nowhere" not found)m", "m.bi"}}},
      {"ELSE IF x THEN\n", {{2, 1, 0, 7, R"m(warning, did you mean ELSEIF?)m", ""}}},
      // The end of the text lies behind the last line.
      {"IF x THEN\n", {{1, -1, 0, 1, R"m(syntax error, unexpected end of file)m", ""}}},
  };
  for (const SCase& c : cases) EXPECT_EQ(c.diagnostics, Check(p, c.text)) << c.text;
}

// As the editor checks a file it reopens: a name and a number of 200,000 characters are
// reported like short ones, on the caller's own stack.
TEST_F(BasicCheckerBinding, HugeNamesAndNumbersAreReported) {
  CBasicProgram p;
  ASSERT_TRUE(p.LoadChecker(Handler_));
  const std::string name(200000, 'L');
  const std::string number(200000, '9');
  const std::vector<SDiag> expected = {
      {1, 1, 5, 200000, "error, identifier \"" + name.substr(0, 64) + "...\" not found", ""},
      {1, 2, 4, 200000, "error, number too big (or too small)", ""},
  };
  EXPECT_EQ(expected, Check(p, "GOTO " + name + "\nx = " + number + "\n"));
}

TEST_F(BasicCheckerBinding, KindsAndMessagesAfterTheProgramIsGone) {
  std::vector<SDiag> seen;
  {
    CBasicProgram p;
    ASSERT_TRUE(p.LoadChecker([&](SBasicDiagnostic d) {
      seen.push_back({d.kind, d.line, d.column, d.length, d.text, d.file});
    }));
    ASSERT_TRUE(p.Load("a = 1\nb = 2\n", ""));
    CBasicProgram::OnCheckerMessage(5, 2, 3, 1, "odd", 3);
    CBasicProgram::OnCheckerMessage(2, 9, 1, 1, "far", 3);
  }
  EXPECT_EQ((std::vector<SDiag>{{0, 2, 2, 1, "odd", ""}, {2, -1, 0, 1, "far", ""}}), seen);
  EXPECT_EQ(nullptr, CBasicProgram::s_current);
  CBasicProgram::OnCheckerMessage(1, 1, 1, 1, "nobody", 6);  // reaches no destroyed object
  EXPECT_EQ(2u, seen.size());
}

TEST_F(BasicCheckerBinding, TooLongForTheCheckerIsReportedNotPassedOn) {
  CBasicProgram p;
  ASSERT_TRUE(p.LoadChecker(Handler_));
  std::string text;
  while (text.size() <= kCheckerMaxText) text += "x = 1234567890123456789012345678901234567890\n";
  EXPECT_EQ((std::vector<SDiag>{{1, 1, 0, 0, "Program too long for the syntax check", ""}}), Check(p, text));
}

TEST_F(BasicCheckerBinding, RealisticPrograms) {
  const std::string folder = std::string(KS_TEST_DATA_DIR) + "/basic/";
  struct SCase {
    const char* file;
    std::vector<SDiag> includes;
    std::vector<SDiag> diagnostics;
  };
  const SCase cases[] = {
      {"MotionLoop.bas", {}, {kNoError}},
      {"Homing.bas",
       {{1, 4, 0, 21, "Cannot open file", "$/Macros/Missing.bi"}},
       // A line with a replaced name is marked whole when the finding lies in
       // front of the replacement; a finding at a line end belongs to the next line.
       {{2, 17, 2, 18, R"m(warning, did you mean ELSEIF?)m", ""},
        {1, 22, 1, 1, R"m(syntax error, unexpected NEWLINE)m", ""},
        {1, 22, 7, 10, R"m(error, identifier "HomingDone" not found)m", ""},
        {1, 24, 1, 11, R"m(error, identifier "StartHoming" is defined multiple times)m", ""}}},
      {"Functions.bas",
       {},
       {{1, 17, 10, 13, R"m(error, number too big (or too small))m", ""},
        {1, 20, 9, 5, R"m(error, identifier "Scale" is defined multiple times)m", ""},
        {1, 24, 19, 20, R"m(error, number too big (or too small))m", ""},
        {1, 25, 0, 26, R"m(error, identifier "Clmp" not found)m", ""}}},
  };
  const std::string macros = platform::MakeTempDir("basic_macros_");
  for (const SCase& c : cases) {
    CBasicProgram p;
    p.includeFolder = macros + "/Macros/";
    ASSERT_TRUE(p.LoadChecker(Handler_));
    std::vector<SBasicDiagnostic> includeDiagnostics;
    const std::string expanded = p.ExpandIncludes(ReadFile(folder + c.file), folder + c.file, includeDiagnostics);
    std::vector<SDiag> includes;
    for (const SBasicDiagnostic& d : includeDiagnostics) {
      std::string file = d.file;
      if (file.rfind(macros, 0) == 0) file = "$" + file.substr(macros.size());
      includes.push_back({d.kind, d.line, d.column, d.length, d.text, file});
    }
    EXPECT_EQ(c.includes, includes) << c.file;
    EXPECT_EQ(c.diagnostics, Check(p, expanded)) << c.file;
  }
  std::filesystem::remove_all(macros);
}
