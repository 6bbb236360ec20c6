// Jumps and calls as byte offsets: the download text, its failures, and the
// mapping between download offsets and source lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CBasicProgram.h"
#include "ConvertToNumber.h"
#include "LineOffsets.h"

namespace {

// Builds small programs through CBasicProgram and compares the download text byte for byte, or,
// when the build fails, the message, file and line. Labels, calls and jumps are tested first on
// single lines and then in whole builds, where a label name turns into a five-digit byte offset
// and a function name into a fixed-width call field. A call is handled in two steps:
// RewriteFunctionCalls puts in the function's number, then ResolveFunctionOffsets exchanges it for
// the offset of the function's header. The last tests go the opposite way, from offsets back to
// files and lines. Expected offsets count rewritten text, so a change in any rewrite shifts the
// numbers behind it.
struct SBuild {
  bool ok;
  std::string download;
  std::string message;
  std::string file;
  // Counted within the file named beside it, from 1; a successful build is expected to give 0.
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

// The position is the 0-based index of the target's first character: in "IF a THEN GOTO end1" the
// word GOTO starts at 10 and its target at 15. The first jump on a line wins, keywords are case
// sensitive, and EN_EVT needs its comma. An event line that ends after the comma still counts,
// with an empty target at the line's length, 12.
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
    // Values no search would give: a line without a jump must leave both outputs exactly as the
    // caller set them.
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

// The table a build makes once answers every offset and line as the walk of the line table.
TEST(BasicDownload, OffsetTableAnswersAsTheWalk) {
  CBasicProgram p;
  for (const std::string& text : {std::string(), std::string("a\n' comment\nbb\n"),
                                  std::string("x = 1\n\nREM <Included: m.bi>\nGOTO a\nREM <EndIncluded>\n:a\n")}) {
    ASSERT_TRUE(p.Load(text, "t")) << text;
    // The table is made from the lines of the loaded program, so it has to be built after Load and
    // again for each text.
    const CLineOffsets offsets(p.lines);
    // Both ranges begin below the first valid value, so the answers outside the text are compared
    // as well as those inside it.
    for (int line = -1; line < 8; ++line) EXPECT_EQ(p.GetDownloadLineOffset(line), offsets.OffsetOf(line)) << line;
    for (int offset = -3; offset < 60; ++offset)
      EXPECT_EQ(p.GetDownloadLineAtOffset(offset), offsets.LineAt(offset)) << text << offset;
  }
  const CLineOffsets none(std::vector<SSourceLine>{});
  EXPECT_EQ(0, none.LineAt(0));
  EXPECT_EQ(-1, none.LineAt(1));
  EXPECT_EQ(-1, none.OffsetOf(1));
}

// A call field is FUNC, the function's place in the list counted from 1, and its parameters plus
// local variables. The function f is third, with 2 parameters and 1 local, which gives "FUNC 00003
// 03". A failed rewrite leaves the text untouched, even where an earlier call on the line was
// good, as in "h() + g( )".
TEST(BasicDownload, FunctionCallFields) {
  CBasicProgram p;
  // The last three numbers are the parameter count, the count of local variables and the header's
  // offset; 812 is used further down when the field is resolved.
  p.functions = {{"g", 0, 0, 0, 0}, {"h", 0, 0, 0, 0}, {"f", 0, 2, 1, 812}};
  struct SCase {
    std::string text;
    bool ok;
    std::string out;
    std::string message;
  };
  // Arguments are counted between commas: a lone blank in the brackets is one argument, while the
  // gap in "f(1,,2)" adds none, so that call passes with two. A header line stays as it is, and so
  // does "x=f(1,2)", where no blank stands before the name.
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
    // The same program serves all rows, so an error left from the row before would be taken for
    // this row's.
    p.lastError.clear();
    EXPECT_EQ(c.ok, p.RewriteFunctionCalls(text)) << c.text;
    EXPECT_EQ(c.out, text) << c.text;
    EXPECT_EQ(c.message, p.lastError) << c.text;
  }
  std::string field = "x = FUNC 00003 03 (a, b)\n";
  p.ResolveFunctionOffsets(field);
  EXPECT_EQ("x = FUNC 00812 03 (a, b)\n", field);
  // There is no ninth function, so the field stays, and the valid one behind it stays too:
  // resolving ends at the first number that is not in the list.
  std::string unknown = "x = FUNC 00009 01(a) + FUNC 00003 03(a, b)\n";
  p.ResolveFunctionOffsets(unknown);
  EXPECT_EQ("x = FUNC 00009 01(a) + FUNC 00003 03(a, b)\n", unknown);
}

// The field put in for this function begins with the function's own name. The search has to go on
// behind the inserted field; started again at its beginning, it would find FUNC each time and
// never finish.
TEST(BasicDownload, FunctionNamedFuncEnds) {
  CBasicProgram p;
  p.functions = {{"FUNC", 0, 1, 0, 0}};
  std::string text = "x = FUNC (1) + FUNC (2)\n";
  EXPECT_TRUE(p.RewriteFunctionCalls(text));
  EXPECT_EQ("x = FUNC 00001 01 (1) + FUNC 00001 01 (2)\n", text);
}

// Offsets are taken from the rewritten lines. The lines before the function take 6, 26, 28, 12 and
// 4 bytes, so its header is at 76; header and body add 21, 13, 10 and 5, which puts :done at 125.
// Blanks behind a label are dropped, the global variable becomes #a, and the parameters and the
// local become _a, _b and _c.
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

// Programs of every kind of jump, call and failure build into the texts and errors they gave
// when each jump walked the whole line table.
TEST(BasicDownload, BuildsOfATableOfPrograms) {
  struct SProgramCase {
    const char* name;
    std::string text;
    std::string title;
  };
  // Paired by index with the expected results below, so a new program needs its result at the same
  // place. The call on a jump line shows why field widths are fixed: with both fields in, its
  // first line is 40 bytes long, which puts :Far at 46 and the function at 51, whatever the digits
  // are.
  const SProgramCase programs[] = {
      {"labels, jumps and calls",
       "DIM speed\n:loop   \nspeed = Ramp(speed, 2)\nIF speed < 100 THEN GOTO loop\nGOSUB done\nEND\n"
       "FUNCTION Ramp(v, k)\nDIM t\nt = v * k\nRETURN t\nENDF\n:done\nRETURN\n", ""},
      {"events, both ends of the text", "EN_EVT 2, OnEvt\n:OnEvt\nx = 1\nRET_EVT\nGOTO OnEvt\n", "a.bas, 1.1.2026"},
      {"an empty event target finds a bare colon", "EN_EVT 3,   \n:\nx = 1\n", ""},
      {"a call on a jump line", "IF Twice(1) > 1 THEN GOTO Far\nx = 2\n:Far\nFUNCTION Twice(v)\nRETURN v * 2\nENDF\n", ""},
      {"nested calls split at every comma",
       "x = Add(Add(1, 2), Mul(3, 4))\nEND\nFUNCTION Add(a, b)\nDIM s\ns = a + b\nRETURN s\nENDF\n"
       "FUNCTION Mul(a, b)\nDIM p\nDIM q\np = a * b\nRETURN p\nENDF\n", "t"},
      {"a function called FUNC", "x = FUNC (1) + FUNC (2)\nFUNCTION FUNC(v)\nRETURN v\nENDF\n", ""},
      {"jump targets as digits", "GOTO 10\n:10\n", ""},
      {"a label used from an include",
       "REM <Included: m.bi>\r\n:Lib\r\nRETURN\r\nREM <EndIncluded>\r\nGOSUB Lib\nEND\n", ""},
      {"remarks keep their words", "REM GOTO nowhere\nGOTO x\n:x\n", ""},
      {"the second definition is named", "GOTO a\n:a\nx = 1\n:a\n", ""},
      {"a label defined twice, later used", ":a\n:a\nx = 1\nGOTO a\n", ""},
      {"a missing label in an include",
       "x = 1\nREM <Included: inc.bi>\r\nGOTO Gone\r\nREM <EndIncluded>\r\n", ""},
      {"a call with the wrong count", "FUNCTION f(a)\nENDF\nGOTO L\n:L\nx = f(1, 2)\n", ""},
      {"labels with a statement behind do not count", "GOTO L\n:L x = 1\n", ""},
      {"only declarations", "' nothing\nDIM a\n", "t"},
  };
  struct SExpected {
    bool ok;
    std::string download;
    std::string message;
    std::string file;
    int line;
  };
  const SExpected expected[] = {
      {true, ":loop\n#a = FUNC 00076 03(#a, 2)\nIF #a < 100 THEN GOTO 00000\nGOSUB 00125\nEND\nFUNCTION Ramp(_a,_b)\n_c = _a * _b\nRETURN _c\nENDF\n:done\nRETURN\n", "", "", 0},
      {true, "REM <File: a.bas, 1.1.2026>\nEN_EVT 2, 00044\n:OnEvt\nx = 1\nRET_EVT\nGOTO 00044\n", "", "", 0},
      {true, "EN_EVT 3,00015\n:\nx = 1\n", "", "", 0},
      {true, "IF FUNC 00051 01(1) > 1 THEN GOTO 00046\nx = 2\n:Far\nFUNCTION Twice(_a)\nRETURN _a * 2\nENDF\n", "", "", 0},
      {false, "", "Unexpected number of parameters", "", 1},
      {true, "x = FUNC 00042 01 (1) + FUNC 00042 01 (2)\nFUNCTION FUNC(_a)\nRETURN _a\nENDF\n", "", "", 0},
      {true, "GOTO 00011\n:10\n", "", "", 0},
      {true, "REM <Included: m.bi>\n:Lib\nRETURN\nREM <EndIncluded>\nGOSUB 00021\nEND\n", "", "", 0},
      {true, "REM GOTO nowhere\nGOTO 00028\n:x\n", "", "", 0},
      {false, "", "Multiple label definition", "", 4},
      {false, "", "Multiple label definition", "", 2},
      {false, "", "Label not found", "inc.bi", 1},
      {false, "", "Unexpected number of parameters", "", 5},
      {false, "", "Label not found", "", 1},
      {true, "REM <File: t>\n", "", "", 0},
  };
  // The loop below indexes both tables with one counter; a program without a result would
  // otherwise read past the end of the second table.
  static_assert(std::size(programs) == std::size(expected));
  for (size_t i = 0; i < std::size(programs); ++i) {
    SCOPED_TRACE(programs[i].name);
    const SBuild b = Build(programs[i].text, programs[i].title);
    EXPECT_EQ(expected[i].ok, b.ok);
    EXPECT_EQ(expected[i].download, b.download);
    EXPECT_EQ(expected[i].message, b.message);
    EXPECT_EQ(expected[i].file, b.file);
    EXPECT_EQ(expected[i].line, b.line);
  }
}

namespace {

// The line must bring its own line break, as the copies are joined without anything between them;
// a count of 0 gives an empty text.
std::string Lines(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

// The refusal goes on with the measured size and the limit, which the test adds itself.
const std::string kMemoryRefusal = "Program too large for the drive's program memory: at least ";

}  // namespace

// No text larger than the drive's program memory is built: the loaded lines are measured
// before any jump is resolved (the least size their rewrites can give), the rewritten ones
// after; names that become shorter fields still fit.
TEST(BasicDownload, TextsBeyondTheProgramMemoryAreRefused) {
  // 162 of these lines are 16038 bytes, which leaves 89 for a last line; "x = ", 84 digits and the
  // line break fill them exactly, to 16127.
  const std::string line99 = "x = " + std::string(94, '1') + "\n";  // 99 bytes
  const std::string label60(60, 'L');
  const std::string function40(40, 'F');
  struct SCase {
    const char* name;
    std::string text;
    bool ok;
    size_t size;  // of the download, or the least size named in the refusal
    int line;     // where the refusal is located
  };
  const SCase cases[] = {
      {"exactly the memory", Lines(162, line99) + "x = " + std::string(84, '1') + "\n", true, 16127, 0},
      {"one byte more", Lines(162, line99) + "x = " + std::string(85, '1') + "\n", false, 16128, 163},
      // A label of sixty characters becomes five digits at each of its jumps.
      {"long labels fit as fields", ":" + label60 + "\n" + Lines(1000, "GOTO " + label60 + "\n"), true, 62 + 11000, 0},
      // A forty-character name becomes a thirteen-character call field.
      {"long function names fit as fields",
       Lines(600, "x = " + function40 + "()\n") + "FUNCTION " + function40 + "()\nENDF\n", true,
       600 * 20 + 52 + 5, 0},
      // Short names grow into their fields: only the rewritten text is too large.
      {"calls that grow beyond", Lines(1000, "x = F()\n") + "FUNCTION F()\nENDF\n", false, 1000 * 20 + 13 + 5, 807},
      {"far jumps", "GOTO far\n" + Lines(1100, line99) + ":far\n", false, 11 + 1100 * 99 + 5, 164},
      {"forty thousand jumps", ":A\n" + Lines(40000, "GOTO A\n"), false, 3 + 40000 * 11, 1467},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SBuild b = Build(c.text);
    EXPECT_EQ(c.ok, b.ok) << b.message;
    if (c.ok) {
      EXPECT_EQ(c.size, b.download.size());
    } else {
      EXPECT_TRUE(b.download.empty());
      EXPECT_EQ(kMemoryRefusal + std::to_string(c.size) + " bytes, at most 16127 bytes", b.message);
      EXPECT_EQ(c.line, b.line);
    }
  }
  // A title counts: it goes to the drive with the program.
  const SBuild titled = Build(Lines(162, line99) + "x = " + std::string(84, '1') + "\n", "t");
  EXPECT_FALSE(titled.ok);
  EXPECT_EQ(163, titled.line);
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
    // Leading blanks do not reach the download, so the remark is looked for from its first other
    // character, and it must stand at the very start.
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

// The offsets noted beside the program count rewritten lines: "b = p" becomes "b = _a", 7 bytes
// with its break, so ENDF follows at 73. Offsets are asked for by lines of the main file, and a
// line that is not downloaded has none. In the other direction the line and its file come back
// together.
TEST(BasicMapping, SourceLinesAndOffsets) {
  CBasicProgram p;
  EXPECT_EQ(-1, p.GetOffsetOfLine(1));
  std::string file = "x";
  EXPECT_EQ(-1, p.GetLineOfOffset(0, file));
  // A failed lookup leaves the caller's file name alone.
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
  // The offset just behind the last byte still belongs to the last line; one further is outside.
  EXPECT_EQ(8, p.GetLineOfOffset(78, file));
  EXPECT_EQ(-1, p.GetLineOfOffset(79, file));

  // What comes back is the name of the function around the offset, not a line's text. It is given
  // from the header line on, and is empty in the main program, on the ENDF line and beyond the
  // end.
  EXPECT_EQ("", p.GetSourceLineText(45));
  EXPECT_EQ("f", p.GetSourceLineText(51));
  EXPECT_EQ("f", p.GetSourceLineText(67));
  EXPECT_EQ("", p.GetSourceLineText(74));
  EXPECT_EQ("", p.GetSourceLineText(500));
}
