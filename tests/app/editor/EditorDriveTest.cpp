// The editor's work with the drive's program memory, through the real program sequences and
// protocol stack against the scripted VX5 drive.
#include "EditorProgram.h"
#include "ProgSeqFixture.h"

namespace {

std::string Image(const std::string& name)
{
  return "REM <File: " + name + ",2026-12-01 10:00>\nA=1\n";
}

using EditorDrive = ProgSeqFixture;

}  // namespace

TEST_F(EditorDrive, MovingAProgramKeepsItWhenTheStoreFails)
{
  CProgSeqVX5& seq = Make();
  const std::string file = WriteFile("Axis.bas", "A=1\n");
  const std::string image = Image("Axis.bas");
  ASSERT_EQ(seq.PrepareDownload(1, image), 0);
  seq.SetFileProgNr(file, -101);
  ASSERT_TRUE(seq.StoreProgram(0));
  ASSERT_EQ(seq.GetProgNrOfFile(file), 1);

  // The programs no longer fit (the image file beside the source grew), so the store into
  // slot 3 fails: the program must stay in slot 1.
  WriteFile("Axis.bas.out", std::string(20000, 'X'));
  EXPECT_FALSE(editor::MoveProgramToSlot(seq, file, 3));
  EXPECT_EQ(Program->Slot(1).Text, image);
  EXPECT_EQ(seq.GetProgNrOfFile(file), 1);
}

TEST_F(EditorDrive, MovingAProgramToAFreeSlotAndNeverOverAnother)
{
  CProgSeqVX5& seq = Make();
  const std::string file = WriteFile("Axis.bas", "A=1\n");
  const std::string image = Image("Axis.bas");
  Program->Preload(5, 2048, Image("Other.bas"));
  ASSERT_EQ(seq.PrepareDownload(1, image), 0);
  seq.SetFileProgNr(file, -101);
  ASSERT_TRUE(seq.StoreProgram(0));

  // Slot 5 holds another program: nothing moves, the file's slot is active again.
  EXPECT_FALSE(editor::MoveProgramToSlot(seq, file, 5));
  EXPECT_EQ(Program->Slot(5).Text, Image("Other.bas"));
  EXPECT_EQ(Program->Slot(1).Text, image);
  EXPECT_EQ(seq.GetCurrentProgram(), 1);

  EXPECT_TRUE(editor::MoveProgramToSlot(seq, file, 2));
  EXPECT_EQ(Program->Slot(2).Text, image);
  EXPECT_TRUE(Program->Slot(1).Text.empty());
  EXPECT_EQ(seq.GetProgNrOfFile(file), 2);

  EXPECT_TRUE(editor::RemoveProgramOfFile(seq, file));
  EXPECT_TRUE(Program->Slot(2).Text.empty());
}
