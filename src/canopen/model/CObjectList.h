#pragma once
// The object entries of one device description, sorted by ObjEntryKey, with cached groups.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "SObjEntry.h"
#include "TXDDParser.h"

// One cached selection; holds pointers into the list, owns none of them.
struct SObjGroup {
  std::string Key;
  std::vector<SObjEntry*> Entries;
};

class __attribute__((visibility("default"))) CObjectList
{
public:
  CObjectList();
  virtual ~CObjectList();

  CObjectList(const CObjectList&) = delete;
  CObjectList& operator=(const CObjectList&) = delete;

  // The list as last published. A published list never changes: Add publishes a new one and
  // keeps the old alive until the next successful Load, so that a reader on another thread, or
  // a walk that an entry added from inside it, goes on over the list it got.
  const std::vector<SObjEntry*>& GetObjects() const { return *Entries.load(std::memory_order_acquire); }
  // Takes the entry over and publishes a list that holds it in key order; the groups are made
  // afresh from then on. The key must not be in the list yet.
  void Add(std::unique_ptr<SObjEntry> entry);

  // Replaces every entry by the objects of the file; false (nothing changed) when it cannot be parsed.
  bool Load(const std::string& fileName);
  SObjEntry* Find(int index, int subIndex) const;
  SObjEntry* FindByKey(int key) const;
  bool Contains(int index, int subIndex) const;

  // Groups stay valid until the next successful Load; those made before an Add do not hold
  // the added entry. Safe on any thread.
  std::vector<SObjEntry*>& GetObjectsByAccess(int32_t mask);
  std::vector<SObjEntry*>& GetObjectsByAccessFilter(signed char include, signed char exclude);
  std::vector<SObjEntry*>& GetObjectsByArea(const std::string& area);
  std::vector<SObjEntry*>& GetObjectsInRange(int min, int max, bool onlyWithSubEntries);

  bool ImportValues(const std::string& fileName);
  // What the reader found in single objects of the file of the last successful Load or
  // ImportValues and read with defaults: one text each (file, line, finding), for the caller to show.
  const std::vector<std::string>& GetLoadWarnings() const { return LoadWarnings; }
  void TakeOverValues(const std::vector<SObjEntry*>& other);
  static std::string GetValueText(const SObjEntry* entry);
  static std::string GetNewValueText(const SObjEntry* entry);
  bool WriteXdc(const std::string& fileName);

  const std::string& GetFileName() const { return FileName; }

private:
  template <class Select>
  std::vector<SObjEntry*>& Group(const std::string& key, Select select);
  void DropGroups();

  // Frees the entries of the current list and every list published since the last Load.
  void ClearEntries();

  std::string FileName;
  // Every list published since the last Load, the current one last; the current one owns the
  // entries. Changed by Load (main thread, no transfer running) and by Add under AddMutex.
  std::vector<std::unique_ptr<const std::vector<SObjEntry*>>> Published;
  std::atomic<const std::vector<SObjEntry*>*> Entries;  // the current list, never null
  std::mutex AddMutex;     // one Add at a time
  std::mutex GroupsMutex;  // guards Groups and StaleGroups
  std::vector<std::unique_ptr<SObjGroup>> Groups;
  // Groups made before an Add: their callers may still walk them.
  std::vector<std::unique_ptr<SObjGroup>> StaleGroups;
  std::vector<std::string> LoadWarnings;
  TXDDParser Parser;
};

// Releases the entries that a parse produced, last to first; the vector ends empty. Sub-entry
// lists are not followed: every sub-entry is an element of the vector itself.
void ClearObjEntries(std::vector<SObjEntry*>& entries);

// Key order of entries.
bool CompareObjEntries(const SObjEntry* a, const SObjEntry* b);

// Bisection search of a key-sorted vector; null when the key is not there.
SObjEntry* FindObjEntry(const std::vector<SObjEntry*>& sorted, int key);
