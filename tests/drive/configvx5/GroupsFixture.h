#pragma once
// The VX5 groups on the VX5 controller against the scripted drive through the real protocol
// stack, on the emulated drive's shipped description.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ControllerFixture.h"

namespace groupstest {

using namespace ctrltest;

using SKey = std::pair<uint16_t, uint8_t>;

class GroupsOnScriptedDrive : public ControllerOnScriptedDrive
{
protected:
  void SetUp() override
  {
    ControllerOnScriptedDrive::SetUp();
    if (HasFatalFailure())
      return;
    // The scripted drive's motor model runs in drive units: its velocity factor stays 1/1
    // whatever a group writes.
    for (SKey key : {SKey{0x6096, 1}, SKey{0x6096, 2}}) {
      Drive().OnWrite(key.first, key.second, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
      Drive().Store(key.first, key.second, CScriptedVX5::Bytes(1, 4));
    }
  }

  // A brushless motor with digital Hall sensors and an incremental encoder with index on the
  // first input, gear 5:1, as the drive holds it.
  void PrepareDriveSystem()
  {
    PutText(0x6403, 0, "MOT-1");
    Put(0x2329, 1, 2500);
    Put(0x2329, 4, 20000);
    Put(0x2329, 5, 150);
    Put(0x232A, 1, 1200);
    Put(0x2329, 7, 4);
    Put(0x2329, 9, 10000);
    Put(0x232A, 5, 1000);
    Put(0x2329, 11, 0);
    Put(0x2340, 1, 3);
    Put(0x2604, 0, 2400);
    Put(0x2600, 1, 5);
    Put(0x2600, 2, 1);
    PutText(0x2602, 1, "-");
    PutText(0x2602, 2, "ENC-1");
    Put(0x2315, 1, 3);
    Put(0x2315, 2, 4096);
    Put(0x2316, 1, 0);
    Put(0x2605, 0, 0x10);
    Put(0x2330, 1, 3);
    Put(0x2330, 2, 5);
    Put(0x2330, 3, 5);
    Drive().ClearRequests();
  }
  IObjDictn* Dictn() { return CANopen->GetObjDictn(); }
  void Put(uint16_t index, uint8_t sub, int64_t value, uint16_t type = 7)
  {
    Dictn()->SetObjectByRef({index, sub, type, INT32_MIN, 0xFFFFFFFF}, value);
  }
  void PutText(uint16_t index, uint8_t sub, const std::string& text)
  {
    Dictn()->SetObjectTextByRef({index, sub, 9, 0, 0}, text);
  }
  std::vector<SKey> WrittenKeys()
  {
    std::vector<SKey> keys;
    for (const auto& [index, sub, value] : Drive().Writes())
      keys.emplace_back(index, sub);
    return keys;
  }
};

}  // namespace groupstest
