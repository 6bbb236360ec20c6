// Adapter of the virtual port type "V-USB": a byte-stream port whose device is a
// virtual drive of the drive emulator, reached through its frame-exchange manager.
#pragma once

#include "EmuApi.h"
#include "IAdapter.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

class CAdapterVUsb : public IAdapterCOM, public IAdapterInfo
{
public:
    // The emulator's interface name of this port type: virtual devices answer the serial telegram.
    static constexpr const char* EmuInterface = "USB";

    CAdapterVUsb(); // no port: lists ports and tests availability
    CAdapterVUsb(int32_t portNumber, int32_t channel);
    ~CAdapterVUsb() override;
    CAdapterVUsb(const CAdapterVUsb&) = delete;
    CAdapterVUsb& operator=(const CAdapterVUsb&) = delete;

    void SetDataCallback(DataCallback fn) override;
    int Open() override;
    void Close() override;
    void GetPortSetting(std::string& kind, int* portNumber, int* channel) override;

    void SetHotPlugCallback(HotPlugCallback fn) override;
    int SetBaudrate(int baud) override;
    int GetBaudrate() override;
    int SendData(const uint8_t* data, int length) override;
    int ReadReceivedData(int maxCount, uint8_t* buffer) override;
    int GetBufCount(int which) override;
    void SetXonXoff(bool on) override;

    void EnumPorts(std::vector<PortInfo>& ports) override;
    void FindPorts(std::vector<FoundPort>& found) override;
    int IsPortAvailable(int portNumber, int channel) override;

private:
    static void OnAnswers(void* context);
    void TakeAnswers();

    const int32_t m_PortNumber = 0;
    const int32_t m_Channel = 0;
    std::atomic<DataCallback> m_DataCallback{nullptr};
    std::atomic<int> m_Baudrate{115200};

    std::mutex m_MgrLock;
    IEmuMgr* m_Mgr = nullptr;        // guarded by m_MgrLock; owned, freed with DeInitLib
    std::vector<uint8_t> m_TxBuffer; // guarded by m_MgrLock: bytes of a telegram not yet complete

    std::mutex m_RxLock;
    std::deque<uint8_t> m_RxBuffer; // guarded by m_RxLock
};
