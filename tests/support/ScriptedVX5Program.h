// The program memory and BASIC interpreter of the scripted VX5 drive (objects 0x3000 to 0x3004
// and the call stack 0x3006): eight slots with start addresses, the text buffer,
// select/run/step/pause/stop/store/delete commands with the states they pass through, a
// breakpoint, 26 variables, the auto-start program and the memory lock key. A program "runs"
// statement by statement when the test calls Advance: a call ("FUNC nnnnn", "GOSUB nnnnn")
// enters its target and puts the calling line on the call stack, RETURN and ENDF go back behind
// it, a FUNCTION reached in order is passed over, ERROR ends the run with a run-time error and
// END or the last line without one. It halts at the breakpoint. All slots share one program
// memory of 16127 bytes: a program stored over the bytes of another one damages that one.
#pragma once

#include "ScriptedVX5.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace e2e {

class CScriptedVX5Program
{
public:
    // Installs its hooks on the drive; the drive must outlive it.
    explicit CScriptedVX5Program(CScriptedVX5& drive);

    // Reads of the state that still answer a passing state (selecting, storing) before idle.
    void SetBusyReads(int reads);
    // The largest image (0x3001.10); refused with an abort when below 0.
    void SetMaxSize(int bytes);
    // The store command is refused with an abort once this many more stores succeeded (-1:
    // never); thenStarts: from that refusal on, every start address write is refused as well.
    void RefuseStoresAfter(int stores, bool thenStarts = false);
    // This command (written to 0x3001.1) is refused with kAbortNotNow from now on; 0: none.
    void RefuseCommand(int command);
    // The state reads "storing" after every store command from now on.
    void SetStuckStoring(bool stuck);
    // A selection of this slot (0: none) never finishes, as on a slow drive: the state reads
    // "selecting" until a stop command, and the text buffer keeps what it held.
    void SetStuckSelecting(int slot);
    // Puts a program into a slot as if it had been stored before.
    void Preload(int slot, uint16_t start, const std::string& text);
    // Runs the current program by lines lines (stops at the breakpoint and at the end).
    void Advance(int lines);

    struct SSlot
    {
        uint16_t Start = 0xFFFF;
        std::string Text;
    };
    SSlot Slot(int slot);
    int Current();
    int State();
    int Position();
    int32_t Variable(int index);
    // The calling lines of the calls under way, outermost first.
    std::vector<int> CallStack();
    // 1 after ERROR ended the run, else 0.
    int EndReason();
    bool Locked();
    uint32_t Key();
    int AutoStart();
    // Commands written to 0x3001.1, in order.
    std::vector<int> Commands();

private:
    SSdoReply OnCommand(int command);
    int ReadState();
    // Executes the statement at the position; false when the run ended. m_Lock held.
    bool ExecuteStatement();

    struct SCell
    {
        uint16_t Start = 0xFFFF;
        size_t Length = 0;
    };
    // The bytes at the slot's start, as many as were stored there last. m_Lock held.
    std::string TextOf(int slot) const;

    std::mutex m_Lock;
    std::array<SCell, 8> m_Slots;          // guarded by m_Lock
    std::string m_Memory;                  // guarded by m_Lock: the program memory of all slots
    int m_StoresLeft = -1;                 // guarded by m_Lock
    bool m_StuckStoring = false;           // guarded by m_Lock
    int m_RefusedCommand = 0;              // guarded by m_Lock
    int m_StuckSelecting = 0;              // guarded by m_Lock
    bool m_RefuseStartsToo = false;        // guarded by m_Lock
    bool m_StartsRefused = false;          // guarded by m_Lock
    std::string m_Buffer;                  // guarded by m_Lock: 0x3001.7
    int m_Current = 0;                     // guarded by m_Lock
    int m_Selected = 0;                    // guarded by m_Lock: 0x3001.2 as written
    int m_LastStartSlot = 0;               // guarded by m_Lock: slot of the last start written
    int m_State = 0;                       // guarded by m_Lock
    int m_Passing = 0;                     // guarded by m_Lock: state answered while busy
    int m_BusyLeft = 0;                    // guarded by m_Lock
    int m_BusyReads = 2;                   // guarded by m_Lock
    int m_Position = 0;                    // guarded by m_Lock
    int m_Breakpoint = 0xFFFF;             // guarded by m_Lock
    int m_EndReason = 0;                   // guarded by m_Lock
    int m_MaxSize = 8192;                  // guarded by m_Lock
    int m_VarIndex = 0;                    // guarded by m_Lock
    std::array<int32_t, 26> m_Vars{};      // guarded by m_Lock
    int m_AutoStart = 0;                   // guarded by m_Lock
    uint32_t m_Key = 0;                    // guarded by m_Lock: 0 unlocked
    std::vector<int> m_Commands;           // guarded by m_Lock
    std::vector<int> m_CallStack;          // guarded by m_Lock: offsets of the calling lines
};

} // namespace e2e
