// Frame-exchange manager: one per open virtual port and serial number.
#pragma once

#include "EmuApi.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IThread;

class TEmuMgr : public IEmuMgr
{
public:
    static constexpr int32_t RingSize = 2048;

    TEmuMgr(EmuHostCallback callback, void* context, const std::string& interfaceName, uint32_t serialNumber);
    ~TEmuMgr() override;

    bool Open() override;
    void Send(const SEmuFrame* frame) override;
    bool Receive(SEmuFrame* frame) override;

    // Answers dropped because the host fell a whole ring behind.
    uint64_t GetDroppedCount() const { return m_Dropped; }

private:
    static void OnTick(void* context);
    static void OnDeviceFrame(void* context, const SEmuFrame* frame);
    // Creates the drive of the first matching virtual device; false when none could be made.
    bool CreateDrive();

    std::unique_ptr<IThread> m_Worker;
    const EmuHostCallback m_HostCallback;
    void* const m_HostContext;
    std::atomic<int32_t> m_Pending{0};
    // One writer (the drive's worker, m_WriteIndex) and one reader (Receive, m_ReadIndex);
    // each side publishes its index after it is done with the entry.
    std::vector<SEmuFrame> m_Ring;
    std::atomic<int32_t> m_WriteIndex{0};
    std::atomic<int32_t> m_ReadIndex{0};
    std::atomic<uint64_t> m_Dropped{0};
    const std::string m_InterfaceName;
    const uint32_t m_SerialNumber;
    // The drive this manager made (0: none); guarded by the device list's lock.
    uint64_t m_DriveId = 0;
};
