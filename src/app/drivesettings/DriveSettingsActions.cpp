#include "DriveSettingsActions.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <initializer_list>
#include <string_view>

#include "CDevice.h"
#include "DriveSettingsArchive.h"
#include "HandlerGuard.h"
#include "IControllerPlugin.h"
#include "ISys.h"
#include "KnownFolders.h"
#include "StringTable.h"
#include "TFormImportSettings.h"
#include "TNodeExplorerWin.h"
#include "WaitCursor.h"

namespace drivesettings {

namespace {

const QString kSettingsFilter = QStringLiteral("Drive Configuration (*.dcx)");
const QString kZipFilter = QStringLiteral("ZIP-komprimierter Ordner (*.zip)");

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

std::string Format(int id, const std::string& value)
{
  std::string text = LoadText(id);
  if (const size_t at = text.find("%s"); at != std::string::npos)
    text.replace(at, 2, value);
  return text;
}

std::string Format(int id, std::initializer_list<std::string_view> values) { return platform::LoadString(id, values); }

constexpr int kTextSettingsExported = 16708;
constexpr int kTextSettingsImported = 16709;
constexpr int kTextProgramsExported = 16710;

// Files the user keeps go to the user's documents, never to the folder the program happened to
// start in (nor into the project, whose drive folder the next export would take along).
std::string DocumentsFile(const std::string& name) { return platform::DocumentsPath() + "/" + name; }

// A save dialog over the user's documents with the drive's name proposed; empty when cancelled.
std::string AskSaveFile(QWidget* owner, const QString& title, const std::string& name, const QString& filter,
                        const QString& suffix)
{
  QFileDialog dialog(owner, title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(filter);
  dialog.setDefaultSuffix(suffix);
  dialog.setDirectory(QString::fromStdString(platform::DocumentsPath()));
  dialog.selectFile(QString::fromStdString(DocumentsFile(name + "." + suffix.toStdString())));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return {};
  return dialog.selectedFiles().front().toStdString();
}

}  // namespace

void TransferSettingsFromDrive(QWidget* owner, CDevice* target, TNodeExplorerWin* explorer)
{
  if (!target || !explorer)
    return;
  TFormImportSettings::ExecuteFromDrive(owner, target, explorer);
}

void ImportSettings(QWidget* owner, CDevice* target, TNodeExplorerWin* explorer)
{
  if (!target || !explorer)
    return;
  QFileDialog dialog(owner, QStringLiteral("Einstellungen importieren"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(kSettingsFilter);
  dialog.setDefaultSuffix(QStringLiteral("dcx"));
  // Where the export proposes its files.
  dialog.setDirectory(QString::fromStdString(platform::DocumentsPath()));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return;
  const std::string file = dialog.selectedFiles().front().toStdString();
  const std::string drive = target->GetDriveName();
  // The dialog says what failed; accepted means every chosen part was taken over.
  if (TFormImportSettings::ExecuteFromFile(owner, target, explorer, file))
    GetSys().ShowMessage(Format(kTextSettingsImported, {file, drive}), eMsgInformation, eMsgOk);
}

void ExportSettings(QWidget* owner, CDevice* device, TNodeExplorerWin* explorer)
{
  if (!device || !explorer)
    return;
  const std::string file = AskSaveFile(owner, QStringLiteral("Einstellungen exportieren"), device->GetDriveName(),
                                       kSettingsFilter, QStringLiteral("dcx"));
  if (!file.empty())
    ExportSettingsTo(device, explorer, file);
}

bool ExportSettingsTo(CDevice* device, TNodeExplorerWin* explorer, const std::string& file)
{
  bool configured = false;
  {
    CWaitCursor wait;
    IControllerPlugin* page = explorer->GetControllerComponent(device);
    configured = page && page->SaveDriveConfiguration();
    if (configured) {
      try {
        ExportDriveSettings(device->GetDriveFolder(), device->GetNodeNumber(), file);
        GetSys().ShowMessage(Format(kTextSettingsExported, {device->GetDriveName(), file}), eMsgInformation, eMsgOk);
        return true;
      } catch (const std::exception& e) {
        // The archive could not be written: said, never passed over in silence.
        GetSys().ShowMessage(LoadText(1076) + "\n" + e.what(), eMsgError, eMsgOk);
        return false;
      }
    }
  }
  GetSys().ShowMessage(LoadText(1553), eMsgError, eMsgOk);
  return false;
}

namespace {

// Asks for the ZIP file (the drive name proposed) and writes the program folder into it.
bool SaveProgramFolder(QWidget* owner, CDevice* device, const std::string& programFolder)
{
  const std::string file = AskSaveFile(owner, QStringLiteral("Programmdateien exportieren"), device->GetDriveName(),
                                       kZipFilter, QStringLiteral("zip"));
  if (file.empty())
    return false;
  try {
    {
      CWaitCursor wait;
      ExportProgramFiles(programFolder, file);
    }
    GetSys().ShowMessage(Format(kTextProgramsExported, {device->GetDriveName(), file}), eMsgInformation, eMsgOk);
    return true;
  } catch (const std::exception& e) {
    GetSys().ShowMessage(LoadText(1068) + "\n" + e.what(), eMsgError, eMsgOk);
    return false;
  }
}

}  // namespace

bool QueryRemoveDrive(QWidget* owner, CDevice* device, TNodeExplorerWin* explorer)
{
  if (!device || !explorer)
    return false;
  const std::string name = Quoted(device->GetDriveName());
  if (!GetSys().ShowMessage(Format(1039, name), eMsgConfirmation, eMsgYesNo))
    return false;
  std::string programFolder;
  IControllerPlugin* page = explorer->GetControllerComponent(device);
  if (!page || !page->GetProgramFolder(programFolder))
    return true;
  // Three answers: the message service tells only Yes from the rest. The drive's name is shown
  // as written.
  QMessageBox box(QMessageBox::Question, QString(), QString::fromStdString(Format(1067, name)),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner);
  box.setDefaultButton(QMessageBox::Yes);
  box.setTextFormat(Qt::PlainText);
  const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
  if (answer == QMessageBox::No)
    return true;
  if (answer != QMessageBox::Yes)
    return false;
  return SaveProgramFolder(owner, device, programFolder);
}

bool SaveProgramFiles(QWidget* owner, CDevice* device, TNodeExplorerWin* explorer)
{
  std::string programFolder;
  IControllerPlugin* page = device && explorer ? explorer->GetControllerComponent(device) : nullptr;
  if (!page || !page->GetProgramFolder(programFolder))
    return false;
  return SaveProgramFolder(owner, device, programFolder);
}

void RemoveDriveLater(TNodeExplorerWin* explorer, CDevice* device)
{
  if (!explorer || !device)
    return;
  const uint64_t uid = device->GetUid();
  // The program may close while the removal is held: the explorer goes with it.
  const auto remove = [explorer, alive = explorer->LifeToken(), device, uid] {
    RunGuarded([&] {
      if (!alive.IsAlive())
        return;
      CDevice* live = explorer->FindLiveDevice(device, uid);
      if (!live)
        return;
      CWaitCursor wait;
      explorer->RemoveDevice(live);
    });
  };
  // Not while a wait for a drive runs: its operation may use this drive.
  GetSys().Queue([remove] { GetSys().AfterWaits(remove); });
}

}  // namespace drivesettings
