#include <gtest/gtest.h>

#include "SharedLibrary.h"
#include "Version.h"
#include "support/ScopedTestHome.h"

using namespace platform;

TEST(SharedLibrary, LoadsByAbsolutePathAndFindsSymbols) {
  CSharedLibrary lib(KS_TEST_MODULE);
  ASSERT_TRUE(lib.IsLoaded());
  EXPECT_EQ(lib.Function<int (*)()>("ksTestAnswer")(), 42);
  EXPECT_STREQ(lib.Function<const char* (*)()>("ksGetVersion")(), KS_VERSION_STRING);
  EXPECT_EQ(lib.TrySymbol("ksMissing"), nullptr);
  try {
    lib.Symbol("ksMissing");
    ADD_FAILURE() << "no error";
  } catch (const ELibraryError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("ksMissing"), std::string::npos) << what;
    EXPECT_NE(what.find(KS_TEST_MODULE), std::string::npos) << what;
    EXPECT_NE(what.find("undefined symbol"), std::string::npos) << what;
  }
  CSharedLibrary moved = std::move(lib);
  EXPECT_FALSE(lib.IsLoaded());
  moved.Unload();
  EXPECT_FALSE(moved.IsLoaded());
}

TEST(SharedLibrary, LoadErrorsCarryTheLoadersText) {
  kstest::CScopedTestHome home;
  kstest::WriteText(home.Root + "/NotALibrary.so", std::string(200, 'x'));
  struct Case {
    std::string Path;
    const char* Reason;
  };
  const Case cases[] = {
      {"TestModule.so", "not an absolute path"},
      {"", "not an absolute path"},
      {home.Root + "/Missing.so", "No such file"},
      {home.Root + "/NotALibrary.so", "invalid ELF header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Path);
    std::string error;
    EXPECT_EQ(LoadLibraryPath(c.Path, &error), nullptr);
    EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
    try {
      CSharedLibrary lib(c.Path);
      ADD_FAILURE() << "no error";
    } catch (const ELibraryError& e) {
      EXPECT_NE(std::string(e.what()).find("'" + c.Path + "'"), std::string::npos) << e.what();
    }
  }
  std::string error;
  EXPECT_EQ(GetProcAddress(nullptr, "x", &error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(Version, FileVersionIsReadWithoutLoading) {
  kstest::CScopedTestHome home;
  EXPECT_EQ(GetFileVersion(KS_TEST_MODULE), KS_FILE_VERSION_STRING);
  EXPECT_EQ(std::string(FileVersionString()), KS_FILE_VERSION_STRING);
  EXPECT_EQ(std::string(VersionString()), KS_VERSION_STRING);
  // The test program carries no mark; text and cut files have no version.
  EXPECT_EQ(GetFileVersion("/proc/self/exe"), "");
  kstest::WriteText(home.Root + "/text", "\x7f" "ELF but nothing more");
  EXPECT_EQ(GetFileVersion(home.Root + "/text"), "");
  const std::string module = kstest::ReadText(KS_TEST_MODULE);
  kstest::WriteText(home.Root + "/cut.so", module.substr(0, module.size() / 2));
  EXPECT_EQ(GetFileVersion(home.Root + "/cut.so"), "");
  EXPECT_EQ(GetFileVersion(home.Root + "/missing"), "");
}
