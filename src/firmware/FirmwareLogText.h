#pragma once
// The download engine writes its log lines in one fixed wording (callers and tests rely on it);
// the update dialog shows them in the program's language. One table holds every line and every
// "prefix value" line the engine and the workflow write, with the text that the user reads.

#include <string>

namespace firmware {

// The line in the program's language; a line the table does not know is shown as written.
std::string FirmwareLogText(const std::string& line);

}  // namespace firmware
