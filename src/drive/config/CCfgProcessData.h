#pragma once
// The process-data item of the Optional group: the drive's receive and transmit PDO trees as its
// page edits them, with the six CiA 301 dummy objects that fill gaps in a receive PDO.

#include <memory>
#include <utility>
#include <vector>

#include "CCfgItem.h"
#include "SObjEntry.h"

class CCfgOptional;
class CPDOList;
class CPDOMapping;

class CCfgProcessData : public CCfgItem
{
public:
  explicit CCfgProcessData(CCfgOptional* group);
  // Tells the mapping to forget the dummy objects before they go.
  virtual ~CCfgProcessData();
  CCfgProcessData(const CCfgProcessData&) = delete;
  CCfgProcessData& operator=(const CCfgProcessData&) = delete;

  bool IsAvailable() override;
  // One blank: the overview shows an empty detail, not "-".
  std::string GetValueText() override;

  // (receive list, transmit list); both null until LoadMapping.
  std::pair<CPDOList*, CPDOList*>* GetMappings() { return &m_lists; }
  std::vector<SObjEntry*>& GetDummyObjects() { return m_dummyObjects; }
  // Makes the six dummy entries (the first time) and takes both trees from the dictionary's
  // cached values.
  CPDOMapping* LoadMapping();
  // Before the user edits: the default mapping in both trees, once per drive (the group's flag,
  // which its apply keeps); false when it was offered before, and nothing changes then.
  bool SetDefaultMapping();
  // After an apply: both trees as the drive holds them now, never the default over them.
  void ReloadMapping();

  // "S8", "S16", "S32", "U8", "U16", "U32", "Str"; empty for any other data type.
  static std::string GetShortDataTypeText(int dataType);

private:
  CCfgOptional* m_group;  // not owned
  std::pair<CPDOList*, CPDOList*> m_lists{nullptr, nullptr};  // the mapping's
  std::vector<SObjEntry*> m_dummyObjects;  // the mapping keeps a pointer to this list
  std::vector<std::unique_ptr<SObjEntry>> m_ownedDummies;
};
