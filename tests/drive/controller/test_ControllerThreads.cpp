// The controller's rewrites of dictionary entries against a worker that reads the same entries
// (also run under ThreadSanitizer).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "CCfgGroup.h"
#include "ControllerFixture.h"

namespace ctrltest {
namespace {

using Threads = ControllerOnScriptedDrive;

TEST_F(Threads, UnitAndValueTextsChangeUnderTheValuesLockWhileAWorkerReads)
{
  // A background read of the object browser copies whole entries on its worker while the
  // controller rewrites units (motor kind, every cyclic round) and value texts.
  CController& c = MakeController();
  IObjDictn* dictn = CANopen->GetObjDictn();
  std::vector<SObjEntry*> watched;
  for (SObjEntry* e : dictn->GetObjects())
    if (e->Index == 0x6064 || e->Index == 0x606C || (e->Index >= 0x1400 && e->Index <= 0x140F))
      watched.push_back(e);
  ASSERT_FALSE(watched.empty());
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    while (!stop)
      dictn->UploadObjects(watched, true, false);
  });
  for (int round = 0; round < 20; ++round) {
    c.UpdateObjectUnits(dictn->GetObjects(), round % 2 == 1);
    c.UpdatePdoValueTexts(watched);
  }
  stop = true;
  reader.join();
  SUCCEED();
}

// A configuration group reads a drive that is offline from the dictionary's values while a
// worker's transfer writes them (the object browser's refresh started before the drive went):
// under the values lock, never beside it.
TEST_F(Threads, AnOfflineGroupReadsTheHeldValuesUnderTheValuesLockWhileAWorkerUploads)
{
  struct CGroup final : CCfgGroup
  {
    using CCfgGroup::CCfgGroup;
    void DiscardChanges() override {}
  };
  CController& c = MakeController();
  CGroup group(&c, &c);
  IObjDictn* dictn = CANopen->GetObjDictn();
  const SObjRef position{0x6064, 0, eObjDataTypeInteger32, INT32_MIN, INT32_MAX};
  const SObjRef name{0x1008, 0, eObjDataTypeVisibleString, 0, 0};
  std::vector<SObjEntry*> watched{dictn->GetOrAddObject(position), dictn->GetOrAddObject(name)};
  Device->Online = false;
  std::atomic<bool> stop{false};
  std::atomic<int> rounds{0};
  std::thread reader([&] {
    while (!stop) {
      dictn->UploadObjects(watched, false, false);
      ++rounds;
    }
  });
  // Reads for as long as the worker needs for a few rounds of its own.
  for (int read = 0; read < 200 || rounds < 3; ++read) {
    group.ReadObjectValue(position);
    group.ReadObjectText(name);
  }
  stop = true;
  reader.join();
  EXPECT_FALSE(group.IsOnline());
}

}  // namespace
}  // namespace ctrltest
