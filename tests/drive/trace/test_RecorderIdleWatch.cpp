// The rule that tells an armed drive recorder that never records from one that does, over
// sequences of poll results as the trace window samples them.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "RecorderIdleWatch.h"

namespace {

struct SCase
{
  const char* name;
  std::vector<std::pair<int, double>> looks;  // (poll result, time in ms)
  bool notRecording;                           // the verdict after the last look
};

TEST(RecorderIdleWatch, IdleWithoutABreakForTheLimitMeansNotRecording)
{
  // Together the cases set the limit at 1000 ms, inclusive: idle at 0 and 999 is too short, at 0
  // and 1000 long enough. Pending leaves a running stretch alone, while a recording or a failed
  // read-out restarts it: after idle at 950, a look at 1900 has seen only 1900 - 950 = 950 ms.
  const SCase cases[] = {
    {"idle just under the limit", {{eTracePollIdle, 0}, {eTracePollIdle, 999}}, false},
    {"idle for the limit", {{eTracePollIdle, 0}, {eTracePollIdle, 500}, {eTracePollIdle, 1000}}, true},
    {"the limit counts from the first idle answer",
     {{eTracePollPending, 0}, {eTracePollIdle, 400}, {eTracePollIdle, 1300}}, false},
    {"armed: waiting for the trigger and polls without a read take turns",
     {{eTracePollPending, 0}, {eTracePollWaitingTrigger, 100}, {eTracePollPending, 5000},
      {eTracePollWaitingTrigger, 60000}},
     false},
    {"a recorder state ends the idle stretch",
     {{eTracePollIdle, 0}, {eTracePollRecording, 900}, {eTracePollIdle, 950}, {eTracePollIdle, 1900}}, false},
    {"idle again for the limit after the drive had recorded",
     {{eTracePollBufferRead, 0}, {eTracePollIdle, 100}, {eTracePollIdle, 1100}}, true},
    {"a failed read-out is a recorder state too",
     {{eTracePollIdle, 0}, {eTracePollBufferFailed, 500}, {eTracePollIdle, 1200}}, false},
    {"polls without a status neither count nor break the stretch",
     {{eTracePollIdle, 0}, {eTracePollPending, 300}, {eTracePollNothing, 600}, {eTracePollIdle, 1000}}, true},
  };
  for (const SCase& c : cases) {
    // Every sequence counts its time from 0, so a watch kept from the case before would bring in
    // an idle stretch with later times.
    CRecorderIdleWatch watch;
    watch.Start();
    bool verdict = false;
    for (const auto& [result, time] : c.looks)
      verdict = watch.Observe(result, time);
    EXPECT_EQ(verdict, c.notRecording) << c.name;
  }
}

TEST(RecorderIdleWatch, ANewRecordingStartsAfresh)
{
  CRecorderIdleWatch watch;
  watch.Start();
  EXPECT_FALSE(watch.Observe(eTracePollIdle, 0));
  EXPECT_FALSE(watch.Observe(eTracePollIdle, 900));
  // Start drops the stretch that began at 0. Without it the look at 1900 would already be over the
  // limit; now the count runs from 950, giving 950 ms at 1900 and the full 1000 ms at 1950.
  watch.Start();
  EXPECT_FALSE(watch.Observe(eTracePollIdle, 950));
  EXPECT_FALSE(watch.Observe(eTracePollIdle, 1900));
  EXPECT_TRUE(watch.Observe(eTracePollIdle, 1950));
}

}  // namespace
