#pragma once
// What the port dialogs add to "cannot open" messages: the reason in the user's words
// (PortFailureText.h), so the user can act on it.

#include <string>

// The message, and the reason on a line of its own when there is one.
std::string WithReason(const std::string& message, const std::string& reason);
