#pragma once
// The project pane as the main window reaches it: asked before the main window closes, laid
// out compact while the project split view is closed, told a new projects folder by the
// options dialog, and asked to make a plug-in's drive the active one. Main thread.

#include <string>

class IDevice;

class IProjectPane
{
public:
  // False: the user cancelled the save question; the program stays open.
  virtual bool QueryClose() = 0;
  virtual void SetCompact(bool compact) = 0;
  // An empty path restores the default projects folder.
  virtual void SetProjectPath(const std::string& path) = 0;
  virtual void SetActiveDevice(IDevice* device) = 0;

protected:
  ~IProjectPane() = default;
};
