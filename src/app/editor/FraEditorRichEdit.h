#pragma once
// The page of every file that is not a BASIC source: plain text with edit, find and print.

#include "EditorFiles.h"
#include "FraEditor.h"

class QPlainTextEdit;
namespace editor {
class TFindReplaceDialog;
}

class TFrameEditorRichEdit : public TFrameEditor
{
  Q_OBJECT

public:
  TFrameEditorRichEdit(QWidget* owner, const std::string& fileName);

  void LoadFromFile(const std::string& fileName) override;
  bool SaveToFile(const std::string& fileName) override;
  void Print() override;
  void Activate() override;
  bool IsModified() override;
  bool CanSave() override { return true; }
  void Clear() override;
  QWidget* GetEditControl() override;
  QPlainTextEdit* Edit() const { return RichEdit; }
  // The find and replace dialog, made at its first use.
  editor::TFindReplaceDialog* FindDialog();

private:
  QPlainTextEdit* RichEdit = nullptr;
  editor::CFileStamp DiskStamp;
  editor::eSourceEncoding Encoding = editor::eSourceEncoding::Utf8;  // how the file came
  editor::TFindReplaceDialog* FindReplaceDialog = nullptr;  // owned by the page as its child
};
