// The editor's work with the drive's program memory, through the real program sequences and
// protocol stack against the scripted VX5 drive.
#include <algorithm>
#include <functional>

#include "EditorProgram.h"
#include "FailureSweep.h"
#include "ProgSeqFixture.h"
#include "StringTable.h"

namespace {

std::string Image(const std::string& name)
{
  return "REM <File: " + name + ",2026-12-01 10:00>\nA=1\n";
}

class EditorDrive : public ProgSeqFixture
{
protected:
  std::string Failure;  // what the last move or removal had the user told
};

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

  // The drive refuses the store into slot 3: the program must stay in slot 1.
  Program->RefuseStoresAfter(0);
  EXPECT_FALSE(editor::MoveProgramToSlot(seq, file, 3, Failure));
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
  EXPECT_FALSE(editor::MoveProgramToSlot(seq, file, 5, Failure));
  EXPECT_EQ(Program->Slot(5).Text, Image("Other.bas"));
  EXPECT_EQ(Program->Slot(1).Text, image);
  EXPECT_EQ(seq.GetCurrentProgram(), 1);

  EXPECT_TRUE(editor::MoveProgramToSlot(seq, file, 2, Failure));
  EXPECT_EQ(Program->Slot(2).Text, image);
  EXPECT_TRUE(Program->Slot(1).Text.empty());
  EXPECT_EQ(seq.GetProgNrOfFile(file), 2);

  EXPECT_TRUE(editor::RemoveProgramOfFile(seq, file, Failure));
  EXPECT_TRUE(Program->Slot(2).Text.empty());
}

TEST_F(EditorDrive, AProgramTheListDoesNotKnowIsNeverTakenForTheFiles)
{
  // Slot 1 holds a program stored from elsewhere; the drive's file list is empty.
  Program->Preload(1, 0, Image("Other.bas"));
  CProgSeqVX5& seq = Make();
  const std::string file = WriteFile("Axis.bas", "A=1\n");
  EXPECT_EQ(seq.GetProgNrOfFile(file), -2);

  // Removing the file's program from the drive, while the drive holds none of it.
  EXPECT_FALSE(editor::RemoveProgramOfFile(seq, file, Failure));
  EXPECT_EQ(Program->Slot(1).Text, Image("Other.bas"));
  EXPECT_EQ(Files()->GetProgCount(), 0u) << "no record made for slot 1";

  // With every slot taken there is no suggestion, and still nothing is removed.
  for (int slot = 2; slot <= 8; ++slot)
    Program->Preload(slot, static_cast<uint16_t>(slot * 512), Image("Other" + std::to_string(slot) + ".bas"));
  EXPECT_EQ(seq.GetProgNrOfFile(file), -10);
  EXPECT_FALSE(editor::RemoveProgramOfFile(seq, file, Failure));
  for (int slot = 1; slot <= 8; ++slot)
    EXPECT_NE(Program->Slot(slot).Start, 0xFFFF) << slot;
}

TEST_F(EditorDrive, OneSlotHasOneRecord)
{
  Program->Preload(2, 4096, Image("Other.bas"));
  CProgSeqVX5& seq = Make();
  const std::string axis = WriteFile("Axis.bas", "A=1\n");
  const std::string lift = WriteFile("Lift.bas", "B=1\n");
  ASSERT_EQ(seq.PrepareDownload(3, Image("Axis.bas")), 0);
  seq.SetFileProgNr(axis, -103);
  ASSERT_TRUE(seq.StoreProgram(0));
  // Axis moves to slot 1; its entry keeps the name it was made under (Prog3).
  ASSERT_TRUE(editor::MoveProgramToSlot(seq, axis, 1, Failure));
  ASSERT_EQ(seq.GetProgNrOfFile(axis), 1);
  ASSERT_NE(Files()->FindChild("Prog3", 0), nullptr);

  // Lift is loaded for a run into the free slot 3: Axis's record stays Axis's.
  ASSERT_EQ(seq.GetProgNrOfFile(lift), -3);
  ASSERT_EQ(seq.PrepareDownload(3, Image("Lift.bas")), 0);
  seq.SetFileProgNr(lift, -103);
  EXPECT_EQ(seq.GetProgNrOfFile(axis), 1);
  EXPECT_EQ(seq.GetProgNrOfFile(lift), -103);
  // A stale record of a slot goes when another file is recorded there.
  seq.SetFileProgNr(lift, 1);
  EXPECT_LT(seq.GetProgNrOfFile(axis), 0) << "no longer recorded";
  int claims = 0;
  for (unsigned i = 0; i < Files()->GetProgCount(); ++i)
    claims += Files()->GetProg(i)->GetProgNr() == 1;
  EXPECT_EQ(claims, 1);
}

// Moving a program and removing it, every request refused or never answered. Axis is stored in
// slot 1 (and recorded), Other in slot 5: Other is never touched, Axis's program is never lost,
// and the record names the slot the drive holds it in, or none only when it is gone.
class EditorDriveSweep : public EditorDrive
{
protected:
  void Attach(e2e::CFailureSweep& sweep, std::function<bool(CProgSeqVX5&)> run)
  {
    File = WriteFile("Axis.bas", "A=1\n");
    sweep.Reset = [this] {
      ResetPrograms({{1, 0, Image("Axis.bas")}, {5, 2048, Image("Other.bas")}});
      Make().SetFileProgNr(File, 1);
      Result = false;
    };
    sweep.Run = [this, run](const e2e::SSweepCase&) { Result = run(*Seq); };
    sweep.Check = [this](const e2e::SSweepCase& c) {
      EXPECT_EQ(Program->Slot(5).Text, Image("Other.bas"));
      EXPECT_EQ(Program->Slot(5).Start, 2048);
      std::vector<int> held;
      for (int k = 1; k <= 8; ++k)
        if (Program->Slot(k).Text == Image("Axis.bas"))
          held.push_back(k);
      const int recorded = Seq->GetProgNrOfFile(File);
      if (recorded >= 1)
        EXPECT_NE(std::find(held.begin(), held.end(), recorded), held.end()) << "recorded for slot " << recorded;
      else
        EXPECT_TRUE(held.empty()) << "the program is in slot " << held.front() << " but not recorded";
      if (c.Kind == e2e::SSweepCase::Clean) {
        EXPECT_TRUE(Result);
      }
      // What the drive refused is said; a program left in two slots is named as such.
      if (!Result && !held.empty()) {
        EXPECT_FALSE(Failure.empty()) << "a refusal passed in silence";
      }
      if (held.size() > 1) {
        EXPECT_TRUE(Failure.rfind(platform::LoadString(18683, {"P3", "P1", "P1"}), 0) == 0 ||
                    Failure.rfind(platform::LoadString(18689, {"P3", "P1", "P3"}), 0) == 0)
          << Failure;
      }
    };
  }
  std::string File;
  bool Result = false;
};

TEST_F(EditorDriveSweep, FailureSweepOfAMoveToAFreeSlot)
{
  e2e::CFailureSweep sweep(*Link.Drive);
  Attach(sweep, [this](CProgSeqVX5& seq) { return editor::MoveProgramToSlot(seq, File, 3, Failure); });
  sweep.SweepRequests();
}

TEST_F(EditorDriveSweep, FailureSweepOfAMoveOntoAnotherProgram)
{
  e2e::CFailureSweep sweep(*Link.Drive);
  Attach(sweep, [this](CProgSeqVX5& seq) { return !editor::MoveProgramToSlot(seq, File, 5, Failure); });
  sweep.SweepRequests();
}

TEST_F(EditorDriveSweep, FailureSweepOfARemoval)
{
  e2e::CFailureSweep sweep(*Link.Drive);
  Attach(sweep, [this](CProgSeqVX5& seq) { return editor::RemoveProgramOfFile(seq, File, Failure); });
  sweep.SweepRequests();
}
