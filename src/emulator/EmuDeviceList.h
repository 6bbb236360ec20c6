// The emulated drives of the library, shared by every manager and by DeleteEmu.
#pragma once

#include "EmuVX5.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CEmuDeviceList
{
public:
    static CEmuDeviceList& Instance();

    // Runs fn with the list locked. Drives are never deleted while the lock is held
    // by another caller, so a drive found under the lock stays alive inside fn.
    struct SEntry
    {
        uint64_t Id;
        std::unique_ptr<TEmuVX5> Drive;
    };
    using TEntries = std::vector<SEntry>;
    void Locked(const std::function<void(TEntries&)>& fn);

    // Takes the entry out of the list under the lock; the caller deletes the drive
    // outside it (a drive's destructor waits for its worker).
    std::unique_ptr<TEmuVX5> Take(TEntries& entries, TEntries::iterator it);

    uint64_t NextId() { return ++m_LastId; } // under the lock

private:
    std::mutex m_Lock;
    TEntries m_Entries; // guarded by m_Lock
    uint64_t m_LastId = 0; // guarded by m_Lock
};

// Removes the first drive with this serial number from the list and deletes it.
void DeleteEmuDrive(uint32_t serialNumber);
