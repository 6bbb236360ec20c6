#pragma once
// The drive's program folder "ProgSeq" kept in step with the drive's program file list and the
// programs stored in the drive: copying files in without losing one of the same name, filling
// a new folder from the drive, taking over another drive folder's programs, and the entries of
// the editor's drive-file list.
//
// File names from DriveSettings.xml and from the drive are used only when they are plain names;
// any other is left out with a message in the caller's list.

#include <functional>
#include <string>
#include <vector>

class CProgFiles;
class IExecutor;

namespace progfiles {

inline constexpr const char* kProgSeqFolder = "ProgSeq";

// ".bas" 1, ".bi" 2, ".txt" 4; 0 for every other extension.
int FileKind(const std::string& extension);

// Copies the file into folder under its own name. A file of that name already there is first
// renamed to "<name> - copy<n>" (n from 1, the first free one). A file that already lies in the
// folder is left alone. False when the copy fails.
bool ImportProgramFile(const std::string& folder, const std::string& path);

// "FileNameRaw" of a program file of folder: the folder relative to the project path, a
// backslash and the name. Empty when the folder does not lie inside the project path.
std::string RawFileName(const std::string& projectPath, const std::string& folder, const std::string& name);

// One entry of the editor's drive-file list: kind 0 a listed program file (number: its ProgNr),
// 1 ".bas", 2 ".bi", 3 an image without its source, 4 ".txt", 5 anything else.
struct SDriveFile
{
  int Kind = 5;
  std::string Name;
  int Number = 0;
};
std::vector<SDriveFile> ListDriveFiles(const std::string& folder, CProgFiles& files);

// The memory line's percentage; 0 when the drive reports no memory.
int MemoryPercent(int used, int total);

// What the imports need besides the drive.
struct SImportPlaces
{
  std::string Folder;       // the drive's program folder, no trailing separator
  std::string ProjectPath;  // the projects' base folder
  std::string MacroFolder;  // the machine's macro folder, ending with '/': its includes stay
};

// Fills a new program folder from the programs stored in the drive: each slot's image as
// "<name>.out", its source with its includes when they are found, and the slot's list entry.
// save runs after each slot. Returns the number of slots taken over.
int ImportDrivePrograms(IExecutor& executor, CProgFiles& files, const SImportPlaces& places,
                        const std::function<void()>& save, std::vector<std::string>& messages);

// Takes over the program files of another drive folder (ending with a separator): clears the
// drive's program memory, copies each listed file with its image and includes, and downloads
// each image into its slot. False when a file could not be copied, an image was refused or a
// download failed; the other entries are taken over all the same.
bool ImportDriveSettings(IExecutor& executor, const std::string& sourceDriveFolder, const SImportPlaces& places,
                         std::vector<std::string>& messages);

}  // namespace progfiles
