#pragma once
// The update loader's user texts by its own ids (UpdaterTexts.def), taken from the string
// table (German; another language once platform::LoadLanguage has loaded its catalogue).
#include <string>

namespace updater {

// The text of `id`; empty for an unknown id.
std::string UpdaterText(int id);
// The text of `id` with its one "%s" replaced by `arg`.
std::string UpdaterTextF(int id, const std::string& arg);

}  // namespace updater
