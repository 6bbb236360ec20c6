#pragma once
// Pieces shared by the ISys implementations.

#include <exception>
#include <string>

namespace syscommon {

// printf-style text with int arguments. Only int conversions (d i u x X o c,
// with flags, width and precision) take an argument; any other conversion, and
// one beyond the arguments given, is copied as it stands: a text from a
// catalogue file can never make the formatter read what was not passed.
std::string FormatInts(const std::string& format, const int* args, int count);

std::string LoadText(int id);
std::string LoadTextFmt(int id, const int* args, int count);

// Steady clock in milliseconds.
double TimeMs();

// Known kind and button set: a dialog is shown; otherwise the answer is true.
bool IsKnownMessage(unsigned type, unsigned buttons);

// Reports an exception that escaped a queued call or timer callback.
void ReportUnhandled(const char* where, const std::exception_ptr& error);

}  // namespace syscommon
