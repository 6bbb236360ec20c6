#pragma once
// The Optional group's base: the working copy of the optional data (communication settings,
// whether the default process-data mapping was set up) and what its items ask for. Reading and
// writing the drive belong to the controller family's group.

#include "CCfgGroup.h"
#include "COptionalData.h"

class CPDOMapping;

class CCfgOptional : public CCfgGroup
{
public:
  // The working copy starts as a copy of the device settings' optional data.
  CCfgOptional(IVX* device, ICfgDeviceAccess* access);
  ~CCfgOptional() override;

  COptionalData& GetOptionalData() { return m_optionalData; }

  // The drive's PDO mapping model; null without CANopen services.
  CPDOMapping* GetPDOMapping() const;
  // Maps the CiA 402 default objects into the first two PDOs of each direction and empties
  // PDOs 3 and 4, once per drive ("PdoMappingSet"). Never throws: a failure leaves the flag
  // false, so the mapping is offered again.
  void BuildDefaultMapping();
  // The drive's node offers CAN bit rates.
  bool HasCanBaudrates() const;
  // The process-data page changed the PDO mapping, which the CANopen services keep, not the
  // working copy: the group reports it like a change of its working copy.
  void NoteMappingChanged() { m_optionalData.Notify(eNotifySettingsChanged); }
  // The entry the I/O page binds to its input option; not owned.
  void SetLinkedEntry(SObjEntry* entry) { m_linkedEntry = entry; }
  SObjEntry* GetLinkedEntry() const { return m_linkedEntry; }

protected:
  COptionalData m_optionalData;
  SObjEntry* m_linkedEntry = nullptr;  // the dictionary's
};
