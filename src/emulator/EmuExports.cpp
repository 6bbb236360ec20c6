// C exports of the DriveEmulator library. Nothing thrown inside crosses them.
#include "EmuApi.h"
#include "EmuDeviceList.h"
#include "EmuFiles.h"
#include "EmuFolders.h"
#include "EmuMgr.h"

#include <mutex>

namespace {

std::mutex PortsLock;
std::vector<uint32_t> Ports; // guarded by PortsLock; handed out until the next call

} // namespace

extern "C" {

KS_EMU_EXPORT int32_t GetEmuPorts(const char* interfaceName, uint32_t** ports)
{
    try {
        const std::lock_guard<std::mutex> lock(PortsLock);
        Ports.clear();
        std::vector<CEmuData> records;
        LoadVirtualDevices(EmuOfflineFolder(), records);
        const std::string name = interfaceName != nullptr ? interfaceName : "";
        for (const CEmuData& record : records)
            if (record.HasInterface(name))
                Ports.push_back(record.SN);
        if (ports != nullptr)
            *ports = Ports.capacity() > 0 ? Ports.data() : nullptr;
        return int32_t(Ports.size());
    } catch (...) {
        if (ports != nullptr)
            *ports = nullptr;
        return 0;
    }
}

KS_EMU_EXPORT IEmuMgr* CreateEmuMgr(const char* interfaceName, EmuHostCallback callback, void* context,
                                    uint32_t serialNumber)
{
    try {
        return new TEmuMgr(callback, context, interfaceName != nullptr ? interfaceName : "", serialNumber);
    } catch (...) {
        return nullptr;
    }
}

KS_EMU_EXPORT void DeInitLib(IEmuMgr* manager)
{
    try {
        delete manager;
    } catch (...) {
    }
}

KS_EMU_EXPORT void DeleteEmu(uint32_t serialNumber)
{
    try {
        CEmuData record;
        if (!FindVirtualDevice(serialNumber, record))
            return;
        DeleteVirtualDeviceFiles(record);
        DeleteEmuDrive(serialNumber);
    } catch (...) {
    }
}
}
