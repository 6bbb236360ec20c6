#pragma once
// The Optional group of the VX5 family: process-data mapping, node number, bit rates, the
// interfaces' message options and the I/O page's input option.

#include "CCfgOptional.h"

class CCfgOptionalVX5 : public CCfgOptional
{
public:
  CCfgOptionalVX5(IVX* device, ICfgDeviceAccess* access);
  ~CCfgOptionalVX5() override;

  void UpdateFromDevice() override;
  void BeginEdit() override;
  void BeginApply() override;
  void WriteToDevice() override;
  void DiscardChanges() override;

  virtual void WriteNodeNumber();
  virtual void WriteBaudrates();
  virtual void WriteInterfaceFlags();
  virtual void WriteIoSettings();
  virtual int ReadNodeNumber();
  virtual int ReadCanBaudrate();
  virtual void WriteCanBaudrate(int index);
  virtual SCommSettings ReadCommSettings();
};
