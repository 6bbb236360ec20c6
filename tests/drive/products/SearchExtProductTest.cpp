/*
 * Pins down how the product search matches text: GroupNameContains is checked against one group's
 * name, FilterProductGroups against a list that it narrows in place. A helper builds the groups in
 * memory, so no database takes part. The filter test keeps one master list and copies it before
 * each call, because a call removes groups and entries from the vector it gets.
 */
#include <gtest/gtest.h>

#include "SearchExtProduct.h"

namespace {

SProductGroup Group(const std::string& name, const std::string& product = "")
{
  SProductGroup g;
  g.Name = name;
  // Without a product name the group stays empty, which is enough where only its own name is
  // compared.
  if (!product.empty())
    g.Entries.push_back(SProductEntry{1, product, "", name, 0, "", {}});
  return g;
}

TEST(SearchExtProductTest, GroupNameContains)
{
  // Ignoring case does not reach the umlaut: "ä" is not found in "Getriebe Ä". An empty text
  // matches, and "%" stands for itself, not for a wildcard.
  struct
  {
    const char* Name;
    const char* Text;
    bool CaseSensitive;
    bool Expected;
  } const cases[] = {
    {"GP 32 A", "gp", false, true},    {"gp 32 a", "GP 32", false, true},  {"GP 32 A", "32", false, true},
    {"GP 32 A", "gp", true, false},    {"GP 32 A", "", false, true},       {"GP", "GP 32", false, false},
    {"Getriebe Ä", "ä", false, false}, {"Getriebe ä", "ä", false, true},   {"50%", "%", false, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GroupNameContains(Group(c.Name), c.Text, c.CaseSensitive), c.Expected) << c.Name << " / " << c.Text;
}

TEST(SearchExtProductTest, FilterKeepsNamedGroupsWholeAndOfTheOthersTheNamedProducts)
{
  std::vector<SProductGroup> groups = {Group("2232S", "2232S024SR"), Group("RZ 2504", "RZ 2504-048-01"),
                                       Group("2250B", "2250B024BX4"), Group("User", "my 2232 motor")};
  groups[2].Entries.push_back(SProductEntry{2, "2250B024BX4 66:1", "", "2250B", 0, "", {}});
  std::vector<SProductGroup> filtered = groups;
  FilterProductGroups(filtered, "22");
  // "RZ 2504" drops out because neither its name nor its product's name contains "22"; "User"
  // stays through "my 2232 motor" alone.
  ASSERT_EQ(filtered.size(), 3u);
  EXPECT_EQ(filtered[0].Name, "2232S");
  EXPECT_EQ(filtered[1].Name, "2250B");
  EXPECT_EQ(filtered[1].Entries.size(), 2u) << "a group the text names stays whole";
  EXPECT_EQ(filtered[2].Name, "User");
  ASSERT_EQ(filtered[2].Entries.size(), 1u);

  // Only a product's name holds the text: its group stays with that product alone.
  const struct
  {
    const char* Text;
    const char* Group;
    std::vector<std::string> Products;
  } cases[] = {{"048-01", "RZ 2504", {"RZ 2504-048-01"}},
               {"2250b024bx4 66", "2250B", {"2250B024BX4 66:1"}},
               {"2250B024BX4", "2250B", {"2250B024BX4", "2250B024BX4 66:1"}},
               {"MY 2232", "User", {"my 2232 motor"}}};
  for (const auto& c : cases) {
    filtered = groups;
    FilterProductGroups(filtered, c.Text);
    ASSERT_EQ(filtered.size(), 1u) << c.Text;
    EXPECT_EQ(filtered[0].Name, c.Group) << c.Text;
    std::vector<std::string> names;
    for (const SProductEntry& e : filtered[0].Entries)
      names.push_back(e.Name);
    EXPECT_EQ(names, c.Products) << c.Text;
  }

  filtered = groups;
  FilterProductGroups(filtered, "nirgends");
  EXPECT_TRUE(filtered.empty());

  filtered = groups;
  FilterProductGroups(filtered, "");
  EXPECT_EQ(filtered.size(), groups.size());
}

}  // namespace
