// Points the settings object at a private folder tree before anything reads it:
// the user's data (with "Offline Devices"), the registry hives and the machine
// data folder with its "Preset" folder.
#pragma once

#include "Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace emutest {

namespace fs = std::filesystem;

inline fs::path Root()
{
    static const fs::path root = [] {
        std::string pattern = (fs::temp_directory_path() / "ks_emulator_XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        return fs::path(made != nullptr ? made : pattern);
    }();
    return root;
}

inline fs::path MachineFolder()
{
    return Root() / "machine";
}

inline void SetUpEnvironment()
{
    fs::create_directories(Root() / "data");
    fs::create_directories(Root() / "config");
    fs::create_directories(MachineFolder() / "Preset" / "Default");
    const fs::path hklm = Root() / "HKLM.reg";
    std::ofstream(hklm) << "Windows Registry Editor Version 5.00\n\n"
                           "[HKEY_LOCAL_MACHINE\\Software\\Tervani\\Kinetra Studio\\7.0]\n"
                           "\"Language\"=\"DE\"\n"
                           "\"AppDataDir\"=\""
                        << MachineFolder().string() << "/\"\n";
    setenv("XDG_DATA_HOME", (Root() / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (Root() / "config").c_str(), 1);
    setenv("KS_REGISTRY_HKLM", hklm.c_str(), 1);
    setenv("KS_REGISTRY_HKCU", (Root() / "HKCU.reg").c_str(), 1);
}

class CEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { SetUpEnvironment(); }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(Root(), error);
    }
};

inline fs::path OfflineFolder()
{
    return hlp::settings::GetPaths()->User.OfflineDevices;
}

inline fs::path PresetFolder()
{
    return hlp::settings::GetPaths()->Machine.Preset;
}

// Empties the user's and the machine's folders between tests of one process.
inline void ClearFolders()
{
    std::error_code error;
    for (const fs::path& folder : {OfflineFolder(), PresetFolder()}) {
        fs::remove_all(folder, error);
        fs::create_directories(folder, error);
    }
    fs::create_directories(PresetFolder() / "Default", error);
    hlp::settings::WriteInteger("Preset", "VDSerialnumber", 999900000);
}

inline fs::path DeviceXdc()
{
    return fs::path(KS_SOURCE_DIR) / "data" / "devices" / "605.0150001-0100.xdc";
}

} // namespace emutest

// One environment per test program.
#define KS_EMU_TEST_ENVIRONMENT() \
    static ::testing::Environment* const ks_emu_env = ::testing::AddGlobalTestEnvironment(new emutest::CEnvironment)
