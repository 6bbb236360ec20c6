#include "EmuTestEnv.h"
#include "EmuTestHost.h"

#include "EmuFiles.h"
#include "EmuVX5.h"
#include "TXDDParser.h"
#include "VirtualObjDictn.h"

#include <memory>
#include <stdexcept>

KS_EMU_TEST_ENVIRONMENT();

namespace {

using namespace emutest;

class EmuVX5Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearFolders();
        record.DeviceName = "VX5-CORS";
        record.FactName = "VX5 Catalogue Name";
        record.NodeId = 1;
        record.Interfaces = {"USB", "COM", "CAN"};
        record.FilePath = DeviceXdc().string();
        std::string reason;
        ASSERT_TRUE(CreateVirtualDevice(record, reason)) << reason;
    }

    std::unique_ptr<TEmuVX5> Start(const std::string& interfaceName = "CAN")
    {
        return std::make_unique<TEmuVX5>(record, &CAnswerQueue::OnFrame, &answers, interfaceName);
    }

    auto Client(TEmuVX5& drive, int node = 1)
    {
        auto send = [&drive](const SEmuFrame& frame) { drive.PutFrame(&frame); };
        auto next = [this] { return answers.Next(); };
        return CTestSdoClient<decltype(send), decltype(next)>(node, send, next);
    }

    // The value the device file on disk holds for an object.
    std::string FileValue(const fs::path& file, int index, int sub)
    {
        TXDDParser parser;
        CVirtualObjDictn dictn(parser, file.string());
        const SObjEntry* entry = dictn.FindObject(index, sub);
        return entry != nullptr ? entry->ValueText : "<absent>";
    }

    int64_t FileNumber(const fs::path& file, int index, int sub)
    {
        TXDDParser parser;
        CVirtualObjDictn dictn(parser, file.string());
        const SObjEntry* entry = dictn.FindObject(index, sub);
        return entry != nullptr ? entry->Value : -1;
    }

    fs::path UserConfig() const { return record.FilePath + ".usercfg"; }

    CEmuData record;
    CAnswerQueue answers;
};

TEST_F(EmuVX5Test, FirstStartGivesIdentityAndKeepsIt)
{
    {
        auto drive = Start();
        auto sdo = Client(*drive);
        EXPECT_EQ(sdo.ReadNumber(0x1018, 4), int64_t(record.SN));
        // 14 characters: a segmented upload of two segments.
        EXPECT_EQ(sdo.ReadText(0x1009, 0), "Virtual device");
        EXPECT_EQ(sdo.ReadText(0x1008, 0), "VX5 Catalogue Name");
    }
    EXPECT_EQ(FileValue(record.FilePath, 0x1009, 0), "Virtual device");
    EXPECT_EQ(FileNumber(record.FilePath, 0x1018, 4), int64_t(record.SN));
    EXPECT_FALSE(fs::exists(UserConfig()));

    record.FactName = "Changed";
    auto drive = Start();
    EXPECT_EQ(Client(*drive).ReadText(0x1008, 0), "VX5 Catalogue Name") << "second start leaves them";
}

TEST_F(EmuVX5Test, FirstStartTakesFactoryValues)
{
    // A factory configuration that differs from the default file in two values.
    const fs::path factory = PresetFolder() / "Factory" / "605.F1.xdc";
    fs::create_directories(factory.parent_path());
    {
        TXDDParser parser;
        std::vector<SObjEntry*> entries;
        ASSERT_TRUE(parser.Parse(DeviceXdc().string(), entries));
        for (SObjEntry* entry : entries) {
            entry->Value = entry->NewValue;
            entry->ValueText = entry->NewValueText;
            if (entry->Index == 0x6060)
                entry->Value = 8;
            if (entry->Index == 0x233F) // with the factory marker, as after a factory reset
                entry->Value = 0x8001;
        }
        ASSERT_TRUE(parser.Write(entries, factory.string(), DeviceXdc().string()));
        for (SObjEntry* entry : entries)
            delete entry;
    }
    record.FactFile = "Factory\\605.F1.xdc";
    auto drive = Start();
    auto sdo = Client(*drive);
    EXPECT_EQ(sdo.ReadNumber(0x6060, 0), 8);
    EXPECT_EQ(sdo.ReadNumber(0x233F, 0), 0x0001) << "factory values applied";
    // The factory file's identity does not replace the drive's own.
    EXPECT_EQ(sdo.ReadNumber(0x1018, 4), int64_t(record.SN));
    EXPECT_EQ(sdo.ReadText(0x1009, 0), "Virtual device");
}

// A new virtual drive looks like a new real one: healthy, disabled, with an empty error
// history and room for programs, so that the maintenance window and the program editor find
// what they read on a real drive.
TEST_F(EmuVX5Test, ANewDriveIsHealthyAndReadyForPrograms)
{
    auto drive = Start();
    auto sdo = Client(*drive);
    const struct
    {
        uint16_t index;
        uint8_t sub;
        int64_t value;
        const char* what;
    } cases[] = {
        {0x2320, 0, 0, "no error or warning in the family's error register"},
        {0x1001, 0, 0, "CiA error register clear"},
        {0x1003, 0, 0, "empty error history"},
        {0x2324, 1, 0, "device status word"},
        {0x6041, 0, 0x0250, "switch on disabled, voltage present"},
        {0x2390, 1, 0x10, "STO off without error"},
        {0x233F, 0, 0, "not locked by a factory reset"},
        {0x2325, 6, 2400, "24 V electronics supply"},
        {0x2325, 7, 4800, "48 V motor supply"},
        {0x3001, 4, 0, "interpreter idle"},
        {0x3001, 5, 0xFFFF, "no breakpoint"},
        {0x3001, 10, 8192, "largest program image"},
        {0x3006, 0, 0, "empty call stack"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sdo.ReadNumber(c.index, c.sub), c.value) << std::hex << c.index << "." << int(c.sub) << ": " << c.what;
    for (uint8_t slot = 1; slot <= 8; ++slot)
        EXPECT_EQ(sdo.ReadNumber(0x3000, slot), 0xFFFF) << "program slot " << int(slot) << " empty";
    // The user clears the error history by writing 0 to its count.
    EXPECT_TRUE(sdo.WriteNumber(0x1003, 0, 0));
}

TEST_F(EmuVX5Test, StoreCommandsWriteTheUserConfiguration)
{
    {
        auto drive = Start();
        auto sdo = Client(*drive);
        ASSERT_TRUE(sdo.WriteNumber(0x6060, 0, 3));
        ASSERT_TRUE(sdo.WriteNumber(0x1010, 1, 0x65766173)); // "save"
        EXPECT_EQ(sdo.ReadNumber(0x1010, 1), 0);
        EXPECT_TRUE(fs::exists(UserConfig()));
        EXPECT_EQ(FileValue(UserConfig(), 0x6060, 0), "3");

        // The device command stores as often as it is given.
        ASSERT_TRUE(sdo.WriteNumber(0x6060, 0, 4));
        ASSERT_TRUE(sdo.WriteNumber(0x3001, 1, 6));
        EXPECT_EQ(FileValue(UserConfig(), 0x6060, 0), "4");
        ASSERT_TRUE(sdo.WriteNumber(0x6060, 0, 8));
        ASSERT_TRUE(sdo.WriteNumber(0x3001, 1, 6));
        EXPECT_EQ(FileValue(UserConfig(), 0x6060, 0), "8");
        ASSERT_TRUE(sdo.WriteNumber(0x6060, 0, 9)); // not stored
    }
    auto drive = Start();
    EXPECT_EQ(Client(*drive).ReadNumber(0x6060, 0), 8);
}

TEST_F(EmuVX5Test, AStoreThatDoesNotReachTheFileIsRefused)
{
    auto drive = Start();
    auto sdo = Client(*drive);
    ASSERT_TRUE(sdo.WriteNumber(0x6060, 0, 3));
    // The user configuration cannot be written: a folder stands where the file goes (a
    // read-only "Offline Devices" folder does the same for a user without rights).
    fs::remove(UserConfig());
    fs::create_directories(UserConfig() / "in the way");
    struct SStore {
        uint16_t index;
        uint8_t sub;
        uint32_t value;
        uint8_t command;  // expedited write of the object's size
    };
    for (const SStore c : {SStore{0x1010, 1, 0x65766173, 0x23}, SStore{0x3001, 1, 6, 0x2F}}) {
        const auto a = sdo.Exchange({c.command, uint8_t(c.index), uint8_t(c.index >> 8), c.sub, uint8_t(c.value),
                                     uint8_t(c.value >> 8), uint8_t(c.value >> 16), uint8_t(c.value >> 24)});
        ASSERT_EQ(a.size(), 8u);
        EXPECT_EQ(a[0], 0x80) << std::hex << c.index;
        EXPECT_EQ(uint32_t(a[4] | a[5] << 8 | a[6] << 16 | uint32_t(a[7]) << 24), 0x08000020u) << std::hex << c.index;
        EXPECT_EQ(sdo.ReadNumber(c.index, c.sub), 0);
    }
    // Once the file can be written the same store goes through and lasts.
    fs::remove_all(UserConfig());
    ASSERT_TRUE(sdo.WriteNumber(0x1010, 1, 0x65766173));
    drive.reset();
    drive = Start();
    EXPECT_EQ(Client(*drive).ReadNumber(0x6060, 0), 3);
}

TEST_F(EmuVX5Test, RestoreBringsBackFirstStartValuesAndKeepsNodeNumber)
{
    auto drive = Start();
    auto sdo = Client(*drive);
    ASSERT_TRUE(sdo.WriteNumber(0x6060, 0, 3));
    ASSERT_TRUE(sdo.WriteNumber(0x1010, 1, 0x65766173));
    ASSERT_TRUE(sdo.WriteNumber(0x2400, 3, 5));
    EXPECT_EQ(drive->GetStackNodeId(), 5);
    // The CAN stack keeps answering under the node id it was made with.
    ASSERT_TRUE(sdo.WriteNumber(0x1011, 1, 0x64616F6C)); // "load"
    EXPECT_EQ(sdo.ReadNumber(0x1011, 1), 0);
    EXPECT_EQ(sdo.ReadNumber(0x6060, 0), 1);
    EXPECT_EQ(sdo.ReadNumber(0x2400, 3), 5);
    EXPECT_EQ(sdo.ReadNumber(0x1018, 4), int64_t(record.SN));
    EXPECT_EQ(FileValue(UserConfig(), 0x2400, 3), "5") << "a fresh user configuration";
    EXPECT_EQ(FileValue(UserConfig(), 0x6060, 0), "1");
}

// A restore whose fresh user configuration cannot be written is no restore: the host is
// told, as for a store.
TEST_F(EmuVX5Test, ARestoreThatDoesNotReachTheFileIsRefused)
{
    auto drive = Start();
    auto sdo = Client(*drive);
    ASSERT_TRUE(sdo.WriteNumber(0x6060, 0, 3));
    ASSERT_TRUE(sdo.WriteNumber(0x1010, 1, 0x65766173));
    fs::remove(UserConfig());
    fs::create_directories(UserConfig() / "in the way");
    const auto a = sdo.Exchange({0x23, 0x11, 0x10, 1, 0x6C, 0x6F, 0x61, 0x64}); // "load"
    ASSERT_EQ(a.size(), 8u);
    EXPECT_EQ(a[0], 0x80);
    EXPECT_EQ(uint32_t(a[4] | a[5] << 8 | a[6] << 16 | uint32_t(a[7]) << 24), 0x08000020u);
    EXPECT_EQ(sdo.ReadNumber(0x1011, 1), 0) << "the next restore is a change again";

    fs::remove_all(UserConfig());
    ASSERT_TRUE(sdo.WriteNumber(0x1011, 1, 0x64616F6C));
    EXPECT_EQ(FileValue(UserConfig(), 0x6060, 0), "1");
}

// The node number is the drive's address: one no host can reach is refused, over the bus
// and from a damaged record.
TEST_F(EmuVX5Test, NodeNumbersOutsideTheBusRangeAreRefused)
{
    {
        auto drive = Start();
        auto sdo = Client(*drive);
        for (const uint8_t node : {0, 128, 200, 255}) {
            SCOPED_TRACE(int(node));
            const auto a = sdo.Exchange({0x2F, 0x00, 0x24, 3, node});
            ASSERT_EQ(a.size(), 8u);
            EXPECT_EQ(a[0], 0x80);
            EXPECT_EQ(uint32_t(a[4] | a[5] << 8 | a[6] << 16 | uint32_t(a[7]) << 24), 0x06090030u);
            EXPECT_EQ(sdo.ReadNumber(0x2400, 3), 1);
            EXPECT_EQ(drive->GetStackNodeId(), 1);
        }
        ASSERT_TRUE(sdo.WriteNumber(0x2400, 3, 127));
        EXPECT_EQ(drive->GetStackNodeId(), 127);
    }
    for (const int node : {0, 128, -1, 1000}) {
        for (const char* interfaceName : {"CAN", "USB"}) {
            SCOPED_TRACE(std::to_string(node) + " " + interfaceName);
            record.NodeId = node;
            testing::internal::CaptureStderr();
            auto drive = Start(interfaceName);
            const std::string logged = testing::internal::GetCapturedStderr();
            EXPECT_EQ(drive->GetStackNodeId(), 1);
            EXPECT_NE(logged.find("node number " + std::to_string(node) + " is outside 1 to 127, node 1 is used"),
                      std::string::npos)
                << logged;
        }
    }
}

TEST_F(EmuVX5Test, EncoderResolutionFollowsFeedbackSettings)
{
    auto drive = Start();
    auto sdo = Client(*drive);
    const int64_t velocityIncrements = sdo.ReadNumber(0x6090, 1);
    ASSERT_TRUE(sdo.WriteNumber(0x2329, 7, 4));
    ASSERT_TRUE(sdo.WriteNumber(0x2330, 3, 2));
    EXPECT_EQ(sdo.ReadNumber(0x608F, 1), 24);
    ASSERT_TRUE(sdo.WriteNumber(0x2330, 2, 9));
    EXPECT_EQ(sdo.ReadNumber(0x6090, 1), velocityIncrements);
    ASSERT_TRUE(sdo.WriteNumber(0x2330, 2, 1));
    EXPECT_EQ(sdo.ReadNumber(0x6090, 1), 4096);
}

TEST_F(EmuVX5Test, SerialDriveFollowsNodeNumberAtOnce)
{
    auto drive = Start("USB");
    auto telegram = [](uint8_t node, uint8_t command, std::vector<uint8_t> data) {
        std::vector<uint8_t> t{0x53, uint8_t(data.size() + 4), node, command};
        t.insert(t.end(), data.begin(), data.end());
        t.push_back(0); // the drive does not check the CRC
        t.push_back(0x45);
        return SEmuFrame{0, t};
    };
    SEmuFrame write = telegram(1, 2, {0x00, 0x24, 3, 9});
    drive->PutFrame(&write);
    auto ack = answers.Next();
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->Data[2], 1) << "acknowledged under the old node";
    SEmuFrame read = telegram(9, 1, {0x00, 0x24, 3});
    drive->PutFrame(&read);
    auto answer = answers.Next();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Data[2], 9);
    EXPECT_EQ(answer->Data[7], 9);
}

TEST_F(EmuVX5Test, FramesReachTheStackInOrder)
{
    auto drive = Start();
    for (uint8_t sub = 1; sub <= 4; ++sub) {
        SEmuFrame frame{0x601, {0x40, 0x18, 0x10, sub, 0, 0, 0, 0}};
        drive->PutFrame(&frame);
    }
    for (uint8_t sub = 1; sub <= 4; ++sub) {
        auto answer = answers.Next();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->Data[3], sub);
    }
}

TEST_F(EmuVX5Test, ConstructionFailures)
{
    for (const char* name : {"XYZ", "can", ""}) {
        try {
            Start(name);
            ADD_FAILURE() << name;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Couldn't create stack");
        }
    }
    record.FilePath = (OfflineFolder() / "unreadable.xdc").string();
    std::ofstream(record.FilePath) << "not xml";
    EXPECT_THROW(Start(), std::runtime_error);
    record.FilePath = DeviceXdc().string();
    record.Family = 1;
    EXPECT_THROW(Start(), std::runtime_error);
}

} // namespace
