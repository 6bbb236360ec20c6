// One protocol object shared by several threads: synchronous reads and writes, asynchronous
// SDO requests and listeners coming and going, all at once. Each thread owns an object of the
// drive, so every answer can be checked against what that thread itself wrote. Run over
// ProtoCan against an emulated drive's CANopen stack and over ProtoUsb against a virtual
// drive behind the V-USB interface library.
#include "E2eVirtualDevice.h"
#include "EmuCanAdapter.h"
#include "IPortManager.h"
#include "IProt.h"
#include "PortHub.h"
#include "SharedLibrary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace e2e;

constexpr int Threads = 4;
constexpr int Iterations = 20;
constexpr int AsyncEvery = 4;

// 32-bit read-write objects of the default drive, one per thread.
struct SObject
{
    int index;
    int subIndex;
};
constexpr SObject OwnObject[Threads] = {{0x3010, 1}, {0x3010, 2}, {0x3010, 3}, {0x3010, 4}};
constexpr int TextIndex = 0x2610; // sub 1: the text only thread 0 writes
constexpr int TextSubIndex = 1;

uint32_t ValueOf(int thread, int iteration, int step)
{
    return 0x10000000u * uint32_t(thread + 1) + 0x100u * uint32_t(iteration) + uint32_t(step);
}

// Collects the asynchronous results; each thread waits for its own ones.
class CSdoResults
{
public:
    static void OnSdo(void* context, protocol::SSdoio result, uint32_t abortCode, bool failed)
    {
        static_cast<CSdoResults*>(context)->Take(result, abortCode, failed);
    }

    // Waits (bounded) until thread has count results; false on time-out.
    bool WaitFor(int thread, int count)
    {
        std::unique_lock lock(m_Lock);
        return m_Signal.wait_for(lock, std::chrono::seconds(20), [&] { return int(m_Results[thread].size()) >= count; });
    }

    std::vector<protocol::SSdoio> Results(int thread)
    {
        std::lock_guard lock(m_Lock);
        return m_Results[thread];
    }

    int Failures() const { return m_Failures.load(); }
    int Strays() const { return m_Strays.load(); }

private:
    void Take(const protocol::SSdoio& result, uint32_t abortCode, bool failed)
    {
        if (failed || abortCode != 0)
            ++m_Failures;
        for (int k = 0; k < Threads; ++k) {
            if (result.index == OwnObject[k].index && result.subIndex == OwnObject[k].subIndex) {
                {
                    std::lock_guard lock(m_Lock);
                    m_Results[k].push_back(result);
                }
                m_Signal.notify_all();
                return;
            }
        }
        ++m_Strays;
    }

    std::mutex m_Lock;
    std::condition_variable m_Signal;
    std::vector<protocol::SSdoio> m_Results[Threads]; // guarded by m_Lock
    std::atomic<int> m_Failures{0};
    std::atomic<int> m_Strays{0};
};

// Listeners the churn thread adds and removes while results are delivered.
std::atomic<int> g_portListenerCalls{0};
void CountingPortListener(int32_t, protocol::SSdoio, uint32_t, bool)
{
    ++g_portListenerCalls;
}
void CountingContextListener(void* context, protocol::SSdoio, uint32_t, bool)
{
    ++*static_cast<std::atomic<int>*>(context);
}

struct STarget
{
    IProt* prot;
    int node;
    uint32_t serial;
    std::string deviceName; // 0x1008
};

// Thread k's share of the load; returns the number of wrong answers.
int RunThread(const STarget& target, CSdoResults& results, int k)
{
    IProt& prot = *target.prot;
    const SObject own = OwnObject[k];
    int wrong = 0;
    int asyncExpected = 0;
    for (int i = 0; i < Iterations; ++i) {
        uint32_t abortCode = 1;
        uint32_t value = 0;
        const uint32_t written = ValueOf(k, i, 0);
        if (prot.SetObj(target.node, own.index, own.subIndex, written, 4, &abortCode) != 0 || abortCode != 0)
            ++wrong;
        if (prot.GetObj(target.node, own.index, own.subIndex, &value, &abortCode) != 0 || value != written)
            ++wrong;
        if (prot.GetObj(target.node, 0x1018, 4, &value, &abortCode) != 0 || value != target.serial)
            ++wrong;
        std::string text;
        if (prot.GetStrObj(target.node, 0x1008, 0, text, &abortCode) != 0 || text != target.deviceName)
            ++wrong;
        if (k == 0) {
            // Segmented both ways; the length changes, so a stale answer would show.
            const std::string mine = LongText(20 + size_t(i) * 7);
            if (prot.SetStrObj(target.node, TextIndex, TextSubIndex, mine, &abortCode) != 0 ||
                prot.GetStrObj(target.node, TextIndex, TextSubIndex, text, &abortCode) != 0 || text != mine)
                ++wrong;
        }
        if (i % AsyncEvery == 0) {
            // A write then a read of the own object through the request queue; the queue keeps
            // their order, so the read sees the write.
            const uint32_t async = ValueOf(k, i, 1);
            protocol::SSdoio request{};
            request.node = target.node;
            request.index = own.index;
            request.subIndex = own.subIndex;
            std::memcpy(request.data, &async, 4);
            request.length = 4;
            prot.RequestSDO(request);
            request.length = 0;
            std::memset(request.data, 0, sizeof request.data);
            prot.RequestSDO(request);
            asyncExpected += 2;
            if (!results.WaitFor(k, asyncExpected))
                return wrong + 1000; // a result never came
            const std::vector<protocol::SSdoio> got = results.Results(k);
            const protocol::SSdoio& read = got[size_t(asyncExpected - 1)];
            uint32_t back = 0;
            std::memcpy(&back, read.data, 4);
            if (read.length != 4 || back != async || got[size_t(asyncExpected - 2)].length != 4)
                ++wrong;
            if (prot.GetObj(target.node, own.index, own.subIndex, &value, &abortCode) != 0 || value != async)
                ++wrong;
        }
    }
    return wrong;
}

// What the listeners write to. A listener removed while a delivery is under way may still be
// called once by that delivery (the engine calls outside its list lock): the state outlives
// the protocol object, whose end waits for its workers.
struct SListenerState
{
    CSdoResults results;
    std::atomic<int> contextCalls{0};
};

void RunSharedLoad(const STarget& target, SListenerState& state)
{
    CSdoResults& results = state.results;
    std::atomic<int>& contextCalls = state.contextCalls;
    target.prot->AddSDOHandler(&CSdoResults::OnSdo, &results);
    std::atomic<bool> done{false};
    int wrong[Threads] = {};
    std::vector<std::thread> threads;
    for (int k = 0; k < Threads; ++k)
        threads.emplace_back([&, k] { wrong[k] = RunThread(target, results, k); });
    // Listeners registered and unregistered while results are being delivered.
    std::thread churn([&] {
        for (int i = 0; i < 100000 && !done.load(); ++i) {
            target.prot->RegisterOnSDO(&CountingPortListener);
            target.prot->AddSDOHandler(&CountingContextListener, &contextCalls);
            std::this_thread::yield();
            target.prot->UnregisterOnSDO(&CountingPortListener);
            target.prot->RemoveSDOHandler(&CountingContextListener, &contextCalls);
            uint32_t value = 0;
            uint32_t abortCode = 0;
            // A further synchronous reader that interleaves with every other request.
            if (i % 16 == 0 && (target.prot->GetObj(target.node, 0x1018, 4, &value, &abortCode) != 0 ||
                                value != target.serial))
                ADD_FAILURE() << "identity read by the listener thread";
        }
    });
    for (std::thread& thread : threads)
        thread.join();
    done = true;
    churn.join();
    target.prot->RemoveSDOHandler(&CSdoResults::OnSdo, &results);

    for (int k = 0; k < Threads; ++k)
        EXPECT_EQ(wrong[k], 0) << "thread " << k;
    EXPECT_EQ(results.Failures(), 0);
    EXPECT_EQ(results.Strays(), 0);
    for (int k = 0; k < Threads; ++k)
        EXPECT_EQ(int(results.Results(k).size()), 2 * ((Iterations + AsyncEvery - 1) / AsyncEvery));
}

TEST(ProtObjectStress, ProtoCanSharedByThreads)
{
    constexpr uint32_t Serial = 999900071;
    constexpr int Node = 3;
    ClearOfflineFolder();
    ASSERT_NO_FATAL_FAILURE(AddVirtualDevice({Serial, Node, "CAN", "VX5-CO"}));
    SListenerState state;
    platform::CSharedLibrary library(std::string(KS_DIST_DIR) + "/Plugin/Protocol/CAN/ProtoCan.so");
    const auto create = library.Function<ksCreateProtFn>("ksCreateProt");
    const auto destroy = library.Function<ksDestroyProtFn>("ksDestroyProt");
    auto adapter = std::make_unique<CEmuCanAdapter>(Serial, 1, 0);
    IProt* prot = create(9, adapter.get());
    ASSERT_NE(prot, nullptr);
    if (prot->SetBaudrate(500000) && prot->OpenCom() == 0)
        RunSharedLoad({prot, Node, Serial, "VX5-CO"}, state);
    else
        ADD_FAILURE() << "the port did not open";
    // As the port manager frees a port.
    adapter->Close();
    adapter->SetDataCallback(nullptr);
    adapter->SetTraceDataCallback(nullptr);
    destroy(prot);
}

TEST(ProtObjectStress, ProtoUsbSharedByThreads)
{
    constexpr uint32_t Serial = 999900072;
    constexpr int Node = 2;
    ClearOfflineFolder();
    ASSERT_NO_FATAL_FAILURE(AddVirtualDevice({Serial, Node, "USB,CAN", "VX5-CORS"}));
    SListenerState state;
    const std::string plugins = std::string(KS_DIST_DIR) + "/Plugin/";
    IPortManager* manager = ksCreatePortman((plugins + "Interface/").c_str(), (plugins + "Protocol/").c_str());
    ASSERT_NE(manager, nullptr);
    int status = -1;
    IProt* prot = manager->SetupPort(4, int(Serial), 0, "VUsbLink", "ProtoUsb", &status);
    EXPECT_EQ(status, 0);
    if (prot && prot->OpenCom() == 0)
        RunSharedLoad({prot, Node, Serial, "VX5-CORS"}, state);
    else
        ADD_FAILURE() << "the port did not open";
    ksDestroyPortman();
}

} // namespace
