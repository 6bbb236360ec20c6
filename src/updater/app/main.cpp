// UpdateLoaderKS7: "-check" (first argument, any case) checks silently and
// leaves the finding in the registry; otherwise the dialog leads the user.
#include <QApplication>
#include <QMessageBox>
#include <QString>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "QtTranslations.h"
#include "Settings.h"
#include "StringTable.h"
#include "TFormMain.h"
#include "Version.h"

KS_DEFINE_VERSION_EXPORT()

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  try {
    // The loader speaks the installation's language, Qt's buttons and boxes included; without
    // that language's texts both stay German.
    const std::string language = *hlp::settings::GetLanguage();
    InstallQtTranslations(platform::LoadLanguage(language) ? language : "DE");
    const bool silent = updater::IsSilentCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
    TFormMain form;
    if (silent) {
      form.SilentCheck();
      return 0;
    }
    // Message boxes of a hidden dialog must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&form, &QDialog::finished, &app, &QCoreApplication::quit);
    form.show();
    form.InteractiveCheck();
    QApplication::exec();
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, QStringLiteral("TERVANI Kinetra Studio"), QString::fromStdString(e.what()));
  } catch (...) {
    QMessageBox::critical(nullptr, QStringLiteral("TERVANI Kinetra Studio"), QString());
  }
  return 0;
}
