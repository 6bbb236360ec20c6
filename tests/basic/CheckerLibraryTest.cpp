// The checker library as a caller sees it: one export, callbacks in order,
// and nothing that carries from one check to the next.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CheckerHarness.h"

TEST(CheckerLibrary, ExportsExactlyItsEntryPoint) {
  const std::string command = "nm -D --defined-only '" + std::string(KS_DIST_DIR) + "/" + kCheckerLibraryName + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  ASSERT_TRUE(pipe);
  std::vector<std::string> symbols;
  std::array<char, 512> line{};
  while (fgets(line.data(), static_cast<int>(line.size()), pipe.get())) {
    std::string text(line.data());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    symbols.push_back(text.substr(text.rfind(' ') + 1));
  }
  EXPECT_EQ(std::vector<std::string>{"VX5_VxBasicScriptInputFunc"}, symbols);
}

TEST(CheckerLibrary, ShortTextsAreNotParsed) {
  CCheckerHarness h;
  for (const std::string& text : {std::string(), std::string("x"), std::string("x\n")}) {
    std::string trace = "stale";
    bool ok = false;
    EXPECT_EQ(std::vector<SReported>{kNoError}, h.Check(text, &trace, &ok)) << text;
    EXPECT_TRUE(ok);
    EXPECT_EQ("", trace);
  }
  bool ok = true;
  EXPECT_EQ((std::vector<SReported>{{1, 2, 0, 1, "syntax error, unexpected NEWLINE"}}), h.Check("x\n\n", nullptr, &ok));
  EXPECT_FALSE(ok);
}

TEST(CheckerLibrary, TokensAndTheirPositions) {
  struct SCase {
    std::string text;
    std::string trace;
  };
  const SCase cases[] = {
      {"A=1\nB=2\n", "IDENTIFIER COMP_EQ NUMBER \nNEWLINE IDENTIFIER COMP_EQ NUMBER \nNEWLINE "},
      {"goto 10\n", "IDENTIFIER NUMBER \nNEWLINE "},
      {"GOTO 10\n", "GOTO NUMBER \nNEWLINE "},
      {"if IF If\n", "USER_VARIABLE USER_VARIABLE IF IDENTIFIER \nNEWLINE "},
      {"ELSE IF\n", "WARNING_ELSEIF \nNEWLINE "},
      {"ELSE  IF\n", "ELSE IF \nNEWLINE "},
      {"ELSE\tIF ELSEIF\n", "ELSE IF ELSEIF \nNEWLINE "},
      {"WHILE DO WHILE LOOP WHILE DO WORK\n", "IDENTIFIER DO_WHILE LOOP_WHILE DO IDENTIFIER \nNEWLINE "},
      {"ERROR EVENT ENDF END FUNCTION END IFX\n", "SOFT_ERROR SOFT_EVENT END_FUNCTION END_FUNCTION ENDIF IDENTIFIER \nNEWLINE "},
      {"REMARK = 1 ( \"\n' note\n", "REM \nNEWLINE COMMENT \nNEWLINE "},
      {"_a _ab _A #a #ab #A\n",
       "LOCAL_VARIABLE IDENTIFIER IDENTIFIER GLOBAL_VARIABLE GLOBAL_VARIABLE USER_VARIABLE INVALID_CHARACTER IDENTIFIER \nNEWLINE "},
      {"ab aB abc a1\n", "USER_VARIABLE USER_VARIABLE IDENTIFIER IDENTIFIER USER_VARIABLE NUMBER \nNEWLINE "},
      {"$1F $ $123456789\n", "HEXNUMBER INVALID_CHARACTER HEXNUMBER NUMBER \nNEWLINE "},
      {"1.5 Obj.Sub :Lbl\n", "NUMBER DOT NUMBER IDENTIFIER DOT IDENTIFIER JUMPLABEL IDENTIFIER \nNEWLINE "},
      {"GOTO1 ENDIFX\n", "IDENTIFIER IDENTIFIER \nNEWLINE "},
      {"+-*/%><=<><=>=<<>>|&~^(),.:\n",
       "ARITH_ADD ARITH_SUB ARITH_MULT ARITH_DIV ARITH_MOD COMP_GT COMP_LE COMP_NE COMP_LE COMP_GE "
       "BITWISE_SHIFT_L BITWISE_SHIFT_R BITWISE_OR BITWISE_AND BITWISE_NOT BITWISE_XOR BRACKET_OPEN BRACKET_CLOSE "
       "COMMA DOT JUMPLABEL \nNEWLINE "},
      {"\xC3\xA4 ' \xC3\xA4\n", "INVALID_CHARACTER INVALID_CHARACTER COMMENT \nNEWLINE "},
      {std::string("a\0b\n", 4), "USER_VARIABLE INVALID_CHARACTER USER_VARIABLE \nNEWLINE "},
      {"x = 1", "USER_VARIABLE COMP_EQ NUMBER "},
  };
  CCheckerHarness h;
  for (const SCase& c : cases) {
    std::string trace;
    h.Check(c.text, &trace);
    EXPECT_EQ(c.trace, trace) << c.text;
  }
}

TEST(CheckerLibrary, ColumnsCountFromZeroOnTheFirstLineAndFromOneAfter) {
  CCheckerHarness h;
  EXPECT_EQ((std::vector<SReported>{{1, 1, 0, 1, R"m(syntax error, unexpected ")")m"}}), h.Check(") = 1\n"));
  EXPECT_EQ((std::vector<SReported>{{1, 2, 1, 1, R"m(syntax error, unexpected ")")m"}}), h.Check("a = 1\n) = 1\n"));
  // A carriage return is a blank; a lone underscore takes no column.
  EXPECT_EQ((std::vector<SReported>{{1, 1, 6, 1, "syntax error, unexpected BRACKET_CLOSE"}}), h.Check("a = 1\r)\n"));
  EXPECT_EQ((std::vector<SReported>{{1, 1, 6, 1, "syntax error, unexpected BRACKET_CLOSE"}}), h.Check("a = _ 1)\n"));
}

TEST(CheckerLibrary, MessagesComeSortedAndTheTraceFirst) {
  CCheckerHarness h;
  std::vector<std::string> order;
  static std::vector<std::string>* sink = nullptr;
  sink = &order;
  SCheckerCallbacks callbacks{
      [](int, int line, int column, int, const char*, int) {
        sink->push_back(std::to_string(line) + ":" + std::to_string(column));
      },
      [](const char*, int) { sink->push_back("trace"); }};
  const std::string text = "GOTO Gone\nx = 1\na = ) + )\n\n\nb = (\n";
  EXPECT_FALSE(h.Entry()(text.data(), static_cast<unsigned>(text.size()), &callbacks));
  EXPECT_EQ((std::vector<std::string>{"trace", "1:5", "3:5", "7:0"}), order);
  sink = nullptr;
}

TEST(CheckerLibrary, RepeatedChecksAreIndependent) {
  CCheckerHarness h;
  const std::string broken = ":Twice\n:Twice\nGOTO Gone\nx = 4294967296\ny = ) 1\n";
  const std::vector<SReported> first = h.Check(broken);
  ASSERT_EQ(4u, first.size());
  EXPECT_EQ(std::vector<SReported>{kNoError}, h.Check("GOTO Twice\n:Twice\n"));
  EXPECT_EQ(first, h.Check(broken));
  // A check that ends inside a token leaves nothing behind for the next one.
  EXPECT_EQ((std::vector<SReported>{{1, 1, 0, 3, "syntax error, unexpected end of file"},
                                    {1, 1, 0, 3, "error, identifier \"Abc\" not found"}}),
            h.Check("Abc"));
  EXPECT_EQ(std::vector<SReported>{kNoError}, h.Check("a = 1\n"));
}

TEST(CheckerLibrary, OverlongTextIsRefused) {
  CCheckerHarness h;
  std::string text(kCheckerMaxText, '\n');
  for (size_t i = 0; i < text.size(); i += 80) text[i] = 'a';
  bool ok = true;
  std::vector<SReported> messages = h.Check(text, nullptr, &ok);
  EXPECT_FALSE(messages.empty());
  text += "\n";
  messages = h.Check(text, nullptr, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ((std::vector<SReported>{{1, 0, 0, 0, "error, program too long for the syntax check (more than 1048566 bytes)"}}),
            messages);
  // Long tokens keep their whole text: an over-long name is still found by the checks, and
  // the message shows its beginning.
  const std::string name(5000, 'N');
  EXPECT_EQ((std::vector<SReported>{{1, 1, 5, 5000, "error, identifier \"" + name.substr(0, 64) + "...\" not found"}}),
            h.Check("GOTO " + name + "\n"));
}

// A name or number as long as a file may hold ends in a message, as a short one does.
TEST(CheckerLibrary, HugeNamesAndNumbersAreReported) {
  CCheckerHarness h;
  const std::string name(200000, 'N');
  const std::string shown = "\"" + name.substr(0, 64) + "...\"";
  EXPECT_EQ((std::vector<SReported>{{1, 1, 5, 200000, "error, identifier " + shown + " not found"}}),
            h.Check("GOTO " + name + "\n"));
  EXPECT_EQ((std::vector<SReported>{{1, 2, 2, 200000, "error, identifier " + shown + " is defined multiple times"}}),
            h.Check(":" + name + "\n:" + name + "\n"));
  EXPECT_EQ((std::vector<SReported>{{1, 1, 4, 200000, "error, number too big (or too small)"}}),
            h.Check("a = " + std::string(200000, '9') + "\n"));
}

TEST(CheckerLibrary, CallFromInsideACallbackIsRefused) {
  CCheckerHarness h;
  static TVxBasicScriptInputFunc entry = nullptr;
  static std::vector<std::string> inner;
  entry = h.Entry();
  inner.clear();
  SCheckerCallbacks callbacks{
      [](int, int, int, int, const char* text, int) {
        if (!inner.empty()) return;
        inner.emplace_back(text);
        SCheckerCallbacks nested{[](int, int, int, int, const char* t, int) { inner.emplace_back(t); }, nullptr};
        const bool ok = entry("a = 1\n", 6, &nested);
        inner.emplace_back(ok ? "true" : "false");
      },
      nullptr};
  EXPECT_FALSE(entry("x = )\n", 6, &callbacks));
  EXPECT_EQ((std::vector<std::string>{R"m(syntax error, unexpected ")")m", "error, another syntax check is running", "false"}),
            inner);
  EXPECT_FALSE(entry("x\n", 2, nullptr));
}

TEST(CheckerLibrary, ConcurrentChecksNeverMix) {
  CCheckerHarness h;
  TVxBasicScriptInputFunc entry = h.Entry();
  std::atomic<int> wrong{0};
  std::atomic<int> refused{0};
  auto worker = [&](int id) {
    const std::string text = id % 2 ? "GOTO Gone\n" : "a = 1\n";
    thread_local std::vector<std::string> got;
    SCheckerCallbacks callbacks{[](int, int, int, int, const char* t, int) { got.emplace_back(t); }, nullptr};
    for (int i = 0; i < 200; ++i) {
      got.clear();
      entry(text.data(), static_cast<unsigned>(text.size()), &callbacks);
      if (got.size() != 1) {
        ++wrong;
      } else if (got[0] == "error, another syntax check is running") {
        ++refused;
      } else if (got[0] != (id % 2 ? "error, identifier \"Gone\" not found" : "no error")) {
        ++wrong;
      }
    }
  };
  std::vector<std::thread> threads;
  for (int id = 0; id < 4; ++id) threads.emplace_back(worker, id);
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(0, wrong.load());
}
