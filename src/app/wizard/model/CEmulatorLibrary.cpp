/*
 * Loads the emulator plug-in on demand and forwards two calls to exports that are looked up by
 * name at each call; CWizConnection calls Load first and gives up when it fails.
 */
#include "CEmulatorLibrary.h"

#include "Settings.h"

std::string CEmulatorLibrary::Path()
{
  // DriveEmulator sits beside the program: the "V-USB" interface library links it from there.
  return hlp::settings::GetPaths()->Install + "DriveEmulator.so";
}

bool CEmulatorLibrary::Load()
{
  // A repeated call keeps the module already held.
  if (!Module)
    Module = LoadPlugin(Path());
  return Module != nullptr;
}

int32_t CEmulatorLibrary::ShowEmuEditor(const QIcon* images, int32_t imageCount)
{
  using TShow = int32_t (*)(const QIcon*, int32_t);
  return GetPluginProc<TShow>(Module, "ShowEmuEditor")(images, imageCount);
}

void CEmulatorLibrary::DeleteEmu(uint32_t serialNumber)
{
  using TDelete = void (*)(uint32_t);
  GetPluginProc<TDelete>(Module, "DeleteEmu")(serialNumber);
}
