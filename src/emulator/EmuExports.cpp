// C exports of the DriveEmulator library. Nothing thrown inside crosses them.
#include "EmuApi.h"
#include "EmuDeviceList.h"
#include "EmuFiles.h"
#include "EmuFolders.h"
#include "EmuMgr.h"
#include "SharedLibrary.h"

#include <dlfcn.h>

#include <filesystem>
#include <vector>

namespace {

// Handed out until the next call on the same thread: the caller copies the list after the
// call, so one list for all threads would let another thread's call refill it under the copy.
thread_local std::vector<uint32_t> Ports;

// Qt Widgets is in the process only when the caller brought it; without it
// there can be no QApplication, and loading the dialog would drag it in.
bool WidgetsLoaded()
{
    void* widgets = dlopen("libQt6Widgets.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (widgets == nullptr)
        return false;
    dlclose(widgets);
    return true;
}

std::string EditorModulePath()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&GetEmuPorts), &info) == 0 || info.dli_fname == nullptr)
        return {};
    return (std::filesystem::path(info.dli_fname).parent_path() / "DriveEmulatorUi.so").string();
}

} // namespace

extern "C" {

KS_EMU_EXPORT int32_t GetEmuPorts(const char* interfaceName, uint32_t** ports)
{
    try {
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

KS_EMU_EXPORT int32_t ShowEmuEditor(const QIcon* images, int32_t imageCount)
{
    try {
        if (!WidgetsLoaded())
            return kEmuEditorNoWindow;
        const std::string path = EditorModulePath();
        if (path.empty() || !std::filesystem::is_regular_file(path))
            return kEmuEditorNoWindow;
        const platform::CSharedLibrary module(path);
        return module.Function<EmuShowEditorFunc>("ShowEmuEditorWin")(images, imageCount);
    } catch (...) {
        return kEmuEditorNoWindow;
    }
}
}
