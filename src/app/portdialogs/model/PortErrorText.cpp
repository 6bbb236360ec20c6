/*
 * Appends a non-empty reason to a message after a line break.
 */
#include "PortErrorText.h"

std::string WithReason(const std::string& message, const std::string& reason)
{
  return reason.empty() ? message : message + "\n" + reason;
}
