#pragma once
// Base of the six configuration groups of a drive (Drive, System, Limits, Tuning, Operation,
// Optional). A group keeps a working copy of its data node, binds its page's controls to
// dictionary objects, writes edited settings to the drive and reports the outcome in its error
// record. Observers (the group's page and the overview) hear 31 (configuration modified), 34
// (error record changed) and 35 (refresh request). Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "CCfgBinder.h"
#include "CNotifier.h"
#include "IObjDictn.h"
#include "IVX.h"
#include "SConnector.h"

class CObjDictn;
class CDeviceSettings;
class ICfgDeviceAccess;
class IDevice;

struct SCfgError {
  std::string Text;  // empty: no error
  // true: the settings may still be applied while the text shows; false: the overview keeps
  // its apply action off until the record changes.
  bool ApplyAllowed = false;
};

// Limits and default of a drive parameter's object, and the user-unit scale of its value.
struct SDriveParameterInfo {
  int64_t Minimum = 0;
  int64_t Maximum = 0;
  int64_t Default = 0;
  double Scale = 1.0;
};

// Why a group's apply ended before its first write: the drive kept its power stage on.
inline constexpr int kTextPowerStageStillOn = 15005;

class CCfgGroup : public CNotifier
{
public:
  // Neither pointer is owned; both outlive the group.
  CCfgGroup(IVX* device, ICfgDeviceAccess* access);
  ~CCfgGroup() override;
  CCfgGroup(const CCfgGroup&) = delete;
  CCfgGroup& operator=(const CCfgGroup&) = delete;

  // Reads the drive's settings into the group's data node and renews the working copy.
  virtual void UpdateFromDevice() {}
  // Every event from the device, the binder or the working copy.
  virtual void OnDataChanged(int event) {}
  virtual void BeginApply() {}
  virtual void BeginEdit() {}
  virtual void WriteToDevice() {}
  // Runs after every write attempt, failed or not.
  virtual void EndApply() {}
  virtual void DiscardChanges() = 0;

  // Edit cycle of the group's page.
  void Open();
  void Close();
  // While the group's page is in front, its changes come from the user: they mark the drive
  // as modified. Reading the drive into the group is no change.
  void SetUserEditing(bool editing) { m_editing = editing; }
  // Writes the edited settings; the outcome goes into the error record (never throws an
  // object access error). True when nothing failed.
  bool Apply();
  // UpdateFromDevice; false when it threw an object access error.
  bool Reload();

  IVX* GetDevice() const { return m_device; }
  ICfgDeviceAccess* GetAccess() const { return m_access; }
  IObjDictn* GetObjectDictionary() const;
  CDeviceSettings* GetDeviceSettings() const;
  bool IsOnline() const;
  // The dictionary's entry of the object, created when the description lacks it.
  SObjEntry* GetObject(const SObjRef& ref) const;
  // Online a fresh read (EGetObjError on failure); offline the value the dictionary holds,
  // read under its values lock.
  int64_t ReadObjectValue(const SObjRef& ref) const;
  std::string ReadObjectText(const SObjRef& ref) const;
  void WriteObjectValue(const SObjRef& ref, int64_t value) const;
  void WriteObjectText(const SObjRef& ref, const std::string& text) const;
  SObjEntry* GetParameterObject(int parameter) const;
  SDriveParameterInfo GetParameterInfo(int parameter) const;
  // A motor is chosen in the device settings' drive data.
  bool IsDriveSystemSet() const;

  SCfgError GetError() const { return m_error; }
  void SetError(const SCfgError& error);
  void ClearError();

  CCfgBinder& GetBinder() { return m_binder; }
  // The objects the last Apply wrote through the group, in order ("0xIIII.SS").
  const std::vector<std::string>& GetWrittenObjects() const { return m_written; }

protected:
  // For a BeginApply whose settings steer the motor (motor data, operating mode, set-point
  // sources, limits): an enabled drive is switched off first, or the apply ends before its
  // first write (std::runtime_error with text kTextPowerStageStillOn).
  void SwitchPowerStageOff() const;
  void RecordWrite(const SObjRef& ref) const;
  // Derived groups register it with their working copy, and unregister it before it goes.
  static void OnDeviceEvent(void* context, eNotify event);

private:
  // The drive's own dictionary as CObjDictn, for the offline reads under its lock; null when the
  // group reads another.
  CObjDictn* KnownValues() const;

  SCfgError m_error;
  IVX* m_device;                 // not owned
  ICfgDeviceAccess* m_access;    // not owned
  CCfgBinder m_binder;
  // Filled while Apply runs: a failed apply names what already reached the drive, which keeps it.
  mutable std::vector<std::string> m_written;
  mutable bool m_recordWrites = false;
  bool m_editing = false;  // see SetUserEditing
};

// Display name of the device's connector for that function whose two identifying integers equal
// the given connector's; empty when the device lists none.
std::string GetConnectorName(const SConnector& connector, int function, IVX* device);
