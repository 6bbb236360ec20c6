// The apply of the tuning window's parameter set on the VX5 controller against the scripted
// drive: every write of it refused or never answered in turn, and the write-back of the applied
// set when the window goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CTuningParamsApply.h"
#include "FailureSweep.h"
#include "HexText.h"
#include "STuningParams.h"
#include "TuningDriveFixture.h"

namespace ctrltest {
namespace {

class TuningParamsApply : public TuningOnScriptedDrive
{
protected:
  void SetUp() override
  {
    TuningOnScriptedDrive::SetUp();
    if (HasFatalFailure())
      return;
    ASSERT_TRUE(ReadParams(*Controller, Before));
    // Every one of the twelve differs from the drive's, within its object's range.
    Set = Before;
    Set.KpVel = Before.KpVel * 2;
    Set.KpPos = Before.KpPos + 3;
    Set.FFCur = 10;
    Set.FFVel = 20;
    Set.ProfileType = Before.ProfileType == 0 ? 1 : 0;
    Set.ProfileVel = Before.ProfileVel + 100;
    Set.ProfileAcc = Before.ProfileAcc + 10;
    Set.ProfileDec = Before.ProfileDec + 10;
    Set.PosWindow = Before.PosWindow + 5;
    Set.PosWindowTime = Before.PosWindowTime + 5;
    Set.VelWindow = Before.VelWindow + 5;
    Set.VelWindowTime = Before.VelWindowTime + 5;
  }
  STuningParams Held()
  {
    STuningParams held;
    EXPECT_TRUE(ReadParams(*Controller, held));
    return held;
  }
  // The text's part after `heading`, up to its line's end.
  static std::string After(const std::string& text, const std::string& heading)
  {
    const size_t at = text.find(heading);
    if (at == std::string::npos)
      return {};
    const size_t end = text.find('\n', at);
    return text.substr(at + heading.size(), end == std::string::npos ? std::string::npos : end - at - heading.size());
  }

  STuningParams Before, Set;
};

// A refusal fails the apply: the applied set stays, what the window takes as in force is what the
// drive holds, and the text names what the drive took and what it did not. The device's
// modified flag is locked again and the change tracking closed whatever happened.
TEST_F(TuningParamsApply, FailureSweepNeverCountsASetTheDriveDidNotTakeAsApplied)
{
  const std::string written = Sys.LoadText(16103);
  const std::string notWritten = Sys.LoadText(16104);
  ASSERT_FALSE(notWritten.empty());
  std::unique_ptr<CTuningParamsApply> apply;
  STuningParams inForce;
  std::string failure;
  bool ok = false;
  CFailureSweep sweep(Drive());
  sweep.Reset = [&] {
    ASSERT_TRUE(WriteParams(*Controller, Before).Complete());
    apply = std::make_unique<CTuningParamsApply>(*Controller, Sys);
    apply->SetApplied(Before);
    inForce = Before;
    Device->LockModified(true);
  };
  sweep.Run = [&](const SSweepCase&) { ok = apply->Apply(Set, inForce, failure); };
  sweep.Check = [&](const SSweepCase& c) {
    const STuningParams held = Held();
    EXPECT_EQ(inForce, held) << "the set in force is not what the drive holds";
    EXPECT_TRUE(Device->ModifiedLocked);
    if (c.Kind == SSweepCase::Clean) {
      EXPECT_TRUE(ok) << failure;
    }
    if (c.Failed()) {
      EXPECT_FALSE(ok) << "a write the drive did not take reported as applied";
    }
    if (ok) {
      EXPECT_EQ(held, Set);
      EXPECT_EQ(apply->Applied(), Set);
      EXPECT_TRUE(failure.empty());
      return;
    }
    EXPECT_EQ(apply->Applied(), Before) << "a set the drive did not take counts as applied";
    const std::string refused = "0x" + hlp::ToHexStr(c.Request.Index, 4) + "." + hlp::ToHexStr(c.Request.SubIndex, 2);
    EXPECT_NE(After(failure, notWritten).find(refused), std::string::npos) << failure;
    EXPECT_EQ(After(failure, written).find(refused), std::string::npos) << failure;
    EXPECT_EQ(failure.find(written) != std::string::npos, c.Step > 0) << failure;
  };
  sweep.SweepRequests();
}

// When the window goes, the applied set goes back over the values tried; what the drive did not
// take back is named.
TEST_F(TuningParamsApply, ThePutBackNamesWhatTheDriveDidNotTakeBack)
{
  CTuningParamsApply apply(*Controller, Sys);
  apply.SetApplied(Before);
  ASSERT_TRUE(WriteParams(*Controller, Set).Complete());  // tried, not applied
  Drive().SetFaultHook([](bool write, uint16_t index, uint8_t) {
    return write && index == 0x6083 ? CScriptedVX5::eFault::Refuse : CScriptedVX5::eFault::None;
  });
  std::string failure;
  EXPECT_FALSE(apply.PutBack(failure));
  Drive().SetFaultHook(nullptr);
  EXPECT_EQ(Held(), TuningParamsAfterWrite(Before, Set, 6)) << "back up to the profile acceleration";
  EXPECT_NE(After(failure, Sys.LoadText(16107)).find("0x6083.00"), std::string::npos) << failure;
  EXPECT_NE(After(failure, Sys.LoadText(16106)).find("0x2344.01"), std::string::npos) << failure;
  EXPECT_TRUE(apply.PutBack(failure)) << failure;
  EXPECT_EQ(Held(), Before);
}

// A window that never read a whole set from the drive (its Init failed) has nothing to apply or
// put back: it writes nothing.
TEST_F(TuningParamsApply, WithoutASetReadNothingIsWritten)
{
  CTuningParamsApply apply(*Controller, Sys);
  STuningParams inForce;
  std::string failure;
  Drive().ClearRequests();
  EXPECT_TRUE(apply.Apply(STuningParams{}, inForce, failure));
  EXPECT_TRUE(apply.PutBack(failure));
  EXPECT_TRUE(Drive().Writes().empty());
  EXPECT_EQ(Held(), Before);
}

}  // namespace
}  // namespace ctrltest
