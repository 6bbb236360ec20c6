/*
 * Runs ReadParams and WriteParams through the object dictionary against a simulated drive. The
 * fixture puts twelve known objects on the drive, and the tests then compare the parameter set,
 * the drive's values and the logged writes. Both calls stop at the first object that fails, so the
 * order of access decides what has been transferred by then.
 */
#include <gtest/gtest.h>

#include <vector>

#include "IObjDictn.h"
#include "ModelFixture.h"
#include "STuningParams.h"

namespace
{
struct SObjOnDrive
{
  const SObjRef* Ref;
  uint32_t Value;
  int Size;
};

// The twelve objects in the order of writing, with distinct values on the drive.
const std::vector<SObjOnDrive>& Objects()
{
  using namespace TuningRefs;
  static const std::vector<SObjOnDrive> objects = {
    {&KpVel, 0xF0000000U, 4},  {&KpPos, 200, 1},        {&FFCur, 128, 1},       {&FFVel, 64, 1},
    {&ProfileType, 2, 2},      {&ProfileVel, 3000, 4},  {&ProfileAcc, 1000, 4}, {&ProfileDec, 900, 4},
    {&PosWindow, 4000000000U, 4}, {&PosWindowTime, 65535, 2}, {&VelWindow, 20, 2}, {&VelWindowTime, 10, 2},
  };
  return objects;
}

// Holds the same values as the table above, but in the field order of STuningParams; the two must
// be changed together.
const STuningParams kOnDrive{0xF0000000U, 200, 128, 64, 2, 3000, 1000, 900, 4000000000U, 65535, 20, 10};

class TuningParams : public CModelTest
{
protected:
  void SetUp() override
  {
    CModelTest::SetUp();
    for (const auto& o : Objects())
      OnDrive(o.Ref->Index, o.Ref->SubIndex, o.Value, o.Size);
  }
  std::vector<int> Written()
  {
    // Index and subindex are packed into one number, so 0x6081 with subindex 0 becomes 0x608100.
    // Reads in the log are skipped.
    std::vector<int> out;
    for (const auto& r : Transfers())
      if (r.Op == SFakeRequest::Set)
        out.push_back(r.Index << 8 | r.Sub);
    return out;
  }
};
}  // namespace

TEST_F(TuningParams, ReadsAllTwelve)
{
  STuningParams p;
  ReadParams(*Dictn, p);
  EXPECT_EQ(p, kOnDrive);
}

TEST_F(TuningParams, ReadStopsAtTheFailingObjectAndKeepsTheRest)
{
  Drive.Prot.Obj(0x6083, 0).ReadAbort = 0x06020000;
  STuningParams p;
  p.ProfileAcc = 11;
  p.ProfileDec = 12;
  p.FFCur = 13;
  ReadParams(*Dictn, p);
  // Read before the profile acceleration: gains, profile type and velocity.
  EXPECT_EQ(p.KpVel, kOnDrive.KpVel);
  EXPECT_EQ(p.ProfileVel, kOnDrive.ProfileVel);
  EXPECT_EQ(p.ProfileAcc, 11U);
  EXPECT_EQ(p.ProfileDec, 12U);
  // Reading has another order than writing: FFCur is written third but read after the
  // acceleration, so it keeps its 13.
  EXPECT_EQ(p.FFCur, 13);
}

TEST_F(TuningParams, WritesAllTwelveInOrderWithTheirValues)
{
  Drive.Prot.ClearLog();
  WriteParams(*Dictn, kOnDrive);
  std::vector<int> expected;
  for (const auto& o : Objects())
    expected.push_back(o.Ref->Index << 8 | o.Ref->SubIndex);
  EXPECT_EQ(Written(), expected);
  // Unsigned 32-bit values above 2^31 reach the drive as they are.
  EXPECT_EQ(Drive.Prot.Obj(0x2344, 1).Value, 0xF0000000U);
  EXPECT_EQ(Drive.Prot.Obj(0x6067, 0).Value, 4000000000U);
}

TEST_F(TuningParams, WriteStopsAtTheFailingObject)
{
  Drive.Prot.Obj(0x6081, 0).WriteAbort = 0x06090030;
  Drive.Prot.ClearLog();
  STuningParams p = kOnDrive;
  // Differs from the 900 on the drive, so a write going on past the failure would show.
  p.ProfileDec = 500;
  WriteParams(*Dictn, p);
  const std::vector<int> w = Written();
  ASSERT_FALSE(w.empty());
  // The refused write is itself logged and must be the last one.
  EXPECT_EQ(w.back(), 0x608100);
  EXPECT_EQ(Drive.Prot.Obj(0x6084, 0).Value, 900U);
}
