#pragma once
// The modal editor of one entry's new value: a text box, or a combo box of the entry's value
// list, with the parameter's name above and its unit behind. On OK the input is checked
// against the data type and the limits and staged as the entry's new value; a rejected input
// keeps the dialog open. It never writes to the drive.

#include <QDialog>

#include <memory>

class IObjDictn;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TObjHandlerWin;
struct SObjEntry;

class TValueEditorForm final : public QDialog
{
  Q_OBJECT
public:
  // entry and dictn outlive the dialog.
  TValueEditorForm(QWidget* owner, SObjEntry* entry, IObjDictn* dictn);
  ~TValueEditorForm() override;

  void done(int result) override;

  QLabel* Label1;
  QLabel* LabelUnit;
  QComboBox* ComboBox1;
  QLineEdit* Edit1;
  QPushButton* ButtonOK;
  QPushButton* ButtonAbbrechen;

protected:
  void showEvent(QShowEvent* event) override;

private:
  bool TakeInput();

  SObjEntry* Entry;  // not owned
  std::unique_ptr<TObjHandlerWin> Binder;
};
