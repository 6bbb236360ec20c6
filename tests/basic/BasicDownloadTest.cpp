// Jumps and calls as byte offsets: the download text, its failures, and the
// mapping between download offsets and source lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CBasicProgram.h"
#include "ConvertToNumber.h"

namespace {

struct SBuild {
  bool ok;
  std::string download;
  std::string message;
  std::string file;
  int line;
};

SBuild Build(const std::string& text, const std::string& title = "") {
  CBasicProgram p;
  SBuild b{};
  b.ok = p.BuildDownload(text, title, b.download);
  b.line = 0;
  p.GetLastError(b.message, b.file, b.line);
  return b;
}

}  // namespace

TEST(BasicDownload, FindJumpTarget) {
  struct SCase {
    std::string line;
    bool found;
    std::string target;
    int position;
  };
  const SCase cases[] = {
      {"IF a THEN GOTO end1\n", true, "end1", 15},
      {"x = 1 GOTO\n", false, "", 0},
      {"goto x\n", false, "", 0},
      {"EN_EVT 3, handler \n", true, "handler", 10},
      {"EN_EVT 3 handler\n", false, "", 0},
      {"a, EN_EVT 3 handler\n", false, "", 0},
      {"GOSUB a : GOTO b\n", true, "a", 6},
      {"EN_EVT 3,   ", true, "", 12},
  };
  for (const SCase& c : cases) {
    std::string target = "untouched";
    int position = -5;
    EXPECT_EQ(c.found, CBasicProgram::FindJumpTarget(c.line, target, position)) << c.line;
    EXPECT_EQ(c.found ? c.target : "untouched", target) << c.line;
    EXPECT_EQ(c.found ? c.position : -5, position) << c.line;
  }
}

TEST(BasicDownload, OffsetsOfDownloadLines) {
  CBasicProgram p;
  EXPECT_EQ(-1, p.GetDownloadLineOffset(1));
  EXPECT_EQ(0, p.GetDownloadLineAtOffset(0));
  ASSERT_TRUE(p.Load("a\n' comment\nbb\n", ""));
  EXPECT_EQ(0, p.GetDownloadLineOffset(1));
  EXPECT_EQ(2, p.GetDownloadLineOffset(2));
  EXPECT_EQ(-1, p.GetDownloadLineOffset(3));
  EXPECT_EQ(-1, p.GetDownloadLineOffset(0));
  EXPECT_EQ(1, p.GetDownloadLineAtOffset(-3));
  EXPECT_EQ(1, p.GetDownloadLineAtOffset(0));
  EXPECT_EQ(1, p.GetDownloadLineAtOffset(1));
  EXPECT_EQ(2, p.GetDownloadLineAtOffset(2));
  EXPECT_EQ(2, p.GetDownloadLineAtOffset(5));
  EXPECT_EQ(-1, p.GetDownloadLineAtOffset(6));
}

TEST(BasicDownload, FunctionCallFields) {
  CBasicProgram p;
  p.functions = {{"g", 0, 0, 0, 0}, {"h", 0, 0, 0, 0}, {"f", 0, 2, 1, 812}};
  struct SCase {
    std::string text;
    bool ok;
    std::string out;
    std::string message;
  };
  const SCase cases[] = {
      {"x = f (a, b)\n", true, "x = FUNC 00003 03 (a, b)\n", ""},
      {"x = f((1), 2)\n", true, "x = FUNC 00003 03((1), 2)\n", ""},
      {"x = f(a)\n", false, "x = f(a)\n", "Unexpected number of parameters"},
      {"x = f a\n", false, "x = f a\n", "Brackets not set"},
      {"x = f(a, (b)\n", false, "x = f(a, (b)\n", "Brackets not set"},
      {"FUNCTION f(_a,_b)\n", true, "FUNCTION f(_a,_b)\n", ""},
      {"x=f(1,2)\n", true, "x=f(1,2)\n", ""},
      {"y = h() + g( )\n", false, "y = h() + g( )\n", "Unexpected number of parameters"},
      {"y = h() + f(1,,2)\n", true, "y = FUNC 00002 00() + FUNC 00003 03(1,,2)\n", ""},
  };
  for (const SCase& c : cases) {
    std::string text = c.text;
    p.lastError.clear();
    EXPECT_EQ(c.ok, p.RewriteFunctionCalls(text)) << c.text;
    EXPECT_EQ(c.out, text) << c.text;
    EXPECT_EQ(c.message, p.lastError) << c.text;
  }
  std::string field = "x = FUNC 00003 03 (a, b)\n";
  p.ResolveFunctionOffsets(field);
  EXPECT_EQ("x = FUNC 00812 03 (a, b)\n", field);
  std::string unknown = "x = FUNC 00009 01(a) + FUNC 00003 03(a, b)\n";
  p.ResolveFunctionOffsets(unknown);
  EXPECT_EQ("x = FUNC 00009 01(a) + FUNC 00003 03(a, b)\n", unknown);
}

TEST(BasicDownload, FunctionNamedFuncEnds) {
  CBasicProgram p;
  p.functions = {{"FUNC", 0, 1, 0, 0}};
  std::string text = "x = FUNC (1) + FUNC (2)\n";
  EXPECT_TRUE(p.RewriteFunctionCalls(text));
  EXPECT_EQ("x = FUNC 00001 01 (1) + FUNC 00001 01 (2)\n", text);
}

TEST(BasicDownload, BuildWithLabelsAndFunctions) {
  const std::string program =
      "DIM speed\n"                   // dropped
      ":loop   \n"
      "speed = Ramp(speed, 2)\n"
      "IF speed < 100 THEN GOTO loop\n"
      "GOSUB done\n"
      "END\n"
      "FUNCTION Ramp(v, k)\n"  // download offset 76
      "DIM t\n"
      "t = v * k\n"
      "RETURN t\n"
      "ENDF\n"
      ":done\n"
      "RETURN\n";
  CBasicProgram p;
  std::string download;
  ASSERT_TRUE(p.BuildDownload(program, "", download));
  const std::string expected =
      ":loop\n"
      "#a = FUNC 00076 03(#a, 2)\n"
      "IF #a < 100 THEN GOTO 00000\n"
      "GOSUB 00125\n"
      "END\n"
      "FUNCTION Ramp(_a,_b)\n"
      "_c = _a * _b\n"
      "RETURN _c\n"
      "ENDF\n"
      ":done\n"
      "RETURN\n";
  EXPECT_EQ(expected, download);
  ASSERT_EQ(1u, p.functions.size());
  EXPECT_EQ(76, p.functions[0].headerOffset);
}

TEST(BasicDownload, TitleLineComesFirst) {
  const SBuild b = Build("GOTO x\n:x\n", "a.bas, 01.02.2024");
  ASSERT_TRUE(b.ok);
  EXPECT_EQ("REM <File: a.bas, 01.02.2024>\nGOTO 00041\n:x\n", b.download);
  EXPECT_TRUE(Build("' nothing\nDIM a\n").download.empty());
  EXPECT_EQ("REM <File: t>\n", Build("' nothing\n", "t").download);
}

TEST(BasicDownload, BuildFailures) {
  struct SCase {
    std::string text;
    std::string message;
    std::string file;
    int line;
  };
  const SCase cases[] = {
      {"x = 1\n:loop\nGOTO loop\n:loop\n", "Multiple label definition", "", 4},
      {"x = 1\nGOTO nowhere\n", "Label not found", "", 2},
      {"GOTO Loop\n:loop\n", "Label not found", "", 1},
      {"GOTO loop\n:loop x = 1\n", "Label not found", "", 1},
      {"GOTO 10\n", "Label not found", "", 1},
      {"REM <Included: m.bi>\r\n\r\nGOTO nowhere\r\n\r\nREM <EndIncluded>\r\nx = 1\n", "Label not found", "m.bi", 2},
      {"FUNCTION f(a)\nENDF\nx = f(1, 2)\n", "Unexpected number of parameters", "", 3},
      {"DIM 1x\nGOTO nowhere\n", "Invalid name", "", 1},
  };
  for (const SCase& c : cases) {
    const SBuild b = Build(c.text);
    EXPECT_FALSE(b.ok) << c.text;
    EXPECT_TRUE(b.download.empty()) << c.text;
    EXPECT_EQ(c.message, b.message) << c.text;
    EXPECT_EQ(c.file, b.file) << c.text;
    EXPECT_EQ(c.line, b.line) << c.text;
  }
  // Duplicate labels that no jump names are no error.
  EXPECT_TRUE(Build(":a\n:a\n").ok);
}

TEST(BasicDownload, OffsetsBeyondFiveDigitsAreRefused) {
  // 99 bytes a line: the label lies beyond byte 99999.
  std::string text = "GOTO far\n";
  for (int i = 0; i < 1100; ++i) text += "x = " + std::string(94, '1') + "\n";
  text += ":far\n";
  SBuild b = Build(text);
  EXPECT_FALSE(b.ok);
  EXPECT_EQ("Program too long for the download format", b.message);
  EXPECT_EQ(1, b.line);

  // The same program with its label near the start builds.
  std::string near = "GOTO far\n:far\n";
  for (int i = 0; i < 1100; ++i) near += "x = " + std::string(94, '1') + "\n";
  b = Build(near);
  EXPECT_TRUE(b.ok) << b.message;
  EXPECT_EQ(0u, b.download.find("GOTO 00011\n"));

  // A function whose header lies beyond the field is refused at its call.
  std::string call = "x = F()\n";
  for (int i = 0; i < 1100; ++i) call += "x = " + std::string(94, '1') + "\n";
  call += "FUNCTION F()\nENDF\n";
  b = Build(call);
  EXPECT_FALSE(b.ok);
  EXPECT_EQ("Program too long for the download format", b.message);
  EXPECT_EQ(1, b.line);
}

TEST(BasicDownload, RemarkLinesHoldNoJumpsOrCalls) {
  // The words of a REM line are left as they are; the program around them builds.
  const std::string remarks[] = {
      "REM then GOTO X\n",
      "REM FUNC abcde\n",
      "REM FUNC 00001 01\n",
      "REM Twice(later) or Twice without brackets\n",
      "REM EN_EVT 3, nowhere\n",
      "  REM GOSUB 7\n",
  };
  for (const std::string& remark : remarks) {
    const std::string program = remark + "x = Twice(2)\nEND\nFUNCTION Twice(v)\nRETURN v * 2\nENDF\n";
    const SBuild b = Build(program);
    ASSERT_TRUE(b.ok) << remark << b.message;
    const size_t first = remark.find_first_not_of(' ');
    EXPECT_EQ(0u, b.download.find(remark.substr(first))) << remark;
    EXPECT_NE(std::string::npos, b.download.find("x = FUNC ")) << remark;
  }
  // The header line names the file: a name with GOTO in it is no jump either.
  CBasicProgram p;
  std::string download;
  ASSERT_TRUE(p.BuildDownload("x = 1\n", "GOTO Axis.bas,1.1.2026", download));
  EXPECT_EQ("REM <File: GOTO Axis.bas,1.1.2026>\nx = 1\n", download);
}

TEST(BasicMapping, SourceLinesAndOffsets) {
  CBasicProgram p;
  EXPECT_EQ(-1, p.GetOffsetOfLine(1));
  std::string file = "x";
  EXPECT_EQ(-1, p.GetLineOfOffset(0, file));
  EXPECT_EQ("x", file);
  const std::string text =
      "REM <Included: m.bi>\n"  // offset 0
      "m = 1\n"                 // 21
      "REM <EndIncluded>\n"     // 27
      "' comment\n"             // main line 1
      "\n"
      "#DEFINE K 5\n"
      "DIM g\n"
      "a = 1\n"          // main line 5, offset 45
      "FUNCTION f(p)\n"  // 51
      "b = p\n"          // 66
      "ENDF\n";          // 73, ends at 78
  ASSERT_TRUE(p.Load(text, ""));
  for (int line : {1, 2, 3, 4}) EXPECT_EQ(-1, p.GetOffsetOfLine(line)) << line;
  EXPECT_EQ(45, p.GetOffsetOfLine(5));
  EXPECT_EQ(73, p.GetOffsetOfLine(8));

  EXPECT_EQ(1, p.GetLineOfOffset(22, file));
  EXPECT_EQ("m.bi", file);
  EXPECT_EQ(5, p.GetLineOfOffset(45, file));
  EXPECT_EQ("", file);
  EXPECT_EQ(8, p.GetLineOfOffset(78, file));
  EXPECT_EQ(-1, p.GetLineOfOffset(79, file));

  EXPECT_EQ("", p.GetSourceLineText(45));
  EXPECT_EQ("f", p.GetSourceLineText(51));
  EXPECT_EQ("f", p.GetSourceLineText(67));
  EXPECT_EQ("", p.GetSourceLineText(74));
  EXPECT_EQ("", p.GetSourceLineText(500));
}
