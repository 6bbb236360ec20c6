// The factor group follows the drive's factor objects after each description load.
#include <gtest/gtest.h>

#include "CFactorGroup.h"
#include "PluginFixture.h"

namespace {

class FactorGroup : public CPluginTest
{
protected:
  static void Count(void* context, eNotify event)
  {
    if (event == eNotifyValuesChanged)
      ++*static_cast<int*>(context);
  }
  void Drive6(uint32_t enc, uint32_t gm, uint32_t gs, uint32_t feed, uint32_t fs, uint32_t vn, uint32_t vd)
  {
    OnDrive(0x608F, 1, enc, 4);
    OnDrive(0x6091, 1, gm, 4);
    OnDrive(0x6091, 2, gs, 4);
    OnDrive(0x6092, 1, feed, 4);
    OnDrive(0x6092, 2, fs, 4);
    OnDrive(0x6096, 1, vn, 4);
    OnDrive(0x6096, 2, vd, 4);
  }
};

TEST_F(FactorGroup, FactorsFollowTheObjectsOfTheLoadedDescription)
{
  CFactorGroup group(Dictn.get());
  int notified = 0;
  group.Register(&FactorGroup::Count, &notified);
  EXPECT_EQ(group.GetPositionFactor(), 1.0);
  EXPECT_EQ(group.GetVelocityFactor(), 1.0);

  Drive6(2048, 3, 1, 10000, 1, 60, 1);
  ASSERT_TRUE(Load(DriveObjects(true)));
  Drive6(2048, 3, 1, 10000, 1, 60, 1);  // the load reset the drive's sizes
  Dictn->GetObjUpdater()->RequestAll();
  for (int key : {0x608F01, 0x609101, 0x609102, 0x609201, 0x609202, 0x609601, 0x609602})
    Dictn->GetObjUpdater()->SetValue(key >> 8, key & 0xFF, Drive.Prot.Obj(key >> 8, key & 0xFF).Value);
  EXPECT_TRUE(group.HasVelocityFactor());
  EXPECT_DOUBLE_EQ(group.GetPositionFactor(), 10000.0 / 3.0 / 2048.0);
  EXPECT_DOUBLE_EQ(group.GetVelocityFactor(), 200000.0);
  EXPECT_GE(notified, 2);

  // The same value again recalculates nothing.
  const int before = notified;
  Dictn->GetObjUpdater()->SetValue(0x6092, 1, 10000);
  EXPECT_EQ(notified, before);
  // A gear shaft of 0 counts as ratio 1; gear motor 0 gives 1.0 both.
  Dictn->GetObjUpdater()->SetValue(0x6091, 2, 0);
  EXPECT_DOUBLE_EQ(group.GetPositionFactor(), 10000.0 / 2048.0);
  Dictn->GetObjUpdater()->SetValue(0x6091, 1, 0);
  EXPECT_EQ(group.GetPositionFactor(), 1.0);
  EXPECT_EQ(group.GetVelocityFactor(), 1.0);
}

TEST_F(FactorGroup, WithoutVelocityFactorObjectTheVelocityFactorStays)
{
  CFactorGroup group(Dictn.get());
  // Read at once when the description is loaded.
  Drive6(4096, 1, 1, 360, 1, 0, 0);
  ASSERT_TRUE(Load(DriveObjects(false)));
  EXPECT_FALSE(group.HasVelocityFactor());
  EXPECT_DOUBLE_EQ(group.GetPositionFactor(), 360.0 / 4096.0);
  EXPECT_EQ(group.GetVelocityFactor(), 1.0);
  Dictn->GetObjUpdater()->SetValue(0x6091, 1, 2);
  EXPECT_DOUBLE_EQ(group.GetPositionFactor(), 360.0 / 2.0 / 4096.0);
  Dictn->GetObjUpdater()->SetValue(0x6091, 1, 0);
  EXPECT_EQ(group.GetPositionFactor(), 1.0);
}

// The factor objects are UNSIGNED32: values of 2^31 and more are large, not negative.
TEST_F(FactorGroup, FactorObjectsAtOrAboveTwoToThe31StayPositive)
{
  CFactorGroup group(Dictn.get());
  Drive6(4096, 1, 1, 0x80000000u, 1, 0xC0000000u, 0x80000000u);
  ASSERT_TRUE(Load(DriveObjects(true)));
  EXPECT_DOUBLE_EQ(group.GetPositionFactor(), 2147483648.0 / 4096.0);
  EXPECT_DOUBLE_EQ(group.GetVelocityFactor(), 2147483648.0 * 1.5);
  // A gear of 3e9 motor revolutions per 1e9 shaft revolutions is a ratio of 3.
  Dictn->GetObjUpdater()->SetValue(0x6091, 1, 3000000000u);
  Dictn->GetObjUpdater()->SetValue(0x6091, 2, 1000000000u);
  EXPECT_DOUBLE_EQ(group.GetPositionFactor(), 2147483648.0 / 3.0 / 4096.0);
  Dictn->GetObjUpdater()->SetValue(0x608F, 1, 0xFFFFFFFFu);
  EXPECT_GT(group.GetPositionFactor(), 0.0);
  EXPECT_DOUBLE_EQ(group.GetPositionFactor(), 2147483648.0 / 3.0 / 4294967295.0);
}

}  // namespace
