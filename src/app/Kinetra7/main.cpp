// Kinetra7: the workbench's main program.

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "CShellServer.h"
#include "DriveSettingsActions.h"
#include "TFrameDriveList.h"
#include "InstallSysWin.h"
#include "ProjectPaneHooks.h"
#include "Settings.h"
#include "TFormDriveSettings.h"
#include "TFormNameEditor.h"
#include "TFormNodeExplorer.h"
#include "TFormWizConnection.h"
#include "TFormMain.h"
#include "TFormSplash.h"
#include "TFramePort.h"
#include "Version.h"

KS_DEFINE_VERSION_EXPORT()

namespace {

// Flat, with a blue accent: the program's own look on every desktop.
const char* const kStyleSheet = R"(
QDockWidget { titlebar-close-icon: none; }
QDockWidget::title { background: #F0F0F0; padding: 4px; text-align: left; }
QMainWindow::separator { background: #C8C8C8; width: 3px; height: 3px; }
QMainWindow::separator:hover { background: #0092CF; }
)";

long ResidentKb()
{
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr)
    return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, status) != nullptr)
  {
    if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1)
      break;
  }
  std::fclose(status);
  return kb;
}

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
  hooks.RemoveDrive = [](TFrameDriveList* list, CDevice* device) {
    if (drivesettings::QueryRemoveDrive(list, device, list->GetExplorer()))
      drivesettings::RemoveDriveLater(list->GetExplorer(), device);
  };
}

void ShowError(const QString& text)
{
  QMessageBox::critical(nullptr, QStringLiteral("Kinetra Studio 7"), text);
}

}  // namespace

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("TERVANI Kinetra Studio 7"));
  QApplication::setApplicationDisplayName(QStringLiteral("Kinetra Studio 7"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/Kinetra7.png")));
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  app.setStyleSheet(QString::fromLatin1(kStyleSheet));

  // Numbers are never grouped; the decimal separator stays the locale's.
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  QLocale::setDefault(locale);

  InstallSysWin();
  int result = 0;
  try
  {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
      args.emplace_back(argv[i]);
    auto* splash = new TFormSplash;
    TFormMain window(args, splash);
    if (!window.IsBuilt())
    {
      delete splash;
      result = app.exec();  // only until the queued quit of the restart
    }
    else
    {
      for (const std::string& message : hlp::settings::TakeStartupMessages())
        ShowError(QString::fromStdString(message));
      // The project pane with the program's node explorer: it reopens the last project. Its
      // dialogs come from the drive settings windows.
      ConnectProjectPaneWindows();
      InstallProjectPane(window);
      CShellServer server(&window);
      server.Listen();
      // For the start-up benchmark: report once the window is shown, started and idle, then end.
      if (qEnvironmentVariableIsSet("KS_STARTUP_PROBE"))
      {
        QObject::connect(&window, &TFormMain::startupDone, &window, [&window] {
          QTimer::singleShot(0, &window, [] {
            std::printf("idle rss_kb=%ld\n", ResidentKb());
            std::fflush(stdout);
            QCoreApplication::exit(0);
          });
        });
      }
      window.show();
      result = app.exec();
    }
  }
  catch (const std::exception& e)
  {
    ShowError(QString::fromStdString(e.what()));
  }
  catch (...)
  {
    ShowError(QString());
  }
  UninstallSysWin();
  return result;
}
