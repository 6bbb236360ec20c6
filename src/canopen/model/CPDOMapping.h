#pragma once
// The receive and transmit PDOs of one drive, built from its dictionary and written back in the
// CiA 301 order.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CMapping.h"
#include "CNotifier.h"
#include "IObjDictn.h"

struct SPdoCommParams {
  int32_t CommIndex = 0;         // 0x1400 + n or 0x1800 + n; 0 when unknown
  uint32_t CobId = 0;            // sub-index 1 as last read; bit 31 set: PDO not valid
  int32_t TransmissionType = 0;  // sub-index 2 as last read
  // The two values above were read from the drive (or a caller gave them). A write of the PDO
  // puts back the drive's own COB-ID or transmission type where they are not known, read just
  // before: a value never read would switch the PDO on at COB-ID 0.
  bool CobIdKnown = false;
  bool TransmissionTypeKnown = false;
};

class __attribute__((visibility("default"))) CPDO : public CMapping
{
public:
  CPDO(const std::string& namePrefix, int nr, int maxEntries, int maxSize)
    : CMapping(namePrefix, nr, maxEntries, maxSize) {}

  void Assign(const CNode* other) override;
  std::string GetText() override;

  virtual int GetMappingIndex() { return MappingIndex; }
  virtual void SetMappingIndex(int index) { MappingIndex = index; }
  virtual SPdoCommParams& GetCommParams() { return CommParams; }

protected:
  int32_t MappingIndex = 0;
  SPdoCommParams CommParams;
};

class __attribute__((visibility("default"))) CPDOList : public CMappingList
{
public:
  explicit CPDOList(const std::string& name) : CMappingList(name, 16) {}

  CNode* CreateNode(const std::string& name) override;
  virtual CPDO* GetPDO(unsigned index);
};

class __attribute__((visibility("default"))) CPDOMapping : public CNotifier
{
public:
  explicit CPDOMapping(IObjDictn* dictn);
  ~CPDOMapping() override;

  CPDOMapping(const CPDOMapping&) = delete;
  CPDOMapping& operator=(const CPDOMapping&) = delete;

  // Writes every modified PDO; false when any write failed. Notifies eNotifyMappingWritten.
  // A PDO ends as valid as the drive held it, on the COB-ID and with the transmission type of
  // its communication parameters where these are known, else on those the drive holds.
  virtual bool WriteMapping();
  virtual std::vector<SObjEntry*>& GetRxMappableObjects();
  virtual std::vector<SObjEntry*>& GetTxMappableObjects();
  // Rebuild the list from the dictionary, after reading the PDO objects from the drive when upload.
  virtual CPDOList* ReadRxPDOs(bool upload);
  virtual CPDOList* ReadTxPDOs(bool upload);
  // The lists as the last read and the edits since left them; nothing is read.
  CPDOList* GetRxPDOs() const { return RxPDOs.get(); }
  CPDOList* GetTxPDOs() const { return TxPDOs.get(); }
  virtual bool IsRxRead() { return RxRead; }
  virtual bool IsTxRead() { return TxRead; }
  virtual bool StoreMapping();
  // Further mappable entries the dictionary does not list; borrowed, null switches them off.
  virtual void SetExtraObjects(const std::vector<SObjEntry*>* list) { ExtraObjects = list; }

protected:
  CPDOList* ReadPDOs(CPDOList* list, int commFirst, int mapFirst, bool upload, bool& readFlag);
  void BuildPDOs(CPDOList* list, const std::vector<SObjEntry*>& comm, const std::vector<SObjEntry*>& map);
  bool WritePDO(CPDO* pdo);

  IObjDictn* Dictn;                                          // not owned
  const std::vector<SObjEntry*>* ExtraObjects = nullptr;     // not owned
  bool RxRead = false;
  bool TxRead = false;
  std::unique_ptr<CPDOList> RxPDOs;
  std::unique_ptr<CPDOList> TxPDOs;
};
