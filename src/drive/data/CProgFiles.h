#pragma once
// The BASIC program files of a drive, child 1 of its settings tree ("ProgFiles"): which source
// of the drive folder is (or waits to be) stored in which of the drive's eight program slots.
//
// ProgNr: 1..8 stored in that slot; 0 not stored; -101..-108 assigned to slot -ProgNr-100 and
// waiting for download; -100..-1 count as slot 1 where a slot is derived. A file's value outside
// -108..8 is not taken.

#include <cstdint>
#include <string>

#include "CNode.h"

class __attribute__((visibility("default"))) CProgFile : public CNode
{
public:
  explicit CProgFile(const std::string& name);
  ~CProgFile() override;

  void AddSubclassProperties() override;
  void Assign(const CNode* other) override;
  void SetSubclassProperty(const std::string& name, const std::string& value) override;

  const std::string& GetFileName() const { return FileName; }
  const std::string& GetFileNameRaw() const { return FileNameRaw; }
  const std::string& GetTimeStamp() const { return TimeStamp; }
  int32_t GetProgNr() const { return ProgNr; }
  int GetSlotNumber() const { return SlotNumberOf(ProgNr); }

  // Plain stores, no event: whoever changes entries calls CProgFiles::NotifyChanged once.
  void SetFileName(const std::string& name);
  void SetFileNameRaw(const std::string& name);
  void SetTimeStamp(const std::string& stamp);
  void SetProgNr(int32_t progNr) { ProgNr = progNr; }

  static int SlotNumberOf(int32_t progNr);

  // The values a ProgNr can mean: the eight slots waiting for download up to slot 8 stored.
  static constexpr int32_t kMinProgNr = -108;
  static constexpr int32_t kMaxProgNr = 8;

private:
  std::string FileName;
  std::string FileNameRaw;  // relative to the base folder of program files
  std::string TimeStamp;
  int32_t ProgNr = 0;
};

class __attribute__((visibility("default"))) CProgFiles : public CNode
{
public:
  explicit CProgFiles(const std::string& name = "ProgFiles");
  ~CProgFiles() override;

  CNode* CreateNode(const std::string& name) override;
  // By ascending slot number; entries of one slot keep no defined order.
  void SortChildren() override;

  // The entry "Prog<n>", created when missing; null when that child is of another class.
  virtual CProgFile* GetOrAddProg(int n);
  virtual CProgFile* GetProg(unsigned index);
  virtual unsigned GetProgCount();
  // The first entry, in list order, whose slot number is slot.
  virtual CProgFile* FindProgBySlot(int slot);

  // eNotifyProgFilesChanged to the observers.
  void NotifyChanged();

private:
  static void OnChildEvent(void* context, eNotify event);
};
