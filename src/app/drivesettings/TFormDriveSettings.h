#pragma once
// The properties dialog of one drive of the project ("Antriebseigenschaften"): its name in the
// project (also its folder's name), its node number on the bus, and read-only facts (device
// name, serial number, firmware) with a link to the datasheet.

#include <QDialog>

#include <memory>
#include <string>

#include "TComboVector.h"

class CDevice;
class CNodePort;
class QLabel;
class QLineEdit;
class QPushButton;
class TFrameValueList;
class TNodeExplorerWin;

class TFormDriveSettings : public QDialog
{
public:
  // port: the drive's port, read only here. Checks the drive's presence before it shows.
  TFormDriveSettings(QWidget* owner, CNodePort* port, CDevice* device, TNodeExplorerWin* explorer);
  ~TFormDriveSettings() override;

  // Shows the dialog modally. True when the drive's name or node number changed, also when a
  // later step of the same dialog failed and the user then cancelled: the caller saves the
  // project's drive list and handles a new node number then.
  static bool Execute(QWidget* owner, CNodePort* port, CDevice* device, TNodeExplorerWin* explorer);

  bool IsRenamed() const { return Renamed; }
  bool IsNodeNumberChanged() const { return NodeNumberChanged; }

  QLineEdit* EditDriveName = nullptr;
  QLabel* LabelError = nullptr;
  QWidget* StackPanelNodeNo = nullptr;
  QComboBox* ComboBoxNodeNo = nullptr;
  QLabel* LinkLabelDatasheet = nullptr;
  QPushButton* ButtonOk = nullptr;
  QPushButton* ButtonCancel = nullptr;
  TFrameValueList* InfoList = nullptr;  // owned by the dialog as its child

protected:
  void showEvent(QShowEvent* event) override;

private:
  void FillInfoRows();
  void EditDriveNameChange();
  void ButtonOkClick();
  bool ChangeNodeNumber(int node);
  void LinkLabelDatasheetClick();
  bool NameTakenByOtherDrive(const std::string& name) const;

  CDevice* Device;             // not owned
  TNodeExplorerWin* Explorer;  // not owned
  std::unique_ptr<TComboVector<int>> NodeNumbers;  // null on a network port
  bool Renamed = false;
  bool NodeNumberChanged = false;
};
