// The "V-USB" interface library as PortHub drives it: loaded by path, ports listed,
// one opened and a serial telegram exchanged with the virtual drive behind it.
#include "EmuTestEnv.h"

#include "IAdapter.h"
#include "PortHub.h"
#include "SerialTelegram.h"

#include <dlfcn.h>

#include <condition_variable>
#include <fstream>
#include <mutex>

KS_EMU_TEST_ENVIRONMENT();

namespace {

using namespace emutest;

std::mutex DataLock;
std::condition_variable DataSignal;
int DataCalls = 0; // guarded by DataLock

void OnData(int, int)
{
    {
        const std::lock_guard<std::mutex> lock(DataLock);
        ++DataCalls;
    }
    DataSignal.notify_all();
}

class VUsbLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearFolders();
        const fs::path path = fs::path(KS_DIST_DIR) / "Plugin" / "Interface" / "V-USB" / "VUsbLink.so";
        m_Lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_Lib, nullptr) << dlerror();
        fs::copy_file(DeviceXdc(), OfflineFolder() / "999900007.xdc");
        std::ofstream(OfflineFolder() / "DeviceInfo.ini")
            << "[999900007.xdc]\nDeviceName=VX5-CO\nSN=999900007\nNodeId=1\nInterfaces=USB,CAN\nFamily=0\n"
               "[999900008.xdc]\nSN=999900008\nNodeId=1\nInterfaces=CAN\nFamily=0\n";
    }
    void TearDown() override
    {
        if (m_Lib != nullptr)
            dlclose(m_Lib);
    }
    template <typename T>
    T Fn(const char* name)
    {
        void* symbol = dlsym(m_Lib, name);
        EXPECT_NE(symbol, nullptr) << name;
        return reinterpret_cast<T>(symbol);
    }

    void* m_Lib = nullptr;
};

TEST_F(VUsbLinkTest, PortsAndTelegramExchange)
{
    auto enumPorts = Fn<int32_t (*)(PortInfoRecord*, int32_t)>("ksIntfEnumPorts");
    auto isAvailable = Fn<int32_t (*)(int32_t, int32_t)>("ksIntfIsPortAvailable");
    auto create = Fn<int32_t (*)(int32_t, int32_t)>("ksCreateIntf");
    auto destroy = Fn<void (*)(int32_t)>("ksDestroyIntf");
    auto setCallback = Fn<void (*)(int32_t, DataCallback)>("ksComSetDataCallback");
    auto open = Fn<int32_t (*)(int32_t)>("ksComOpen");
    auto close = Fn<void (*)(int32_t)>("ksComClose");
    auto send = Fn<int32_t (*)(int32_t, const uint8_t*, int32_t)>("ksComSendData");
    auto read = Fn<int32_t (*)(int32_t, int32_t, uint8_t*)>("ksComReadReceivedData");
    auto bufCount = Fn<int32_t (*)(int32_t, int32_t)>("ksComGetBufCount");

    PortInfoRecord records[4] = {};
    ASSERT_EQ(enumPorts(records, 4), 1) << "only devices with the USB interface";
    EXPECT_EQ(records[0].portNumber, 999900007);
    EXPECT_EQ(isAvailable(999900007, 0), 0);
    EXPECT_EQ(isAvailable(999900008, 0), -1);

    const int32_t handle = create(999900007, 0);
    ASSERT_GT(handle, 0);
    setCallback(handle, &OnData);
    ASSERT_EQ(open(handle), 0);
    EXPECT_EQ(isAvailable(999900007, 0), -2);

    // Read 0x1018.4, the telegram handed over in two pieces.
    const uint8_t request[] = {0x18, 0x10, 0x04};
    const protocol::SSerialFrame frame = protocol::BuildSerialFrame(1, 1, request, sizeof request);
    ASSERT_EQ(send(handle, frame.bytes.data(), 3), 0);
    ASSERT_EQ(send(handle, frame.bytes.data() + 3, frame.length - 3), 0);
    {
        std::unique_lock<std::mutex> lock(DataLock);
        ASSERT_TRUE(DataSignal.wait_for(lock, std::chrono::seconds(20), [] { return DataCalls > 0; }));
    }
    const uint8_t answer[] = {0x18, 0x10, 0x04, 0x67, 0x43, 0x99, 0x3B}; // 999900007
    const protocol::SSerialFrame expected = protocol::BuildSerialFrame(1, 1, answer, sizeof answer);
    ASSERT_EQ(bufCount(handle, 0), expected.length);
    uint8_t buffer[64] = {};
    ASSERT_EQ(read(handle, 64, buffer), expected.length);
    EXPECT_TRUE(std::equal(buffer, buffer + expected.length, expected.bytes.begin()));

    close(handle);
    EXPECT_EQ(isAvailable(999900007, 0), 0);
    EXPECT_EQ(send(handle, frame.bytes.data(), frame.length), -1);
    destroy(handle);
}

} // namespace
