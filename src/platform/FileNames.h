#pragma once
// Names that become files or folders, checked before they touch the file
// system, so that "..", "/" or a device name never lead elsewhere.

#include <string>

// Whether a name can be stored as a file name on Windows and on Linux: not
// empty, not "." or "..", no control characters, none of " * / : < > ? \ |,
// no reserved device name (CON, NUL, COM1, ...), no trailing dot or blank, at
// most 255 bytes.
bool IsPortableFileName(const std::string& name);

// Which rule a name breaks, so that the user is told what to change.
enum class eFileNameFault
{
  None,
  Empty,
  DotName,           // "." or ".."
  TooLong,           // more than 255 bytes
  ControlCharacter,  // codes 0 to 31
  Character,         // one of " * / : < > ? \ |
  TrailingDot,
  TrailingBlank,
  DeviceName,        // CON, NUL, COM1, ... with or without extension
};

struct SFileNameFault
{
  eFileNameFault Fault = eFileNameFault::None;
  char Character = 0;  // the refused character (Character only)
};

// The first rule of IsPortableFileName that the name breaks; None when it is portable.
SFileNameFault FindFileNameFault(const std::string& name);

// The message for a name that is not portable, naming the character or the rule, in the
// program's language; empty when the name is portable.
std::string FileNameFaultText(const std::string& name);
