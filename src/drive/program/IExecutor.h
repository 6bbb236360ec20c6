#pragma once
// The BASIC programs of one drive as the program editor works with them: download and store,
// run, halt, step and stop, a breakpoint, variables, the interpreter's state, the program
// memory, and the drive's program file list kept in step with the editor's sources.
// Crosses library boundaries (the controller hands it to the host): slot order is part of the
// contract. Observers receive eNotifyProgramStarted (9), Stopped (10), Error (11),
// Selected (13), StateValue (14) and Position (15).

#include <cstdint>
#include <string>

#include "CNotifier.h"

class IDevice;

class __attribute__((visibility("default"))) IExecutor
{
public:
  virtual ~IExecutor() = default;

  // ".bas"
  virtual std::string GetSourceExtension() = 0;
  // 0 prepared; -1 empty image; -2 drive error; -5 text buffer not written; -6 too big
  // (TakeMessage says why); -8 slot not 1 to 8.
  virtual int PrepareDownload(int slot, const std::string& image) = 0;
  virtual bool Run() = 0;
  // The execution position, -1 on error.
  virtual int Pause() = 0;
  virtual int SingleStep() = 0;
  virtual bool Stop() = 0;
  // slot 0: the first entry of the file list that waits for download.
  virtual bool StoreProgram(int slot) = 0;
  // Slots holding a program, -1 on error (TakeMessage says why).
  virtual int ReadProgramTable() = 0;
  virtual bool GetProgramText(int slot, std::string& text, std::string& info) = 0;
  virtual bool SelectProgram(int slot) = 0;
  // True only when the drive answered that slot holds no program (a refused or unanswered
  // question is no free slot).
  virtual bool IsSlotFree(int slot) = 0;
  // False when refused: TakeMessage says why.
  virtual bool DeleteProgram() = 0;
  // TakeMessage names the slots that may still hold a program (empty when all were emptied).
  virtual void ClearProgramMemory() = 0;
  // offset: character offset into the program text as downloaded.
  virtual bool SetBreakpoint(int offset) = 0;
  virtual bool ClearBreakpoint() = 0;
  // index: the drive's variable number (0 to 25 for a to z).
  virtual bool ReadVariable(int index, int32_t& value) = 0;
  virtual bool WriteVariable(int index, int32_t value) = 0;
  virtual void TakeMessage(std::string& text) = 0;
  // sub 0: number of entries; 1..n: their text offsets.
  virtual int GetCallStackEntry(int subIndex) = 0;
  virtual void Register(TNotifyCallback callback, void* context) = 0;
  virtual void Unregister(TNotifyCallback callback, void* context) = 0;
  // 1 to 8, 0 for none.
  virtual int GetCurrentProgram() = 0;
  // -1 when none is known.
  virtual int GetPosition() = 0;
  // 0 idle, 1 running, 2 halted, 3 processing.
  virtual int GetState() = 0;
  // 0 normal end, 1 run-time error, 2 memory error, 3 other (also: none yet).
  virtual int GetEndReason() = 0;
  virtual int GetRunErrorCode() = 0;
  // 1, 2 or 3.
  virtual int GetLanguageLevel() = 0;
  virtual void SetFileProgNr(const std::string& file, int progNr) = 0;
  // The file's ProgNr, or a free-slot suggestion (-1..-8, -10 none).
  virtual int GetProgNrOfFile(const std::string& file) = 0;
  virtual int SlotOfProgNr(int progNr) = 0;
  virtual void ValidateProgramFiles() = 0;
  virtual bool IsCurrentProgramFile(const std::string& file) = 0;
  // Bytes the image files of the list need; max receives the end of program memory.
  virtual int GetRequiredMemory(int& max) = 0;
  // False when the key question is cancelled (TakeMessage then gives nothing) or the drive
  // refuses the key (TakeMessage gives its reason). Unlock likewise leaves a message only for a
  // refusal.
  virtual bool LockProgramMemory() = 0;
  virtual void UnlockProgramMemory() = 0;
  virtual bool IsProgramMemoryLocked() = 0;
  virtual int GetAutoStartProgram() = 0;
  virtual bool SetAutoStartProgram(const std::string& file) = 0;
  // The drive whose programs these are (a virtual drive runs none).
  virtual IDevice* GetDevice() = 0;
};
