#pragma once
// The byte offset of every download line, made once from the line table, for the passes that
// ask for one offset or line per jump (a walk of the table for each would take quadratic time).
#include <algorithm>
#include <vector>

#include "CBasicProgram.h"

class CLineOffsets {
 public:
  // Over the real lines in order; their numbers run from 1 without a gap.
  explicit CLineOffsets(const std::vector<SSourceLine>& lines) {
    int sum = 0;
    for (const SSourceLine& record : lines) {
      if (record.downloadLine < 1) continue;
      starts_.push_back(sum);
      sum += static_cast<int>(record.downloadText.size());
      ends_.push_back(sum);
    }
  }

  // As CBasicProgram::GetDownloadLineOffset: -1 for a number that no line has.
  int OffsetOf(int downloadLine) const {
    return downloadLine >= 1 && static_cast<size_t>(downloadLine) <= starts_.size()
               ? starts_[static_cast<size_t>(downloadLine) - 1]
               : -1;
  }

  // As CBasicProgram::GetDownloadLineAtOffset: the line that holds the offset (the first one
  // for an offset before the text, the last one for the end of the text), else -1.
  int LineAt(int offset) const {
    const auto at = std::upper_bound(ends_.begin(), ends_.end(), offset);
    if (at != ends_.end()) return static_cast<int>(at - ends_.begin()) + 1;
    const int total = ends_.empty() ? 0 : ends_.back();
    return total == offset ? static_cast<int>(ends_.size()) : -1;
  }

 private:
  std::vector<int> starts_;
  std::vector<int> ends_;
};
