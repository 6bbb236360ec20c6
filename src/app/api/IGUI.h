#pragma once
// The main window's services to plug-ins and to the program's own windows. The main window
// implements it and hands the pointer to the editor, the project pane and, through the node
// explorer, to every plug-in factory. The pointer owns nothing and stays valid while the main
// window exists. Main thread only: a plug-in that learns something on another thread queues
// its call to the main thread (ISys::Queue).
//
// Help topics: the one help operation is ShowHelp(topic, relative). Plug-ins that speak of
// "ShowHelpTopic(topic)" or "ShowHelpPage(topic)" call ShowHelp(topic, true) for a topic of the
// local manual (a path below the HTML folder, e.g. "DE/Softwarehandbuch/index.html#t=..."),
// and ShowHelp(url, false) for an address shown as it is.

#include <string>

#include "ePageId.h"

class IDataExporter;
class IDevice;
class IEditorMgr;
class QAction;
class QWidget;
class TFormDockable;

// SetProjectPane commands.
enum eProjectPaneCommand : int
{
  eProjectPaneOpen = 0,
  eProjectPaneClose = 1,
  eProjectPaneProjectOpen = 2,  // toggle buttons shown, pointing hand allowed
  eProjectPaneProjectList = 3,  // pane open, toggle buttons hidden, no pointing hand
};

// InsertControl targets.
enum eInsertTarget : int
{
  eInsertMainContent = 0,
  eInsertEditor = 1,
};

class __attribute__((visibility("default"))) IGUI
{
public:
  // The editor window's manager; null before the editor exists and after the window closed.
  virtual IEditorMgr* GetEditorMgr() = 0;
  // The support-file exporter; never null.
  virtual IDataExporter* GetDataExporter() = 0;
  virtual QWidget* GetMainForm() = 0;
  // The selected page; 1 when none is selected.
  virtual ePageId GetActivePage() = 0;
  // Tools page: another group adds nothing; removing an unknown action changes nothing.
  virtual void AddTool(QAction* action, eToolGroup group) = 0;
  virtual void RemoveTool(QAction* action) = 0;
  // Page windows: shown when their page is shown next (page change or RefreshPage).
  virtual void AddWindow(TFormDockable* window) = 0;
  virtual void RemoveWindow(TFormDockable* window) = 0;
  virtual void RefreshPage() = 0;
  // Selects the page as a click on its header would; an unknown id changes nothing.
  virtual void SetActivePage(ePageId page) = 0;
  // Puts the control at the bottom of the main content (target 0) or of the editor window
  // (target 1); other targets, or target 1 without an editor, do nothing.
  virtual void InsertControl(QWidget* control, int target) = 0;
  // A non-zero offset disables the navigation and the tools button.
  virtual void SetHintOffset(int offset) = 0;
  virtual void ShowHintPanel(bool show) = 0;
  virtual void SetProjectPane(int command) = 0;
  // An empty topic shows the help's home page; relative: a topic below the HTML folder.
  virtual void ShowHelp(const std::string& topic, bool relative) = 0;
  // Debounced: a burst of requests less than 100 ms apart gives one refresh.
  virtual void RequestDeviceRefresh() = 0;
  virtual void SetActiveDevice(IDevice* device) = 0;
  // The open project's name for the window title; empty when no project is open.
  virtual void ShowProjectName(const std::string& project) = 0;

protected:
  ~IGUI() = default;
};
