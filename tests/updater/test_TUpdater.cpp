// The update server client against a local HTTPS server: connection test,
// version check, size query, downloads, signature check and installation.
#include <gtest/gtest.h>

#include <regex>

#include "CUpdateLoader.h"
#include "HangGuard.h"
#include "MainProgram.h"
#include "Registry.h"
#include "StringTable.h"
#include "UpdaterTestEnv.h"

namespace updtest {
namespace {

using updater::CUpdateLoader;

// Keeps the percentages in the order they were reported, so a test can look at the last one. Tests
// clear Values before the step they want to watch.
struct CProgress : updater::TObserverProgress {
  std::vector<int> Values;
  void SetProgress(int percent) override { Values.push_back(percent); }
};

// The log without its time stamps, which must all have the form "[hh:nn:ss] ".
std::vector<std::string> Messages(updater::TUpdater& u) {
  std::vector<std::string> lines;
  // GetLog() hands out each line once, so this call also empties the log. Several tests call
  // Messages() and drop the result just to discard the lines of earlier steps.
  u.GetLog(lines);
  static const std::regex stamp(R"(^\[\d\d:\d\d:\d\d\] )");
  for (std::string& l : lines) {
    EXPECT_TRUE(std::regex_search(l, stamp)) << l;
    // The stamp is ten characters from bracket to bracket plus one blank.
    l = l.substr(11);
  }
  return lines;
}

// Compares whole lines, so a line that merely begins with the text does not count.
bool Contains(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l == text) return true;
  return false;
}

// Holds a started loader for the tests of the updater. The loader gets its server settings from
// the machine hive, so a test that changes the hive calls StartLoader() afterwards. The published
// files and the installation folder outlive such a restart, while the log, the last error and
// settings made through SetServer(), SetLimits() or SetFolderOps() go with the old loader.
class TUpdaterTest : public CUpdaterTest {
 protected:
  std::unique_ptr<CUpdateLoader> Loader;
  CProgress Progress;

  void SetUp() override {
    // Must come first: StartLoader() needs the server's public key, which the base fixture
    // provides.
    CUpdaterTest::SetUp();
    StartLoader();
  }
  // The public key given here is the one that signatures of the version file and the packages are
  // checked against. The name with the process id keeps other running programs from being taken
  // for the workbench.
  void StartLoader() {
    Loader = std::make_unique<CUpdateLoader>(Server.PublicKeyPem);
    Loader->SetMainProgram("Kinetra7x" + std::to_string(::getpid()));
    Loader->Startup(&Progress);
  }
  // Fetched anew for each use, because StartLoader() destroys the updater that an older reference
  // would point to.
  updater::TUpdater& U() { return Loader->Updater(); }
  std::string Url(const std::string& mode, const std::string& file) {
    return Server.Host() + "/" + mode + "/" + file;
  }
  // Publishes release `tag` as version 7.1.0.0 and checks it up to the download.
  void PublishAndDownload(const std::string& name = "Kinetra7-7.1.zip") {
    Publish(MakeRelease("7.1"), name);
    PublishVersion(name, "7.1.0.0");
    ASSERT_EQ(U().CheckForUpdate(), 1);
    ASSERT_TRUE(U().DownloadUpdate());
  }
  // Reads a number from the uninstall key of the given hive file. The environment variable points
  // the registry's machine root to that file for the length of the read and is removed afterwards,
  // so later code does not pick it up.
  uint32_t InstalledDword(const fs::path& hive, const char* name) {
    ::setenv("KS_REGISTRY_HKLM", hive.c_str(), 1);
    platform::CRegistry reg(platform::eRootKey::LocalMachine);
    EXPECT_TRUE(reg.OpenKeyReadOnly("\\" + kUninstallKey));
    const auto v = static_cast<uint32_t>(reg.ReadInteger(name));
    ::unsetenv("KS_REGISTRY_HKLM");
    return v;
  }
  // Names of everything beside the installation folder. The installer leaves only "dist" there
  // when it is done, so any further name would be a new or previous installation left behind by
  // the switch.
  std::vector<std::string> InstallSiblings() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Install.parent_path())) names.push_back(e.path().filename());
    return names;
  }
};

TEST_F(TUpdaterTest, ConnectionTestLogLines) {
  WriteFile(Server.Root / "Check.txt", "ok");
  EXPECT_TRUE(U().CheckInetConnection());
  EXPECT_EQ(Messages(U()), (std::vector<std::string>{"CheckInetConnection::Testing direct connection",
                                                      "  Hostname: " + Server.Host(),
                                                      "CheckInetConnection::Direct connection successful"}));
  // The old entry shows that GetLog() empties the caller's vector and does not append to it.
  std::vector<std::string> again = {"stale"};
  U().GetLog(again);  // every line is handed over once
  EXPECT_TRUE(again.empty());
}

TEST_F(TUpdaterTest, ServerFailuresAreLoggedAndFail) {
  WriteFile(Server.Root / "Check.txt", "ok");
  const std::string port = std::to_string(Server.Port);
  // An empty Host stands for the test server's own HTTPS address. Path selects how the server
  // behaves, and the lines in Expected are what the failing request itself logs.
  struct SCase {
    std::string Path;
    std::string Host;
    bool Ok;
    std::vector<std::string> Expected;  // lines between the hostname line and the verdict
  } cases[] = {
      {"/missing/", "", false, {"ReceiveFile::Error receiving data, StatusCode=404(Not Found)"}},
      {"/e500/", "", false, {"ReceiveFile::Error receiving data, StatusCode=500(Internal Server Error)"}},
      {"/tohttp/", "", false,
       {"ReceiveFile::Error HTTPRequest \"Redirect to a plain HTTP address refused: http://127.0.0.1:" + port +
            "/files/Check.txt\"",
        "ReceiveFile::No response"}},
      {"/tohttps/", "", true, {}},
      {"/files/", "http://127.0.0.1:" + port, false,
       {"ReceiveFile::Error HTTPRequest \"Only https addresses are allowed: http://127.0.0.1:" + port +
            "/files/Check.txt\"",
        "ReceiveFile::No response"}},
  };
  for (const auto& c : cases) {
    WriteMachineHive(c.Path, "00070000", "DE", c.Host);
    // The loader is started after the hive was written, so that it works with this case's path and
    // host.
    StartLoader();
    EXPECT_EQ(U().CheckInetConnection(), c.Ok) << c.Path;
    // Put together from two opening lines, the lines of the case and the verdict. "/missing/" thus
    // gives four lines, and "/tohttps/", where the redirect is followed without complaint, gives
    // three.
    std::vector<std::string> expected = {"CheckInetConnection::Testing direct connection",
                                         "  Hostname: " + (c.Host.empty() ? Server.Host() : c.Host)};
    expected.insert(expected.end(), c.Expected.begin(), c.Expected.end());
    expected.push_back(c.Ok ? "CheckInetConnection::Direct connection successful"
                            : "CheckInetConnection::Direct connection not successful");
    EXPECT_EQ(Messages(U()), expected) << c.Path;
  }
}

TEST_F(TUpdaterTest, CertificateOfAnUnknownCaIsRefused) {
  WriteFile(Server.Root / "Check.txt", "ok");
  // The same hive without the extra CA: the system's trust store does not know the test CA.
  std::string hive = ReadFile(MachineHive());
  // Replaces the whole CAFile entry, from its name up to the line end, by an unrelated one. The
  // line break stays, so the hive keeps its form and the other entries are still read.
  hive.replace(hive.find("\"CAFile\""), hive.find("\r\n", hive.find("\"CAFile\"")) - hive.find("\"CAFile\""),
               "\"Other\"=\"\"");
  WriteFile(MachineHive(), hive);
  StartLoader();
  EXPECT_FALSE(U().CheckInetConnection());
  const auto lines = Messages(U());
  // Two opening lines, the certificate error, "No response" and the verdict. The count is asserted
  // because lines[2] is read next.
  ASSERT_EQ(lines.size(), 5u);
  // Compared up to the stable part of the message, since the rest is worded by the TLS library.
  EXPECT_NE(lines[2].find("ReceiveFile::Error HTTPRequest \"SSL certificate problem"), std::string::npos) << lines[2];
}

// Why the server was not reached is the user's to read, in the user's language: a plain HTTP
// host, a redirect to HTTP, a certificate nobody vouches for, the server's own answer; and a
// version file beyond its bound is said to be too large, not that the server did not answer.
TEST_F(TUpdaterTest, WhyTheServerWasNotReachedIsToldInTheUsersLanguage) {
  WriteFile(Server.Root / "Check.txt", "ok");
  const std::string port = std::to_string(Server.Port);
  const std::string plain = "http://127.0.0.1:" + port;
  // Text is the number of the expected message in the string table and Value what is filled into
  // it, here the refused address.
  const struct {
    std::string Path;
    std::string Host;
    int Text;
    std::string Value;
  } cases[] = {
      {"/files/", plain, 16714, plain + "/files/Check.txt"},
      {"/tohttp/", "", 16715, plain + "/files/Check.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path);
    WriteMachineHive(c.Path, "00070000", "DE", c.Host);
    StartLoader();
    // Goes through the loader and not the updater, so it also covers how the reason gets from the
    // failed request into the Detail that the dialog shows.
    const auto result = Loader->RunCheck(nullptr);
    EXPECT_EQ(result.Outcome, CUpdateLoader::eCheckOutcome::NoConnection);
    EXPECT_EQ(result.Detail, platform::LoadString(c.Text, {c.Value}));
  }

  // No extra CA: the system's trust store does not know the test CA.
  std::string hive = ReadFile(MachineHive());
  // The same swap of the CAFile entry as in the certificate test above, on the hive written by the
  // last case.
  hive.replace(hive.find("\"CAFile\""), hive.find("\r\n", hive.find("\"CAFile\"")) - hive.find("\"CAFile\""),
               "\"Other\"=\"\"");
  WriteFile(MachineHive(), hive);
  StartLoader();
  EXPECT_FALSE(U().CheckInetConnection());
  // rfind() with position 0 matches at the start of the text alone, so this is a prefix test; the
  // rest is the TLS library's own wording.
  EXPECT_EQ(U().LastError().rfind("Dem Zertifikat des Update-Servers wird nicht vertraut (SSL certificate problem", 0), 0U)
      << U().LastError();

  WriteMachineHive("/e500/");
  StartLoader();
  EXPECT_EQ(Loader->RunCheck(nullptr).Detail, "Der Server antwortet mit 500 (Internal Server Error).");

  // A version file beyond the bound of small answers.
  WriteMachineHive("/files/");
  StartLoader();
  // The first three lines would be a valid offer. The 70000 signs after them push the file over
  // 65536 bytes, so the refusal comes from the size alone.
  ServeVersionFile("File=pkg.zip\nVersion=7.1\nUninstkey=" + kUninstallKey + "\n" + std::string(70000, '#') + "\n");
  EXPECT_EQ(U().CheckForUpdate(), 0);
  EXPECT_EQ(U().LastError(), "Version.ini: Die Antwort des Servers ist zu groß (höchstens 65536 Bytes).");
}

// A key of `levels` more parts.
std::string DeepKey(int levels) {
  std::string key;
  // For 2 the result is "\k\k". Appended to a key it names a key that many levels deeper.
  for (int i = 0; i < levels; ++i) key += "\\k";
  return key;
}
// This and the constants below come in pairs: the English line expected in the log, and under the
// name ending in "Said" the German text that LastError() returns for the same refusal.
const std::string kBadKey =
    "CheckForUpdate::Uninstkey is no key of at most 4 plain names below Software\\Tervani\\Kinetra Studio\\7.0";

const std::string kNoPlainNames = "CheckForUpdate::File and FileCHS must be plain file names";
std::string NoVersion(const std::string& v) {
  // Quotes the value as it stands in the version file, so a leading blank as in " 8" shows up in
  // the message.
  return "CheckForUpdate::Version '" + v + "' is no version a.b.c.d of numbers below 65536";
}
// What the user reads of these.
const std::string kBadKeySaid =
    "Version.ini: „Uninstkey“ ist kein Schlüssel aus höchstens 4 einfachen Namen unter „Software\\Tervani\\Kinetra "
    "Studio\\7.0“.";
const std::string kNoPlainNamesSaid = "Version.ini: „File“ und „FileCHS“ müssen einfache Dateinamen sein.";
std::string NoVersionSaid(const std::string& v) {
  return "Version.ini: „" + v + "“ ist keine Version a.b.c.d aus Zahlen unter 65536.";
}

TEST_F(TUpdaterTest, VersionCheck) {
  // The installed version is read from this program file, so its path appears in the messages
  // about an unknown version.
  const std::string program = (Install / "Kinetra7").string();
  // One version file against one installation. The cases cover offers, finding nothing newer, an
  // installed version that cannot be read, malformed versions, file names and keys, and the
  // language pack. Versions are held to 16 bits per number: 65544 is 65536 + 8 and would turn into
  // 8 if it wrapped, which would look newer than 7.
  struct SCase {
    // Served with a valid signature, so a refusal is about the content. Three lines are the least:
    // the file of two is called too short, while "a", "b", "c" passes the count and fails at its
    // empty version.
    std::string VersionIni;
    std::string Installed;  // the version the installed program carries; "" removes it
    std::string Language;
    // 1 is an offer. 0 stands for a refusal as well as for nothing newer, and Error tells the two
    // apart.
    int Result;
    std::vector<std::string> Expected;
    std::string Error = {};  // what the user reads; empty: no refusal
  } cases[] = {
      {"[Update]\r\nFile=pkg.zip\r\nVersion=7.1.0.0\r\nUninstkey=" + kUninstallKey + "\r\n", "7.0.0.0", "DE", 1,
       {"Online Version=7.1.0.0, File=pkg.zip", "Local Version=7.0.0.0", "CheckForUpdate::There is an Update available"}},
      {"File=pkg.zip\nVersion=7.1\nUninstkey=" + kUninstallKey + "\n", "7.1.0.0", "DE", 0,
       {"Online Version=7.1, File=pkg.zip", "Local Version=7.1.0.0"}},
      // The installed version is the installation's own, whatever key the version file names or leaves out.
      {"File=pkg.zip\nVersion=6.0.0.0\nx\n", "7.0.0.0", "DE", 0,
       {"Online Version=6.0.0.0, File=pkg.zip", "Local Version=7.0.0.0"}},
      {"File=pkg.zip\nVersion=6.0.0.0\nUninstkey=" + kUninstallKey + "\\Missing\n", "7.0.0.0", "DE", 0,
       {"Online Version=6.0.0.0, File=pkg.zip", "Local Version=7.0.0.0"}},
      // An installation that does not know its version is offered nothing.
      {"File=pkg.zip\nVersion=9.0\nUninstkey=" + kUninstallKey + "\n", "", "DE", 0,
       {"Online Version=9.0, File=pkg.zip",
        "CheckForUpdate::Error reading the installed version: " + program + " is missing"},
       "Die installierte Version ist nicht bekannt: „" + program + "“ fehlt."},
      {"File=pkg.zip\nVersion=9.0\nUninstkey=" + kUninstallKey + "\n", "7.x", "DE", 0,
       {"Online Version=9.0, File=pkg.zip",
        "CheckForUpdate::Error reading the installed version: " + program + " carries no version a.b.c.d but '7.x'"},
       "Die installierte Version ist nicht bekannt: „" + program +
           "“ nennt keine Version a.b.c.d, sondern „7.x“."},
      // Only what the packing tool writes is a version: nothing wraps into a larger one.
      {"a\nb\nc\n", "7.0.0.0", "DE", 0, {"CheckForUpdate::Error Version File", NoVersion("")},
       NoVersionSaid("")},
      {"File=pkg.zip\nVersion=-1.0.0.0\n\n", "7.0.0.0", "DE", 0, {"CheckForUpdate::Error Version File", NoVersion("-1.0.0.0")},
       NoVersionSaid("-1.0.0.0")},
      {"File=pkg.zip\nVersion=65544.0.0.0\n\n", "7.0.0.0", "DE", 0,
       {"CheckForUpdate::Error Version File", NoVersion("65544.0.0.0")},
       NoVersionSaid("65544.0.0.0")},
      {"File=pkg.zip\nVersion=7.70000.0.0\n\n", "7.0.0.0", "DE", 0,
       {"CheckForUpdate::Error Version File", NoVersion("7.70000.0.0")},
       NoVersionSaid("7.70000.0.0")},
      {"File=pkg.zip\nVersion=7.1.0.0.9\n\n", "7.0.0.0", "DE", 0, {"CheckForUpdate::Error Version File", NoVersion("7.1.0.0.9")},
       NoVersionSaid("7.1.0.0.9")},
      {"File=pkg.zip\nVersion=7..1\n\n", "7.0.0.0", "DE", 0, {"CheckForUpdate::Error Version File", NoVersion("7..1")},
       NoVersionSaid("7..1")},
      {"File=pkg.zip\nVersion= 8\n\n", "7.0.0.0", "DE", 0, {"CheckForUpdate::Error Version File", NoVersion(" 8")},
       NoVersionSaid(" 8")},
      {"File=pkg.zip\nVersion=7.1\n", "7.0.0.0", "DE", 0, {"CheckForUpdate::Error Version File"},
       "Version.ini: Die Datei hat zu wenige Zeilen."},
      {"File=..\\x.exe\nVersion=9\nUninstkey=k\n", "7.0.0.0", "DE", 0, {"CheckForUpdate::Error Version File", kNoPlainNames},
       kNoPlainNamesSaid},
      {"File=../x.zip\nVersion=9\nUninstkey=k\n", "7.0.0.0", "DE", 0, {"CheckForUpdate::Error Version File", kNoPlainNames},
       kNoPlainNamesSaid},
      {"File=a&b.zip\nVersion=9\nUninstkey=k\n", "7.0.0.0", "DE", 0, {"CheckForUpdate::Error Version File", kNoPlainNames},
       kNoPlainNamesSaid},
      {"File=pkg.zip\nVersion=9\nFileCHS=/etc/x\n", "7.0.0.0", "DE", 0, {"CheckForUpdate::Error Version File", kNoPlainNames},
       kNoPlainNamesSaid},
      // The key is written into the machine hive: only a short plain key of the product's own.
      {"File=pkg.zip\nVersion=7.2\nUninstkey=\\" + kUninstallKey + "\n", "7.0.0.0", "DE", 1,
       {"Online Version=7.2, File=pkg.zip", "Local Version=7.0.0.0", "CheckForUpdate::There is an Update available"}},
      {"File=pkg.zip\nVersion=7.2\nUninstkey=" + kUninstallKey + DeepKey(600) + "\n", "7.0.0.0", "DE", 0,
       {"CheckForUpdate::Error Version File", kBadKey}, kBadKeySaid},
      {"File=pkg.zip\nVersion=7.2\nUninstkey=Software\\Tervani\\Kinetra Studio\\7.0\\Update\n", "7.0.0.0", "DE",
       0, {"CheckForUpdate::Error Version File", kBadKey}, kBadKeySaid},
      {"File=pkg.zip\nVersion=7.2\nUninstkey=Software\\Other\n", "7.0.0.0", "DE", 0,
       {"CheckForUpdate::Error Version File", kBadKey}, kBadKeySaid},
      {"File=pkg.zip\nVersion=7.2\nUninstkey=" + kUninstallKey + "\n", "7.0.0.0", "CHS", 0,
       {"Online Version=7.2, File=pkg.zip", "Local Version=7.0.0.0", "CheckForUpdate::There is an Update available",
        "CheckLangCHS::No Languagepack available"}},
      {"File=pkg.zip\nVersion=7.2\nUninstkey=" + kUninstallKey + "\nFileCHS=chs.zip\n", "7.0.0.0", "CHS", 1,
       {"Online Version=7.2, File=pkg.zip", "Local Version=7.0.0.0", "CheckForUpdate::There is an Update available"}},
  };
  // The case with the CHS language and FileCHS has to stay the last one: the expectation after the
  // loop reads the language pack from the loader of the final round, and the check that follows it
  // uses the version file still on the server.
  for (const auto& c : cases) {
    // The hive gets 00050000 in each round while the program carries c.Installed. The expected
    // "Local Version" lines follow the program, so the value in the hive does not decide.
    WriteMachineHive("/files/", "00050000", c.Language);
    SetInstalledVersion(c.Installed);
    ServeVersionFile(c.VersionIni);
    StartLoader();
    // Taken after the loader has started, so the comparison below covers the check alone.
    const std::string hiveBefore = ReadFile(MachineHive());
    EXPECT_EQ(U().CheckForUpdate(), c.Result) << c.VersionIni;
    EXPECT_EQ(Messages(U()), c.Expected) << c.VersionIni;
    EXPECT_EQ(ReadFile(MachineHive()), hiveBefore) << c.VersionIni;  // a check writes no key
    // A refusal tells the user why in the program's language; finding nothing newer is no refusal.
    EXPECT_EQ(U().LastError(), c.Error) << c.VersionIni;
  }
  // A Chinese installation keeps its language pack, any other drops it.
  EXPECT_EQ(U().UpdateFileCHS(), "chs.zip");
  // Lower-case "chs" does not count as CHS. The same version file still leads to an offer, but the
  // language pack is dropped.
  WriteMachineHive("/files/", "00070000", "chs");
  StartLoader();
  EXPECT_EQ(U().CheckForUpdate(), 1);
  EXPECT_EQ(U().UpdateFileCHS(), "");
}

TEST_F(TUpdaterTest, SizeQuery) {
  // 1536 bytes are 1.5 times 1024, hence "1.5KB" below.
  WriteFile(Server.Root / "pkg.zip", std::string(1536, 'x'));
  PublishVersion("pkg.zip", "7.1");
  ASSERT_EQ(U().CheckForUpdate(), 1);
  // Drops the lines of the check, so that the next call returns those of the size query alone.
  Messages(U());
  std::string size, version;
  EXPECT_EQ(U().GetUpdateInfo(size, version), 1);
  EXPECT_EQ(size, "1.5KB");
  // The version is passed on as written in the version file and not filled up to four numbers.
  EXPECT_EQ(version, "7.1");
  EXPECT_EQ(Messages(U()), std::vector<std::string>{"GetUpdateFileSize::Size of update = 1.5KB"});

  WriteMachineHive("/nolength/");
  StartLoader();
  ASSERT_EQ(U().CheckForUpdate(), 1);
  Messages(U());
  // An unknown size gives -1. The variable still holds "1.5KB" from the first query, so the empty
  // string expected next shows that it is reset.
  EXPECT_EQ(U().GetUpdateInfo(size, version), -1);
  EXPECT_EQ(size, "");
  EXPECT_EQ(Messages(U()), std::vector<std::string>{"GetUpdateFileSize::Error getting Content-Length"});

  // Beyond 32 bits there is no size, and a download is refused before it starts.
  WriteMachineHive("/huge/");
  StartLoader();
  ServeVersionFile("File=pkg.zip\nVersion=7.1\nUninstkey=" + kUninstallKey + "\n");
  ASSERT_EQ(U().CheckForUpdate(), 0);  // the version file itself is refused: nothing arrives
  WriteMachineHive("/files/");
  StartLoader();
  ASSERT_EQ(U().CheckForUpdate(), 1);
  // Switched after a successful check: the version file arrives normally, and just the requests
  // for the package meet the oversized answer.
  U().SetServer(Server.Host(), "/huge/");
  // Small answers keep their default bounds. The package bound is lowered to 1 << 20 = 1048576
  // bytes, the number named in the error line.
  updater::SHttpLimits small, package;
  package.MaxBytes = 1 << 20;
  U().SetLimits(small, package);
  Messages(U());
  // The size query asks for the package's length alone, and its failure does not stop the download
  // from being tried on its own.
  EXPECT_EQ(U().GetUpdateInfo(size, version), -1);
  EXPECT_FALSE(U().DownloadUpdate());
  const auto lines = Messages(U());
  // Guards the access to the lines by index below.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "GetUpdateFileSize::Error getting Content-Length");
  EXPECT_EQ(lines[1], "ReceiveFile::Error HTTPRequest \"The answer is larger than 1048576 bytes\"");
  EXPECT_FALSE(fs::exists(UpdateDir / "pkg.zip"));
}

TEST_F(TUpdaterTest, BrokenDownloadsLeaveNoPackage) {
  WriteFile(Server.Root / "pkg.zip", std::string(300000, 'p'));
  WriteFile(Server.Root / "pkg.zip.sig", std::string(64, 's'));
  PublishVersion("pkg.zip", "7.1");
  // Each round first shows that the check itself fails on such a server, then repeats the check on
  // a working path and lets just the download fail.
  for (const std::string path : {"/halfway/", "/e500/"}) {
    // Half a version file or an error page is not what the maker signed.
    WriteMachineHive(path);
    StartLoader();
    EXPECT_EQ(U().CheckForUpdate(), 0) << path;
    WriteMachineHive("/files/");
    StartLoader();
    ASSERT_EQ(U().CheckForUpdate(), 1);
    // The check has to succeed first, because without a known package name the download would end
    // before it asked the server for anything.
    U().SetServer(Server.Host(), path);
    EXPECT_FALSE(U().DownloadUpdate()) << path;
    EXPECT_FALSE(fs::exists(UpdateDir / "pkg.zip")) << path;
    // Neither the package nor a partial file may remain, or a later installation could come across
    // half a package.
    EXPECT_FALSE(fs::exists(UpdateDir / "pkg.zip.part")) << path;
    // Installing after a failed download is refused, and the installation stays as it was.
    EXPECT_FALSE(U().InstallUpdate());
    EXPECT_EQ(ReadFile(Install / "bin" / "old.txt"), "old installation\n");
  }
  // A download reports its progress up to the end.
  WriteMachineHive("/files/");
  StartLoader();
  ASSERT_EQ(U().CheckForUpdate(), 1);
  // Values reported during the check are removed, so the 100 below belongs to the download.
  Progress.Values.clear();
  // Succeeds although the signature is just 64 filler bytes: the download requires a signature
  // file but does not judge it; InstallUpdate() does.
  EXPECT_TRUE(U().DownloadUpdate());
  ASSERT_FALSE(Progress.Values.empty());
  EXPECT_EQ(Progress.Values.back(), 100);
  // The update folder is open to its owner alone, so other users of the machine cannot swap a
  // package between download and installation.
  EXPECT_EQ(fs::status(UpdateDir).permissions() & fs::perms::all, fs::perms::owner_all);

  // A newer version without a package name is offered but downloads nothing.
  ServeVersionFile("Version=7.5\nUninstkey=" + kUninstallKey + "\nx\n");
  StartLoader();
  // The version file names no File. Its last line "x" has no meaning but brings it to the three
  // lines it needs.
  ASSERT_EQ(U().CheckForUpdate(), 1);
  Messages(U());
  EXPECT_FALSE(U().DownloadUpdate());
  EXPECT_EQ(Messages(U()), std::vector<std::string>{"DownloadUpdate::Error no update file"});
}

// Follows an installation to its end: the new files, their permissions, the values carried over in
// the hive, the folders left beside it and the next check.
TEST_F(TUpdaterTest, GoodPackageIsInstalled) {
  WriteFile(Install / "bin" / "old.txt", "old installation\n");
  PublishAndDownload();
  Progress.Values.clear();
  ASSERT_TRUE(U().InstallUpdate()) << U().LastError();
  EXPECT_EQ(ReadFile(Install / "Kinetra7.txt"), "release 7.1\n");
  // The release does not contain this file, so it can be gone only if the folder was exchanged as
  // a whole.
  EXPECT_FALSE(fs::exists(Install / "bin" / "old.txt"));
  // The execute bit must survive packing and unpacking, otherwise the installed tool could not be
  // started.
  EXPECT_NE(fs::status(Install / "bin" / "tool").permissions() & fs::perms::owner_exec, fs::perms::none);
  // Equals mode 0755: other users can read and start the program but not change it, unlike the
  // update folder, which is closed to them.
  EXPECT_EQ(fs::status(Install).permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                fs::perms::others_exec);
  // The machine's hive came along and knows the new version.
  EXPECT_NE(ReadFile(MachineHive()).find("\"AppDataDir\"=\"" + DataDir.string() + "/\""), std::string::npos);
  EXPECT_EQ(InstalledDword(MachineHive(), "VerMajor"), 0x00070001u);
  EXPECT_EQ(InstalledDword(MachineHive(), "VerRelease"), 0u);
  EXPECT_EQ(InstallSiblings(), std::vector<std::string>{"dist"});  // the previous installation is gone
  EXPECT_EQ(Progress.Values.back(), 100);
  EXPECT_TRUE(Contains(Messages(U()), "InstallUpdate::Version 7.1.0.0 installed in " + Install.string()));
  // The next check finds nothing newer.
  StartLoader();
  EXPECT_EQ(U().CheckForUpdate(), 0);
}

TEST_F(TUpdaterTest, BadSignaturesInstallNothing) {
  struct SCase {
    std::string Name;
    // Runs between download and installation and changes the files in the update folder, so the
    // signature is shown to be checked again on what lies on disk at that moment.
    std::function<void()> Spoil;
    std::string Why;   // in the log
    std::string Said;  // to the user
  } cases[] = {
      {"tampered", [&] { std::ofstream(UpdateDir / "Kinetra7-7.1.zip", std::ios::app) << "x"; },
       "the signature does not match", "Die Signatur stimmt nicht."},
      {"other key",
       [&] {
         // A complete second key pair. The package gets a well-formed signature, but one that does
         // not fit the public key the loader was given.
         const std::string d = (Tmp / "other").string();
         ASSERT_EQ(RunProgram({"python3", CServer::Tool(), "keygen", "--key", d + ".pem", "--public", d + ".pub"}), 0);
         ASSERT_EQ(RunProgram({"python3", CServer::Tool(), "sign", "--key", d + ".pem",
                        (UpdateDir / "Kinetra7-7.1.zip").string()}),
                   0);
       },
       "the signature does not match", "Die Signatur stimmt nicht."},
      {"missing", [&] { fs::remove(UpdateDir / "Kinetra7-7.1.zip.sig"); },
       "the signature file Kinetra7-7.1.zip.sig is missing", "Die Signaturdatei „Kinetra7-7.1.zip.sig“ fehlt."},
      {"short", [&] { WriteFile(UpdateDir / "Kinetra7-7.1.zip.sig", "abc"); },
       "the signature has 3 bytes instead of 64", "Die Signatur hat 3 Byte statt 64."},
      {"package gone", [&] { fs::remove(UpdateDir / "Kinetra7-7.1.zip"); }, "the package is missing",
       "Das Paket fehlt."},
  };
  for (const auto& c : cases) {
    StartLoader();
    // Publishes and downloads again in each round, which replaces whatever the previous case
    // spoiled in the update folder.
    PublishAndDownload();
    c.Spoil();
    EXPECT_FALSE(U().InstallUpdate()) << c.Name;
    // The user reads the bare file name, while the log line below carries the full path.
    EXPECT_EQ(U().LastError(), "Kinetra7-7.1.zip: " + c.Said) << c.Name;
    EXPECT_TRUE(Contains(Messages(U()), "InstallUpdate::Signature check failed for " + UpdateDir.string() +
                                             "/Kinetra7-7.1.zip: " + c.Why))
        << c.Name;
    EXPECT_EQ(ReadFile(Install / "bin" / "old.txt"), "old installation\n") << c.Name;
    // No further folder beside "dist" means that the refusal left nothing unpacked there.
    EXPECT_EQ(InstallSiblings(), std::vector<std::string>{"dist"}) << c.Name;
  }
  // A package without its signature on the server is no download.
  fs::remove(Server.Root / "Kinetra7-7.1.zip.sig");
  StartLoader();
  ASSERT_EQ(U().CheckForUpdate(), 1);
  // Package and signature are fetched together: the package itself is still on the server, but the
  // 404 for its signature makes the whole download fail.
  EXPECT_FALSE(U().DownloadUpdate());
  EXPECT_EQ(U().LastError(), "Kinetra7-7.1.zip.sig: Der Server antwortet mit 404 (Not Found).");
}

TEST_F(TUpdaterTest, TheVersionFileMustCarryTheMakersSignature) {
  // Well above the installed version, so the 0 expected from the check can come from the signature
  // alone.
  const std::string offer = "File=pkg.zip\nVersion=9.9.0.0\nUninstkey=" + kUninstallKey + "\n";
  struct SCase {
    std::string Name;
    // Unlike in the package test, this changes the files on the server, since the version file is
    // checked as soon as it is received.
    std::function<void()> Spoil;
    std::string Why;
    std::string Said;
    std::vector<std::string> Before = {};  // log lines before the verdict
  } cases[] = {
      {"unsigned", [&] { fs::remove(Server.Root / "Version.ini.sig"); }, "the signature file Version.ini.sig is missing",
       "Die Signaturdatei „Version.ini.sig“ fehlt.", {"ReceiveFile::Error receiving data, StatusCode=404(Not Found)"}},
      {"changed after signing",
       [&] { WriteFile(Server.Root / "Version.ini", "File=pkg.zip\nVersion=9.9.0.1\nUninstkey=" + kUninstallKey + "\n"); },
       "the signature does not match", "Die Signatur stimmt nicht."},
      {"other key",
       [&] {
         const std::string d = (Tmp / "other").string();
         ASSERT_EQ(RunProgram({"python3", CServer::Tool(), "keygen", "--key", d + ".pem", "--public", d + ".pub"}), 0);
         ASSERT_EQ(RunProgram({"python3", CServer::Tool(), "sign", "--key", d + ".pem",
                        (Server.Root / "Version.ini").string()}),
                   0);
       },
       "the signature does not match", "Die Signatur stimmt nicht."},
      {"short", [&] { WriteFile(Server.Root / "Version.ini.sig", "abc"); }, "the signature has 3 bytes instead of 64",
       "Die Signatur hat 3 Byte statt 64."},
  };
  for (const auto& c : cases) {
    // Writes a good file with a good signature first and so undoes the previous case. The spoiling
    // must come after it, or it would be overwritten.
    ServeVersionFile(offer);
    c.Spoil();
    StartLoader();
    EXPECT_EQ(U().CheckForUpdate(), 0) << c.Name;
    // Starts with the lines of the request itself. A signature that is not on the server leaves a
    // 404 line there; the other cases fetch both files without trouble.
    std::vector<std::string> expected = c.Before;
    expected.push_back("CheckForUpdate::Signature check failed for Version.ini: " + c.Why);
    EXPECT_EQ(Messages(U()), expected) << c.Name;
    EXPECT_EQ(U().LastError(), "Version.ini: " + c.Said) << c.Name;
    // Nothing from a refused file may be taken over: version and package name stay empty, so a
    // later download has no name to ask for.
    EXPECT_EQ(U().OnlineVersion(), "") << c.Name;
    EXPECT_EQ(U().UpdateFile(), "") << c.Name;
  }
}

TEST_F(TUpdaterTest, OnlyTheOfferedVersionNewerThanTheInstalledOneIsInstalled) {
  const std::string program = (Install / "Kinetra7").string();
  // Opening of the log lines for the cases where the package's own version is at fault; the last
  // three cases have wordings of their own.
  const std::string checkFailed = "InstallUpdate::Version check failed for " + UpdateDir.string() + "/pkg.zip: ";
  // Four versions play together: the one in the package, the one its main program carries, the one
  // the signed version file offers and the installed one. An installation needs the first three to
  // agree and to be newer than the fourth. In these cases one of the versions is off or absent
  // while the signatures are valid.
  struct SCase {
    std::string Name;
    std::string Carried;    // the version in the package
    bool ByTool;            // packed by the tool; else a bare archive with "Version=<Carried>" as comment
    std::string Program;    // the version the package's main program carries
    std::string Offered;
    std::string InstalledAtInstall;  // the installed program's version when the package is installed
    std::string Error;      // LastError
    std::string Log;        // the log line that says it
  } cases[] = {
      // An older, validly signed package offered under a new number.
      {"rollback", "6.0.0.0", true, "6.0.0.0", "9.9.0.0", "7.0.0.0",
       "pkg.zip: Das Paket enthält die Version 6.0.0.0, angeboten ist die Version 9.9.0.0.",
       checkFailed + "the package holds version 6.0.0.0, not the offered 9.9.0.0"},
      {"no version", "", false, "7.1.0.0", "7.1.0.0", "7.0.0.0", "pkg.zip: Das Paket nennt keine Version.",
       checkFailed + "the package names no version"},
      // Signed, but no version the tool writes: it does not wrap into 8.8.0.0.
      {"wraps", "65544.0.0.0", false, "7.1.0.0", "7.1.0.0", "7.0.0.0",
       "pkg.zip: Das Paket nennt keine Version a.b.c.d, sondern „65544.0.0.0“.",
       checkFailed + "the package names no version a.b.c.d but '65544.0.0.0'"},
      // Installed in the meantime.
      {"not newer", "7.1.0.0", true, "7.1.0.0", "7.1.0.0", "7.1.0.0",
       "pkg.zip: Die Version 7.1.0.0 ist nicht neuer als die installierte Version 7.1.0.0.",
       checkFailed + "version 7.1.0.0 is not newer than the installed 7.1.0.0"},
      {"installed version gone", "7.1.0.0", true, "7.1.0.0", "7.1.0.0", "",
       "Die installierte Version ist nicht bekannt: „" + program + "“ fehlt.",
       "InstallUpdate::Error The installed version is not known (" + program + " is missing)"},
      // After it the installation would not know its version, or be offered the same package again.
      {"program of another version", "7.1.0.0", true, "7.0.0.0", "7.1.0.0", "7.0.0.0",
       "„Kinetra7“ im Paket trägt die Version 7.0.0.0, das Paket die Version 7.1.0.0.",
       "InstallUpdate::Error The package's Kinetra7 carries version 7.0.0.0, not the package's 7.1.0.0"},
      {"program without version", "7.1.0.0", true, "", "7.1.0.0", "7.0.0.0",
       "Das Paket kann nicht installiert werden: „Kinetra7“ fehlt.",
       "InstallUpdate::Error The package's Kinetra7 is missing"},
  };
  for (const auto& c : cases) {
    WriteMachineHive("/files/");
    SetInstalledVersion("7.0.0.0");
    StartLoader();
    const fs::path release = MakeRelease(c.Name, c.Program);
    // An empty Program stands for a package without the main program, not for a program with an
    // empty version.
    if (c.Program.empty()) fs::remove(release / "Kinetra7");
    // Builds an archive by hand for what the packing tool does not write: one without a version
    // comment and one with 65544, which is 65536 + 8 and must not be read as 8.
    if (!c.ByTool) {
      ASSERT_EQ(RunProgram({"python3", "-c",
                            "import sys,zipfile\nwith zipfile.ZipFile(sys.argv[1],'w') as z:\n"
                            " z.write(sys.argv[2],'Kinetra7')\n if sys.argv[3]: z.comment=('Version='+sys.argv[3]).encode()",
                            (Server.Root / "pkg.zip").string(), (release / "Kinetra7").string(), c.Carried}),
                0);
      // Signed with the maker's own key, so the signature check passes and the version check is
      // reached.
      ASSERT_EQ(RunProgram({"python3", CServer::Tool(), "sign", "--key", Server.SignKey.string(),
                            (Server.Root / "pkg.zip").string()}),
                0);
    } else {
      Publish(release, "pkg.zip", c.Carried);
    }
    PublishVersion("pkg.zip", c.Offered);
    ASSERT_EQ(U().CheckForUpdate(), 1) << c.Name;
    ASSERT_TRUE(U().DownloadUpdate()) << c.Name;
    SetInstalledVersion(c.InstalledAtInstall);
    // Compared after the refusal, as a failed installation must not write the new version into the
    // hive.
    const std::string hiveBefore = ReadFile(MachineHive());
    // Discards the lines of check and download, so c.Log has to come from the installation.
    Messages(U());
    EXPECT_FALSE(U().InstallUpdate()) << c.Name;
    EXPECT_EQ(U().LastError(), c.Error) << c.Name;
    EXPECT_TRUE(Contains(Messages(U()), c.Log)) << c.Name;
    EXPECT_EQ(ReadFile(Install / "bin" / "old.txt"), "old installation\n") << c.Name;
    EXPECT_EQ(ReadFile(MachineHive()), hiveBefore) << c.Name;
    EXPECT_EQ(InstallSiblings(), std::vector<std::string>{"dist"}) << c.Name;
  }
}

// A package the extraction refuses: the user reads why in the program's language, the log keeps
// the reason in English, and the installation stays.
TEST_F(TUpdaterTest, ARefusedPackageSaysWhyInTheProgramsLanguage) {
  WriteFile(Install / "bin" / "old.txt", "old installation\n");
  const fs::path release = MakeRelease("7.1");
  std::string deep;
  // 65 folders are one more than the 64 allowed. The path is 65 x 2 = 130 bytes long, so its name
  // is also over the 120 bytes after which messages cut it.
  for (int i = 0; i < 65; ++i) deep += "d/";
  WriteFile(release / (deep + "x.txt"), "x");
  // Properly packed and signed, so the package passes the signature check and is refused during
  // extraction.
  Publish(release, "Kinetra7-7.1.zip");
  PublishVersion("Kinetra7-7.1.zip", "7.1.0.0");
  ASSERT_EQ(U().CheckForUpdate(), 1);
  ASSERT_TRUE(U().DownloadUpdate());
  Messages(U());
  EXPECT_FALSE(U().InstallUpdate());
  // Whichever of the deep entries comes first: the name is cut after 120 bytes.
  EXPECT_EQ(U().LastError(), "Der Eintrag „" + deep.substr(0, 120) + "...“ liegt mehr als 64 Ordner tief.");
  EXPECT_TRUE(Contains(Messages(U()),
                       "InstallUpdate::Error Entry lies more than 64 folders deep: '" + deep.substr(0, 120) + "...'"));
  // The extraction fails before the switch, so the old folder still holds its files.
  EXPECT_EQ(ReadFile(Install / "bin" / "old.txt"), "old installation\n");
  EXPECT_EQ(InstallSiblings(), std::vector<std::string>{"dist"});
}

TEST_F(TUpdaterTest, TheInstallerWritesNoKeyOutsideTheProducts) {
  // One key lies far too deep, the other is a key of the product that is not open to installers.
  // The installer is called directly here, without the check of the version file that refuses the
  // same keys earlier.
  for (const std::string& key : {kUninstallKey + DeepKey(600), std::string("Software\\Tervani\\Kinetra Studio\\7.0\\Update")}) {
    updater::SInstallJob job;
    job.InstallDir = Install.string();
    job.MachineHive = MachineHive().string();
    job.UninstallKey = key;
    // Fills the version of the job, so that the key is the one thing wrong with it.
    ASSERT_TRUE(updater::ParseVersion("7.1", job.Version));
    const std::string hiveBefore = ReadFile(MachineHive());
    updater::CInstaller installer;
    // Prints the length of the key and not the key itself, which is more than 1200 characters long
    // in the first case.
    EXPECT_THROW(installer.Install(job, nullptr, nullptr), updater::EInstallError) << key.size();
    EXPECT_EQ(ReadFile(MachineHive()), hiveBefore);
    EXPECT_EQ(InstallSiblings(), std::vector<std::string>{"dist"});
  }
}

// Renames that fail where a test says so.
struct CFailingOps : updater::IFolderOps {
  // Counts over the life of the object and is not reset, so an installation that should start at
  // call 1 needs a new object.
  int RenameCalls = 0;
  int FailAt = 0;  // this rename fails (1-based); the exchange always fails
  int FailTo = 0;  // and so do the ones up to this
  // Refusing the direct exchange makes the installer take its second way, two renames: the old
  // folder aside, then the new one into place.
  bool Exchange(const std::string&, const std::string&) override {
    errno = EINVAL;
    return false;
  }
  bool Rename(const std::string& from, const std::string& to) override {
    ++RenameCalls;
    // With FailAt 2 and FailTo 0 just the second call fails; with FailAt 2 and FailTo 3 the second
    // and third do. With both at 0 no rename fails, because the count starts at 1.
    if (RenameCalls == FailAt || (RenameCalls > FailAt && RenameCalls <= FailTo)) {
      // The messages to the user take their reason from errno; EXDEV reads "Invalid cross-device
      // link".
      errno = EXDEV;
      return false;
    }
    // The other calls really rename, so the folders on disk are in the state the installer
    // expects.
    return IFolderOps::Rename(from, to);
  }
};

TEST_F(TUpdaterTest, SwitchThatFailsKeepsTheOldInstallation) {
  const std::string hiveBefore = ReadFile(MachineHive());
  // In the order of the renames: the first entry belongs to setting the old installation aside,
  // the second to putting the new one in its place.
  const std::string said[] = {"Die bisherige Installation kann nicht beiseitegelegt werden: Invalid cross-device link",
                              "Die Installation kann nicht umgestellt werden: Invalid cross-device link"};
  for (int failAt : {1, 2}) {
    StartLoader();
    PublishAndDownload();
    // The updater gets a plain pointer, so the object has to live until InstallUpdate() has
    // returned. The next StartLoader() drops the updater that still holds it.
    CFailingOps ops;
    ops.FailAt = failAt;
    U().SetFolderOps(&ops);
    EXPECT_FALSE(U().InstallUpdate()) << failAt;
    // After a failure of the second rename the old folder was already aside, so finding this file
    // here means that a third rename brought it back.
    EXPECT_EQ(ReadFile(Install / "bin" / "old.txt"), "old installation\n") << failAt;
    EXPECT_FALSE(fs::exists(Install / "Kinetra7.txt")) << failAt;
    EXPECT_EQ(ReadFile(MachineHive()), hiveBefore) << failAt;
    EXPECT_EQ(InstallSiblings(), std::vector<std::string>{"dist"}) << failAt;
    // failAt counts from 1, the array from 0.
    EXPECT_EQ(U().LastError(), said[failAt - 1]);
  }
  // Without an exchange the two renames do the switch.
  StartLoader();
  PublishAndDownload();
  CFailingOps ops;
  U().SetFolderOps(&ops);
  EXPECT_TRUE(U().InstallUpdate()) << U().LastError();
  // One rename sets the old folder aside and one moves the new one in; a third would mean that
  // something was put back.
  EXPECT_EQ(ops.RenameCalls, 2);
  EXPECT_EQ(ReadFile(Install / "Kinetra7.txt"), "release 7.1\n");
  EXPECT_EQ(InstallSiblings(), std::vector<std::string>{"dist"});
}

// When the previous installation cannot even be put back, the user is told where it is.
TEST_F(TUpdaterTest, ASwitchThatCannotBeUndoneSaysWhereThePreviousInstallationIs) {
  PublishAndDownload();
  CFailingOps ops;
  // Call 1 sets the old installation aside, call 2 fails to move the new one in, and call 3 fails
  // to bring the old one back.
  ops.FailAt = 2;
  ops.FailTo = 3;
  U().SetFolderOps(&ops);
  EXPECT_FALSE(U().InstallUpdate());
  const std::string error = U().LastError();
  const std::string head = "Die Installation kann nicht umgestellt werden (Invalid cross-device link); die bisherige "
                           "liegt noch in „";
  ASSERT_EQ(error.rfind(head, 0), 0U) << error;
  // Makes sure that something is left between the opening and the closing characters; otherwise
  // the unsigned subtraction below would run below zero.
  ASSERT_GT(error.size(), head.size() + std::string("“.").size());
  // Cuts the folder's path out of the message. The closing quotation mark takes several bytes in
  // UTF-8, so its length is taken from the string and not counted as one.
  const std::string kept = error.substr(head.size(), error.size() - head.size() - std::string("“.").size());
  // The path told to the user has to lead to the complete old files, not just to exist.
  EXPECT_EQ(ReadFile(fs::path(kept) / "bin" / "old.txt"), "old installation\n") << error;
  EXPECT_TRUE(Contains(Messages(U()), "InstallUpdate::Error Cannot switch the installation (Invalid cross-device "
                                      "link), and the previous one is still in " + kept));
}

// The installer's own refusals in the program's language, with the folder or key they concern.
TEST_F(TUpdaterTest, TheInstallersRefusalsSayWhyInTheProgramsLanguage) {
  const std::string missing = (Tmp / "nowhere").string();
  // Said is the German text for the user, Logged the English one from what(). The three cases fail
  // at the folder name, at the folder itself and at the key.
  const struct {
    std::string InstallDir;
    std::string Key;
    std::string Said;
    std::string Logged;
  } cases[] = {
      {"", "", "Es ist kein Installationsordner angegeben.", "No installation folder"},
      {missing, "", "Der Installationsordner „" + missing + "“ ist nicht vorhanden.",
       "The installation folder " + missing + " does not exist"},
      {Install.string(), "Software\\Other",
       "Der Deinstallationsschlüssel liegt nicht unter „Software\\Tervani\\Kinetra Studio\\7.0“.",
       "The uninstall key is no key below Software\\Tervani\\Kinetra Studio\\7.0"},
  };
  for (const auto& c : cases) {
    updater::SInstallJob job;
    job.InstallDir = c.InstallDir;
    job.MachineHive = MachineHive().string();
    // Empty in the first two cases, which fail at the folder; the third has an existing folder and
    // fails at its key.
    job.UninstallKey = c.Key;
    ASSERT_TRUE(updater::ParseVersion("7.1", job.Version));
    // Written out as try and catch because both texts of the exception are compared, which
    // EXPECT_THROW does not allow.
    try {
      updater::CInstaller().Install(job, nullptr, nullptr);
      // Reached only if nothing was thrown, which would otherwise pass unnoticed.
      ADD_FAILURE() << c.Said << ": installed";
    } catch (const updater::EInstallError& e) {
      EXPECT_EQ(e.UserText(), c.Said);
      EXPECT_EQ(std::string(e.what()), c.Logged);
    }
    EXPECT_EQ(InstallSiblings(), std::vector<std::string>{"dist"}) << c.Said;
  }
}

TEST_F(TUpdaterTest, LanguagePackIsLaidOverTheNewInstallation) {
  // The language must be in the hive before the loader starts, since an installation other than
  // CHS drops the language pack.
  WriteMachineHive("/files/", "00070000", "CHS");
  StartLoader();
  Publish(MakeRelease("7.1"), "full.zip");
  const fs::path chs = Tmp / "chs";
  // The same path as a file of the full installation would have: the pack's version must be the
  // one found afterwards, which shows that the pack is unpacked after the main package.
  WriteFile(chs / "share" / "strings" / "en.txt", "1\tchinese\n");
  WriteFile(chs / "share" / "strings" / "zh.txt", "1\tzh\n");
  Publish(chs, "chs.zip");
  PublishVersion("full.zip", "7.1.0.0", "chs.zip");
  ASSERT_EQ(U().CheckForUpdate(), 1);
  ASSERT_TRUE(U().DownloadUpdate());
  ASSERT_TRUE(U().InstallUpdate()) << U().LastError();
  EXPECT_EQ(ReadFile(Install / "Kinetra7.txt"), "release 7.1\n");
  EXPECT_EQ(ReadFile(Install / "share" / "strings" / "en.txt"), "1\tchinese\n");
  EXPECT_EQ(ReadFile(Install / "share" / "strings" / "zh.txt"), "1\tzh\n");

  // A language pack with a wrong signature stops the whole installation.
  PublishVersion("full.zip", "7.2.0.0", "chs.zip");
  StartLoader();
  ASSERT_EQ(U().CheckForUpdate(), 1);
  ASSERT_TRUE(U().DownloadUpdate());
  // One byte more after the download is enough to break the signature.
  std::ofstream(UpdateDir / "chs.zip", std::ios::app) << "x";
  // Would vanish if the folder were exchanged, so it shows that a bad language pack also holds
  // back the good main package.
  WriteFile(Install / "marker", "still the same");
  EXPECT_FALSE(U().InstallUpdate());
  EXPECT_EQ(U().LastError(), "chs.zip: Die Signatur stimmt nicht.");
  EXPECT_EQ(ReadFile(Install / "marker"), "still the same");
}

TEST_F(TUpdaterTest, NothingIsInstalledWhileTheWorkbenchRuns) {
  PublishAndDownload();
  // A program file of that name, run by this user.
  const fs::path fake = Tmp / Loader->MainProgram();
  // The search goes by the name of the program, so a copy of sleep under that name passes for a
  // running workbench.
  fs::copy_file("/bin/sleep", fake);
  pid_t pid = -1;
  ASSERT_EQ(RunProgram({fake.string(), "30"}, &pid), 0);
  // Waits until the started copy can be found; an installation tried too early would go through.
  ASSERT_TRUE(ks::test::PumpUntil([&] { return updater::IsProcessRunning(Loader->MainProgram()); }, ks::test::Pause));
  EXPECT_FALSE(U().InstallUpdate());
  EXPECT_EQ(U().LastError(), Loader->MainProgram() + " läuft noch.");
  EXPECT_TRUE(Contains(Messages(U()), "InstallUpdate::Error " + Loader->MainProgram() + " is still running"));
  // It does not listen on the workbench socket, so the loader cannot close it.
  Loader->ProcessEndTimeoutMs = 300;
  EXPECT_FALSE(Loader->CloseMainProgram());
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  // The process was killed and also reaped, so no entry under its name is left to stop the next
  // attempt.
  EXPECT_FALSE(updater::IsProcessRunning(Loader->MainProgram()));
  // The same updater installs the package downloaded at the start: the refusal before neither
  // removed the package nor requires another check.
  EXPECT_TRUE(U().InstallUpdate()) << U().LastError();
}

}  // namespace
}  // namespace updtest
