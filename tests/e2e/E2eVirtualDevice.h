// A virtual device in the test home's "Offline Devices" folder, laid down as the add-device
// dialog leaves it: the installation's default XDC copied under the serial number and the
// device's section in "DeviceInfo.ini".
#pragma once

#include "Settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace e2e {

namespace fs = std::filesystem;

struct SVirtualDevice
{
    uint32_t serial;
    int nodeId;
    std::string interfaces; // "CAN", "USB,CAN", ...
    std::string factName;   // what the drive reports as 0x1008
};

inline fs::path OfflineFolder()
{
    return hlp::settings::GetPaths()->User.OfflineDevices;
}

inline fs::path DefaultXdc()
{
    return fs::path(KS_DIST_DIR) / "share" / "Preset" / "Default" / "605.0150001-0100.xdc";
}

// Empties the folder: tests of one process must not see each other's drives or stored values.
inline void ClearOfflineFolder()
{
    std::error_code error;
    fs::remove_all(OfflineFolder(), error);
    fs::create_directories(OfflineFolder(), error);
}

// Appends the device; ASSERT_NO_FATAL_FAILURE around the call stops the test on a failure.
inline void AddVirtualDevice(const SVirtualDevice& device)
{
    const fs::path folder = OfflineFolder();
    ASSERT_FALSE(folder.empty()) << "the test home has no user data folder";
    fs::create_directories(folder);
    ASSERT_TRUE(fs::is_regular_file(DefaultXdc())) << DefaultXdc();
    const std::string file = std::to_string(device.serial) + ".xdc";
    fs::copy_file(DefaultXdc(), folder / file, fs::copy_options::overwrite_existing);
    std::ofstream ini(folder / "DeviceInfo.ini", std::ios::app);
    ini << "[" << file << "]\n"
        << "DeviceName=" << device.factName << "\n"
        << "SN=" << device.serial << "\n"
        << "NodeId=" << device.nodeId << "\n"
        << "Interfaces=" << device.interfaces << "\n"
        << "Family=0\n"
        << "FactName=" << device.factName << "\n";
    ASSERT_TRUE(ini.good());
}

// Text of n bytes that tells every segment apart.
inline std::string LongText(size_t n)
{
    std::string text;
    for (size_t i = 0; i < n; ++i)
        text += char('A' + i % 26);
    return text;
}

} // namespace e2e
