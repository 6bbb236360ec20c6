#pragma once
// The version an update package carries: its ZIP archive comment holds a line "Version=a.b.c.d"
// (scripts/make-update-package pack --version). The comment is part of the signed bytes, so the
// version cannot be changed without breaking the signature, unlike the offer of the version file.
#include <string>

#include "UpdaterTexts.h"

namespace updater {

// Reads the comment of the archive behind `fd` (from its first byte; the descriptor stays the
// caller's). False with the reason in `why` when the archive cannot be read or names no version.
bool ReadPackageVersion(int fd, std::string& version, SReason& why);

// "The package cannot be read: <the system's reason>" in the string table.
inline constexpr int kTextPackageUnreadable = 15664;

}  // namespace updater
