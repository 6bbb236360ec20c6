// Program sequences on a virtual drive: the emulated drive's own program memory objects, with
// no scripted interpreter in front, take a program as the editor downloads, stores and runs it.
#include <gtest/gtest.h>

#include "ProgSeqFixture.h"

namespace {

class ProgSeqVirtualDrive : public ProgSeqFixture
{
protected:
  bool ScriptedProgramMemory() const override { return false; }
  void SetUp() override
  {
    ProgSeqFixture::SetUp();
    // The page loads the drive's description, as the CANopen plug-in does for a drive.
    ASSERT_TRUE(CANopen->GetObjDictn()->LoadDescription(Link.Description().string()));
  }
};

// A program of 147 bytes with the editor's header line.
std::string Counter()
{
  std::string text = "REM <File: Zaehler.bas,2026-12-01 10:00>\n";
  for (int i = 0; text.size() < 147; ++i)
    text += "a=a+" + std::to_string(i % 10) + "\n";
  text.resize(147, ' ');
  return text;
}

TEST_F(ProgSeqVirtualDrive, AProgramDownloadsStoresAndRuns)
{
  CProgSeqVX5& seq = Make();
  const std::string image = Counter();
  // The drive reports room for programs; an empty program memory has no current program.
  ASSERT_EQ(seq.PrepareDownload(1, image), 0) << [&] {
    std::string message;
    seq.TakeMessage(message);
    return message;
  }();
  ASSERT_TRUE(seq.StoreProgram(1));
  EXPECT_EQ(seq.GetCurrentProgram(), 1);

  // The stored program is in the drive's table and comes back with its header.
  EXPECT_EQ(seq.ReadProgramTable(), 1);
  std::string text;
  std::string info;
  ASSERT_TRUE(seq.GetProgramText(1, text, info));
  EXPECT_EQ(text, image);
  EXPECT_EQ(info, "Zaehler.bas,2026-12-01 10:00");
  EXPECT_TRUE(seq.Run());

  // The call stack object of the newest firmware.
  EXPECT_EQ(seq.GetLanguageLevel(), 3);
  EXPECT_EQ(seq.GetCallStackEntry(0), 0);
}

TEST_F(ProgSeqVirtualDrive, AnImageBeyondTheDrivesLimitIsRefusedWithItsSize)
{
  CProgSeqVX5& seq = Make();
  EXPECT_EQ(seq.PrepareDownload(1, std::string(8193, 'A')), -6);
  std::string message;
  seq.TakeMessage(message);
  EXPECT_EQ(message, "Len=8193Byte, Max=8192Byte");
}

}  // namespace
