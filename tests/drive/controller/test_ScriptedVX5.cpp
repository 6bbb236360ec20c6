// The scripted VX5 drive through ProtoCan: hooks see whole transfers (expedited and
// segmented, both ways), everything unhooked stays the emulated drive's, and the motor follows
// its targets as the test lets time pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptedVX5Link.h"

namespace {

using namespace e2e;

constexpr uint32_t kSerial = 999900081;
constexpr int kNode = 4;

class ScriptedVX5 : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Link.Open(kSerial, kNode)); }

  uint32_t Read(int index, int sub)
  {
    uint32_t value = 0;
    uint32_t abort = 0;
    EXPECT_EQ(Link.Prot->GetObj(kNode, index, sub, &value, &abort), 0) << std::hex << index << " abort " << abort;
    return value;
  }
  void Write(int index, int sub, uint32_t value, int size)
  {
    uint32_t abort = 0;
    EXPECT_EQ(Link.Prot->SetObj(kNode, index, sub, value, size, &abort), 0) << std::hex << index << " abort " << abort;
  }
  CScriptedVX5& Drive() { return *Link.Drive; }

  CScriptedVX5Link Link;
};

TEST_F(ScriptedVX5, HooksAnswerAndRefuseWholeTransfers)
{
  std::vector<std::vector<uint8_t>> written;
  Drive().OnWrite(0x3001, 7, [&](const std::vector<uint8_t>& data) {
    written.push_back(data);
    return data.size() > 20 ? SSdoReply::Refused(kAbortValueRange) : SSdoReply::Accepted();
  });
  uint32_t abort = 0;
  const std::string text = "PRINT 1\nGOTO 10\n";  // segmented: more than four bytes
  EXPECT_EQ(Link.Prot->SetStrObj(kNode, 0x3001, 7, text, &abort), 0) << std::hex << abort;
  EXPECT_NE(Link.Prot->SetStrObj(kNode, 0x3001, 7, LongText(40), &abort), 0);
  EXPECT_EQ(abort, kAbortValueRange);
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(std::string(written[0].begin(), written[0].end()), text);
  EXPECT_EQ(written[1].size(), 40u);

  // An accepted write is kept; a read without hook answers it, segmented when long.
  std::string back;
  EXPECT_EQ(Link.Prot->GetStrObj(kNode, 0x3001, 7, back, &abort), 0);
  EXPECT_EQ(back, text);

  Drive().OnRead(0x2372, 1, [] { return SSdoReply::Value(CScriptedVX5::Bytes(0x1234, 2)); });
  EXPECT_EQ(Read(0x2372, 1), 0x1234u);
  Drive().OnRead(0x2372, 1, [] { return SSdoReply::Refused(kAbortNotNow); });
  uint32_t value = 0;
  EXPECT_NE(Link.Prot->GetObj(kNode, 0x2372, 1, &value, &abort), 0);
  EXPECT_EQ(abort, kAbortNotNow);
}

TEST_F(ScriptedVX5, UnhookedObjectsStayTheEmulatedDrives)
{
  Drive().ClearRequests();
  Write(0x2341, 0, 1234, 2);
  EXPECT_EQ(Read(0x2341, 0), 1234u);
  // A hook that passes sees the write and lets the emulated drive store it.
  int seen = 0;
  Drive().OnWrite(0x2341, 0, [&](const std::vector<uint8_t>& d) {
    seen = int(CScriptedVX5::Signed(d));
    return SSdoReply::Passed();
  });
  Write(0x2341, 0, 77, 2);
  EXPECT_EQ(seen, 77);
  EXPECT_EQ(Read(0x2341, 0), 77u);
  const auto writes = Drive().Writes();
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0], std::make_tuple(uint16_t(0x2341), uint8_t(0), int64_t(1234)));
  EXPECT_EQ(writes[1], std::make_tuple(uint16_t(0x2341), uint8_t(0), int64_t(77)));
}

TEST_F(ScriptedVX5, MotorFollowsTargetsOnlyWithThePowerStageOn)
{
  Write(0x6060, 0, 3, 1);
  EXPECT_EQ(Read(0x6061, 0), 3u);
  Write(0x60FF, 0, 500, 4);
  Drive().Tick(1000);
  EXPECT_EQ(Drive().Motion().Position, 0) << "no motion while switched off";

  Write(0x6040, 0, 0x06, 2);
  Write(0x6040, 0, 0x0F, 2);
  EXPECT_EQ(Read(0x6041, 0) & 0x6F, 0x27u);
  Drive().Tick(1000);
  EXPECT_EQ(int32_t(Read(0x606C, 0)), 500);
  EXPECT_EQ(int32_t(Read(0x6064, 0)), 500);

  // Halt stops the motor; profile position moves relative to where it stands.
  Write(0x6040, 0, 0x10F, 2);
  Drive().Tick(10);
  EXPECT_EQ(int32_t(Read(0x606C, 0)), 0);
  Write(0x6060, 0, 1, 1);
  Write(0x6081, 0, 100, 4);
  Write(0x607A, 0, uint32_t(-150), 4);
  Write(0x6040, 0, 0x0F, 2);
  Write(0x6040, 0, 0x5F, 2);
  EXPECT_EQ(Read(0x6041, 0) & 0x1400, 0x1000u) << "set-point acknowledged, target not reached";
  Drive().Tick(1000);
  EXPECT_EQ(int32_t(Read(0x6064, 0)), 400);
  Drive().Tick(1000);
  EXPECT_EQ(int32_t(Read(0x6064, 0)), 350);
  EXPECT_EQ(Read(0x6041, 0) & 0x400, 0x400u);

  // Disable voltage: the drive stops at once.
  Write(0x6060, 0, 3, 1);
  Write(0x6040, 0, 0x00, 2);
  Drive().Tick(1000);
  EXPECT_EQ(int32_t(Read(0x606C, 0)), 0);
  EXPECT_EQ(int32_t(Read(0x6064, 0)), 350);
}

TEST_F(ScriptedVX5, HomingSetsTheZeroAndBit12)
{
  Write(0x6040, 0, 0x06, 2);
  Write(0x6040, 0, 0x0F, 2);
  CScriptedVX5::SMotion m = Drive().Motion();
  m.Position = 999;
  Drive().SetMotion(m);
  Write(0x6060, 0, 6, 1);
  Write(0x6040, 0, 0x1F, 2);
  EXPECT_EQ(Read(0x6041, 0) & 0x1000, 0u);
  Drive().Tick(10);
  EXPECT_EQ(Read(0x6041, 0) & 0x1000, 0x1000u);
  EXPECT_EQ(int32_t(Read(0x6064, 0)), 0);
}

}  // namespace
