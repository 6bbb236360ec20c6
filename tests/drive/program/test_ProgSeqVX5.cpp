#include <gtest/gtest.h>

#include <algorithm>

#include "FailureSweep.h"
#include "ProgSeqFixture.h"

namespace {

std::string Image(const std::string& name, const std::string& stamp, int lines)
{
  std::string text = "REM <File: " + name + "," + stamp + ">\n";
  for (int i = 0; i < lines; ++i)
    text += "A=" + std::to_string(i) + "\n";
  return text;
}

// Text of exactly size bytes, with a header.
std::string Sized(const std::string& name, size_t size)
{
  std::string text = "REM <" + name + ",1>\n";
  text.resize(size, 'X');
  return text;
}

using ProgSeq = ProgSeqFixture;

TEST_F(ProgSeq, DownloadStoresIntoTheLaidOutSlotAndKeepsTheFileListInStep)
{
  CProgSeqVX5& seq = Make();
  const std::string axis = WriteFile("Axis/Axis.bas", "A=1\n");
  const std::string image = Image("Axis.bas", "2026-12-01 10:00", 20);

  // The editor's download: a suggestion for a new file, prepare, mark as waiting, store.
  EXPECT_EQ(seq.GetProgNrOfFile(axis), -1);
  EXPECT_EQ(seq.SlotOfProgNr(-1), 1);
  ASSERT_EQ(seq.PrepareDownload(1, image), 0);
  seq.SetFileProgNr(axis, -101);
  CProgFile* entry = Files()->FindProgBySlot(1);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetFileName(), "Axis.bas");
  EXPECT_EQ(entry->GetFileNameRaw(), "Axis\\Axis.bas");
  EXPECT_TRUE(seq.IsCurrentProgramFile(axis));
  Events.clear();
  int ListEvents = 0;
  Files()->Register([](void* c, eNotify e) { *static_cast<int*>(c) += e == eNotifyProgFilesChanged; }, &ListEvents);
  ASSERT_TRUE(seq.StoreProgram(0));
  EXPECT_EQ(Program->Slot(1).Start, 0);
  EXPECT_EQ(Program->Slot(1).Text, image);
  EXPECT_EQ(entry->GetProgNr(), 1);
  EXPECT_EQ(entry->GetTimeStamp(), "2026-12-01 10:00");
  EXPECT_EQ(seq.GetCurrentProgram(), 1);
  EXPECT_NE(std::find(Events.begin(), Events.end(), eNotifyProgramSelected), Events.end());
  EXPECT_EQ(ListEvents, 1);

  // The next free slot is suggested; slot 3 starts behind slot 1, rounded to 64 plus the gap.
  EXPECT_EQ(seq.GetProgNrOfFile(WriteFile("Lift.bas", "")), -2);
  const std::string lift = Image("Lift.bas", "2026-12-02 11:00", 5);
  ASSERT_EQ(seq.PrepareDownload(3, lift), 0);
  ASSERT_TRUE(seq.StoreProgram(3));
  EXPECT_EQ(Program->Slot(3).Start, 128 + (image.size() / 64) * 64);

  // A fresh object reads the table back from the drive and leaves the drive's program current.
  Seq.reset();
  CProgSeqVX5& again = Make();
  EXPECT_EQ(again.ReadProgramTable(), 2);
  std::string text, info;
  ASSERT_TRUE(again.GetProgramText(3, text, info));
  EXPECT_EQ(text, lift);
  EXPECT_EQ(info, "Lift.bas,2026-12-02 11:00");
  EXPECT_FALSE(again.GetProgramText(2, text, info));
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(again.GetCurrentProgram(), 3);
  EXPECT_EQ(Program->Current(), 3);
}

TEST_F(ProgSeq, AProgramThatDoesNotFitRelocatesEveryProgram)
{
  Program->Preload(1, 0, Sized("one", 1000));
  Program->Preload(4, 1500, Sized("four", 300));
  CProgSeqVX5& seq = Make();
  ASSERT_EQ(seq.PrepareDownload(3, Sized("three", 500)), 0);
  ASSERT_TRUE(seq.StoreProgram(3));
  EXPECT_EQ(Program->Slot(1).Start, 0);
  EXPECT_EQ(Program->Slot(3).Start, 1088);
  EXPECT_EQ(Program->Slot(4).Start, 1664);
  EXPECT_EQ(Program->Slot(4).Text, Sized("four", 300));
  EXPECT_EQ(Program->Slot(3).Text, Sized("three", 500));

  // A program that fits stays where the layout puts it; storing into a used slot keeps its start.
  ASSERT_EQ(seq.PrepareDownload(4, Sized("four", 200)), 0);
  ASSERT_TRUE(seq.StoreProgram(4));
  EXPECT_EQ(Program->Slot(4).Start, 1664);
}

// A program that grows in slot 1 moves the two behind it up; the drive refuses a store part way.
class Relocation : public ProgSeqFixture
{
protected:
  void SetUp() override
  {
    ProgSeqFixture::SetUp();
    Program->Preload(1, 0, One);
    Program->Preload(2, 1088, Two);
    Program->Preload(3, 1664, Three);
  }
  const std::string One = Sized("one", 1000);
  const std::string Two = Sized("two", 500);
  const std::string Three = Sized("three", 500);
  const std::string Grown = Sized("grown", 2000);
};

TEST_F(Relocation, AFailurePartWayLeavesEveryProgramWhole)
{
  CProgSeqVX5& seq = Make();
  seq.SetFileProgNr(WriteFile("One.bas", ""), -101);
  ASSERT_EQ(seq.PrepareDownload(1, Grown), 0);
  Program->RefuseStoresAfter(1);
  EXPECT_FALSE(seq.StoreProgram(1));
  // Each program lies either at its old place or at its new one, whole.
  EXPECT_EQ(Program->Slot(1).Text, One);
  EXPECT_EQ(Program->Slot(2).Text, Two);
  EXPECT_EQ(Program->Slot(3).Text, Three);
  EXPECT_EQ(Files()->FindProgBySlot(1)->GetProgNr(), -101) << "not marked as stored";
  std::string message;
  seq.TakeMessage(message);
  EXPECT_EQ(message, "Moving the programs failed; every program is intact");
  // The table was read again: what the object holds is what the drive holds.
  std::string text, info;
  ASSERT_TRUE(seq.GetProgramText(3, text, info));
  EXPECT_EQ(text, Three);

  // Once the drive takes every store the same download goes through.
  Program->RefuseStoresAfter(-1);
  ASSERT_EQ(seq.PrepareDownload(1, Grown), 0);
  ASSERT_TRUE(seq.StoreProgram(1));
  EXPECT_EQ(Program->Slot(1).Text, Grown);
  EXPECT_EQ(Program->Slot(2).Start, 2112);
  EXPECT_EQ(Program->Slot(2).Text, Two);
  EXPECT_EQ(Program->Slot(3).Start, 2112 + 128 + 448);
  EXPECT_EQ(Program->Slot(3).Text, Three);
  EXPECT_EQ(Files()->FindProgBySlot(1)->GetProgNr(), 1);
}

TEST_F(Relocation, TheUserLearnsWhichProgramsAreDamaged)
{
  CProgSeqVX5& seq = Make();
  ASSERT_EQ(seq.PrepareDownload(1, Grown), 0);
  // The drive refuses the second store and from then on every start address as well: the
  // program whose start was just written cannot be pointed back.
  Program->RefuseStoresAfter(1, true);
  EXPECT_FALSE(seq.StoreProgram(1));
  EXPECT_NE(Program->Slot(2).Text, Two);
  std::string message;
  seq.TakeMessage(message);
  EXPECT_EQ(message, "Moving the programs failed; damaged in the drive: P2 (two)");
}

// On a slow drive the selection of slot 2 has not finished when the wait ends, and the text
// buffer still holds slot 1's program: that is not slot 2's program, and a relocation never
// writes it into slot 2.
TEST_F(Relocation, ASelectionTheDriveDidNotFinishReadsNothingAndMovesNothing)
{
  CProgSeqVX5& seq = Make();
  Program->SetStuckSelecting(2);
  EXPECT_FALSE(seq.SelectProgram(2));
  EXPECT_EQ(seq.GetCurrentProgram(), 0);
  EXPECT_EQ(seq.ReadProgramTable(), 2);
  std::string text, info;
  EXPECT_FALSE(seq.GetProgramText(2, text, info));
  ASSERT_TRUE(seq.GetProgramText(3, text, info));
  EXPECT_EQ(text, Three);

  EXPECT_EQ(seq.PrepareDownload(2, Sized("two", 100)), -2) << "the image could be overwritten";
  ASSERT_EQ(seq.PrepareDownload(1, Grown), 0);
  EXPECT_FALSE(seq.StoreProgram(1));
  EXPECT_EQ(Program->Slot(1).Text, One);
  EXPECT_EQ(Program->Slot(2).Start, 1088);
  EXPECT_EQ(Program->Slot(2).Text, Two);
  EXPECT_EQ(Program->Slot(3).Text, Three);
  std::string message;
  seq.TakeMessage(message);
  EXPECT_EQ(message, "P2 is not read from the drive; nothing was moved");

  // A halt the drive does not confirm gives no position.
  Program->SetStuckSelecting(0);
  ASSERT_TRUE(seq.SelectProgram(3));
  ASSERT_TRUE(seq.Run());
  Link.Drive->OnRead(0x3001, 4, [] { return e2e::SSdoReply::Value(e2e::CScriptedVX5::Bytes(4, 1)); });
  EXPECT_EQ(seq.Pause(), -1);
}

TEST_F(Relocation, TheMemoryNeededIsWhatTheDriveHolds)
{
  // No image file in the program folder speaks for these programs: the drive's table does.
  Program->Preload(2, 1088, Sized("two", 7000));
  Program->Preload(3, 8192, Sized("three", 7000));
  CProgSeqVX5& seq = Make();
  ASSERT_EQ(seq.PrepareDownload(1, Sized("grown", 3000)), 0);
  EXPECT_FALSE(seq.StoreProgram(1));
  EXPECT_EQ(Program->Slot(1).Text, One);
  EXPECT_EQ(Program->Slot(2).Start, 1088);
  EXPECT_EQ(Program->Slot(2).Text, Sized("two", 7000));
  EXPECT_EQ(Program->Slot(3).Start, 8192);
  EXPECT_EQ(Program->Slot(3).Text, Sized("three", 7000));
  std::string message;
  seq.TakeMessage(message);
  // 3072 + 128 + 6976 for slot 3's start, then its 7000 bytes.
  EXPECT_EQ(message, "Program memory full: 17176Byte, Max=16127Byte; nothing was moved");
}

// A download with its store, every request of it refused or never answered: a program counts
// as stored only when the drive holds it, and every program the drive held before is either
// whole (at its old place or its new one) or named as damaged.
class StoreSweep : public Relocation
{
protected:
  // Each run starts from the drive of SetUp and a file list with the file waiting for slot.
  void Attach(e2e::CFailureSweep& sweep, int slot, const std::string& image)
  {
    File = WriteFile("Axis.bas", "");
    sweep.Reset = [this, slot] {
      ResetPrograms({{1, 0, One}, {2, 1088, Two}, {3, 1664, Three}});
      Make().SetFileProgNr(File, -100 - slot);
      Stored = false;
      Message.clear();
    };
    sweep.Run = [this, slot, image](const e2e::SSweepCase&) {
      Stored = Seq->PrepareDownload(slot, image) == 0 && Seq->StoreProgram(slot);
      Seq->TakeMessage(Message);
    };
    sweep.Check = [this, slot, image](const e2e::SSweepCase& c) {
      const std::string before[] = {One, Two, Three};
      for (int k = 1; k <= 8; ++k) {
        const std::string now = Program->Slot(k).Text;
        const std::string old = k <= 3 ? before[k - 1] : std::string();
        if (Stored) {
          EXPECT_EQ(now, k == slot ? image : old) << k;
        } else if (now != old && !(k == slot && now == image)) {
          EXPECT_NE(Message.find("P" + std::to_string(k)), std::string::npos) << k << " damaged unnamed: " << Message;
        }
      }
      const CProgFile* entry = Files()->GetProgCount() == 1 ? Files()->GetProg(0) : nullptr;
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->GetProgNr(), Stored ? slot : -100 - slot) << "recorded as the drive holds it";
      if (c.Kind == e2e::SSweepCase::Clean) {
        EXPECT_TRUE(Stored) << Message;
      }
    };
  }
  std::string File;
  bool Stored = false;
  std::string Message;
};

TEST_F(StoreSweep, FailureSweepOfAStoreIntoAFreeSlot)
{
  e2e::CFailureSweep sweep(*Link.Drive);
  Attach(sweep, 4, Sized("four", 300));
  sweep.SweepRequests();
}

TEST_F(StoreSweep, FailureSweepOfAStoreThatMovesThePrograms)
{
  e2e::CFailureSweep sweep(*Link.Drive);
  Attach(sweep, 1, Grown);
  sweep.SweepRequests();
}

// Reading the table (a selection of every slot) with each request refused or never answered:
// a slot is either read as the drive holds it or not read, never given another slot's text; the
// drive's programs stay as they were. The auto-start write alike: true only when the drive took it.
TEST_F(StoreSweep, FailureSweepOfTheTableReadAndTheAutoStart)
{
  e2e::CFailureSweep sweep(*Link.Drive);
  int count = 0;
  bool autoStart = false;
  sweep.Reset = [this] {
    ResetPrograms({{1, 0, One}, {2, 1088, Two}, {3, 1664, Three}});
    Make().SetFileProgNr(WriteFile("Two.bas", ""), 2);
  };
  sweep.Run = [&](const e2e::SSweepCase&) {
    count = Seq->ReadProgramTable();
    autoStart = Seq->SetAutoStartProgram(Folder + "Two.bas");
  };
  sweep.Check = [&](const e2e::SSweepCase& c) {
    const std::string before[] = {One, Two, Three};
    int read = 0;
    for (int k = 1; k <= 8; ++k) {
      EXPECT_EQ(Program->Slot(k).Text, k <= 3 ? before[k - 1] : std::string()) << k;
      std::string text, info;
      if (Seq->GetProgramText(k, text, info)) {
        ++read;
        EXPECT_EQ(text, Program->Slot(k).Text) << "slot " << k << " read as another's program";
      }
    }
    if (count >= 0) {
      EXPECT_EQ(count, read);
    }
    EXPECT_EQ(Program->AutoStart(), autoStart ? 2 : 0);
    if (c.Kind == e2e::SSweepCase::Clean) {
      EXPECT_EQ(count, 3);
      EXPECT_TRUE(autoStart);
    }
  };
  sweep.SweepRequests();
}

// Clearing the program memory (each slot selected, then deleted) with each request refused or
// never answered: every program the drive still holds is whole and keeps its file's record of
// the slot; a file records no slot the drive has emptied.
TEST_F(StoreSweep, FailureSweepOfClearingTheProgramMemory)
{
  e2e::CFailureSweep sweep(*Link.Drive);
  sweep.Reset = [this] {
    ResetPrograms({{1, 0, One}, {2, 1088, Two}, {3, 1664, Three}});
    Make();
    Seq->SetFileProgNr(WriteFile("One.bas", ""), 1);
    Seq->SetFileProgNr(WriteFile("Two.bas", ""), 2);
    Seq->SetFileProgNr(WriteFile("Three.bas", ""), 3);
  };
  sweep.Run = [this](const e2e::SSweepCase&) { Seq->ClearProgramMemory(); };
  sweep.Check = [this](const e2e::SSweepCase& c) {
    const std::string before[] = {One, Two, Three};
    std::string message;
    Seq->TakeMessage(message);
    for (int k = 1; k <= 8; ++k) {
      const bool held = Program->Slot(k).Start != 0xFFFF;
      if (held) {
        EXPECT_NE(message.find("P" + std::to_string(k)), std::string::npos) << "kept unsaid: " << k << " " << message;
      }
      if (held) {
        EXPECT_EQ(Program->Slot(k).Text, k <= 3 ? before[k - 1] : std::string()) << k;
      }
      int records = 0;
      for (unsigned i = 0; i < Files()->GetProgCount(); ++i)
        records += Files()->GetProg(i)->GetProgNr() == k ? 1 : 0;
      EXPECT_EQ(records, held ? 1 : 0) << "slot " << k << " recorded unlike the drive";
      if (c.Kind == e2e::SSweepCase::Clean) {
        EXPECT_FALSE(held) << k;
      }
    }
  };
  sweep.SweepRequests();
}

// The unlock with a key and the erase (the key, then 0), and the erase without a key (0 alone),
// each request refused or never answered: the memory counts as locked exactly when the drive
// keeps it locked, and a file keeps its record of the slot while the drive holds the program.
TEST_F(StoreSweep, FailureSweepOfTheUnlockAndTheErase)
{
  constexpr uint32_t kKey = 0x12345678;
  for (const bool withKey : {true, false}) {
    SCOPED_TRACE(withKey ? "key and erase" : "erase without a key");
    e2e::CFailureSweep sweep(*Link.Drive);
    sweep.Reset = [this, withKey] {
      ResetPrograms({{1, 0, One}});
      Make();
      Seq->SetFileProgNr(WriteFile("One.bas", ""), 1);
      Seq->SetKeyPrompt([](uint32_t& key, bool& erase, bool&) {
        key = kKey;
        erase = false;
        return true;
      });
      ASSERT_TRUE(Seq->LockProgramMemory());
      Seq->SetKeyPrompt([withKey](uint32_t& key, bool& erase, bool&) {
        key = withKey ? kKey : 0;
        erase = true;
        return true;
      });
    };
    sweep.Run = [this](const e2e::SSweepCase&) { Seq->UnlockProgramMemory(); };
    sweep.Check = [this](const e2e::SSweepCase& c) {
      std::string message;
      Seq->TakeMessage(message);
      if (Program->Locked()) {
        EXPECT_FALSE(message.empty()) << "a memory the drive keeps locked passes for unlocked";
      }
      EXPECT_EQ(Seq->IsProgramMemoryLocked(), Program->Locked());
      const CProgFile* entry = Files()->GetProgCount() == 1 ? Files()->GetProg(0) : nullptr;
      ASSERT_NE(entry, nullptr);
      if (Program->Slot(1).Start != 0xFFFF) {
        EXPECT_EQ(entry->GetProgNr(), 1) << "the record of a program the drive still holds is gone";
      }
      if (c.Kind == e2e::SSweepCase::Clean) {
        EXPECT_FALSE(Program->Locked());
      }
    };
    sweep.SweepRequests();
  }
}

TEST_F(ProgSeq, NothingCountsAsDoneBeforeTheInterpreterConfirmsIt)
{
  Program->Preload(1, 0, Image("Run.bas", "1", 6));
  CProgSeqVX5& seq = Make();
  seq.SetFileProgNr(WriteFile("Lift.bas", ""), -102);
  ASSERT_EQ(seq.PrepareDownload(2, Image("Lift.bas", "2", 3)), 0);

  // Storing that never ends is no stored program.
  Program->SetStuckStoring(true);
  EXPECT_FALSE(seq.StoreProgram(2));
  EXPECT_EQ(Files()->FindProgBySlot(2)->GetProgNr(), -102);
  EXPECT_EQ(Files()->FindProgBySlot(2)->GetTimeStamp(), "");
  Program->SetStuckStoring(false);

  // An interpreter that keeps running has not stopped.
  ASSERT_TRUE(seq.SelectProgram(1));
  ASSERT_TRUE(seq.Run());
  Link.Drive->OnRead(0x3001, 4, [] { return e2e::SSdoReply::Value(e2e::CScriptedVX5::Bytes(4, 1)); });
  EXPECT_FALSE(seq.Stop());
}

TEST_F(ProgSeq, AWaitingFileGetsOnlyTheProgramPreparedForIt)
{
  const std::string one = Image("One.bas", "2026-01-01 08:00", 3);
  Program->Preload(1, 0, one);
  CProgSeqVX5& seq = Make();
  ASSERT_EQ(seq.ReadProgramTable(), 1);
  const std::string lift = Image("Lift.bas", "2026-12-02 11:00", 5);
  ASSERT_EQ(seq.PrepareDownload(3, lift), 0);
  seq.SetFileProgNr(WriteFile("Lift.bas", ""), -103);
  CProgFile* liftEntry = Files()->FindProgBySlot(3);
  ASSERT_NE(liftEntry, nullptr);

  // A selection drops the prepared program: the drive's current one never takes its place.
  ASSERT_TRUE(seq.SelectProgram(1));
  for (int slot : {0, 3})
    EXPECT_FALSE(seq.StoreProgram(slot)) << slot;
  EXPECT_EQ(Program->Slot(3).Start, 0xFFFF);
  EXPECT_EQ(liftEntry->GetProgNr(), -103);
  EXPECT_EQ(liftEntry->GetTimeStamp(), "");

  // Prepared again, a download for another slot stores it first, but never into a second
  // file's waiting slot.
  ASSERT_EQ(seq.PrepareDownload(3, lift), 0);
  seq.SetFileProgNr(WriteFile("Axis.bas", ""), -105);
  CProgFile* axisEntry = Files()->FindProgBySlot(5);
  ASSERT_NE(axisEntry, nullptr);
  ASSERT_EQ(seq.PrepareDownload(2, Image("Two.bas", "2026-12-03 12:00", 2)), 0);
  EXPECT_EQ(Program->Slot(3).Text, lift);
  EXPECT_EQ(liftEntry->GetProgNr(), 3);
  EXPECT_EQ(liftEntry->GetTimeStamp(), "2026-12-02 11:00");
  EXPECT_EQ(Program->Slot(5).Start, 0xFFFF);
  EXPECT_EQ(axisEntry->GetProgNr(), -105);
  EXPECT_EQ(axisEntry->GetTimeStamp(), "");

  // Without a waiting file the current program is copied into a free slot (moving a program).
  ASSERT_TRUE(seq.SelectProgram(1));
  ASSERT_TRUE(seq.StoreProgram(6));
  EXPECT_EQ(Program->Slot(6).Text, one);
  EXPECT_EQ(Program->Slot(1).Text, one);
}

TEST_F(ProgSeq, RefusedDownloads)
{
  Program->SetMaxSize(100);
  CProgSeqVX5& seq = Make();
  EXPECT_EQ(seq.GetMaxProgramSize(), 100);
  EXPECT_EQ(seq.PrepareDownload(9, Sized("x", 10)), -8);
  EXPECT_EQ(seq.PrepareDownload(1, ""), -1);
  EXPECT_EQ(seq.PrepareDownload(1, Sized("x", 100)), 0);
  EXPECT_EQ(seq.PrepareDownload(1, Sized("x", 101)), -6);
  std::string message;
  seq.TakeMessage(message);
  EXPECT_EQ(message, "Len=101Byte, Max=100Byte");
  seq.TakeMessage(message);
  EXPECT_TRUE(message.empty());
  // Nothing pending and no current program: nothing to store.
  EXPECT_FALSE(seq.StoreProgram(0));

  Seq.reset();
  Program->SetMaxSize(-1);
  EXPECT_EQ(Make().GetMaxProgramSize(), 8192);
}

TEST_F(ProgSeq, RunStepPauseBreakpointVariablesAndStop)
{
  const std::string image = Image("Run.bas", "1", 6);
  Program->Preload(2, 0, image);
  CProgSeqVX5& seq = Make();
  ASSERT_TRUE(seq.SelectProgram(2));
  EXPECT_FALSE(seq.SelectProgram(5));
  EXPECT_EQ(seq.GetCurrentProgram(), 0);
  ASSERT_TRUE(seq.SelectProgram(2));

  const int lineTwo = int(image.find('\n')) + 1;
  const int lineFour = int(image.find("A=2"));
  EXPECT_EQ(seq.SingleStep(), lineTwo);
  EXPECT_EQ(Program->State(), 5);
  ASSERT_TRUE(seq.SetBreakpoint(lineFour));
  ASSERT_TRUE(seq.Run());
  Program->Advance(10);
  EXPECT_EQ(Program->Position(), lineFour);
  EXPECT_EQ(Program->State(), 5);

  // The cyclic reader sees the halted interpreter.
  Events.clear();
  ASSERT_TRUE(Cycle([&] { return seq.GetState() == 2; }));
  EXPECT_TRUE(seq.IsRunning());
  EXPECT_EQ(seq.GetPosition(), lineFour);

  ASSERT_TRUE(seq.ClearBreakpoint());
  ASSERT_TRUE(seq.Run());
  EXPECT_EQ(seq.Pause(), Program->Position());

  EXPECT_TRUE(seq.WriteVariable(25, -7));
  EXPECT_EQ(Program->Variable(25), -7);
  int32_t value = 0;
  EXPECT_TRUE(seq.ReadVariable(25, value));
  EXPECT_EQ(value, -7);
  value = 99;
  EXPECT_FALSE(seq.ReadVariable(26, value));
  EXPECT_EQ(value, 99);

  ASSERT_TRUE(seq.Stop());
  EXPECT_EQ(Program->State(), 0);
  ASSERT_TRUE(Cycle([&] { return seq.GetState() == 0; }));
  EXPECT_FALSE(seq.IsRunning());
  EXPECT_EQ(seq.GetEndReason(), 0);
}

TEST_F(ProgSeq, WritesStayOutOfTheObjectLogAndTheKeyOutOfTheHistory)
{
  CProgSeqVX5& seq = Make();
  uint32_t prompted = 0x12345678;
  bool erase = false;
  seq.SetKeyPrompt([&](uint32_t& key, bool& eraseOut, bool&) {
    key = prompted;
    eraseOut = erase;
    return true;
  });
  // The drive's description, with the family's program text buffer at 0x3001.7.
  const std::string description = Folder + "drive.xdc";
  std::filesystem::copy_file(e2e::DefaultXdc(), description);
  ASSERT_TRUE(CANopen->GetObjDictn()->LoadDescription(description));
  ASSERT_TRUE(CANopen->GetObjDictn()->ObjectExists(0x3003, 0));
  protocol::SHistoryRecord record;
  while (Link.Prot->GetCommunicationHistory(record)) {
  }
  const std::string image = Image("Quiet.bas", "1", 3);
  ASSERT_EQ(seq.PrepareDownload(1, image), 0);
  ASSERT_TRUE(seq.StoreProgram(1));
  EXPECT_EQ(Program->Slot(1).Text, image);
  ASSERT_TRUE(seq.LockProgramMemory());
  EXPECT_TRUE(Program->Locked());
  EXPECT_TRUE(Device->Modified);
  EXPECT_TRUE(seq.IsProgramMemoryLocked());
  EXPECT_EQ(seq.ReadProgramTable(), -1);

  int records = 0;
  while (Link.Prot->GetCommunicationHistory(record)) {
    ++records;
    EXPECT_EQ(record.frames.find("78 56 34 12"), std::string::npos) << record.frames;
  }
  EXPECT_GT(records, 0);
  for (const std::string& line : Log()) {
    EXPECT_EQ(line.find("3001"), std::string::npos) << line;
    EXPECT_EQ(line.find("3003"), std::string::npos) << line;
  }
  // The dictionary's copy never holds the key, so neither the object browser nor an exported
  // device file shows it.
  EXPECT_NE(CANopen->GetObjDictn()->FindObject(0x3003, 0)->Value, 0x12345678);
  const std::string xdc = Folder + "export.xdc";
  ASSERT_TRUE(CANopen->GetObjDictn()->WriteXdc(xdc));
  std::ifstream exported(xdc);
  const std::string content((std::istreambuf_iterator<char>(exported)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content.find("305419896"), std::string::npos);
  EXPECT_EQ(content.find("12345678"), std::string::npos);

  // Key and erase both: the key, then 0; the file list stays.
  seq.SetFileProgNr(WriteFile("Quiet.bas", ""), 1);
  erase = true;
  Link.Drive->ClearRequests();
  seq.UnlockProgramMemory();
  std::vector<int64_t> keys;
  for (const auto& [index, sub, value] : Link.Drive->Writes())
    if (index == 0x3003)
      keys.push_back(value);
  EXPECT_EQ(keys, (std::vector<int64_t>{0x12345678, 0}));
  EXPECT_EQ(Files()->GetProg(0)->GetProgNr(), 1);
  EXPECT_FALSE(Program->Locked());
  EXPECT_FALSE(seq.IsProgramMemoryLocked());
  erase = false;

  // Erasing without the key: the drive forgets every program, the list every slot.
  ASSERT_TRUE(seq.LockProgramMemory());
  prompted = 0;
  erase = true;
  seq.UnlockProgramMemory();
  EXPECT_FALSE(Program->Locked());
  EXPECT_EQ(Program->Slot(1).Start, 0xFFFF);
  EXPECT_EQ(Files()->GetProg(0)->GetProgNr(), 0);
  EXPECT_TRUE(Files()->GetProg(0)->GetFileName().empty());

  // One pause however deep the operations nest, and the log back on afterwards.
  const std::vector<bool>& calls = CANopen->LogSwitches;
  ASSERT_FALSE(calls.empty());
  for (size_t i = 0; i < calls.size(); ++i)
    EXPECT_EQ(calls[i], i % 2 == 1) << i;
  EXPECT_TRUE(calls.back());
  CANopen->GetObjDictn()->SetObjectByRef({0x3002, 0, 5, 0, 8}, 1);
  bool logged = false;
  for (const std::string& line : Log())
    logged = logged || line.find("3002") != std::string::npos;
  EXPECT_TRUE(logged);
}

// Lock and unlock tell a cancelled key question (no message) from a key the drive refused (its
// reason), and an unlock whose key the drive took but whose clearing it refused says that the
// lock stays.
TEST_F(ProgSeq, LockAndUnlockTellACancelFromARefusal)
{
  struct SCase
  {
    const char* name;
    bool lock;
    bool answered;       // false: the key question is cancelled
    int refusedWrite;    // the write of 0x3003 refused, counted from 1; 0: none
    bool erase;
    const char* said;    // a part of the message, "" for none
    bool lockedAfter;
  };
  const SCase cases[] = {
    {"lock cancelled", true, false, 0, false, "", false},
    {"lock refused", true, true, 1, false, "0x3003.00", false},
    {"lock taken", true, true, 0, false, "", true},
    {"unlock cancelled", false, false, 0, true, "", true},
    {"unlock key refused", false, true, 1, true, "0x3003.00", true},
    {"unlock clearing refused", false, true, 2, true, "The key was taken, the lock was not cleared", false},
    {"unlock taken", false, true, 0, true, "", false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetPrograms({});
    CProgSeqVX5& seq = Make();
    seq.SetKeyPrompt([](uint32_t& key, bool& erase, bool&) {
      key = 4711;
      erase = false;
      return true;
    });
    if (!c.lock) {
      ASSERT_TRUE(seq.LockProgramMemory());
    }
    seq.SetKeyPrompt([&c](uint32_t& key, bool& erase, bool&) {
      key = 4711;
      erase = c.erase;
      return c.answered;
    });
    int writes = 0;
    Link.Drive->SetFaultHook([&](bool write, uint16_t index, uint8_t) {
      if (!write || index != 0x3003)
        return e2e::CScriptedVX5::eFault::None;
      return ++writes == c.refusedWrite ? e2e::CScriptedVX5::eFault::Refuse : e2e::CScriptedVX5::eFault::None;
    });
    std::string message = "left by an earlier step";
    if (c.lock) {
      EXPECT_EQ(seq.LockProgramMemory(), c.answered && c.refusedWrite == 0);
    } else {
      seq.UnlockProgramMemory();
    }
    Link.Drive->SetFaultHook({});
    seq.TakeMessage(message);
    if (*c.said == '\0') {
      EXPECT_EQ(message, "");
    } else {
      EXPECT_NE(message.find(c.said), std::string::npos) << message;
      EXPECT_NE(message.find(Link.Prot->GetAbortMessage(e2e::kAbortGeneral)), std::string::npos) << message;
    }
    EXPECT_EQ(Program->Locked(), c.lockedAfter);
  }
}

// Clearing the memory names every slot whose program the drive kept.
TEST_F(ProgSeq, AClearTheDriveRefusesNamesTheSlotsItKept)
{
  Program->Preload(2, 0, Image("Two.bas", "1", 2));
  Program->Preload(5, 2048, Image("Five.bas", "1", 2));
  CProgSeqVX5& seq = Make();
  Program->RefuseCommand(7);
  seq.ClearProgramMemory();
  std::string message;
  seq.TakeMessage(message);
  EXPECT_EQ(message.rfind("Not deleted: P2, P5", 0), 0u) << message;
  EXPECT_NE(message.find(Link.Prot->GetAbortMessage(e2e::kAbortNotNow)), std::string::npos) << message;
  Program->RefuseCommand(0);
  seq.ClearProgramMemory();
  seq.TakeMessage(message);
  EXPECT_EQ(message, "");
  EXPECT_EQ(Program->Slot(2).Start, 0xFFFF);
  EXPECT_EQ(Program->Slot(5).Start, 0xFFFF);
}

TEST_F(ProgSeq, DeleteClearAutoStartAndValidate)
{
  Program->Preload(1, 0, Sized("one", 100));
  Program->Preload(2, 256, Sized("two", 100));
  CProgSeqVX5& seq = Make();
  seq.SetFileProgNr(WriteFile("One.bas", ""), 1);
  seq.SetFileProgNr(WriteFile("Two.bas", ""), 2);
  seq.SetFileProgNr(WriteFile("Five.bas", ""), 5);
  ASSERT_TRUE(seq.SetAutoStartProgram(Folder + "Two.bas.out"));
  EXPECT_EQ(Program->AutoStart(), 2);
  EXPECT_EQ(seq.GetAutoStartProgram(), 2);
  ASSERT_TRUE(seq.SetAutoStartProgram(""));
  EXPECT_EQ(Program->AutoStart(), 0);
  // A slot the drive does not have never reaches its one-byte object cut short (258 as 2).
  ASSERT_TRUE(seq.SetAutoStartProgram(Folder + "One.bas"));
  CProgFile* one = Files()->FindProgBySlot(1);
  ASSERT_NE(one, nullptr);
  for (const int32_t progNr : {258, 9, -364}) {
    one->SetProgNr(progNr);
    EXPECT_FALSE(seq.SetAutoStartProgram(Folder + "One.bas")) << progNr;
    EXPECT_EQ(Program->AutoStart(), 1) << progNr;
  }
  one->SetProgNr(1);

  seq.ValidateProgramFiles();
  CProgFile* five = dynamic_cast<CProgFile*>(Files()->FindChild("Prog5", 0));
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(five->GetProgNr(), 0);
  EXPECT_TRUE(five->GetFileName().empty());
  EXPECT_EQ(Files()->FindProgBySlot(2)->GetProgNr(), 2);

  ASSERT_TRUE(seq.SelectProgram(2));
  ASSERT_TRUE(seq.DeleteProgram());
  EXPECT_EQ(Program->Slot(2).Start, 0xFFFF);
  EXPECT_EQ(seq.GetCurrentProgram(), 0);
  CProgFile* two = dynamic_cast<CProgFile*>(Files()->FindChild("Prog2", 0));
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->GetProgNr(), 0);
  EXPECT_TRUE(two->GetFileName().empty());

  seq.ClearProgramMemory();
  EXPECT_EQ(Program->Slot(1).Start, 0xFFFF);
  EXPECT_EQ(seq.ReadProgramTable(), 0);
  EXPECT_EQ(Program->Current(), 0);
}

TEST_F(ProgSeq, FileQueriesAndTheMemoryEstimate)
{
  CProgSeqVX5& seq = Make();
  EXPECT_EQ(seq.GetSourceExtension(), ".bas");
  EXPECT_EQ(seq.GetState(), 0);
  EXPECT_EQ(seq.GetEndReason(), 3);
  EXPECT_EQ(seq.GetRunErrorCode(), -1);
  EXPECT_EQ(seq.GetLanguageLevel(), 1);

  // An image file stands for its source; entries are named after their slot.
  const std::string out = WriteFile("Axis.bas.out", std::string(1000, 'x'));
  WriteFile("Axis.bas", "");
  seq.SetFileProgNr(out, -102);
  CProgFile* p2 = dynamic_cast<CProgFile*>(Files()->FindChild("Prog2", 0));
  ASSERT_NE(p2, nullptr);
  EXPECT_EQ(p2->GetFileName(), "Axis.bas");
  EXPECT_EQ(p2->GetFileNameRaw(), "Axis.bas");
  EXPECT_EQ(p2->GetProgNr(), -102);
  EXPECT_TRUE(seq.IsCurrentProgramFile(out));
  seq.SetFileProgNr(Folder + "Axis.bas", 2);
  EXPECT_EQ(p2->GetFileName(), "Axis.bas");
  EXPECT_EQ(p2->GetProgNr(), 2);
  EXPECT_FALSE(seq.IsCurrentProgramFile(out));

  // A file that does not exist and is not listed changes nothing.
  Events.clear();
  seq.SetFileProgNr(Folder + "Missing.bas", 3);
  EXPECT_EQ(Files()->GetProgCount(), 1u);
  EXPECT_TRUE(Events.empty());

  // A source outside the program folder has no path relative to it.
  std::string outside = (std::filesystem::temp_directory_path() / "ks_progseq_outside_XXXXXX").string();
  ASSERT_NE(mkdtemp(outside.data()), nullptr);
  std::ofstream(outside + "/Far.bas") << "";
  seq.SetFileProgNr(outside + "/Far.bas", -103);
  std::filesystem::remove_all(outside);
  CProgFile* p3 = dynamic_cast<CProgFile*>(Files()->FindChild("Prog3", 0));
  ASSERT_NE(p3, nullptr);
  EXPECT_EQ(p3->GetFileName(), "Far.bas");
  EXPECT_TRUE(p3->GetFileNameRaw().empty());

  // A source whose name could not be stored on every system is not listed.
  std::string message;
  seq.SetFileProgNr(WriteFile("Axis:2.bas", ""), -104);
  EXPECT_EQ(Files()->FindChild("Prog4", 0), nullptr);
  seq.TakeMessage(message);
  EXPECT_EQ(message, "Invalid program file name: 'Axis:2.bas'");

  // Every image but the last rounded down to 64 bytes plus the gap; missing ones count 0.
  WriteFile("Sub/Lift.bas.out", std::string(70, 'y'));
  CProgFile* p4 = Files()->GetOrAddProg(4);
  p4->SetFileNameRaw("Sub\\Lift.bas");
  p4->SetProgNr(4);
  Files()->Sort();
  int max = 0;
  EXPECT_EQ(seq.GetRequiredMemory(max), (960 + 128) + 0 + 70);
  EXPECT_EQ(max, 16127);

  // A name from the settings file that could lead out of the folder is refused with a message.
  CProgFile* p5 = Files()->GetOrAddProg(5);
  p5->SetFileNameRaw("../../etc/passwd");
  p5->SetProgNr(5);
  Files()->Sort();
  EXPECT_EQ(seq.GetRequiredMemory(max), (960 + 128) + 0 + (64 + 128));
  seq.TakeMessage(message);
  EXPECT_EQ(message, "DriveSettings.xml: Invalid program file name: '../../etc/passwd'");

  struct SCase {
    int ProgNr;
    int Slot;
  };
  for (const SCase c : {SCase{3, 3}, SCase{0, 1}, SCase{-105, 5}, SCase{-100, 1}, SCase{-10, 1}, SCase{-9, 9},
                        SCase{-2, 2}})
    EXPECT_EQ(seq.SlotOfProgNr(c.ProgNr), c.Slot) << c.ProgNr;
}

// What the cyclic reader hands over, one entry at a time, as the interpreter's objects change.
TEST_F(ProgSeq, ObservationOfTheInterpreter)
{
  Program->Preload(1, 0, Image("Watch.bas", "1", 6));
  CProgSeqVX5& seq = Make();
  auto update = [&](int index, int sub, int64_t value) {
    SObjEntry entry;
    entry.Index = index;
    entry.SubIndex = sub;
    entry.Value = value;
    CProgSeqVX5::OnObjectUpdate(&seq, &entry);
  };
  auto count = [&](eNotify e) { return std::count(Events.begin(), Events.end(), e); };
  Events.clear();
  update(0x3002, 1, 2);
  update(0x3001, 5, 7);
  EXPECT_TRUE(Events.empty());

  update(0x3001, 2, 1);
  EXPECT_EQ(seq.GetCurrentProgram(), 1);
  update(0x3001, 2, 9);
  EXPECT_EQ(seq.GetCurrentProgram(), 0);
  EXPECT_EQ(count(eNotifyProgramSelected), 2);

  // A run: one start, however often the running state is seen; the end: one stop, whose end
  // reason is read from the drive. (Values the object reads themselves bring reach the
  // observation as well, as the cyclic reader's would.)
  ASSERT_TRUE(seq.SelectProgram(1));
  Events.clear();
  ASSERT_TRUE(seq.Run());
  update(0x3001, 4, 4);
  update(0x3001, 4, 4);
  EXPECT_EQ(count(eNotifyProgramStarted), 1);
  EXPECT_EQ(seq.GetState(), 1);
  Program->Advance(100);
  Link.Drive->ClearRequests();
  update(0x3001, 4, 0);
  EXPECT_EQ(count(eNotifyProgramStopped), 1);
  EXPECT_EQ(seq.GetState(), 0);
  int endReads = 0;
  for (const auto& r : Link.Drive->Requests())
    endReads += !r.Write && r.Index == 0x3001 && r.SubIndex == 8;
  EXPECT_EQ(endReads, 1);
  EXPECT_EQ(seq.GetEndReason(), 0);
  EXPECT_EQ(count(eNotifyProgramError), 1);  // the end reason that read brought
  update(0x3001, 8, 2);
  EXPECT_EQ(seq.GetEndReason(), 2);
  EXPECT_EQ(count(eNotifyProgramError), 2);

  // A position arriving within 200 ms of a single step keeps the step's position.
  const int stepped = seq.SingleStep();
  ASSERT_GT(stepped, 0);
  update(0x3001, 4, 5);
  const int shown = seq.GetPosition();
  Events.clear();
  update(0x3001, 3, shown + 40);
  EXPECT_EQ(seq.GetPosition(), shown);
  EXPECT_EQ(count(eNotifyProgramPosition), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  update(0x3001, 3, shown + 40);
  EXPECT_EQ(seq.GetPosition(), shown + 40);
  EXPECT_EQ(count(eNotifyProgramPosition), 1);
}

TEST_F(ProgSeq, LanguageLevelAndCallStackFromTheObjectsTheDictionaryKnows)
{
  CProgSeqVX5& seq = Make();
  IObjDictn* dictn = CANopen->GetObjDictn();
  EXPECT_EQ(seq.GetLanguageLevel(), 1);
  EXPECT_EQ(seq.GetCallStackEntry(0), 0);
  dictn->GetOrAddObject({0x2322, 0, 5, 0, 255});
  EXPECT_EQ(seq.GetLanguageLevel(), 1);
  dictn->GetOrAddObject({0x3006, 0, 5, 0, 255});
  EXPECT_EQ(seq.GetLanguageLevel(), 3);
  Link.Drive->OnRead(0x3006, 0, [] { return e2e::SSdoReply::Value(e2e::CScriptedVX5::Bytes(2, 1)); });
  EXPECT_EQ(seq.GetCallStackEntry(0), 2);
  EXPECT_EQ(seq.GetCallStackEntry(1), 0);
}

TEST(ProgSeqHeader, ImageHeaders)
{
  struct SCase {
    const char* Text;
    bool Ok;
    const char* Name;
    const char* Stamp;
  };
  const SCase cases[] = {
    {"REM <File: Axis.bas,2026-12-01 10:00>\nA=1\n", true, "Axis.bas", "2026-12-01 10:00"},
    {"REM <Axis.bas,2026-12-01 10:00>\nA=1\n", true, "Axis.bas", "2026-12-01 10:00"},
    {"REM <File: Axis.bas,a,b>", true, "Axis.bas", "a,b"},
    {"REM <File: Axis.bas>\n", false, "", ""},
    {"REM <x,y", false, "", ""},
    {"A=1\nREM <Axis.bas,1>", false, "", ""},
    {"", false, "", ""},
  };
  for (const SCase& c : cases) {
    std::string name, stamp;
    EXPECT_EQ(CProgSeqVX5::ParseImageHeader(c.Text, name, stamp), c.Ok) << c.Text;
    EXPECT_EQ(name, c.Name) << c.Text;
    EXPECT_EQ(stamp, c.Stamp) << c.Text;
  }
}

}  // namespace
