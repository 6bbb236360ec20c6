// A COM port through nothing but PortHub's C API: the installation's SerialLink opens one end
// of a pseudo-terminal pair, ProtoSerial speaks the telegram over it, and on the other end an
// emulated drive answers, its telegrams carried by a small wire thread of the test.
#include "E2eVirtualDevice.h"
#include "EmuApi.h"
#include "Namespacedevmgr.h"
#include "IPortManager.h"
#include "PortHub.h"
#include "PtyPair.h"
#include "Registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace e2e;

constexpr int32_t PortCom = 1;
// A data file made on Windows names the library with its Windows file name.
constexpr const char* Link = "SerialLink.dll";
constexpr const char* Protocol = "ProtoSerial";
constexpr uint32_t Serial = 999900061;
constexpr int Node = 3;
constexpr uint32_t AbortNoObject = 0x06020000;

// The cable: bytes from the port become whole telegrams for the emulated drive, its answers
// go back as bytes.
class CWire
{
public:
    explicit CWire(CPtyPair& pty) : m_Pty(pty) {}

    // Line noise before every answer: bytes that start no telegram.
    std::atomic<bool> noise{false};
    ~CWire() { Stop(); }

    bool Start()
    {
        m_Mgr = CreateEmuMgr("USB", &CWire::OnAnswers, this, Serial);
        if (m_Mgr == nullptr || !m_Mgr->Open())
            return false;
        m_Thread = std::thread([this] { Run(); });
        return true;
    }

    void Stop()
    {
        m_Stop = true;
        if (m_Thread.joinable())
            m_Thread.join();
        if (m_Mgr != nullptr)
            DeInitLib(m_Mgr);
        m_Mgr = nullptr;
    }

private:
    static void OnAnswers(void* context)
    {
        auto* self = static_cast<CWire*>(context);
        SEmuFrame frame;
        std::lock_guard<std::mutex> lock(self->m_Lock);
        while (self->m_Mgr != nullptr && self->m_Mgr->Receive(&frame)) {
            if (self->noise)
                self->m_Pty.Write({0x00, 0xFF, 0x45, 0x11, 0x13, 0x0D, 0x0A});
            self->m_Pty.Write(frame.Data);
        }
    }

    void Run()
    {
        std::vector<uint8_t> pending;
        while (!m_Stop) {
            const std::vector<uint8_t> bytes = m_Pty.Read(1, 20);
            pending.insert(pending.end(), bytes.begin(), bytes.end());
            for (;;) {
                while (!pending.empty() && pending.front() != 0x53)
                    pending.erase(pending.begin());
                if (pending.size() < 2 || pending.size() < size_t(pending[1]) + 2)
                    break;
                const size_t size = size_t(pending[1]) + 2;
                SEmuFrame frame{0, std::vector<uint8_t>(pending.begin(), pending.begin() + ptrdiff_t(size))};
                pending.erase(pending.begin(), pending.begin() + ptrdiff_t(size));
                std::lock_guard<std::mutex> lock(m_Lock);
                m_Mgr->Send(&frame);
            }
        }
    }

    CPtyPair& m_Pty;
    IEmuMgr* m_Mgr = nullptr;
    std::mutex m_Lock;
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
};

class SerialLinkThroughPortHub : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::CRegistry(platform::eRootKey::CurrentUser).DeleteKey("\\Software\\Tervani\\Kinetra Studio\\InterfaceCOM");
        ClearOfflineFolder();
        ASSERT_NO_FATAL_FAILURE(AddVirtualDevice({Serial, Node, "USB,CAN", "VX5-CORS"}));
        ASSERT_TRUE(pty.Valid());
        // The user gives the terminal a COM number by its path, as for a null-modem pair.
        number = devmgr::GetComPortNumber(pty.Path());
        ASSERT_GE(number, 1);
        ASSERT_TRUE(wire.Start());
        const std::string plugins = std::string(KS_DIST_DIR) + "/Plugin/";
        manager = ksCreatePortman((plugins + "Interface/").c_str(), (plugins + "Protocol/").c_str());
        ASSERT_NE(manager, nullptr);
    }

    void TearDown() override
    {
        ksDestroyPortman();
        wire.Stop();
    }

    CPtyPair pty;
    CWire wire{pty};
    int32_t number = 0;
    IPortManager* manager = nullptr;

    bool HeldByAnotherUser() { return manager->IsPortAvailable(PortCom, number, 0, Link); }
};

TEST_F(SerialLinkThroughPortHub, ListsTheTerminalUnderItsNumber)
{
    std::vector<PortInfoRecord> ports(100);
    const int32_t count = ksEnumeratePorts(PortCom, Link, ports.data(), int32_t(ports.size()));
    ASSERT_GE(count, 1);
    bool found = false;
    for (int32_t i = 0; i < std::min<int32_t>(count, 100); ++i)
        found = found || (ports[size_t(i)].portNumber == number && pty.Path() == ports[size_t(i)].text);
    EXPECT_TRUE(found);
    EXPECT_FALSE(HeldByAnotherUser()) << "free";
}

TEST_F(SerialLinkThroughPortHub, ObjectsOfTheDriveBehindTheCable)
{
    int32_t status = -1;
    const int32_t port = ksSetupPort(PortCom, number, 0, Link, Protocol, &status);
    ASSERT_EQ(status, 0);
    ASSERT_GT(port, 0);
    int32_t rate = 115200;
    ASSERT_EQ(ksProtConnect(port, &rate, false), Node);
    ASSERT_TRUE(ksProtIsOpen(port));
    EXPECT_TRUE(HeldByAnotherUser()) << "held by this port now";

    uint32_t value = 0;
    uint32_t abortCode = 0;
    ASSERT_EQ(ksProtGetObj(port, Node, 0x1018, 4, &value, &abortCode), 0);
    EXPECT_EQ(value, Serial);
    EXPECT_EQ(ksProtSetObj(port, Node, 0x2610, 2, 0x12345678, 4, &abortCode), 0);
    EXPECT_EQ(ksProtGetObj(port, Node, 0x2610, 2, &value, &abortCode), 0);
    EXPECT_EQ(value, 0x12345678u);
    EXPECT_EQ(ksProtGetObj(port, Node, 0x5FFF, 0, &value, &abortCode), -3);
    EXPECT_EQ(abortCode, AbortNoObject);

    // Blocks in segments both ways.
    for (const size_t length : {size_t(53), size_t(111), size_t(255)}) {
        SCOPED_TRACE(length);
        const std::string text = LongText(length);
        ASSERT_EQ(ksProtSetStrObj(port, Node, 0x2610, 1, text.c_str(), &abortCode), 0) << std::hex << abortCode;
        char back[256] = {};
        EXPECT_EQ(ksProtGetStrObj(port, Node, 0x2610, 1, back, &abortCode), 0);
        EXPECT_EQ(std::string(back), text);
    }

    // Noise on the line between answers is passed over.
    wire.noise = true;
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(ksProtGetObj(port, Node, 0x1018, 4, &value, &abortCode), 0) << i;
        EXPECT_EQ(value, Serial);
    }
    wire.noise = false;

    ksFreePort(port);
    EXPECT_FALSE(HeldByAnotherUser()) << "freed with its port";
}

} // namespace

namespace {

// VX5Usb loads through PortHub like the COM library; with no device of the family there is
// nothing to list and nothing to open. Without the family's vendor id (a default build) the
// list fails instead of looking empty.
TEST(VX5UsbThroughPortHub, NoDeviceOfTheFamily)
{
    const std::string plugins = std::string(KS_DIST_DIR) + "/Plugin/";
    ASSERT_NE(ksCreatePortman((plugins + "Interface/").c_str(), (plugins + "Protocol/").c_str()), nullptr);
    constexpr int32_t PortUsb = 2;
    PortInfoRecord ports[4] = {};
    const int32_t listed = ksEnumeratePorts(PortUsb, "VX5Usb.dll", ports, 4);
    EXPECT_TRUE(listed == 0 || listed == -1) << listed;
    int32_t status = -1;
    const int32_t port = ksSetupPort(PortUsb, 0x1234, 0, "VX5Usb", "ProtoUsb", &status);
    EXPECT_EQ(status, 0);
    ASSERT_GT(port, 0);
    EXPECT_NE(ksProtOpenCom(port), 0);
    EXPECT_FALSE(ksProtIsOpen(port));
    ksFreePort(port);
    ksDestroyPortman();
}

} // namespace
