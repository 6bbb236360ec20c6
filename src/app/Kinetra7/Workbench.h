#pragma once
// The workbench as the program starts it: the application's look, the main window with its
// project pane and the shell socket of the update loader. The program's main and the tests of
// the assembled program build it through here, so both run the same program.

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

class CShellServer;
class TFormMain;

// The program's application object. Handlers guard their own model calls; should one still
// let an exception out, it ends here as an error box and the program goes on, instead of
// leaving the event loop and ending the workbench with unsaved work.
class CWorkbenchApplication final : public QApplication
{
public:
  CWorkbenchApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

// Style, style sheet and number format of the whole application; once, before any window.
void ConfigureApplication(QApplication& app);

class CWorkbench
{
public:
  // args: the command line without the program name.
  explicit CWorkbench(const std::vector<std::string>& args);
  ~CWorkbench();
  CWorkbench(const CWorkbench&) = delete;
  CWorkbench& operator=(const CWorkbench&) = delete;

  // False: the program starts again in another language and nothing was built.
  bool IsBuilt() const;
  TFormMain& Window() { return *m_window; }
  // What went wrong while the settings were read; empty on a sound start.
  const std::vector<std::string>& StartupMessages() const { return m_startupMessages; }

private:
  std::unique_ptr<TFormMain> m_window;
  std::unique_ptr<CShellServer> m_server;
  std::vector<std::string> m_startupMessages;
};
