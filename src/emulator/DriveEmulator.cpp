// The DriveEmulator library: its C exports (EmuExports.cpp) and model come
// whole from ks_emulator. Nothing runs on load or unload.
