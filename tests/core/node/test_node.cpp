#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CNode.h"
#include "ConvertToNumber.h"

namespace {

std::vector<std::string> Names(const CNode& node)
{
  std::vector<std::string> out;
  for (CNode* c : node.GetChildren())
    out.push_back(c->GetName());
  return out;
}

// A node of another kind, to check that lookups match the kind as well as the name.
class CKindNode : public CNode
{
public:
  using CNode::CNode;
  int GetKind() const override { return 1; }
};

// A node whose kind changes, as a drive's does when its serial number is read.
class CVarKindNode : public CNode
{
public:
  using CNode::CNode;
  int GetKind() const override { return Kind; }
  void SetKind(int kind)
  {
    Kind = kind;
    KindChanged();
  }

private:
  int Kind = 0;
};

// Subclass with a property of its own, sorted children.
class CSortedNode : public CNode
{
public:
  explicit CSortedNode(const std::string& name) : CNode(name) { Sorted = true; }
  std::string Extra;
  void AddSubclassProperties() override { AddProperty("Extra", Extra); }
  void SetSubclassProperty(const std::string& name, const std::string& value) override
  {
    if (name == "Extra")
      Extra = value;
  }
};

}  // namespace

TEST(CNode, SetPropertyNamesIgnoreCaseAndInUseIsStoredWithoutPropagation)
{
  CNode root("root");
  CNode* child = root.GetOrAddChild("c", 0);
  child->SetProperty("NAME", "x");
  EXPECT_EQ(child->GetName(), "x");
  child->SetDispName("shown");
  child->SetProperty("dispname", "");
  EXPECT_EQ(child->GetDispName(), "x");  // empty display name falls back to the name

  child->SetProperty("InUse", "0x10");
  EXPECT_TRUE(child->IsInUse());
  EXPECT_FALSE(root.IsInUse());
  child->SetProperty("inuse", "0");
  EXPECT_FALSE(child->IsInUse());
  child->SetProperty("InUse", "1");
  EXPECT_THROW(child->SetProperty("InUse", "abc"), EConvertToNumError);
  EXPECT_TRUE(child->IsInUse());
}

TEST(CNode, GetPropertiesSkipsEmptyValues)
{
  CSortedNode n("");
  EXPECT_TRUE(n.GetProperties().empty());
  n.Extra = "e";
  n.SetProperty("Name", "n");
  const auto& props = n.GetProperties();
  ASSERT_EQ(props.size(), 2u);
  EXPECT_EQ(props[0], CNode::TProperty("Name", "n"));
  EXPECT_EQ(props[1], CNode::TProperty("Extra", "e"));
}

TEST(CNode, InUsePropagatesUpAndDownUntilAlreadySet)
{
  CNode root("r");
  CNode* a = root.GetOrAddChild("a", 0);
  CNode* b = a->GetOrAddChild("b", 0);
  CNode* c = b->GetOrAddChild("c", 0);
  c->SetInUse(true);
  EXPECT_TRUE(root.IsInUse() && a->IsInUse() && b->IsInUse());

  // Already in use: the clear parent stays clear.
  a->SetInUse(false);  // clears a, b, c
  root.SetInUse(false);
  EXPECT_FALSE(c->IsInUse());
  c->SetProperty("InUse", "1");  // set directly, no propagation
  c->SetInUse(true);
  EXPECT_FALSE(b->IsInUse());

  // Clearing stops at a descendant that is already clear.
  b->SetInUse(true);
  c->SetInUse(true);
  b->SetProperty("InUse", "0");
  a->SetInUse(false);
  EXPECT_TRUE(c->IsInUse());
}

TEST(CNode, SortedChildrenUseSignedByteOrder)
{
  CSortedNode n("n");
  for (const char* name : {"b", "B", "a", "A", "\xC3\xA4x"})
    n.AddChild(new CNode(name));
  EXPECT_EQ(Names(n), (std::vector<std::string>{"\xC3\xA4x", "A", "B", "a", "b"}));
  EXPECT_TRUE(NodeNameLess("ab", "abc"));
}

TEST(CNode, FindChildMatchesNameCaseInsensitiveAndKind)
{
  CNode root("r");
  CNode* drive = root.GetOrAddChild("Drive", 0);
  auto* other = new CKindNode("Drive");
  root.AddChild(other);
  EXPECT_EQ(root.FindChild("DRIVE", 0), drive);
  EXPECT_EQ(root.FindChild("drive", 1), other);
  EXPECT_EQ(root.GetOrAddChild("dRIVE", 0), drive);
  EXPECT_EQ(root.GetChildCount(), 2u);
  EXPECT_EQ(root.GetChild(2), nullptr);
  EXPECT_EQ(root.IndexOfChild(&root), -1);
}

// The lookup follows every change of the children: names in any letter case (ASCII only), the
// kind, the first of namesakes in child order through sorting, renames, kind changes,
// removals and deletions.
TEST(CNode, LookupsFollowEveryChangeOfTheChildren)
{
  CSortedNode root("r");
  auto* lower = new CVarKindNode("drive");
  auto* upper = new CVarKindNode("Drive");
  auto* other = new CVarKindNode("Drive");
  other->SetKind(1);
  root.AddChild(lower);
  root.AddChild(upper);
  root.AddChild(other);
  // Sorted: "Drive" before "drive"; of the namesakes of kind 0 the first in that order answers.
  EXPECT_EQ(root.FindChild("DRIVE", 0), upper);
  EXPECT_EQ(root.FindChild("drive", 1), other);
  EXPECT_EQ(root.FindChild("drive", 2), nullptr);
  EXPECT_EQ(root.FindChild("driv", 0), nullptr);
  EXPECT_EQ(root.GetOrAddChild("dRiVe", 0), upper);
  EXPECT_EQ(root.GetChildCount(), 3u);

  upper->SetProperty("NAME", "Achse");
  EXPECT_EQ(root.FindChild("achse", 0), upper);
  EXPECT_EQ(root.FindChild("drive", 0), lower);
  other->SetKind(0);
  EXPECT_EQ(root.FindChild("drive", 1), nullptr);
  EXPECT_EQ(root.FindChild("drive", 0), other);  // "Drive" sorts before "drive"

  // Taken out, it is found no more, whatever it is renamed to; deleted, neither.
  root.RemoveChild(lower);
  lower->SetProperty("Name", "Zweite");
  EXPECT_EQ(root.FindChild("zweite", 0), nullptr);
  EXPECT_EQ(root.FindChild("drive", 0), other);
  delete lower;  // still names root as its parent: removing it again finds nothing
  delete other;
  EXPECT_EQ(root.FindChild("drive", 0), nullptr);
  EXPECT_EQ(Names(root), std::vector<std::string>{"Achse"});

  // Only ASCII letters fold, as everywhere names are compared.
  CNode plain("p");
  CNode* umlaut = plain.GetOrAddChild("\xC3\x84", 0);
  EXPECT_EQ(plain.FindChild("\xC3\x84", 0), umlaut);
  EXPECT_EQ(plain.FindChild("\xC3\xA4", 0), nullptr);
  plain.DeleteChildren();
  EXPECT_EQ(plain.FindChild("\xC3\x84", 0), nullptr);
  EXPECT_NE(plain.GetOrAddChild("\xC3\x84", 0), nullptr);
}

TEST(CNode, DeletingAChildDetachesItAndDeletingARootFreesTheTree)
{
  auto* root = new CNode("r");
  CNode* a = root->GetOrAddChild("a", 0);
  a->GetOrAddChild("a1", 0);
  root->GetOrAddChild("b", 0);
  delete a;
  EXPECT_EQ(Names(*root), std::vector<std::string>{"b"});
  delete root;  // the sanitizer build reports any leak or double free
}

TEST(CNode, RemoveChildKeepsParentAndDoesNotDelete)
{
  CNode root("r");
  CNode* a = root.GetOrAddChild("a", 0);
  root.RemoveChild(a);
  EXPECT_EQ(root.GetChildCount(), 0u);
  EXPECT_EQ(a->GetParent(), &root);
  CNode other("o");
  other.AddChild(a);  // adopted; deleted with `other`
  root.RemoveChild(a);
  root.AddChild(nullptr);
  EXPECT_EQ(root.GetChildCount(), 0u);
}

TEST(CNode, DeleteUnusedKeepsUsedChildrenAndPrunesBelowThem)
{
  CNode root("r");
  CNode* a = root.GetOrAddChild("a", 0);
  CNode* b = root.GetOrAddChild("b", 0);
  a->GetOrAddChild("a1", 0);
  b->GetOrAddChild("b1", 0);
  a->SetProperty("InUse", "1");
  b->SetProperty("InUse", "1");
  root.DeleteUnused();
  EXPECT_EQ(Names(root), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(a->GetChildCount(), 0u);
  EXPECT_EQ(b->GetChildCount(), 0u);
  b->SetProperty("InUse", "0");
  root.DeleteUnused();
  EXPECT_EQ(Names(root), std::vector<std::string>{"a"});
}

struct MergeCase {
  bool mergeChildren, removeMissing, addMissing;
  std::vector<std::string> expected;
};

class CNodeMerge : public ::testing::TestWithParam<MergeCase>
{
};

TEST_P(CNodeMerge, FlagsSelectWhatIsTaken)
{
  const MergeCase& c = GetParam();
  CNode here("h");
  CNode* x = here.GetOrAddChild("x", 0);
  here.GetOrAddChild("y", 0);
  x->SetDispName("old");

  CNode other("o");
  CNode* ox = other.GetOrAddChild("X", 0);
  ox->SetDispName("new");
  ox->GetOrAddChild("deep", 0);
  other.GetOrAddChild("z", 0);

  here.Merge(&other, c.mergeChildren, c.removeMissing, c.addMissing);
  EXPECT_EQ(Names(here), c.expected);
  EXPECT_EQ(x->GetName(), "x");  // names are never copied
  EXPECT_EQ(x->GetDispName(), c.mergeChildren ? "new" : "old");
  EXPECT_EQ(x->GetChildCount(), c.mergeChildren ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Flags, CNodeMerge,
                         ::testing::Values(MergeCase{false, true, false, {"x"}},
                                           MergeCase{false, false, true, {"x", "y", "z"}},
                                           MergeCase{true, true, true, {"x", "z"}},
                                           MergeCase{false, false, false, {"x", "y"}}),
                         [](const auto& info) {
                           const MergeCase& c = info.param;
                           return std::string(c.mergeChildren ? "Merge" : "") + (c.removeMissing ? "Remove" : "") +
                                  (c.addMissing ? "Add" : "") + (!c.mergeChildren && !c.removeMissing && !c.addMissing ? "OwnDataOnly" : "");
                         });

TEST(CNode, MergeReordersToOtherAndLeavesSecondNamesakeInPlace)
{
  CNode here("h");
  for (const char* n : {"c", "b", "a"})
    here.GetOrAddChild(n, 0);
  CNode other("o");
  for (const char* n : {"a", "b", "c"})
    other.GetOrAddChild(n, 0);
  here.Merge(&other, true, true, true);
  EXPECT_EQ(Names(here), (std::vector<std::string>{"a", "b", "c"}));

  CNode dup("d");
  dup.AddChild(new CNode("a"));
  dup.AddChild(new CNode("b"));
  dup.AddChild(new CNode("A"));
  dup.GetChild(2)->SetDispName("second");
  CNode target("t");
  target.Merge(&dup, true, false, true);
  EXPECT_EQ(Names(target), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(target.GetChild(0)->GetDispName(), "second");
}

TEST(CNode, MergeIntoSortedNodeKeepsNameOrder)
{
  CSortedNode here("h");
  CNode other("o");
  for (const char* n : {"c", "a", "b"})
    other.GetOrAddChild(n, 0);
  here.Merge(&other, true, true, true);
  EXPECT_EQ(Names(here), (std::vector<std::string>{"a", "b", "c"}));
  here.Merge(nullptr, true, true, true);
}

TEST(CNode, XmlNameKeepsLettersAndDigits)
{
  const std::pair<const char*, const char*> cases[] = {
    {"Drive 1", "Drive1"}, {"1st axis", "N1staxis"}, {"", "N"}, {"-x", "Nx"}, {"\xC3\xA4x", "Nx"}};
  for (const auto& [name, tag] : cases)
    EXPECT_EQ(CNode(name).GetXmlName(), tag) << name;
}
