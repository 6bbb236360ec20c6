#pragma once
// Ordered selections of dictionary objects under size limits, as node trees.

#include <cstdint>
#include <string>

#include "CNode.h"
#include "SObjEntry.h"

// 0 given as a bound means unlimited and is kept as this value.
constexpr uint32_t kMappingUnlimited = 0xFFFFFFFFu;

// The eleven persisted members of an entry as one comma-separated line ("IniObj"). In the text
// fields (object name, name, unique id, unit) "," is written "%2C", and a "%" that starts "%25" or
// "%2C" is written "%25", so that a name with a comma comes back whole. Any other text is written
// and read as it always was, also by older versions (a unit "%" stays "%").
std::string ObjEntryToText(const SObjEntry& entry);
// False, entry unchanged, when the text has not exactly eleven fields or its sub-index lies
// outside 0..255 (it would spill into the index of a mapping word).
bool ObjEntryFromText(SObjEntry& entry, const std::string& text);
// One text field of that line, and back.
std::string EscapeObjEntryField(const std::string& text);
std::string UnescapeObjEntryField(const std::string& field);

class __attribute__((visibility("default"))) CMapEntry : public CNode
{
public:
  explicit CMapEntry(const std::string& name) : CNode(name) {}

  void AddSubclassProperties() override;
  void Assign(const CNode* other) override;
  void SetSubclassProperty(const std::string& name, const std::string& value) override;

  virtual SObjEntry& GetObjEntry() { return ObjEntry; }
  // Takes the persisted members of entry; Size follows from DataType.
  virtual void SetObjEntry(const SObjEntry& entry);
  // False when its "IniObj" text was refused: the entry names no object and is never written.
  bool IsValid() const { return Valid; }

protected:
  SObjEntry ObjEntry;
  bool Valid = true;
};

class __attribute__((visibility("default"))) CMapping : public CNode
{
public:
  CMapping(const std::string& namePrefix, int nr, int maxEntries, int maxSize);

  CNode* CreateNode(const std::string& name) override;
  void AddSubclassProperties() override;
  void Assign(const CNode* other) override;
  void SetSubclassProperty(const std::string& name, const std::string& value) override;

  virtual int GetNr() { return Nr; }
  virtual uint32_t GetMaxSize() { return MaxSize; }
  virtual uint32_t GetMaxEntries() { return MaxEntries; }
  virtual void SetModified(bool modified) { Modified = modified; }
  virtual bool IsModified() { return Modified; }
  virtual unsigned GetMappedSize();
  virtual bool CanAdd(unsigned size);
  virtual unsigned GetEntryCount() { return GetChildCount(); }
  virtual CMapEntry* GetEntry(unsigned index);
  virtual void InsertEntry(CMapEntry* entry, int position);
  virtual void RemoveEntry(CMapEntry* entry, bool destroy);
  virtual CMapEntry* AddEntry(const SObjEntry* objEntry, int position);
  virtual std::string GetText();

protected:
  int32_t Nr;
  uint32_t MaxSize;
  uint32_t MaxEntries;
  bool Modified = false;
};

class __attribute__((visibility("default"))) CMappingList : public CNode
{
public:
  CMappingList(const std::string& name, int maxCount);

  CNode* CreateNode(const std::string& name) override;
  void AddSubclassProperties() override;
  void Assign(const CNode* other) override;
  void SetSubclassProperty(const std::string& name, const std::string& value) override;

  virtual CMapping* CreateMapping(int nr, int maxEntries, int maxSize);
  virtual unsigned GetMappingCount() { return GetChildCount(); }
  virtual uint32_t GetMaxCount() { return MaxCount; }
  virtual CMapping* GetMapping(unsigned index);
  // False when the list is full; the mapping then stays the caller's.
  virtual bool AddMapping(CMapping* mapping);
  virtual CMapping* AddNewMapping(int nr, int maxEntries, int maxSize);

protected:
  uint32_t MaxCount;
};
