#pragma once
// The failure sweep of an operation that takes several steps on the drive: it runs once as it
// should, then once for each of its SDO requests with that request refused (and, for the first
// write of each object, with it never answered: the protocol's SDO timeout ends it), and once for each of its waits with something
// done inside the wait (a second click, a cancel, the page removed). After every run the test
// checks what must hold whatever failed: no power stage on that the user did not switch on, no
// failure shown as success, the drive's values back or the user told which are not.
//
// Every run starts with Reset, so a run never sees what the one before left; the requests and
// waits are counted from the start of Run.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ScriptedVX5.h"

namespace e2e {

struct SSweepRequest
{
  bool Write = false;
  uint16_t Index = 0;
  uint8_t SubIndex = 0;
};

struct SSweepCase
{
  enum eKind
  {
    Clean,
    Refused,
    Unanswered,
    InWait,
  };
  eKind Kind = Clean;
  size_t Step = 0;          // the failed request (in the clean run) or the wait, from 0
  SSweepRequest Request{};  // the failed request
  size_t Occurrence = 0;    // which of the run's requests of that object and direction

  bool Failed() const { return Kind == Refused || Kind == Unanswered; }
  std::string Name() const
  {
    char text[96];
    switch (Kind) {
      case Clean: return "clean run";
      case InWait: std::snprintf(text, sizeof text, "inside wait %zu", Step); return text;
      default:
        std::snprintf(text, sizeof text, "request %zu (%s 0x%04X.%02X) %s", Step, Request.Write ? "write" : "read",
                      unsigned(Request.Index), unsigned(Request.SubIndex),
                      Kind == Refused ? "refused" : "never answered");
        return text;
    }
  }
};

class CFailureSweep
{
public:
  // onDelay, when given, is the hook the test's system services call in every wait (the
  // controller fixture's CDriveSys::OnDelay); without it there is no sweep of the waits.
  explicit CFailureSweep(CScriptedVX5& drive, std::function<void(unsigned)>* onDelay = nullptr)
    : m_Drive(drive), m_OnDelay(onDelay)
  {
  }
  ~CFailureSweep() { m_Drive.SetFaultHook(nullptr); }
  CFailureSweep(const CFailureSweep&) = delete;
  CFailureSweep& operator=(const CFailureSweep&) = delete;

  std::function<void()> Reset;                       // the drive as the user had it
  std::function<void(const SSweepCase&)> Run;        // the operation, as the user starts it
  std::function<void(const SSweepCase&)> Check;      // what must hold afterwards
  std::function<void(const SSweepCase&)> Wait;       // what happens inside the chosen wait
  bool LeaveUnanswered = true;
  // A long operation repeats its requests (every read of a recording, say): this many of each
  // object and direction are failed, the rest are left alone.
  size_t MaxOccurrences = SIZE_MAX;
  // The sub-indices of an object count as one (the 64 entries of a table, say).
  bool SubIndicesAlike = false;
  // Every so many waits get Wait (a long operation waits alike many times).
  size_t WaitStride = 1;
  // Which requests of the clean run are failed (index in the run, the request); empty: all.
  std::function<bool(size_t, const SSweepRequest&)> Select;

  // The clean run, then one run per request refused and per written object left unanswered.
  void SweepRequests()
  {
    RunCase({});
    const std::vector<SSweepRequest> clean = m_Seen;
    ASSERT_FALSE(clean.empty()) << "the operation sent nothing";
    std::set<std::pair<uint16_t, uint8_t>> written;
    const auto key = [this](const SSweepRequest& q) { return std::pair<uint16_t, uint8_t>(q.Index, SubIndicesAlike ? 0 : q.SubIndex); };
    for (size_t i = 0; i < clean.size(); ++i) {
      // The same request again (the n-th read of the statusword, say): requests of other threads
      // may come in another order from run to run.
      size_t occurrence = 0;
      size_t alike = 0;
      for (size_t j = 0; j < i; ++j) {
        occurrence += Same(clean[j], clean[i]) ? 1 : 0;
        alike += clean[j].Write == clean[i].Write && key(clean[j]) == key(clean[i]) ? 1 : 0;
      }
      if (alike >= MaxOccurrences || (Select && !Select(i, clean[i])))
        continue;
      RunCase({SSweepCase::Refused, i, clean[i], occurrence});
      if (LeaveUnanswered && clean[i].Write && written.insert(key(clean[i])).second)
        RunCase({SSweepCase::Unanswered, i, clean[i], occurrence});
      if (::testing::Test::HasFatalFailure())
        return;
    }
  }

  // The clean run, then one run per wait with Wait called inside it.
  void SweepWaits()
  {
    ASSERT_NE(m_OnDelay, nullptr) << "no waits to sweep";
    RunCase({});
    const size_t waits = m_Waits;
    ASSERT_GT(waits, 0u) << "the operation never waited";
    for (size_t w = 0; w < waits; w += WaitStride) {
      RunCase({SSweepCase::InWait, w, {}});
      if (::testing::Test::HasFatalFailure())
        return;
    }
  }

  size_t Runs() const { return m_Runs; }

private:
  static bool Same(const SSweepRequest& a, const SSweepRequest& b)
  {
    return a.Write == b.Write && a.Index == b.Index && a.SubIndex == b.SubIndex;
  }

  void RunCase(const SSweepCase& c)
  {
    SCOPED_TRACE(c.Name());
    if (Reset)
      Reset();
    m_Seen.clear();
    m_Drive.SetFaultHook([this, c](bool write, uint16_t index, uint8_t sub) {
      const SSweepRequest request{write, index, sub};
      size_t occurrence = 0;
      {
        const std::lock_guard<std::mutex> lock(m_Lock);
        for (const SSweepRequest& seen : m_Seen)
          occurrence += Same(seen, request) ? 1 : 0;
        m_Seen.push_back(request);
      }
      if (!c.Failed() || !Same(request, c.Request) || occurrence != c.Occurrence)
        return CScriptedVX5::eFault::None;
      return c.Kind == SSweepCase::Refused ? CScriptedVX5::eFault::Refuse : CScriptedVX5::eFault::Silent;
    });
    m_Waits = 0;
    std::function<void(unsigned)> previous;
    if (m_OnDelay != nullptr) {
      previous = *m_OnDelay;
      *m_OnDelay = [this, c, previous](unsigned ms) {
        if (previous)
          previous(ms);
        // Counted first: what Wait does may wait in turn.
        if (m_Waits++ == c.Step && c.Kind == SSweepCase::InWait && Wait)
          Wait(c);
      };
    }
    Run(c);
    if (m_OnDelay != nullptr)
      *m_OnDelay = previous;
    m_Drive.SetFaultHook(nullptr);
    ++m_Runs;
    Check(c);
  }

  CScriptedVX5& m_Drive;
  std::function<void(unsigned)>* m_OnDelay;  // not owned
  std::mutex m_Lock;
  std::vector<SSweepRequest> m_Seen;  // guarded by m_Lock while a run sends
  size_t m_Waits = 0;
  size_t m_Runs = 0;
};

// The runs of a drive procedure in a sweep: a new procedure each time, started as the procedure
// dialog's button starts it; inside a wait a second start, which must be refused, and in every
// other wait a cancel. ExpectEnd checks what every run of such a procedure must leave behind.
template <typename TProcedure>
struct CProcedureRuns
{
  static constexpr const char* kRestoreFailed = "Die Gerätekonfiguration konnte nicht wiederhergestellt werden.";

  template <typename Make>
  void Attach(CFailureSweep& sweep, Make make)
  {
    sweep.Run = [this, make](const SSweepCase&) {
      Cancelled = false;
      Procedure = make();
      Result = Procedure->Execute();
    };
    sweep.Wait = [this](const SSweepCase& c) {
      EXPECT_FALSE(Procedure->Execute()) << "a second start inside the run";
      if (c.Step % 2 == 1) {
        Procedure->Cancel();
        Cancelled = true;
      }
    };
  }
  // The power stage off; the drive's settings back or the text saying they are not; a success
  // only for a clean run or one the failure did not touch, never for a cancelled one.
  void ExpectEnd(const SSweepCase& c, bool powerOff, bool restored) const
  {
    const std::string text = Procedure->GetStatusText();
    EXPECT_TRUE(powerOff);
    EXPECT_TRUE(restored || text == kRestoreFailed) << text;
    if (Result) {
      EXPECT_TRUE(restored);
      EXPECT_FALSE(Cancelled);
    }
    if (c.Kind == SSweepCase::Clean) {
      EXPECT_TRUE(Result) << text;
    }
  }

  std::unique_ptr<TProcedure> Procedure;
  bool Result = false;
  bool Cancelled = false;
};

}  // namespace e2e
