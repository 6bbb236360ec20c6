// What the user reads when a port's library fails: the real port manager and the installed
// interface and protocol libraries, with a setting, a library file or a device missing. The
// text is German from the string table, quotes the library's own reason and names no folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CNodeFinder.h"
#include "IProt.h"
#include "PortFailureText.h"
#include "PortHub.h"
#include "Registry.h"
#include "Reginiwin.h"
#include "TempDir.h"

namespace {

constexpr const char* kUsbKey = "\\Software\\Tervani\\Kinetra Studio\\7.0\\VX5Usb";
constexpr const char* kDetails = " Einzelheiten stehen in der Fehlerausgabe des Programms.";
constexpr const char* kComTable = "Software\\Tervani\\Kinetra Studio\\InterfaceCOM";

const std::string kPlugins = std::string(KS_DIST_DIR) + "/Plugin/";

void SetVendorId(const char* value)
{
  platform::CRegistry reg(platform::eRootKey::CurrentUser);
  ASSERT_TRUE(reg.OpenKey(kUsbKey, true));
  if (value)
    reg.WriteString("VendorId", value);
  else
    reg.DeleteValue("VendorId");
}

class PortFailureTexts : public ::testing::Test
{
protected:
  void TearDown() override
  {
    SetVendorId(nullptr);
    ksDestroyPortman();
  }
  IPortManager* Manager(const std::string& interfaceFolder)
  {
    return ksCreatePortman(interfaceFolder.c_str(), (kPlugins + "Protocol/").c_str());
  }
};

// The USB port list in a fresh home (no vendor id set) and with a USB library that cannot be
// loaded: both were the port manager's English text with the library's absolute path. The
// library's reason tells which setting to make; a library that does not load gives none.
TEST_F(PortFailureTexts, AUsbListThatFailsIsToldInGermanWithoutAPath)
{
  CTempDir broken;
  std::filesystem::create_directories(broken.Path / "USB");
  broken.Write("USB/VX5Usb.so", "not a library");
  struct SCase
  {
    const char* Name;
    std::string InterfaceFolder;
    const char* VendorId;
    std::string Expected;
  };
  const std::vector<SCase> cases = {
    {"vendor id not set", kPlugins + "Interface/", "0",
     "Die Schnittstellenbibliothek „VX5Usb.so“ kann die USB-Anschlüsse nicht auflisten. Die USB-Herstellerkennung "
     "der VX5-Familie ist nicht eingestellt, deshalb werden keine USB-Antriebe gefunden: Tragen Sie die Kennung, die der "
     "Hersteller Ihrer Antriebe angibt, als Wert „VendorId“ im Einstellungsschlüssel "
     "„Software\\Tervani\\Kinetra Studio\\7.0\\VX5Usb“ ein, oder verbinden Sie die Antriebe über eine andere "
     "Schnittstelle."},
    {"library not loadable", broken.Path.string() + "/", "0x1234",
     std::string("Die Schnittstellenbibliothek „VX5Usb.so“ für USB-Anschlüsse fehlt oder kann nicht geladen werden.") +
       kDetails},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_NO_FATAL_FAILURE(SetVendorId(c.VendorId));
    CNodeFinder finder(Manager(c.InterfaceFolder), nullptr, nullptr, nullptr);
    std::vector<std::string> errors;
    EXPECT_TRUE(finder.EnumeratePorts(portmanager::eIntfUSB, &errors).empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], c.Expected);
    EXPECT_EQ(errors[0].find('/'), std::string::npos);
    const std::string shown = CNodeFinder::ListingErrorText(errors);
    EXPECT_EQ(shown.find(KS_DIST_DIR), std::string::npos) << shown;
  }
}

// Setting a port up with a library missing, and opening a USB port whose device is not there.
TEST_F(PortFailureTexts, APortThatCannotBeSetUpOrOpenedIsToldInGermanWithoutAPath)
{
  IPortManager* manager = Manager(kPlugins + "Interface/");
  struct SCase
  {
    int Type;
    const char* Interface;
    const char* Protocol;
    std::string Expected;
  };
  const std::vector<SCase> cases = {
    // A missing file is named as the port manager looked for it, without regard to case.
    {portmanager::eIntfCAN, "NoSuchLink", "ProtoCan",
     std::string("Die Schnittstellenbibliothek „nosuchlink.so“ für CAN-Anschlüsse fehlt oder kann nicht geladen werden.") +
       kDetails},
    {portmanager::eIntfUSB, "VX5Usb", "NoSuchProt",
     std::string("Die Protokollbibliothek „NoSuchProt.so“ für USB-Anschlüsse fehlt oder kann nicht geladen werden.") +
       kDetails},
    {portmanager::eIntfCOM, "../USB/VX5Usb", "ProtoCom",
     std::string("Beim Zugriff auf die Anschlüsse ist ein unerwarteter Fehler aufgetreten.") + kDetails},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Interface);
    int status = 0;
    EXPECT_EQ(manager->SetupPort(c.Type, 3, 0, c.Interface, c.Protocol, &status), nullptr);
    EXPECT_NE(manager->GetLastError().find(c.Type == portmanager::eIntfCOM ? "Invalid" : "/"), std::string::npos)
      << "the technical text stays as it was: " << manager->GetLastError();
    EXPECT_EQ(PortFailureText(manager), c.Expected);
  }

  ASSERT_NO_FATAL_FAILURE(SetVendorId("0x1234"));
  int status = 0;
  IProt* prot = manager->SetupPort(portmanager::eIntfUSB, 3, 0, "VX5Usb", "ProtoUsb", &status);
  ASSERT_NE(prot, nullptr) << manager->GetLastError();
  EXPECT_EQ(PortFailureText(manager), "") << "a success leaves no failure";
  EXPECT_NE(prot->OpenCom(), 0);
  // The library's reason depends on the machine's USB; it names no folder.
  const std::string reason = manager->GetPortError(prot);
  ASSERT_FALSE(reason.empty());
  EXPECT_EQ(PortOpenFailureText(manager, prot, portmanager::eIntfUSB),
            "Der USB-Anschluss meldet beim Öffnen einen Fehler. " + reason);
  manager->FreePort(prot);
}

// A serial port whose device file is gone: the library names the device by its absolute path,
// the user reads its file name only.
TEST_F(PortFailureTexts, ALibraryReasonWithAPathNamesTheFileOnly)
{
  CTempDir home;
  const std::string device = (home.Path / "ks_no_port").string();
  TRegIniWin table(kComTable);
  table.WriteInteger("SerialLink", device, 7);
  IPortManager* manager = Manager(kPlugins + "Interface/");
  int status = 0;
  IProt* prot = manager->SetupPort(portmanager::eIntfCOM, 7, 0, "SerialLink", "ProtoSerial", &status);
  ASSERT_NE(prot, nullptr) << manager->GetLastError();
  EXPECT_NE(prot->OpenCom(), 0);
  EXPECT_NE(manager->GetPortError(prot).find(device), std::string::npos) << "the library's own text keeps the path";
  const std::string shown = PortOpenFailureText(manager, prot, portmanager::eIntfCOM);
  EXPECT_EQ(shown.rfind("Der COM-Anschluss meldet beim Öffnen einen Fehler. COM7 (ks_no_port): ", 0), 0u) << shown;
  EXPECT_EQ(shown.find('/'), std::string::npos) << shown;
  manager->FreePort(prot);
  platform::CRegistry reg(platform::eRootKey::CurrentUser);
  if (reg.OpenKey(std::string("\\") + kComTable + "\\SerialLink", false))
    reg.DeleteValue(device);
}

TEST(PortFailureTextPaths, AbsolutePathsAreReducedToTheirFileName)
{
  const std::vector<std::pair<std::string, std::string>> cases = {
    {"/opt/ks/Plugin/Interface/USB/VX5Usb.so: undefined symbol", "VX5Usb.so: undefined symbol"},
    {"COM3 (/dev/serial/by-id/usb-FTDI-port0): Permission denied", "COM3 (usb-FTDI-port0): Permission denied"},
    {"„/home/anna/Kinetra/a.dll“ fehlt.", "„a.dll“ fehlt."},
    {"file=/tmp/x/y.txt, cannot read /var/lib/z.", "file=y.txt, cannot read z."},
    {"folder /tmp/dir/ is empty", "folder dir is empty"},
    // No absolute path: kept as it is.
    {"TERVANI VX5 S/N00000012 in share/udev/60-kinetra-vx5usb.rules", "TERVANI VX5 S/N00000012 in share/udev/60-kinetra-vx5usb.rules"},
    {"a / b //", "a / b //"},
    {"", ""},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(WithoutFolders(text), expected) << text;
}

}  // namespace
