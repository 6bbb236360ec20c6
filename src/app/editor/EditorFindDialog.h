#pragma once
// The find and replace dialog of the editor pages. One dialog serves the source memo and the
// plain text page: it talks to the text control through a small search target. It searches
// downward from the caret (from the end of a selection) and does not wrap; a miss tells the user.

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QsciScintilla;

namespace editor {

// What the dialog needs of a text control.
class ISearchTarget
{
public:
  virtual ~ISearchTarget() = default;
  // Searches from the caret (the end of the selection) to the end; a match is selected.
  virtual bool FindNext(const QString& text, bool matchCase, bool wholeWord) = 0;
  // Searches from the start of the text; used by replace all.
  virtual bool FindFromStart(const QString& text, bool matchCase, bool wholeWord) = 0;
  virtual bool SelectionMatches(const QString& text, bool matchCase) const = 0;
  virtual void ReplaceSelection(const QString& with) = 0;
  virtual QString SelectedText() const = 0;
  virtual bool IsReadOnly() const = 0;
  virtual void BeginUndo() = 0;
  virtual void EndUndo() = 0;
};

std::unique_ptr<ISearchTarget> MakeSearchTarget(QsciScintilla* memo);
std::unique_ptr<ISearchTarget> MakeSearchTarget(QPlainTextEdit* edit);

class TFindReplaceDialog : public QDialog
{
  Q_OBJECT

public:
  TFindReplaceDialog(QWidget* parent, std::unique_ptr<ISearchTarget> target);
  ~TFindReplaceDialog() override;

  // Shows the dialog without (find) or with (replace) the replace row; the selected text, when
  // it lies on one line, becomes the search text.
  void ShowFind();
  void ShowReplace();

  bool FindNext();
  bool Replace();
  // Replaces every match in the whole text as one undo step; answers the number replaced.
  int ReplaceAll();

  QLineEdit* EditFind = nullptr;
  QLineEdit* EditReplace = nullptr;
  QCheckBox* CheckMatchCase = nullptr;
  QCheckBox* CheckWholeWord = nullptr;
  QPushButton* ButtonFindNext = nullptr;
  QPushButton* ButtonReplace = nullptr;
  QPushButton* ButtonReplaceAll = nullptr;
  QPushButton* ButtonClose = nullptr;

private:
  void ShowMode(bool replace);
  void NotFound();
  void UpdateButtons();

  std::unique_ptr<ISearchTarget> Target;
  QLabel* LabelReplace = nullptr;
  bool ReplaceMode = false;
};

}  // namespace editor
