#pragma once
// Persistent port numbers of CAN hardware, shared by the CAN interface libraries in the
// current user's registry: one section per adapter kind ("PcanLink", "VciLink"), one text
// value per piece of hardware.

#include <cstdint>
#include <string>

// The stored number of the hardware, or a new one (at least 1) that is stored for it.
// Throws std::range_error "bad conversion" for an ident that is not UTF-8.
int32_t GetPortNumber(const std::string& section, const std::string& ident);

// The ident that holds `portNumber` in the section; false (ident untouched) when none does.
bool FindPortIdent(const std::string& section, int32_t portNumber, std::string& ident);
