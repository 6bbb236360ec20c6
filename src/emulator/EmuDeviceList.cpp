#include "EmuDeviceList.h"

CEmuDeviceList& CEmuDeviceList::Instance()
{
    static CEmuDeviceList list;
    return list;
}

void CEmuDeviceList::Locked(const std::function<void(TEntries&)>& fn)
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    fn(m_Entries);
}

std::unique_ptr<TEmuVX5> CEmuDeviceList::Take(TEntries& entries, TEntries::iterator it)
{
    std::unique_ptr<TEmuVX5> drive = std::move(it->Drive);
    entries.erase(it);
    return drive;
}

void DeleteEmuDrive(uint32_t serialNumber)
{
    std::unique_ptr<TEmuVX5> drive;
    CEmuDeviceList& list = CEmuDeviceList::Instance();
    list.Locked([&](CEmuDeviceList::TEntries& entries) {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->Drive->GetData().SN == serialNumber) {
                drive = list.Take(entries, it);
                // Its manager may be closed as soon as the lock is free: no answer
                // of a tick under way may reach it after that.
                drive->Stop();
                return;
            }
        }
    });
}
