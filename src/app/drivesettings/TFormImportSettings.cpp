#include "TFormImportSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>
#include <memory>
#include <system_error>

#include "CDevice.h"
#include "DriveSettingsArchive.h"
#include "HandlerGuard.h"
#include "ICANopen.h"
#include "ICANopenPlugin.h"
#include "IControllerPlugin.h"
#include "IObjDictn.h"
#include "IPort.h"
#include "ISys.h"
#include "NodeNumber.h"
#include "StringTable.h"
#include "TNodeExplorerWin.h"
#include "WaitCursor.h"

namespace {

constexpr int kTextNodeNumberTaken = 18002;

QCheckBox* ToggleSwitch(QWidget* parent, const char* name)
{
  auto* box = new QCheckBox(QStringLiteral("Nein"), parent);
  box->setObjectName(name);
  box->setLayoutDirection(Qt::RightToLeft);
  QObject::connect(box, &QCheckBox::toggled, box,
                   [box](bool on) { box->setText(on ? QStringLiteral("Ja") : QStringLiteral("Nein")); });
  return box;
}

QWidget* SwitchRow(QWidget* parent, const QString& text, QCheckBox* box, QLabel* value = nullptr)
{
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(text, row);
  label->setBuddy(box);
  box->setParent(row);
  layout->addWidget(label);
  if (value) {
    value->setParent(row);
    layout->addWidget(value);
  }
  layout->addStretch(1);
  layout->addWidget(box);
  return row;
}

}  // namespace

TFormImportSettings::TFormImportSettings(QWidget* owner, CDevice* target, TNodeExplorerWin* explorer, bool fileMode)
  : QDialog(owner), Target(target), NodeExplorer(explorer)
{
  setObjectName("FormImportSettings");
  setWindowTitle(QStringLiteral("Einstellungen übernehmen"));

  auto* main = new QVBoxLayout(this);
  main->setSpacing(12);

  auto* source = new QVBoxLayout();
  source->setSpacing(5);
  auto* label1 = new QLabel(QStringLiteral("Einstellungen übernehmen von"), this);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName("ComboBox1");
  ComboBox1->setMinimumWidth(fontMetrics().averageCharWidth() * 28);
  label1->setBuddy(ComboBox1);
  LabelImportFile = new QLabel(this);
  LabelImportFile->setObjectName("LabelImportFile");
  LabelImportFile->setWordWrap(true);
  LabelImportFile->setTextFormat(Qt::PlainText);  // a file path
  LabelImportFile->setForegroundRole(QPalette::PlaceholderText);
  source->addWidget(label1);
  source->addWidget(ComboBox1, 0, Qt::AlignLeft);
  source->addWidget(LabelImportFile);
  main->addLayout(source);

  ToggleSwitchProgSeq = ToggleSwitch(this, "ToggleSwitchProgSeq");
  ToggleSwitchNodeNr = ToggleSwitch(this, "ToggleSwitchNodeNr");
  main->addWidget(SwitchRow(this, QStringLiteral("Ablaufprogramme"), ToggleSwitchProgSeq));
  LabelNodeNr = new QLabel(this);
  LabelNodeNr->setObjectName("LabelNodeNr");
  PanelNodeNr = SwitchRow(this, QStringLiteral("Knotennummer"), ToggleSwitchNodeNr, LabelNodeNr);
  main->addWidget(PanelNodeNr);

  LabelMessage = new QLabel(this);
  LabelMessage->setObjectName("LabelMessage");
  LabelMessage->setWordWrap(true);
  // Names files and drives the user did not write here: never taken as markup.
  LabelMessage->setTextFormat(Qt::PlainText);
  LabelMessage->setStyleSheet(QStringLiteral("color: rgb(252, 124, 25);"));
  LabelMessage->hide();
  main->addWidget(LabelMessage);
  main->addStretch(1);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  ButtonOk = new QPushButton(QStringLiteral("OK"), this);
  ButtonOk->setObjectName("ButtonOk");
  ButtonCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  ButtonCancel->setObjectName("ButtonCancel");
  ButtonOk->setAutoDefault(false);
  ButtonCancel->setAutoDefault(false);
  ButtonOk->setDefault(true);
  buttons->addWidget(ButtonOk);
  buttons->addWidget(ButtonCancel);
  main->addLayout(buttons);
  setMinimumWidth(fontMetrics().averageCharWidth() * 64);

  TimerGUIUpdate = new QTimer(this);
  TimerGUIUpdate->setSingleShot(true);
  TimerGUIUpdate->setInterval(100);

  connect(ButtonOk, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Select(); });
  connect(TimerGUIUpdate, &QTimer::timeout, this, [this] { RunGuarded([this] { TimerGUIUpdateTimer(); }); });

  if (fileMode)
    ComboBox1->hide();
  else
    LabelImportFile->hide();
}

TFormImportSettings::TFormImportSettings(QWidget* owner, CDevice* target, TNodeExplorerWin* explorer)
  : TFormImportSettings(owner, target, explorer, false)
{
  for (CDevice* device : NodeExplorer->GetDevices()) {
    if (device == Target)
      continue;
    Sources.push_back(device);
    ComboBox1->addItem(QString::fromStdString(device->GetDriveName()));
  }
  if (ComboBox1->count() > 0) {
    ComboBox1->setCurrentIndex(0);
    TimerGUIUpdate->start();
  }
  ButtonOk->setEnabled(false);
}

TFormImportSettings::TFormImportSettings(QWidget* owner, CDevice* target, TNodeExplorerWin* explorer,
                                         const std::string& importFile)
  : TFormImportSettings(owner, target, explorer, true)
{
  ImportFile = importFile;
  LabelImportFile->setText(QString::fromStdString(ImportFile));
  CWaitCursor wait;
  const SSettingsImport read = ReadSettingsArchive(ImportFile, Target->GetDriveFolder());
  ImportFolder = read.ImportFolder;
  ImportConfigFile = read.ConfigFile;
  ImportNodeNumber = read.NodeNumber;
  ShowNodeNumber(ImportNodeNumber);
  if (ICANopenPlugin* canopen = NodeExplorer->GetCANopenComponent(Target)) {
    ICANopen* object = canopen->GetCANopen();
    const std::string fileFirmware = object ? object->GetFirmwareVersion(ImportConfigFile) : std::string();
    ShowFirmwareMessage(ComposeFirmwareMessage(true, fileFirmware, Target->GetFirmware()));
  }
}

TFormImportSettings::~TFormImportSettings()
{
  try {
    DeleteImportFolder();
  } catch (const std::exception&) {
    // nothing may leave a destructor; done() has normally removed the folder already
  }
}

bool TFormImportSettings::ExecuteFromDrive(QWidget* owner, CDevice* target, TNodeExplorerWin* explorer)
{
  TFormImportSettings dialog(owner, target, explorer);
  return dialog.exec() == QDialog::Accepted && !dialog.NodeNumberRefused;
}

bool TFormImportSettings::ExecuteFromFile(QWidget* owner, CDevice* target, TNodeExplorerWin* explorer,
                                          const std::string& importFile)
{
  std::unique_ptr<TFormImportSettings> dialog;
  try {
    dialog = std::make_unique<TFormImportSettings>(owner, target, explorer, importFile);
  } catch (const std::exception& e) {
    GetSys().ShowMessage(LoadText(1077) + "\n" + e.what(), eMsgError, eMsgOk);
    return false;
  }
  return dialog->exec() == QDialog::Accepted && !dialog->NodeNumberRefused;
}

void TFormImportSettings::done(int result)
{
  TimerGUIUpdate->stop();
  DeleteImportFolder();
  QDialog::done(result);
}

void TFormImportSettings::DeleteImportFolder()
{
  if (ImportFolder.empty())
    return;
  const std::string error = ::DeleteImportFolder(Target->GetDriveFolder());
  ImportFolder.clear();
  // Left behind, the folder would go into the drive's next settings export.
  if (!error.empty())
    GetSys().ShowMessage(error, eMsgWarning, eMsgOk);
}

bool TFormImportSettings::ShowNodeNumber(int32_t node)
{
  const bool valid = protocol::IsValidNodeNumber(node);
  LabelNodeNr->setText(valid ? QString::number(node) : QString());
  if (!valid)
    ToggleSwitchNodeNr->setChecked(false);
  PanelNodeNr->setVisible(valid);
  return valid;
}

void TFormImportSettings::ShowFirmwareMessage(const std::string& text)
{
  LabelMessage->setText(QString::fromStdString(text));
  LabelMessage->setVisible(!text.empty());
}

void TFormImportSettings::ComboBox1Select()
{
  ButtonOk->setEnabled(false);
  TimerGUIUpdate->start();
}

void TFormImportSettings::TimerGUIUpdateTimer()
{
  TimerGUIUpdate->stop();
  const int index = ComboBox1->currentIndex();
  if (index < 0 || static_cast<size_t>(index) >= Sources.size())
    return;
  CDevice* source = Sources[static_cast<size_t>(index)];
  // A node of the source's number answers on the target's port: that number is taken there.
  IPort* port = Target->GetPort();
  if (!ShowNodeNumber(source->GetNodeNumber())) {
    // nothing to take over
  } else if (port && port->IsConnected(source->GetNodeNumber(), false)) {
    ToggleSwitchNodeNr->setChecked(false);
    PanelNodeNr->hide();
  }
  ButtonOk->setEnabled(true);
  ShowFirmwareMessage(ComposeFirmwareMessage(false, source->GetFirmware(), Target->GetFirmware()));
}

void TFormImportSettings::ButtonOkClick()
{
  bool transferred = false;
  {
    CWaitCursor wait;
    ButtonOk->setEnabled(false);
    RunGuarded([&] { transferred = TransferSettings(); });
  }
  if (transferred)
    accept();
  else
    ButtonOk->setEnabled(true);
}

bool TFormImportSettings::TransferSettings()
{
  return Sources.empty() ? TransferFromFile() : TransferFromDrive();
}

bool TFormImportSettings::TransferFromDrive()
{
  const int index = ComboBox1->currentIndex();
  if (index < 0 || static_cast<size_t>(index) >= Sources.size())
    return false;
  CDevice* source = Sources[static_cast<size_t>(index)];
  const int32_t node = source->GetNodeNumber();
  ICANopenPlugin* canopen = NodeExplorer->GetCANopenComponent(source);
  ICANopen* object = canopen ? canopen->GetCANopen() : nullptr;
  IObjDictn* dictn = object ? object->GetObjDictn() : nullptr;
  if (!dictn)
    return false;
  IControllerPlugin* page = NodeExplorer->GetControllerComponent(Target);
  if (!page)
    return false;

  // An offline source gives the values it keeps in the project, an online one its own.
  bool read = false;
  const std::string folder = source->GetDriveFolder();
  const std::string file = folder.empty() ? std::string() : folder + "DriveConfiguration.xdc";
  std::error_code ec;
  try {
    if (!file.empty() && std::filesystem::is_regular_file(file, ec) && !source->IsOnline())
      read = dictn->ImportValues(file);
    else
      read = dictn->UploadAll(false);
  } catch (const std::exception&) {
    read = false;
  }
  if (!read) {
    GetSys().ShowMessage(LoadText(1547), eMsgError, eMsgOk);
    return false;
  }
  if (!page->TakeOverSettings(dictn)) {
    GetSys().ShowMessage(LoadText(1545), eMsgWarning, eMsgOk);
    return false;
  }
  if (ToggleSwitchProgSeq->isChecked() && (folder.empty() || !page->ImportDriveSettings(folder))) {
    GetSys().ShowMessage(LoadText(1546), eMsgWarning, eMsgOk);
    return false;
  }
  return TakeOverNodeNumber(node);
}

bool TFormImportSettings::TransferFromFile()
{
  if (ImportFile.empty())
    return false;
  IControllerPlugin* page = NodeExplorer->GetControllerComponent(Target);
  if (!page)
    return false;
  if (!page->ImportSettingsFile(ImportConfigFile)) {
    GetSys().ShowMessage(LoadText(1545), eMsgWarning, eMsgOk);
    return false;
  }
  if (ToggleSwitchProgSeq->isChecked() && (ImportFolder.empty() || !page->ImportDriveSettings(ImportFolder))) {
    GetSys().ShowMessage(LoadText(1546), eMsgWarning, eMsgOk);
    return false;
  }
  return TakeOverNodeNumber(ImportNodeNumber);
}

bool TFormImportSettings::TakeOverNodeNumber(int32_t node)
{
  if (!protocol::IsValidNodeNumber(node) || !ToggleSwitchNodeNr->isChecked())
    return true;
  // A number already in use on the target's port is left alone; the user hears that it was not
  // taken over, and no success follows.
  IPort* port = Target->GetPort();
  if (port && port->IsConnected(node, false)) {
    GetSys().ShowMessage(platform::LoadString(kTextNodeNumberTaken, {std::to_string(node), Target->GetDriveName()}),
                         eMsgWarning, eMsgOk);
    NodeNumberRefused = true;
    return true;
  }
  NodeNumberRefused = !ChangeNodeNumber(node);
  return true;
}

bool TFormImportSettings::ChangeNodeNumber(int32_t node)
{
  NodeExplorer->SaveDevice(Target->GetSerialNumber());
  IControllerPlugin* page = NodeExplorer->GetControllerComponent(Target);
  if (page && page->ChangeNodeNumber(node)) {
    NodeExplorer->SaveDriveList();
    return true;
  }
  GetSys().ShowMessage(LoadText(1582), eMsgError, eMsgOk);
  return false;
}
