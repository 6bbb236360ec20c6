// The tuning wizard's small rules: recording set-up, slider scales and limits, chart scales, the
// controller mode's choice.
#include <gtest/gtest.h>

#include "CControllerMode.h"
#include "ChartScales.h"
#include "GainAdjust.h"
#include "IObjDictn.h"
#include "RecordingSetup.h"

TEST(RecordingSetup, DividerFollowsTheDurationRoundedHalfToEven)
{
  const struct {
    double Ms;
    int Divider;
  } cases[] = {{50, 1}, {12500, 250}, {75, 2}, {125, 2}, {175, 4}, {0, 1}, {-10, 1}, {20000, 255}, {150, 3}};
  for (const auto& c : cases)
    EXPECT_EQ(SampleDivider(c.Ms), c.Divider) << c.Ms;
}

TEST(RecordingSetup, TriggerOnHalfTheStepInItsDirection)
{
  STraceTrigger up = BuildStepTrigger(0, 1000, 1600, true, 0);
  EXPECT_EQ(up.SourceKey, 0x607A00);
  EXPECT_EQ(up.Threshold, 1300);
  EXPECT_EQ(up.Edge, 0);
  EXPECT_EQ(up.TrigMode, 1);
  EXPECT_EQ(up.Delay, -50);
  STraceTrigger down = BuildStepTrigger(0, 1000, 400, false, 0);
  EXPECT_EQ(down.Threshold, 700);
  EXPECT_EQ(down.Edge, 1);
  EXPECT_EQ(down.TrigMode, 2);
  STraceTrigger vel = BuildStepTrigger(1, 0, 1001, true, 0);
  EXPECT_EQ(vel.SourceKey, 0x60FF00);
  EXPECT_EQ(vel.Threshold, 500);  // half rounded toward zero
  // Steps across the whole 32-bit range do not overflow.
  EXPECT_EQ(BuildStepTrigger(0, INT32_MIN, INT32_MAX, true, 0).Threshold, -1);
}

TEST(RecordingSetup, ChannelsTakeTheirAxesByUnit)
{
  // Velocity mode, both torque signals: the demand shares the actual torque's axis.
  SRecordChannels vel = BuildChannels(3, 2, {{0x606C, 0, 4, "1/min"}, {0x606B, 0, 4, "1/min"}, {0x6077, 0, 2, "mNm"},
                                             {0x6074, 0, 2, "MNM"}});
  EXPECT_EQ(vel.Axes, (std::vector<int>{0, 0, 1, 1}));
  EXPECT_EQ(vel.Request.Key[2], 0x607700);
  EXPECT_EQ(vel.Request.Size[3], 2);
  EXPECT_EQ(vel.Request.Samples, 500);
  EXPECT_EQ(vel.Request.Interval, 2);
  EXPECT_EQ(vel.Request.Id, 3);
  // Position mode with the actual velocity and the actual torque: axes 1 and 3.
  SRecordChannels pos = BuildChannels(3, 1, {{0x6064, 0, 4, "inc"}, {0x6062, 0, 4, "inc"}, {0x606C, 0, 4, "1/min"},
                                             {0x6077, 0, 2, "mNm"}});
  EXPECT_EQ(pos.Axes, (std::vector<int>{0, 0, 1, 3}));
  // A fifth signal is not recorded; unused channels stay empty.
  SRecordChannels five = BuildChannels(3, 1, {{1, 0, 4, ""}, {2, 0, 4, ""}, {3, 0, 4, ""}, {4, 0, 4, ""}, {5, 0, 4, ""}});
  EXPECT_EQ(five.Axes.size(), 4u);
  SRecordChannels two = BuildChannels(3, 1, {{0x606C, 0, 4, ""}, {0x606B, 0, 4, ""}});
  EXPECT_EQ(two.Request.Size[2], 0);
  EXPECT_EQ(two.Request.Tag[2], -1);
  EXPECT_EQ(two.Request.Tag[1], 0);
}

TEST(RecordingSetup, AtMostTwoExtraSignals)
{
  EXPECT_EQ(SourceMaskFromSetting(4), 7u);
  EXPECT_EQ(SourceMaskFromSetting(0), 3u);
  EXPECT_EQ(SourceChecksEnabled({true, true, true, true, false, false}),
            (std::vector<bool>{false, false, true, true, false, false}));
  EXPECT_EQ(SourceChecksEnabled({true, true, true, false, false, false}),
            (std::vector<bool>{false, false, true, true, true, true}));
  EXPECT_EQ(SourceChecksEnabled({true, true, true, true}), (std::vector<bool>{false, false, true, true}));
}

TEST(GainAdjust, SliderGivesLogarithmicGainsWithinTheLimits)
{
  const SGainLimits wide{1, 100000};
  const struct {
    int Position;
    uint32_t Gain;
  } cases[] = {{1000, 200}, {2000, 2000}, {0, 20}, {301, 40}, {1301, 400}};
  for (const auto& c : cases)
    EXPECT_EQ(GainFromSlider(c.Position, 200, wide), c.Gain) << c.Position;
  EXPECT_EQ(GainFromSlider(0, 200, SGainLimits{50, 300}), 50u);
  EXPECT_EQ(GainFromSlider(2000, 200, SGainLimits{50, 300}), 300u);
  const int ticks[] = {GainTick(0.1), GainTick(0.2), GainTick(0.5), GainTick(1), GainTick(2), GainTick(5), GainTick(10)};
  EXPECT_EQ(std::vector<int>(std::begin(ticks), std::end(ticks)), (std::vector<int>{0, 301, 698, 1000, 1301, 1698, 2000}));
  EXPECT_EQ(FFFromSlider(50, 1.28, 0, 128), 64);
  EXPECT_EQ(FFFromSlider(100, 1.5, 0, 128), 128);
}

TEST(GainAdjust, GainLimitsOfLargeMotorsDoNotWrap)
{
  EXPECT_EQ(GainLimits(0.1).Min, 1);   // v 100
  EXPECT_EQ(GainLimits(0.1).Max, 960);
  EXPECT_EQ(GainLimits(1.0).Min, 9);   // v 1000: 3000 / 320
  EXPECT_EQ(GainLimits(1.0).Max, 9600);
  EXPECT_EQ(GainLimits(20.0).Max, 167772);
  // 70 x 1000 used to wrap to 4464 and give a maximum of 42854.
  EXPECT_EQ(GainLimits(70.0).Max, 167772);
  EXPECT_EQ(GainLimits(70.0).Min, 614);  // 65535 x 3 / 320
  EXPECT_EQ(GainLimits(-3).Min, 1);
}

TEST(GainAdjust, OnePassEvery100MsTheVelocityGainFirst)
{
  CSliderPass pass;
  pass.Mark(1);
  pass.Mark(0);
  pass.Mark(3);
  EXPECT_FALSE(pass.Due(50));
  ASSERT_TRUE(pass.Due(50));
  EXPECT_EQ(pass.NextGain(), 0);
  EXPECT_EQ(pass.NextFF(), 3);
  pass.Clear(0);
  pass.Clear(3);
  EXPECT_FALSE(pass.Due(50));
  ASSERT_TRUE(pass.Due(50));
  EXPECT_EQ(pass.NextGain(), 1);
  EXPECT_EQ(pass.NextFF(), -1);
}

namespace
{
SStepResponse Response(uint32_t mode, int32_t target)
{
  SStepResponse r;
  r.Chart = std::make_shared<CResponseChart>();
  r.Mode = mode;
  r.TargetValue = target;
  r.Params.PosWindow = 10;
  r.Params.VelWindow = 30;
  for (int i = 0; i < 5; ++i) {
    r.Chart->Actual.Add(i * 2.0, i * 100.0);
    r.Chart->Demand.Add(i * 2.0, 400);
  }
  return r;
}
}  // namespace

TEST(ChartScales, AxesAndTheCorridorBand)
{
  EXPECT_DOUBLE_EQ(StepAxisRange(1000, 0).Min, -50);
  EXPECT_DOUBLE_EQ(StepAxisRange(1000, 0).Max, 1050);
  // Never narrowed; widened by 5 % of the data's span where the data reaches the edge.
  const SAxisRange wide = WidenToData({-1000, 5000}, 0, 1000);
  EXPECT_DOUBLE_EQ(wide.Min, -1000);
  EXPECT_DOUBLE_EQ(wide.Max, 5000);
  const SAxisRange tight = WidenToData({0, 900}, 0.7, 1000.9);
  EXPECT_DOUBLE_EQ(tight.Min, -50);
  EXPECT_DOUBLE_EQ(tight.Max, 1050);

  const auto vel = CorridorBand(Response(1, 400));
  EXPECT_DOUBLE_EQ(vel[0].Y, 370);
  EXPECT_DOUBLE_EQ(vel[2].Y, 430);
  EXPECT_DOUBLE_EQ(vel[0].X, 0);
  EXPECT_DOUBLE_EQ(vel[1].X, 10);  // last time 8 + time of sample 1
  const auto pos = CorridorBand(Response(0, 400));
  EXPECT_DOUBLE_EQ(pos[0].Y, 390);
  EXPECT_DOUBLE_EQ(pos[3].Y, 410);
  const SAxisRange values = ResponseValueRange(Response(1, 400));
  EXPECT_DOUBLE_EQ(values.Min, -50);  // 400 x 5 % + 30
  EXPECT_DOUBLE_EQ(values.Max, 450);
}

// The mode box's index: position or velocity with their set-point and actual value; any other
// index is no mode, and the members of a pair are the position one's then.
TEST(ControllerMode, TheChoiceNamesTheStepsObjects)
{
  const struct {
    int Index;
    bool Known;
    uint16_t Target, Actual;
    int Picked;  // of (0 position, 1 velocity)
  } cases[] = {{0, true, 0x607A, 0x6064, 0}, {1, true, 0x60FF, 0x606C, 1}, {-1, false, 0x607A, 0x6064, 0},
               {2, false, 0x607A, 0x6064, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Index);
    CControllerMode mode;
    EXPECT_EQ(mode.Choose(c.Index), c.Known);
    EXPECT_EQ(mode.IsKnown(), c.Known);
    EXPECT_EQ(mode.TargetObject().Index, c.Target);
    EXPECT_EQ(mode.ActualObject().Index, c.Actual);
    int position = 0, velocity = 1;
    EXPECT_EQ(mode.Pick(position, velocity), c.Picked);
    mode.Pick(position, velocity) = 7;
    EXPECT_EQ(c.Picked == 1 ? velocity : position, 7);
  }
}
