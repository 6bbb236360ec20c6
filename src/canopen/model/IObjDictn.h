#pragma once
// The object dictionary of one drive as other components see it. Slot order is part of the
// contract with the plug-ins: append nothing in between, reorder nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "CNotifier.h"
#include "SObjEntry.h"

class EObjError;
class IObjUpdater;

// Names a fixed object and describes it well enough to create an entry when the description lacks it.
struct SObjRef {
  uint16_t Index;
  uint16_t SubIndex;
  uint16_t DataType;  // eObjDataType
  int64_t LowLimit;
  int64_t HighLimit;
};

// Called after every successful DownloadObject; the context given at registration comes first.
typedef void (*TObjectCallback)(void* context, SObjEntry* entry);

class __attribute__((visibility("default"))) IObjDictn
{
public:
  virtual const std::vector<SObjEntry*>& GetObjects() = 0;
  virtual std::vector<SObjEntry*>& GetObjectsByAccess(int32_t mask) = 0;
  virtual std::vector<SObjEntry*>& GetObjectsByAccessFilter(signed char include, signed char exclude) = 0;
  virtual std::vector<SObjEntry*>& GetObjectsByArea(const std::string& area) = 0;
  virtual std::vector<SObjEntry*>& GetObjectsInRange(int minIndex, int maxIndex, bool onlyWithSubEntries) = 0;
  virtual SObjEntry* FindObject(int index, int subIndex) = 0;
  virtual SObjEntry* GetOrAddObject(const SObjRef& ref) = 0;
  virtual bool ObjectExistsByRef(const SObjRef& ref) = 0;
  virtual bool ObjectExists(int index, int subIndex) = 0;
  virtual bool UploadAll(bool notify) = 0;
  virtual bool UploadObjects(const std::vector<SObjEntry*>& entries, bool withSubEntries, bool notify) = 0;
  virtual void UploadObject(SObjEntry* entry, bool notify) = 0;
  virtual bool DownloadAll() = 0;
  virtual bool DownloadObjects(const std::vector<SObjEntry*>& entries, bool withSubEntries, bool force) = 0;
  virtual void DownloadObject(SObjEntry* entry) = 0;
  virtual bool StoreParameters(int group) = 0;
  virtual bool RestoreParameters(int group) = 0;
  virtual IObjUpdater* GetObjUpdater() = 0;
  virtual void ShowError(const EObjError& error) = 0;
  virtual std::string GetErrorText(const EObjError& error) = 0;
  virtual void SetObjectByRef(const SObjRef& ref, int64_t value) = 0;
  virtual void SetObjectTextByRef(const SObjRef& ref, const std::string& text) = 0;
  virtual void SetObject(int index, int subIndex, int size, int64_t value) = 0;
  virtual void SetObjectText(int index, int subIndex, const std::string& text) = 0;
  virtual int64_t GetObject(int index, int subIndex) = 0;
  virtual int64_t GetObjectByRef(const SObjRef& ref) = 0;
  virtual std::string GetObjectText(int index, int subIndex) = 0;
  virtual std::string GetObjectTextByRef(const SObjRef& ref) = 0;
  virtual std::string GetValueText(const SObjEntry* entry) = 0;
  virtual std::string GetNewValueText(const SObjEntry* entry) = 0;
  virtual bool LoadDescription(const std::string& fileName) = 0;
  virtual bool ImportValues(const std::string& fileName) = 0;
  virtual void TakeOverValues(const std::vector<SObjEntry*>& entries) = 0;
  virtual bool WriteXdc(const std::string& fileName) = 0;
  virtual void Register(TNotifyCallback fn, void* context) = 0;
  virtual void Unregister(TNotifyCallback fn, void* context) = 0;
  virtual bool IsCobIdObject(int index, int subIndex) = 0;
  virtual void RegisterObjectCallback(TObjectCallback fn, void* context) = 0;
  virtual void UnregisterObjectCallback(TObjectCallback fn, void* context) = 0;
  virtual void NotifyChanged() = 0;

protected:
  ~IObjDictn() = default;  // nobody deletes a dictionary through this interface
};
