#pragma once
// The small modal dialog in which a name is typed: a project name, a program file name. It
// knows nothing of what the name is for: the caller's validator answers every typed text with
// an error text (empty: acceptable) and may complete the name (an extension, say). OK is only
// possible while the validator accepts; the error stands under the field meanwhile.

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

class TFormNameEditor : public QDialog
{
public:
  // Receives the typed name (UTF-8), may change it; returns the error text.
  using TValidator = std::function<std::string(std::string& name)>;

  // The validator must be callable: the initial name is checked at once, so the dialog opens
  // with the error shown and OK disabled when that name is refused.
  TFormNameEditor(QWidget* owner, const std::string& caption, const std::string& label, const std::string& name,
                  TValidator validator);

  // The name of the last check, as the validator left it.
  std::string GetName() const { return Name; }

  // Shows the dialog modally; on OK `name` becomes the accepted name. False on cancel.
  static bool Execute(QWidget* owner, const std::string& caption, const std::string& label, std::string& name,
                      TValidator validator);

  QLineEdit* EditName = nullptr;
  QLabel* LabelName = nullptr;
  QLabel* LabelError = nullptr;
  QPushButton* ButtonOk = nullptr;
  QPushButton* ButtonCancel = nullptr;

private:
  void EditNameChange();

  TValidator Validator;
  std::string Name;
};

// Lets the project store ask for project names with this dialog (new, rename, copy, import).
void InstallProjectNameDialog();
