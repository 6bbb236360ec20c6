#include "EmuTestEnv.h"

#include "EmuData.h"
#include "EmuEditor.h"
#include "EmuFiles.h"
#include "EmuApi.h"
#include "IniFile.h"
#include "SharedLibrary.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <vector>

extern char** environ;

KS_EMU_TEST_ENVIRONMENT();

namespace {

using namespace emutest;

void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class EmuFilesTest : public ::testing::Test
{
protected:
    void SetUp() override { ClearFolders(); }
};

TEST_F(EmuFilesTest, RecordIsWrittenAndReadBack)
{
    WriteFile(OfflineFolder() / "999900001.xdc", "x");
    CEmuData record;
    record.DeviceName = "VX5-CORS";
    record.SN = 999900001;
    record.NodeId = 1;
    record.Interfaces = {"USB", "COM", "CAN"};
    record.FactName = "VX5-CORS";
    record.FilePath = (OfflineFolder() / "999900001.xdc").string();
    SaveVirtualDevice(record);

    EXPECT_EQ(ReadFile(OfflineFolder() / "DeviceInfo.ini"),
              "[999900001.xdc]\nDeviceName=VX5-CORS\nSN=999900001\nNodeId=1\nInterfaces=USB,COM,CAN\nFamily=0\n"
              "FactName=VX5-CORS\n");

    std::vector<CEmuData> records;
    LoadVirtualDevices(OfflineFolder().string(), records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].SN, 999900001u);
    EXPECT_EQ(records[0].Interfaces, record.Interfaces);
    EXPECT_EQ(records[0].FilePath, record.FilePath);
    EXPECT_TRUE(records[0].FactFile.empty());
}

TEST_F(EmuFilesTest, PropertyTextsAndMissingFiles)
{
    WriteFile(OfflineFolder() / "DeviceInfo.ini", "[A]\nSN=letters\nNodeId=0x10\n"
                                                  "[B]\nsn=0x10\nInterfaces=\nfamily=2\n"
                                                  "[77]\nSN=77\nInterfaces=USB,COM\n");
    std::vector<CEmuData> records;
    LoadVirtualDevices(OfflineFolder().string(), records);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].SN, 0u);
    EXPECT_EQ(records[0].NodeId, 16);
    EXPECT_EQ(records[1].SN, 16u);
    EXPECT_TRUE(records[1].Interfaces.empty()) << "empty values are never set";
    EXPECT_EQ(records[1].Family, 2);
    EXPECT_TRUE(records[2].FilePath.empty());
    EXPECT_TRUE(records[2].HasInterface("COM"));
    EXPECT_FALSE(records[2].HasInterface("com"));

    // Written back without a file: the section is the serial number.
    records[2].NodeId = 5;
    SaveVirtualDevice(records[2]);
    LoadVirtualDevices(OfflineFolder().string(), records);
    EXPECT_EQ(records[2].NodeId, 5);
    EXPECT_TRUE(records[2].FilePath.empty());
}

TEST_F(EmuFilesTest, InterfaceListOperations)
{
    CEmuData record;
    record.AddInterface("USB");
    record.AddInterface("CAN");
    record.AddInterface("USB");
    record.Interfaces.push_back("COM");
    record.Interfaces.push_back("CAN");
    record.RemoveInterface("CAN");
    EXPECT_EQ(record.Interfaces, (std::vector<std::string>{"USB", "COM"}));
}

TEST_F(EmuFilesTest, SerialNumbersAndCreation)
{
    CEmuData type;
    type.DeviceName = "VX5-CO";
    type.FactName = "VX5-CO";
    type.NodeId = 1;
    type.Interfaces = {"USB", "CAN"};
    type.FilePath = (OfflineFolder() / ".." / "missing.xdc").string();
    CEmuData failed = type;
    std::string reason;
    EXPECT_FALSE(CreateVirtualDevice(failed, reason)) << "a failed copy creates nothing";
    EXPECT_EQ(reason.rfind("Fehler beim Kopieren von '", 0), 0u) << reason;
    EXPECT_EQ(failed.SN, 999900001u);
    EXPECT_FALSE(fs::exists(OfflineFolder() / "DeviceInfo.ini"));

    type.FilePath = DeviceXdc().string();
    CEmuData created = type;
    ASSERT_TRUE(CreateVirtualDevice(created, reason)) << reason;
    EXPECT_EQ(created.SN, 999900002u) << "the failed creation used up a number";
    EXPECT_EQ(fs::path(created.FilePath), OfflineFolder() / "999900002.xdc");
    EXPECT_TRUE(fs::exists(created.FilePath));

    CEmuData found;
    ASSERT_TRUE(FindVirtualDevice(999900002, found));
    EXPECT_EQ(found.DeviceName, "VX5-CO");
    EXPECT_FALSE(FindVirtualDevice(999900001, found));
}

// The counter set back (a settings reset, an older installation's value) names devices that
// exist: a new device skips every number whose section, file or user configuration is there,
// and the old device keeps all of it.
TEST_F(EmuFilesTest, ANewDeviceNeverTakesOverAnExistingOne)
{
    struct SCase
    {
        const char* what;
        bool section;
        bool file;
        bool userConfig;
    };
    for (const SCase c : {SCase{"everything there", true, true, true}, SCase{"section only", true, false, false},
                          SCase{"file only", false, true, false}, SCase{"user configuration left", false, false, true}}) {
        SCOPED_TRACE(c.what);
        ClearFolders();
        const fs::path oldFile = OfflineFolder() / "999900001.xdc";
        if (c.file)
            WriteFile(oldFile, "the old device's values");
        if (c.userConfig)
            WriteFile(oldFile.string() + ".usercfg", "the old device's stored values");
        if (c.section)
            WriteFile(OfflineFolder() / "DeviceInfo.ini", "[999900001.xdc]\nDeviceName=Old one\nSN=999900001\nNodeId=7\n");
        const std::string infoBefore = ReadFile(OfflineFolder() / "DeviceInfo.ini");

        CEmuData created;
        created.DeviceName = "VX5-CO";
        created.NodeId = 1;
        created.Interfaces = {"USB", "CAN"};
        created.FilePath = DeviceXdc().string();
        std::string reason;
        ASSERT_TRUE(CreateVirtualDevice(created, reason)) << reason;
        EXPECT_EQ(created.SN, 999900002u);
        EXPECT_EQ(fs::path(created.FilePath), OfflineFolder() / "999900002.xdc");
        EXPECT_FALSE(fs::exists(created.FilePath + ".usercfg")) << "nothing stored is inherited";
        if (c.file) {
            EXPECT_TRUE(ReadFile(oldFile) == "the old device's values") << "the old device file was replaced";
        }
        if (c.userConfig) {
            EXPECT_TRUE(ReadFile(oldFile.string() + ".usercfg") == "the old device's stored values");
        }
        EXPECT_EQ(ReadFile(OfflineFolder() / "DeviceInfo.ini").rfind(infoBefore, 0), 0u) << "the old section stays";
        CEmuData found;
        ASSERT_TRUE(FindVirtualDevice(999900002, found));
        EXPECT_EQ(found.DeviceName, "VX5-CO");
        if (c.section) {
            ASSERT_TRUE(FindVirtualDevice(999900001, found));
            EXPECT_EQ(found.DeviceName, "Old one");
            EXPECT_EQ(found.NodeId, 7);
        }
    }
    // A section named otherwise that holds the number counts as well.
    ClearFolders();
    WriteFile(OfflineFolder() / "DeviceInfo.ini", "[renamed.xdc]\nSN=999900001\n");
    CEmuData created;
    std::string reason;
    ASSERT_TRUE(CreateVirtualDevice(created, reason)) << reason;
    EXPECT_EQ(created.SN, 999900002u);
}

// "DeviceInfo.ini" is read and written only as a regular file: a FIFO there neither hangs
// the caller nor is replaced, a link stays a link, a huge file is not read.
TEST_F(EmuFilesTest, TheDeviceListIsOnlyEverAPlainFile)
{
    const fs::path info = OfflineFolder() / "DeviceInfo.ini";
    const fs::path elsewhere = OfflineFolder().parent_path() / "elsewhere.ini";
    struct SCase
    {
        const char* what;
        std::function<void()> make;
        std::function<bool()> unchanged;
    };
    const SCase cases[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(info.c_str(), 0600), 0); }, [&] { return fs::is_fifo(fs::symlink_status(info)); }},
        {"link",
         [&] {
             WriteFile(elsewhere, "[5]\nSN=5\n");
             fs::create_symlink(elsewhere, info);
         },
         [&] { return fs::is_symlink(fs::symlink_status(info)) && ReadFile(elsewhere) == "[5]\nSN=5\n"; }},
        {"dangling link", [&] { fs::create_symlink(OfflineFolder() / "gone.ini", info); },
         [&] { return fs::is_symlink(fs::symlink_status(info)) && !fs::exists(OfflineFolder() / "gone.ini"); }},
        {"folder", [&] { fs::create_directories(info / "inside"); }, [&] { return fs::is_directory(info / "inside"); }},
        {"too large",
         [&] {
             std::ofstream out(info);
             out << "[5]\nSN=5\n" << std::string(5 * 1024 * 1024, ';');
         },
         [&] { return fs::file_size(info) > 5u * 1024 * 1024; }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        ClearFolders();
        fs::remove(elsewhere);
        c.make();
        CEmuData record;
        record.SN = 5;
        record.DeviceName = "New";
        EXPECT_THROW(SaveVirtualDevice(record), std::exception);
        EXPECT_TRUE(c.unchanged());

        CEmuData created;
        created.FilePath = DeviceXdc().string();
        std::string reason;
        EXPECT_FALSE(CreateVirtualDevice(created, reason));
        EXPECT_NE(reason.find("DeviceInfo.ini"), std::string::npos) << reason;
        EXPECT_FALSE(fs::exists(OfflineFolder() / (std::to_string(created.SN) + ".xdc")))
            << "no device file without its section";
        EXPECT_TRUE(c.unchanged());

        std::vector<CEmuData> records;
        LoadVirtualDevices(OfflineFolder().string(), records);
        if (std::string(c.what) != "link") {
            EXPECT_TRUE(records.empty());
        }
        DeleteVirtualDeviceFiles(record);
        EXPECT_TRUE(c.unchanged());
    }
    fs::remove(elsewhere);
}

TEST_F(EmuFilesTest, DeleteRemovesOnlyFilesInTheOfflineFolder)
{
    const fs::path outside = OfflineFolder().parent_path().parent_path() / "precious.xdc";
    WriteFile(outside, "keep");
    WriteFile(outside.string() + ".usercfg", "keep");
    WriteFile(OfflineFolder() / "5.xdc", "x");
    WriteFile(OfflineFolder() / "5.xdc.usercfg", "x");
    const std::string relative = "../" + outside.filename().string();
    WriteFile(OfflineFolder() / "DeviceInfo.ini", "[" + relative + "]\nSN=4\n[5.xdc]\nSN=5\n");

    CEmuData record;
    ASSERT_TRUE(FindVirtualDevice(4, record));
    ASSERT_FALSE(record.FilePath.empty());
    DeleteVirtualDeviceFiles(record);
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::exists(outside.string() + ".usercfg"));

    ASSERT_TRUE(FindVirtualDevice(5, record));
    DeleteVirtualDeviceFiles(record);
    EXPECT_FALSE(fs::exists(OfflineFolder() / "5.xdc"));
    EXPECT_FALSE(fs::exists(OfflineFolder() / "5.xdc.usercfg"));
    EXPECT_FALSE(FindVirtualDevice(5, record));
    DeleteVirtualDeviceFiles(record); // a second time does nothing
}

TEST_F(EmuFilesTest, DeviceListOfTheFamily)
{
    WriteFile(PresetFolder() / "DeviceListVX5.ini",
              "[Firmware]\nK1=VX5-RS,VX5-CO,VX5-CORS,VX5 plain,\"Quoted, RS\"\nK2=Other\n"
              "[FactoryConfig]\nF1=VX5-CO\nF2=VX5-CO,VX5-RS\n[DeviceName]\nCat-CO=VX5-CO\n");
    WriteFile(PresetFolder() / "Default" / "605.K1A.xdc", "a");
    WriteFile(PresetFolder() / "Default" / "605.K1C.xdc", "c");
    WriteFile(PresetFolder() / "Default" / "605.K1B.xdc", "b");

    std::vector<CEmuData> types;
    ReadDeviceList(types);
    ASSERT_EQ(types.size(), 5u) << "K2 has no default file";
    EXPECT_EQ(types[0].Interfaces, (std::vector<std::string>{"USB", "COM"}));
    EXPECT_EQ(types[0].FactFile, "Factory\\605.F2.xdc");
    EXPECT_EQ(types[1].Interfaces, (std::vector<std::string>{"USB", "CAN"}));
    EXPECT_EQ(types[1].FactFile, "Factory\\605.F1.xdc");
    EXPECT_EQ(types[1].FactName, "Cat-CO");
    EXPECT_EQ(types[2].Interfaces, (std::vector<std::string>{"USB", "COM", "CAN"}));
    EXPECT_EQ(types[2].FactName, "VX5-CORS");
    EXPECT_EQ(types[3].Interfaces, (std::vector<std::string>{"USB"}));
    EXPECT_EQ(types[4].DeviceName, "Quoted, RS");
    EXPECT_EQ(fs::path(types[0].FilePath).filename(), "605.K1C.xdc");

    std::vector<CEmuData> shown;
    LoadDeviceTypes(shown);
    EXPECT_EQ(shown.size(), 5u);
}

TEST_F(EmuFilesTest, InstalledDeviceListNamesTheInstalledDescription)
{
    // The files the build installs for the family work together.
    fs::copy_file(fs::path(KS_SOURCE_DIR) / "data" / "devices" / "DeviceListVX5.ini",
                  PresetFolder() / "DeviceListVX5.ini");
    fs::copy_file(DeviceXdc(), PresetFolder() / "Default" / DeviceXdc().filename());
    std::vector<CEmuData> types;
    ReadDeviceList(types);
    ASSERT_EQ(types.size(), 3u);
    for (const CEmuData& type : types)
        EXPECT_EQ(fs::path(type.FilePath).filename(), DeviceXdc().filename());
}

TEST_F(EmuFilesTest, AProcessWithoutWindowsNeverLoadsTheDialog)
{
    const platform::CSharedLibrary library((fs::path(KS_DIST_DIR) / "DriveEmulator.so").string());
    EXPECT_EQ(library.Function<EmuShowEditorFunc>("ShowEmuEditor")(nullptr, 0), kEmuEditorNoWindow);
    EXPECT_EQ(dlopen("libQt6Widgets.so.6", RTLD_NOW | RTLD_NOLOAD), nullptr);
    EXPECT_EQ(dlopen((fs::path(KS_DIST_DIR) / "DriveEmulatorUi.so").c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

// The test program's own folder below the temporary folder goes when the program ends, also
// after a failed test; one left by a program that crashed goes when the next one starts.
std::vector<fs::path> FoldersOf(pid_t pid)
{
    const std::string prefix = kFolderPrefix + std::to_string(pid) + "_";
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::temp_directory_path()))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            found.push_back(entry.path());
    return found;
}

// Runs this program again with one test; false when it could not be started.
bool RunChild(const std::string& test, pid_t& pid, int& status)
{
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args{self, "--gtest_filter=" + test, "--gtest_also_run_disabled_tests"};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 && ::waitpid(pid, &status, 0) == pid;
}

// Only run as the child of the test below: a passing and a failing test that use the settings.
TEST(EmuTestFolderChild, DISABLED_Passes)
{
    ClearFolders();
}

TEST(EmuTestFolderChild, DISABLED_Fails)
{
    ClearFolders();
    ADD_FAILURE() << "on purpose";
}

TEST(EmuTestFolder, GoesWhenTheTestProgramEnds)
{
    for (const char* test : {"EmuTestFolderChild.DISABLED_Passes", "EmuTestFolderChild.DISABLED_Fails"}) {
        SCOPED_TRACE(test);
        pid_t pid = 0;
        int status = 0;
        ASSERT_TRUE(RunChild(test, pid, status));
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status) != 0, std::string(test).ends_with("Fails"));
        EXPECT_TRUE(FoldersOf(pid).empty());
    }
}

TEST(EmuTestFolder, FoldersOfEndedProgramsAreRemoved)
{
    const pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0)
        ::_exit(0);
    int status = 0;
    ASSERT_EQ(::waitpid(ended, &status, 0), ended);
    const fs::path left = fs::temp_directory_path() / (kFolderPrefix + std::to_string(ended) + "_crash1");
    const fs::path running = fs::temp_directory_path() / (kFolderPrefix + std::to_string(::getpid()) + "_other1");
    fs::create_directories(left / "config");
    std::ofstream(left / "HKCU.reg") << "x";
    fs::create_directories(running);

    RemoveFoldersOfEndedProcesses();
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(Root()));
    fs::remove_all(running);
}

} // namespace
