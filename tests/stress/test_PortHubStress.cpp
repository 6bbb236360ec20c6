// PortHub's C API under concurrent use, over the installation's real libraries: V-USB ports
// (VUsbLink, ProtoUsb) to virtual drives in the test home. Readers work on one port while
// other ports are set up and freed, and ports are freed or the port manager destroyed while
// calls are inside them.
//
// Caller's contract these tests rely on (the handle is all a C caller has):
// - A call on a port being freed or on a port manager being destroyed either finishes with
//   its answer or returns the export's "no port" result; ksFreePort and ksDestroyPortman wait
//   for the calls already inside.
// - A listener must not free its own port or destroy the port manager: freeing waits for
//   the port's workers, and a listener runs on one of them.
// - Handles count from 1 again in a new port manager: a handle kept across ksDestroyPortman
//   and ksCreatePortman may name a different port.
#include "E2eVirtualDevice.h"
#include "PortHub.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace e2e;

constexpr int32_t PortVUsb = 4;
constexpr const char* Link = "VUsbLink";
constexpr const char* Protocol = "ProtoUsb";
constexpr int Node = 2;
constexpr uint32_t MainSerial = 999900061;
constexpr uint32_t ChurnSerials[] = {999900062, 999900063, 999900064};
constexpr uint32_t Untouched = 0xA5A5A5A5;

// 32-bit read-write objects, one per reader thread.
struct SObject
{
    int index;
    int subIndex;
};
constexpr SObject OwnObject[] = {{0x3010, 1}, {0x3010, 2}, {0x3010, 3}, {0x3010, 4}};
constexpr int Readers = int(std::size(OwnObject));

bool CreatePortman()
{
    const std::string plugins = std::string(KS_DIST_DIR) + "/Plugin/";
    return ksCreatePortman((plugins + "Interface/").c_str(), (plugins + "Protocol/").c_str()) != nullptr;
}

// Sets up and opens the port of a virtual drive; 0 on failure.
int32_t OpenPort(uint32_t serial)
{
    int32_t status = -1;
    const int32_t port = ksSetupPort(PortVUsb, int32_t(serial), 0, Link, Protocol, &status);
    if (port <= 0 || status != 0)
        return 0;
    return ksProtOpenCom(port) == 0 ? port : 0;
}

// Every export that answers for a port returns its "no port" result and writes nothing.
void ExpectNoPort(int32_t port)
{
    SCOPED_TRACE(testing::Message() << "freed handle " << port);
    uint32_t value = Untouched;
    uint32_t abortCode = Untouched;
    EXPECT_EQ(ksProtGetObj(port, Node, 0x1018, 4, &value, &abortCode), -4);
    EXPECT_EQ(value, Untouched);
    EXPECT_EQ(abortCode, Untouched);
    EXPECT_EQ(ksProtSetObj(port, Node, 0x3010, 1, 1, 4, &abortCode), -4);
    char text[256];
    std::memset(text, 0x5A, sizeof text);
    EXPECT_EQ(ksProtGetStrObj(port, Node, 0x1008, 0, text, &abortCode), -4);
    EXPECT_EQ(text[0], 0x5A);
    EXPECT_EQ(ksProtSetStrObj(port, Node, 0x2610, 1, "x", &abortCode), -4);
    EXPECT_FALSE(ksProtIsOpen(port));
    const char* texts[3] = {};
    int32_t kind = 7;
    int32_t value2 = 7;
    EXPECT_FALSE(ksProtGetCommunicationHistory(port, &texts[0], &kind, &texts[1], &texts[2], &value2));
    EXPECT_EQ(texts[0], nullptr);
    EXPECT_EQ(kind, 7);
    int32_t rates[16];
    EXPECT_EQ(ksProtGetSupportedBaudrates(port, rates, 16), -1);
    int32_t rate = 115200;
    EXPECT_EQ(ksProtConnect(port, &rate, false), -1);
    EXPECT_EQ(ksProtResetObjWaitBootup(port, Node, 0x1010, 1, 0, 4, &abortCode, 10), -4);
    ScanNodeRecord record;
    EXPECT_FALSE(ksProtScanNode(port, Node, &record));
    // Calls without an answer simply do nothing.
    ksProtRequestSDO(port, ksSdoio{});
    ksProtCloseCom(port);
    ksFreePort(port);
}

class PortHubStress : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearOfflineFolder();
        ASSERT_NO_FATAL_FAILURE(AddVirtualDevice({MainSerial, Node, "USB,CAN", "VX5-CORS"}));
        for (const uint32_t serial : ChurnSerials)
            ASSERT_NO_FATAL_FAILURE(AddVirtualDevice({serial, Node, "USB", "VX5-RS"}));
        ASSERT_TRUE(CreatePortman());
    }

    void TearDown() override { ksDestroyPortman(); }
};

// Thread k writes and reads its own object and reads the drive's identity and the history;
// every answered read must be right. Returns the number of wrong answers.
int ReadAndWrite(int32_t port, int k, int iterations, const std::atomic<int32_t>& lastFreed)
{
    int wrong = 0;
    for (int i = 0; i < iterations; ++i) {
        const uint32_t written = 0x01000000u * uint32_t(k + 1) + uint32_t(i);
        uint32_t value = 0;
        uint32_t abortCode = 0;
        if (ksProtSetObj(port, Node, OwnObject[k].index, OwnObject[k].subIndex, written, 4, &abortCode) != 0)
            ++wrong;
        if (ksProtGetObj(port, Node, OwnObject[k].index, OwnObject[k].subIndex, &value, &abortCode) != 0 ||
            value != written)
            ++wrong;
        if (ksProtGetObj(port, Node, 0x1018, 4, &value, &abortCode) != 0 || value != MainSerial)
            ++wrong;
        char text[256] = {};
        if (ksProtGetStrObj(port, Node, 0x1008, 0, text, &abortCode) != 0 || std::string(text) != "VX5-CORS")
            ++wrong;
        const char* texts[3] = {};
        int32_t kind = 0;
        int32_t status = 0;
        for (int n = 0; n < 4 && ksProtGetCommunicationHistory(port, &texts[0], &kind, &texts[1], &texts[2], &status);
             ++n) {
            if (!texts[0] || !texts[1] || !texts[2])
                ++wrong;
        }
        // A handle the churn thread has freed names no port, also while ports come and go.
        if (const int32_t freed = lastFreed.load(); freed != 0) {
            value = Untouched;
            if (ksProtGetObj(freed, Node, 0x1018, 4, &value, &abortCode) != -4 || value != Untouched ||
                ksProtIsOpen(freed))
                ++wrong;
        }
    }
    return wrong;
}

TEST_F(PortHubStress, ReadersOnOnePortWhileOtherPortsComeAndGo)
{
    const int32_t port = OpenPort(MainSerial);
    ASSERT_GT(port, 0);
    ksProtWriteHistory(port, true);

    std::atomic<int32_t> lastFreed{0};
    std::atomic<bool> readersDone{false};
    int wrong[Readers] = {};
    std::vector<std::thread> readers;
    for (int k = 0; k < Readers; ++k)
        readers.emplace_back([&, k] { wrong[k] = ReadAndWrite(port, k, 30, lastFreed); });

    int churnFailures = 0;
    std::thread churn([&] {
        for (int i = 0; i < 9 && !readersDone.load(); ++i) {
            const uint32_t serial = ChurnSerials[i % std::size(ChurnSerials)];
            const int32_t other = OpenPort(serial);
            uint32_t value = 0;
            uint32_t abortCode = 0;
            if (other <= 0 || other == port || ksProtGetObj(other, Node, 0x1018, 4, &value, &abortCode) != 0 ||
                value != serial)
                ++churnFailures;
            // Listing reads the virtual drives while they are opened and released.
            PortInfoRecord listed[8] = {};
            if (ksEnumeratePorts(PortVUsb, Link, listed, 8) != 1 + int(std::size(ChurnSerials)))
                ++churnFailures;
            // The port number of the readers' port: the same port, not a second one.
            if (i % 3 == 1) {
                int32_t status = -1;
                if (ksSetupPort(PortVUsb, int32_t(MainSerial), 0, Link, Protocol, &status) != port || status != 0)
                    ++churnFailures;
            }
            ksFreePort(other);
            lastFreed = other;
            ExpectNoPort(other);
        }
    });
    for (std::thread& reader : readers)
        reader.join();
    readersDone = true;
    churn.join();

    for (int k = 0; k < Readers; ++k)
        EXPECT_EQ(wrong[k], 0) << "reader " << k;
    EXPECT_EQ(churnFailures, 0);
    EXPECT_TRUE(ksProtIsOpen(port));
}

// Callers inside ksProt calls while the port goes away: each call finishes with a right
// answer or returns the "no port" result, and once one has said "no port" all later do.
struct SCallers
{
    std::atomic<int> answered{0};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;

    void Start(int32_t port)
    {
        for (int k = 0; k < Readers; ++k) {
            threads.emplace_back([this, port, k] {
                bool gone = false;
                for (int i = 0; i < 400; ++i) {
                    const uint32_t written = 0x02000000u * uint32_t(k + 1) + uint32_t(i);
                    uint32_t value = Untouched;
                    uint32_t abortCode = 0;
                    int32_t result = ksProtSetObj(port, Node, OwnObject[k].index, OwnObject[k].subIndex, written, 4,
                                                  &abortCode);
                    bool noPort = result == -4;
                    if (!noPort) {
                        result = ksProtGetObj(port, Node, OwnObject[k].index, OwnObject[k].subIndex, &value,
                                              &abortCode);
                        noPort = result == -4;
                        if (!noPort && (result != 0 || value != written))
                            ++wrong;
                    }
                    const char* texts[3] = {};
                    int32_t kind = 0;
                    int32_t status = 0;
                    ksProtGetCommunicationHistory(port, &texts[0], &kind, &texts[1], &texts[2], &status);
                    if (noPort) {
                        gone = true;
                    } else {
                        ++answered;
                        if (gone)
                            ++wrong; // an answer from a port that had been freed
                    }
                    if (gone && i % 8 == 0)
                        break;
                }
            });
        }
    }

    // Waits until every caller is under way.
    void WaitForAnswers(int count)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (answered.load() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }

    void Join()
    {
        for (std::thread& thread : threads)
            thread.join();
        threads.clear();
    }
};

TEST_F(PortHubStress, FreeingAPortWhileCallsAreInside)
{
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const int32_t port = OpenPort(MainSerial);
        ASSERT_GT(port, 0);
        ksProtWriteHistory(port, true);
        SCallers callers;
        callers.Start(port);
        callers.WaitForAnswers(2 * Readers);
        ksFreePort(port);
        callers.Join();
        EXPECT_EQ(callers.wrong.load(), 0);
        ExpectNoPort(port);
    }
}

TEST_F(PortHubStress, DestroyingThePortManagerWhileCallsAreInside)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(CreatePortman());
        const int32_t port = OpenPort(MainSerial);
        ASSERT_GT(port, 0);
        SCallers callers;
        callers.Start(port);
        callers.WaitForAnswers(2 * Readers);
        ksDestroyPortman();
        callers.Join();
        EXPECT_EQ(callers.wrong.load(), 0);
        ExpectNoPort(port);
        int32_t status = 77;
        EXPECT_EQ(ksSetupPort(PortVUsb, int32_t(MainSerial), 0, Link, Protocol, &status), 0);
        EXPECT_EQ(status, 77);
    }
}

// Listener of the close/open test: every delivered result that did not fail is the drive's
// serial number.
std::atomic<int> g_sdoDelivered{0};
std::atomic<int> g_sdoWrong{0};
void IdentityListener(int32_t, ksSdoio result, uint32_t abortCode, bool failed)
{
    uint32_t value = 0;
    std::memcpy(&value, result.data, 4);
    if (!failed && (result.index != 0x1018 || result.subIndex != 4 || value != MainSerial))
        ++g_sdoWrong;
    ++g_sdoDelivered;
}

// The port is closed and opened again while threads read, write and request, and listeners
// are called: calls answer right or fail, and every request gets its one result. Closing a
// virtual drive drops what was not saved, so a read is checked only when no close came
// between the write and the read. A transfer on a closed port runs into the time-out (at
// least 500 ms) and holds the port's transfer lock meanwhile, so opening waits behind such
// transfers: readers hold off while the port is closed, and only the ones already under way
// meet the closing.
TEST_F(PortHubStress, ClosingAndOpeningWhileCallsAndListenersRun)
{
    const int32_t port = OpenPort(MainSerial);
    ASSERT_GT(port, 0);
    ksProtSetObjTimeout(port, 500);
    g_sdoDelivered = 0;
    g_sdoWrong = 0;
    ksProtRegisterOnSDO(port, &IdentityListener);

    std::atomic<int> epoch{0}; // odd while the port is being closed and opened
    std::atomic<int> requests{0};
    std::atomic<int> wrong{0};
    std::atomic<int> answered{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> readers;
    for (int k = 0; k < Readers; ++k) {
        readers.emplace_back([&, k] {
            for (int i = 0; i < 30; ++i) {
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                while (epoch.load() % 2 != 0 && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::yield();
                const int before = epoch.load();
                const uint32_t written = 0x03000000u * uint32_t(k + 1) + uint32_t(i);
                uint32_t value = 0;
                uint32_t abortCode = 0;
                const int32_t set =
                    ksProtSetObj(port, Node, OwnObject[k].index, OwnObject[k].subIndex, written, 4, &abortCode);
                const int32_t get =
                    ksProtGetObj(port, Node, OwnObject[k].index, OwnObject[k].subIndex, &value, &abortCode);
                if (set == -4 || get == -4)
                    ++wrong; // the port stays set up
                if (set == 0 && get == 0 && before % 2 == 0 && epoch.load() == before) {
                    ++answered;
                    if (value != written)
                        ++wrong;
                }
                ksSdoio request{};
                request.node = Node;
                request.index = 0x1018;
                request.subIndex = 4;
                ++requests;
                ksProtRequestSDO(port, request);
            }
            ++finished;
        });
    }
    int reopenFailures = 0;
    for (int i = 0; i < 3; ++i) {
        ++epoch;
        ksProtCloseCom(port);
        if (ksProtOpenCom(port) != 0)
            ++reopenFailures;
        ++epoch;
        // Let the readers through between two closings.
        const int seen = answered.load();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (answered.load() == seen && finished.load() < Readers && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }
    for (std::thread& reader : readers)
        reader.join();

    EXPECT_EQ(reopenFailures, 0);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GT(answered.load(), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (g_sdoDelivered.load() < requests.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(g_sdoDelivered.load(), requests.load());
    EXPECT_EQ(g_sdoWrong.load(), 0);
    ksProtUnregisterOnSDO(port, &IdentityListener);
    uint32_t value = 0;
    uint32_t abortCode = 0;
    EXPECT_TRUE(ksProtIsOpen(port));
    EXPECT_EQ(ksProtGetObj(port, Node, 0x1018, 4, &value, &abortCode), 0);
    EXPECT_EQ(value, MainSerial);
}

// A listener that is running while its port is freed, and that calls into the port itself.
std::atomic<int32_t> g_listenerPort{0};
std::atomic<bool> g_inListener{false};
std::atomic<bool> g_freeing{false};
std::atomic<bool> g_listenerDone{false};
std::atomic<int> g_listenerWrong{0};

void SlowListener(int32_t port, ksSdoio result, uint32_t abortCode, bool failed)
{
    if (port != g_listenerPort.load() || g_inListener.exchange(true))
        return;
    // Hold the worker until the port is being freed (bounded, should the test have failed).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!g_freeing.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    for (int i = 0; i < 20; ++i) {
        uint32_t value = Untouched;
        uint32_t code = 0;
        const int32_t answer = ksProtGetObj(port, Node, 0x1018, 4, &value, &code);
        if (!(answer == 0 && value == MainSerial) && !(answer == -4 && value == Untouched))
            ++g_listenerWrong;
        ksProtRegisterOnSDO(port, &SlowListener);
        ksProtUnregisterOnSDO(port, &SlowListener);
    }
    g_listenerDone = true;
}

TEST_F(PortHubStress, FreeingAPortWhileItsListenerRuns)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const int32_t port = OpenPort(MainSerial);
        ASSERT_GT(port, 0);
        g_listenerPort = port;
        g_inListener = false;
        g_freeing = false;
        g_listenerDone = false;
        ksProtRegisterOnSDO(port, &SlowListener);
        ksSdoio request{};
        request.node = Node;
        request.index = 0x1018;
        request.subIndex = 4;
        ksProtRequestSDO(port, request);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!g_inListener.load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        ASSERT_TRUE(g_inListener.load());
        g_freeing = true;
        ksFreePort(port);
        EXPECT_TRUE(g_listenerDone.load()) << "the port was freed under its running listener";
        EXPECT_EQ(g_listenerWrong.load(), 0);
        ExpectNoPort(port);
    }
}

} // namespace
