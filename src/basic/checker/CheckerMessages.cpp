#include "CheckerMessages.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

std::vector<SCheckerMessage> CheckerMessages;
std::string CheckerTokenTrace;

namespace {

struct SParserMessageCode {
  std::string parserText;
  std::string code;
};

// Longest texts first, so a text is never taken for a shorter one it begins with.
const std::array<SParserMessageCode, 7> ParserMessageCodes = {{
    {"syntax error, unexpected %s, expecting %s or %s or %s or %s", "SYN5 %s %s %s %s %s"},
    {"syntax error, unexpected %s, expecting %s or %s or %s", "SYN4 %s %s %s %s"},
    {"syntax error, unexpected %s, expecting %s or %s", "SYN3 %s %s %s"},
    {"syntax error, unexpected %s, expecting %s", "SYN2 %s %s"},
    {"syntax error, unexpected %s", "SYN1 %s"},
    {"syntax error", "SYN"},
    {"memory exhausted", "MEM"},
}};

// How an entry takes a message code. Matched by hand, in one pass over the text: a code
// carries a name or number as the user wrote it, of any length.
enum class EMessageForm {
  Exact,        // the text is `code` itself
  Names,        // `code`, then `names` names, each after one blank
  Number,       // `code`, an optional blank, optional decimal digits
  SyntaxToken,  // "SYN", an optional digit, one blank, then `code` as the rest
  SyntaxEnd,    // "SYN", an optional digit, " $end", then anything without a line break
};

struct SMessageTranslation {
  int32_t kind;
  EMessageForm form;
  const char* code;
  int names;  // for EMessageForm::Names
  const char* replacement;  // "$1" stands for the first name
};

// What a message shows of a name; the rest is cut, so that a name of the user's of any
// length makes a message of a few lines at most.
constexpr size_t kShownNameMax = 64;
constexpr size_t kShownTextMax = 256;
constexpr const char* kCutMark = "...";

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips "SYN" and an optional digit; npos when the text does not begin so.
size_t AfterSyntaxCode(std::string_view text) {
  if (text.substr(0, 3) != "SYN") return std::string_view::npos;
  return text.size() > 3 && IsDigit(text[3]) ? 4 : 3;
}

// Whether the whole text has the entry's form; `first` receives the first name.
bool Matches(const SMessageTranslation& entry, std::string_view text, std::string_view& first) {
  const std::string_view code = entry.code;
  switch (entry.form) {
    case EMessageForm::Exact:
      return text == code;
    case EMessageForm::Names: {
      if (text.substr(0, code.size()) != code) return false;
      size_t at = code.size();
      for (int n = 0; n < entry.names; ++n) {
        if (at >= text.size() || text[at] != ' ') return false;
        const size_t begin = ++at;
        while (at < text.size() && IsNameChar(text[at])) ++at;
        if (at == begin) return false;
        if (n == 0) first = text.substr(begin, at - begin);
      }
      return at == text.size();
    }
    case EMessageForm::Number: {
      if (text.substr(0, code.size()) != code) return false;
      size_t at = code.size();
      if (at < text.size() && text[at] == ' ') ++at;
      while (at < text.size() && IsDigit(text[at])) ++at;
      return at == text.size();
    }
    case EMessageForm::SyntaxToken: {
      const size_t at = AfterSyntaxCode(text);
      return at != std::string_view::npos && at < text.size() && text[at] == ' ' && text.substr(at + 1) == code;
    }
    case EMessageForm::SyntaxEnd: {
      const size_t at = AfterSyntaxCode(text);
      if (at == std::string_view::npos || text.substr(at, 5) != " $end") return false;
      return text.find_first_of("\r\n", at + 5) == std::string_view::npos;
    }
  }
  return false;
}

// The first `limit` bytes and the cut mark, never ending inside a UTF-8 sequence.
std::string Shortened(std::string_view text, size_t limit) {
  if (text.size() <= limit) return std::string(text);
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end)) + kCutMark;
}

constexpr SMessageTranslation Entry(int32_t kind, EMessageForm form, const char* code, const char* replacement) {
  return {kind, form, code, 0, replacement};
}
constexpr SMessageTranslation Syntax(const char* token, const char* replacement) {
  return {1, EMessageForm::SyntaxToken, token, 0, replacement};
}
constexpr SMessageTranslation Named(const char* code, int names, const char* replacement) {
  return {1, EMessageForm::Names, code, names, replacement};
}

// Searched from the last entry to the first: the specific ones stored late win.
constexpr std::array<SMessageTranslation, 36> MessageTranslations = {{
    Entry(1, EMessageForm::Exact, "SYN", "syntax error"),
    Named("SYN1", 1, "syntax error, unexpected $1"),
    Named("SYN2", 2, "syntax error, unexpected $1"),
    Named("SYN3", 3, "syntax error, unexpected $1"),
    Named("SYN4", 4, "syntax error, unexpected $1"),
    Named("SYN5", 5, "syntax error, unexpected $1"),
    Entry(2, EMessageForm::Exact, "SYN1 WARNING_ELSEIF", "warning, did you mean ELSEIF?"),
    Entry(1, EMessageForm::Number, "NUM", "error, number too big (or too small)"),
    Named("ID_MULT", 1, "error, identifier \"$1\" is defined multiple times"),
    Named("ID_NOTFOUND", 1, "error, identifier \"$1\" not found"),
    Entry(1, EMessageForm::Exact, "ID_NOTFOUND WHILE", "error, missing LOOP or DO"),
    Entry(1, EMessageForm::SyntaxEnd, "", "syntax error, unexpected end of file"),
    Syntax("ARITH_ADD", "syntax error, unexpected \"+\""),
    Syntax("ARITH_SUB", "syntax error, unexpected \"-\""),
    Syntax("ARITH_MULT", "syntax error, unexpected \"*\""),
    Syntax("ARITH_DIV", "syntax error, unexpected \"/\""),
    Syntax("ARITH_MOD", "syntax error, unexpected \"%\""),
    Syntax("LOGIC_AND", "syntax error, unexpected \"AND\""),
    Syntax("LOGIC_OR", "syntax error, unexpected \"OR\""),
    Syntax("LOGIC_NOT", "syntax error, unexpected \"NOT\""),
    Syntax("COMP_GT", "syntax error, unexpected \">\""),
    Syntax("COMP_LT", "syntax error, unexpected \"<\""),
    Syntax("COMP_EQ", "syntax error, unexpected \"=\""),
    Syntax("COMP_NE", "syntax error, unexpected \"<>\""),
    Syntax("COMP_GE", "syntax error, unexpected \">=\""),
    Syntax("COMP_LE", "syntax error, unexpected \"<=\""),
    Syntax("BITWISE_SHIFT_L", "syntax error, unexpected \"<<\""),
    Syntax("BITWISE_SHIFT_R", "syntax error, unexpected \">>\""),
    Syntax("BITWISE_OR", "syntax error, unexpected \"|\""),
    Syntax("BITWISE_AND", "syntax error, unexpected \"&\""),
    Syntax("BITWISE_NOT", "syntax error, unexpected \"~\""),
    Syntax("BRACKET_OPEN", "syntax error, unexpected \"(\""),
    Syntax("BRACKET_CLOSE", "syntax error, unexpected \")\""),
    Syntax("COMMA", "syntax error, unexpected \",\""),
    Syntax("DOT", "syntax error, unexpected \".\""),
    Syntax("JUMPLABEL", "syntax error, unexpected \":\""),
}};

// Token values of the running check: the parser keeps none beyond the parse.
std::vector<std::unique_ptr<char[]>> TokenValues;

}  // namespace

void yyerror(SCheckerLocation* location, const char* text) {
  SCheckerMessage message;
  message.kind = 1;
  message.line = location->first_line;
  message.column = location->first_column;
  message.length = location->last_column - location->first_column;
  message.text = text ? text : "";
  CheckerMessages.push_back(std::move(message));
}

void TraceToken(const char* name) {
  if (std::strcmp(name, "NEWLINE") == 0) CheckerTokenTrace += '\n';
  CheckerTokenTrace += name;
  CheckerTokenTrace += ' ';
}

const char* MapParserMessage(const char* text) {
  for (const SParserMessageCode& pair : ParserMessageCodes) {
    if (std::strncmp(text, pair.parserText.c_str(), pair.parserText.size()) == 0) return pair.code.c_str();
  }
  return text;
}

long WriteTokenName(char* destination, const char* name) {
  const size_t n = std::strlen(name);
  if (destination) std::memcpy(destination, name, n);
  return static_cast<long>(n);
}

char* FormatToNewBuffer(const char* format, ...) {
  // Sized to the text: a token longer than the usual 2048 bytes keeps its whole text.
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  const size_t size = needed < 0 ? 1 : static_cast<size_t>(needed) + 1;
  char* buffer = new char[size];
  if (needed < 0)
    buffer[0] = '\0';
  else
    std::vsnprintf(buffer, size, format, args);
  va_end(args);
  return buffer;
}

void TranslateCheckerMessage(SCheckerMessage& message) {
  const std::string_view text = message.text;
  for (auto it = MessageTranslations.rbegin(); it != MessageTranslations.rend(); ++it) {
    std::string_view first;
    if (!Matches(*it, text, first)) continue;
    std::string out = it->replacement;
    const size_t at = out.find("$1");
    if (at != std::string::npos) out.replace(at, 2, Shortened(first, kShownNameMax));
    message.text = std::move(out);
    message.kind = it->kind;
    return;
  }
  message.text = Shortened(text, kShownTextMax);
}

char* KeepTokenValue(char* value) {
  TokenValues.emplace_back(value);
  return value;
}

void ReleaseTokenValues() { TokenValues.clear(); }
