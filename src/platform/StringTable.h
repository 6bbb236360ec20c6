#pragma once
// User-visible texts by numeric id. German is compiled in; another language
// is a catalogue file "<code>.txt" in the strings folder of the machine data
// (KnownFolders::MachineDataDir() + "strings/"); ids it lacks fall back to
// German. Catalogue format: one line per id, "<id><TAB><text>", UTF-8,
// printf formats as they are, "\n" "\t" "\\" as escapes, '#' comment lines.
// Safe to call from any thread.
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// The text of `id` in the current language; empty when no table has it.
std::string LoadString(int id);

// The text of `id` with its "%s" replaced by the values in turn (a "%s" inside a value stays).
std::string LoadString(int id, std::initializer_list<std::string_view> values);

// `text` with its "%s" replaced by the values in turn: a value is put in as it is, never used
// as a format, and a "%s" inside a value stays.
std::string FillText(std::string text, std::initializer_list<std::string_view> values);

// Switches to the language `code` (case-insensitive, e.g. "EN"); "DE" or an
// empty code selects the compiled-in German table only. Returns false and
// keeps the current language when the catalogue cannot be read.
bool LoadLanguage(const std::string& code);

}  // namespace platform
