// Virtual devices on disk: "DeviceInfo.ini" in the user's "Offline Devices"
// folder, the device types of "DeviceListVX5.ini" and the serial-number counter.
#pragma once

#include "EmuData.h"

#include <cstdint>
#include <string>
#include <vector>

// Replaces records with the virtual devices of folder + "DeviceInfo.ini".
void LoadVirtualDevices(const std::string& folder, std::vector<CEmuData>& records);
// Writes the record's section of "DeviceInfo.ini" in the user's folder.
void SaveVirtualDevice(CEmuData& record);
// The next serial number, already stored.
uint32_t NextVirtualSerialNumber();
// Makes a new virtual device of a device type; sets SN and FilePath. False, with the reason,
// when its files could not be made.
bool CreateVirtualDevice(CEmuData& record, std::string& reason);
bool FindVirtualDevice(uint32_t serial, CEmuData& out);
// Removes the device's files (only inside the user's folder) and its section.
void DeleteVirtualDeviceFiles(const CEmuData& record);
// Replaces records with the device types of "DeviceListVX5.ini".
void ReadDeviceList(std::vector<CEmuData>& records);

// Of the files matching a pattern with one "*", the one whose alphanumeric run
// at the "*" compares greatest; empty when none matches.
std::string FindLatestFile(const std::string& pattern);
// Section name of a record in "DeviceInfo.ini".
std::string DeviceInfoSection(const CEmuData& record);
