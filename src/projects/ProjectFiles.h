#pragma once
// File operations that the project store and the drive archives share: where a path lies,
// removal that says why it failed, and a copy that never writes through a link.

#include <filesystem>
#include <string>

// Whether the path lies below the projects folder (links resolved), never the folder itself.
bool IsInsideProjects(const std::filesystem::path& path);
// Whether the path lies below the project folder it names (the first part below the projects
// folder), where both really are (LiesInProject): a drive folder and everything in it.
bool IsInsideAProject(const std::filesystem::path& path);

// Removes `path` with everything below it; a link is removed, not what it points to. A
// missing path is no error. Empty when done; otherwise the user's text that names the path
// and the system's reason (what was removed before the failure stays removed). A removal that
// silently did nothing would leave the user believing a project or a drive were gone.
std::string RemoveTree(const std::filesystem::path& path);
// Texts of the string table the project store and the drive archives share: "'<path>' cannot
// be removed: <reason>", "no work folder can be made in '<folder>': <reason>", "'<path>' cannot
// be made: <reason>".
inline constexpr int kTextCannotRemove = 15658;
inline constexpr int kTextNoWorkFolder = 15314;
inline constexpr int kTextCannotCreate = 15315;

// Copies the folder `from` into `to`, making folders where they are missing. A file that
// exists at the target, or a link standing where a folder or file goes, stops the copy
// (what was copied stays): nothing is written through a link. Links of the source are left
// out, as the project export leaves them: a copied link would lead wherever the original
// leads, out of the project too. Devices, pipes and sockets are left out. False on any failure.
bool CopyTree(const std::filesystem::path& from, const std::filesystem::path& to);

// A fresh folder ".import-XXXXXX" below `parent`, removed with its content when it goes out of
// scope. Its name starts with a dot, so it is never listed as a project or a drive.
class CTempFolder
{
public:
  // Empty Path() when the folder could not be made; Error() then says why.
  explicit CTempFolder(const std::filesystem::path& parent);
  ~CTempFolder() { Remove(); }
  CTempFolder(const CTempFolder&) = delete;
  CTempFolder& operator=(const CTempFolder&) = delete;

  const std::filesystem::path& Path() const { return Path_; }
  const std::string& Error() const { return Error_; }
  // Why the folder could not be removed; empty when it is gone.
  std::string Remove();
  // The folder was moved away: nothing is left to remove.
  void Release() { Path_.clear(); }

private:
  std::filesystem::path Path_;
  std::string Error_;
};
