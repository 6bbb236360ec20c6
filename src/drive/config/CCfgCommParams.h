#pragma once
// The communication item of the Optional group: node number, CAN and RS232 bit rates and the
// interface options, with the facts about the connected device and port that its page needs.

#include <vector>

#include "CCfgItem.h"
#include "COptionalData.h"

class CCfgOptional;
class IDevice;
class IVX;

class CCfgCommParams : public CCfgItem
{
public:
  explicit CCfgCommParams(CCfgOptional* group);

  bool IsAvailable() override;
  // One blank: the overview shows an empty detail, not "-".
  std::string GetValueText() override;

  // The record inside the group's working copy; changed through its setters.
  const SCommSettings* GetCommSettings();
  IVX* GetDevice();
  // Empty when the drive's node offers none (the page then hides the choice).
  std::vector<int> GetCanBaudrates();
  std::vector<int> GetRs232Baudrates();
  int GetNodeId();
  // The default COB-ID of the drive's EMCY object.
  static int GetEmcyCobId(int nodeId);
  // A change of the bit rate the drive is reached with now: the page asks before it changes
  // drive and port together. 0 (automatic) never counts on CAN.
  bool IsActiveCanBaudrateChange(int newBaudrate);
  bool IsActiveRs232BaudrateChange(int newBaudrate);

private:
  IDevice* Device();
  // The port's type and present bit rate; false without a port or protocol.
  bool PortRate(int type, int& rate);

  CCfgOptional* m_group;  // not owned
};

// The error-handling item of the Optional group; its page edits the drive's objects directly.
class CCfgErrorHandling : public CCfgItem
{
public:
  explicit CCfgErrorHandling(CCfgOptional* group);
  bool IsAvailable() override;
  std::string GetValueText() override;

private:
  CCfgOptional* m_group;  // not owned
};

// The I/O item of the Optional group; its page edits the drive's objects directly.
class CCfgIO : public CCfgItem
{
public:
  explicit CCfgIO(CCfgOptional* group);
  bool IsAvailable() override;
  std::string GetValueText() override;

private:
  CCfgOptional* m_group;  // not owned
};
