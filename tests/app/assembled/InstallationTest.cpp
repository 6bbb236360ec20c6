// The installation as `cmake --install` makes it below a prefix of the user's choice: it names
// no folder of the build tree, sits in the desktop menu, and the program started from there
// loads what it runs from its own folder.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTest>

#include <filesystem>
#include <fstream>

#include <sys/inotify.h>
#include <unistd.h>

#include "AssembledProgram.h"
#include "KnownFolders.h"
#include "TFormAbout.h"
#include "Version.h"

namespace {

namespace fs = std::filesystem;

// The build tree installed by `cmake --install` below a fresh temporary prefix.
struct SInstall
{
  QString Prefix, App;
  void Make()
  {
    Prefix = QString::fromStdString(platform::MakeTempDir("ks-install-"));
    QProcess install;
    install.start(QStringLiteral(KS_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(KS_BUILD_DIR), QStringLiteral("--prefix"), Prefix});
    ASSERT_TRUE(install.waitForFinished(120000)) << "cmake --install did not end";
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    App = Prefix + QStringLiteral("/lib/kinetra-studio-7/");
  }
  void Remove() const { fs::remove_all(Prefix.toStdString()); }
};

class Installation : public ::testing::Test, protected SInstall
{
protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Make()); }
  void TearDown() override { Remove(); }
};

TEST_F(Installation, NamesNoFolderOfTheBuildTreeAndSitsInTheDesktopMenu)
{
  // The program on the PATH and in the installation's folder.
  const QFileInfo program(Prefix + QStringLiteral("/bin/Kinetra7"));
  ASSERT_TRUE(program.isSymLink());
  EXPECT_EQ(program.canonicalFilePath(), QFileInfo(App + QStringLiteral("Kinetra7")).canonicalFilePath());
  for (const char* part : {"UpdateLoaderKS7", "PortHub.so", "Plugin/CANopen.so", "registry/HKLM.reg", "share/HTML"})
    EXPECT_TRUE(QFileInfo::exists(App + QString::fromLatin1(part))) << part;
  // Build helpers stay in the build tree.
  EXPECT_TRUE(QDir(App).entryList({QStringLiteral("ks_*")}, QDir::Files).isEmpty());

  // The desktop menu's entry starts the installed program and finds its icon.
  QFile entry(Prefix + QStringLiteral("/share/applications/kinetra-studio-7.desktop"));
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
  EXPECT_EQ(lines.value(0), QStringLiteral("[Desktop Entry]"));
  EXPECT_TRUE(lines.contains(QStringLiteral("Exec=\"%1/bin/Kinetra7\" %f").arg(Prefix))) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("Icon=kinetra-studio-7")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Type=Application")));
  EXPECT_TRUE(QFileInfo::exists(Prefix + QStringLiteral("/share/icons/hicolor/256x256/apps/kinetra-studio-7.png")));

  // No file of the installation names the build output: not the machine hive, not a library's
  // search path, not a data file. A copied or installed tree never reaches back into it.
  const QByteArray dist(KS_DIST_DIR);
  QDirIterator files(Prefix, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
  int count = 0;
  while (files.hasNext())
  {
    QFile file(files.next());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    EXPECT_EQ(file.readAll().indexOf(dist), -1) << file.fileName().toStdString() << " names " << dist.toStdString();
    ++count;
  }
  EXPECT_GT(count, 20);
}

// Started from the prefix with the user's last project (a virtual drive), the program takes
// its libraries, plug-ins and product catalogue from the installation it was started from, and
// nothing from the build tree.
class InstalledProgram : public assembled::AssembledProgram
{
protected:
  void SetUp() override
  {
    AssembledProgram::SetUp();
    ASSERT_NO_FATAL_FAILURE(m_install.Make());
  }
  void TearDown() override
  {
    AssembledProgram::TearDown();
    m_install.Remove();
  }
  SInstall m_install;
};

// What the process has open: its mapped files and its file descriptors' targets, one a line.
QString OpenFiles(qint64 pid)
{
  QString out;
  QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
  if (maps.open(QIODevice::ReadOnly))
    out = QString::fromUtf8(maps.readAll());
  QDirIterator fds(QStringLiteral("/proc/%1/fd").arg(pid), QDir::Files | QDir::System);
  while (fds.hasNext())
    out += QFileInfo(fds.next()).symLinkTarget() + QLatin1Char('\n');
  return out;
}

// Whether a file was opened by anyone since the watch began. The product catalogue is opened
// for each query and closed at once, too briefly to be caught among a process's open files.
class COpenWatch
{
public:
  explicit COpenWatch(const QString& path) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
  {
    if (m_fd >= 0)
      m_watch = inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN);
  }
  ~COpenWatch()
  {
    if (m_fd >= 0)
      ::close(m_fd);
  }
  COpenWatch(const COpenWatch&) = delete;
  COpenWatch& operator=(const COpenWatch&) = delete;

  bool Watching() const { return m_fd >= 0 && m_watch >= 0; }
  bool Opened()
  {
    alignas(inotify_event) char events[4096];
    for (ssize_t n; !m_opened && (n = ::read(m_fd, events, sizeof events)) > 0;)
      for (ssize_t at = 0; at < n;)
      {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        m_opened = m_opened || (event->mask & IN_OPEN) != 0;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    return m_opened;
  }

private:
  int m_fd;
  int m_watch = -1;
  bool m_opened = false;
};

TEST_F(InstalledProgram, RunsFromItsOwnFolderWithTheUsersProject)
{
  // The user's project, made and saved with the program of the build tree.
  StartWithADrive();
  {
    auto save = assembled::AnswerMessageBox(QStringLiteral("Ja"));
    ASSERT_TRUE(Quit());
  }

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"KS_INSTALL_DIR", "KS_REGISTRY_HKLM", "KS_REGISTRY_HKCU"})
    env.remove(QString::fromLatin1(name));
  // Nothing but the installed program opens the installation's catalogue.
  COpenWatch catalogue(m_install.App + QStringLiteral("share/Database/DriveSystems.db"));
  ASSERT_TRUE(catalogue.Watching());
  // The help pane's first page a moment after start-up comes from the installation's help.
  COpenWatch help(m_install.App + QStringLiteral("share/HTML/DE/Softwarehandbuch/Topics"));
  ASSERT_TRUE(help.Watching());
  QProcess run;
  run.setProcessEnvironment(env);
  run.setWorkingDirectory(QDir::homePath());
  run.start(m_install.Prefix + QStringLiteral("/bin/Kinetra7"), {});
  ASSERT_TRUE(run.waitForStarted(10000));
  QString seen;
  const bool up = QTest::qWaitFor(
    [&] {
      seen = OpenFiles(run.processId());
      return seen.contains(QStringLiteral("ControllerVX5.so")) || run.state() != QProcess::Running;
    },
    90000);
  // The drive's pages are built a moment after their plug-in: the catalogue is read with them.
  const bool read = up && QTest::qWaitFor([&] { return catalogue.Opened() || run.state() != QProcess::Running; }, 90000) &&
                    catalogue.Opened();
  const bool helped = up && QTest::qWaitFor([&] { return help.Opened() || run.state() != QProcess::Running; }, 30000) &&
                      help.Opened();
  if (run.state() == QProcess::Running)
    seen = OpenFiles(run.processId());
  run.kill();
  run.waitForFinished(10000);
  ASSERT_TRUE(up && seen.contains(QStringLiteral("ControllerVX5.so")))
    << "the drive's plug-in was not loaded: " << run.readAllStandardError().right(3000).toStdString();
  EXPECT_TRUE(read) << "the installation's product catalogue was not read";
  EXPECT_TRUE(helped) << "the help pane did not show a page of the installation's help";
  for (const char* own : {"PortHub.so", "Plugin/CANopen.so", "Plugin/Controller/ControllerVX5.so", "DriveEmulator.so"})
    EXPECT_TRUE(seen.contains(m_install.App + QString::fromLatin1(own))) << own << "\n" << seen.toStdString();
  // Nothing of the build tree's installation (the user's home of this test lies in the build
  // tree, so only its output folder counts).
  const QString dist = QDir::cleanPath(QStringLiteral(KS_DIST_DIR));
  for (const QString& line : seen.split(QLatin1Char('\n')))
    EXPECT_FALSE(line.contains(dist)) << line.toStdString();
}

// The About box names the version of every library and plug-in of the installation.
TEST(AboutBox, NamesTheVersionOfEveryLibraryAndPlugIn)
{
  TFormAbout about(nullptr);
  QTreeWidget* list = about.GetList();
  QStringList libraries;
  for (int i = 0; i < list->topLevelItemCount(); ++i)
  {
    const QTreeWidgetItem* row = list->topLevelItem(i);
    if (!row->text(0).endsWith(QStringLiteral(".so")))
      continue;
    libraries << row->text(0);
    EXPECT_EQ(row->text(1), QString::fromLatin1(platform::FileVersionString())) << row->text(0).toStdString();
  }
  for (const char* name : {"PortHub.so", "DriveSetup.so", "CANopen.so", "ControllerVX5.so", "Cockpit.so", "Trace.so"})
    EXPECT_TRUE(libraries.contains(QString::fromLatin1(name))) << name << ": " << libraries.join(' ').toStdString();
}

}  // namespace
