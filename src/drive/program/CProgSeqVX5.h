#pragma once
// The program memory and BASIC interpreter of one VX5 drive (objects 0x3000 to 0x3006): the
// drive's slot table, storing with the memory layout rule and relocation, selecting, running,
// halting, stepping and stopping the current program, variables, the memory lock, and the
// observation of the interpreter's state through the dictionary's cyclic reader. Keeps the
// drive's program file list in step. Main thread only.
//
// While it writes to the drive the CANopen terminal's object log is paused (one scoped pause
// however deeply the operations nest); the lock key never reaches the log or the port's
// communication history.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "CNotifier.h"
#include "IExecutor.h"
#include "IObjDictn.h"

class CProgFile;
class CProgFiles;
class ICANopen;
class IDevice;
class IUpdateElement;

struct SProgSlot
{
  std::string Text;  // the image as the drive holds it; its first line is the header
  std::string Info;  // name + "," + time stamp from the header; empty without header
  int32_t Size = 0;
  uint16_t Start = 0xFFFF;  // 0xFFFF: empty slot
};

class __attribute__((visibility("default"))) CProgSeqVX5 : public CNotifier, public IExecutor
{
public:
  // Asked for the key: key and erase filled in, false when the user cancels. lockMode is true
  // for locking, false for unlocking.
  using TKeyPrompt = std::function<bool(uint32_t& key, bool& erase, bool& lockMode)>;

  static constexpr int kSlots = 8;
  static constexpr int kMemoryEnd = 16127;
  static constexpr int kSlotGap = 128;
  static constexpr int kSizeGranule = 64;
  static constexpr int kDefaultMaxProgramSize = 8192;

  // All borrowed and outliving this object. programFolder: the base folder of program files,
  // which "FileNameRaw" of the file list is relative to: the project path, below which every
  // drive's program folder lies.
  CProgSeqVX5(ICANopen* canopen, IDevice* device, CProgFiles* progFiles, const std::string& programFolder);
  ~CProgSeqVX5() override;
  CProgSeqVX5(const CProgSeqVX5&) = delete;
  CProgSeqVX5& operator=(const CProgSeqVX5&) = delete;

  // IExecutor
  std::string GetSourceExtension() override { return ".bas"; }
  int PrepareDownload(int slot, const std::string& image) override;
  bool Run() override;
  int Pause() override;
  int SingleStep() override;
  bool Stop() override;
  bool StoreProgram(int slot) override;
  int ReadProgramTable() override;
  bool GetProgramText(int slot, std::string& text, std::string& info) override;
  bool SelectProgram(int slot) override;
  bool IsSlotFree(int slot) override;
  bool DeleteProgram() override;
  void ClearProgramMemory() override;
  bool SetBreakpoint(int offset) override;
  bool ClearBreakpoint() override;
  bool ReadVariable(int index, int32_t& value) override;
  bool WriteVariable(int index, int32_t value) override;
  void TakeMessage(std::string& text) override;
  int GetCallStackEntry(int subIndex) override;
  void Register(TNotifyCallback callback, void* context) override { CNotifier::Register(callback, context); }
  void Unregister(TNotifyCallback callback, void* context) override { CNotifier::Unregister(callback, context); }
  int GetCurrentProgram() override;
  int GetPosition() override { return Position; }
  int GetState() override;
  int GetEndReason() override;
  int GetRunErrorCode() override { return RunErrorCode; }
  int GetLanguageLevel() override;
  void SetFileProgNr(const std::string& file, int progNr) override;
  int GetProgNrOfFile(const std::string& file) override;
  int SlotOfProgNr(int progNr) override;
  void ValidateProgramFiles() override;
  bool IsCurrentProgramFile(const std::string& file) override;
  int GetRequiredMemory(int& max) override;
  bool LockProgramMemory() override;
  void UnlockProgramMemory() override;
  bool IsProgramMemoryLocked() override;
  int GetAutoStartProgram() override;
  bool SetAutoStartProgram(const std::string& file) override;
  IDevice* GetDevice() override { return Device; }

  // The interpreter runs or halts.
  virtual bool IsRunning();
  virtual void SetKeyPrompt(TKeyPrompt prompt);

  // Name and time stamp of an image's first line ("REM <File: name,stamp>" or "REM <name,stamp>").
  static bool ParseImageHeader(const std::string& text, std::string& name, std::string& timeStamp);

  // "FileNameRaw" of the source at path: its path relative to base (the base folder of program
  // files), every part a plain name, joined with backslashes as settings files made on Windows
  // hold it. Empty when the source does not lie below base.
  static std::string RawFileNameOf(const std::string& base, const std::string& path);

  const SProgSlot& GetSlot(int slot) const { return Slots[slot - 1]; }
  const SProgSlot& GetPending() const { return Pending; }
  int GetMaxProgramSize() const { return MaxProgramSize; }

  // The cyclic reader's callback (also called by tests with an entry of 0x3001).
  static void OnObjectUpdate(void* context, SObjEntry* entry);

private:
  class CLogPause;
  friend class CLogPause;

  enum eSelectResult
  {
    eSelected,
    eSlotEmpty,     // the drive holds no program there (it has none current now)
    eSelectFailed,  // refused, not answered, or not finished within the wait
  };
  eSelectResult Select(int slot);

  static void OnDeviceEvent(void* context, eNotify event);
  void OnCommandValue(int64_t value);
  void OnStateValue(int64_t value);
  // Reads the state until it no longer satisfies stillWaiting, 500 ms at most; the last state read.
  int64_t WaitState(bool (*stillWaiting)(int64_t state));
  void WriteProgramText(const std::string& text);
  void StoreProgramAt(int slot, const std::string& text, uint16_t start);
  // Stores the text buffer into slot at start; throws when the drive does not confirm it.
  void StoreBuffer(int slot, uint16_t start);
  // Lays every program out anew with program in slot and moves them; false (Message says why
  // and, after a failure, which programs are damaged) when not every program was moved.
  bool Relocate(int slot, const SProgSlot& program);
  void ReportDamage(const SProgSlot (&planned)[kSlots], const SProgSlot (&before)[kSlots], const bool (&done)[kSlots]);
  // The start a program gets behind the nearest lower slot in use (0 when none).
  uint16_t LayoutStart(int slot) const;
  CProgFile* FindEntryOfFile(const std::string& file);
  // GetProgNrOfFile from the file list alone (its suggestion may name a slot the drive uses).
  int ListedProgNrOfFile(const std::string& file);
  // The slot a ProgNr holds for its file (stored, or waiting for download), 0 for none.
  static int ClaimedSlot(int32_t progNr);
  // The entry that holds slot; without one, the first of the slot by the list's rule.
  CProgFile* EntryOfSlot(int slot);
  // An entry of the file list waits for a download into slot.
  bool WaitsForDownload(int slot) const;
  int64_t Read(const SObjRef& ref);
  // The text of a failed access as the user reads it: the object and the drive's reason.
  std::string ReasonOf(const std::exception& error);
  void Write(const SObjRef& ref, int64_t value);

  ICANopen* CANopen;      // not owned
  IDevice* Device;        // not owned
  IObjDictn* Dictn;       // not owned
  CProgFiles* ProgFiles;  // not owned: the settings tree's
  std::string ProgramFolder;
  SProgSlot Slots[kSlots];
  SProgSlot Pending{{}, {}, 0, 0};
  int PendingSlot = 0;  // the slot Pending was prepared for
  bool TableRead = false;
  std::string Message;
  IUpdateElement* CommandWatch = nullptr;  // owned by the cyclic reader
  IUpdateElement* StateWatch = nullptr;    // owned by the cyclic reader
  IUpdateElement* EndWatch = nullptr;      // owned by the cyclic reader
  bool Active = false;
  int32_t CurrentProgram = 0;
  int32_t Position = -1;
  int32_t RawState = -1;
  int32_t EndCode = -1;
  int32_t RunErrorCode = -1;
  std::chrono::steady_clock::time_point LastStepClock{};
  int32_t MaxProgramSize = kDefaultMaxProgramSize;
  TKeyPrompt KeyPrompt;
  int LogPauseDepth = 0;
};
