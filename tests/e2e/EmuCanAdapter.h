// A CAN adapter whose bus is one emulated drive: frames sent go to the drive emulator's
// frame-exchange manager for interface "CAN", and the drive's answers come back through the
// receive buffer and the data callback, called from the adapter's own receive thread as a
// real interface library calls it. Only the bus is stood in for; the drive, its CANopen stack
// and the protocol library are the real ones.
#pragma once

#include "EmuApi.h"
#include "IAdapter.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace e2e {

class CEmuCanAdapter final : public IAdapterCAN
{
public:
    CEmuCanAdapter(uint32_t serialNumber, int portNumber, int channel);
    ~CEmuCanAdapter() override;
    CEmuCanAdapter(const CEmuCanAdapter&) = delete;
    CEmuCanAdapter& operator=(const CEmuCanAdapter&) = delete;

    void SetDataCallback(DataCallback fn) override { m_DataCallback.store(fn); }
    // 0 open; -1 the emulator has no drive for the serial number.
    int Open() override;
    void Close() override;
    void GetPortSetting(std::string& kind, int* portNumber, int* channel) override;

    void SetTraceDataCallback(TraceDataCallback fn) override { m_TraceCallback.store(fn); }
    int SetBaudrate(int rate) override;
    int SendData(int cobId, const uint8_t* data, int length) override;
    bool ReadData(CanFrame* frame) override;
    void SetupTrace(int cobId, int firstByte, bool add) override;
    void SetupMessageFilter(const SMessageFilter* filter) override;
    int GetBaudrate() override { return m_Baudrate.load(); }
    bool BusError() override { return false; }

    // Frames sent with this COB-ID while the port was open.
    int SentCount(uint32_t cobId);

private:
    static void OnAnswers(void* context);
    void ReceiveThread();
    void Deliver(const CanFrame& frame);

    const uint32_t m_SerialNumber;
    const int m_PortNumber;
    const int m_Channel;
    std::atomic<DataCallback> m_DataCallback{nullptr};
    std::atomic<TraceDataCallback> m_TraceCallback{nullptr};
    std::atomic<int> m_Baudrate{0};

    std::mutex m_MgrLock;
    IEmuMgr* m_Mgr = nullptr;              // guarded by m_MgrLock; owned, freed with DeInitLib
    std::map<uint32_t, int> m_SentCounts; // guarded by m_MgrLock

    std::mutex m_RxLock;
    std::condition_variable m_RxSignal;
    bool m_AnswersWaiting = false;              // guarded by m_RxLock
    bool m_Stop = false;                        // guarded by m_RxLock
    std::deque<CanFrame> m_Received;            // guarded by m_RxLock
    std::vector<std::pair<int, int>> m_Traces;  // guarded by m_RxLock: (COB-ID, first byte or 0)
    std::thread m_Thread;
};

} // namespace e2e
