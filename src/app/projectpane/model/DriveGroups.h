#pragma once
// How the project pane groups the drives of a project: by their port when the port's
// protocol carries a network of drives, else by the port's interface library, so that all
// single-drive ports of one interface share one header.

#include <vector>

class CDevice;
class CNode;
class CNodePort;

struct SDriveGroupKey
{
  CNode* Node = nullptr;      // the port (IsPort) or the port's interface description
  CNodePort* Port = nullptr;  // the first drive's port
  bool IsPort = false;
};

// A drive without a port has no group (Node null).
SDriveGroupKey GetDriveGroupKey(CDevice* device);
// Equal node names (byte-wise) and equal node kinds.
bool IsSameDriveGroup(const SDriveGroupKey& a, const SDriveGroupKey& b);

struct SDriveGroup
{
  SDriveGroupKey Key;
  std::vector<CDevice*> Devices;
};

// The groups in the order of their first drive; each drive in exactly one group.
std::vector<SDriveGroup> GroupDrives(const std::vector<CDevice*>& devices);
