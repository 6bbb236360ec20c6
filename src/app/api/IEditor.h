#pragma once
// One page of the program editor: the editor window hands it out directly, the controller
// plug-in and the other pages reach a file's text and marks through it. Pages belong to the
// editor window; nobody frees an IEditor. Main thread only. Texts are UTF-8.

#include <string>

class __attribute__((visibility("default"))) IEditor
{
public:
  virtual std::string GetFileName() = 0;
  virtual std::string GetShortFileName() = 0;
  // The lower-case extension with its dot; the BASIC page answers ".bas" for .bas, .bi, .out.
  virtual std::string GetFileType() = 0;
  virtual std::string GetCaption() = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual void InsertText(const std::string& text) = 0;
  virtual std::string GetText() = 0;
  virtual bool ExistsOnDisk() = 0;
  virtual bool IsModified() = 0;
  // Line counted from 1.
  virtual void ShowErrorLine(int line) = 0;
  virtual bool ShowExecutionPosition(int position) = 0;
  virtual void GotoText(const std::string& text) = 0;
  // Writes the page's own file when it exists; false when it does not or the write failed.
  virtual bool Save() = 0;

protected:
  ~IEditor() = default;
};
