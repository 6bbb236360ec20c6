// The controller page's drive program folder: filled from the drive when it is new, following
// a moved drive folder, taking over another drive's programs, and the editor's file list.
#include "TFormController.h"

#include <filesystem>
#include <string>
#include <vector>

#include "CController.h"
#include "CDeviceSettings.h"
#include "CProgFiles.h"
#include "DriveProgramFiles.h"
#include "IDevice.h"
#include "IEditorMgr.h"
#include "IGUI.h"
#include "ISys.h"
#include "Settings.h"
#include "StringTable.h"
#include "TSettingsData.h"
#include "WaitCursor.h"

namespace {

constexpr int kTextSettingsNotSaved = 18646;
constexpr int kTextFolderNotMade = 18647;

progfiles::SImportPlaces Places(const std::string& folder)
{
  const hlp::settings::TSettingsPaths* paths = hlp::settings::GetPaths();
  return {folder, paths ? paths->ProjectPath : std::string(), paths ? paths->Machine.Macros : std::string()};
}

void ShowMessages(const std::vector<std::string>& messages)
{
  std::string text;
  for (const std::string& m : messages)
    text += (text.empty() ? "" : "\n") + m;
  if (!text.empty())
    GetSys().ShowMessage(text, eMsgError, eMsgOk);
}

}  // namespace

bool TFormController::OpenProgSeqFolder()
{
  // A drive without a folder (no project, or a drive name that cannot name one) has no program
  // folder: never one relative to the working folder.
  IDevice* device = Controller->GetDevice();
  ProgSeqFolder.clear();
  if (!device || device->GetDriveFolder().empty())
    return false;
  ProgSeqFolder = device->GetDriveFolder() + progfiles::kProgSeqFolder;
  std::error_code ec;
  if (std::filesystem::create_directories(ProgSeqFolder, ec))
    return true;
  // Without it the drive's programs are not copied, and none can be taken over later: said
  // once the page is made.
  if (ec || !std::filesystem::is_directory(ProgSeqFolder, ec)) {
    const std::string text = platform::FillText(GetSys().LoadText(kTextFolderNotMade),
                                                {ProgSeqFolder, ec ? ec.message() : std::string("not a folder")});
    const ISys* sys = &GetSys();
    sys->Queue([sys, text] { sys->ShowMessage(text, eMsgError, eMsgOk); });
  }
  return false;
}

bool TFormController::WriteDeviceSettings(std::string& failure)
{
  failure.clear();
  // A drive not yet given a folder has nowhere to keep them (never the working folder).
  IDevice* device = Controller->GetDevice();
  if (!device || device->GetDriveFolder().empty())
    return true;
  CDeviceSettings* settings = Controller->GetDeviceSettings();
  const std::string file = device->GetDriveFolder() + CDeviceSettings::kFileName;
  if (settings->SaveToFile(file))
    return true;
  failure = platform::FillText(GetSys().LoadText(kTextSettingsNotSaved), {file, settings->GetLastFileError()});
  return false;
}

bool TFormController::SaveDeviceSettings()
{
  std::string failure;
  if (WriteDeviceSettings(failure))
    return true;
  const ISys* sys = &GetSys();
  sys->Queue([sys, failure] { sys->ShowMessage(failure, eMsgError, eMsgOk); });
  return false;
}

void TFormController::ImportDrivePrograms()
{
  std::vector<std::string> messages;
  std::string saveFailure;  // of the last save: a later one that went through wrote it all
  {
    const CWaitCursor wait;
    progfiles::ImportDrivePrograms(*Controller->GetProgSeq(), *Controller->GetDeviceSettings()->GetProgFiles(),
                                   Places(ProgSeqFolder), [this, &saveFailure] { WriteDeviceSettings(saveFailure); },
                                   messages);
  }
  if (!saveFailure.empty())
    messages.push_back(saveFailure);
  ShowMessages(messages);
  UpdateProgSeqActions();
}

bool TFormController::ImportProgramFile(const std::string& path)
{
  return !ProgSeqFolder.empty() && progfiles::ImportProgramFile(ProgSeqFolder, path);
}

bool TFormController::ImportDriveSettings(const std::string& driveFolder)
{
  // Without a program folder the drive's memory is not cleared for programs that could go nowhere.
  if (ProgSeqFolder.empty())
    return false;
  std::vector<std::string> messages;
  bool done = false;
  {
    const CWaitCursor wait;
    done = progfiles::ImportDriveSettings(*Controller->GetProgSeq(), driveFolder, Places(ProgSeqFolder), messages);
  }
  ShowMessages(messages);
  UpdateProgSeqActions();
  return done;
}

void TFormController::UpdateDeviceFolder()
{
  IDevice* device = Controller->GetDevice();
  if (!device)
    return;
  if (device->GetDriveFolder().empty()) {
    // The entries keep the names they have: there is no folder they could be relative to.
    ProgSeqFolder.clear();
    UpdateDriveFileList();
    return;
  }
  ProgSeqFolder = device->GetDriveFolder() + progfiles::kProgSeqFolder;
  const progfiles::SImportPlaces places = Places(ProgSeqFolder);
  CProgFiles* files = Controller->GetDeviceSettings()->GetProgFiles();
  for (unsigned i = files->GetProgCount(); i-- > 0;)
    if (CProgFile* entry = files->GetProg(i))
      entry->SetFileNameRaw(progfiles::RawFileName(places.ProjectPath, ProgSeqFolder, entry->GetFileName()));
  SaveDeviceSettings();
  UpdateDriveFileList();
}

void TFormController::UpdateDriveFileList()
{
  IEditorMgr* editor = Gui ? Gui->GetEditorMgr() : nullptr;
  if (!editor)
    return;
  editor->SetProgramFolder(ProgSeqFolder);
  if (ProgSeqFolder.empty())
    return;
  for (const progfiles::SDriveFile& file :
       progfiles::ListDriveFiles(ProgSeqFolder, *Controller->GetDeviceSettings()->GetProgFiles()))
    editor->AddFileEntry(file.Kind, file.Name, std::to_string(file.Number));
  int total = 0;
  const int used = Controller->GetProgSeq()->GetRequiredMemory(total);
  editor->AddFileEntry(0, {}, std::to_string(progfiles::MemoryPercent(used, total)));
}

void TFormController::CheckProgramFileList()
{
  CProgFiles* files = Controller->GetDeviceSettings()->GetProgFiles();
  bool changed = false;
  for (unsigned i = files->GetProgCount(); i-- > 0;) {
    CProgFile* entry = files->GetProg(i);
    if (!entry)
      continue;
    if (entry->GetProgNr() < 0) {
      if (IDevice* device = Controller->GetDevice())
        device->SetModified(true);
      continue;
    }
    changed = true;
    if (entry->GetFileName().empty()) {
      files->RemoveChild(entry);
      delete entry;  // the list owns its entries; taken out first, the entry finds no parent to leave
    }
  }
  if (changed) {
    SaveDeviceSettings();
    UpdateDriveFileList();
  }
}
