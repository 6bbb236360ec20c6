#pragma once
// A drive with a small description, its dictionary and the test system services.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CObjDictn.h"
#include "FakeDrive.h"
#include "TestSys.h"
#include "XddFixture.h"

inline std::vector<SXddObj> StandardObjects()
{
  std::vector<SXddObj> objects = {
    {0x1000, "Device type", 0x07, "ro", "", "", {}, ""},
    {0x1008, "Device name", 0x09, "const", "", "", {}, ""},
    {0x1014, "COB-ID EMCY", 0x07, "rw", "0x85", "", {}, ""},
  };
  for (const auto& o : PdoObjects(0x1400, 0x1600, 0x205, 2, {0x60400010, 0x607A0020}))
    objects.push_back(o);
  for (const auto& o : PdoObjects(0x1800, 0x1A00, 0x185, 1, {0x60410010}))
    objects.push_back(o);
  const std::vector<SXddObj> more = {
    {0x2000, "Int8", 0x02, "rw", "", "", {}, ""},
    {0x2001, "Unsigned8", 0x05, "rw", "", "", {}, ""},
    {0x2002, "Int16", 0x03, "rw", "", "", {}, ""},
    {0x2003, "Unsigned16", 0x06, "rw", "", "", {}, ""},
    {0x2004, "Int32", 0x04, "rw", "", "", {}, ""},
    {0x2005, "Unsigned32", 0x07, "rw", "", "", {}, ""},
    {0x2006, "Text", 0x09, "rw", "", "", {}, ""},
    {0x2007, "Command", 0x07, "wo", "", "", {}, ""},
    {0x2008, "Hex byte", 0x05, "rw", "", "", {}, "defaultValue=\"0x00\""},
    {0x6040, "Controlword", 0x06, "rww", "", "", {}, ""},
    {0x6041, "Statusword", 0x06, "ro", "", "", {}, ""},
    {0x607A, "Target position", 0x04, "rww", "", "", {}, ""},
  };
  objects.insert(objects.end(), more.begin(), more.end());
  return objects;
}

class CModelTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Dictn = std::make_unique<CObjDictn>(&Drive.Device, &Sys);
    ASSERT_TRUE(Load(StandardObjects()));
  }
  void TearDown() override { Dictn.reset(); }

  // Loads the description and gives the drive every object of it, each insisting on its size.
  bool Load(const std::vector<SXddObj>& objects)
  {
    if (!Dictn->LoadDescription(Dir.WriteXdd("drive" + std::to_string(++Files) + ".xdd", objects)))
      return false;
    for (const SObjEntry* e : Dictn->GetObjects())
      Drive.Prot.Obj(e->Index, e->SubIndex).RequiredSize = e->Size;
    return true;
  }
  SObjEntry* Entry(int index, int sub = 0)
  {
    SObjEntry* e = Dictn->FindObject(index, sub);
    EXPECT_NE(e, nullptr) << std::hex << index << "." << sub;
    return e;
  }
  // The drive holds the values that the description gives as actual values.
  void DriveFromDescription()
  {
    for (const SObjEntry* e : Dictn->GetObjects())
      if (!e->NewValueText.empty() && e->DataType != 9)
        Drive.Prot.Obj(e->Index, e->SubIndex).Value = static_cast<uint32_t>(e->NewValue);
  }
  // Only reads and writes, without the time-out settings around them.
  std::vector<SFakeRequest> Transfers()
  {
    std::vector<SFakeRequest> out;
    for (const auto& r : Drive.Prot.Requests())
      if (r.Op != SFakeRequest::Timeout)
        out.push_back(r);
    return out;
  }
  // Puts a value on the drive with the size the drive insists on.
  void OnDrive(int index, int sub, uint32_t value, int size = 0)
  {
    SFakeObj& o = Drive.Prot.Obj(index, sub);
    o.Value = value;
    o.RequiredSize = size;
  }
  // The updater's cycle timer.
  CTestSys::CTimer* Timer() { return Sys.Timers.empty() ? nullptr : Sys.Timers.back(); }

  CTestSys Sys;
  SFakeDrive Drive;
  CTempDir Dir;
  int Files = 0;
  std::unique_ptr<CObjDictn> Dictn;
};
