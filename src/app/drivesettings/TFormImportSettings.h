#pragma once
// "Einstellungen übernehmen": takes a drive's settings over from another drive of the project
// (drive mode) or from a settings file (".dcx", file mode). The configuration values always;
// the program sequences and the node number when the user switches them on. The firmware of
// source and target is compared and a difference shown, never enforced. The transfer itself is
// the target's controller page's; the dialog decides the order, the conditions and the
// messages. A successful transfer closes the dialog.
//
// The caller makes the target the active drive first.

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class CDevice;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class TNodeExplorerWin;

class TFormImportSettings : public QDialog
{
public:
  // Drive mode: the project's other drives are the sources.
  TFormImportSettings(QWidget* owner, CDevice* target, TNodeExplorerWin* explorer);
  // File mode: extracts the settings file into the target's "Import" folder. Throws
  // EDriveSettingsError when the file cannot be read; nothing is then left on disk.
  TFormImportSettings(QWidget* owner, CDevice* target, TNodeExplorerWin* explorer, const std::string& importFile);
  // Removes the "Import" folder when the dialog was never closed.
  ~TFormImportSettings() override;

  // Shows the dialog modally; true when the settings were transferred.
  static bool ExecuteFromDrive(QWidget* owner, CDevice* target, TNodeExplorerWin* explorer);
  // The same for a settings file; a file that cannot be read is reported here.
  static bool ExecuteFromFile(QWidget* owner, CDevice* target, TNodeExplorerWin* explorer,
                              const std::string& importFile);

  void done(int result) override;

  const std::vector<CDevice*>& GetSources() const { return Sources; }
  const std::string& GetImportConfigFile() const { return ImportConfigFile; }
  int32_t GetImportNodeNumber() const { return ImportNodeNumber; }

  QComboBox* ComboBox1 = nullptr;
  QLabel* LabelImportFile = nullptr;
  QCheckBox* ToggleSwitchProgSeq = nullptr;
  QWidget* PanelNodeNr = nullptr;
  QLabel* LabelNodeNr = nullptr;  // the number that the switch would take over
  QCheckBox* ToggleSwitchNodeNr = nullptr;
  QLabel* LabelMessage = nullptr;
  QPushButton* ButtonOk = nullptr;
  QPushButton* ButtonCancel = nullptr;
  QTimer* TimerGUIUpdate = nullptr;

private:
  TFormImportSettings(QWidget* owner, CDevice* target, TNodeExplorerWin* explorer, bool fileMode);
  void ComboBox1Select();
  void TimerGUIUpdateTimer();
  void ButtonOkClick();
  bool TransferSettings();
  bool TransferFromDrive();
  bool TransferFromFile();
  bool TakeOverNodeNumber(int32_t node);
  // False when the drive refused the number (told in its own box).
  bool ChangeNodeNumber(int32_t node);
  void ShowFirmwareMessage(const std::string& text);
  // Shows the node number to take over; a number no drive can have hides the row and switches
  // it off. False then.
  bool ShowNodeNumber(int32_t node);
  void DeleteImportFolder();

  CDevice* Target;                // not owned
  TNodeExplorerWin* NodeExplorer;  // not owned
  std::vector<CDevice*> Sources;  // drive mode; item i of ComboBox1 is entry i
  std::string ImportFile;
  std::string ImportFolder;       // file mode: the extracted archive
  std::string ImportConfigFile;
  int32_t ImportNodeNumber = -1;
  // The transfer closes the dialog also when the node number was refused; the caller then
  // reports no success.
  bool NodeNumberRefused = false;
};
