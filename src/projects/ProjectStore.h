#pragma once
// The project store: projects are folders below the projects folder of the
// settings; a folder counts as a project when it holds "DriveList.xml". Each
// drive of a project owns a folder below the project's "Drives" folder. The
// store keeps no state: every call reads the projects folder anew, so changes
// made by other programs are seen at the next call.
//
// Every name that becomes a folder is checked with IsPortableFileName first:
// a project or drive name with "/", "..", a device name or a character that
// Windows refuses never names a path, a rename or a recursive delete.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// One listed project.
struct SProjectEntry
{
  std::string name;      // the folder's name
  std::string modified;  // last write time of its "DriveList.xml", local time, "%d.%m.%Y %H:%M:%S"
};

// A project import that failed (the archive could not be read, an entry was
// refused, or the project folder could not be made; nothing of it is left), or
// a project or drive folder that could not be removed.
class EProjectStoreError : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

// The modal name dialog, set by the windows: caption, label, the name (in:
// proposed, out: accepted) and the check of the typed name (error text, empty
// when the name is good). True when the user confirmed. Without a dialog no
// name is ever confirmed.
using TProjectNameValidator = std::function<std::string(const std::string& name)>;
using TProjectNameDialog = std::function<bool(const std::string& caption, const std::string& label,
                                              std::string& name, const TProjectNameValidator& validator)>;
void SetProjectNameDialog(TProjectNameDialog dialog);

// Newest first; of equal time stamps the folder listed later comes first. A
// missing projects folder gives an empty list; a link, or a folder whose
// "DriveList.xml" is a link, is no project. Throws std::filesystem::
// filesystem_error when a found "DriveList.xml" has no readable time stamp.
std::vector<SProjectEntry> GetProjectList();
bool ProjectExists(const std::string& name);

// "Projekt " followed by the smallest number from 1 that no project has.
std::string GetNewProjectName();

// Error text for the name dialog: "Projekt bereits vorhanden" for a listed
// project, for an empty or not portable name the message that names the
// character or the rule (FileNameFaultText), the ProjectFolderFault of a name
// that a link or a file takes; empty when the name is good.
std::string ValidateProjectName(const std::string& name);

// Why the project's folder must not be read or written: the name cannot name a
// folder, a link stands at it or at its "DriveList.xml" (it would lead out of
// the projects folder), or it is a file. Empty when it is a folder or missing.
std::string ProjectFolderFault(const std::string& name);

// Shows the name dialog with `caption`; on OK `name` holds the accepted name.
bool EditProjectName(const std::string& caption, std::string& name);

// Asks for a new name and renames the project's folder; `name` then holds the
// new name. False (name unchanged) when the project is not listed, the user
// cancels or the rename fails. An empty folder at the new name gives way; a
// file, a link or a folder with content there stays and refuses the rename.
bool RenameProject(std::string& name);

// Copies the project folder recursively into a new folder; false on equal
// names, a bad name, a link or a folder with content at the target name, or
// any failure: nothing of a failed copy stays.
bool CopyProject(const std::string& source, const std::string& target);

// Deletes the project folder with its content; a name that cannot name a
// folder deletes nothing. Throws EProjectStoreError with the reason when the
// folder could not be removed (what was removed stays removed). The caller
// closes the project first when it is the open one.
void RemoveProject(const std::string& name);

// Writes every file and folder of the project into a ZIP archive (deflate),
// names relative to the project folder; an existing archive is replaced only
// when the new one is complete. Links inside the project are left out. False
// on any failure.
bool ExportProject(const std::string& name, const std::string& archive);

// Imports an archive as a new project named after the archive's file name
// without its last extension; asks for another name through the name dialog
// when that one is taken or cannot name a folder. The archive is extracted
// beside the projects into a temporary folder and renamed into place only
// when complete. Archives are bounded: at most 1 GiB unpacked, 20000 entries,
// 32 folders deep, 200 times their packed size, and no more than the free
// space. False when the user cancels; throws EProjectStoreError on a failure
// (the windows show it), leaving the projects folder as it was.
bool ImportProject(const std::string& archive);

// The folder of one drive of a project; empty when the project or the drive
// name cannot name a folder (never a path outside the project).
std::string DriveFolderPath(const std::string& project, const std::string& drive);

// Deletes a drive's folder with its content; throws EProjectStoreError with
// the reason when it could not be removed.
void RemoveDriveFolder(const std::string& project, const std::string& drive);

// Renames a drive's folder as RenameProject does; true when the folder has the
// new name (also when the names are equal). False for a missing folder, a bad
// name, something other than an empty folder at the new name, or a failure.
bool RenameDriveFolder(const std::string& project, const std::string& oldName, const std::string& newName);
