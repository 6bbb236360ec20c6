#pragma once
// Cyclic refresh of watched objects. Slot order is part of the contract with the plug-ins.

#include <cstdint>
#include <vector>

struct SObjEntry;

// Element callbacks get the entry whose value arrived; observers get a null entry.
typedef void (*TUpdateCallback)(void* context, SObjEntry* entry);

class __attribute__((visibility("default"))) IUpdateElement
{
public:
  virtual ~IUpdateElement() = default;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool IsUpdating() = 0;
  virtual void SetActive(bool active) = 0;
  virtual bool IsActive() = 0;
  virtual void Update(bool immediately) = 0;
  virtual void SetOption(bool option) = 0;
  virtual bool GetOption() = 0;
};

class __attribute__((visibility("default"))) IObjUpdater
{
public:
  virtual ~IObjUpdater() = default;
  virtual IUpdateElement* AddElement(TUpdateCallback callback, void* context,
                                     const std::vector<SObjEntry*>& entries) = 0;
  virtual IUpdateElement* AddElementEx(TUpdateCallback callback, void* context,
                                       const std::vector<SObjEntry*>& entries, bool option) = 0;
  virtual void RemoveElement(IUpdateElement* element) = 0;
  virtual void RegisterObserver(TUpdateCallback callback, void* context) = 0;
  virtual void UnregisterObserver(TUpdateCallback callback, void* context) = 0;
  virtual bool SetValue(int index, int subIndex, int64_t value) = 0;
  virtual void SetPaused(bool paused) = 0;
  virtual void RequestAll() = 0;
};
