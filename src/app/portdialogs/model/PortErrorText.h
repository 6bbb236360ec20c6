#pragma once
// What the port dialogs add to "cannot open" messages: the port manager's or the interface
// library's own reason (a missing device, access denied), so the user can act on it.

#include <string>

class IPortManager;
class IProt;

// The reason of the port manager's last failure; "" without a manager or a reason.
std::string PortManagerError(IPortManager* manager);
// Why the port of that protocol object did not open, as its interface library says.
std::string PortOpenError(IPortManager* manager, IProt* prot);
// The message, and the reason on a line of its own when there is one.
std::string WithReason(const std::string& message, const std::string& reason);
