// A "V-USB" port through nothing but PortHub's C API, as an outside program uses it: the
// installation's plug-in folders, the V-USB interface library, the USB protocol library and
// a virtual drive in the user's "Offline Devices" folder.
#include "E2eVirtualDevice.h"
#include "PortHub.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace e2e;

constexpr int32_t PortVUsb = 4;
constexpr const char* Link = "VUsbLink";
constexpr const char* Protocol = "ProtoUsb";
constexpr uint32_t Serial = 999900051;
constexpr uint32_t CanOnlySerial = 999900052; // not a V-USB port
constexpr uint32_t SecondSerial = 999900053;
constexpr int Node = 2;

constexpr uint32_t AbortNoObject = 0x06020000;

// The port manager over the installation's plug-in folders.
bool CreatePortman()
{
    const std::string plugins = std::string(KS_DIST_DIR) + "/Plugin/";
    return ksCreatePortman((plugins + "Interface/").c_str(), (plugins + "Protocol/").c_str()) != nullptr;
}

class VUsbThroughPortHub : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearOfflineFolder();
        ASSERT_NO_FATAL_FAILURE(AddVirtualDevice({CanOnlySerial, 1, "CAN", "VX5-CO"}));
        ASSERT_NO_FATAL_FAILURE(AddVirtualDevice({Serial, Node, "USB,CAN", "VX5-CORS"}));
        ASSERT_TRUE(CreatePortman());
    }

    void TearDown() override { ksDestroyPortman(); }

    // Sets up and opens a virtual drive's port; 0 on failure.
    int32_t OpenPort(uint32_t serial = Serial)
    {
        int32_t status = -1;
        const int32_t port = ksSetupPort(PortVUsb, int32_t(serial), 0, Link, Protocol, &status);
        EXPECT_EQ(status, 0);
        EXPECT_GT(port, 0);
        if (port <= 0)
            return 0;
        EXPECT_EQ(ksProtOpenCom(port), 0);
        EXPECT_TRUE(ksProtIsOpen(port));
        return port;
    }

    uint32_t Read(int32_t port, int index, int subIndex)
    {
        uint32_t value = 0;
        uint32_t abortCode = 0;
        EXPECT_EQ(ksProtGetObj(port, Node, index, subIndex, &value, &abortCode), 0)
            << std::hex << index << "." << subIndex << " abort " << abortCode;
        return value;
    }
};

TEST_F(VUsbThroughPortHub, ListsOnlyTheVirtualDrivesWithAUsbInterface)
{
    PortInfoRecord ports[4] = {};
    ASSERT_EQ(ksEnumeratePorts(PortVUsb, Link, ports, 4), 1);
    EXPECT_EQ(ports[0].portNumber, int32_t(Serial));
    EXPECT_EQ(ports[0].channel, 0);
    EXPECT_STREQ(ports[0].text, ("Virtual device " + std::to_string(Serial)).c_str());
    // Virtual drives are listed, never found by their USB identity.
    FoundPortRecord found[2] = {};
    EXPECT_EQ(ksFindPorts(PortVUsb, Link, found, 2), 0);
    // The V-USB library lives only in the V-USB folder.
    EXPECT_EQ(ksEnumeratePorts(2, Link, ports, 4), -1);
}

TEST_F(VUsbThroughPortHub, ObjectsOfTheVirtualDrive)
{
    const int32_t port = OpenPort();
    ASSERT_GT(port, 0);

    int32_t rate = 115200;
    EXPECT_EQ(ksProtConnect(port, &rate, false), Node);
    ASSERT_TRUE(ksProtIsOpen(port));

    ScanNodeRecord record;
    std::memset(&record, 0, sizeof record);
    ASSERT_TRUE(ksProtScanNode(port, Node, &record));
    EXPECT_EQ(record.nodeNr, Node);
    EXPECT_EQ(record.serialNumber, Serial);
    EXPECT_STREQ(record.deviceName, "VX5-CORS");

    const struct
    {
        int subIndex;
        uint32_t value;
    } identity[] = {{1, 0x004B5300}, {2, 0x00000030}, {3, 0x00010000}, {4, Serial}};
    for (const auto& entry : identity)
        EXPECT_EQ(Read(port, 0x1018, entry.subIndex), entry.value) << "0x1018." << entry.subIndex;

    uint32_t abortCode = 1;
    EXPECT_EQ(ksProtSetObj(port, Node, 0x2610, 2, 0x12345678, 4, &abortCode), 0);
    EXPECT_EQ(abortCode, 0u);
    EXPECT_EQ(Read(port, 0x2610, 2), 0x12345678u);
    EXPECT_EQ(ksProtSetObj(port, Node, 0x100C, 0, 0xBEEF, 2, &abortCode), 0);
    EXPECT_EQ(Read(port, 0x100C, 0), 0xBEEFu);

    uint32_t value = 0;
    EXPECT_EQ(ksProtGetObj(port, Node, 0x5FFF, 0, &value, &abortCode), -3);
    EXPECT_EQ(abortCode, AbortNoObject);
    EXPECT_GT(std::strlen(ksProtGetAbortMessage(port, abortCode)), 0u);
}

TEST_F(VUsbThroughPortHub, TextsLongerThanOneTelegram)
{
    const int32_t port = OpenPort();
    ASSERT_GT(port, 0);
    // A telegram carries 53 bytes of a block first and 57 in each further segment.
    for (const size_t length : {size_t(53), size_t(54), size_t(110), size_t(111), size_t(200), size_t(255)}) {
        SCOPED_TRACE(length);
        const std::string text = LongText(length);
        uint32_t abortCode = 1;
        ASSERT_EQ(ksProtSetStrObj(port, Node, 0x2610, 1, text.c_str(), &abortCode), 0) << std::hex << abortCode;

        char back[256];
        std::memset(back, 0x7F, sizeof back);
        EXPECT_EQ(ksProtGetStrObj(port, Node, 0x2610, 1, back, &abortCode), 0);
        EXPECT_EQ(std::string(back), text);

        const uint8_t* data = nullptr;
        int32_t size = 0;
        EXPECT_EQ(ksProtGetBufObj(port, Node, 0x2610, 1, &data, &size, &abortCode), 0);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size_t(size)), text);
    }
    uint32_t abortCode = 0;
    EXPECT_EQ(ksProtSetStrObj(port, Node, 0x5FFF, 1, LongText(100).c_str(), &abortCode), -3);
    EXPECT_EQ(abortCode, AbortNoObject);
}

TEST_F(VUsbThroughPortHub, AFreedPortReleasesTheVirtualDrive)
{
    const int32_t port = OpenPort();
    ASSERT_GT(port, 0);
    EXPECT_EQ(Read(port, 0x1018, 4), Serial);

    ksFreePort(port);
    uint32_t value = 0;
    uint32_t abortCode = 0;
    EXPECT_EQ(ksProtGetObj(port, Node, 0x1018, 4, &value, &abortCode), -4);
    EXPECT_FALSE(ksProtIsOpen(port));

    // The emulator serves one port per virtual drive: a second one works only because the
    // first let the drive go.
    const int32_t again = OpenPort();
    ASSERT_GT(again, 0);
    EXPECT_NE(again, port);
    EXPECT_EQ(Read(again, 0x1018, 4), Serial);

    // Destroying the port manager frees the port still open, and with it the drive.
    ksDestroyPortman();
    PortInfoRecord ports[1] = {};
    EXPECT_EQ(ksEnumeratePorts(PortVUsb, Link, ports, 1), -1);
    ASSERT_TRUE(CreatePortman());
    const int32_t fresh = OpenPort();
    ASSERT_EQ(fresh, 1) << "a fresh port manager counts its handles from 1 again";
    EXPECT_EQ(Read(fresh, 0x1018, 4), Serial);
}

TEST_F(VUsbThroughPortHub, TwoVirtualDrivesWorkSideBySide)
{
    ASSERT_NO_FATAL_FAILURE(AddVirtualDevice({SecondSerial, Node, "USB", "VX5-RS"}));
    const int32_t ports[] = {OpenPort(Serial), OpenPort(SecondSerial)};
    const uint32_t serials[] = {Serial, SecondSerial};
    ASSERT_GT(ports[0], 0);
    ASSERT_GT(ports[1], 0);

    // Each thread talks to its own drive; nothing of one port may show on the other.
    int failures[2] = {};
    std::vector<std::thread> threads;
    for (int k = 0; k < 2; ++k) {
        threads.emplace_back([&, k] {
            for (size_t length = 100; length < 140; ++length) {
                const std::string text(length, char('a' + k));
                uint32_t abortCode = 0;
                char back[256] = {};
                uint32_t value = 0;
                if (ksProtSetStrObj(ports[k], Node, 0x2610, 1, text.c_str(), &abortCode) != 0 ||
                    ksProtGetStrObj(ports[k], Node, 0x2610, 1, back, &abortCode) != 0 || back != text ||
                    ksProtGetObj(ports[k], Node, 0x1018, 4, &value, &abortCode) != 0 || value != serials[k])
                    ++failures[k];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures[0], 0);
    EXPECT_EQ(failures[1], 0);
}

} // namespace
