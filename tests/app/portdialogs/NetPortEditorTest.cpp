// The network connection editor under the offscreen platform, with the installation's
// Interface.xml, the real port manager and ConnectionProfiles.xml of the test home.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Connectionprofiles.h"
#include "UiTestSys.h"
#include "IPortManager.h"
#include "PortHub.h"
#include "StringTable.h"
#include "TFormNetPortEditor.h"

namespace {

namespace fs = std::filesystem;

// The type's display name. Connection names are this text, a space and the address, while the file
// stores the type under its interface name, AdsLink.
const std::string kAds = "EtherCAT (ADS)";

// Asks the program's own class for the path, so the tests and the dialog use the same file.
std::string ProfilePath() { return CConnectionProfiles("").GetFilePath(); }

void WriteProfiles(const std::string& text)
{
  fs::create_directories(fs::path(ProfilePath()).parent_path());
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // next read.
  std::ofstream(ProfilePath(), std::ios::binary) << text;
}

// Returns the raw bytes, so comparing two reads also notices a rewrite with equal content but
// other formatting. A file that cannot be opened gives an empty string.
std::string ReadProfiles()
{
  std::ifstream in(ProfilePath(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads the file again through a fresh object, so the tests see what was stored and not what a
// dialog holds in memory.
std::vector<SConnectionProfile> Profiles()
{
  std::vector<SConnectionProfile> profiles;
  CConnectionProfiles("").ReadConnectionProfiles(profiles);
  return profiles;
}

// Each test starts without a profile file and with a real port manager. The tests write the file
// they need, drive a dialog with keys and clicks, then compare the file, the dialog's result and
// the texts collected in Sys.Messages.
class NetPortEditor : public ::testing::Test
{
protected:
  void SetUp() override
  {
    std::error_code error;
    // remove_all also clears the folder that one test puts in the file's place. With the error
    // code it does not throw, and a missing path is no error.
    fs::remove_all(ProfilePath(), error);
    fs::create_directories(fs::path(ProfilePath()).parent_path());
    const std::string plugins = std::string(KS_DIST_DIR) + "/Plugin/";
    Manager = ksCreatePortman((plugins + "Interface/").c_str(), (plugins + "Protocol/").c_str());
    ASSERT_NE(Manager, nullptr);
  }
  void TearDown() override
  {
    std::error_code error;
    fs::remove_all(ProfilePath(), error);
    // Takes no pointer, but Manager must not be used after it.
    ksDestroyPortman();
  }

  // Types the address and presses Enter, as a user would.
  static void Submit(TFormNetPortEditor& form, const char* netId)
  {
    form.show();
    form.EditNetId->setFocus();
    // Selecting the text first makes the typed address replace what an edited profile put there.
    form.EditNetId->selectAll();
    QTest::keyClicks(form.EditNetId, netId);
    QTest::keyClick(form.EditNetId, Qt::Key_Return);
  }

  CUiTestSys Sys;
  IPortManager* Manager = nullptr;
};

TEST_F(NetPortEditor, AddsAConnectionNamedByTypeAndAddress)
{
  TFormNetPortEditor form(nullptr, Manager, "");
  ASSERT_EQ(form.ComboBoxNetType->count(), 1);
  EXPECT_EQ(form.ComboBoxNetType->currentText().toStdString(), kAds);
  EXPECT_EQ(form.LabelNetId->text(), "ADS");
  Submit(form, "5.80.201.232.1.1");
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.GetConnectionName(), kAds + " 5.80.201.232.1.1");
  const auto profiles = Profiles();
  ASSERT_EQ(profiles.size(), 1u);
  EXPECT_EQ(profiles[0].InterfaceName, "AdsLink");
  EXPECT_EQ(profiles[0].NetId, "5.80.201.232.1.1");
  EXPECT_TRUE(Sys.Messages.empty());
}

TEST_F(NetPortEditor, ATakenNameIsRefusedAndTheDialogStaysOpen)
{
  // The existing entry belongs to another interface, OtherLink, but has the name the dialog would
  // build from the address 1.2. The name alone decides that it is taken.
  WriteProfiles("<Connections>\n    <OtherLink NetId=\"1.2\">\n        <Name>" + kAds +
                " 1.2</Name>\n        <NetPort>3</NetPort>\n    </OtherLink>\n</Connections>\n");
  const std::string before = ReadProfiles();
  TFormNetPortEditor form(nullptr, Manager, "");
  Submit(form, "1.2");
  EXPECT_TRUE(form.isVisible());
  ASSERT_EQ(Sys.Messages.size(), 1u);
  EXPECT_EQ(Sys.Messages[0], "Eingegebene Verbindung existiert bereits!");
  EXPECT_EQ(ReadProfiles(), before);
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(NetPortEditor, EditsTheProfileWhoseNameEndsTheCaption)
{
  WriteProfiles("<Connections>\n    <AdsLink NetId=\"1.1.1.1.1.1\">\n        <Name>" + kAds +
                " 1.1.1.1.1.1</Name>\n        <NetPort>851</NetPort>\n    </AdsLink>\n</Connections>\n");
  // Gives "NET851 - EtherCAT (ADS) 1.1.1.1.1.1": the profile is found by the name at the end,
  // whatever stands before it.
  const std::string caption = "NET851 - " + kAds + " 1.1.1.1.1.1";
  {
    // Unchanged: nothing is written.
    TFormNetPortEditor form(nullptr, Manager, caption);
    EXPECT_EQ(form.EditNetId->text(), "1.1.1.1.1.1");
    const std::string before = ReadProfiles();
    QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(ReadProfiles(), before);
  }
  {
    // A caption holding the name only in its middle selects no profile.
    TFormNetPortEditor form(nullptr, Manager, caption + " (old)");
    EXPECT_TRUE(form.EditNetId->text().isEmpty());
    // With no profile selected there is nothing to delete, and the call says so.
    EXPECT_FALSE(form.DeleteConnection());
  }
  TFormNetPortEditor form(nullptr, Manager, caption);
  Submit(form, "2.2.2.2.1.1");
  EXPECT_EQ(form.result(), QDialog::Accepted);
  auto profiles = Profiles();
  ASSERT_EQ(profiles.size(), 1u);  // updated in place, not added
  EXPECT_EQ(profiles[0].Name, kAds + " 2.2.2.2.1.1");
  // The port keeps its number, but after the edit it is stored with a negative sign: 851 becomes
  // -851.
  EXPECT_EQ(profiles[0].NetPort, -851);

  // NET1 does not match the stored port, which shows that the number in the caption plays no part
  // in the search.
  TFormNetPortEditor remover(nullptr, Manager, "NET1 - " + kAds + " 2.2.2.2.1.1");
  EXPECT_TRUE(remover.DeleteConnection());
  EXPECT_TRUE(Profiles().empty());
}

TEST_F(NetPortEditor, AFailedWriteIsShownAndNothingIsLost)
{
  // The file's place is taken by a folder: nothing can be stored (also for root).
  fs::create_directories(fs::path(ProfilePath()) / "x");
  TFormNetPortEditor form(nullptr, Manager, "");
  Submit(form, "3.3.3.3.1.1");
  EXPECT_TRUE(form.isVisible());  // the input stays for another try
  EXPECT_EQ(form.EditNetId->text(), "3.3.3.3.1.1");
  ASSERT_EQ(Sys.Messages.size(), 1u);
  // The file and the system's reason.
  const std::string head = "Die Verbindung konnte nicht gespeichert werden:\n" + ProfilePath() + "\n";
  // Only the start is compared, because the reason after it is the system's own text; the next
  // check asks just that there is one.
  EXPECT_EQ(Sys.Messages[0].substr(0, head.size()), head);
  EXPECT_GT(Sys.Messages[0].size(), head.size()) << "no reason given";
  // The message speaks the program's language, as every other text does.
  ASSERT_TRUE(platform::LoadLanguage("EN"));
  // A second try with the same input fails again, now in English, though the dialog was built
  // while German was loaded.
  QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
  // German is loaded again because the texts expected in the other tests are German.
  ASSERT_TRUE(platform::LoadLanguage("DE"));
  ASSERT_EQ(Sys.Messages.size(), 2u);
  const std::string english = "The connection could not be saved:\n" + ProfilePath() + "\n";
  EXPECT_EQ(Sys.Messages[1].substr(0, english.size()), english);
  fs::remove_all(ProfilePath());
  // Fixed, OK again stores it.
  QTest::mouseClick(form.ButtonOk, Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  ASSERT_EQ(Profiles().size(), 1u);
}

// A connection of the file that is not used (its NetPort is no 32-bit number): the dialog says
// so and why, and its name stays taken, so that no second connection of that name is written
// beside it.
TEST_F(NetPortEditor, AConnectionTheFileHoldsUnusedIsShownAndKeepsItsName)
{
  // 99999999999 is above 4294967295, so it fits neither a signed nor an unsigned 32-bit number.
  WriteProfiles("<Connections>\n    <AdsLink NetId=\"1.2\">\n        <Name>" + kAds +
                " 1.2</Name>\n        <NetPort>99999999999</NetPort>\n    </AdsLink>\n</Connections>\n");
  const std::string before = ReadProfiles();
  TFormNetPortEditor form(nullptr, Manager, "");
  // A label counts as visible only once its window is shown, so this must come before the check.
  form.show();
  EXPECT_TRUE(form.LabelFaults->isVisible());
  const std::string shown = form.LabelFaults->text().toStdString();
  // rfind from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(shown.rfind("Diese Verbindungen der Datei werden nicht verwendet:\n", 0), 0u) << shown;
  EXPECT_NE(shown.find("'" + kAds + " 1.2'"), std::string::npos) << shown;
  Submit(form, "1.2");
  EXPECT_TRUE(form.isVisible());
  ASSERT_EQ(Sys.Messages.size(), 1u);
  EXPECT_EQ(Sys.Messages[0], "Eingegebene Verbindung existiert bereits!");
  // The unused entry must survive byte for byte; dropping or rewriting it would lose the user's
  // data.
  EXPECT_EQ(ReadProfiles(), before);

  // A file without such connections shows nothing of the kind.
  WriteProfiles("<Connections/>\n");
  TFormNetPortEditor clean(nullptr, Manager, "");
  clean.show();
  EXPECT_FALSE(clean.LabelFaults->isVisible());
}

// A port manager whose network library cannot be loaded.
class CNoLibrary final : public IPortManager
{
public:
  int EnumeratePorts(int, const std::string&, std::vector<PortInfo>*) override { return 6; }
  int FindPorts(int, const std::string&, std::vector<FoundPort>*) override { return 6; }
  bool IsPortAvailable(int, int, int, const std::string&) override { return false; }
  // Reports failure in both ways, through the status and the null result.
  IProt* SetupPort(int, int, int, const std::string&, const std::string&, int* status) override
  {
    *status = 3;
    return nullptr;
  }
  void FreePort(IProt*) override {}
  std::string GetLastError() override { return "Init interface plugin failed: /opt/ks/Plugin/Interface/NET/libads.so"; }
  portmanager::SPortFailure GetLastFailure() override
  {
    return {portmanager::ePortFailure::InterfaceLibrary, portmanager::eIntfNET, "libads.so", {}};
  }
};

TEST_F(NetPortEditor, ATypeWhoseLibraryDoesNotLoadIsNamed)
{
  // Declared before the dialog that uses it, so it is destroyed after it.
  CNoLibrary manager;
  TFormNetPortEditor form(nullptr, &manager, "");
  Submit(form, "4.4.4.4.1.1");
  EXPECT_TRUE(form.isVisible());
  ASSERT_EQ(Sys.Messages.size(), 1u);
  // The message takes the bare library name and the port type; the full path from GetLastError
  // does not appear in it.
  EXPECT_EQ(Sys.Messages[0], "\"" + kAds + "\" kann nicht geladen werden!\nMöglicherweise ist kein Treiber für diese "
                             "Anbindung installiert.\nDie Schnittstellenbibliothek „libads.so“ für NET-Anschlüsse fehlt oder kann "
                             "nicht geladen werden. Einzelheiten stehen in der Fehlerausgabe des Programms.");
  // SetUp removed the file, so finding one here would mean the dialog had stored a connection it
  // could not load.
  EXPECT_FALSE(fs::exists(ProfilePath()));
}

}  // namespace
