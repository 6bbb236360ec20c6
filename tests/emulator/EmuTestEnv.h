// Points the settings object at a private folder tree before anything reads it:
// the user's data (with "Offline Devices"), the registry hives and the machine
// data folder with its "Preset" folder.
#pragma once

#include "Settings.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace emutest {

namespace fs = std::filesystem;

// "ks_emulator_<pid>_XXXXXX": the process that owns a folder can be told from its name.
inline constexpr char kFolderPrefix[] = "ks_emulator_";

// Folders of test processes that ended without removing theirs (a crash, an abort on a
// sanitizer report, a killed run). Folders of running processes stay.
inline void RemoveFoldersOfEndedProcesses()
{
    const std::string prefix = kFolderPrefix;
    std::error_code error;
    for (fs::directory_iterator it(fs::temp_directory_path(), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        const std::string rest = name.substr(prefix.size());
        const std::size_t digits = rest.find('_');
        if (digits == 0 || digits == std::string::npos || rest.find_first_not_of("0123456789") != digits)
            continue;
        const long pid = std::strtol(rest.c_str(), nullptr, 10);
        struct stat info{};
        if (pid <= 0 || ::lstat(it->path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
    }
}

inline fs::path Root()
{
    // Plain storage: the atexit handler below runs after the destructors of the objects made
    // later than it was registered, and it still needs the name.
    static char folder[4096] = {};
    static const bool made = [] {
        RemoveFoldersOfEndedProcesses();
        const std::string pattern =
            (fs::temp_directory_path() / (kFolderPrefix + std::to_string(::getpid()) + "_XXXXXX")).string();
        if (pattern.size() >= sizeof folder)
            return false;
        pattern.copy(folder, pattern.size());
        if (mkdtemp(folder) == nullptr)
            return false;
        // The settings are written back when the process ends, after the test environment's
        // TearDown, so the folder goes at exit. Registered before the settings are first read,
        // this runs after their destructor. A forked child leaves its parent's folder alone.
        static const pid_t owner = ::getpid();
        std::atexit([] {
            if (::getpid() != owner)
                return;
            std::error_code error;
            fs::remove_all(fs::path(folder), error);
        });
        return true;
    }();
    static_cast<void>(made);
    return fs::path(folder);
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

// The folder itself goes at exit (Root).
class CEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { SetUpEnvironment(); }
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
