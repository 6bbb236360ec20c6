// What the user reads when a port's library fails: the real port manager and the installed
// interface and protocol libraries, with a setting, a library file or a device missing. The
// text is German from the string table and names no folder of the installation.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CNodeFinder.h"
#include "IProt.h"
#include "PortFailureText.h"
#include "PortHub.h"
#include "Registry.h"
#include "TempDir.h"

namespace {

constexpr const char* kUsbKey = "\\Software\\Tervani\\Kinetra Studio\\7.0\\VX5Usb";
constexpr const char* kDetails = " Einzelheiten stehen in der Fehlerausgabe des Programms.";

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
// loaded: both were the port manager's English text with the library's absolute path.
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
     std::string("Die Schnittstellenbibliothek „VX5Usb.so“ kann die USB-Anschlüsse nicht auflisten.") + kDetails},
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
  EXPECT_FALSE(manager->GetPortError(prot).empty());
  EXPECT_EQ(PortOpenFailureText(manager, prot, portmanager::eIntfUSB),
            std::string("Der USB-Anschluss meldet beim Öffnen einen Fehler.") + kDetails);
  manager->FreePort(prot);
}

}  // namespace
