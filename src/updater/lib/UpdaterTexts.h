#pragma once
// The update loader's user texts by its own ids (UpdaterTexts.def), taken from the string
// table (German; another language once platform::LoadLanguage has loaded its catalogue).
#include <initializer_list>
#include <string>
#include <string_view>

namespace updater {

// Why something was refused: in English for the log, in the program's language for the user.
struct SReason {
  std::string Log;
  std::string User;
};
// `log`, and the string table's text `tableId` filled with `values` in turn for the user.
SReason MakeReason(std::string log, int tableId, std::initializer_list<std::string_view> values = {});

// The text of `id`; empty for an unknown id.
std::string UpdaterText(int id);
// The text of `id` with its one "%s" replaced by `arg`.
std::string UpdaterTextF(int id, const std::string& arg);

}  // namespace updater
