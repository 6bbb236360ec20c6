#pragma once
// The address of a drive's online manual: the manual is chosen by the model name in the
// drive's display name, the page by the controller's model key.

#include <string>

namespace devicemanual {

// Empty when the display name holds no known model name or the string table no base address
// for its manual. Keys other than 2 open page 1.
std::string GetDeviceManualUrl(int modelKey, const std::string& displayName);

}  // namespace devicemanual
