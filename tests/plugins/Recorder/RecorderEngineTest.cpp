// The recording engine against a synthetic sample source: ring and tags, the state protocol of
// the poll and its numbered events, observers, pacing of the worker and the watchdog.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CRecorder.h"
#include "CSysHeadless.h"
#include "ForwardingSys.h"
#include "HangGuard.h"

namespace {

using namespace std::chrono_literals;

// A drive's trace data as the engine sees it: answers polls with scripted states and may push
// a block of samples from inside the poll, as the trace data does when it reads a buffer.
struct SSource
{
  CRecorder* Engine = nullptr;
  std::mutex Mutex;
  std::vector<int> States;  // guarded by Mutex: returned in turn, the last one repeated
  size_t Next = 0;          // guarded by Mutex
  int SamplesPerPoll = 0;   // guarded by Mutex
  std::atomic<int> Polls{0};
  std::atomic<int> Value{0};

  static int OnPoll(void* context, int)
  {
    auto* self = static_cast<SSource*>(context);
    ++self->Polls;
    int state = 0;
    int samples = 0;
    {
      std::lock_guard lock(self->Mutex);
      if (!self->States.empty())
      {
        state = self->States[std::min(self->Next, self->States.size() - 1)];
        ++self->Next;
      }
      samples = self->SamplesPerPoll;
    }
    for (int i = 0; i < samples; ++i)
    {
      const int v = ++self->Value;
      const int32_t values[4] = {v, -v, 2 * v, 0};
      self->Engine->PushSample(0, values, 1);
    }
    return state;
  }
};

struct SEvents
{
  std::mutex Mutex;
  std::vector<int> Seen;  // guarded by Mutex

  static void OnEvent(void* context, int event)
  {
    auto* self = static_cast<SEvents*>(context);
    std::lock_guard lock(self->Mutex);
    self->Seen.push_back(event);
  }
  std::vector<int> Get()
  {
    std::lock_guard lock(Mutex);
    return Seen;
  }
};

// False only at the hang guard.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = ks::test::kHangGuard)
{
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done())
  {
    if (std::chrono::steady_clock::now() > end)
      return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// The headless system services with a clock the test sets.
class CClockSys final : public TForwardingSys<CSysHeadless>
{
public:
  double GetTimeMs() const override { return Now; }

  std::atomic<double> Now{0};
};

class RecorderEngine : public ::testing::Test
{
protected:
  RecorderEngine() : Engine(std::make_unique<CRecorder>(Sys))
  {
    Source.Engine = Engine.get();
    Engine->SetSampleCallback(&SSource::OnPoll, &Source);
    Engine->RegisterObserver(&SEvents::OnEvent, &Events);
  }
  ~RecorderEngine() override { Engine.reset(); }

  void Push(int value, int tag = 1)
  {
    const int32_t values[4] = {value, value + 1, value + 2, value + 3};
    Engine->PushSample(0, values, tag);
  }
  // Pops one sample: its first value, or -1 when nothing came.
  int Pop(int* step = nullptr)
  {
    int32_t values[4] = {};
    int timeStep = 0;
    if (!Engine->PopSample(values, timeStep))
      return -1;
    if (step)
      *step = timeStep;
    return values[0];
  }

  CSysHeadless Sys;
  SSource Source;
  SEvents Events;
  std::unique_ptr<CRecorder> Engine;
};

TEST_F(RecorderEngine, PassiveModeKeepsExactlyTheRequestedSamplesWithoutPolling)
{
  Engine->Start(500, 1, 0.1, eRecPassive, false);
  for (int i = 0; i < 501; ++i)
    Push(i);
  EXPECT_EQ(Engine->GetBufferedCount(), 500);
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(Source.Polls, 0);
  EXPECT_TRUE(Engine->IsRunning());
  for (int i = 0; i < 500; ++i)
    ASSERT_EQ(Pop(), i);
  EXPECT_EQ(Pop(), -1);
}

TEST_F(RecorderEngine, TagsCountSkipAndGiveTheTimeStep)
{
  Engine->Start(10, 1, 0.1, eRecPassive, false);
  Push(1, 5);
  Push(2, 0);   // counts, never readable
  Push(3, -3);  // dropped when popped
  Push(4, 7);
  int step = 0;
  EXPECT_EQ(Pop(&step), 1);
  EXPECT_EQ(step, 500);
  EXPECT_EQ(Pop(), -1);  // the skipped slot ends this drain
  EXPECT_EQ(Pop(&step), 4);
  EXPECT_EQ(step, 700);
  EXPECT_EQ(Pop(), -1);
  // Four of ten pushes are used up (the 0 tag included): six more are taken, then none.
  for (int i = 0; i < 7; ++i)
    Push(10 + i);
  EXPECT_EQ(Engine->GetBufferedCount(), 6);
}

TEST_F(RecorderEngine, OverflowStopsAndKeepsTheUnreadSamples)
{
  Engine->Start(5000, 1, 0.1, eRecPassive, false);
  for (int i = 0; i < CRecorder::kRingSize - 1; ++i)
    Push(i);
  EXPECT_EQ(Engine->GetBufferedCount(), CRecorder::kRingSize - 1);
  EXPECT_TRUE(Events.Get().empty());
  Push(99999);
  EXPECT_EQ(Events.Get(), std::vector<int>{eRecOverflow});
  EXPECT_FALSE(Engine->IsRunning());
  // The refused sample is not stored; the samples before it are still drawn.
  EXPECT_EQ(Engine->GetBufferedCount(), CRecorder::kRingSize - 1);
  EXPECT_EQ(Pop(), 0);
}

TEST_F(RecorderEngine, EachStateChangeOfTheSourceRaisesOneEvent)
{
  {
    std::lock_guard lock(Source.Mutex);
    Source.States = {0, 3, 3, 4, 4, 4, 6, 6, 4, 5, 5};
  }
  Engine->Start(100, 1, 0.1, eRecPassive, true);
  for (int i = 0; i < 11; ++i)
    Engine->Poll(0);
  EXPECT_EQ(Events.Get(), (std::vector<int>{eRecWaitingForTrigger, eRecRecording, eRecBufferReadFailed,
                                            eRecRecording, eRecBufferRead}));
  EXPECT_EQ(Engine->GetState(), eRecStateBufferRead);
  EXPECT_FALSE(Engine->IsRunning());  // stopWhenRead
}

TEST_F(RecorderEngine, StartWhileRunningChangesNothing)
{
  Engine->Start(3, 1, 0.1, eRecPassive, false);
  Engine->Start(100, 5, 1.0, eRecContinuous, false);
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(Source.Polls, 0);  // still passive
  for (int i = 0; i < 5; ++i)
    Push(i);
  EXPECT_EQ(Engine->GetBufferedCount(), 3);
}

// The engine is shared by every frame and measurement of the process: each registered observer
// hears every event (a frame that records while a newer one exists learns that its recording
// ended), and one that throws is dropped without keeping the event from the others.
TEST_F(RecorderEngine, EveryObserverHearsAndAThrowingOneIsDropped)
{
  SEvents second;
  Engine->RegisterObserver(&SEvents::OnEvent, &second);
  {
    std::lock_guard lock(Source.Mutex);
    Source.States = {3, 4, 6};
  }
  Engine->Start(10, 1, 0.1, eRecPassive, false);
  Engine->Poll(0);
  EXPECT_EQ(Events.Get(), std::vector<int>{eRecWaitingForTrigger});
  EXPECT_EQ(second.Get(), std::vector<int>{eRecWaitingForTrigger});

  Engine->UnregisterObserver(&SEvents::OnEvent, &second);
  Engine->Poll(0);
  EXPECT_EQ(Events.Get(), (std::vector<int>{eRecWaitingForTrigger, eRecRecording}));
  EXPECT_EQ(second.Get(), std::vector<int>{eRecWaitingForTrigger});

  static int thrown;
  thrown = 0;  // the observer is a plain function: its count lives across repeats
  const TRecObserver failing = [](void*, int) {
    ++thrown;
    throw std::runtime_error("observer gone");
  };
  Engine->RegisterObserver(failing, nullptr);
  Engine->Poll(0);
  EXPECT_EQ(thrown, 1);
  EXPECT_EQ(Events.Get(), (std::vector<int>{eRecWaitingForTrigger, eRecRecording, eRecBufferReadFailed}));
  // The abort of the destruction reaches the others, not the dropped one.
  Engine.reset();
  EXPECT_EQ(thrown, 1);
  EXPECT_EQ(Events.Get().back(), eRecAborted);
}

// An observer that, while it is called, unregisters itself and others: those it removed are not
// called any more, from this event on, and the rest hear it. Their contexts are freed right after
// the unregister, so a late call shows under the address sanitizer.
TEST_F(RecorderEngine, AnObserverMayUnregisterItselfAndOthersWhileItIsCalled)
{
  struct SObserver
  {
    CRecorder* Engine = nullptr;
    std::vector<SObserver*> Removes;  // on its first call, itself included
    std::vector<int> Seen;
    static void OnEvent(void* context, int event)
    {
      auto* self = static_cast<SObserver*>(context);
      self->Seen.push_back(event);
      for (SObserver* other : std::exchange(self->Removes, {}))
        self->Engine->UnregisterObserver(&SObserver::OnEvent, other);
    }
  };
  {
    std::lock_guard lock(Source.Mutex);
    Source.States = {3, 4};
  }
  // Registered in this order; the events reach the newest first.
  auto first = std::make_unique<SObserver>();
  auto middle = std::make_unique<SObserver>();
  auto newest = std::make_unique<SObserver>();
  for (SObserver* o : {first.get(), middle.get(), newest.get()})
  {
    o->Engine = Engine.get();
    Engine->RegisterObserver(&SObserver::OnEvent, o);
  }
  newest->Removes = {newest.get(), middle.get()};
  Engine->Start(10, 1, 0.1, eRecPassive, false);
  Engine->Poll(0);
  EXPECT_EQ(newest->Seen, std::vector<int>{eRecWaitingForTrigger});
  EXPECT_TRUE(middle->Seen.empty()) << "called after it was unregistered";
  EXPECT_EQ(first->Seen, std::vector<int>{eRecWaitingForTrigger});
  EXPECT_EQ(Events.Get(), std::vector<int>{eRecWaitingForTrigger});
  newest.reset();
  middle.reset();
  Engine->Poll(0);
  EXPECT_EQ(first->Seen, (std::vector<int>{eRecWaitingForTrigger, eRecRecording}));
  EXPECT_EQ(Events.Get(), (std::vector<int>{eRecWaitingForTrigger, eRecRecording}));
  Engine->UnregisterObserver(&SObserver::OnEvent, first.get());
}

TEST_F(RecorderEngine, DestroyedWhileRunningItReportsAborted)
{
  Engine->Start(10, 1, 1.0, eRecRequest, false);
  EXPECT_EQ(Source.Polls, 1);  // the first request goes out at once
  Engine.reset();
  EXPECT_EQ(Events.Get(), std::vector<int>{eRecAborted});
}

TEST_F(RecorderEngine, ContinuousModePollPeriodFollowsTheBufferLength)
{
  struct SCase
  {
    int Block, Period;
    double Factor;
    int Expected;
  };
  const SCase cases[] = {{1000, 10, 0.1, 100}, {50, 1, 0.1, 10}, {10000, 100, 0.1, 200}};
  for (const SCase& c : cases)
  {
    Engine->Start(c.Block, c.Period, c.Factor, eRecContinuous, false);
    EXPECT_EQ(Engine->GetPeriod(), c.Expected) << c.Block;
    Engine->Stop();
  }
}

TEST_F(RecorderEngine, ContinuousModePollsPacedAndRaisesRecordingOnce)
{
  {
    std::lock_guard lock(Source.Mutex);
    Source.States = {4};
  }
  Engine->Start(50, 1, 0.1, eRecContinuous, false);  // every 10 ms
  ASSERT_TRUE(WaitFor([&] { return Source.Polls >= 6; }));
  Engine->Stop();
  EXPECT_EQ(Events.Get(), std::vector<int>{eRecRecording});
}

TEST_F(RecorderEngine, RequestModePollsPerBlockAndDeliversEverySample)
{
  {
    std::lock_guard lock(Source.Mutex);
    Source.SamplesPerPoll = 1;
  }
  Engine->Start(1, 0, 1.0, eRecRequest, false);
  // Each sample lets the worker poll again at once; the main thread drains the ring.
  int next = 1;
  ASSERT_TRUE(WaitFor([&] {
    while (true)
    {
      const int v = Pop();
      if (v < 0)
        break;
      EXPECT_EQ(v, next);
      ++next;
    }
    return next > 2000;
  }));
  Engine->Stop();
  EXPECT_TRUE(Events.Get().empty());
}

TEST_F(RecorderEngine, CongestedRingSwitchesPacingOnAndDrainingOffAgain)
{
  Engine->Start(1, 0, 1.0, eRecRequest, false);
  ASSERT_EQ(Source.Polls, 1);
  EXPECT_FALSE(Engine->IsPacing());
  // The producer delivers what the worker requests; nobody drains.
  {
    std::lock_guard lock(Source.Mutex);
    Source.SamplesPerPoll = 1;
  }
  Push(0);
  ASSERT_TRUE(WaitFor([&] { return Engine->GetBufferedCount() >= 1000; }));
  EXPECT_TRUE(Engine->IsPacing());
  // Drained below the mark, the worker's next step drops the pacing again.
  for (int i = 0; i < 600; ++i)
    Pop();
  ASSERT_TRUE(WaitFor([&] { return !Engine->IsPacing() || Engine->GetBufferedCount() >= 1000; }));
  Engine->Stop();
  EXPECT_TRUE(Events.Get().empty());
}

TEST_F(RecorderEngine, WatchdogPollsThreeTimesThenTimesOut)
{
  Engine->Start(10, 0, 1.0, eRecRequest, false);  // watchdog every 1000 ms
  ASSERT_TRUE(WaitFor([&] { return !Events.Get().empty(); }));
  EXPECT_EQ(Events.Get(), std::vector<int>{eRecTimeout});
  EXPECT_EQ(Source.Polls, 4);  // the start's request and three re-polls
  EXPECT_FALSE(Engine->IsRunning());
}

// The watchdog counts from the last sample. Its idle time is taken from a clock the test
// moves on with every sample, so that a starved test thread cannot make it look idle.
TEST(RecorderEngineClock, SamplesKeepTheWatchdogQuiet)
{
  CClockSys sys;
  SSource source;
  SEvents events;
  CRecorder engine(sys);
  source.Engine = &engine;
  engine.SetSampleCallback(&SSource::OnPoll, &source);
  engine.RegisterObserver(&SEvents::OnEvent, &events);
  engine.Start(1000000, 0, 1.0, eRecRequest, false);  // watchdog every 1000 ms
  // Past the watchdog's first real period, and 40 ms of the clock per sample: without the
  // count from the last sample, the clock's idle time would pass the period long before.
  const auto end = std::chrono::steady_clock::now() + 1500ms;
  int v = 0;
  while (std::chrono::steady_clock::now() < end)
  {
    sys.Now = sys.Now + 40;
    const int32_t values[4] = {v, v + 1, v + 2, v + 3};
    engine.PushSample(0, values, 1);
    ++v;
    int32_t out[4] = {};
    int step = 0;
    while (engine.PopSample(out, step))
    {
    }
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(source.Polls, 1);
  EXPECT_TRUE(engine.IsRunning());
  engine.Stop();
  EXPECT_TRUE(events.Get().empty());
}

// A call held inside until the test releases it.
struct SHeldCall
{
  std::mutex Mutex;
  std::condition_variable Changed;
  bool Inside = false;    // guarded by Mutex
  bool Released = false;  // guarded by Mutex

  bool WaitInside()
  {
    std::unique_lock lock(Mutex);
    return Changed.wait_for(lock, ks::test::kHangGuard, [this] { return Inside; });
  }
  void Release()
  {
    {
      std::lock_guard lock(Mutex);
      Released = true;
    }
    Changed.notify_all();
  }
};

// A drive's trace data whose poll is held inside the call from its second poll on, until the
// test lets it go, as a slow read of the drive holds the worker; it notes whether the one who
// ended it had returned before the call did.
struct SHeldSource : SHeldCall
{
  int Polls = 0;               // guarded by Mutex
  bool EnderReturned = false;  // guarded by Mutex
  bool ReturnedBeforeTheCallEnded = false;  // guarded by Mutex
  std::function<void()> Inner;  // run inside the held call, before it waits

  static int OnPoll(void* context, int)
  {
    auto* self = static_cast<SHeldSource*>(context);
    std::unique_lock lock(self->Mutex);
    if (++self->Polls < 2)
      return 0;
    if (self->Inner)
    {
      lock.unlock();
      self->Inner();
      lock.lock();
    }
    self->Inside = true;
    self->Changed.notify_all();
    self->Changed.wait(lock, [self] { return self->Released; });
    self->ReturnedBeforeTheCallEnded = self->EnderReturned;
    self->Inside = false;
    return 4;
  }
  void NoteReturned()
  {
    {
      std::lock_guard lock(Mutex);
      EnderReturned = true;
    }
    Changed.notify_all();
  }
  bool HasReturned()
  {
    std::lock_guard lock(Mutex);
    return EnderReturned;
  }
  int PollCount()
  {
    std::lock_guard lock(Mutex);
    return Polls;
  }
};

// The worker's poll runs outside the engine's lock. Stopping the engine, replacing the callback
// and removing it return only once that call has returned, so its context (a drive's trace
// data) may go right after them; a later poll never reaches it.
TEST(RecorderEngineCallback, StopAndClearingWaitForTheCallUnderWay)
{
  struct SCase
  {
    const char* Name;
    std::function<void(CRecorder&, SHeldSource&)> End;
    bool Clears;
  };
  const SCase cases[] = {
    {"Stop", [](CRecorder& e, SHeldSource&) { e.Stop(); }, false},
    {"SetSampleCallback(nullptr)", [](CRecorder& e, SHeldSource&) { e.SetSampleCallback(nullptr, nullptr); }, true},
    {"RemoveSampleCallback", [](CRecorder& e, SHeldSource& s) { e.RemoveSampleCallback(&SHeldSource::OnPoll, &s); },
     true},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.Name);
    CSysHeadless sys;
    SHeldSource source;
    CRecorder engine(sys);
    engine.SetSampleCallback(&SHeldSource::OnPoll, &source);
    engine.Start(50, 1, 0.1, eRecContinuous, false);  // the start's poll passes, the worker's is held
    ASSERT_TRUE(source.WaitInside());
    std::thread ender([&] {
      c.End(engine, source);
      source.NoteReturned();
    });
    // Either the end waits for the call, or (the fault) it has returned while the call runs.
    bool waiting = false;
    WaitFor([&] {
      waiting = engine.GetCallbackWaiters() > 0;
      return waiting || source.HasReturned();
    });
    EXPECT_TRUE(waiting);
    EXPECT_FALSE(source.HasReturned()) << "returned while the callback still ran";
    source.Release();
    ender.join();
    {
      std::lock_guard lock(source.Mutex);
      EXPECT_FALSE(source.ReturnedBeforeTheCallEnded);
    }
    engine.Stop();
    EXPECT_FALSE(engine.IsRunning());
    if (c.Clears)
    {
      const int polls = source.PollCount();
      // Until the worker has left its poll, a poll of the caller is skipped with the last state.
      EXPECT_TRUE(WaitFor([&] { return engine.Poll(0) == 0; }));
      EXPECT_EQ(source.PollCount(), polls) << "the cleared callback was called again";
    }
  }
}

// A callback may stop the engine and clear itself while it runs, on the worker and on the
// caller's thread, without waiting for itself.
TEST(RecorderEngineCallback, ACallbackMayStopAndClearItself)
{
  CSysHeadless sys;
  SHeldSource source;
  CRecorder engine(sys);
  source.Inner = [&] {
    engine.Stop();
    engine.SetSampleCallback(nullptr, nullptr);
    engine.RemoveSampleCallback(&SHeldSource::OnPoll, &source);
  };
  engine.SetSampleCallback(&SHeldSource::OnPoll, &source);
  engine.Start(50, 1, 0.1, eRecContinuous, false);
  ASSERT_TRUE(source.WaitInside()) << "the callback waited for itself";
  source.Release();
  engine.Stop();  // the callback has returned; the worker may still be ending its poll
  EXPECT_FALSE(engine.IsRunning());
  const int polls = source.PollCount();
  // Until the worker has left its poll, a poll of the caller is skipped with the last state.
  EXPECT_TRUE(WaitFor([&] { return engine.Poll(0) == 0; })) << "cleared";
  EXPECT_EQ(source.PollCount(), polls) << "the cleared callback was called again";
}

TEST(RecorderEngineCallback, TheStartsOwnPollMayStopAndClearItself)
{
  CSysHeadless sys;
  CRecorder engine(sys);
  SHeldSource first;
  first.Polls = 1;  // the start's poll is the held one, and is let go at once
  first.Release();
  first.Inner = [&] {
    engine.Stop();
    engine.SetSampleCallback(nullptr, nullptr);
  };
  engine.SetSampleCallback(&SHeldSource::OnPoll, &first);
  engine.Start(50, 1, 0.1, eRecContinuous, false);
  EXPECT_FALSE(engine.IsRunning());
  EXPECT_EQ(first.PollCount(), 2);
}

// An observer whose calls stay inside until the test releases them.
struct SHeldObserver : SHeldCall
{
  CRecorder* Engine = nullptr;
  bool SelfUnregister = false;  // each call first unregisters the observer
  std::thread::id FailOn;       // calls on this thread throw at once
  int Calls = 0;          // guarded by Mutex
  int Running = 0;        // guarded by Mutex: calls not yet returned

  static void OnEvent(void* context, int)
  {
    auto* self = static_cast<SHeldObserver*>(context);
    if (std::this_thread::get_id() == self->FailOn)
      throw std::runtime_error("observer fails on this thread");
    if (self->SelfUnregister)
      self->Engine->UnregisterObserver(&SHeldObserver::OnEvent, self);
    std::unique_lock lock(self->Mutex);
    ++self->Calls;
    ++self->Running;
    self->Inside = true;
    self->Changed.notify_all();
    self->Changed.wait(lock, [self] { return self->Released; });
    --self->Running;  // the context is still in use here
  }
};

// An observer held inside its call on the notifying thread: an unregister from another thread
// returns only once that call has returned, and no later event reaches it, so its context may
// go right after the unregister while events keep coming.
TEST(RecorderEngineObservers, UnregisterWaitsForTheCallUnderWayOnAnotherThread)
{
  // Each poll answers another state: every poll raises an event.
  struct SToggle
  {
    std::atomic<int> Polls{0};
    static int OnPoll(void* context, int) { return ++static_cast<SToggle*>(context)->Polls % 2 == 0 ? 3 : 4; }
  };
  CSysHeadless sys;
  SToggle source;
  SEvents others;  // hears the abort of the engine's end
  CRecorder engine(sys);
  engine.SetSampleCallback(&SToggle::OnPoll, &source);
  engine.RegisterObserver(&SEvents::OnEvent, &others);
  auto held = std::make_unique<SHeldObserver>();
  engine.RegisterObserver(&SHeldObserver::OnEvent, held.get());
  engine.Start(10, 1, 0.1, eRecPassive, false);

  std::atomic<bool> stop{false};
  std::thread notifier([&] {
    while (!stop)
      engine.Poll(0);
  });
  ASSERT_TRUE(held->WaitInside());
  std::atomic<bool> returned{false};
  int runningAtReturn = -1;
  std::thread remover([&] {
    engine.UnregisterObserver(&SHeldObserver::OnEvent, held.get());
    {
      std::lock_guard lock(held->Mutex);
      runningAtReturn = held->Running;
    }
    returned = true;
  });
  // Either the unregister waits for the call, or (the fault) it has returned while the call runs.
  bool waiting = false;
  WaitFor([&] {
    waiting = engine.GetObserverWaiters() > 0;
    return waiting || returned;
  });
  EXPECT_TRUE(waiting);
  EXPECT_FALSE(returned) << "returned while the observer still ran";
  held->Release();
  remover.join();
  EXPECT_EQ(runningAtReturn, 0);
  int calls = 0;
  {
    std::lock_guard lock(held->Mutex);
    calls = held->Calls;
  }
  held.reset();
  // The events go on to the others; the freed observer is never called again.
  const size_t before = others.Get().size();
  EXPECT_TRUE(WaitFor([&] { return others.Get().size() >= before + 20; }));
  stop = true;
  notifier.join();
  EXPECT_EQ(calls, 1);
}

// An engine whose polls answer "recording" (the first raises one event); Overflow fills its ring
// to the overflow, an event on the calling thread.
struct SRecordingEngine
{
  SRecordingEngine()
  {
    {
      std::lock_guard lock(Source.Mutex);
      Source.States = {eRecStateRecording};
    }
    Engine.SetSampleCallback(&SSource::OnPoll, &Source);
  }
  void Overflow()
  {
    const int32_t values[4] = {1, 2, 3, 4};
    for (int i = 0; i < CRecorder::kRingSize; ++i)
      Engine.PushSample(0, values, 1);
  }
  CSysHeadless Sys;
  SSource Source;
  CRecorder Engine{Sys};
};

// An observer that left the list while a call of it still runs on another thread: its owner's
// unregister waits for that call all the same, since the owner frees the context after it.
TEST(RecorderEngineObservers, UnregisterWaitsForTheCallUnderWayAlsoWhenTheObserverLeftTheListBefore)
{
  struct SCase
  {
    const char* Gone;
    bool SelfUnregister;
    bool FailsHere;  // on the owner's thread, during the held call
  };
  const SCase cases[] = {
    {"it unregistered itself inside the held call", true, false},
    {"it threw on another thread and was dropped", false, true},
  };
  for (const SCase& c : cases)
  {
    SCOPED_TRACE(c.Gone);
    SRecordingEngine recording;
    CRecorder& engine = recording.Engine;
    SHeldObserver held;
    held.Engine = &engine;
    held.SelfUnregister = c.SelfUnregister;
    if (c.FailsHere)
      held.FailOn = std::this_thread::get_id();
    engine.RegisterObserver(&SHeldObserver::OnEvent, &held);
    engine.Start(100000, 1, 0.1, eRecPassive, false);

    std::thread notifier([&] { engine.Poll(0); });
    ASSERT_TRUE(held.WaitInside());
    if (c.FailsHere)
    {
      // The ring overflows here: the overflow's call throws and drops the observer.
      recording.Overflow();
      ASSERT_FALSE(engine.IsRunning()) << "no overflow";
    }
    std::atomic<bool> returned{false};
    int runningAtReturn = -1;
    std::thread remover([&] {
      engine.UnregisterObserver(&SHeldObserver::OnEvent, &held);
      {
        std::lock_guard lock(held.Mutex);
        runningAtReturn = held.Running;
      }
      returned = true;
    });
    bool waiting = false;
    WaitFor([&] {
      waiting = engine.GetObserverWaiters() > 0;
      return waiting || returned;
    });
    EXPECT_TRUE(waiting) << "returned while the call on the notifier's thread still ran";
    held.Release();
    remover.join();
    notifier.join();
    EXPECT_EQ(runningAtReturn, 0);
  }
}

// Two observers, each inside its call on its own thread, unregister each other. An unregister
// from inside an observer call does not wait, so neither waits for the other's call (which is
// in its own unregister) and both return. Should both wait, the threads can never be joined:
// the test then ends the process with a failure instead of hanging.
TEST(RecorderEngineObservers, TwoObserversUnregisteringEachOtherOnTwoThreadsBothReturn)
{
  struct SMeeting
  {
    std::mutex Mutex;
    std::condition_variable Changed;
    int Inside = 0;  // guarded by Mutex
    std::atomic<int> Returned{0};
  };
  struct SCrossing
  {
    CRecorder* Engine = nullptr;
    SMeeting* Meeting = nullptr;
    int Event = 0;  // the one it acts on: the two events come on two threads
    SCrossing* Other = nullptr;

    static void OnEvent(void* context, int event)
    {
      auto* self = static_cast<SCrossing*>(context);
      if (event != self->Event)
        return;
      SMeeting& m = *self->Meeting;
      {
        // Both calls under way before either unregisters.
        std::unique_lock lock(m.Mutex);
        ++m.Inside;
        m.Changed.notify_all();
        m.Changed.wait_for(lock, ks::test::kHangGuard, [&] { return m.Inside == 2; });
      }
      self->Engine->UnregisterObserver(&SCrossing::OnEvent, self->Other);
      ++m.Returned;
    }
  };
  SRecordingEngine recording;
  CRecorder& engine = recording.Engine;
  SMeeting meeting;
  SCrossing onPoll{&engine, &meeting, eRecRecording};
  SCrossing onOverflow{&engine, &meeting, eRecOverflow};
  onPoll.Other = &onOverflow;
  onOverflow.Other = &onPoll;
  engine.RegisterObserver(&SCrossing::OnEvent, &onPoll);
  engine.RegisterObserver(&SCrossing::OnEvent, &onOverflow);
  engine.Start(100000, 1, 0.1, eRecPassive, false);

  std::thread poller([&] { engine.Poll(0); });
  std::thread pusher([&] { recording.Overflow(); });
  WaitFor([&] { return meeting.Returned == 2 || engine.GetObserverWaiters() == 2; });
  if (meeting.Returned != 2)
  {
    ADD_FAILURE() << "the two unregisters wait for each other's call (" << engine.GetObserverWaiters()
                  << " waiting): a deadlock";
    std::fflush(stdout);
    std::_Exit(1);
  }
  poller.join();
  pusher.join();
}

// An observer that unregisters another from inside its own call still waits for that other's
// call under way on another thread: its owner may free it once the unregister has returned.
TEST(RecorderEngineObservers, AnUnregisterFromInsideAnObserverCallWaitsForTheCallOnAnotherThread)
{
  struct SRemover
  {
    CRecorder* Engine = nullptr;
    SHeldObserver* Held = nullptr;
    std::atomic<int> RunningAtReturn{-1};
    static void OnEvent(void* context, int event)
    {
      auto* self = static_cast<SRemover*>(context);
      if (event != eRecOverflow)
        return;
      self->Engine->UnregisterObserver(&SHeldObserver::OnEvent, self->Held);
      std::lock_guard lock(self->Held->Mutex);
      self->RunningAtReturn = self->Held->Running;
    }
  };
  SRecordingEngine recording;
  CRecorder& engine = recording.Engine;
  SHeldObserver held;
  held.Engine = &engine;
  SRemover remover{&engine, &held};
  engine.RegisterObserver(&SHeldObserver::OnEvent, &held);
  engine.RegisterObserver(&SRemover::OnEvent, &remover);  // called first
  engine.Start(100000, 1, 0.1, eRecPassive, false);
  std::thread poller([&] { engine.Poll(0); });
  ASSERT_TRUE(held.WaitInside());
  std::thread pusher([&] { recording.Overflow(); });  // the remover's call on this thread
  // Either the unregister waits for the held call, or (the fault) it has returned past it.
  bool waiting = false;
  EXPECT_TRUE(WaitFor([&] {
    waiting = engine.GetObserverWaiters() > 0;
    return waiting || remover.RunningAtReturn >= 0;
  }));
  EXPECT_TRUE(waiting) << "returned while the other thread's call of the pair still ran";
  held.Release();
  pusher.join();
  poller.join();
  EXPECT_EQ(remover.RunningAtReturn.load(), 0);
}

TEST(RecorderEngineClock, UntaggedSamplesTakeTheirStepFromThePollTimes)
{
  struct SCase
  {
    int Block, Period;
    double Factor, PollAt;
    int Step;
  };
  const SCase cases[] = {
    {1, 0, 1.0, 112.5, 1250},  // one sample per request: the time between the polls
    {3, 4, 0.5, 130, 700},     // a block: less the block's own sample periods
    {1, 0, 1.0, 100, 10},      // no time passed: the smallest step
  };
  for (const SCase& c : cases)
  {
    CClockSys sys;
    SSource source;
    CRecorder engine(sys);
    source.Engine = &engine;
    engine.SetSampleCallback(&SSource::OnPoll, &source);
    sys.Now = 100;
    engine.Start(c.Block, c.Period, c.Factor, eRecPassive, false);
    sys.Now = c.PollAt;
    engine.Poll(0);
    const int32_t values[4] = {1, 2, 3, 4};
    for (int i = 0; i < c.Block; ++i)
      engine.PushSample(0, values, -1);
    int32_t out[4] = {};
    int step = 0;
    ASSERT_TRUE(engine.PopSample(out, step));
    EXPECT_EQ(step, c.Step) << c.Block << " at " << c.PollAt;
    EXPECT_EQ(out[3], 4);
  }
}

}  // namespace
