// A download text back into an editable program: label and function names
// in place of offsets, the locals of each function declared again.
#include <algorithm>

#include "CBasicProgram.h"
#include "ConvertToNumber.h"
#include "LineOffsets.h"

namespace {

struct SJumpReference {
  size_t lineIndex = 0;
  std::string textBeforeTarget;
  int targetLine = 0;
};

std::string FixedWidth(long value, size_t width) {
  const std::string text = std::string(width, '0') + std::to_string(value);
  return text.substr(text.size() - width);
}

bool IsNumber(const std::string& text) {
  try {
    ConvertToNumber(text);
    return !text.empty();
  } catch (const EConvertToNumError&) {
    return false;
  }
}

}  // namespace

void CBasicProgram::NormalizeText(const std::string& text, std::string& out) {
  out.clear();
  lines.clear();
  size_t start = 0;
  int32_t number = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    const size_t last = line.find_last_not_of(" \t\r\n");
    line.erase(last == std::string::npos ? 0 : last + 1);
    SSourceLine record;
    record.downloadLine = ++number;
    record.downloadText = line + "\n";
    record.indent = 0;
    lines.push_back(std::move(record));
  }
  const int n = number;
  // Every line is a real one here: download line k is lines[k - 1].
  const CLineOffsets offsets(lines);

  std::vector<SJumpReference> jumps;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string target;
    int position = 0;
    if (!CBasicProgram::FindJumpTarget(lines[i].downloadText, target, position)) continue;
    // Only an offset can be turned back into a label: a jump that still names
    // its target (a plain program) stays as it is.
    if (!IsNumber(target)) continue;
    const int line = offsets.LineAt(ConvertToNumber(target));
    if (line >= 1 && line <= n) jumps.push_back({i, lines[i].downloadText.substr(0, static_cast<size_t>(position)), line});
  }

  functions.clear();
  std::vector<SToken> tokens;
  for (const SSourceLine& record : lines) {
    SplitTokens(record.downloadText, " (", tokens);
    if (tokens.size() >= 2 && tokens[0].text == "FUNCTION")
      functions.push_back({tokens[1].text, 0, 0, 0, offsets.OffsetOf(record.downloadLine)});
  }

  // Labels before calls: a jump line is rebuilt from its text in front of the
  // target, and a call restored before that would be lost again.
  for (const SJumpReference& jump : jumps) {
    const SSourceLine& label = lines[static_cast<size_t>(jump.targetLine) - 1];
    if (label.downloadText.empty() || label.downloadText[0] != ':') continue;
    lines[jump.lineIndex].downloadText = jump.textBeforeTarget + label.downloadText.substr(1);
  }

  for (SSourceLine& record : lines) {
    // Most lines call nothing: they are passed over without a look for each function.
    if (record.downloadText.find("FUNC ") == std::string::npos) continue;
    for (SFunctionInfo& function : functions) {
      std::string& line = record.downloadText;
      const size_t p = line.find("FUNC " + FixedWidth(function.headerOffset, 5));
      if (p == std::string::npos) continue;
      const int count = ConvertToNumber(p + 11 < line.size() ? line.substr(p + 11, 2) : std::string("x"));
      const size_t from = std::min(p + 13, line.size());
      const size_t open = line.find('(', from);
      const size_t close = line.find(')', from);
      std::string arguments;
      if (open != std::string::npos && close != std::string::npos && close > open)
        arguments = line.substr(open + 1, close - open - 1);
      else if (open != std::string::npos)
        arguments = line.substr(open + 1);
      else if (close != std::string::npos)
        arguments = line.substr(0, close);
      else
        arguments = line;
      std::vector<SToken> pieces;
      SplitTokens(arguments, ", \t", pieces);
      function.parameterCount = static_cast<int>(pieces.size());
      function.localCount = count - function.parameterCount;
      line.replace(p, std::min<size_t>(13, line.size() - p), function.name);
    }
  }

  std::string pending;
  for (SSourceLine& record : lines) {
    SplitTokens(record.downloadText, " (", tokens);
    if (tokens.size() >= 2 && tokens[0].text == "FUNCTION") {
      auto f = std::find_if(functions.begin(), functions.end(),
                            [&](const SFunctionInfo& fi) { return fi.name == tokens[1].text; });
      if (f != functions.end())
        for (int i = 0; i < f->localCount; ++i) pending += "DIM dummy\n";
    }
    const std::string& t = record.downloadText;
    if (t.find(kFileMarker) != std::string::npos || t.find(kIncludedMarker) != std::string::npos ||
        t.find(kEndIncludedMarker) != std::string::npos)
      record.downloadText.clear();
    if (!record.downloadText.empty()) out += record.downloadText;
    if (!pending.empty()) {
      out += pending;
      pending.clear();
    }
  }
}
