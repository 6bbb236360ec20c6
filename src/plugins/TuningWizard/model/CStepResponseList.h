#pragma once
// The step responses recorded and accepted during one visit of the tuning window, oldest first.
// Main thread only.

#include <vector>

#include "SStepResponse.h"

class CStepResponseList
{
public:
  CStepResponseList() = default;
  ~CStepResponseList() { Clear(); }
  CStepResponseList(const CStepResponseList&) = delete;
  CStepResponseList& operator=(const CStepResponseList&) = delete;

  // Takes a copy; an entry of the list itself may be added again.
  void Add(const SStepResponse& response);
  // False, with out unchanged, when index is past the end.
  bool Get(SStepResponse& out, unsigned index) const;
  // Releases the entry's chart and closes the gap; an index past the end does nothing.
  void Remove(unsigned index);
  void Clear();
  unsigned Count() const { return static_cast<unsigned>(m_entries.size()); }

private:
  std::vector<SStepResponse> m_entries;
};
