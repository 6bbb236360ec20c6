/*
 * Emulates a drive's program interpreter: eight slots in one shared text memory, a transfer
 * buffer, a key lock, variables and a call stack. A download writes a slot's start and the buffer,
 * then sends command 6; an upload selects the slot with command 1 and reads the buffer. Run only
 * changes the state, and lines are executed by Advance, or one at a time by the step command.
 * Program positions are byte offsets into the current slot's text. State is shared between the
 * drive's handlers and the test's calls under m_Lock.
 */
#include "ScriptedVX5Program.h"

namespace e2e {

namespace {

constexpr uint16_t kStart = 0x3000;
constexpr uint16_t kInterpreter = 0x3001;
constexpr uint16_t kAutoStart = 0x3002;
constexpr uint16_t kKey = 0x3003;
constexpr uint16_t kVariables = 0x3004;
constexpr uint16_t kCallStack = 0x3006;
constexpr size_t kMemoryEnd = 16127;

// Selecting and Storing are passing answers given by ReadState through m_Passing; the commands and
// statements here set m_State to Idle, Running or Halted.
enum { Idle = 0, Selecting = 1, Storing = 2, Running = 4, Halted = 5 };

// The offset of the line after the one that starts at position (the text's end when none).
int NextLine(const std::string& text, int position)
{
    const size_t end = text.find('\n', size_t(position));
    return end == std::string::npos ? int(text.size()) : int(end) + 1;
}

// The statement of the line at position, without surrounding blanks.
std::string StatementAt(const std::string& text, int position)
{
    std::string line = text.substr(size_t(position), size_t(NextLine(text, position) - position));
    const size_t first = line.find_first_not_of(" \t\r\n");
    const size_t last = line.find_last_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
}

// With a start position of 0, rfind tries just the beginning of s and does not search the rest.
bool StartsWith(const std::string& s, const char* word) { return s.rfind(word, 0) == 0; }

// The target offset of a call in the line ("FUNC nnnnn" or "GOSUB nnnnn"), -1 when none.
int CallTarget(const std::string& line)
{
    // The blank in "FUNC " keeps a "FUNCTION " header from counting as a call. At least five
    // digits must follow the word and the first five are used: "GOSUB 00042" gives 42, "GOSUB 42"
    // gives -1.
    for (const char* word : {"FUNC ", "GOSUB "}) {
        const size_t at = line.find(word);
        const size_t digits = at == std::string::npos ? at : at + std::char_traits<char>::length(word);
        if (at != std::string::npos && line.size() >= digits + 5 &&
            line.find_first_not_of("0123456789", digits) >= digits + 5)
            return std::stoi(line.substr(digits, 5));
    }
    return -1;
}

} // namespace

CScriptedVX5Program::CScriptedVX5Program(CScriptedVX5& drive) : m_Memory(kMemoryEnd, '\xFF')
{
    using B = CScriptedVX5;
    for (uint8_t n = 1; n <= 8; ++n) {
        drive.OnRead(kStart, n, [this, n] {
            const std::lock_guard<std::mutex> lock(m_Lock);
            // A set key hides the start offsets and, below, blocks changing them.
            if (m_Key != 0)
                return SSdoReply::Refused(kAbortNotNow);
            return SSdoReply::Value(B::Bytes(m_Slots[n - 1].Start, 2));
        });
        drive.OnWrite(kStart, n, [this, n](const std::vector<uint8_t>& d) {
            const std::lock_guard<std::mutex> lock(m_Lock);
            if (m_Key != 0 || m_StartsRefused)
                return SSdoReply::Refused(kAbortNotNow);
            m_Slots[n - 1].Start = uint16_t(B::Unsigned(d));
            // Command 6 carries no slot number, so the slot written last here is the one it stores
            // into.
            m_LastStartSlot = n;
            return SSdoReply::Accepted();
        });
    }
    drive.OnWrite(kInterpreter, 1, [this](const std::vector<uint8_t>& d) { return OnCommand(int(B::Unsigned(d))); });
    drive.OnRead(kInterpreter, 1, [] { return SSdoReply::Value(B::Bytes(0, 1)); });
    drive.OnWrite(kInterpreter, 2, [this](const std::vector<uint8_t>& d) {
        const std::lock_guard<std::mutex> lock(m_Lock);
        m_Selected = int(B::Unsigned(d));
        // Zero drops the current program at once. Another number takes effect with command 1, and
        // until then a read of this object still answers the old current slot.
        if (m_Selected == 0)
            m_Current = 0;
        return SSdoReply::Accepted();
    });
    // Current, Position, ReadState and AutoStart take m_Lock themselves, so these handlers must
    // not hold it: the mutex is not recursive.
    drive.OnRead(kInterpreter, 2, [this] { return SSdoReply::Value(B::Bytes(Current(), 1)); });
    drive.OnRead(kInterpreter, 3, [this] { return SSdoReply::Value(B::Bytes(Position(), 2)); });
    drive.OnRead(kInterpreter, 4, [this] { return SSdoReply::Value(B::Bytes(ReadState(), 1)); });
    drive.OnWrite(kInterpreter, 5, [this](const std::vector<uint8_t>& d) {
        const std::lock_guard<std::mutex> lock(m_Lock);
        m_Breakpoint = int(B::Unsigned(d));
        return SSdoReply::Accepted();
    });
    drive.OnRead(kInterpreter, 5, [this] {
        const std::lock_guard<std::mutex> lock(m_Lock);
        return SSdoReply::Value(B::Bytes(m_Breakpoint, 2));
    });
    drive.OnWrite(kInterpreter, 7, [this](const std::vector<uint8_t>& d) {
        const std::lock_guard<std::mutex> lock(m_Lock);
        // A negative m_MaxSize refuses every buffer write, an empty one included, and makes sub 10
        // below answer that the object does not exist.
        if (int(d.size()) > m_MaxSize)
            return SSdoReply::Refused(kAbortValueRange);
        m_Buffer.assign(d.begin(), d.end());
        return SSdoReply::Accepted();
    });
    drive.OnRead(kInterpreter, 7, [this] {
        const std::lock_guard<std::mutex> lock(m_Lock);
        return SSdoReply::Value(std::vector<uint8_t>(m_Buffer.begin(), m_Buffer.end()));
    });
    drive.OnRead(kInterpreter, 8, [this] {
        const std::lock_guard<std::mutex> lock(m_Lock);
        return SSdoReply::Value(B::Bytes(m_EndReason, 1));
    });
    drive.OnRead(kInterpreter, 10, [this] {
        const std::lock_guard<std::mutex> lock(m_Lock);
        if (m_MaxSize < 0)
            return SSdoReply::Refused(kAbortNoObject);
        return SSdoReply::Value(B::Bytes(m_MaxSize, 2));
    });
    drive.OnWrite(kAutoStart, 0, [this](const std::vector<uint8_t>& d) {
        const std::lock_guard<std::mutex> lock(m_Lock);
        m_AutoStart = int(B::Unsigned(d));
        return SSdoReply::Accepted();
    });
    drive.OnRead(kAutoStart, 0, [this] { return SSdoReply::Value(B::Bytes(AutoStart(), 1)); });
    // Locking: a key locks an unlocked memory; the same key unlocks it; 0 erases and unlocks.
    drive.OnWrite(kKey, 0, [this](const std::vector<uint8_t>& d) {
        const std::lock_guard<std::mutex> lock(m_Lock);
        const auto key = uint32_t(B::Unsigned(d));
        // Example: writing 7 locks, then 9 is refused, and a second 7 unlocks with the programs
        // kept. Writing 0 to an unlocked memory changes nothing, because 0 stands for no key.
        if (m_Key == 0) {
            m_Key = key;
        } else if (key == m_Key) {
            m_Key = 0;
        } else if (key == 0) {
            m_Key = 0;
            m_Slots = {};
            m_Memory.assign(kMemoryEnd, '\xFF');
            m_Current = 0;
        } else {
            return SSdoReply::Refused(kAbortNotNow);
        }
        return SSdoReply::Accepted();
    });
    // The answer is 0 whether locked or not; a lock shows itself through the refused reads of the
    // start offsets.
    drive.OnRead(kKey, 0, [] { return SSdoReply::Value(B::Bytes(0, 4)); });
    drive.OnWrite(kVariables, 1, [this](const std::vector<uint8_t>& d) {
        const std::lock_guard<std::mutex> lock(m_Lock);
        const int index = int(B::Unsigned(d));
        // Indexes 0 to 25 address 26 variables. The check protects the array accesses of sub 2,
        // which use m_VarIndex unchecked.
        if (index > 25)
            return SSdoReply::Refused(kAbortValueRange);
        m_VarIndex = index;
        return SSdoReply::Accepted();
    });
    drive.OnWrite(kVariables, 2, [this](const std::vector<uint8_t>& d) {
        const std::lock_guard<std::mutex> lock(m_Lock);
        m_Vars[size_t(m_VarIndex)] = int32_t(B::Signed(d));
        return SSdoReply::Accepted();
    });
    drive.OnRead(kVariables, 2, [this] {
        const std::lock_guard<std::mutex> lock(m_Lock);
        return SSdoReply::Value(B::Bytes(m_Vars[size_t(m_VarIndex)], 4));
    });
    drive.OnRead(kCallStack, 0, [this] {
        const std::lock_guard<std::mutex> lock(m_Lock);
        return SSdoReply::Value(B::Bytes(int(m_CallStack.size()), 1));
    });
    for (uint8_t k = 1; k <= 8; ++k)
        drive.OnRead(kCallStack, k, [this, k] {
            const std::lock_guard<std::mutex> lock(m_Lock);
            // Entries run from the outermost call to the innermost; those beyond the depth in sub
            // 0 read 0.
            return SSdoReply::Value(B::Bytes(k <= m_CallStack.size() ? m_CallStack[k - 1u] : 0, 2));
        });
}

// Runs the line at m_Position and returns false once the program has ended. The caller holds
// m_Lock and has made sure that a program is current. Only the control flow is followed, so an
// assignment merely moves on to the next line and leaves m_Vars alone. Example: "GOSUB 00016" at
// 0, "END" at 12, a label at 16 and "RETURN" at 20 visit 0, 20 and 12, then end.
bool CScriptedVX5Program::ExecuteStatement()
{
    const std::string text = TextOf(m_Current);
    const int size = int(text.size());
    const int at = m_Position;
    const std::string line = StatementAt(text, at);
    const int target = CallTarget(line);
    if (line == "END") {
        m_Position = size;
    } else if (StartsWith(line, "ERROR")) {
        // The position and the calls stay as they were, for the editor to show where.
        m_State = Idle;
        m_EndReason = 1;
        // With eight calls open, a further call fails this test and is passed over like an
        // ordinary line.
        return false;
    } else if (target >= 0 && target < size && m_CallStack.size() < 8) {
        // The offset of the calling line is kept, not the one to return to; the return below moves
        // on to the line after it.
        m_CallStack.push_back(at);
        // The target line is the function's header or the label: the body follows it.
        m_Position = NextLine(text, target);
    } else if ((StartsWith(line, "RETURN") || line == "ENDF" || line == "END FUNCTION") && !m_CallStack.empty()) {
        m_Position = NextLine(text, m_CallStack.back());
        m_CallStack.pop_back();
    } else if (StartsWith(line, "FUNCTION ")) {
        // Reached in straight-line execution, a function definition is skipped up to the line
        // after its end. If the end is missing, p stops at the text's end and the program
        // finishes.
        int p = NextLine(text, at);
        while (p < size && StatementAt(text, p) != "ENDF" && StatementAt(text, p) != "END FUNCTION")
            p = NextLine(text, p);
        m_Position = NextLine(text, p);
    } else {
        m_Position = NextLine(text, at);
    }
    // An empty text ends here on its first statement, since position and size are both 0.
    if (m_Position >= size) {
        m_State = Idle;
        m_EndReason = 0;
        m_CallStack.clear();
        return false;
    }
    return true;
}

void CScriptedVX5Program::RefuseCommand(int command)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_RefusedCommand = command;
}

SSdoReply CScriptedVX5Program::OnCommand(int command)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    // Recorded before any check, so refused and unknown commands appear in Commands() too.
    m_Commands.push_back(command);
    if (m_RefusedCommand != 0 && command == m_RefusedCommand)
        return SSdoReply::Refused(kAbortNotNow);
    // Makes the next m_BusyReads state reads answer the passing state: with 2, the state object
    // reads Selecting twice and then m_State.
    auto busy = [this](int state) {
        m_Passing = state;
        m_BusyLeft = m_BusyReads;
    };
    switch (command) {
        case 1: // select
            // 0xFFFF marks a slot without a program. A refused selection leaves the current slot
            // and the buffer as they were.
            if (m_Selected < 1 || m_Selected > 8 || m_Slots[size_t(m_Selected - 1)].Start == 0xFFFF)
                return SSdoReply::Refused(kAbortValueRange);
            m_Current = m_Selected;
            m_Position = 0;
            if (m_Selected == m_StuckSelecting) {
                m_Passing = Selecting;
                // Practically endless for a polling client. The buffer is not loaded in this case,
                // and the stop command ends the wait by clearing m_BusyLeft.
                m_BusyLeft = 1 << 30;
                break;
            }
            m_Buffer = TextOf(m_Current);
            busy(Selecting);
            break;
        case 2: // run
        case 3: // step
            if (m_Current == 0)
                return SSdoReply::Refused(kAbortNotNow);
            // From Idle the program starts at its first line; from Halted it goes on where it
            // stood, with its calls intact.
            if (m_State == Idle) {
                m_Position = 0;
                m_CallStack.clear();
                m_EndReason = 0;
            }
            if (command == 2) {
                m_State = Running;
            } else {
                // Halted must be set before the statement runs, because a statement that ends the
                // program sets Idle, which has to remain.
                m_State = Halted;
                ExecuteStatement();
            }
            break;
        case 4: // pause
            if (m_State == Running)
                m_State = Halted;
            break;
        case 5: // stop
            // The position is left where it was; the next run or step from Idle resets it.
            m_BusyLeft = 0;
            m_State = Idle;
            m_EndReason = 0;
            m_CallStack.clear();
            break;
        case 6: // store into the slot whose start was written last
        {
            if (m_LastStartSlot < 1)
                return SSdoReply::Refused(kAbortNotNow);
            // Zero means the allowed stores are used up; a negative count never reaches it and
            // sets no limit. After RefuseStoresAfter(2, true) two stores pass, the third is
            // refused, and from then on writes of start offsets are refused as well.
            if (m_StoresLeft == 0) {
                m_StartsRefused = m_RefuseStartsToo;
                return SSdoReply::Refused(kAbortNotNow);
            }
            SCell& cell = m_Slots[size_t(m_LastStartSlot - 1)];
            // Checked before the memory is touched, because replace would otherwise lengthen the
            // string or throw. From start 16000, 127 bytes just fit and 128 are refused. A store
            // refused here does not use up one of the allowed stores.
            if (cell.Start + m_Buffer.size() > kMemoryEnd)
                return SSdoReply::Refused(kAbortValueRange);
            if (m_StoresLeft > 0)
                --m_StoresLeft;
            // One memory for all slots: a program stored over another one's bytes damages it.
            m_Memory.replace(cell.Start, m_Buffer.size(), m_Buffer);
            cell.Length = m_Buffer.size();
            // The stored program becomes the current one without a select command.
            m_Current = m_LastStartSlot;
            if (m_StuckStoring) {
                m_Passing = Storing;
                m_BusyLeft = 1 << 30;
            } else {
                busy(Storing);
            }
            break;
        }
        case 7: // delete the current program
            // Only the slot's entry is reset; the bytes stay in memory and the slot remains
            // current.
            if (m_Current >= 1)
                m_Slots[size_t(m_Current - 1)] = SCell{};
            break;
        default:
            return SSdoReply::Refused(kAbortValueRange);
    }
    return SSdoReply::Accepted();
}

// Each read of the state object uses up one busy answer, so progress depends on polling and not on
// time. State() looks at m_State without counting.
int CScriptedVX5Program::ReadState()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    if (m_BusyLeft > 0) {
        --m_BusyLeft;
        return m_Passing;
    }
    return m_State;
}

void CScriptedVX5Program::SetBusyReads(int reads)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_BusyReads = reads;
}

// Reads the bytes as they are now: if slot 1 covers 0 to 99 and another program is stored at 60,
// slot 1's text ends in 40 bytes of the other, as long as that one is no shorter. The caller holds
// m_Lock and passes a slot from 1 to 8.
std::string CScriptedVX5Program::TextOf(int slot) const
{
    const SCell& cell = m_Slots[size_t(slot - 1)];
    return cell.Start >= m_Memory.size() ? std::string() : m_Memory.substr(cell.Start, cell.Length);
}

void CScriptedVX5Program::RefuseStoresAfter(int stores, bool thenStarts)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_StoresLeft = stores;
    m_RefuseStartsToo = thenStarts;
}

void CScriptedVX5Program::SetStuckStoring(bool stuck)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_StuckStoring = stuck;
}

void CScriptedVX5Program::SetStuckSelecting(int slot)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_StuckSelecting = slot;
}

void CScriptedVX5Program::SetMaxSize(int bytes)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_MaxSize = bytes;
}

// Puts a program in place without the key, size and store limits; current slot, buffer and last
// written start stay untouched. The start must lie within the memory, or replace throws.
void CScriptedVX5Program::Preload(int slot, uint16_t start, const std::string& text)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    m_Slots[size_t(slot - 1)] = SCell{start, text.size()};
    m_Memory.replace(start, text.size(), text);
}

void CScriptedVX5Program::Advance(int lines)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    if (m_State != Running || m_Current == 0)
        return;
    for (int i = 0; i < lines; ++i) {
        if (!ExecuteStatement())
            return;
        // Compared after a statement, so the line at the breakpoint has not run yet when the
        // program halts, and a later run gets past it. A breakpoint of 0 is not met, since the
        // position is at least 1 by then.
        if (m_Position == m_Breakpoint) {
            m_State = Halted;
            return;
        }
    }
}

CScriptedVX5Program::SSlot CScriptedVX5Program::Slot(int slot)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return SSlot{m_Slots[size_t(slot - 1)].Start, TextOf(slot)};
}

int CScriptedVX5Program::Current()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_Current;
}

int CScriptedVX5Program::State()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_State;
}

int CScriptedVX5Program::Position()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_Position;
}

int32_t CScriptedVX5Program::Variable(int index)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_Vars[size_t(index)];
}

bool CScriptedVX5Program::Locked()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_Key != 0;
}

uint32_t CScriptedVX5Program::Key()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_Key;
}

int CScriptedVX5Program::AutoStart()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_AutoStart;
}

std::vector<int> CScriptedVX5Program::CallStack()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_CallStack;
}

// 1 after an ERROR line; 0 after a normal end, a stop or a fresh start from Idle.
int CScriptedVX5Program::EndReason()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_EndReason;
}

std::vector<int> CScriptedVX5Program::Commands()
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_Commands;
}

} // namespace e2e
