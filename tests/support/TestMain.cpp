#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A fresh home per test process: parallel test processes never share settings files. Its
// name is made, not taken from the process id: ids come again in a later run in the same build
// folder (from 1 in every container), and that run must not meet this one's layout and settings.
// A restart of the program inside the test process keeps the home.
class CTestHome {
public:
  CTestHome() {
    std::error_code ec;
    fs::create_directories(KS_TEST_HOME_ROOT, ec);
    std::string dir = (fs::path(KS_TEST_HOME_ROOT) / "home-XXXXXX").string();
    if (::mkdtemp(dir.data()) == nullptr) {
      std::fprintf(stderr, "no test home below %s: %s\n", KS_TEST_HOME_ROOT, std::strerror(errno));
      std::exit(1);
    }
    m_dir = dir;
    fs::create_directories(m_dir / ".config", ec);
    fs::create_directories(m_dir / ".local" / "share", ec);
    // The workbench's shell socket lives here; parallel test processes must not share it.
    fs::create_directories(m_dir / "run", ec);
    fs::permissions(m_dir / "run", fs::perms::owner_all, ec);
    ::setenv("HOME", m_dir.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (m_dir / ".config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (m_dir / ".local" / "share").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (m_dir / "run").c_str(), 1);
    ::setenv("KS_INSTALL_DIR", KS_DIST_DIR, 0);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::unsetenv("KS_REGISTRY_HKCU");
    ::unsetenv("KS_REGISTRY_HKLM");
  }
  ~CTestHome() {
    // A forked child leaves the parent's home alone.
    if (::getpid() != m_owner) return;
    std::error_code ec;
    fs::remove_all(m_dir, ec);
    fs::remove_all(m_dir.string() + ".program", ec);
    fs::remove_all(m_dir.string() + ".suite", ec);
  }

  const fs::path& Dir() const { return m_dir; }
  bool IsOwner() const { return ::getpid() == m_owner; }

private:
  fs::path m_dir;
  pid_t m_owner = ::getpid();
};

using TEnvironment = std::map<std::string, std::string>;

TEnvironment ReadEnvironment() {
  TEnvironment env;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const size_t equals = text.find('=');
    if (equals != std::string::npos) env[text.substr(0, equals)] = text.substr(equals + 1);
  }
  return env;
}

// Only what differs is written: threads a test left behind may still read the environment.
void PutEnvironmentBack(const TEnvironment& wanted) {
  const TEnvironment now = ReadEnvironment();
  for (const auto& [name, value] : now)
    if (!wanted.count(name)) ::unsetenv(name.c_str());
  for (const auto& [name, value] : wanted) {
    const auto it = now.find(name);
    if (it == now.end() || it->second != value) ::setenv(name.c_str(), value.c_str(), 1);
  }
}

// Every test of a program run whole (all its tests in one process) starts from the files and
// the environment that CTest's process of its own would give it: after each test the home's
// files and the environment are put back as they were when the test began (the program's
// environments and the suite's SetUpTestSuite done), and after each suite as they were when the
// environments were set up. What a test leaves in the user hive, in files below the home or in
// environment variables thus never reaches the next one. Folders stay, empty: the settings make
// theirs once a process, on first use.
class CHomeReset final : public ::testing::EmptyTestEventListener {
public:
  explicit CHomeReset(const CTestHome& home) : m_home(home) {}

  void OnEnvironmentsSetUpEnd(const ::testing::UnitTest&) override {
    if (m_programTaken) return;
    Take(Snapshot("program"));
    m_programEnv = ReadEnvironment();
    m_programTaken = true;
  }
  void OnTestStart(const ::testing::TestInfo&) override {
    if (m_suiteTaken) return;
    Take(Snapshot("suite"));
    m_suiteEnv = ReadEnvironment();
    m_suiteTaken = true;
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    if (!m_home.IsOwner()) return;
    PutEnvironmentBack(m_suiteEnv);
    PutBack(Snapshot("suite"));
  }
  void OnTestSuiteEnd(const ::testing::TestSuite&) override {
    m_suiteTaken = false;
    if (!m_home.IsOwner()) return;
    PutEnvironmentBack(m_programEnv);
    PutBack(Snapshot("program"));
  }

private:
  fs::path Snapshot(const char* which) const {
    return m_home.Dir().parent_path() / (m_home.Dir().filename().string() + "." + which);
  }
  void Take(const fs::path& snapshot) const {
    if (!m_home.IsOwner()) return;
    std::error_code ec;
    fs::remove_all(snapshot, ec);
    CopyTree(m_home.Dir(), snapshot);
  }
  void PutBack(const fs::path& snapshot) const {
    if (!m_home.IsOwner()) return;
    RemoveFiles(m_home.Dir());
    CopyTree(snapshot, m_home.Dir());
  }
  static void RemoveFiles(const fs::path& dir) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
      if (entry.is_directory(ec) && !entry.is_symlink(ec))
        RemoveFiles(entry.path());
      else
        fs::remove(entry.path(), ec);
    }
  }
  // Files, folders (with their permissions) and links; sockets and pipes of a test are left out.
  static void CopyTree(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directory(to, from, ec);
    for (const fs::directory_entry& entry : fs::directory_iterator(from, ec)) {
      const fs::path target = to / entry.path().filename();
      const fs::file_status status = entry.symlink_status(ec);
      if (fs::is_directory(status))
        CopyTree(entry.path(), target);
      else if (fs::is_regular_file(status) || fs::is_symlink(status))
        fs::copy(entry.path(), target, fs::copy_options::copy_symlinks, ec);
    }
  }

  const CTestHome& m_home;
  bool m_programTaken = false;
  bool m_suiteTaken = false;
  TEnvironment m_programEnv;
  TEnvironment m_suiteEnv;
};

}  // namespace

int main(int argc, char** argv) {
  // Static, so that it goes after the singletons the tests create: the settings write the user
  // hive once more as they end, and that must not leave the home behind.
  static CTestHome home;
  ::testing::InitGoogleMock(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new CHomeReset(home));
  return RUN_ALL_TESTS();
}
