#include "Emu.h"
#include "EmuTestHost.h"
#include "Stack.h"

#include <atomic>
#include <future>
#include <thread>

namespace {

// Records what the device base hands to its stack; PutFrame can be held open.
class CProbeStack : public CStack
{
public:
    CProbeStack() : CStack(1) {}

    void PutFrame(const SEmuFrame* frame) override
    {
        {
            std::unique_lock<std::mutex> lock(m_Lock);
            m_Ids.push_back(frame->Id);
            m_Entered = true;
            m_Changed.notify_all();
            m_Changed.wait(lock, [this] { return !m_Hold; });
        }
        m_Answer = frame->Id;
    }
    bool GetFrame(SEmuFrame* out) override
    {
        ++m_GetCalls;
        if (m_Answer == 0)
            return false;
        out->Id = m_Answer + 0x1000;
        m_Answer = 0;
        return true;
    }
    void Process() override { ++m_ProcessCalls; }

    void Hold(bool hold)
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        m_Hold = hold;
        m_Changed.notify_all();
    }
    void WaitEntered()
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        m_Changed.wait(lock, [this] { return m_Entered; });
    }
    std::vector<uint32_t> Ids()
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        return m_Ids;
    }

    std::atomic<int> m_ProcessCalls{0};
    std::atomic<int> m_GetCalls{0};

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::vector<uint32_t> m_Ids; // guarded by m_Lock
    bool m_Entered = false;      // guarded by m_Lock
    bool m_Hold = false;         // guarded by m_Lock
    uint32_t m_Answer = 0;       // worker thread only
};

class CProbeEmu : public CEmu
{
public:
    CProbeEmu(CProbeStack& stack, CAnswerQueue& answers) : CEmu(CEmuData(), &CAnswerQueue::OnFrame, &answers)
    {
        ProtocolStack = &stack;
    }
    ~CProbeEmu() override { Stop(); }
    using CEmu::Start;
};

TEST(EmuTest, FramesReachTheStackInOrderOnePerTick)
{
    CProbeStack stack;
    CAnswerQueue answers;
    CProbeEmu emu(stack, answers);
    for (uint32_t id = 1; id <= 3; ++id) {
        SEmuFrame frame{id, {}};
        emu.PutFrame(&frame); // queued before the start: handled once the drive runs
    }
    emu.Start();
    for (uint32_t id = 1; id <= 3; ++id) {
        const auto answer = answers.Next();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->Id, 0x1000 + id) << "each answer leaves in the tick of its request";
    }
    EXPECT_EQ(stack.Ids(), (std::vector<uint32_t>{1, 2, 3}));
    // Ticks without host frames still let the stack work and answer.
    const int before = stack.m_GetCalls;
    while (stack.m_GetCalls < before + 3)
        std::this_thread::yield();
    EXPECT_GE(stack.m_ProcessCalls, 3);
}

TEST(EmuTest, StopWaitsForTheTickUnderWay)
{
    CProbeStack stack;
    CAnswerQueue answers;
    CProbeEmu emu(stack, answers);
    emu.Start();
    stack.Hold(true);
    SEmuFrame frame{7, {}};
    emu.PutFrame(&frame);
    stack.WaitEntered();

    std::atomic<bool> stopped{false};
    auto stopper = std::async(std::launch::async, [&] {
        emu.Stop();
        stopped = true;
    });
    // Stop must not return while the stack is still inside PutFrame.
    EXPECT_EQ(stopper.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
    EXPECT_FALSE(stopped);
    stack.Hold(false);
    stopper.get();

    const int processCalls = stack.m_ProcessCalls;
    SEmuFrame late{8, {}};
    emu.PutFrame(&late);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(stack.m_ProcessCalls, processCalls) << "no tick works after Stop";
    EXPECT_EQ(stack.Ids(), (std::vector<uint32_t>{7}));
}

TEST(EmuTest, StopWithoutTickReturnsAndQueuedFramesAreDiscarded)
{
    CProbeStack stack;
    CAnswerQueue answers;
    {
        CProbeEmu emu(stack, answers);
        emu.Stop();
        SEmuFrame frame{9, {}};
        emu.PutFrame(&frame);
    }
    EXPECT_TRUE(stack.Ids().empty());
}

} // namespace
