#include "Workbench.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QStyleFactory>

#include "CShellServer.h"
#include "DriveSettingsActions.h"
#include "HandlerGuard.h"
#include "ProjectPaneHooks.h"
#include "Settings.h"
#include "TFormDriveSettings.h"
#include "TFormMain.h"
#include "TFormNameEditor.h"
#include "TFormNodeExplorer.h"
#include "TFormSplash.h"
#include "TFormWizConnection.h"
#include "TFrameDriveList.h"
#include "TFramePort.h"

namespace {

// Flat, with a blue accent: the program's own look on every desktop.
const char* const kStyleSheet = R"(
QDockWidget { titlebar-close-icon: none; }
QDockWidget::title { background: #F0F0F0; padding: 4px; text-align: left; }
QMainWindow::separator { background: #C8C8C8; width: 3px; height: 3px; }
QMainWindow::separator:hover { background: #0092CF; }
)";

// The project pane's windows that other parts of the program provide.
void ConnectProjectPaneWindows()
{
  InstallProjectNameDialog();
  SProjectPaneHooks& hooks = GetProjectPaneHooks();
  hooks.ShowDriveSettings = &TFormDriveSettings::Execute;
  hooks.ConnectionWizard = &ExecuteConnectionWizard;
  InstallPortTile();
  hooks.CopySettings = [](TFrameDriveList* list, CDevice* device) {
    drivesettings::TransferSettingsFromDrive(list, device, list->GetExplorer());
  };
  hooks.ImportSettings = [](TFrameDriveList* list, CDevice* device) {
    drivesettings::ImportSettings(list, device, list->GetExplorer());
  };
  hooks.ExportSettings = [](TFrameDriveList* list, CDevice* device) {
    drivesettings::ExportSettings(list, device, list->GetExplorer());
  };
  hooks.ExportProgramFiles = [](TFrameDriveList* list, CDevice* device) {
    drivesettings::SaveProgramFiles(list, device, list->GetExplorer());
  };
  hooks.RemoveDrive = [](TFrameDriveList* list, CDevice* device) {
    if (drivesettings::QueryRemoveDrive(list, device, list->GetExplorer()))
      drivesettings::RemoveDriveLater(list->GetExplorer(), device);
  };
}

}  // namespace

bool CWorkbenchApplication::notify(QObject* receiver, QEvent* event)
{
  bool handled = false;
  RunGuarded([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

void ConfigureApplication(QApplication& app)
{
  QApplication::setApplicationName(QStringLiteral("TERVANI Kinetra Studio 7"));
  QApplication::setApplicationDisplayName(QStringLiteral("Kinetra Studio 7"));
  // The desktop menu's entry (installed as kinetra-studio-7.desktop) that the windows belong to.
  QGuiApplication::setDesktopFileName(QStringLiteral("kinetra-studio-7"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/Kinetra7.png")));
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  app.setStyleSheet(QString::fromLatin1(kStyleSheet));

  // Numbers are never grouped; the decimal separator stays the locale's.
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  QLocale::setDefault(locale);
}

CWorkbench::CWorkbench(const std::vector<std::string>& args)
{
  auto* splash = new TFormSplash;
  m_window = std::make_unique<TFormMain>(args, splash);
  if (!m_window->IsBuilt())
  {
    delete splash;
    return;
  }
  m_startupMessages = hlp::settings::TakeStartupMessages();
  // The project pane with the program's node explorer: it reopens the last project. Its
  // dialogs come from the drive settings windows.
  ConnectProjectPaneWindows();
  InstallProjectPane(*m_window);
  m_server = std::make_unique<CShellServer>(m_window.get());
  m_server->Listen();
}

CWorkbench::~CWorkbench()
{
  m_server.reset();
  m_window.reset();
}

bool CWorkbench::IsBuilt() const
{
  return m_window->IsBuilt();
}
