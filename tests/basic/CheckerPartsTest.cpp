// Message codes, their translation and the hooks of the generated parser,
// seen before the export words them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CheckerEntry.h"
#include "CheckerMessages.h"
#include "SemanticChecks.h"

namespace {

struct SCode {
  int line;
  int column;
  int length;
  std::string code;
  bool operator==(const SCode&) const = default;
};

std::ostream& operator<<(std::ostream& os, const SCode& c) {
  return os << "{" << c.line << ", " << c.column << ", " << c.length << ", \"" << c.code << "\"}";
}

std::vector<SCode> Codes(const std::string& text) {
  CollectCheckerMessages(text.data(), static_cast<unsigned>(text.size()));
  std::vector<SCode> codes;
  for (const SCheckerMessage& m : CheckerMessages) codes.push_back({m.line, m.column, m.length, m.text});
  return codes;
}

std::string Translate(const std::string& code, int* kind = nullptr) {
  SCheckerMessage m;
  m.text = code;
  m.line = 4;
  m.column = 5;
  m.length = 6;
  TranslateCheckerMessage(m);
  EXPECT_EQ(4, m.line);
  EXPECT_EQ(5, m.column);
  EXPECT_EQ(6, m.length);
  if (kind) *kind = m.kind;
  return m.text;
}

}  // namespace

TEST(CheckerTranslation, EveryEntryOfTheTableAndTheSearchFromTheEnd) {
  struct SCase {
    const char* code;
    int kind;
    const char* text;
  };
  const SCase cases[] = {
      {"SYN", 1, "syntax error"},
      {"SYN1 IDENTIFIER", 1, "syntax error, unexpected IDENTIFIER"},
      {"SYN2 ARITH_ADD NEWLINE", 1, "syntax error, unexpected ARITH_ADD"},
      {"SYN3 THEN NEWLINE COMMENT", 1, "syntax error, unexpected THEN"},
      {"SYN4 GOTO NEWLINE COMMENT COMMA", 1, "syntax error, unexpected GOTO"},
      {"SYN5 IDENTIFIER NEWLINE COMMENT COMMA DOT", 1, "syntax error, unexpected IDENTIFIER"},
      {"SYN1 WARNING_ELSEIF", 2, "warning, did you mean ELSEIF?"},
      {"SYN2 WARNING_ELSEIF NEWLINE", 1, "syntax error, unexpected WARNING_ELSEIF"},
      {"NUM 4294967296", 1, "error, number too big (or too small)"},
      {"NUM 00000000001", 1, "error, number too big (or too small)"},
      {"ID_MULT Init", 1, "error, identifier \"Init\" is defined multiple times"},
      {"ID_NOTFOUND Homing", 1, "error, identifier \"Homing\" not found"},
      {"ID_NOTFOUND WHILE", 1, "error, missing LOOP or DO"},
      {"ID_NOTFOUND WHILE2", 1, "error, identifier \"WHILE2\" not found"},
      {"ID_NOTFOUND while", 1, "error, identifier \"while\" not found"},
      {"SYN1 $end", 1, "syntax error, unexpected end of file"},
      {"SYN2 $end NEWLINE", 1, "syntax error, unexpected end of file"},
      {"SYN3 $end NEWLINE COMMENT", 1, "syntax error, unexpected end of file"},
      {"SYN1 $undefined", 1, "syntax error, unexpected $undefined"},
      {"SYN1 ARITH_ADD", 1, "syntax error, unexpected \"+\""},
      {"SYN1 ARITH_SUB", 1, "syntax error, unexpected \"-\""},
      {"SYN1 ARITH_MULT", 1, "syntax error, unexpected \"*\""},
      {"SYN1 ARITH_DIV", 1, "syntax error, unexpected \"/\""},
      {"SYN1 ARITH_MOD", 1, "syntax error, unexpected \"%\""},
      {"SYN1 LOGIC_AND", 1, "syntax error, unexpected \"AND\""},
      {"SYN1 LOGIC_OR", 1, "syntax error, unexpected \"OR\""},
      {"SYN1 LOGIC_NOT", 1, "syntax error, unexpected \"NOT\""},
      {"SYN1 COMP_GT", 1, "syntax error, unexpected \">\""},
      {"SYN1 COMP_LT", 1, "syntax error, unexpected \"<\""},
      {"SYN1 COMP_EQ", 1, "syntax error, unexpected \"=\""},
      {"SYN1 COMP_NE", 1, "syntax error, unexpected \"<>\""},
      {"SYN1 COMP_GE", 1, "syntax error, unexpected \">=\""},
      {"SYN1 COMP_LE", 1, "syntax error, unexpected \"<=\""},
      {"SYN1 BITWISE_SHIFT_L", 1, "syntax error, unexpected \"<<\""},
      {"SYN1 BITWISE_SHIFT_R", 1, "syntax error, unexpected \">>\""},
      {"SYN1 BITWISE_OR", 1, "syntax error, unexpected \"|\""},
      {"SYN1 BITWISE_AND", 1, "syntax error, unexpected \"&\""},
      {"SYN1 BITWISE_NOT", 1, "syntax error, unexpected \"~\""},
      {"SYN1 BRACKET_OPEN", 1, "syntax error, unexpected \"(\""},
      {"SYN1 BRACKET_CLOSE", 1, "syntax error, unexpected \")\""},
      {"SYN1 COMMA", 1, "syntax error, unexpected \",\""},
      {"SYN1 DOT", 1, "syntax error, unexpected \".\""},
      {"SYN1 JUMPLABEL", 1, "syntax error, unexpected \":\""},
      {"SYN1 ARITH_NEG", 1, "syntax error, unexpected ARITH_NEG"},
      {"SYN1 BITWISE_XOR", 1, "syntax error, unexpected BITWISE_XOR"},
      // Unchanged: no entry matches the whole text.
      {"MEM", 1, "MEM"},
      {"NUM x", 1, "NUM x"},
      {"NUM $10", 1, "NUM $10"},
      {"NUM (", 1, "NUM ("},
  };
  for (const SCase& c : cases) {
    int kind = 0;
    EXPECT_EQ(c.text, Translate(c.code, &kind)) << c.code;
    EXPECT_EQ(c.kind, kind) << c.code;
  }
}

// A code carries the user's name or number whole: a name as long as a file holds is matched
// in one pass (no recursion per character) and shown cut to a readable length.
TEST(CheckerTranslation, HugeNamesAndNumbersAreTranslatedAndCut) {
  const std::string name(200000, 'N');
  const std::string digits(200000, '7');
  const std::string shown = std::string(64, 'N') + "...";
  struct SCase {
    std::string code;
    int kind;
    std::string text;
  };
  const SCase cases[] = {
      {"ID_NOTFOUND " + name, 1, "error, identifier \"" + shown + "\" not found"},
      {"ID_MULT " + name, 1, "error, identifier \"" + shown + "\" is defined multiple times"},
      {"NUM " + digits, 1, "error, number too big (or too small)"},
      {"SYN2 " + name + " NEWLINE", 1, "syntax error, unexpected " + shown},
      {"SYN2 $end " + name, 1, "syntax error, unexpected end of file"},
      {"ID_NOTFOUND " + std::string(64, 'x'), 1, "error, identifier \"" + std::string(64, 'x') + "\" not found"},
      // No entry takes these: the text stays, cut.
      {"NUM " + name, 1, "NUM " + std::string(252, 'N') + "..."},
      {"ID_NOTFOUND " + name + " x", 1, "ID_NOTFOUND " + std::string(244, 'N') + "..."},
      {"NUM " + std::string(251, 'a') + "\xC3\xA4", 1, "NUM " + std::string(251, 'a') + "..."},
  };
  for (const SCase& c : cases) {
    int kind = 0;
    EXPECT_EQ(c.text, Translate(c.code, &kind)) << c.code.substr(0, 40);
    EXPECT_EQ(c.kind, kind) << c.code.substr(0, 40);
  }
}

// The forms of the table, also where a text only nearly has them.
TEST(CheckerTranslation, TextsThatNearlyMatchAnEntry) {
  struct SCase {
    const char* code;
    const char* text;
  };
  const SCase cases[] = {
      {"SYN ", "SYN "},
      {"SYN1", "SYN1"},
      {"SYN1 ", "SYN1 "},
      {"SYN1 A B", "SYN1 A B"},
      {"SYN2 A", "SYN2 A"},
      {"SYN2 A  B", "SYN2 A  B"},
      {"SYN1 A-B", "SYN1 A-B"},
      {"SYN1 $undefined", "syntax error, unexpected $undefined"},
      {"SYN ARITH_ADD", "syntax error, unexpected \"+\""},
      {"SYN7 ARITH_ADD", "syntax error, unexpected \"+\""},
      {"SYN2 ARITH_ADD NEWLINE", "syntax error, unexpected ARITH_ADD"},
      {"SYN12 ARITH_ADD", "SYN12 ARITH_ADD"},
      {"SYN $end", "syntax error, unexpected end of file"},
      {"SYN3 $end-anything at all", "syntax error, unexpected end of file"},
      {"SYN1 $end\nx", "SYN1 $end\nx"},
      {"SYN1 $endless", "syntax error, unexpected end of file"},
      {"NUM", "error, number too big (or too small)"},
      {"NUM ", "error, number too big (or too small)"},
      {"NUM12", "error, number too big (or too small)"},
      {"NUM  12", "NUM  12"},
      {"NUM 12 ", "NUM 12 "},
      {"ID_NOTFOUND", "ID_NOTFOUND"},
      {"ID_NOTFOUND ", "ID_NOTFOUND "},
      {"ID_NOTFOUNDX", "ID_NOTFOUNDX"},
      {"ID_MULT $a", "error, identifier \"$a\" is defined multiple times"},
      {"ID_MULT \xC3\xA4", "ID_MULT \xC3\xA4"},
      {"xSYN", "xSYN"},
  };
  for (const SCase& c : cases) EXPECT_EQ(c.text, Translate(c.code)) << c.code;
}

TEST(CheckerTranslation, ParserTextsBecomeCodes) {
  EXPECT_STREQ("SYN5 %s %s %s %s %s", MapParserMessage("syntax error, unexpected %s, expecting %s or %s or %s or %s"));
  EXPECT_STREQ("SYN4 %s %s %s %s", MapParserMessage("syntax error, unexpected %s, expecting %s or %s or %s"));
  EXPECT_STREQ("SYN3 %s %s %s", MapParserMessage("syntax error, unexpected %s, expecting %s or %s"));
  EXPECT_STREQ("SYN2 %s %s", MapParserMessage("syntax error, unexpected %s, expecting %s"));
  EXPECT_STREQ("SYN1 %s", MapParserMessage("syntax error, unexpected %s"));
  EXPECT_STREQ("SYN", MapParserMessage("syntax error"));
  EXPECT_STREQ("MEM", MapParserMessage("memory exhausted"));
  const char* other = "deleting";
  EXPECT_EQ(other, MapParserMessage(other));
}

TEST(CheckerTranslation, TokenNamesAndTokenValues) {
  EXPECT_EQ(4, WriteTokenName(nullptr, "$end"));
  char out[8] = "xxxxxxx";
  EXPECT_EQ(4, WriteTokenName(out, "$end"));
  EXPECT_STREQ("$endxxx", out);  // no terminator written

  std::unique_ptr<char[]> value(FormatToNewBuffer("%.*s", 3, "GOTO"));
  EXPECT_STREQ("GOT", value.get());
  // A token beyond the usual 2048 bytes keeps its whole text.
  const std::string longName(5000, 'A');
  std::unique_ptr<char[]> whole(FormatToNewBuffer("%.*s", 5000, longName.c_str()));
  EXPECT_EQ(longName, whole.get());
}

TEST(CheckerParser, CodeFormsOfSyntaxErrors) {
  struct SCase {
    const char* text;
    std::vector<SCode> codes;
  };
  const SCase cases[] = {
      {"", {}},
      {"\n\n' only a comment\n", {}},
      {"IF a*2 > 3 THEN GOTO Lbl\n:Lbl\n", {{1, 7, 1, "SYN1 COMP_GT"}}},
      {"IF a > 1 + 2 THEN GOTO Lbl\n:Lbl\n", {}},
      {"a = b % 2 % 3\n", {{1, 10, 1, "SYN3 ARITH_MOD NEWLINE COMMENT"}}},
      {"a = 1", {{1, 4, 1, "SYN3 $end NEWLINE COMMENT"}}},
      {"GOTO Lbl\n:Lbl\nGOTO Lbl", {{3, 6, 3, "SYN3 $end NEWLINE COMMENT"}}},
      {"a = 1 ' no line end", {{1, 6, 13, "SYN2 $end NEWLINE"}}},
      {"FUNCTION F(_a)\nTHEN\na = 1\nENDF\n", {{2, 1, 4, "SYN2 THEN END_FUNCTION"}, {4, 1, 4, "SYN1 END_FUNCTION"}}},
      {"DO\nFUNCTION F()\nENDF\nLOOP\n", {{2, 1, 8, "SYN3 FUNCTION LOOP_WHILE LOOP"}}},
      {"ELSE IF a THEN\n", {{1, 0, 7, "SYN1 WARNING_ELSEIF"}}},
      {"IF a THEN\nELSE IF\nENDIF\n", {{2, 1, 7, "SYN1 WARNING_ELSEIF"}}},
      // The second error lies in the three tokens after the first one.
      {"x\ny\n", {{2, 0, 1, "SYN2 NEWLINE COMP_EQ"}}},
      {"x\n\n\ny\n", {{2, 0, 1, "SYN2 NEWLINE COMP_EQ"}, {5, 0, 1, "SYN2 NEWLINE COMP_EQ"}}},
      {"a = \"x\"\n", {{1, 4, 1, "SYN1 INVALID_CHARACTER"}}},
      {"LABEL\n", {{1, 0, 5, "SYN1 LABEL"}}},
      {"a = FUNC 00012 01()\n", {{1, 4, 4, "SYN1 FUNC"}}},
  };
  for (const SCase& c : cases) EXPECT_EQ(c.codes, Codes(c.text)) << c.text;
}

TEST(CheckerParser, StatementsTheGrammarAccepts) {
  const char* programs[] = {
      "LET a = 5\n",
      "IF a = 1 THEN GOSUB Sub1\nEND\n:Sub1\nRETURN\n",
      "IF a THEN\nb = 1\nELSEIF b THEN\nb = 2\nELSE b = 3\nENDIF\n",
      "IF a THEN ' why\nb = 1\nEND IF\n",
      "FOR i = 1 TO 10\nNEXT i\n",
      "DO\na = a + 1\nLOOP UNTIL a > 5\n",
      "DO\nLOOP WHILE a < 5\n",
      "DO WHILE a < 5\na = a + 1\nLOOP\n",
      "DO\nEXIT DO\nLOOP\n",
      "FUNCTION Add(_a, _b,)\nRETURN _a + _b\nENDF\nx = Add(1, 2,)\n",
      "FUNCTION Nothing()\nEND FUNCTION\n",
      "SETOBJ 6040.0 = $0F\nx = GETOBJ 6041.0\n",
      "DEF_TIM_VAR t\nSTART_TIM 100\nDEF_CYC_VAR c\nSTART_CYC\nSTOP_CYC\n",
      "DEF_EVT_VAR e\nEN_EVT 1, Handler\nDI_EVT\n:Handler\nRET_EVT\n",
      "SAVE a, b, c\nLOAD a\nEN_COM_PRM\nRESET\nERROR 3\nEVENT 2\nDELAY 10\n",
      "#a = _b AND NOT c OR ~d & $FF | e ^ f\n",
      "a = (1 + 2) * 3 - -4 / 2\n",
      "REMARK anything goes: ( \" \n",
      "x = 4294967295\ny = -2147483648\nz = $FFFFFFFF\n",
  };
  for (const char* text : programs) EXPECT_EQ(std::vector<SCode>{}, Codes(text)) << text;
}

TEST(CheckerParser, StackLimitEndsTheParse) {
  EXPECT_EQ(std::vector<SCode>{}, Codes(std::string(9997, '\n')));
  EXPECT_EQ((std::vector<SCode>{{9999, 0, 1, "MEM"}}), Codes(std::string(9998, '\n')));
}

TEST(CheckerSemantics, NamesDefinedTwiceOrNowhere) {
  struct SCase {
    const char* text;
    std::vector<SCode> codes;
  };
  const SCase cases[] = {
      {"FUNCTION Fx()\nENDF\nFUNCTION Fx()\nENDF\nFUNCTION Fx()\nENDF\n",
       {{3, 10, 2, "ID_MULT Fx"}, {5, 10, 2, "ID_MULT Fx"}}},
      {":Init\nFUNCTION Init()\nENDF\n", {{2, 10, 4, "ID_MULT Init"}}},
      {"GOSUB Later\nEND\n:Later\nRETURN\n", {}},
      {"GOTO Fn\nFUNCTION Fn()\nENDF\n", {}},
      {"x = foo()\nFUNCTION FOO()\nENDF\n", {{1, 4, 3, "ID_NOTFOUND foo"}}},
      {"GOTO Gone\nGOSUB Gone\nEN_EVT 1, Gone\n",
       {{1, 5, 4, "ID_NOTFOUND Gone"}, {2, 7, 4, "ID_NOTFOUND Gone"}, {3, 11, 4, "ID_NOTFOUND Gone"}}},
      {"WHILE (a)\n", {{1, 0, 5, "ID_NOTFOUND WHILE"}}},
      {"a = Speed\n", {{1, 4, 5, "ID_NOTFOUND Speed"}}},
      {"FUNCTION Unused()\nENDF\na = b\n", {}},
  };
  for (const SCase& c : cases) EXPECT_EQ(c.codes, Codes(c.text)) << c.text;
}

TEST(CheckerSemantics, NumbersBeyondThirtyTwoBits) {
  struct SCase {
    const char* text;
    std::vector<SCode> codes;
  };
  const SCase cases[] = {
      {"a = 4294967295\n", {}},
      {"a = 4294967296\n", {{1, 4, 10, "NUM 4294967296"}}},
      {"a = 00000000001\n", {{1, 4, 11, "NUM 00000000001"}}},
      {"a = 0000000001\n", {}},
      {"a = -2147483648\n", {}},
      {"a = -2147483649\n", {{1, 4, 11, "NUM 2147483649"}}},
      {"a = -4294967296\n", {{1, 4, 11, "NUM 4294967296"}}},
      {"a = $FFFFFFFF\n", {}},
      {"a = 1\nb = 99999999999\n", {{2, 5, 11, "NUM 99999999999"}}},
      // Only literals are range-checked: a minus before anything else is arithmetic.
      {"a = -b\n", {}},
      {"a = -#b + -_c\n", {}},
      {"a = -(5)\n", {}},
      {"a = -$10\n", {}},
      {"a = -Fn(1)\nFUNCTION Fn(_a)\nENDF\n", {}},
      {"a = - -5\n", {}},
      {"a = - -2147483649\n", {{1, 6, 11, "NUM 2147483649"}}},
  };
  for (const SCase& c : cases) EXPECT_EQ(c.codes, Codes(c.text)) << c.text;
}

TEST(CheckerSemantics, NothingCarriesIntoTheNextCheck) {
  EXPECT_EQ((std::vector<SCode>{{2, 2, 4, "ID_MULT Done"}}), Codes(":Done\n:Done\n"));
  EXPECT_EQ((std::vector<SCode>{{1, 5, 4, "ID_NOTFOUND Done"}}), Codes("GOTO Done\n"));
  EXPECT_EQ((std::vector<SCode>{{1, 4, 10, "NUM 4294967296"}}), Codes("a = 4294967296\n"));
  EXPECT_EQ(std::vector<SCode>{}, Codes("a = 1\n"));
}
