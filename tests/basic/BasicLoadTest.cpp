// The line table and its two passes: definitions, declarations, language
// levels, aliases and definition values; the questions asked after a load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CBasicProgram.h"

namespace {

struct SRow {
  int fileLine;
  int downloadLine;
  std::string downloadText;
  std::string file;
  int indent;
};

std::vector<SRow> Rows(const CBasicProgram& p) {
  std::vector<SRow> rows;
  for (const SSourceLine& l : p.lines) rows.push_back({l.fileLine, l.downloadLine, l.downloadText, l.file, l.indent});
  return rows;
}

bool operator==(const SRow& a, const SRow& b) {
  return a.fileLine == b.fileLine && a.downloadLine == b.downloadLine && a.downloadText == b.downloadText &&
         a.file == b.file && a.indent == b.indent;
}

std::ostream& operator<<(std::ostream& os, const SRow& r) {
  return os << "{" << r.fileLine << ", " << r.downloadLine << ", \"" << r.downloadText << "\", \"" << r.file << "\", "
            << r.indent << "}";
}

// Loads one line after the given setup lines; returns its download text and the message.
struct SLineResult {
  bool ok;
  std::string download;
  std::string message;
};

SLineResult LoadLast(const std::string& setup, const std::string& line, int level = 3) {
  CBasicProgram p;
  p.AddKeyword("GOTO");
  p.SetLanguageLevel(level);
  const bool ok = p.Load(setup + line, "");
  std::string message, file;
  int errorLine = 0;
  p.GetLastError(message, file, errorLine);
  return {ok, p.lines.empty() ? std::string() : p.lines.back().downloadText, message};
}

}  // namespace

TEST(BasicLoad, SplitTokens) {
  std::vector<SToken> t;
  SplitTokens("  GOTO  lbl\n", " \t\r\n", t);
  ASSERT_EQ(2u, t.size());
  EXPECT_EQ("GOTO", t[0].text);
  EXPECT_EQ(2, t[0].position);
  EXPECT_EQ("lbl", t[1].text);
  EXPECT_EQ(8, t[1].position);
  SplitTokens("", " ", t);
  EXPECT_TRUE(t.empty());
  SplitTokens(" \t ", " \t", t);
  EXPECT_TRUE(t.empty());
  SplitTokens("a b", "", t);
  ASSERT_EQ(1u, t.size());
  EXPECT_EQ("a b", t[0].text);
}

TEST(BasicLoad, LineTable) {
  struct SCase {
    std::string text;
    std::string title;
    std::vector<SRow> rows;
  };
  const SCase cases[] = {
      {"", "", {}},
      {"", "a.bas, 01.02.2024", {{0, 1, "REM <File: a.bas, 01.02.2024>\n", "", 0}}},
      {"x = 1 ' set x\n", "", {{1, 1, "x = 1\n", "", 0}}},
      {"\t  y = 2", "", {{1, 1, "y = 2\n", "", 3}}},
      {"\n' only a comment\n", "", {{1, 0, "", "", -1}, {2, 0, "", "", -1}}},
      {"a = 1\r\nb = 2\r\n", "", {{1, 1, "a = 1\n", "", 0}, {2, 2, "b = 2\n", "", 0}}},
      {"a = 1\rb = 2\r", "", {{1, 1, "a = 1\rb = 2\n", "", 0}}},
      {"REM <Included: a.bi>\nz = 1\nREM <EndIncluded>\n#INCLUDE \"a.bi\"\ny = 2\n",
       "",
       {{0, 1, "REM <Included: a.bi>\n", "a.bi", 0},
        {1, 2, "z = 1\n", "a.bi", 0},
        {0, 3, "REM <EndIncluded>\n", "", 0},
        {1, 0, "", "", 0},
        {2, 4, "y = 2\n", "", 0}}},
      // Markers count only where they open a line: inside a comment they are the user's words.
      {"x = 1 'REM <Included: b.bi> tail\ny = 2 ' REM <EndIncluded>\n",
       "",
       {{1, 1, "x = 1\n", "", 0}, {2, 2, "y = 2\n", "", 0}}},
      // A start marker without its closing bracket names the rest of the line.
      {"REM <Included: c.bi\nq = 1\n", "", {{0, 1, "REM <Included: c.bi>\n", "c.bi", 0}, {1, 2, "q = 1\n", "c.bi", 0}}},
  };
  for (const SCase& c : cases) {
    CBasicProgram p;
    EXPECT_TRUE(p.Load(c.text, c.title)) << c.text;
    EXPECT_EQ(c.rows, Rows(p)) << c.text;
  }
}

TEST(BasicLoad, FirstRefusedLineIsRecorded) {
  CBasicProgram p;
  EXPECT_FALSE(p.Load("a = 1\nDIM 1x\nFUNCTION f\n", ""));
  std::string message, file;
  int line = 0;
  ASSERT_TRUE(p.GetLastError(message, file, line));
  EXPECT_EQ("Invalid name", message);
  EXPECT_EQ(2, line);
  EXPECT_EQ("", file);
  EXPECT_FALSE(p.GetLastError(message, file, line));
  EXPECT_EQ(2, p.lastErrorLine);

  // An error in an include file is placed in that file.
  p.SetLanguageLevel(1);
  EXPECT_FALSE(p.Load("REM <Included: m.bi>\nx = 1\nDELAY 5\nREM <EndIncluded>\n", ""));
  ASSERT_TRUE(p.GetLastError(message, file, line));
  EXPECT_EQ("Not supported in this firmware version", message);
  EXPECT_EQ("m.bi", file);
  EXPECT_EQ(2, line);

  // A later clean load leaves the error where it was.
  p.SetLanguageLevel(3);
  p.lastError = "kept";
  EXPECT_TRUE(p.Load("x = 1\n", ""));
  EXPECT_EQ("kept", p.lastError);
}

TEST(BasicLoad, DefinitionsDeclarationsAndLevels) {
  struct SCase {
    std::string setup;
    std::string line;
    int level;
    bool ok;
    std::string download;
    std::string message;
  };
  const SCase cases[] = {
      {"", "#DEFINE MAXSPEED 3000 ", 3, true, "", ""},
      {"", "#DEFINE X", 3, true, "", ""},
      {"", "#DEFINE 1ST 10", 3, false, "", "Invalid name"},
      {"", "DIM speed = 100", 3, true, "#a = 100\n", ""},
      {"", "DIM speed(10)", 3, true, "", ""},
      {"", "DIM a, b", 3, false, "", "Invalid name"},
      {"", "DIM GOTO", 3, false, "", "Invalid name"},
      {"", "DIM Goto", 3, true, "", ""},
      {"", "DIM x.y", 3, true, "", ""},
      {"", "DO", 1, false, "DO\n", "Not supported in this firmware version"},
      {"", "DELAY 10", 1, false, "DELAY 10\n", "Not supported in this firmware version"},
      {"", "DIM x", 1, false, "", "Not supported in this firmware version"},
      {"", "FUNCTION f()", 1, false, "FUNCTION f()\n", "Not supported in this firmware version"},
      {"", "ERROR 5", 2, false, "ERROR 5\n", "Not supported in this firmware version"},
      {"", "EVENT 5", 2, false, "EVENT 5\n", "Not supported in this firmware version"},
      {"", "RESET", 2, false, "RESET\n", "Not supported in this firmware version"},
      {"", "RESET", 3, true, "RESET\n", ""},
      {"", "FUNCTION f", 3, false, "FUNCTION f\n", "Brackets not set"},
      {"", "FUNCTION f(a", 3, false, "FUNCTION f(a\n", "Brackets not set"},
      {"", "FUNCTION f(a, 2b)", 3, false, "FUNCTION f(_a,_b)\n", "Invalid name"},
      {"", "FUNCTION 2f(a)", 3, false, "FUNCTION 2f(_a)\n", "Invalid name"},
      {"", "#INCLUDE \"a.bi\"", 3, true, "", ""},
      {"", "dim x", 3, true, "dim x\n", ""},
  };
  for (const SCase& c : cases) {
    const SLineResult r = LoadLast(c.setup, c.line, c.level);
    EXPECT_EQ(c.ok, r.ok) << c.line;
    EXPECT_EQ(c.download, r.download) << c.line;
    EXPECT_EQ(c.message, r.message) << c.line;
  }
}

TEST(BasicLoad, TwentySeventhVariableOfAScope) {
  std::string text;
  for (int i = 0; i < 27; ++i) text += "DIM v" + std::to_string(i) + "\n";
  CBasicProgram p;
  EXPECT_FALSE(p.Load(text, ""));
  ASSERT_EQ(27u, p.variables.size());
  EXPECT_EQ("#z", p.variables[25].alias);
  EXPECT_EQ(27, p.lastErrorLine);
  EXPECT_EQ("Max. variable memory reached", p.lastError);
}

TEST(BasicLoad, AliasesDefinitionsAndScopes) {
  CBasicProgram p;
  const std::string text =
      "DIM speed\n"
      "#DEFINE LIMIT 3000\n"
      "#DEFINE FAST LIMIT*2\n"
      "#DEFINE LIMIT 4000\n"
      "FUNCTION calc(x, y)\n"
      "DIM t\n"
      "t = x + y + speed\n"
      "ENDF\n"
      "speed = speed + 1\n"
      "x = FAST\n"
      "speedy = 1\n"
      "PRINT \" speed \"\n";
  ASSERT_TRUE(p.Load(text, ""));
  std::vector<std::string> downloads;
  std::vector<std::string> scopes;
  for (const SSourceLine& l : p.lines) {
    downloads.push_back(l.downloadText);
    scopes.push_back(l.scope);
  }
  EXPECT_EQ((std::vector<std::string>{"", "", "", "", "FUNCTION calc(_a,_b)\n", "", "_c = _a + _b + #a\n", "ENDF\n",
                                      "#a = #a + 1\n", "x = 4000*2\n", "speedy = 1\n", "PRINT \" #a \"\n"}),
            downloads);
  EXPECT_EQ((std::vector<std::string>{"", "", "", "", "calc", "calc", "calc", "", "", "", "", ""}), scopes);
  ASSERT_EQ(1u, p.functions.size());
  EXPECT_EQ("calc", p.functions[0].name);
  EXPECT_EQ(1, p.functions[0].headerLine);
  EXPECT_EQ(2, p.functions[0].parameterCount);
  EXPECT_EQ(1, p.functions[0].localCount);
  ASSERT_EQ(4u, p.variables.size());
  EXPECT_EQ("speed", p.variables[0].name);
  EXPECT_EQ("y", p.variables[1].name);
  EXPECT_EQ("_b", p.variables[1].alias);
  EXPECT_EQ("x", p.variables[2].name);
  EXPECT_EQ("_a", p.variables[2].alias);
  EXPECT_EQ("t", p.variables[3].name);
  EXPECT_EQ("_c", p.variables[3].alias);

  // speed = speed + 1 is download line 4: records at columns 0 and 5, from source columns 0 and 8.
  int start = -1, length = -1;
  struct SMap {
    int column, start, length;
  };
  for (const SMap& m : {SMap{0, 0, 5}, SMap{5, 8, 5}, SMap{3, 0, 17}, SMap{7, 13, 4}}) {
    ASSERT_TRUE(p.MapSubstitutedColumn(4, m.column, start, length)) << m.column;
    EXPECT_EQ(m.start, start) << m.column;
    EXPECT_EQ(m.length, length) << m.column;
  }
  start = length = -7;
  EXPECT_FALSE(p.MapSubstitutedColumn(6, 0, start, length));
  EXPECT_EQ(-7, start);

  std::vector<std::string> names;
  p.GetCompletionList("", names);
  ASSERT_EQ(27u, names.size());
  EXPECT_EQ("speed", names[0]);
  EXPECT_EQ("a", names[1]);
  names.clear();
  p.GetCompletionList("calc", names);
  ASSERT_EQ(30u, names.size());
  EXPECT_EQ((std::vector<std::string>{"speed", "y\\calc", "x\\calc", "t\\calc", "a"}),
            std::vector<std::string>(names.begin(), names.begin() + 5));

  EXPECT_EQ(32, p.GetVariableIndex("", "speed"));
  EXPECT_EQ(-126, p.GetVariableIndex("calc", "t"));
  EXPECT_EQ(-128, p.GetVariableIndex("calc", "x"));
  EXPECT_EQ(10, p.GetVariableIndex("", "k"));
  // A name the program does not know has no number: it must never stand for variable a.
  EXPECT_FALSE(p.GetVariableIndex("calc", "speed").has_value());
  EXPECT_FALSE(p.GetVariableIndex("", "K").has_value());
  EXPECT_FALSE(p.GetVariableIndex("", "count").has_value());
  EXPECT_FALSE(p.GetVariableIndex("", "").has_value());
}

TEST(BasicLoad, HeaderRewriteFailures) {
  CBasicProgram broken;
  EXPECT_FALSE(broken.Load("FUNCTION calc)(\n", ""));
  EXPECT_EQ("Brackets not set", broken.lastError);
  EXPECT_EQ("FUNCTION calc)(\n", broken.lines[0].downloadText);

  // 20 parameters and 7 declared variables do not fit the 26 letters of a scope.
  std::string text = "FUNCTION big(";
  for (int i = 0; i < 20; ++i) text += (i ? ",p" : "p") + std::to_string(i);
  text += ")\n";
  for (int i = 0; i < 7; ++i) text += "DIM l" + std::to_string(i) + "\n";
  CBasicProgram p;
  EXPECT_FALSE(p.Load(text + "ENDF\n", ""));
  EXPECT_EQ("Max. variable memory reached", p.lastError);
  EXPECT_EQ(1, p.lastErrorLine);
  EXPECT_TRUE(p.functions.empty());
}

TEST(BasicLoad, RecursiveDefinitionIsRefusedInsteadOfGrowingForever) {
  for (const char* text : {"#DEFINE A A+1\nx = A\n", "#DEFINE A B\n#DEFINE B A\nx = A\n", "#DEFINE A A A\nx = A\n"}) {
    CBasicProgram p;
    EXPECT_FALSE(p.Load(text, "")) << text;
    EXPECT_EQ("Recursive definition", p.lastError) << text;
    EXPECT_EQ(2 + (std::string(text).find("#DEFINE B") != std::string::npos), p.lastErrorLine) << text;
  }
  // A long line of names that swap forever ends just as well, and soon.
  std::string wide = "#DEFINE A B\n#DEFINE B A\nx = A";
  for (int i = 0; i < 1000; ++i) wide += " + A";
  CBasicProgram swapped;
  EXPECT_FALSE(swapped.Load(wide + "\n", ""));
  EXPECT_EQ("Recursive definition", swapped.lastError);

  CBasicProgram p;
  EXPECT_TRUE(p.Load("#DEFINE A B\n#DEFINE B 5\nx = A + A\n", ""));
  EXPECT_EQ("x = 5 + 5\n", p.lines.back().downloadText);
}

TEST(BasicLoad, ErrorTexts) {
  EXPECT_EQ("No error", CBasicProgram::GetErrorText(0));
  EXPECT_EQ("Division by 0", CBasicProgram::GetErrorText(11));
  EXPECT_EQ("RETURN while not in SUB or function", CBasicProgram::GetErrorText(18));
  for (int code : {19, 25, 1000, -1}) EXPECT_EQ("Code " + std::to_string(code), CBasicProgram::GetErrorText(code));
}
