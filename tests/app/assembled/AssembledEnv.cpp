// The test process's application object is the program's own, set up as its main does.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include <cstdlib>
#include <memory>
#include <string>

#include "InstallSysWin.h"
#include "Workbench.h"

namespace {

class CAssembledEnvironment : public ::testing::Environment
{
public:
  void SetUp() override
  {
    UseScreenOfAUsersSize();
    static int argc = 1;
    static char name[] = "Kinetra7";
    static char* argv[] = {name, nullptr};
    m_app = std::make_unique<CWorkbenchApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ConfigureApplication(*m_app);
    InstallSysWin();
  }
  void TearDown() override
  {
    UninstallSysWin();
    m_app.reset();
  }

private:
  // The offscreen platform's own screen is 800 x 600; the program is used on a laptop's
  // 1366 x 768 at the least (KS_TEST_SCREEN=WxH for another size).
  static void UseScreenOfAUsersSize()
  {
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
      return;
    const QByteArray size = qEnvironmentVariableIsSet("KS_TEST_SCREEN") ? qgetenv("KS_TEST_SCREEN") : "1366x768";
    const QList<QByteArray> parts = size.split('x');
    if (parts.size() != 2)
      return;
    const std::string file = std::string(std::getenv("HOME")) + "/screen.json";
    QFile json(QString::fromStdString(file));
    if (!json.open(QIODevice::WriteOnly))
      return;
    json.write("{ \"screens\": [ { \"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": " + parts[0] +
               ", \"height\": " + parts[1] + ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1 } ] }");
    json.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QByteArray::fromStdString(file));
  }

  std::unique_ptr<CWorkbenchApplication> m_app;
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new CAssembledEnvironment);

}  // namespace
