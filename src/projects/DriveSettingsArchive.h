#pragma once
// A drive's files moved in and out of the project: the settings archive (".dcx", a ZIP of the
// drive folder whose comment names the node number, "NodeNr=5"), the archive of its program
// files, and the settings archive read back into the drive folder's "Import" folder for the
// settings import. Also the firmware comparison that the import shows.
//
// Settings archives come from other people: they are extracted only inside the "Import"
// folder (no "..", absolute names, links or device files) and only when the whole archive is
// good; a bad or truncated archive leaves the drive folder as it was.

#include <cstdint>
#include <stdexcept>
#include <string>

// what() is the user's text, in the program's language.
class EDriveSettingsError : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

// "NodeNr=" and the node number in decimal.
std::string MakeSettingsComment(int32_t nodeNumber);
// The decimal value of the comment's first "NodeNr=" line; -1 when there is none, it is no number
// or no node number a drive can be given (1 to 127).
int32_t ReadSettingsNodeNumber(const std::string& comment);

// Writes the drive folder's content with the node-number comment. Throws EDriveSettingsError;
// an existing archive is then as it was.
void ExportDriveSettings(const std::string& driveFolder, int32_t nodeNumber, const std::string& archive);
// The program folder's content, without comment. Throws EDriveSettingsError.
void ExportProgramFiles(const std::string& programFolder, const std::string& archive);

struct SSettingsImport
{
  std::string ImportFolder;  // the drive folder's "Import" folder, ending with '/'
  std::string ConfigFile;    // the first ".xdc" entry in archive order (any case); empty without one
  int32_t NodeNumber = -1;   // from the archive comment
};

// The drive folder's "Import" folder, ending with '/'; empty for a drive without folder.
std::string ImportFolderPath(const std::string& driveFolder);

// Extracts the archive into the drive folder's "Import" folder (one left from earlier is
// replaced) and reads its configuration file and node number. The drive folder must lie in
// the projects folder. Archives are bounded: at most 256 MiB unpacked, 5000 entries, 24
// folders deep, 200 times their packed size, and no more than the free space. Throws
// EDriveSettingsError, with nothing changed on disk (folders made for a drive that had
// none go again).
SSettingsImport ReadSettingsArchive(const std::string& archive, const std::string& driveFolder);

// Removes the drive folder's "Import" folder with its content; only ever inside the projects
// folder. A missing folder is no error. Empty when done; otherwise why it could not be removed.
[[nodiscard]] std::string DeleteImportFolder(const std::string& driveFolder);

// Whether two firmware texts belong to the same firmware line (their first seven characters;
// a at least 8, b at least 7 long); then `order` is the sign of a's rest compared with b's.
bool CompareFirmwareVersions(const std::string& a, const std::string& b, int& order);

// The firmware remark of the settings import: empty for identical texts; otherwise, for a
// comparable pair, that the versions differ (with the advice to update first when the source
// is the newer one), else that they do not fit. fileMode: the source is a settings file.
std::string ComposeFirmwareMessage(bool fileMode, const std::string& source, const std::string& target);
