#pragma once
// The port manager as Kinetra7 uses it: lists the ports of each type and sets up a port's
// interface and protocol libraries. Obtained from ksCreatePortman (PortHub.h).

#include <string>
#include <vector>

#include "IAdapter.h"

class IProt;

namespace portmanager {

// Port types; also the index of the plug-in sub-folder.
enum eIntfType : int {
  eIntfCAN = 0,
  eIntfCOM = 1,
  eIntfUSB = 2,
  eIntfNET = 3,
  eIntfVUSB = 4,
};

// Which step of the last operation failed, so that the caller can tell the user in the
// user's language; GetLastError keeps the technical text.
enum class ePortFailure : int {
  None,
  InterfaceLibrary,  // the interface library is missing, cannot be loaded or lacks exports
  PortSetup,         // the interface library made no adapter for the port
  PortListing,       // the interface library could not list its ports
  ProtocolLibrary,   // the protocol library is missing, cannot be loaded or made no protocol object
  Other,             // an invalid name or type, or any other error
};

struct SPortFailure {
  ePortFailure Kind = ePortFailure::None;
  int PortType = -1;
  std::string LibraryFile;  // the library's file name without its folder; "" when none is known
  std::string Reason;       // the library's own reason as it gave it; "" when it gave none
};

}  // namespace portmanager

class __attribute__((visibility("default"))) IPortManager {
 public:
  virtual ~IPortManager() = default;
  // 0 done, 6 an error was caught.
  virtual int EnumeratePorts(int portType, const std::string& interfaceLibrary,
                             std::vector<PortInfo>* ports) = 0;
  virtual int FindPorts(int portType, const std::string& interfaceLibrary,
                        std::vector<FoundPort>* ports) = 0;
  // True only when the port is present but held by another user.
  virtual bool IsPortAvailable(int portType, int portNumber, int channel,
                               const std::string& interfaceLibrary) = 0;
  // The port's protocol object (null on failure); *status 0 on success, 3 on failure.
  virtual IProt* SetupPort(int portType, int portNumber, int channel, const std::string& interfaceLibrary,
                           const std::string& protocolLibrary, int* status) = 0;
  // From inside one of the port's own callbacks the port leaves the table at once and is
  // released on another thread once the callback has returned.
  virtual void FreePort(IProt* prot) = 0;
  // The reason the last operation failed, with the interface library's own text when it gave
  // one; "" after a success.
  virtual std::string GetLastError() { return {}; }
  // The failure behind GetLastError; Kind None after a success.
  virtual portmanager::SPortFailure GetLastFailure() { return {}; }
  // The interface library's last failure text for the port of that protocol object (why the
  // port did not open); "" when the library told none or the port is not live.
  virtual std::string GetPortError(IProt* /*prot*/) { return {}; }
};
