#pragma once
// Communication settings of a drive and whether its default process-data mapping was set up;
// the latter goes into DriveSettings.xml ("PdoMappingSet") so that it is set up once per drive.

#include <cstdint>

#include "CNode.h"

struct SCommSettings {
  int32_t NodeNumber = 0;
  int32_t CanBaudrate = 0;  // 0: automatic
  int32_t CanBaudrateIndex = 0;
  int32_t Rs232Baudrate = 0;
  int32_t Rs232BaudrateIndex = 0;
  bool NmtRequired = false;
  bool CanAsync = false;
  bool UsbEmcy = false;
  bool UsbAsync = false;
  bool UsbBootupOff = false;
  bool Rs232Emcy = false;
  bool Rs232Async = false;
  bool Rs232IgnoreCrc = false;
  bool Rs232NetMode = false;
  bool FlagsChanged = false;  // the nine flags above still have to be written to the drive
};

class __attribute__((visibility("default"))) COptionalData : public CNode
{
public:
  COptionalData();
  ~COptionalData() override;

  void AddSubclassProperties() override;
  void Assign(const CNode* other) override;
  void SetSubclassProperty(const std::string& name, const std::string& value) override;

  const SCommSettings& GetCommSettings() const { return CommSettings; }
  void SetCommSettings(const SCommSettings& settings);
  void SetNodeNumber(int32_t node);
  void SetCanBaudrate(int32_t rate, int32_t index);
  void SetRs232Baudrate(int32_t rate, int32_t index);
  // Also marks the flags as still to be written.
  void SetInterfaceFlags(bool nmtRequired, bool canAsync, bool usbEmcy, bool usbAsync, bool usbBootupOff,
                         bool rs232Emcy, bool rs232Async, bool rs232IgnoreCrc, bool rs232NetMode);

  // After the flags reached the drive; reports nothing.
  void ClearFlagsChanged() { CommSettings.FlagsChanged = false; }

  bool IsPdoMappingSet() const { return PdoMappingSet; }
  // Reports nothing: setting up the mapping is no configuration change to apply.
  void SetPdoMappingSet(bool set) { PdoMappingSet = set; }

private:
  void NotifyChanged();

  SCommSettings CommSettings;
  bool PdoMappingSet = false;
};
