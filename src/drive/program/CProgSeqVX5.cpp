#include "CProgSeqVX5.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <thread>
#include <vector>

#include "CProgFiles.h"
#include "EObjError.h"
#include "FileNames.h"
#include "ICANopen.h"
#include "IDevice.h"
#include "IObjUpdater.h"
#include "IPort.h"
#include "IProt.h"

namespace fs = std::filesystem;

namespace {

constexpr int kInterpreterIndex = 0x3001;
constexpr int kCallStackIndex = 0x3006;
constexpr uint16_t kEmptySlot = 0xFFFF;
constexpr auto kWaitLimit = std::chrono::milliseconds(500);
constexpr auto kStepQuiet = std::chrono::milliseconds(200);
constexpr auto kOnlineSettle = std::chrono::milliseconds(250);

const SObjRef kStartRef[8] = {
  {0x3000, 1, eObjDataTypeUnsigned16, 0, 0xFFFF}, {0x3000, 2, eObjDataTypeUnsigned16, 0, 0xFFFF},
  {0x3000, 3, eObjDataTypeUnsigned16, 0, 0xFFFF}, {0x3000, 4, eObjDataTypeUnsigned16, 0, 0xFFFF},
  {0x3000, 5, eObjDataTypeUnsigned16, 0, 0xFFFF}, {0x3000, 6, eObjDataTypeUnsigned16, 0, 0xFFFF},
  {0x3000, 7, eObjDataTypeUnsigned16, 0, 0xFFFF}, {0x3000, 8, eObjDataTypeUnsigned16, 0, 0xFFFF},
};
const SObjRef kCommandRef{kInterpreterIndex, 1, eObjDataTypeUnsigned8, 0, 255};
const SObjRef kCurrentRef{kInterpreterIndex, 2, eObjDataTypeUnsigned8, 0, 255};
const SObjRef kPositionRef{kInterpreterIndex, 3, eObjDataTypeUnsigned16, 0, 0xFFFF};
const SObjRef kStateRef{kInterpreterIndex, 4, eObjDataTypeUnsigned8, 0, 255};
const SObjRef kBreakpointRef{kInterpreterIndex, 5, eObjDataTypeUnsigned16, 0, 0xFFFF};
const SObjRef kTextRef{kInterpreterIndex, 7, eObjDataTypeVisibleString, 0, 0};
const SObjRef kEndReasonRef{kInterpreterIndex, 8, eObjDataTypeUnsigned8, 0, 255};
const SObjRef kMaxSizeRef{kInterpreterIndex, 10, eObjDataTypeUnsigned16, 0, 0xFFFF};
const SObjRef kAutoStartRef{0x3002, 0, eObjDataTypeUnsigned8, 0, 8};
const SObjRef kKeyRef{0x3003, 0, eObjDataTypeUnsigned32, 0, 0xFFFFFFFF};
const SObjRef kVariableRef{0x3004, 1, eObjDataTypeUnsigned8, 0, 25};
const SObjRef kValueRef{0x3004, 2, eObjDataTypeInteger32, INT32_MIN, INT32_MAX};

enum eCommand : int
{
  eCmdSelect = 1,
  eCmdRun = 2,
  eCmdStep = 3,
  eCmdPause = 4,
  eCmdStop = 5,
  eCmdStore = 6,
  eCmdDelete = 7,
};

enum eState : int
{
  eStateIdle = 0,
  eStateSelecting = 1,
  eStateStoring = 2,
  eStateRunning = 4,
  eStateHalted = 5,
};

// The file-name part of a path; both separators count, as files made on Windows hold '\'.
std::string FileNamePart(const std::string& path)
{
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// A source path relative to the program folder as DriveSettings.xml holds it: every part a
// plain name, so that the stored text never leads out of the folder.
bool IsPlainRelativePath(const std::string& path)
{
  if (path.empty())
    return false;
  size_t begin = 0;
  for (;;) {
    const size_t end = path.find_first_of("/\\", begin);
    if (!IsPortableFileName(path.substr(begin, end == std::string::npos ? std::string::npos : end - begin)))
      return false;
    if (end == std::string::npos)
      return true;
    begin = end + 1;
  }
}

}  // namespace

// Object accesses of these operations stay out of the terminal's log; nested operations share
// the outermost pause, so an inner one never switches the log on early.
class CProgSeqVX5::CLogPause
{
public:
  explicit CLogPause(CProgSeqVX5& seq) : Seq(seq)
  {
    if (Seq.LogPauseDepth++ == 0)
      Seq.CANopen->SetObjectLogging(false);
  }
  ~CLogPause()
  {
    if (--Seq.LogPauseDepth == 0)
      Seq.CANopen->SetObjectLogging(true);
  }
  CLogPause(const CLogPause&) = delete;
  CLogPause& operator=(const CLogPause&) = delete;

private:
  CProgSeqVX5& Seq;
};

namespace {

// The key goes to the drive past the dictionary: the dictionary's copy of a value is shown in
// the object browser and written into exported device files, and every write through it reaches
// the object log. The port's communication history is paused for it as well.
void WriteKey(IDevice* device, uint32_t key)
{
  IPort* port = device ? device->GetPort() : nullptr;
  IProt* prot = port ? port->GetProtocol() : nullptr;
  if (!prot)
    throw ESetObjError(nullptr, eObjErrorNoAnswer, 0);
  uint32_t abortCode = 0;
  prot->WriteHistory(false);
  const int32_t result = prot->SetObj(device->GetNodeNumber(), kKeyRef.Index, kKeyRef.SubIndex, key, 4, &abortCode);
  prot->WriteHistory(true);
  if (result != 0) {
    ESetObjError error(nullptr, ObjErrorReasonOf(result), abortCode);
    // Past the dictionary there is no entry to name: the user learns the object by its number.
    error.Message = "0x3003.00";
    throw error;
  }
}

}  // namespace

CProgSeqVX5::CProgSeqVX5(ICANopen* canopen, IDevice* device, CProgFiles* progFiles, const std::string& programFolder)
  : CANopen(canopen), Device(device), Dictn(canopen->GetObjDictn()), ProgFiles(progFiles), ProgramFolder(programFolder)
{
  try {
    MaxProgramSize = static_cast<int32_t>(Read(kMaxSizeRef));
  } catch (...) {
    MaxProgramSize = kDefaultMaxProgramSize;
  }
  IObjUpdater* updater = Dictn->GetObjUpdater();
  CommandWatch =
    updater->AddElement(&CProgSeqVX5::OnObjectUpdate, this, {Dictn->GetOrAddObject(kCommandRef), Dictn->GetOrAddObject(kCurrentRef)});
  StateWatch =
    updater->AddElement(&CProgSeqVX5::OnObjectUpdate, this, {Dictn->GetOrAddObject(kPositionRef), Dictn->GetOrAddObject(kStateRef)});
  EndWatch = updater->AddElement(&CProgSeqVX5::OnObjectUpdate, this, {Dictn->GetOrAddObject(kEndReasonRef)});
  CommandWatch->Update(true);
  StateWatch->SetEnabled(true);
  Device->Register(&CProgSeqVX5::OnDeviceEvent, this);
}

CProgSeqVX5::~CProgSeqVX5()
{
  Device->Unregister(&CProgSeqVX5::OnDeviceEvent, this);
  IObjUpdater* updater = Dictn->GetObjUpdater();
  updater->RemoveElement(EndWatch);
  updater->RemoveElement(StateWatch);
  updater->RemoveElement(CommandWatch);
  KeyPrompt = nullptr;
}

int64_t CProgSeqVX5::Read(const SObjRef& ref) { return Dictn->GetObjectByRef(ref); }
void CProgSeqVX5::Write(const SObjRef& ref, int64_t value) { Dictn->SetObjectByRef(ref, value); }

int64_t CProgSeqVX5::WaitState(bool (*stillWaiting)(int64_t state))
{
  const auto start = std::chrono::steady_clock::now();
  int64_t state = Read(kStateRef);
  while (stillWaiting(state) && std::chrono::steady_clock::now() - start < kWaitLimit)
    state = Read(kStateRef);
  return state;
}

// ---- table, selection, stop ----

bool CProgSeqVX5::Stop()
{
  const CLogPause pause(*this);
  try {
    if (Read(kStateRef) != eStateIdle || Active) {
      Write(kCommandRef, eCmdStop);
      // An interpreter that never went idle has not stopped: what follows must not act as if.
      if (WaitState([](int64_t s) { return s != eStateIdle; }) != eStateIdle)
        return false;
    }
    return true;
  } catch (...) {
    return false;
  }
}

bool CProgSeqVX5::SelectProgram(int slot) { return Select(slot) == eSelected; }

CProgSeqVX5::eSelectResult CProgSeqVX5::Select(int slot)
{
  const CLogPause pause(*this);
  eSelectResult result = eSlotEmpty;
  try {
    if (slot >= 1 && slot <= kSlots && Read(kStartRef[slot - 1]) != kEmptySlot) {
      result = eSelectFailed;
      // A program that keeps running is never selected away: its text would stand in the buffer.
      if (Stop()) {
        Write(kCurrentRef, slot);
        Write(kCommandRef, eCmdSelect);
        // A drive still selecting when the wait ends may put the slot's text into the buffer
        // later, over whatever is written there meanwhile: no selection, and nothing prepared.
        Pending.Size = 0;
        if (WaitState([](int64_t s) { return s == eStateSelecting; }) != eStateSelecting) {
          CurrentProgram = slot;
          return eSelected;
        }
      }
    }
  } catch (...) {
    // As for an empty slot, but no selection was made.
    if (result == eSlotEmpty)
      result = eSelectFailed;
  }
  try {
    Write(kCurrentRef, 0);
  } catch (...) {
  }
  CurrentProgram = 0;
  return result;
}

bool CProgSeqVX5::IsSlotFree(int slot)
{
  if (slot < 1 || slot > kSlots)
    return false;
  const CLogPause pause(*this);
  try {
    return Read(kStartRef[slot - 1]) == kEmptySlot;
  } catch (...) {
    return false;
  }
}

int CProgSeqVX5::ReadProgramTable()
{
  const CLogPause pause(*this);
  int64_t current = 0;
  try {
    current = Read(kCurrentRef);
    Stop();
    int count = 0;
    for (int n = 1; n <= kSlots; ++n) {
      SProgSlot& s = Slots[n - 1];
      s = SProgSlot{};
      s.Start = static_cast<uint16_t>(Read(kStartRef[n - 1]));
      if (s.Start != kEmptySlot && SelectProgram(n)) {
        s.Text = Dictn->GetObjectTextByRef(kTextRef);
        s.Size = static_cast<int32_t>(s.Text.size());
        std::string name, stamp;
        if (ParseImageHeader(s.Text, name, stamp))
          s.Info = name + "," + stamp;
        if (s.Size > 0)
          ++count;
      }
    }
    if (current < 1)
      CurrentProgram = 0;
    else
      SelectProgram(static_cast<int>(current));
    TableRead = true;
    return count;
  } catch (const std::exception& error) {
    Message = ReasonOf(error);
    if (current >= 1)
      SelectProgram(static_cast<int>(current));
    return -1;
  } catch (...) {
    if (current >= 1)
      SelectProgram(static_cast<int>(current));
    return -1;
  }
}

bool CProgSeqVX5::GetProgramText(int slot, std::string& text, std::string& info)
{
  text.clear();
  info.clear();
  if (slot < 1 || slot > kSlots)
    return false;
  const SProgSlot& s = Slots[slot - 1];
  if (s.Start == kEmptySlot || s.Size <= 0)
    return false;
  text = s.Text;
  std::string name, stamp;
  if (ParseImageHeader(text, name, stamp))
    info = name + "," + stamp;
  return true;
}

std::string CProgSeqVX5::RawFileNameOf(const std::string& base, const std::string& path)
{
  std::string folder = base;
  std::string file = path;
  std::replace(folder.begin(), folder.end(), '\\', '/');
  std::replace(file.begin(), file.end(), '\\', '/');
  folder = fs::path(folder).lexically_normal().string();
  file = fs::path(file).lexically_normal().string();
  if (!folder.empty() && folder.back() != '/')
    folder += '/';
  if (folder.size() <= 1 || file.size() <= folder.size() || file.compare(0, folder.size(), folder) != 0)
    return {};
  std::string relative = file.substr(folder.size());
  if (!IsPlainRelativePath(relative))
    return {};
  std::replace(relative.begin(), relative.end(), '/', '\\');
  return relative;
}

bool CProgSeqVX5::ParseImageHeader(const std::string& text, std::string& name, std::string& timeStamp)
{
  const std::string line = text.substr(0, text.find('\n'));
  const size_t length = line.size();
  size_t begin = std::string::npos;
  if (length > 10) {
    const size_t p = line.find("REM <File: ");
    if (p != std::string::npos && p < length - 10)
      begin = p + 11;
  }
  if (begin == std::string::npos && length > 4) {
    const size_t p = line.find("REM <");
    if (p != std::string::npos && p < length - 4)
      begin = p + 5;
  }
  std::string value;
  if (begin != std::string::npos) {
    const size_t q = line.find('>');
    if (q != std::string::npos && q > 1)
      value = q >= begin ? line.substr(begin, q - begin) : line.substr(begin);
  }
  const size_t comma = value.find(',');
  if (value.empty() || comma == std::string::npos)
    return false;
  name = value.substr(0, comma);
  timeStamp = value.substr(comma + 1);
  return true;
}

// ---- observation ----

void CProgSeqVX5::OnObjectUpdate(void* context, SObjEntry* entry)
{
  auto* self = static_cast<CProgSeqVX5*>(context);
  if (!entry || entry->Index != kInterpreterIndex)
    return;
  const int64_t value = entry->Value;
  switch (entry->SubIndex) {
    case 1:
      self->OnCommandValue(value);
      break;
    case 2:
      self->CurrentProgram = value >= 1 && value <= kSlots ? static_cast<int32_t>(value) : 0;
      self->Notify(eNotifyProgramSelected);
      self->Notify(eNotifyStateValue);
      break;
    case 3:
      if (value != self->Position && std::chrono::steady_clock::now() - self->LastStepClock > kStepQuiet) {
        self->Position = static_cast<int32_t>(value);
        self->Notify(eNotifyProgramPosition);
      }
      break;
    case 4:
      self->OnStateValue(value);
      break;
    case 8:
      self->EndWatch->SetEnabled(false);
      self->EndCode = static_cast<int32_t>(value);
      self->Notify(eNotifyProgramError);
      break;
    default:
      break;
  }
}

void CProgSeqVX5::OnCommandValue(int64_t value)
{
  if (value == eCmdRun || value == eCmdStep) {
    RawState = 0;
    Position = -1;
    Notify(eNotifyProgramStarted);
    StateWatch->SetEnabled(true);
    Active = true;
  } else if (value == eCmdStop) {
    Notify(eNotifyProgramStopped);
    Active = false;
  }
  try {
    Read(kStateRef);
    Read(kCurrentRef);
  } catch (...) {
  }
}

void CProgSeqVX5::OnStateValue(int64_t value)
{
  if (value == eStateRunning || value == eStateHalted) {
    StateWatch->SetEnabled(true);
    if (!Active) {
      Active = true;
      Notify(eNotifyProgramStarted);
    }
  } else {
    StateWatch->SetEnabled(false);
    EndWatch->SetEnabled(true);
    if (Active) {
      Active = false;
      try {
        EndCode = static_cast<int32_t>(Read(kEndReasonRef));
      } catch (...) {
      }
      Notify(eNotifyProgramStopped);
    }
  }
  if (value != RawState) {
    RawState = static_cast<int32_t>(value);
    try {
      Position = static_cast<int32_t>(Read(kPositionRef));
    } catch (...) {
    }
    Notify(eNotifyStateValue);
  }
}

void CProgSeqVX5::OnDeviceEvent(void* context, eNotify event)
{
  if (event != eNotifyOnline)
    return;
  auto* self = static_cast<CProgSeqVX5*>(context);
  self->RawState = -1;
  self->EndCode = -1;
  // The drive's interpreter settles after the connection came back.
  std::this_thread::sleep_for(kOnlineSettle);
  self->CommandWatch->Update(false);
  self->StateWatch->Update(false);
  self->Notify(eNotifyStateValue);
}

// ---- download and program memory ----

void CProgSeqVX5::WriteProgramText(const std::string& text)
{
  const CLogPause pause(*this);
  Dictn->SetObjectTextByRef(kTextRef, text);
}

int CProgSeqVX5::PrepareDownload(int slot, const std::string& image)
{
  const CLogPause pause(*this);
  try {
    Read(kStateRef);
    // The text buffer belongs to the interpreter while it runs.
    if (!Stop())
      return -2;
    if (slot < 1 || slot > kSlots)
      return -8;
    if (image.empty())
      return -1;
    if (image.size() > static_cast<size_t>(std::max(MaxProgramSize, 0))) {
      Message = "Len=" + std::to_string(image.size()) + "Byte, Max=" + std::to_string(MaxProgramSize) + "Byte";
      return -6;
    }
    std::vector<int> waiting;
    for (unsigned i = 0; i < ProgFiles->GetProgCount(); ++i)
      if (const CProgFile* e = ProgFiles->GetProg(i); e && e->GetProgNr() <= -101 && -100 - e->GetProgNr() != slot)
        waiting.push_back(-100 - e->GetProgNr());
    for (int other : waiting)
      StoreProgram(other);
    // An empty slot leaves the drive without a current program; a selection the drive did not
    // finish could still put another text into the buffer over the image.
    if (Select(slot) == eSelectFailed)
      return -2;
    try {
      WriteProgramText(image);
    } catch (const EObjError&) {
      return -5;
    }
    Pending = SProgSlot{image, {}, static_cast<int32_t>(image.size()), 0};
    PendingSlot = slot;
    return 0;
  } catch (...) {
    return -2;
  }
}

uint16_t CProgSeqVX5::LayoutStart(int slot) const
{
  for (int j = slot - 1; j >= 1; --j) {
    const SProgSlot& s = Slots[j - 1];
    if (s.Start != kEmptySlot)
      return static_cast<uint16_t>(s.Start + kSlotGap + (s.Size / kSizeGranule) * kSizeGranule);
  }
  return 0;
}

void CProgSeqVX5::StoreProgramAt(int slot, const std::string& text, uint16_t start)
{
  WriteProgramText(text);
  StoreBuffer(slot, start);
}

void CProgSeqVX5::StoreBuffer(int slot, uint16_t start)
{
  Write(kStartRef[slot - 1], start);
  Write(kCommandRef, eCmdStore);
  // A drive still storing when the wait ends has not confirmed the program.
  if (WaitState([](int64_t s) { return s == eStateStoring; }) == eStateStoring)
    throw std::runtime_error("Slot " + std::to_string(slot) + ": the drive did not finish storing");
}

bool CProgSeqVX5::Relocate(int slot, const SProgSlot& program)
{
  SProgSlot planned[kSlots];
  std::copy(std::begin(Slots), std::end(Slots), std::begin(planned));
  planned[slot - 1] = program;
  // What is moved is written back from the copy read from the drive: a slot held only in part
  // would be written back short.
  for (int k = 0; k < kSlots; ++k)
    if (planned[k].Start != kEmptySlot && (planned[k].Size <= 0 || planned[k].Text.size() != size_t(planned[k].Size))) {
      Message = "P" + std::to_string(k + 1) + " is not read from the drive; nothing was moved";
      return false;
    }
  int previous = -1;
  for (int k = 0; k < kSlots; ++k) {
    if (planned[k].Start == kEmptySlot)
      continue;
    const int start = previous < 0 ? 0 : planned[previous].Start + kSlotGap + (planned[previous].Size / kSizeGranule) * kSizeGranule;
    planned[k].Start = static_cast<uint16_t>(start);
    previous = k;
  }
  if (previous >= 0 && planned[previous].Start + planned[previous].Size > kMemoryEnd) {
    Message = "Program memory full: " + std::to_string(planned[previous].Start + planned[previous].Size) +
              "Byte, Max=" + std::to_string(kMemoryEnd) + "Byte; nothing was moved";
    return false;
  }

  // A program is written only where no program still to be moved lies: a failure half way
  // leaves every program either at its old place or at its new one. The target's old program
  // is replaced, so its place holds nothing to keep. A program that keeps its place stays.
  bool done[kSlots];
  for (int k = 0; k < kSlots; ++k)
    done[k] = planned[k].Start == kEmptySlot || (k != slot - 1 && planned[k].Start == Slots[k].Start);
  const SProgSlot before[kSlots] = {Slots[0], Slots[1], Slots[2], Slots[3], Slots[4], Slots[5], Slots[6], Slots[7]};
  const auto overlaps = [&](int k, int j) {
    const int a = planned[k].Start, b = a + planned[k].Size;
    const int c = before[j].Start, d = c + before[j].Size;
    return a < d && c < b;
  };
  int moving = -1;
  try {
    for (;;) {
      int next = -1;
      bool left = false;
      for (int k = 0; k < kSlots && next < 0; ++k) {
        if (done[k])
          continue;
        left = true;
        bool free = true;
        for (int j = 0; j < kSlots && free; ++j)
          if (j != k && j != slot - 1 && !done[j] && before[j].Start != kEmptySlot && overlaps(k, j))
            free = false;
        if (free)
          next = k;
      }
      if (!left)
        return true;
      if (next < 0) {
        Message = "The programs cannot be moved in place; nothing more was moved";
        return false;
      }
      moving = next;
      StoreProgramAt(next + 1, planned[next].Text, planned[next].Start);
      Slots[next] = planned[next];
      done[next] = true;
    }
  } catch (...) {
    // The program being moved still lies at its old place, untouched: its slot is pointed
    // back there.
    if (moving >= 0 && !done[moving])
      try {
        Write(kStartRef[moving], before[moving].Start);
      } catch (...) {
      }
    ReportDamage(planned, before, done);
    return false;
  }
}

void CProgSeqVX5::ReportDamage(const SProgSlot (&planned)[kSlots], const SProgSlot (&before)[kSlots], const bool (&done)[kSlots])
{
  const auto nameOf = [](const SProgSlot& s) {
    const size_t comma = s.Info.find(',');
    return comma == std::string::npos ? std::string() : " (" + s.Info.substr(0, comma) + ")";
  };
  const bool read = ReadProgramTable() >= 0;
  std::string list;
  for (int k = 0; k < kSlots; ++k) {
    if (planned[k].Start == kEmptySlot)
      continue;
    const std::string now = Slots[k].Start == kEmptySlot ? std::string() : Slots[k].Text;
    const std::string old = before[k].Start == kEmptySlot ? std::string() : before[k].Text;
    // Neither the old program nor the new one: damaged. Not read back: every program not
    // confirmed at its new place may be.
    const bool damaged = read ? now != planned[k].Text && now != old : !done[k];
    if (damaged)
      list += (list.empty() ? "" : ", ") + ("P" + std::to_string(k + 1)) + nameOf(planned[k]);
  }
  if (!read)
    Message = "Moving the programs failed and the table could not be read again; possibly damaged: " + list;
  else if (!list.empty())
    Message = "Moving the programs failed; damaged in the drive: " + list;
  else
    Message = "Moving the programs failed; every program is intact";
}

bool CProgSeqVX5::WaitsForDownload(int slot) const
{
  for (unsigned i = 0; i < ProgFiles->GetProgCount(); ++i)
    if (const CProgFile* e = ProgFiles->GetProg(i)) {
      const int nr = e->GetProgNr();
      if ((nr == -100 && slot == 1) || (nr <= -101 && -100 - nr == slot))
        return true;
    }
  return false;
}

bool CProgSeqVX5::StoreProgram(int slot)
{
  const CLogPause pause(*this);
  // A file waiting for its slot gets the program prepared for it and nothing else: after a
  // selection dropped that program the drive's current one would take its place, and its
  // entry would carry the other program's time stamp.
  const auto prepared = [this](int s) { return Pending.Size > 0 && PendingSlot == s; };
  if (slot == 0) {
    if (!prepared(PendingSlot) || !WaitsForDownload(PendingSlot))
      return false;
    slot = PendingSlot;
  }
  if (slot < 1 || slot > kSlots || (Pending.Size == 0 && CurrentProgram == 0))
    return false;
  if (!prepared(slot) && WaitsForDownload(slot))
    return false;

  std::string stamp;
  bool relocated = false;
  try {
    if (!Stop())
      return false;
    if (!TableRead) {
      const int32_t size = Pending.Size;
      if (ReadProgramTable() < 0)
        return false;
      Pending.Size = size;
      if (Pending.Size > 0)
        WriteProgramText(Pending.Text);
    }
    // Without a prepared program the current one is copied (moving a program to another
    // slot); the copy never becomes the prepared program.
    SProgSlot program;
    if (Pending.Size > 0) {
      program = Pending;
    } else {
      if (CurrentProgram < 1 || CurrentProgram > kSlots)
        return false;
      program = Slots[CurrentProgram - 1];
    }

    SProgSlot& target = Slots[slot - 1];
    // A new program goes behind the program below it: one whose text could not be read has no
    // known end, and storing behind its start would overwrite it. The next store reads again.
    if (target.Start == kEmptySlot)
      for (int k = slot - 1; k >= 1; --k)
        if (const SProgSlot& below = Slots[k - 1]; below.Start != kEmptySlot) {
          if (below.Size <= 0) {
            TableRead = false;
            Message = "P" + std::to_string(k) + " is not read from the drive; nothing was stored";
            return false;
          }
          break;
        }
    program.Start = target.Start != kEmptySlot ? target.Start : LayoutStart(slot);
    std::string name;
    program.Info = ParseImageHeader(program.Text, name, stamp) ? name + "," + stamp : std::string();
    if (Pending.Size > 0)
      Pending = program;

    int limit = kMemoryEnd;
    for (int k = slot + 1; k <= kSlots; ++k)
      if (Slots[k - 1].Start != kEmptySlot) {
        limit = Slots[k - 1].Start;
        break;
      }

    if (program.Size <= limit - static_cast<int>(program.Start)) {
      // Until the drive has confirmed it, the copy of the table is not what the drive holds.
      TableRead = false;
      target = program;
      StoreBuffer(slot, target.Start);
      TableRead = true;
      CurrentProgram = slot;
    } else {
      // The memory needed is what the drive holds with this program in its slot.
      if (!Relocate(slot, program))
        return false;
      relocated = true;
    }
  } catch (...) {
    return false;
  }
  if (!relocated) {
    Notify(eNotifyProgramSelected);
    Notify(eNotifyStateValue);
  }
  if (CProgFile* entry = EntryOfSlot(slot)) {
    entry->SetTimeStamp(stamp);
    entry->SetProgNr(slot);
    ProgFiles->NotifyChanged();
  }
  return true;
}

std::string CProgSeqVX5::ReasonOf(const std::exception& error)
{
  if (const auto* objError = dynamic_cast<const EObjError*>(&error))
    return Dictn->GetErrorText(*objError);
  return error.what();
}

bool CProgSeqVX5::DeleteProgram()
{
  // The delete command takes whatever the drive has current: not while a program still runs.
  if (!Stop()) {
    Message = "The program does not stop; nothing was deleted";
    return false;
  }
  const CLogPause pause(*this);
  try {
    const int c = CurrentProgram;
    Write(kCommandRef, eCmdDelete);
    if (c > 0) {
      // The drive took the command: the program is gone, whatever the selection write below does.
      Slots[c - 1].Start = kEmptySlot;
      CurrentProgram = 0;
      if (CProgFile* entry = EntryOfSlot(c)) {
        entry->SetProgNr(0);
        entry->SetFileName({});
        ProgFiles->NotifyChanged();
      }
      try {
        Write(kCurrentRef, 0);
      } catch (...) {
      }
    }
    return true;
  } catch (const std::exception& error) {
    Message = ReasonOf(error);
    return false;
  } catch (...) {
    return false;
  }
}

void CProgSeqVX5::ClearProgramMemory()
{
  Message.clear();
  std::string kept, reason;
  for (int n = 1; n <= kSlots; ++n) {
    const eSelectResult selected = Select(n);
    if (selected == eSlotEmpty)
      continue;
    Message.clear();
    if (selected == eSelected && DeleteProgram())
      continue;
    // Every slot that may still hold a program is named: the user asked for an empty memory.
    kept += (kept.empty() ? "P" : ", P") + std::to_string(n);
    if (reason.empty())
      reason = Message;
  }
  Message = kept.empty() ? std::string() : "Not deleted: " + kept + (reason.empty() ? "" : " (" + reason + ")");
  const CLogPause pause(*this);
  try {
    Write(kCurrentRef, 0);
  } catch (...) {
  }
  CurrentProgram = 0;
}

int CProgSeqVX5::GetAutoStartProgram()
{
  try {
    return static_cast<int>(Read(kAutoStartRef));
  } catch (...) {
    return 0;
  }
}

bool CProgSeqVX5::SetAutoStartProgram(const std::string& file)
{
  int slot = 0;
  if (!file.empty())
    if (const CProgFile* entry = FindEntryOfFile(file))
      slot = entry->GetSlotNumber();
  // The drive's object holds one byte: a slot it does not have would reach it cut short, as
  // another program.
  if (slot < 0 || slot > kSlots)
    return false;
  try {
    Write(kAutoStartRef, slot);
    return true;
  } catch (...) {
    return false;
  }
}

bool CProgSeqVX5::LockProgramMemory()
{
  // A cancelled question leaves no message; a refusal leaves the drive's reason.
  Message.clear();
  if (!KeyPrompt)
    return false;
  uint32_t key = 0;
  bool erase = false;
  bool lockMode = true;
  if (!KeyPrompt(key, erase, lockMode))
    return false;
  const CLogPause pause(*this);
  try {
    WriteKey(Device, key);
    key = 0;
    Device->SetModified(true);
    return true;
  } catch (const std::exception& error) {
    key = 0;
    Message = ReasonOf(error);
    return false;
  } catch (...) {
    key = 0;
    Message = "The key was not written";
    return false;
  }
}

void CProgSeqVX5::UnlockProgramMemory()
{
  Message.clear();
  if (!KeyPrompt)
    return;
  uint32_t key = 0;
  bool erase = false;
  bool lockMode = false;
  if (!KeyPrompt(key, erase, lockMode))
    return;
  const bool withKey = key != 0;
  const CLogPause pause(*this);
  bool keyTaken = false;
  try {
    if (withKey) {
      WriteKey(Device, key);
      keyTaken = true;
    }
    key = 0;
    if (erase) {
      WriteKey(Device, 0);
      if (!withKey) {
        for (unsigned i = ProgFiles->GetProgCount(); i-- > 0;)
          if (CProgFile* e = ProgFiles->GetProg(i)) {
            e->SetProgNr(0);
            e->SetFileName({});
          }
        ProgFiles->NotifyChanged();
      }
      Device->SetModified(true);
    }
  } catch (const std::exception& error) {
    key = 0;
    // With the key taken the memory is open until the drive restarts, but stays locked for good.
    Message = (keyTaken ? "The key was taken, the lock was not cleared: " : "") + ReasonOf(error);
  } catch (...) {
    key = 0;
    Message = keyTaken ? "The key was taken, the lock was not cleared" : "The key was not written";
  }
}

bool CProgSeqVX5::IsProgramMemoryLocked()
{
  try {
    Read(kStartRef[0]);
    return false;
  } catch (const EObjError& error) {
    if (error.Reason != eObjErrorSdoAbort)
      return false;
    if (StateWatch->IsUpdating())
      StateWatch->SetEnabled(false);
    return true;
  }
}

int CProgSeqVX5::GetRequiredMemory(int& max)
{
  int64_t total = 0;
  const unsigned count = ProgFiles->GetProgCount();
  for (unsigned i = 0; i < count; ++i) {
    const CProgFile* entry = ProgFiles->GetProg(i);
    if (!entry || entry->GetFileNameRaw().empty())
      continue;
    const std::string& raw = entry->GetFileNameRaw();
    if (!IsPlainRelativePath(raw)) {
      Message = "DriveSettings.xml: Invalid program file name: '" + raw + "'";
      continue;
    }
    std::string relative = raw;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    std::error_code ec;
    const fs::path path = fs::path(ProgramFolder) / (relative + ".out");
    if (!fs::is_regular_file(path, ec))
      continue;
    auto size = static_cast<int64_t>(fs::file_size(path, ec));
    if (ec)
      continue;
    if (i + 1 < count)
      size = (size / kSizeGranule) * kSizeGranule + kSlotGap;
    total += size;
  }
  max = kMemoryEnd;
  return static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int>::max()));
}

int CProgSeqVX5::GetLanguageLevel()
{
  if (!Dictn->ObjectExists(kCallStackIndex, 0))
    return 1;
  return Dictn->ObjectExists(0x2322, 0) ? 3 : 2;
}

void CProgSeqVX5::SetKeyPrompt(TKeyPrompt prompt) { KeyPrompt = std::move(prompt); }

// ---- execution ----

bool CProgSeqVX5::Run()
{
  const CLogPause pause(*this);
  try {
    Write(kCommandRef, eCmdRun);
    return true;
  } catch (...) {
    return false;
  }
}

int CProgSeqVX5::Pause()
{
  const CLogPause pause(*this);
  try {
    Write(kCommandRef, eCmdPause);
    // Not halted when the wait ends: the position read now is no place the program stands at.
    if (WaitState([](int64_t s) { return s != eStateHalted; }) != eStateHalted)
      return -1;
    return static_cast<int>(Read(kPositionRef));
  } catch (...) {
    return -1;
  }
}

int CProgSeqVX5::SingleStep()
{
  const CLogPause pause(*this);
  try {
    Write(kCommandRef, eCmdStep);
    const int position = static_cast<int>(Read(kPositionRef));
    LastStepClock = std::chrono::steady_clock::now();
    return position;
  } catch (...) {
    return -1;
  }
}

bool CProgSeqVX5::SetBreakpoint(int offset)
{
  const CLogPause pause(*this);
  try {
    Write(kBreakpointRef, offset);
    return true;
  } catch (...) {
    return false;
  }
}

bool CProgSeqVX5::ClearBreakpoint() { return SetBreakpoint(0xFFFF); }

bool CProgSeqVX5::ReadVariable(int index, int32_t& value)
{
  const CLogPause pause(*this);
  try {
    Write(kVariableRef, index);
    value = static_cast<int32_t>(Read(kValueRef));
    return true;
  } catch (...) {
    return false;
  }
}

bool CProgSeqVX5::WriteVariable(int index, int32_t value)
{
  const CLogPause pause(*this);
  try {
    Write(kVariableRef, index);
    Write(kValueRef, value);
    return true;
  } catch (...) {
    return false;
  }
}

void CProgSeqVX5::TakeMessage(std::string& text)
{
  text = Message;
  Message.clear();
}

int CProgSeqVX5::GetCallStackEntry(int subIndex)
{
  try {
    if (Dictn->ObjectExists(kCallStackIndex, subIndex))
      return static_cast<int>(Dictn->GetObject(kCallStackIndex, subIndex));
  } catch (...) {
  }
  return 0;
}

bool CProgSeqVX5::IsRunning() { return RawState == eStateRunning || RawState == eStateHalted; }

int CProgSeqVX5::GetCurrentProgram() { return CurrentProgram >= 1 && CurrentProgram <= kSlots ? CurrentProgram : 0; }

int CProgSeqVX5::GetState()
{
  switch (RawState) {
    case 1:
    case 2:
    case 3:
      return 3;
    case eStateRunning:
      return 1;
    case eStateHalted:
      return 2;
    default:
      return 0;
  }
}

int CProgSeqVX5::GetEndReason()
{
  const auto code = static_cast<uint32_t>(EndCode);
  return code <= 2 ? static_cast<int>(code) : 3;
}

// ---- file queries ----

CProgFile* CProgSeqVX5::FindEntryOfFile(const std::string& file)
{
  const std::string name = FileNamePart(file);
  for (unsigned i = 0; i < ProgFiles->GetProgCount(); ++i)
    if (CProgFile* e = ProgFiles->GetProg(i); e && (e->GetFileName() == name || e->GetFileName() + ".out" == name))
      return e;
  return nullptr;
}

int CProgSeqVX5::GetProgNrOfFile(const std::string& file)
{
  if (const CProgFile* e = FindEntryOfFile(file))
    return e->GetProgNr();
  // A slot is taken when the list gives it to a file or the drive holds a program there (one
  // the list does not know, from another PC or read back): a suggestion never names it.
  bool used[kSlots + 1] = {};
  for (unsigned i = 0; i < ProgFiles->GetProgCount(); ++i)
    if (const CProgFile* e = ProgFiles->GetProg(i); e && ClaimedSlot(e->GetProgNr()) >= 1)
      used[ClaimedSlot(e->GetProgNr())] = true;
  const CLogPause pause(*this);
  bool unanswered = false;
  for (int k = 1; k <= kSlots; ++k) {
    if (used[k])
      continue;
    try {
      if (Read(kStartRef[k - 1]) != kEmptySlot)
        continue;
    } catch (...) {
      // Not answered: free only where the table read before says so; a program the drive may
      // hold there is never suggested for replacing.
      if (!TableRead || Slots[k - 1].Start != kEmptySlot) {
        unanswered = true;
        continue;
      }
    }
    return -k;
  }
  if (unanswered)
    Message = "The drive did not answer which program slots are free";
  return -10;
}

int CProgSeqVX5::ListedProgNrOfFile(const std::string& file)
{
  if (const CProgFile* e = FindEntryOfFile(file))
    return e->GetProgNr();
  bool used[kSlots + 1] = {};
  bool any = false;
  for (unsigned i = 0; i < ProgFiles->GetProgCount(); ++i)
    if (const CProgFile* e = ProgFiles->GetProg(i); e && (e->GetProgNr() >= 1 || e->GetProgNr() <= -101)) {
      any = true;
      const int slot = e->GetSlotNumber();
      if (slot >= 1 && slot <= kSlots)
        used[slot] = true;
    }
  if (!any)
    return -10;
  for (int k = 1; k <= kSlots; ++k)
    if (!used[k])
      return -k;
  return -10;
}

int CProgSeqVX5::ClaimedSlot(int32_t progNr)
{
  if (progNr >= 1 && progNr <= kSlots)
    return progNr;
  if (progNr == -100)
    return 1;
  if (progNr <= -101 && progNr >= -100 - kSlots)
    return -100 - progNr;
  return 0;
}

CProgFile* CProgSeqVX5::EntryOfSlot(int slot)
{
  for (unsigned i = 0; i < ProgFiles->GetProgCount(); ++i)
    if (CProgFile* e = ProgFiles->GetProg(i); e && ClaimedSlot(e->GetProgNr()) == slot)
      return e;
  return ProgFiles->FindProgBySlot(slot);
}

int CProgSeqVX5::SlotOfProgNr(int progNr)
{
  if (progNr > 0)
    return progNr;
  if (progNr == 0)
    return 1;
  if (progNr < -100)
    return -100 - progNr;
  if (progNr <= -10)
    return 1;
  return -progNr;
}

bool CProgSeqVX5::IsCurrentProgramFile(const std::string& file)
{
  // Asked at every change of the interpreter's state: from the list alone, no drive access.
  const int p = ListedProgNrOfFile(file);
  return p <= -100 || SlotOfProgNr(p) == CurrentProgram;
}

void CProgSeqVX5::SetFileProgNr(const std::string& file, int progNr)
{
  CProgFile* entry = FindEntryOfFile(file);
  if (!entry) {
    // No record to clear: an entry made for it would take the place of slot 1's.
    if (progNr == 0)
      return;
    std::error_code ec;
    if (!fs::exists(file, ec) || ec)
      return;
    std::string path = file;
    const std::string name = FileNamePart(file);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && name.substr(dot) == ".out")
      path = file.substr(0, file.size() - name.size()) + name.substr(0, dot);
    const std::string sourceName = FileNamePart(path);
    if (!IsPortableFileName(sourceName)) {
      Message = "Invalid program file name: '" + sourceName + "'";
      return;
    }
    // Entries are named after the slot they were made for; one that moved since may still
    // carry another file's record under that name, which is kept.
    int n = SlotOfProgNr(progNr);
    for (CProgFile* e = ProgFiles->GetOrAddProg(n); e && !e->GetFileName().empty() && ClaimedSlot(e->GetProgNr()) >= 1;
         e = ProgFiles->GetOrAddProg(n))
      n = n < 100 ? 100 : n + 1;
    entry = ProgFiles->GetOrAddProg(n);
    if (!entry)
      return;
    // Only a source below the base folder has a path relative to it; for any other the
    // estimate of the memory needed finds no image.
    entry->SetFileNameRaw(RawFileNameOf(ProgramFolder, path));
    entry->SetFileName(sourceName);
  }
  entry->SetProgNr(progNr);
  if (progNr == 0)
    entry->SetFileName({});
  // One slot, one record: whatever else claimed the slot is out of date now.
  if (const int slot = ClaimedSlot(progNr); slot >= 1)
    for (unsigned i = 0; i < ProgFiles->GetProgCount(); ++i)
      if (CProgFile* e = ProgFiles->GetProg(i); e && e != entry && ClaimedSlot(e->GetProgNr()) == slot) {
        e->SetProgNr(0);
        e->SetFileName({});
      }
  ProgFiles->NotifyChanged();
}

void CProgSeqVX5::ValidateProgramFiles()
{
  bool changed = false;
  for (unsigned i = 0; i < ProgFiles->GetProgCount(); ++i) {
    CProgFile* e = ProgFiles->GetProg(i);
    if (!e || e->GetProgNr() < 1)
      continue;
    const int slot = e->GetSlotNumber();
    try {
      if (slot > kSlots || Read(kStartRef[slot - 1]) != kEmptySlot)
        continue;
    } catch (...) {
      continue;
    }
    e->SetProgNr(0);
    e->SetFileName({});
    changed = true;
  }
  if (changed)
    ProgFiles->NotifyChanged();
}
