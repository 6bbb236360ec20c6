#include "EmuFiles.h"

#include "EmuFolders.h"
#include "ISys.h"
#include "IniFile.h"
#include "PlainFile.h"
#include "Settings.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* DeviceInfoFile = "DeviceInfo.ini";
constexpr const char* DeviceListFile = "DeviceListVX5.ini";
constexpr uint32_t FirstSerialBase = 999900000;
constexpr int TextCopyFailed = 1541;
constexpr int TextDeviceInfoUnreadable = 17600;
constexpr int TextDeviceInfoUnwritable = 17601;
constexpr int TextNoFreeSerialNumber = 17602;
// Some thousand devices; a file beyond that is no list of this program's.
constexpr uint64_t MaxDeviceInfoBytes = 4 * 1024 * 1024;
// Serial numbers tried for a new device before giving up: the counter only falls behind
// devices that exist, and those are few.
constexpr uint32_t SerialNumberTries = 100000;

// Serialises the read, change and write of "DeviceInfo.ini" in this process: the editor on
// the GUI thread and a closing manager on a host thread would otherwise lose each other's
// section.
std::mutex DeviceInfoLock;

// "DeviceInfo.ini" refused for reading or writing, with the reason.
class EDeviceInfo : public platform::EIniFileError
{
public:
    EDeviceInfo(const std::string& file, const std::string& reason, bool writing)
        : EIniFileError(FormatReason(file, reason, writing))
    {
    }

private:
    static std::string FormatReason(const std::string& file, const std::string& reason, bool writing);
};

bool FileExists(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// A comma list of names; a name may stand in double quotes, blanks belong to it.
std::vector<std::string> NameList(const std::string& text)
{
    std::vector<std::string> names;
    std::string current;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            names.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    names.push_back(current);
    return names;
}

struct SKeyList
{
    std::string key;
    std::vector<std::string> names;
};

std::vector<SKeyList> ReadKeyLists(const platform::CIniFile& ini, const std::string& section)
{
    std::vector<SKeyList> lists;
    for (const std::string& key : ini.ReadSection(section))
        lists.push_back({key, NameList(ini.ReadString(section, key, ""))});
    return lists;
}

const std::string* FindKeyOf(const std::vector<SKeyList>& lists, const std::string& name)
{
    for (const SKeyList& list : lists)
        for (const std::string& entry : list.names)
            if (entry == name)
                return &list.key;
    return nullptr;
}

fs::path Resolved(const fs::path& path, std::error_code& error)
{
    fs::path resolved = fs::weakly_canonical(path, error);
    if (!resolved.has_filename())
        resolved = resolved.parent_path();
    return resolved;
}

// True when path names a file directly in folder once both are resolved
// ("..", links): a hand-edited "DeviceInfo.ini" must not delete files elsewhere.
bool IsInside(const fs::path& path, const fs::path& folder)
{
    std::error_code error;
    const fs::path resolvedFolder = Resolved(folder, error);
    if (error)
        return false;
    const fs::path resolved = Resolved(path, error);
    return !error && resolved.parent_path() == resolvedFolder;
}

void RemoveInside(const fs::path& path, const fs::path& folder)
{
    std::error_code error;
    if (FileExists(path) && IsInside(path, folder))
        fs::remove(path, error);
}

std::string Format2(const std::string& format, const std::string& a, const std::string& b)
{
    // The text's two "%s", filled in order; no other conversion is taken from it.
    std::string out;
    int used = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && used < 2) {
            out += used++ == 0 ? a : b;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

std::string EDeviceInfo::FormatReason(const std::string& file, const std::string& reason, bool writing)
{
    return Format2(LoadText(writing ? TextDeviceInfoUnwritable : TextDeviceInfoUnreadable), file, reason);
}

// "DeviceInfo.ini" read whole, only as a regular file and never more than the limit: a FIFO
// standing there would hang the window or the host that lists the devices. A missing file
// reads as empty. Throws EDeviceInfo.
platform::CIniFile ReadDeviceInfo(const fs::path& file)
{
    std::string text;
    std::string error;
    if (!platform::ReadPlainFile(file.string(), MaxDeviceInfoBytes, text, error)) {
        std::error_code missing;
        if (!fs::exists(fs::symlink_status(file, missing)))
            return platform::CIniFile::FromText(file.string(), {});
        throw EDeviceInfo(file.string(), error, false);
    }
    return platform::CIniFile::FromText(file.string(), std::move(text));
}

// Written atomically, and only over a regular file: a link or whatever else stands there
// is the user's and is not replaced by a plain file. Throws EDeviceInfo.
void WriteDeviceInfo(const platform::CIniFile& ini)
{
    struct stat st
    {
    };
    if (::lstat(ini.FileName().c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        throw EDeviceInfo(ini.FileName(), "not a regular file", true);
    try {
        ini.UpdateFile();
    } catch (const platform::EIniFileError& e) {
        throw EDeviceInfo(ini.FileName(), e.what(), true);
    }
}

void WriteSection(platform::CIniFile& ini, CEmuData& record)
{
    const std::string section = DeviceInfoSection(record);
    for (const CNode::TProperty& property : record.GetProperties())
        ini.WriteString(section, property.first, property.second);
}

// True when a serial number already names a device: its section, its file or its user
// configuration (left behind by a device whose section is gone) is there.
bool SerialNumberTaken(const platform::CIniFile& ini, uint32_t serial, const fs::path& target)
{
    const std::string number = std::to_string(serial);
    if (ini.SectionExists(number) || ini.SectionExists(target.filename().string()))
        return true;
    for (const std::string& section : ini.ReadSections()) {
        CEmuData record;
        record.SetProperty("SN", ini.ReadString(section, "SN", ""));
        if (record.SN == serial)
            return true;
    }
    std::error_code error;
    return fs::exists(fs::symlink_status(target, error)) ||
           fs::exists(fs::symlink_status(target.string() + ".usercfg", error));
}

} // namespace

std::string DeviceInfoSection(const CEmuData& record)
{
    if (record.FilePath.empty())
        return std::to_string(record.SN);
    return fs::path(EmuLocalPath(record.FilePath)).filename().string();
}

void LoadVirtualDevices(const std::string& folder, std::vector<CEmuData>& records)
{
    records.clear();
    const fs::path file = fs::path(folder) / DeviceInfoFile;
    try {
        const platform::CIniFile ini = ReadDeviceInfo(file);
        for (const std::string& section : ini.ReadSections()) {
            CEmuData record;
            const fs::path devicePath = fs::path(folder) / EmuLocalPath(section);
            if (FileExists(devicePath))
                record.FilePath = devicePath.string();
            for (const std::string& key : ini.ReadSection(section)) {
                const std::string value = ini.ReadString(section, key, "");
                if (!value.empty())
                    record.SetProperty(key, value);
            }
            records.push_back(record);
        }
    } catch (const platform::EIniFileError&) {
        records.clear();
    }
}

void SaveVirtualDevice(CEmuData& record)
{
    const std::lock_guard<std::mutex> lock(DeviceInfoLock);
    const std::string folder = EmuOfflineFolder();
    std::error_code error;
    fs::create_directories(folder, error);
    platform::CIniFile ini = ReadDeviceInfo(fs::path(folder) / DeviceInfoFile);
    WriteSection(ini, record);
    WriteDeviceInfo(ini);
}

uint32_t NextVirtualSerialNumber()
{
    int32_t last = int32_t(FirstSerialBase);
    try {
        last = hlp::settings::ReadInteger("Preset", "VDSerialnumber", int32_t(FirstSerialBase));
    } catch (const std::exception&) {
        last = int32_t(FirstSerialBase);
    }
    const uint32_t next = uint32_t(last) + 1;
    hlp::settings::WriteInteger("Preset", "VDSerialnumber", int32_t(next));
    return next;
}

bool CreateVirtualDevice(CEmuData& record, std::string& reason)
{
    const std::lock_guard<std::mutex> lock(DeviceInfoLock);
    const fs::path folder = EmuOfflineFolder();
    std::error_code error;
    fs::create_directories(folder, error);
    try {
        platform::CIniFile ini = ReadDeviceInfo(folder / DeviceInfoFile);
        // The counter is only a hint: reset or taken from an older installation it names
        // devices that exist, whose files and section a new device must not take over.
        const fs::path source = EmuLocalPath(record.FilePath);
        const std::string extension = record.FilePath.empty() ? "" : source.extension().string();
        const uint32_t first = NextVirtualSerialNumber();
        record.SN = first;
        fs::path target = folder / (std::to_string(record.SN) + extension);
        while (SerialNumberTaken(ini, record.SN, target)) {
            if (record.SN - first >= SerialNumberTries) {
                reason = LoadText(TextNoFreeSerialNumber);
                return false;
            }
            ++record.SN;
            target = folder / (std::to_string(record.SN) + extension);
        }
        if (record.SN != first)
            hlp::settings::WriteInteger("Preset", "VDSerialnumber", int32_t(record.SN));
        if (!record.FilePath.empty()) {
            // Never over a file of that name: one that appeared since the look is another's.
            if (!fs::copy_file(source, target, fs::copy_options::none, error) || error) {
                reason = Format2(LoadText(TextCopyFailed), source.string(), target.string());
                return false;
            }
            record.FilePath = target.string();
        }
        try {
            WriteSection(ini, record);
            WriteDeviceInfo(ini);
        } catch (const platform::EIniFileError&) {
            // A device file without its section would be found by no one and block its number.
            if (!record.FilePath.empty())
                fs::remove(target, error);
            throw;
        }
    } catch (const platform::EIniFileError& e) {
        reason = e.what();
        return false;
    }
    return true;
}

bool FindVirtualDevice(uint32_t serial, CEmuData& out)
{
    std::vector<CEmuData> records;
    LoadVirtualDevices(EmuOfflineFolder(), records);
    for (const CEmuData& record : records) {
        if (record.SN == serial) {
            out = record;
            return true;
        }
    }
    return false;
}

void DeleteVirtualDeviceFiles(const CEmuData& record)
{
    const fs::path folder = EmuOfflineFolder();
    if (!record.FilePath.empty()) {
        const fs::path device = EmuLocalPath(record.FilePath);
        RemoveInside(device, folder);
        RemoveInside(device.string() + ".usercfg", folder);
    }
    const fs::path file = folder / DeviceInfoFile;
    try {
        const std::lock_guard<std::mutex> lock(DeviceInfoLock);
        platform::CIniFile ini = ReadDeviceInfo(file);
        const std::string section = DeviceInfoSection(record);
        if (ini.SectionExists(section)) {
            ini.EraseSection(section);
            WriteDeviceInfo(ini);
        }
    } catch (const platform::EIniFileError&) {
        // Nothing is reported for failed deletions.
    }
}

std::string FindLatestFile(const std::string& pattern)
{
    const fs::path patternPath = EmuLocalPath(pattern);
    const std::string name = patternPath.filename().string();
    const size_t star = name.find('*');
    if (star == std::string::npos)
        return FileExists(patternPath) ? patternPath.string() : std::string();
    const std::string prefix = name.substr(0, star);
    const std::string suffix = name.substr(star + 1);
    std::string best;
    std::string bestRun;
    std::error_code error;
    for (fs::directory_iterator it(patternPath.parent_path(), error), end; !error && it != end; it.increment(error)) {
        const std::string candidate = it->path().filename().string();
        if (!it->is_regular_file(error) || candidate.size() < prefix.size() + suffix.size() ||
            candidate.compare(0, prefix.size(), prefix) != 0 ||
            candidate.compare(candidate.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        std::string run;
        for (size_t i = prefix.size(); i < candidate.size() && std::isalnum(static_cast<unsigned char>(candidate[i]));
             ++i)
            run += candidate[i];
        if (best.empty() || run > bestRun) {
            best = it->path().string();
            bestRun = run;
        }
    }
    return best;
}

void ReadDeviceList(std::vector<CEmuData>& records)
{
    records.clear();
    const std::string preset = EmuPresetFolder();
    std::vector<SKeyList> firmware, factory, names;
    try {
        const platform::CIniFile ini((fs::path(preset) / DeviceListFile).string());
        firmware = ReadKeyLists(ini, "Firmware");
        factory = ReadKeyLists(ini, "FactoryConfig");
        names = ReadKeyLists(ini, "DeviceName");
    } catch (const platform::EIniFileError&) {
        return;
    }
    for (const SKeyList& list : firmware) {
        for (const std::string& name : list.names) {
            CEmuData record;
            record.DeviceName = name;
            record.FactName = name;
            record.Family = 0;
            if (const std::string* key = FindKeyOf(factory, name))
                record.FactFile = "Factory\\605." + *key + ".xdc";
            if (const std::string* key = FindKeyOf(names, name))
                record.FactName = *key;
            const std::string file = FindLatestFile(preset + "Default/605." + list.key + "*.xdc");
            if (file.empty() || !FileExists(file))
                continue;
            record.FilePath = file;
            record.AddInterface("USB");
            if (name.find("RS") != std::string::npos)
                record.AddInterface("COM");
            if (name.find("CO") != std::string::npos)
                record.AddInterface("CAN");
            records.push_back(record);
        }
    }
}
