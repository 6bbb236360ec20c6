#pragma once
// A port manager that hands every port the one protocol object of a test bus: the protocol
// object is real (ProtoCan on an emulated drive's bus), only the choice of libraries is not.

#include <string>
#include <vector>

#include "IPortManager.h"

class CBusPortManager final : public IPortManager
{
public:
  explicit CBusPortManager(IProt* prot) : Prot(prot) {}
  int EnumeratePorts(int, const std::string&, std::vector<PortInfo>*) override { return 0; }
  int FindPorts(int, const std::string&, std::vector<FoundPort>*) override { return 0; }
  bool IsPortAvailable(int, int, int, const std::string&) override { return false; }
  IProt* SetupPort(int, int, int, const std::string&, const std::string&, int* status) override
  {
    *status = 0;
    return Prot;
  }
  void FreePort(IProt*) override {}

private:
  IProt* Prot;
};
