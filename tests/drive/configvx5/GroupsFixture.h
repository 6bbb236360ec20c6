#pragma once
// The VX5 groups on the VX5 controller against the scripted drive through the real protocol
// stack. The emulated drive's description is opened up where the drive family writes objects
// that the emulator keeps read-only, and the scripted drive keeps the objects the emulator lacks.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ControllerFixture.h"

namespace groupstest {

using namespace ctrltest;

// Every sub-object of the object but sub 0 becomes writable.
inline bool MakeWritable(const fs::path& file, const std::string& index)
{
  std::ifstream in(file, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t from = content.find("index=\"" + index + "\"");
  if (from == std::string::npos)
    return false;
  size_t end = content.find("</CANopenObject>", from);
  const size_t selfClosed = content.find("/>", from);
  const bool single = content.find("subNumber", from) > content.find('>', from);
  if (single)
    end = selfClosed;
  for (size_t at = content.find("accessType=\"ro\"", from); at != std::string::npos && at < end;
       at = content.find("accessType=\"ro\"", at + 1)) {
    const size_t line = content.rfind('<', at);
    if (!single && content.compare(line, 31, "<CANopenSubObject subIndex=\"00\"") == 0)
      continue;
    content.replace(at, 15, "accessType=\"rw\"");
  }
  std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
  return true;
}

using SKey = std::pair<uint16_t, uint8_t>;

class GroupsOnScriptedDrive : public ControllerOnScriptedDrive
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(Link.Open(kSerial, kNode, [](const fs::path& xdc) {
      ASSERT_TRUE(CScriptedVX5Link::EditFile(xdc, "", "defaultValue=\"0x00060500\" actualValue=\"0x00060500\"",
                                             "defaultValue=\"0x00000030\" actualValue=\"0x00000030\""));
      // The family keeps the user units' reference and texts in 0x2603.
      ASSERT_TRUE(CScriptedVX5Link::EditFile(
          xdc, "index=\"2603\"",
          "subIndex=\"02\" name=\"Test date\" objectType=\"7\" dataType=\"0007\" accessType=\"ro\" lowLimit=\"0\" highLimit=\"4294967295\" defaultValue=\"0\" actualValue=\"0\"",
          "subIndex=\"02\" name=\"Unit texts\" objectType=\"7\" dataType=\"0009\" accessType=\"rw\" defaultValue=\"\" actualValue=\"\""));
      for (const char* index : {"2604", "2605", "2600", "2602", "2315", "2316", "2601", "2603"})
        ASSERT_TRUE(MakeWritable(xdc, index)) << index;
    }));
    Sys.Drive = Link.Drive.get();
    Port = std::make_unique<CTestPort>(Link.Prot);
    Device = std::make_unique<CTestDevice>(Port.get());
    Device->Row.Default1 = 4;
    Device->Row.Default2 = 3;
    Device->Row.Default3 = 2;
    CANopen = std::make_unique<CTestCANopen>(Device.get(), &Sys);
    ASSERT_TRUE(CANopen->GetObjDictn()->LoadDescription(Link.Description().string()));
    // Objects of the family that the emulator lacks: kept by the scripted drive.
    for (SKey key : {SKey{0x6403, 0}, SKey{0x6503, 0}, SKey{0x6096, 1}, SKey{0x6096, 2}}) {
      Drive().OnWrite(key.first, key.second, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
      Drive().Store(key.first, key.second, {'-'});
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
  // The last value written to the object, or -1.
  int64_t LastWrite(uint16_t index, uint8_t sub)
  {
    int64_t last = -1;
    for (const auto& [i, s, v] : Drive().Writes())
      if (i == index && s == sub)
        last = v;
    return last;
  }
};

}  // namespace groupstest
