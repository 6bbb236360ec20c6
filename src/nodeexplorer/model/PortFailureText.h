#pragma once
// What the user reads when the port manager or an interface library fails: a text of the
// string table that names the port type and the library file, then the library's own reason
// with its folders left out. The port manager's technical text goes to the error output.

#include <string>

class IPortManager;
class IProt;

// The text with every absolute path in it reduced to its file name.
std::string WithoutFolders(const std::string& text);
// The port manager's last failure; "" without a manager or a failure.
std::string PortFailureText(IPortManager* manager);
// Why the port of that protocol object (of port type `portType`) did not open; "" when its
// interface library told no reason.
std::string PortOpenFailureText(IPortManager* manager, IProt* prot, int portType);
