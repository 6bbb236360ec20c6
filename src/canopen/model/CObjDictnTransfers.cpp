// Transfers of whole lists of objects: bulk upload, and bulk download with COB-IDs made invalid
// before they change, PDO mappings written as whole PDOs and refused writes retried wider. Both
// give up when the drive stops answering.

#include <algorithm>
#include <cctype>
#include <utility>

#include "CObjDictn.h"
#include "CPDOMapping.h"
#include "HexText.h"
#include "ISys.h"

namespace {

std::string Lower(std::string text)
{
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : static_cast<char>(c); });
  return text;
}

// Abort codes with which a drive refuses a write for its length.
bool IsLengthRefusal(uint32_t abortCode)
{
  return abortCode == 0x06040043 || abortCode == 0x06070010 || abortCode == 0x06070013;
}

bool IsRxMapping(int index) { return index >= 0x1600 && index <= 0x160F; }
bool IsTxMapping(int index) { return index >= 0x1A00 && index <= 0x1A0F; }

// Writes left unanswered in a row during this thread's outermost download, the sub-entry
// descent included: a drive that stopped answering ends the whole download after a few of
// them, instead of costing one time-out for every pending value left.
thread_local int tDownloadDepth = 0;
thread_local int tMissingWrites = 0;
constexpr int kMaxMissingWrites = 4;

class CDownloadDepth
{
public:
  CDownloadDepth()
  {
    if (tDownloadDepth++ == 0)
      tMissingWrites = 0;
  }
  ~CDownloadDepth() { --tDownloadDepth; }
  CDownloadDepth(const CDownloadDepth&) = delete;
  CDownloadDepth& operator=(const CDownloadDepth&) = delete;
};

}  // namespace

bool CObjDictn::UploadObjects(const std::vector<SObjEntry*>& entries, bool withSubEntries, bool notify)
{
  CTransferScope scope(*this);
  int missing = 0;  // answers missing in a row
  for (SObjEntry* e : entries) {
    if (!e)
      continue;
    if ((e->Access & eObjAccessRead) && !(e->ObjFlags & 2)) {
      try {
        UploadObject(e, notify);
        missing = 0;
      } catch (const EGetObjError& error) {
        if (error.Reason == eObjErrorNoAnswer) {
          if (missing > 2)
            return false;
          ++missing;
        }
      } catch (...) {
      }
    }
    if (withSubEntries)
      UploadObjects(e->SubEntries, false, notify);
  }
  return true;
}

bool CObjDictn::UploadAll(bool notify)
{
  // The list is taken inside the transfer: a reload on the main thread, waited for here, frees
  // the list it replaces.
  CTransferScope scope(*this);
  return UploadObjects(GetObjects(), false, notify);
}

bool CObjDictn::RetryWider(SObjEntry* e, const std::function<void()>& write)
{
  const int32_t size = e->Size;
  const int32_t dataType = e->DataType;
  bool written = false;
  while (!written && e->Size >= 1 && e->Size <= 3) {
    e->DataType += 1;
    e->Size = ObjDataTypeSize(e->DataType);
    try {
      write();
      written = true;
    } catch (const EObjError&) {
    }
  }
  e->Size = size;
  e->DataType = dataType;
  return written;
}

void CObjDictn::RestoreCobId(SObjEntry* e, uint32_t value, bool known)
{
  // The new COB-ID was refused after the object was switched off: without the old one the
  // object (EMCY, a PDO) would stay silent. A COB-ID that was never read is not guessed: the
  // object stays off, and the user learns it.
  const auto write = [&] {
    {
      auto lock = LockValues();
      e->NewValue = value;
    }
    DownloadObject(e);
  };
  bool restored = false;
  try {
    if (known) {
      write();
      restored = true;
    }
  } catch (const ESetObjError&) {
    restored = IsLengthRefusal(LastAbortCode) && RetryWider(e, write);
  } catch (...) {
  }
  {
    auto lock = LockValues();
    e->NewValue = 0;
    e->NewValueText.clear();
  }
  if (restored)
    return;
  const std::string text =
      Sys->LoadText(15100) + " 0x" + ToHexStr(e->Index, 4) + "." + ToHexStr(e->SubIndex, 2);
  const ISys* sys = Sys;
  Sys->Queue([sys, text] { sys->ShowMessage(text, eMsgError, eMsgOk); });
}

bool CObjDictn::DownloadObjects(const std::vector<SObjEntry*>& entries, bool withSubEntries, bool force)
{
  CTransferScope scope(*this);
  const CDownloadDepth depth;
  bool result = true;
  std::vector<int> rxPdos;
  std::vector<int> txPdos;
  std::vector<std::pair<SObjEntry*, int64_t>> deferred;  // PDO mapping entries and their values before
  for (SObjEntry* e : entries) {
    if (!e)
      continue;
    // Given up: what is left keeps its pending value.
    if (tMissingWrites >= kMaxMissingWrites)
      break;
    enum { eKeep, eDrop, eDeferPdo, eWrite, eUnusable } action;
    {
      auto lock = LockValues();
      const bool due = !e->NewValueText.empty() && (e->Access & eObjAccessWrite) && (!(e->ObjFlags & 1) || force);
      bool write = due;
      if (due && !(e->Flags & eObjEntryAlwaysDownload))
        write = e->DataType == 9 ? Lower(e->ValueText) != Lower(e->NewValueText) : e->Value != e->NewValue;
      if (e->Flags & eObjEntryNoDownload) {
        action = eKeep;
      } else if (due && e->DataType != eObjDataTypeVisibleString && !IsObjNumberText(e->NewValueText, e->DataType)) {
        // A pending text that is no number (a configuration file's typo) has no number to send:
        // the entry's pending number is 0, which the file never gave, so neither is it the same
        // as a value of 0. It stays pending, unsent.
        action = eUnusable;
      } else if (!write) {
        action = eDrop;
        e->NewValue = 0;
        e->NewValueText.clear();
      } else if (IsRxMapping(e->Index) || IsTxMapping(e->Index)) {
        action = eDeferPdo;
        deferred.emplace_back(e, e->Value);
        e->Value = e->NewValue;
      } else {
        action = eWrite;
      }
    }
    if (action == eUnusable) {
      result = false;
    } else if (action == eDeferPdo) {
      if (IsRxMapping(e->Index))
        rxPdos.push_back(e->Index - 0x1600);
      else
        txPdos.push_back(e->Index - 0x1A00);
    } else if (action == eWrite) {
      const bool cobId = IsCobIdObject(e->Index, e->SubIndex);
      uint32_t low;
      uint32_t before;  // the drive's COB-ID, to put back should the new one be refused
      bool beforeRead = false;
      bool unreadCob = false;
      if (cobId && (e->Access & eObjAccessRead)) {
        // Without the drive's COB-ID a refused new one could not be undone: the object would
        // stay switched off, or go on at a COB-ID it never had. Nothing is written then.
        try {
          UploadObject(e, false);
          beforeRead = true;
        } catch (const EGetObjError& error) {
          unreadCob = true;
          tMissingWrites = error.Reason == eObjErrorNoAnswer ? tMissingWrites + 1 : 0;
        } catch (...) {
          unreadCob = true;
        }
      }
      {
        auto lock = LockValues();
        low = static_cast<uint32_t>(e->NewValue);
        before = static_cast<uint32_t>(e->Value);
      }
      if (unreadCob) {
        result = false;
        auto lock = LockValues();
        e->NewValue = 0;
        e->NewValueText.clear();
        if (withSubEntries) {
          lock.unlock();
          result = DownloadObjects(e->SubEntries, false, false) && result;
        }
        continue;
      }
      bool invalidated = false;
      bool written = false;
      // A COB-ID changes only while the object it belongs to is not valid; a retry with a wider
      // size repeats both writes, so that the value itself ends up written.
      const auto write = [&] {
        if (cobId) {
          {
            auto lock = LockValues();
            e->NewValue = low | 0x80000000u;
          }
          try {
            DownloadObject(e);
          } catch (...) {
            auto lock = LockValues();
            e->NewValue = low;
            throw;
          }
          invalidated = true;
          auto lock = LockValues();
          e->NewValue = low;
        }
        DownloadObject(e);
        written = true;
      };
      // A write that ended in an exception fails, even when the wider retry then
      // succeeded, so that the caller learns that the description's type does not fit the drive.
      bool failed = false;
      bool unanswered = false;
      try {
        write();
      } catch (const ESetObjError& error) {
        failed = true;
        unanswered = error.Reason == eObjErrorNoAnswer;
        if (IsLengthRefusal(LastAbortCode))
          RetryWider(e, write);
      } catch (...) {
        failed = true;
      }
      tMissingWrites = unanswered ? tMissingWrites + 1 : 0;
      if (invalidated && !written)
        RestoreCobId(e, before, beforeRead);
      if (failed) {
        result = false;
        auto lock = LockValues();
        e->NewValue = 0;
        e->NewValueText.clear();
      }
    }
    if (withSubEntries)
      result = DownloadObjects(e->SubEntries, false, false) && result;
  }

  if (tMissingWrites >= kMaxMissingWrites) {
    // The mappings were not written: their entries show the drive's values again.
    auto lock = LockValues();
    for (const auto& [e, value] : deferred)
      e->Value = value;
    return false;
  }
  if (!rxPdos.empty() || !txPdos.empty()) {
    // A mapping is written whole: its count and the entries this download leaves as they are
    // come from the drive, read now, and a mapping whose count or entries cannot be read is not
    // written at all. The dictionary's values of them may never have been read: a count of 0
    // would write the PDO empty, an entry of 0 would map nothing.
    const auto isPending = [&](const SObjEntry* x) {
      return std::any_of(deferred.begin(), deferred.end(), [&](const auto& d) { return d.first == x; });
    };
    std::vector<int> unreadable;  // mapping indexes
    const auto readUnchanged = [&](int index) {
      SObjEntry* object = FindObject(index, 0);
      if (!object || std::find(unreadable.begin(), unreadable.end(), index) != unreadable.end())
        return;
      try {
        if (!isPending(object))
          UploadObject(object, false);
        uint32_t count = 0;
        {
          auto lock = LockValues();
          count = static_cast<uint32_t>(object->Value);
        }
        for (size_t j = 0; j < object->SubEntries.size() && j < count; ++j)
          if (!isPending(object->SubEntries[j]))
            UploadObject(object->SubEntries[j], false);
        // A pending entry past the count would not be written, and not be reported.
        for (const auto& d : deferred)
          if (d.first->Index == index && d.first->SubIndex > static_cast<int>(count))
            result = false;
      } catch (...) {
        unreadable.push_back(index);
        result = false;
      }
    };
    for (std::vector<int>* numbers : {&rxPdos, &txPdos}) {
      std::sort(numbers->begin(), numbers->end());
      numbers->erase(std::unique(numbers->begin(), numbers->end()), numbers->end());
    }
    for (int nr : rxPdos)
      readUnchanged(0x1600 + nr);
    for (int nr : txPdos)
      readUnchanged(0x1A00 + nr);
    {
      auto lock = LockValues();
      for (const auto& [e, value] : deferred)
        if (std::find(unreadable.begin(), unreadable.end(), e->Index) != unreadable.end())
          e->Value = value;  // not written: the drive's value again, the new one still pending
    }
    CPDOMapping mapping(this);
    CPDOList* rx = mapping.ReadRxPDOs(false);
    CPDOList* tx = mapping.ReadTxPDOs(false);
    const auto rewrite = [&](CPDOList* list, const std::vector<int>& numbers, int first) {
      for (unsigned i = 0; i < list->GetMappingCount(); ++i) {
        auto* pdo = dynamic_cast<CPDO*>(list->GetMapping(i));
        const int index = pdo ? pdo->GetMappingIndex() : -1;
        if (std::find(numbers.begin(), numbers.end(), index - first) == numbers.end() ||
            std::find(unreadable.begin(), unreadable.end(), index) != unreadable.end())
          continue;
        // The communication parameters end as the drive holds them now, with what this
        // download wrote to them: the dictionary's may be stale or never read.
        pdo->GetCommParams().CobIdKnown = false;
        pdo->GetCommParams().TransmissionTypeKnown = false;
        pdo->SetModified(true);
      }
    };
    rewrite(rx, rxPdos, 0x1600);
    rewrite(tx, txPdos, 0x1A00);
    result = mapping.WriteMapping() && result;
  }
  return result;
}

bool CObjDictn::DownloadAll()
{
  CTransferScope scope(*this);  // as UploadAll
  return DownloadObjects(GetObjects(), true, false);
}
