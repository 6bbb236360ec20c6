#pragma once
// The user's own trace sources ("TraceSources.xml" in the user database folder), shared by all
// drives and projects. The file comes from users and other projects: every record is checked,
// and a record that does not fit is left out with a message naming its line.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SObjEntry.h"

using TUserSources = std::vector<std::unique_ptr<SObjEntry>>;

// The file's one place: the user database folder followed by "TraceSources.xml".
std::string UserSourcesPath(const std::string& databaseFolder);

// What a file held beyond the sources read from it: the next save keeps it, so that a save never
// drops what the user had.
struct SUserSourcesKept
{
  std::vector<std::string> Records;  // the records left out, each as the XML it was
  bool Unreadable = false;           // the file as a whole could not be read
};

// Appends the accepted sources of the file to list; a missing file appends nothing. Returns one
// message per record left out and for a file that cannot be read (then the sources read before
// stay in list). kept, when given, receives what was left out.
std::vector<std::string> LoadUserSources(const std::string& path, TUserSources& list,
                                         SUserSourcesKept* kept = nullptr);

// Replaces the file (temp file + rename) by the list followed by the records kept. Throws
// std::runtime_error / std::system_error; the old file is then untouched. A file that could not
// be read is not replaced (std::runtime_error).
void SaveUserSources(const std::string& path, const TUserSources& list, const SUserSourcesKept& kept = {});

// Reads one record's text form strictly: eleven fields, numbers where numbers belong, a data
// type of a trace source, no comma or line break in a text. Empty on success, else the reason.
std::string ParseUserSource(const std::string& text, SObjEntry& entry);

// What the source editor's fields hold.
struct SSourceEdit
{
  std::string Name;
  bool FixedValue = false;
  std::string IndexHex;     // object mode, without "0x"
  std::string SubIndexHex;  // object mode, without "0x"
  std::string FixVal;       // fixed-value mode: decimal or "0x" hexadecimal
  std::string TypeName;     // "S8", "S16", "S32", "U8", "U16", "U32"
};

// The editor's type names and codes; "" and -1 for what the table does not hold.
std::string SourceTypeName(int32_t dataType);
int32_t SourceTypeCode(const std::string& name);

// Writes the edit into entry as a user source, or nothing at all: a name that is empty or holds
// a comma or line break (the file's separators), a number that does not convert, or an object
// index above 0xFFFF or sub-index above 0xFF leaves entry unchanged and returns false.
bool ApplySourceEdit(const SSourceEdit& edit, SObjEntry& entry);
