// Jump targets and function calls as byte offsets: the download text the
// drive's interpreter runs.
#include <algorithm>

#include "CBasicProgram.h"
#include "ConvertToNumber.h"

namespace {

constexpr int kFieldMax = 99999;  // five decimal digits

std::string FixedWidth(long value, size_t width) {
  const std::string text = std::string(width, '0') + std::to_string(value);
  return text.substr(text.size() - width);
}

bool IsDigits(const std::string& text, size_t count) {
  return text.size() == count && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "FUNC 00003 03" as written by an earlier rewrite of the same line.
bool IsCallField(const std::vector<SToken>& tokens, size_t j) {
  return tokens[j].text == "FUNC" && j + 2 < tokens.size() && IsDigits(tokens[j + 1].text, 5) &&
         IsDigits(tokens[j + 2].text, 2) && tokens[j + 1].position == tokens[j].position + 5 &&
         tokens[j + 2].position == tokens[j].position + 11;
}

// The interpreter passes over a REM line whole, and so does the checker: the words in it are
// no jumps and no calls (the header line "REM <File: ...>" is one as well).
bool IsRemarkLine(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  return first != std::string::npos && text.compare(first, 3, "REM") == 0;
}

// The number in the five-digit field of a call at `at` ("FUNC nnnnn"), -1 when it holds none.
int CallNumberAt(const std::string& text, size_t at) {
  const std::string digits = text.substr(at + 5, 5);
  return IsDigits(digits, 5) ? ConvertToNumber(digits) : -1;
}

std::string TrimLabel(const std::string& text) {
  const size_t last = text.find_last_not_of(" \t\n");
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

}  // namespace

bool CBasicProgram::FindJumpTarget(const std::string& line, std::string& target, int& position) {
  if (IsRemarkLine(line)) return false;
  std::vector<SToken> tokens;
  SplitTokens(line, " \t\r\n", tokens);
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].text == "GOTO" || tokens[i].text == "GOSUB") {
      target = tokens[i + 1].text;
      position = tokens[i + 1].position;
      return true;
    }
    if (tokens[i].text == "EN_EVT") {
      const size_t comma = line.find(',');
      if (comma == std::string::npos || comma <= static_cast<size_t>(tokens[i].position)) continue;
      size_t at = line.find_first_not_of(" \t", comma + 1);
      if (at == std::string::npos) at = line.size();  // nothing behind the comma: an empty target
      std::string rest = line.substr(at);
      const size_t last = rest.find_last_not_of(" \t\r\n");
      rest.erase(last == std::string::npos ? 0 : last + 1);
      target = rest;
      position = static_cast<int>(at);
      return true;
    }
  }
  return false;
}

int CBasicProgram::GetDownloadLineOffset(int downloadLine) const {
  int count = 0;
  int sum = 0;
  for (const SSourceLine& record : lines) {
    if (record.downloadLine < 1) continue;
    if (++count == downloadLine) return sum;
    sum += static_cast<int>(record.downloadText.size());
  }
  return -1;
}

int CBasicProgram::GetDownloadLineAtOffset(int offset) const {
  int count = 0;
  int sum = 0;
  for (const SSourceLine& record : lines) {
    if (record.downloadLine < 1) continue;
    ++count;
    const int length = static_cast<int>(record.downloadText.size());
    if (sum + length > offset) return count;
    sum += length;
  }
  return sum == offset ? count : -1;
}

bool CBasicProgram::RewriteFunctionCalls(std::string& text) {
  if (IsRemarkLine(text)) return true;
  std::vector<SToken> tokens;
  for (;;) {
    SplitTokens(text, " \t(\n", tokens);
    size_t k = 0;
    size_t call = tokens.size();
    for (; k < functions.size() && call == tokens.size(); ++k) {
      for (size_t j = 0; j < tokens.size(); ++j) {
        if (tokens[j].text != functions[k].name) continue;
        if (j > 0 && tokens[j - 1].text == "FUNCTION") continue;
        if (IsCallField(tokens, j)) continue;  // a function named FUNC must not find its own fields
        call = j;
        break;
      }
    }
    if (call == tokens.size()) return true;
    const SFunctionInfo& function = functions[k - 1];
    const size_t p = static_cast<size_t>(tokens[call].position);
    const size_t open = text.find('(', p);
    if (open == std::string::npos) {
      lastError = BasicErrorText(kBasicTextBrackets);
      return false;
    }
    int depth = 0;
    size_t close = std::string::npos;
    for (size_t i = open; i < text.size(); ++i) {
      if (text[i] == '(') ++depth;
      if (text[i] == ')' && --depth == 0) {
        close = i;
        break;
      }
    }
    if (close == std::string::npos) {
      lastError = BasicErrorText(kBasicTextBrackets);
      return false;
    }
    std::vector<SToken> arguments;
    SplitTokens(text.substr(open + 1, close - open - 1), ",", arguments);
    if (static_cast<int>(arguments.size()) != function.parameterCount) {
      lastError = BasicErrorText(kBasicTextParameterCount);
      return false;
    }
    const std::string field = "FUNC " + FixedWidth(static_cast<long>(k), 5) + " " +
                              FixedWidth(function.parameterCount + function.localCount, 2);
    text.replace(p, function.name.size(), field);
  }
}

void CBasicProgram::ResolveJumpOffset(std::string& text) const {
  std::string target;
  int position = 0;
  if (!FindJumpTarget(text, target, position)) return;
  const int n = ConvertToNumber(target);
  text.replace(static_cast<size_t>(position), target.size(), FixedWidth(GetDownloadLineOffset(n), 5));
}

void CBasicProgram::ResolveFunctionOffsets(std::string& text) const {
  if (IsRemarkLine(text)) return;
  size_t from = 0;
  for (;;) {
    const size_t at = text.find("FUNC ", from);
    if (at == std::string::npos) return;
    const size_t digits = at + 5;
    const int number = CallNumberAt(text, at);
    if (number < 1 || static_cast<size_t>(number) > functions.size()) return;
    text.replace(digits, std::min<size_t>(5, text.size() - digits),
                 FixedWidth(functions[static_cast<size_t>(number) - 1].headerOffset, 5));
    from = digits;
  }
}

bool CBasicProgram::ResolveJumpLabel(std::string& text, int& errorLine) {
  errorLine = 0;
  std::string target;
  int position = 0;
  if (!FindJumpTarget(text, target, position)) return true;
  const std::string label = ":" + target;
  bool found = false;
  for (const SSourceLine& record : lines) {
    if (TrimLabel(record.downloadText) != label) continue;
    if (found) {
      lastError = BasicErrorText(kBasicTextMultipleLabel);
      errorLine = record.downloadLine;
      return false;
    }
    found = true;
    if (record.downloadLine > kFieldMax) {
      lastError = kProgramTooLongText;
      errorLine = -1;
      return false;
    }
    text.replace(static_cast<size_t>(position), target.size(), FixedWidth(record.downloadLine, 5));
  }
  if (!found) {
    lastError = BasicErrorText(kBasicTextLabelNotFound);
    errorLine = -1;
    return false;
  }
  return true;
}

void CBasicProgram::LocateError(int downloadLine) {
  auto at = std::find_if(lines.begin(), lines.end(), [&](const SSourceLine& r) { return r.downloadLine == downloadLine; });
  if (at == lines.end()) {
    lastErrorLine = -1;
    return;
  }
  lastErrorFile = at->file;
  lastErrorLine = at->fileLine;
}

std::string CBasicProgram::JoinedDownloadText() const {
  std::string joined;
  for (const SSourceLine& record : lines)
    if (record.downloadLine >= 1) joined += record.downloadText;
  return joined;
}

bool CBasicProgram::BuildDownload(const std::string& expanded, const std::string& title, std::string& download) {
  download.clear();
  if (!Load(expanded, title)) return false;
  for (SSourceLine& record : lines) {
    if (record.downloadLine < 1) continue;
    int errorLine = 0;
    if (!ResolveJumpLabel(record.downloadText, errorLine)) {
      LocateError(errorLine == -1 ? record.downloadLine : errorLine);
      return false;
    }
    if (!RewriteFunctionCalls(record.downloadText)) {
      LocateError(record.downloadLine);
      return false;
    }
  }
  for (SFunctionInfo& function : functions) function.headerOffset = GetDownloadLineOffset(function.headerLine);
  for (SSourceLine& record : lines) {
    if (record.downloadLine < 1) continue;
    // Offsets beyond five digits would be cut and point elsewhere.
    bool tooFar = false;
    std::string target;
    int position = 0;
    if (FindJumpTarget(record.downloadText, target, position))
      tooFar = GetDownloadLineOffset(ConvertToNumber(target)) > kFieldMax;
    for (size_t at = IsRemarkLine(record.downloadText) ? std::string::npos : record.downloadText.find("FUNC ");
         !tooFar && at != std::string::npos; at = record.downloadText.find("FUNC ", at + 5)) {
      const int number = CallNumberAt(record.downloadText, at);
      if (number >= 1 && static_cast<size_t>(number) <= functions.size())
        tooFar = functions[static_cast<size_t>(number) - 1].headerOffset > kFieldMax;
    }
    if (tooFar) {
      lastError = kProgramTooLongText;
      LocateError(record.downloadLine);
      return false;
    }
    ResolveJumpOffset(record.downloadText);
    ResolveFunctionOffsets(record.downloadText);
  }
  for (const SSourceLine& record : lines)
    if (record.downloadLine >= 1 && !record.downloadText.empty()) download += record.downloadText;
  return true;
}
