#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
  }

private:
  fs::path m_dir;
  pid_t m_owner = ::getpid();
};

}  // namespace

int main(int argc, char** argv) {
  // Static, so that it goes after the singletons the tests create: the settings write the user
  // hive once more as they end, and that must not leave the home behind.
  static CTestHome home;
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
