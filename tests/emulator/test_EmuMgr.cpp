#include "EmuTestEnv.h"
#include "EmuTestHost.h"

#include "EmuApi.h"
#include "EmuDeviceList.h"
#include "EmuFiles.h"
#include "EmuMgr.h"
#include "IniFile.h"

#include <atomic>
#include <barrier>
#include <chrono>
#include <fstream>
#include <thread>

KS_EMU_TEST_ENVIRONMENT();

namespace {

using namespace emutest;

// The host side of one port: counts callbacks and fetches answers with Receive.
class CHost
{
public:
    static void OnCallback(void* context)
    {
        auto* self = static_cast<CHost*>(context);
        {
            const std::lock_guard<std::mutex> lock(self->m_Lock);
            ++self->m_Callbacks;
        }
        self->m_Signal.notify_all();
    }

    explicit CHost(const char* interfaceName, uint32_t serial)
        : m_Mgr(CreateEmuMgr(interfaceName, &CHost::OnCallback, this, serial))
    {
    }
    ~CHost() { Close(); }
    void Close()
    {
        DeInitLib(m_Mgr);
        m_Mgr = nullptr;
    }

    IEmuMgr& Mgr() { return *m_Mgr; }

    std::optional<SEmuFrame> Next()
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        for (int seen = m_Callbacks;;) {
            SEmuFrame frame;
            if (m_Mgr->Receive(&frame))
                return frame;
            if (!m_Signal.wait_for(lock, std::chrono::seconds(20), [&] { return m_Callbacks != seen; }))
                return std::nullopt;
            seen = m_Callbacks;
        }
    }
    int Callbacks()
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        return m_Callbacks;
    }
    void WaitCallbacks(int count)
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        m_Signal.wait_for(lock, std::chrono::seconds(20), [&] { return m_Callbacks >= count; });
    }

    auto Sdo(int node = 1)
    {
        auto send = [this](const SEmuFrame& frame) { m_Mgr->Send(&frame); };
        auto next = [this] { return Next(); };
        return CTestSdoClient<decltype(send), decltype(next)>(node, send, next);
    }

private:
    IEmuMgr* m_Mgr;
    std::mutex m_Lock;
    std::condition_variable m_Signal;
    int m_Callbacks = 0; // guarded by m_Lock
};

class EmuMgrTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearFolders(); }

    uint32_t AddDevice(std::vector<std::string> interfaces, int32_t family = 0)
    {
        CEmuData record;
        record.DeviceName = "VX5-CORS";
        record.FactName = "VX5-CORS";
        record.NodeId = 1;
        record.Family = family;
        record.Interfaces = std::move(interfaces);
        record.FilePath = DeviceXdc().string();
        std::string reason;
        EXPECT_TRUE(CreateVirtualDevice(record, reason)) << reason;
        return record.SN;
    }

    std::string DeviceInfo()
    {
        std::ifstream in(OfflineFolder() / "DeviceInfo.ini");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(EmuMgrTest, PortsOfAnInterface)
{
    uint32_t* ports = nullptr;
    EXPECT_EQ(GetEmuPorts("USB", &ports), 0) << "no DeviceInfo.ini";
    const uint32_t first = AddDevice({"USB", "COM"});
    AddDevice({"CAN"});
    const uint32_t third = AddDevice({"USB"});
    ASSERT_EQ(GetEmuPorts("USB", &ports), 2);
    EXPECT_EQ(ports[0], first);
    EXPECT_EQ(ports[1], third);
    EXPECT_EQ(GetEmuPorts("usb", &ports), 0);
}

// Each caller reads its own list, also when another thread asks for another interface
// between its call and its copy.
TEST_F(EmuMgrTest, PortListsOfTwoThreadsStayApart)
{
    const uint32_t usb = AddDevice({"USB"});
    const uint32_t can = AddDevice({"CAN"});
    std::barrier bothListed(2);
    auto list = [&](const char* interfaceName, std::vector<uint32_t>& seen) {
        uint32_t* ports = nullptr;
        const int32_t count = GetEmuPorts(interfaceName, &ports);
        bothListed.arrive_and_wait();
        if (count > 0 && ports != nullptr)
            seen.assign(ports, ports + count);
    };
    std::vector<uint32_t> usbSeen;
    std::vector<uint32_t> canSeen;
    std::thread usbHost([&] { list("USB", usbSeen); });
    std::thread canHost([&] { list("CAN", canSeen); });
    usbHost.join();
    canHost.join();
    EXPECT_EQ(usbSeen, std::vector<uint32_t>{usb});
    EXPECT_EQ(canSeen, std::vector<uint32_t>{can});
}

TEST_F(EmuMgrTest, ExchangeThroughTheManager)
{
    const uint32_t serial = AddDevice({"USB", "CAN"});
    CHost host("CAN", serial);
    ASSERT_TRUE(host.Mgr().Open());
    SEmuFrame untouched{0x123, {1, 2, 3}};
    EXPECT_FALSE(host.Mgr().Receive(&untouched));
    EXPECT_EQ(untouched.Id, 0x123u);

    auto sdo = host.Sdo();
    EXPECT_EQ(sdo.ReadNumber(0x1018, 4), int64_t(serial));
    EXPECT_EQ(sdo.ReadText(0x1009, 0), "Virtual device");
    const std::string name(40, 'n');
    // Long text written in segments and read back in segments.
    std::vector<uint8_t> init{0x20, 0x10, 0x26, 0x01};
    ASSERT_EQ(sdo.Exchange(init)[0], 0x60);
    uint8_t toggle = 0;
    for (size_t pos = 0; pos < name.size(); pos += 7, toggle ^= 1) {
        const size_t count = std::min<size_t>(7, name.size() - pos);
        std::vector<uint8_t> seg(8, 0);
        seg[0] = uint8_t(toggle << 4 | (7 - count) << 1 | (pos + count == name.size() ? 1 : 0));
        std::copy_n(name.begin() + ptrdiff_t(pos), count, seg.begin() + 1);
        ASSERT_EQ(sdo.Exchange(seg)[0], 0x20 | toggle << 4);
    }
    EXPECT_EQ(sdo.ReadText(0x2610, 1), name);
}

// Exchanges in a quick row, as a host polling without sleeping makes them, are each answered.
// Whether the workers sleep between the frames is a matter of speed, measured by the
// emulator's benchmark (sleeps_per_read), not here: on a loaded machine they may.
TEST_F(EmuMgrTest, ExchangesInAQuickRowAreEachAnswered)
{
    const uint32_t serial = AddDevice({"CAN"});
    std::atomic<int> callbacks{0};
    IEmuMgr* mgr = CreateEmuMgr("CAN", [](void* c) { ++*static_cast<std::atomic<int>*>(c); }, &callbacks, serial);
    ASSERT_TRUE(mgr->Open());
    const auto exchange = [mgr] {
        SEmuFrame request{0x601, {0x40, 0x00, 0x10, 0, 0, 0, 0, 0}};
        mgr->Send(&request);
        SEmuFrame answer;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!mgr->Receive(&answer)) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::yield();
        }
        return answer.Data.size() == 8 && answer.Data[0] == 0x43;
    };
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(exchange()) << "exchange " << i;
    DeInitLib(mgr);
    EXPECT_GT(callbacks.load(), 0); // answers that arrive together share a callback
}

TEST_F(EmuMgrTest, ManagerWithoutDrive)
{
    const uint32_t serial = AddDevice({"USB"});
    CHost wrongInterface("CAN", serial);
    EXPECT_FALSE(wrongInterface.Mgr().Open());
    CHost unknown("USB", 12345);
    EXPECT_FALSE(unknown.Mgr().Open());
    const uint32_t otherFamily = AddDevice({"USB"}, 3);
    CHost family("USB", otherFamily);
    EXPECT_FALSE(family.Mgr().Open());
    SEmuFrame frame{0, {0x53, 0x07, 0x01, 0x01, 0x00, 0x10, 0x00, 0x00, 0x45}};
    family.Mgr().Send(&frame);
    EXPECT_FALSE(family.Mgr().Receive(&frame));
}

TEST_F(EmuMgrTest, SecondManagerForOneSerialNumberIsRefused)
{
    const uint32_t serial = AddDevice({"CAN"});
    CHost first("CAN", serial);
    ASSERT_TRUE(first.Mgr().Open());
    {
        CHost second("CAN", serial);
        EXPECT_FALSE(second.Mgr().Open());
    }
    // Closing the second manager left the first one's drive alone.
    EXPECT_TRUE(first.Mgr().Open());
    EXPECT_EQ(first.Sdo().ReadNumber(0x1018, 4), int64_t(serial));
}

TEST_F(EmuMgrTest, NodeNumberConfiguredOverTheBusIsKept)
{
    const uint32_t serial = AddDevice({"CAN"});
    const std::string before = DeviceInfo();
    {
        CHost host("CAN", serial);
        ASSERT_TRUE(host.Mgr().Open());
        // LSS: configuration mode and a node id that lives only in the slave.
        SEmuFrame global{0x7E5, {0x04, 1, 0, 0, 0, 0, 0, 0}};
        host.Mgr().Send(&global);
        SEmuFrame configure{0x7E5, {0x11, 9, 0, 0, 0, 0, 0, 0}};
        host.Mgr().Send(&configure);
        auto answer = host.Next();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->Data[0], 0x11);
    }
    EXPECT_EQ(DeviceInfo(), before) << "unchanged node number: file untouched";
    {
        CHost host("CAN", serial);
        ASSERT_TRUE(host.Sdo().WriteNumber(0x2400, 3, 7));
    }
    CEmuData record;
    ASSERT_TRUE(FindVirtualDevice(serial, record));
    EXPECT_EQ(record.NodeId, 7);
}

TEST_F(EmuMgrTest, DeleteEmuEndsTheDrive)
{
    const uint32_t serial = AddDevice({"CAN"});
    CHost host("CAN", serial);
    ASSERT_TRUE(host.Mgr().Open());
    DeleteEmu(serial);
    EXPECT_FALSE(host.Mgr().Open());
    EXPECT_FALSE(fs::exists(OfflineFolder() / (std::to_string(serial) + ".xdc")));
    DeleteEmu(serial);
    uint32_t* ports = nullptr;
    EXPECT_EQ(GetEmuPorts("CAN", &ports), 0);
}

TEST_F(EmuMgrTest, DriveDeletedDuringAnAnswerNeverReachesItsClosedManager)
{
    const uint32_t serial = AddDevice({"CAN"});
    CHost host("CAN", serial);
    ASSERT_TRUE(host.Mgr().Open());
    ASSERT_TRUE(host.Sdo().WriteNumber(0x1010, 1, 0x65766173)); // "save"
    const fs::path userConfig = OfflineFolder() / (std::to_string(serial) + ".xdc.usercfg");
    ASSERT_TRUE(fs::exists(userConfig));

    // A restore deletes the user configuration, then reloads and rewrites the
    // files on the drive's worker, and only then answers.
    SEmuFrame restore{0x601, {0x23, 0x11, 0x10, 1, 'l', 'o', 'a', 'd'}};
    host.Mgr().Send(&restore);
    for (int i = 0; fs::exists(userConfig) && i < 10000000; ++i)
        std::this_thread::yield();
    ASSERT_FALSE(fs::exists(userConfig)) << "the restore never started";

    // The drive leaves the list while its answer is still being made; once it
    // has left, the manager that made it may be closed.
    std::thread remover([serial] { DeleteEmuDrive(serial); });
    for (bool listed = true; listed; std::this_thread::yield())
        CEmuDeviceList::Instance().Locked([&](CEmuDeviceList::TEntries& entries) { listed = !entries.empty(); });
    host.Close();
    remover.join();
}

TEST_F(EmuMgrTest, FullRingDropsNewestAnswers)
{
    const uint32_t serial = AddDevice({"CAN"});
    TEmuMgr mgr(nullptr, nullptr, "CAN", serial);
    ASSERT_TRUE(mgr.Open());
    const int requests = TEmuMgr::RingSize + 10;
    for (int i = 0; i < requests; ++i) {
        SEmuFrame frame{0x601, {0x40, 0x18, 0x10, uint8_t(1 + i % 4), 0, 0, 0, 0}};
        mgr.Send(&frame);
    }
    // The host reads nothing until every request has been answered or dropped.
    while (mgr.GetDroppedCount() < 11)
        std::this_thread::yield();
    int received = 0;
    SEmuFrame frame;
    while (mgr.Receive(&frame)) {
        EXPECT_EQ(frame.Data[3], 1 + received % 4) << "answers keep their order";
        ++received;
    }
    EXPECT_EQ(received, TEmuMgr::RingSize - 1);
}

} // namespace
