#pragma once
// A folder's content as a ZIP archive: the project export, a drive's settings archive and its
// program files all write their archives this way.

#include <string>

// Writes every file and folder below `folder` (names relative to it, deflate) into `archive`,
// with `comment` as the archive comment when it is not empty. Links and device files stay
// out. libzip writes a temporary file beside the archive and renames it at the end, so an
// existing archive is replaced only by a complete one. False on any failure, with the reason
// in `error` when given.
bool WriteFolderArchive(const std::string& folder, const std::string& archive, const std::string& comment,
                        std::string* error = nullptr);
