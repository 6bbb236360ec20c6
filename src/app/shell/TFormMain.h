#pragma once
// The main window: header with the navigation, the project pane on the left, the content with
// its pages and side panes (tools, help). It offers its services to every plug-in through IGUI
// and carries out the command line's start-up action once the window is on the screen.

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

#include "CCommandLine.h"
#include "IGUI.h"
#include "IProjectPane.h"
#include "TDataExporter.h"

class QAction;
class QLabel;
class QTimer;
class QToolButton;
class TFormSplash;
class TFrameHelp;
class TFormEditor;
class TFrameMainContent;
class TFrameNavigation;
class TFrameTools;

class TFormMain final : public QMainWindow, public IGUI
{
  Q_OBJECT

public:
  // The arguments without the program name. `splash` (may be null) is shown during the build
  // and deleted at the first show.
  TFormMain(const std::vector<std::string>& args, TFormSplash* splash);
  ~TFormMain() override;

  // False: the program is starting again in another language and nothing was built.
  bool IsBuilt() const { return m_built; }
  const SCommandLine& GetCommandLine() const { return m_commandLine; }

  // IGUI
  IEditorMgr* GetEditorMgr() override;
  IDataExporter* GetDataExporter() override;
  QWidget* GetMainForm() override;
  ePageId GetActivePage() override;
  void AddTool(QAction* action, eToolGroup group) override;
  void RemoveTool(QAction* action) override;
  void AddWindow(TFormDockable* window) override;
  void RemoveWindow(TFormDockable* window) override;
  void RefreshPage() override;
  void SetActivePage(ePageId page) override;
  void InsertControl(QWidget* control, int target) override;
  void SetHintOffset(int offset) override;
  void ShowHintPanel(bool show) override;
  void SetProjectPane(int command) override;
  void ShowHelp(const std::string& topic, bool relative) override;
  void RequestDeviceRefresh() override;
  void SetActiveDevice(IDevice* device) override;
  void ShowProjectName(const std::string& project) override;

  // Parts for the tests and the support-file dialog.
  TFrameNavigation* GetNavigation() const { return m_navigation; }
  TFrameMainContent* GetMainContent() const { return m_mainContent; }
  TFrameTools* GetTools() const { return m_tools; }
  TFrameHelp* GetHelp() const { return m_help; }
  TDataExporter& GetExporter() { return m_dataExporter; }
  bool IsProjectPaneOpen() const;
  QWidget* GetHintPanel() const { return m_hintPanel; }
  QToolButton* GetProjectButton() const { return m_projectButton; }

  // The project pane, a child of the project split view: asked before closing, compact while
  // the split view is closed, told a new projects folder; freed when the window closes.
  void SetProjectPaneForm(QWidget* form, IProjectPane* pane);
  QWidget* GetProjectPaneForm() const { return m_paneForm; }

  // Called by the device refresh (once per burst of requests); the project pane hooks in here.
  std::function<void()> OnRefreshDevices;
  // Starts the update loader (check: the silent check); replaced by the tests.
  std::function<bool(bool check)> StartUpdater;

signals:
  // After the one start-up action ran (or was not needed).
  void startupDone();

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  bool ParseCommandLine(const std::vector<std::string>& args);
  void Build();
  // The saved placement when it fits the screen it is on, else the screen's size, maximized.
  void PlaceOnScreen();
  void StartupTimer();
  void SetProjectPaneOpen(bool open);
  void FreeProjectPane();
  void ShowOptions();
  void ShowHelpForPage();
  // Asked from a modal dialog of this window: the help in a window of the dialog's own, beside it.
  void ShowHelpBesideDialog(QWidget* dialog, const std::string& topic, bool relative);
  void RefreshDevicesTimer();
  QIcon Image(int index) const;

  bool m_built = false;
  bool m_startPending = false;
  bool m_closed = false;
  bool m_closeHeld = false;  // a close request waits for the waits and modal windows to end
  SCommandLine m_commandLine;
  QPointer<TFormSplash> m_splash;
  TFrameMainContent* m_mainContent = nullptr;
  TFrameNavigation* m_navigation = nullptr;
  TFrameTools* m_tools = nullptr;
  TFrameHelp* m_help = nullptr;
  TDataExporter m_dataExporter;
  QTimer* m_startupTimer = nullptr;
  QTimer* m_refreshTimer = nullptr;  // created on the first refresh request

  QPointer<TFormEditor> m_editor;   // the program editor, created once at start
  QPointer<QWidget> m_paneForm;      // the project pane, owned through its parent
  IProjectPane* m_pane = nullptr;     // the same object; null once it is gone
  QWidget* m_projectPane = nullptr;     // the split view on the left
  QWidget* m_projectContent = nullptr;  // where the project pane goes
  QWidget* m_projectFooterRight = nullptr;
  QToolButton* m_projectButton = nullptr;
  QLabel* m_tvnLabel = nullptr;
  QWidget* m_contentPanel = nullptr;  // PanelMainContent
  QWidget* m_hintPanel = nullptr;
  bool m_projectOpen = true;
  int m_hintOffset = 0;
};
