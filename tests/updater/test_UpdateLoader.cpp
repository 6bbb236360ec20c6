// Start-up, silent check and log files of the update loader, and the program itself.
#include <gtest/gtest.h>

#include "CUpdateLoader.h"
#include "Registry.h"
#include "UpdaterTestEnv.h"
#include "Version.h"

namespace updtest {
namespace {

using updater::CUpdateLoader;

std::string Strip(const std::string& line) { return line.size() >= 11 && line[0] == '[' ? line.substr(11) : line; }

std::vector<std::string> Messages(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(Strip(l));
  return out;
}

std::string UserValue(const char* name) {
  platform::CRegistry reg(platform::eRootKey::CurrentUser);
  if (!reg.OpenKeyReadOnly("\\Software\\Tervani\\Kinetra Studio\\7.0\\Update")) return "<no key>";
  if (reg.GetDataType(name) != platform::rdString) return "<not text>";
  return reg.ReadString(name);
}

class UpdateLoaderTest : public CUpdaterTest {
 protected:
  // The machine hive with only the update key's values given here.
  void WriteUpdateKey(const std::string& values, bool withUpdateKey = true) {
    std::string reg = "Windows Registry Editor Version 5.00\r\n\r\n";
    reg += "[HKEY_LOCAL_MACHINE\\Software\\Tervani\\Kinetra Studio\\7.0]\r\n";
    reg += "\"AppDataDir\"=\"" + DataDir.string() + "/\"\r\n\r\n";
    if (withUpdateKey) reg += "[HKEY_LOCAL_MACHINE\\Software\\Tervani\\Kinetra Studio\\7.0\\Update]\r\n" + values;
    platform::WriteFileAtomic(MachineHive().string(), reg);
  }
};

TEST(UpdateLoaderCommandLine, OnlyTheFirstArgumentCounts) {
  EXPECT_TRUE(updater::IsSilentCommandLine({"-check"}));
  EXPECT_TRUE(updater::IsSilentCommandLine({"-CHECK", "more"}));
  EXPECT_TRUE(updater::IsSilentCommandLine({"-ChEcK"}));
  EXPECT_FALSE(updater::IsSilentCommandLine({}));
  EXPECT_FALSE(updater::IsSilentCommandLine({"/check"}));
  EXPECT_FALSE(updater::IsSilentCommandLine({"check"}));
  EXPECT_FALSE(updater::IsSilentCommandLine({"x", "-check"}));
}

TEST_F(UpdateLoaderTest, StartupLogAndSettings) {
  CUpdateLoader loader("");
  loader.Startup(nullptr);
  const auto lines = Messages(loader.LogLines());
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0].rfind("UpdateLoader Logfile from: ", 0), 0u);
  EXPECT_EQ(lines[0].size(), 27u + 10u);  // dd.mm.yyyy
  EXPECT_EQ(lines[0][27 + 2], '.');
  EXPECT_EQ(lines[2], "Data from local Registry:");
  EXPECT_EQ(lines[3], "  Hostname: " + Server.Host());
  EXPECT_EQ(lines[4], "  PathToUpdateFiles: /files/");
  EXPECT_EQ(lines[5], "  UpdatePath: " + DataDir.string() + "/Update/");
  EXPECT_EQ(lines[6], "  ProgramPath: " + Install.string() + "/");
  EXPECT_EQ(fs::status(UpdateDir).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(UpdateLoaderTest, HostAndPathFromTheMachine) {
  struct SCase {
    std::string Values;
    bool Key;
    std::string Host, Path;
  } cases[] = {
      {"\"Hostname\"=\"mirror.example:8443\"\r\n\"PathToUpdateFiles\"=\"Kinetra\"\r\n", true,
       "https://mirror.example:8443", "/Kinetra/"},
      {"\"Hostname\"=\"https://m\"\r\n\"PathToUpdateFiles\"=\"a/\"\r\n", true, "https://m", "/a/"},
      {"\"Hostname\"=\"http://m\"\r\n\"PathToUpdateFiles\"=\"/a\"\r\n", true, "http://m", "/a/"},
      {"\"Hostname\"=\"HTTPS://m\"\r\n", true, "https://HTTPS://m", "/"},
      {"", true, "https://", "/"},
      {"", false, "https://" + updater::DefaultUpdateHost(), "/OnlineUpdates/Kinetra7/"},
  };
  for (const auto& c : cases) {
    WriteUpdateKey(c.Values, c.Key);
    CUpdateLoader loader("");
    loader.Startup(nullptr);
    EXPECT_EQ(loader.Host(), c.Host) << c.Values;
    EXPECT_EQ(loader.Path(), c.Path) << c.Values;
    const auto lines = Messages(loader.LogLines());
    const bool logged =
        std::find(lines.begin(), lines.end(), "Startup::Error reading host data from registry HKLM") != lines.end();
    EXPECT_EQ(logged, !c.Key) << c.Values;
  }
}

TEST_F(UpdateLoaderTest, WithoutMachineSettingsTheUserDataFolderHoldsTheUpdates) {
  fs::remove(MachineHive());
  CUpdateLoader loader("");
  loader.Startup(nullptr);
  const auto lines = Messages(loader.LogLines());
  EXPECT_EQ(lines[2], "Startup::Error reading app dirs from registry HKLM");
  EXPECT_EQ(lines[3], "Startup::Error reading host data from registry HKLM");
  const std::string expected = platform::LocalAppDataPath(false) + "/" + platform::kProductFolder + "Update/";
  EXPECT_EQ(loader.UpdatePath(), expected);
  EXPECT_TRUE(fs::is_directory(expected));
  EXPECT_EQ(fs::status(expected).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(UpdateLoaderTest, SilentCheckCountsFailedConnectionsAndSavesItsLog) {
  struct SStep {
    const char* Path;     // server folder; "/e500/" does not reach it
    const char* Stored;   // ConnectionFailed before, as .reg value text ("" for none)
    std::string Failed;   // ConnectionFailed after
    std::string Available;
    const char* Log;
  } steps[] = {
      {"/e500/", "", "1", "0", "Log_UpdateError.txt"},
      {"/e500/", nullptr, "2", "0", "Log_UpdateError.txt"},
      {"/e500/", nullptr, "3", "0", "Log_UpdateError.txt"},
      {"/files/", nullptr, "0", "1", "Log_Update.txt"},
      {"/e500/", "\"abc\"", "1", "0", "Log_UpdateError.txt"},
      {"/e500/", "dword:00000005", "6", "0", "Log_UpdateError.txt"},
  };
  Publish(MakeRelease("7.1"), "pkg.zip");
  PublishVersion("pkg.zip", "7.1.0.0");
  for (const auto& s : steps) {
    if (s.Stored != nullptr) {
      std::string reg = "Windows Registry Editor Version 5.00\r\n\r\n"
                        "[HKEY_CURRENT_USER\\Software\\Tervani\\Kinetra Studio\\7.0\\Update]\r\n";
      if (*s.Stored != 0) reg += std::string("\"ConnectionFailed\"=") + s.Stored + "\r\n";
      platform::WriteFileAtomic(UserHive.string(), reg);
    }
    fs::remove_all(UpdateDir);
    WriteMachineHive(s.Path);
    CUpdateLoader loader(Server.PublicKeyPem);
    loader.Startup(nullptr);
    loader.SilentCheck();
    EXPECT_EQ(UserValue("ConnectionFailed"), s.Failed) << s.Path;
    EXPECT_EQ(UserValue("UpdateAvailable"), s.Available) << s.Path;
    EXPECT_TRUE(fs::exists(UpdateDir / s.Log)) << s.Log;
    EXPECT_EQ(fs::exists(UpdateDir / "Log_Update.txt") + fs::exists(UpdateDir / "Log_UpdateError.txt"), 1);
    // Start-up lines, an empty line, the updater's lines; every line ends with CR LF.
    const std::string log = ReadFile(UpdateDir / s.Log);
    EXPECT_NE(log.find("  ProgramPath: " + Install.string() + "/\r\n\r\n["), std::string::npos);
    EXPECT_NE(log.find("CheckInetConnection::Testing direct connection\r\n"), std::string::npos);
    EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
  }
}

TEST_F(UpdateLoaderTest, ProgramChecksSilently) {
  if (!fs::exists(std::string(KS_DIST_DIR) + "/UpdateLoaderKS7")) GTEST_SKIP() << "built without windows";
  Publish(MakeRelease("7.1"), "pkg.zip");
  PublishVersion("pkg.zip", "7.1.0.0");
  // The program checks with the key built into it, which the test's signing key is not: the
  // server is reached, and its version file is refused.
  for (const char* sw : {"-CHECK", "-check"}) {
    fs::remove(UserHive);
    fs::remove_all(UpdateDir);
    ASSERT_EQ(RunProgram({std::string(KS_DIST_DIR) + "/UpdateLoaderKS7", sw}), 0);
    EXPECT_EQ(UserValue("UpdateAvailable"), "0");
    EXPECT_EQ(UserValue("ConnectionFailed"), "0");
    const std::string log = ReadFile(UpdateDir / "Log_Update.txt");
    EXPECT_NE(log.find(std::string("UpdateLoader Version = ") + platform::FileVersionString() + "\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("CheckForUpdate::Signature check failed for Version.ini: the signature does not match\r\n"),
              std::string::npos)
        << log;
  }
  // Equal version: reached, nothing newer.
  PublishVersion("pkg.zip", "7.0");
  ASSERT_EQ(RunProgram({std::string(KS_DIST_DIR) + "/UpdateLoaderKS7", "-check"}), 0);
  EXPECT_EQ(UserValue("UpdateAvailable"), "0");
  EXPECT_EQ(UserValue("ConnectionFailed"), "0");
}

}  // namespace
}  // namespace updtest
