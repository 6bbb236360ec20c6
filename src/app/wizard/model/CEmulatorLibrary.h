#pragma once
// The drive emulator's library for one add or delete of a virtual drive: loaded by absolute
// path from the installation folder, released when the object goes. Load shows the plug-in
// loader's message when the library is missing; a missing export throws std::runtime_error.

#include <cstdint>
#include <string>

#include "EmuApi.h"
#include "PluginLoader.h"

class CEmulatorLibrary
{
public:
  CEmulatorLibrary() = default;
  ~CEmulatorLibrary() { FreePlugin(Module); }
  CEmulatorLibrary(const CEmulatorLibrary&) = delete;
  CEmulatorLibrary& operator=(const CEmulatorLibrary&) = delete;

  static std::string Path();
  bool Load();
  // kEmuEditorAdded, kEmuEditorCancelled, kEmuEditorFailed or kEmuEditorNoWindow.
  int32_t ShowEmuEditor(const QIcon* images, int32_t imageCount);
  void DeleteEmu(uint32_t serialNumber);

private:
  TPluginModule Module = nullptr;
};
