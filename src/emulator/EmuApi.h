// Boundary of the DriveEmulator library: the frame record, the frame-exchange
// manager and the C exports that the "V-USB" interface library and the
// connection wizard call.
#pragma once

#include <cstdint>
#include <vector>

#define KS_EMU_EXPORT __attribute__((visibility("default")))

class QIcon;

// Results of ShowEmuEditor.
constexpr int32_t kEmuEditorAdded = 1;     // a virtual device was made
constexpr int32_t kEmuEditorCancelled = 0; // the user cancelled; nothing was written
constexpr int32_t kEmuEditorFailed = -1;   // the device's files could not be made (message shown)
constexpr int32_t kEmuEditorNoWindow = -2; // no QApplication, not its thread, or no dialog module

// The dialog lives in the module "DriveEmulatorUi.so" beside this library, so
// that processes without windows never load Qt Widgets through the emulator.
// ShowEmuEditor loads it only when Qt Widgets is already in the process.
using EmuShowEditorFunc = int32_t (*)(const QIcon* images, int32_t imageCount);

// One frame between a host and an emulated drive. For "CAN" a CAN frame, for
// "USB" and "COM" one whole serial telegram.
struct SEmuFrame
{
    uint32_t Id = 0;
    std::vector<uint8_t> Data;
};
// Both sides of the boundary are built by one compiler and C++ library.
static_assert(sizeof(void*) != 8 || sizeof(SEmuFrame) == 32, "SEmuFrame layout");

// Called on the manager's own thread when answers are waiting.
using EmuHostCallback = void (*)(void* context);

class KS_EMU_EXPORT IEmuMgr
{
public:
    virtual ~IEmuMgr() = default;
    virtual bool Open() = 0;
    virtual void Send(const SEmuFrame* frame) = 0;
    virtual bool Receive(SEmuFrame* frame) = 0;
};

extern "C" {
// *ports points to the serial numbers, valid until the next call on the same thread.
KS_EMU_EXPORT int32_t GetEmuPorts(const char* interfaceName, uint32_t** ports);
KS_EMU_EXPORT IEmuMgr* CreateEmuMgr(const char* interfaceName, EmuHostCallback callback, void* context,
                                    uint32_t serialNumber);
KS_EMU_EXPORT void DeInitLib(IEmuMgr* manager);
KS_EMU_EXPORT void DeleteEmu(uint32_t serialNumber);
// Modal dialog that adds a virtual device of a chosen type. Main thread of a
// QApplication only. images: the caller's drive pictures, indexed by a device
// type's ImageIndex; may be null (imageCount 0), then no pictures are shown.
KS_EMU_EXPORT int32_t ShowEmuEditor(const QIcon* images, int32_t imageCount);
}
