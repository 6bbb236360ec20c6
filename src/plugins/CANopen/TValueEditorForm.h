#pragma once
// The modal editor of one entry's new value: a text box, or a combo box of the entry's value
// list, with the parameter's name above and its unit behind. On OK the input is checked
// against the data type and the limits and staged as the entry's new value; a refused input
// keeps the dialog open with the text as typed, marked light red; the reason with the
// allowed range stands under the field while it is typed. It never writes to the drive.

#include <QDialog>

#include <memory>
#include <string>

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
  QLabel* LabelError;

protected:
  void showEvent(QShowEvent* event) override;

private:
  bool TakeInput();
  // The typed text, or the value of the picked label.
  std::string InputText() const;
  QWidget* InputField() const;
  // An empty reason: the input is acceptable again.
  void ShowRefusal(const QString& reason);

  SObjEntry* Entry;  // not owned
  std::unique_ptr<TObjHandlerWin> Binder;
};
