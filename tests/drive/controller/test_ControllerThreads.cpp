// The controller's rewrites of dictionary entries against a worker that reads the same entries
// (also run under ThreadSanitizer).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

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

}  // namespace
}  // namespace ctrltest
