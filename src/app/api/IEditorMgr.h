#pragma once
// The editor window's services to the main window and to the controller plug-in of the active
// drive (IGUI::GetEditorMgr). Owned by the main window; never freed by a caller. Main thread
// only. Texts are UTF-8; file names are compared exactly.

#include <string>

class IEditor;
class IExecutor;

class __attribute__((visibility("default"))) IEditorMgr
{
public:
  // The tab of the file activated, or a new empty page for it (the file is not read).
  virtual IEditor* OpenEditor(const std::string& fileName, const std::string& caption) = 0;
  virtual IEditor* GetActiveEditor() = 0;
  // The tab of the file activated, or the file read from disk; null when it does not exist.
  virtual IEditor* OpenFile(const std::string& fileName) = 0;
  virtual void AddExecutor(IExecutor* executor) = 0;
  virtual void RemoveExecutor(IExecutor* executor) = 0;
  virtual void SetActiveExecutor(IExecutor* executor, int programSlotCount) = 0;
  // The drive's "ProgSeq" folder; an empty text when the drive's window goes away.
  virtual void SetProgramFolder(const std::string& folder) = 0;
  // One entry of the program file list; an empty name carries the memory use in percent.
  virtual void AddFileEntry(int groupId, const std::string& name, const std::string& slotCode) = 0;
  virtual void RenameFile(const std::string& oldFileName, const std::string& newFileName) = 0;
  virtual bool IsProgramFileExt(const std::string& extension) = 0;

protected:
  ~IEditorMgr() = default;
};
