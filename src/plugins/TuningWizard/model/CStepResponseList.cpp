/*
 * Keeps the responses in the order they were added; removing one moves the index of each later
 * entry down by one.
 */
#include "CStepResponseList.h"

void CStepResponseList::Add(const SStepResponse& response) { m_entries.push_back(response); }

bool CStepResponseList::Get(SStepResponse& out, unsigned index) const
{
  if (index >= m_entries.size())
    return false;
  out = m_entries[index];
  return true;
}

void CStepResponseList::Remove(unsigned index)
{
  if (index >= m_entries.size())
    return;
  m_entries[index].Chart.reset();
  m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
}

void CStepResponseList::Clear()
{
  while (!m_entries.empty())
    Remove(0);
  // Emptying a vector keeps its capacity.
  m_entries.shrink_to_fit();
}
