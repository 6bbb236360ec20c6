#include "SearchExtProduct.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(const std::string& s)
{
  std::string out(s);
  for (char& c : out) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80)
      c = static_cast<char>(std::tolower(b));
  }
  return out;
}

bool Contains(const std::string& name, const std::string& text, bool caseSensitive)
{
  if (text.empty())
    return true;
  if (caseSensitive)
    return name.find(text) != std::string::npos;
  return Lower(name).find(Lower(text)) != std::string::npos;
}

}  // namespace

bool GroupNameContains(const SProductGroup& group, const std::string& text, bool caseSensitive)
{
  return Contains(group.Name, text, caseSensitive);
}

void FilterProductGroups(std::vector<SProductGroup>& groups, const std::string& text)
{
  // A user types the name on the motor's plate as often as a series: a group that the text
  // does not name stays with the products that it names.
  for (SProductGroup& g : groups) {
    if (GroupNameContains(g, text, false))
      continue;
    g.Entries.erase(std::remove_if(g.Entries.begin(), g.Entries.end(),
                                   [&text](const SProductEntry& e) { return !Contains(e.Name, text, false); }),
                    g.Entries.end());
  }
  groups.erase(std::remove_if(groups.begin(), groups.end(),
                              [&text](const SProductGroup& g) {
                                return g.Entries.empty() && !GroupNameContains(g, text, false);
                              }),
               groups.end());
}
