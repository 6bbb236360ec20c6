#pragma once
// Named tree node: the base of every persistent tree (projects, drive settings, mapping lists).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CNotifier.h"

class CNode;
struct SNodeReadUndo;

// A node tree file parsed whole but not yet read into a tree: a caller that must keep its
// tree when the file cannot be read (too large, malformed, missing) parses first and reads
// only what parsed. Size bound and reasons as CNode::LoadFromFile.
class __attribute__((visibility("default"))) CNodeFile
{
public:
  enum class eFault { None, NotFound, NotRegular, TooLarge, Unreadable, Malformed };

  CNodeFile();
  ~CNodeFile();
  CNodeFile(const CNodeFile&) = delete;
  CNodeFile& operator=(const CNodeFile&) = delete;

  // False when the file cannot be read or is no well-formed XML with one document element.
  bool Parse(const std::string& fileName);
  eFault Fault() const { return FaultKind; }
  // In English, naming the file: for the log and as the reason of Unreadable and Malformed.
  const std::string& Error() const { return ErrorText; }
  uint64_t FileBytes() const { return Bytes; }  // with TooLarge
  static uint64_t MaxBytes();

private:
  friend class CNode;
  struct SDocument;
  std::unique_ptr<SDocument> Document;
  std::string FileName;
  eFault FaultKind = eFault::None;
  std::string ErrorText;
  uint64_t Bytes = 0;
};

class __attribute__((visibility("default"))) CNode : public CNotifier
{
public:
  using TProperty = std::pair<std::string, std::string>;
  using TProperties = std::vector<TProperty>;
  using TChildren = std::vector<CNode*>;

  explicit CNode(const std::string& name);
  ~CNode() override;

  CNode(const CNode&) = delete;
  CNode& operator=(const CNode&) = delete;

  // Hooks for subclasses.
  virtual CNode* CreateNode(const std::string& name);
  virtual void AddSubclassProperties();
  virtual void Assign(const CNode* other);
  virtual void SetSubclassProperty(const std::string& name, const std::string& value);

  virtual void SortChildren();
  virtual std::string GetName() const;
  virtual std::string GetXmlName() const;
  virtual void SetInUse(bool inUse);
  virtual bool IsInUse() const;
  virtual void SetDispName(const std::string& text);
  virtual std::string GetDispName() const;
  virtual void SetProperty(const std::string& name, const std::string& value);
  virtual const TProperties& GetProperties();
  virtual CNode* FindChild(const std::string& name, int kind) const;
  virtual void DeleteChildren();
  virtual void Merge(const CNode* other, bool mergeChildren, bool removeMissing, bool addMissing);
  virtual void Sort();
  virtual CNode* GetParent() const;
  virtual void DeleteUnused();
  virtual void RemoveChild(CNode* child);
  virtual void AddChild(CNode* child);
  virtual CNode* GetOrAddChild(const std::string& name, int kind);
  virtual CNode* GetChild(unsigned index) const;
  virtual const TChildren& GetChildren() const;
  virtual unsigned GetChildCount() const;
  virtual std::string GetDefaultDispName() const;
  virtual int IndexOfChild(const CNode* child) const;
  virtual int GetKind() const;

  // XML files (CNodeXml.cpp).
  virtual void LoadPropertiesFromFile(const std::string& fileName);
  virtual bool LoadFromFile(const std::string& fileName);
  virtual bool SaveToFile(const std::string& fileName);
  // Reads a parsed file into this node as LoadFromFile does; false when a node refused a value.
  // A refused read leaves the tree as it was: the children it made go again, and the nodes it
  // read into get their names and properties back.
  bool LoadFromParsed(const CNodeFile& file);

  // Why the last LoadFromFile/SaveToFile of this node failed; empty after success.
  const std::string& GetLastFileError() const { return LastFileError; }

  // While held, Sort() only notes that the children want sorting; the last release sorts
  // once. A file of many children is read in one sort instead of one per child.
  void HoldSort(bool hold);

protected:
  void AddProperty(const std::string& name, const std::string& value);
  void AddIntProperty(const std::string& name, int value);
  void AddUIntProperty(const std::string& name, unsigned value);
  void AddBoolProperty(const std::string& name, bool value);
  // Six significant digits, the shorter of fixed and exponent form, "." whatever the locale.
  void AddDoubleProperty(const std::string& name, double value);

  // Puts child at position (appends when position is past the end), sorts when Sorted, sets Parent.
  void InsertChildAt(CNode* child, unsigned position);

  // A subclass that changes what GetName or GetKind of this node return calls these, so that
  // its parent finds it under the new name and kind.
  void SetNodeName(const std::string& name);
  void KindChanged();

  bool InUse = false;
  TProperties Properties;
  std::string Name;
  std::string DispName;
  CNode* Parent = nullptr;  // not owned
  TChildren Children;       // owned; a child removes itself from here when it is deleted
  bool Sorted = false;

private:
  friend struct SNodeReadUndo;  // puts back what a refused read changed

  // FindChild's index: every child under its case-folded name and kind, in step with
  // Children; a child's Order follows its place in Children, so that of namesakes of one kind
  // the first in child order is found. Lookups stay constant in time however many children a
  // file brings.
  using TChildIndex = std::unordered_map<std::string, std::vector<CNode*>>;
  static std::string IndexKeyOf(const CNode* child);
  void IndexAdd(CNode* child);
  void IndexRemove(CNode* child);
  void Reindex(CNode* child);
  void Renumber();
  // Takes every child out (index included) and deletes them in child order.
  void DeleteAllChildren();

  std::string LastFileError;
  std::unique_ptr<TChildIndex> Index;  // made with the first child
  std::string IndexKey;                // this node's key in its parent's index
  uint64_t Order = 0;                  // ascending in the parent's child order
  uint64_t NextOrder = 0;              // Order for the next child appended
  int SortHolds = 0;
  bool SortWanted = false;
};

// Name order of children: bytes compared as signed 8-bit values.
bool NodeNameLess(const std::string& a, const std::string& b);
