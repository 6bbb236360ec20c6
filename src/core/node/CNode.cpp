#include "CNode.h"

#include <algorithm>
#include <charconv>

#include "ConvertToNumber.h"
#include "StrEquals.h"

bool NodeNameLess(const std::string& a, const std::string& b)
{
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<signed char>(a[i]);
    const auto cb = static_cast<signed char>(b[i]);
    if (ca != cb)
      return ca < cb;
  }
  return a.size() < b.size();
}

CNode::CNode(const std::string& name) : Name(name) {}

CNode::~CNode()
{
  DeleteAllChildren();
  if (Parent)
    Parent->RemoveChild(this);
}

void CNode::DeleteAllChildren()
{
  // Taken out whole first: erasing the first child one by one would move all others each time.
  TChildren children;
  children.swap(Children);
  Index.reset();
  NextOrder = 0;
  for (CNode* child : children) {
    child->Parent = nullptr;
    delete child;
  }
}

std::string CNode::IndexKeyOf(const CNode* child)
{
  std::string key = std::to_string(child->GetKind());
  key += ':';
  for (char c : child->GetName())
    key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return key;
}

void CNode::IndexAdd(CNode* child)
{
  if (!Index)
    Index = std::make_unique<TChildIndex>();
  child->IndexKey = IndexKeyOf(child);
  (*Index)[child->IndexKey].push_back(child);
}

void CNode::IndexRemove(CNode* child)
{
  if (!Index)
    return;
  const auto bucket = Index->find(child->IndexKey);
  if (bucket == Index->end())
    return;
  std::vector<CNode*>& nodes = bucket->second;
  nodes.erase(std::remove(nodes.begin(), nodes.end(), child), nodes.end());
  if (nodes.empty())
    Index->erase(bucket);
}

void CNode::Reindex(CNode* child)
{
  // Only a child that is listed here: one taken out with RemoveChild still names its parent.
  if (!Index)
    return;
  const auto bucket = Index->find(child->IndexKey);
  if (bucket == Index->end() || std::find(bucket->second.begin(), bucket->second.end(), child) == bucket->second.end())
    return;
  IndexRemove(child);
  IndexAdd(child);
}

void CNode::Renumber()
{
  NextOrder = 0;
  for (CNode* child : Children)
    child->Order = NextOrder++;
}

void CNode::SetNodeName(const std::string& name)
{
  Name = name;
  KindChanged();
}

void CNode::KindChanged()
{
  if (Parent && IndexKeyOf(this) != IndexKey)
    Parent->Reindex(this);
}

void CNode::HoldSort(bool hold)
{
  if (hold) {
    ++SortHolds;
    return;
  }
  if (SortHolds > 0 && --SortHolds == 0 && SortWanted) {
    SortWanted = false;
    Sort();
  }
}

CNode* CNode::CreateNode(const std::string& name) { return new CNode(name); }
void CNode::AddSubclassProperties() {}
void CNode::Assign(const CNode*) {}
void CNode::SetSubclassProperty(const std::string&, const std::string&) {}

void CNode::SortChildren()
{
  std::sort(Children.begin(), Children.end(),
            [](const CNode* a, const CNode* b) { return NodeNameLess(a->GetName(), b->GetName()); });
}

std::string CNode::GetName() const { return Name; }

std::string CNode::GetXmlName() const
{
  auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  std::string result = Name;
  if (Name.empty() || !isLetter(Name[0]))
    result.insert(result.begin(), 'N');
  result.erase(std::remove_if(result.begin(), result.end(),
                              [&](char c) { return !isLetter(c) && !isDigit(c); }),
               result.end());
  return result;
}

void CNode::SetInUse(bool inUse)
{
  if (inUse == InUse)
    return;
  InUse = inUse;
  if (inUse) {
    if (Parent)
      Parent->SetInUse(true);
  } else {
    for (unsigned i = 0; i < GetChildCount(); ++i)
      if (CNode* child = GetChild(i))
        child->SetInUse(false);
  }
}

bool CNode::IsInUse() const { return InUse; }
void CNode::SetDispName(const std::string& text) { DispName = text; }
std::string CNode::GetDispName() const { return DispName.empty() ? GetDefaultDispName() : DispName; }

void CNode::SetProperty(const std::string& name, const std::string& value)
{
  if (StrEquals(name, "Name", false))
    SetNodeName(value);
  else if (StrEquals(name, "InUse", false))
    InUse = ConvertToNumber(value) != 0;  // stored directly, without propagation
  else if (StrEquals(name, "DispName", false))
    DispName = value;
  else
    SetSubclassProperty(name, value);
}

const CNode::TProperties& CNode::GetProperties()
{
  Properties.clear();
  AddProperty("Name", Name);
  AddProperty("DispName", DispName);
  AddSubclassProperties();
  return Properties;
}

CNode* CNode::FindChild(const std::string& name, int kind) const
{
  if (!Index)
    return nullptr;
  std::string key = std::to_string(kind);
  key += ':';
  for (char c : name)
    key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  const auto bucket = Index->find(key);
  if (bucket == Index->end())
    return nullptr;
  CNode* first = nullptr;
  for (CNode* child : bucket->second)
    if (!first || child->Order < first->Order)
      first = child;
  return first;
}

void CNode::DeleteChildren() { DeleteAllChildren(); }

void CNode::Merge(const CNode* other, bool mergeChildren, bool removeMissing, bool addMissing)
{
  if (!other)
    return;
  SetInUse(other->InUse);
  if (other != this)
    DispName = other->DispName;
  Assign(other);

  if (removeMissing) {
    for (int i = static_cast<int>(GetChildCount()) - 1; i >= 0; --i) {
      CNode* child = GetChild(static_cast<unsigned>(i));
      if (child && !other->FindChild(child->GetName(), child->GetKind())) {
        RemoveChild(child);
        child->Parent = nullptr;
        delete child;
      }
    }
  }

  if ((mergeChildren || addMissing) && other->GetChildCount() > 0) {
    for (unsigned i = 0; i < other->GetChildCount(); ++i) {
      const CNode* oc = other->GetChild(i);
      if (!oc)
        continue;
      CNode* p = nullptr;
      if (addMissing)
        p = GetOrAddChild(oc->GetName(), oc->GetKind());
      if (!mergeChildren)
        continue;
      if (!p)
        p = FindChild(oc->GetName(), oc->GetKind());
      if (!p)
        continue;
      if (IndexOfChild(p) != static_cast<int>(i)) {
        bool earlierNamesake = false;
        for (unsigned k = 0; k < i && !earlierNamesake; ++k) {
          const CNode* before = other->GetChild(k);
          earlierNamesake = before && StrEquals(before->GetName(), oc->GetName(), false);
        }
        if (!earlierNamesake) {
          RemoveChild(p);
          InsertChildAt(p, i);
        }
      }
      p->Merge(oc, true, removeMissing, addMissing);
    }
  }
}

void CNode::InsertChildAt(CNode* child, unsigned position)
{
  if (position < Children.size()) {
    Children.insert(Children.begin() + position, child);
    Renumber();
  } else {
    Children.push_back(child);
    child->Order = NextOrder++;
  }
  IndexAdd(child);
  child->Parent = this;
  if (Sorted)
    Sort();
}

void CNode::Sort()
{
  if (SortHolds > 0) {
    SortWanted = true;
    return;
  }
  SortChildren();
  Renumber();
}
CNode* CNode::GetParent() const { return Parent; }

void CNode::DeleteUnused()
{
  for (int i = static_cast<int>(GetChildCount()) - 1; i >= 0; --i) {
    CNode* child = GetChild(static_cast<unsigned>(i));
    if (!child)
      continue;
    if (child->IsInUse()) {
      child->DeleteUnused();
    } else {
      child->DeleteChildren();
      RemoveChild(child);
      child->Parent = nullptr;
      delete child;
    }
  }
}

void CNode::RemoveChild(CNode* child)
{
  // From the back: a tree is mostly taken down last child first.
  const auto it = std::find(Children.rbegin(), Children.rend(), child);
  if (it == Children.rend())
    return;
  Children.erase(std::next(it).base());
  IndexRemove(child);
}

void CNode::AddChild(CNode* child)
{
  if (!child)
    return;
  Children.push_back(child);
  child->Order = NextOrder++;
  IndexAdd(child);
  child->Parent = this;
  if (Sorted)
    Sort();
}

CNode* CNode::GetOrAddChild(const std::string& name, int kind)
{
  CNode* child = FindChild(name, kind);
  if (!child) {
    child = CreateNode(name);
    AddChild(child);
  }
  return child;
}

CNode* CNode::GetChild(unsigned index) const { return index < Children.size() ? Children[index] : nullptr; }
const CNode::TChildren& CNode::GetChildren() const { return Children; }
unsigned CNode::GetChildCount() const { return static_cast<unsigned>(Children.size()); }
std::string CNode::GetDefaultDispName() const { return Name; }

int CNode::IndexOfChild(const CNode* child) const
{
  for (unsigned i = 0; i < GetChildCount(); ++i)
    if (GetChild(i) == child)
      return static_cast<int>(i);
  return -1;
}

int CNode::GetKind() const { return 0; }

void CNode::AddProperty(const std::string& name, const std::string& value)
{
  if (!value.empty())
    Properties.emplace_back(name, value);
}

void CNode::AddIntProperty(const std::string& name, int value) { AddProperty(name, std::to_string(value)); }
void CNode::AddUIntProperty(const std::string& name, unsigned value) { AddProperty(name, std::to_string(value)); }
void CNode::AddBoolProperty(const std::string& name, bool value) { AddProperty(name, value ? "1" : "0"); }

void CNode::AddDoubleProperty(const std::string& name, double value)
{
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
  AddProperty(name, std::string(text, result.ptr));
}
