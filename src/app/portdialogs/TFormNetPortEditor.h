#pragma once
// "Netzwerkverbindung einstellen": adds or edits one network connection (a profile of
// ConnectionProfiles.xml): its type, one of the network interface libraries of Interface.xml,
// and the remote address in that library's notation. OK checks that the type's library loads
// and that no other profile has the resulting name, then writes the profile; a write that
// fails is shown and the dialog stays open. exec(): 1 (Accepted) when the connection was
// stored or needed no storing.

#include <QDialog>

#include <string>
#include <vector>

#include "Connectionprofiles.h"

class IPortManager;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormNetPortEditor : public QDialog
{
  Q_OBJECT
public:
  // portCaption empty: a new connection; else the caption of the NET port to edit.
  TFormNetPortEditor(QWidget* owner, IPortManager* portManager, const std::string& portCaption);
  ~TFormNetPortEditor() override;

  QComboBox* ComboBoxNetType;
  QLabel* LabelNetId;
  QLineEdit* EditNetId;
  QPushButton* ButtonOk;
  QPushButton* ButtonCancel;
  QLabel* LabelFaults;  // the file's connections that are not used, and why

  void ButtonOkClick();
  void ComboBoxNetTypeChange();
  // Deletes the profile found for the caption; true when one was removed and the file written.
  bool DeleteConnection();
  // After OK: the connection's name, with which the caller finds its new port.
  std::string GetConnectionName() const { return Profile.Name; }
  const std::vector<SNetType>& GetNetTypes() const { return Types; }

private:
  int FillNetTypes();

  IPortManager* PortManager;  // not owned
  std::vector<SNetType> Types;
  SConnectionProfile Profile;
  std::string InitialName;
};

// True when any profile of the file has exactly that Name, also one that is not used.
bool ProfileNameExists(const std::string& name);
