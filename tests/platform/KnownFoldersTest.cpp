/*
 * Checks how the platform folder lookups turn environment variables and the user-dirs.dirs file
 * into paths. A table drives the lookups with scoped variables and a fresh temporary root for each
 * row, so what one row sets up cannot reach the next. The remaining tests cover creation on
 * request, the fallback to the program's folder and the rules for temporary folders.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "KnownFolders.h"
#include "support/ScopedTestHome.h"

using kstest::CScopedEnv;

TEST(KnownFolders, FolderTable) {
  struct Case {
    const char* Name;
    // Inputs of a row. An empty optional means the variable is unset or, for UserDirs, that no
    // file is written.
    std::optional<std::string> XdgData, XdgConfig, UserDirs, Install;
    std::string LocalAppData, Documents, InstallDir, MachineData, PublicDocuments;
  };
  // $R is the test's temporary root, the home is $R/home.
  const Case cases[] = {
      {"defaults", std::nullopt, std::nullopt, std::nullopt, "$R/inst",
       "$R/home/.local/share", "$R/home/Documents", "$R/inst/", "$R/inst/share/", "$R/inst/share"},
      {"xdg data, trailing slash dropped", "$R/data/", std::nullopt, std::nullopt, "$R/inst/",
       "$R/data", "$R/home/Documents", "$R/inst/", "$R/inst/share/", "$R/inst/share"},
      {"relative xdg values do not count", "data", "cfg", std::nullopt, "$R/inst",
       "$R/home/.local/share", "$R/home/Documents", "$R/inst/", "$R/inst/share/", "$R/inst/share"},
      {"documents below home", std::nullopt, "$R/cfg", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "$R/inst",
       "$R/home/.local/share", "$R/home/Dokumente", "$R/inst/", "$R/inst/share/", "$R/inst/share"},
      {"documents absolute, other lines skipped", std::nullopt, "$R/cfg",
       "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_DOCUMENTS_DIR=\"/srv/docs/\"\n", "$R/inst",
       "$R/home/.local/share", "/srv/docs", "$R/inst/", "$R/inst/share/", "$R/inst/share"},
      {"documents relative is invalid", std::nullopt, "$R/cfg", "XDG_DOCUMENTS_DIR=\"docs\"\n", "$R/inst",
       "$R/home/.local/share", "$R/home/Documents", "$R/inst/", "$R/inst/share/", "$R/inst/share"},
      {"documents escaped quote", std::nullopt, "$R/cfg", "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n",
       "$R/inst", "$R/home/.local/share", "$R/home/My \"Docs\"", "$R/inst/", "$R/inst/share/",
       "$R/inst/share"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string r = platform::MakeTempDir("ks-kf-");
    // Replaces "$R" at the start of a text only, and passes an empty optional through. With r =
    // /tmp/ks-kf-1, "$R/data/" becomes /tmp/ks-kf-1/data/, while "/srv/docs" and the relative
    // "data" stay as they are.
    auto sub = [&](std::optional<std::string> s) -> std::optional<std::string> {
      if (s && s->rfind("$R", 0) == 0) s = r + s->substr(2);
      return s;
    };
    CScopedEnv home("HOME", r + "/home");
    CScopedEnv data("XDG_DATA_HOME", sub(c.XdgData));
    CScopedEnv config("XDG_CONFIG_HOME", sub(c.XdgConfig));
    CScopedEnv install("KS_INSTALL_DIR", sub(c.Install));
    // Rows with such a text also set XDG_CONFIG_HOME to $R/cfg, so the file lies where the lookup
    // searches. The text is written raw: its "$HOME" is left for DocumentsPath to expand.
    if (c.UserDirs) kstest::WriteText(r + "/cfg/user-dirs.dirs", *c.UserDirs);
    EXPECT_EQ(platform::LocalAppDataPath(false), *sub(c.LocalAppData));
    EXPECT_EQ(platform::DocumentsPath(), *sub(c.Documents));
    EXPECT_EQ(platform::InstallDir(), *sub(c.InstallDir));
    EXPECT_EQ(platform::MachineDataDir(), *sub(c.MachineData));
    EXPECT_EQ(platform::PublicDocumentsPath(), *sub(c.PublicDocuments));
    EXPECT_FALSE(std::filesystem::exists(*sub(c.LocalAppData))) << "created without being asked";
    std::filesystem::remove_all(r);
  }
}

TEST(KnownFolders, LocalAppDataIsCreatedOnRequest) {
  kstest::CScopedTestHome home;
  const std::string dir = platform::LocalAppDataPath(true);
  EXPECT_EQ(dir, home.Root + "/home/.local/share");
  EXPECT_TRUE(std::filesystem::is_directory(dir));
}

TEST(KnownFolders, InstallDirDefaultsToTheProgramFolder) {
  CScopedEnv install("KS_INSTALL_DIR", std::nullopt);
  const std::string exe = platform::ExecutablePath();
  // With an empty path, rfind would give npos, npos + 1 wraps to 0, and the comparison below would
  // expect an empty folder.
  ASSERT_FALSE(exe.empty());
  // The + 1 keeps the trailing slash: /opt/ks/app gives /opt/ks/.
  EXPECT_EQ(platform::InstallDir(), exe.substr(0, exe.rfind('/') + 1));
  EXPECT_EQ(platform::ExecutableDir(), platform::InstallDir());
}

TEST(KnownFolders, TempDirsArePrivateAndDistinct) {
  kstest::CScopedTestHome home;
  CScopedEnv tmp("TMPDIR", home.Root);
  const std::string a = platform::MakeTempDir("work-");
  const std::string b = platform::MakeTempDir("work-");
  EXPECT_NE(a, b);
  EXPECT_EQ(a.rfind(home.Root + "/work-", 0), 0u);
  struct stat st {};
  ASSERT_EQ(::stat(a.c_str(), &st), 0);
  // The mask drops the file type bits; 0700 leaves access to the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  CScopedEnv bad("TMPDIR", home.Root + "/missing");
  // A missing TMPDIR folder is an error; the call neither creates it nor falls back to another
  // place.
  EXPECT_THROW(platform::MakeTempDir("x-"), std::system_error);
}
