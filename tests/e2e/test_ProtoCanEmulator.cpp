// The installation's CAN protocol library against an emulated drive's CANopen stack: the
// protocol object comes from ProtoCan's ksCreateProt, the drive from DriveEmulator's
// frame-exchange manager, and only the bus between them is stood in for.
#include "E2eVirtualDevice.h"
#include "EmuCanAdapter.h"
#include "IProt.h"
#include "IniFile.h"
#include "SharedLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace e2e;

constexpr uint32_t Serial = 999900042;
constexpr int Node = 3;
constexpr int PortId = 7;
constexpr uint32_t SdoRequest = 0x600 + Node;

constexpr uint32_t AbortNoObject = 0x06020000;
constexpr uint32_t AbortReadOnly = 0x06010002;
constexpr uint32_t AbortLengthMismatch = 0x06070010;

class ProtoCanOnEmulator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearOfflineFolder();
        ASSERT_NO_FATAL_FAILURE(AddVirtualDevice({Serial, Node, "CAN", "VX5-CO"}));
        m_Library = platform::CSharedLibrary(std::string(KS_DIST_DIR) + "/Plugin/Protocol/CAN/ProtoCan.so");
        m_Create = m_Library.Function<ksCreateProtFn>("ksCreateProt");
        m_Destroy = m_Library.Function<ksDestroyProtFn>("ksDestroyProt");
        m_Adapter = std::make_unique<CEmuCanAdapter>(Serial, 1, 0);
        m_Prot = m_Create(PortId, m_Adapter.get());
        ASSERT_NE(m_Prot, nullptr);
        ASSERT_TRUE(m_Prot->SetBaudrate(500000));
        // Opening stimulates autobaud for its fixed second; the drive stays silent meanwhile.
        ASSERT_EQ(m_Prot->OpenCom(), 0);
        ASSERT_TRUE(m_Prot->IsOpen());
    }

    void TearDown() override
    {
        // As the port manager frees a port: the adapter stops calling back, then the protocol
        // object ends, then the adapter.
        if (m_Adapter) {
            m_Adapter->Close();
            m_Adapter->SetDataCallback(nullptr);
            m_Adapter->SetTraceDataCallback(nullptr);
        }
        if (m_Prot != nullptr)
            m_Destroy(m_Prot);
        m_Adapter.reset();
    }

    uint32_t Read(int index, int subIndex)
    {
        uint32_t value = 0;
        uint32_t abortCode = 0;
        EXPECT_EQ(m_Prot->GetObj(Node, index, subIndex, &value, &abortCode), 0)
            << std::hex << index << "." << subIndex << " abort " << abortCode;
        return value;
    }

    platform::CSharedLibrary m_Library;
    ksCreateProtFn m_Create = nullptr;
    ksDestroyProtFn m_Destroy = nullptr;
    std::unique_ptr<CEmuCanAdapter> m_Adapter;
    IProt* m_Prot = nullptr;
};

TEST_F(ProtoCanOnEmulator, ScanFindsTheVirtualDriveAndItsIdentity)
{
    protocol::SNode record;
    ASSERT_TRUE(m_Prot->ScanNode(Node, record));
    EXPECT_EQ(record.nodeId, Node);
    EXPECT_EQ(record.serialNumber, Serial);
    EXPECT_EQ(record.deviceName, "VX5-CO");
    EXPECT_EQ(record.softwareVersion, "0150001-0100");
    EXPECT_EQ(record.hardwareVersion, "Virtual device"); // 14 bytes: a segmented upload

    const struct
    {
        int subIndex;
        uint32_t value;
    } identity[] = {{1, 0x004B5300}, {2, 0x00000030}, {3, 0x00010000}, {4, Serial}};
    for (const auto& entry : identity)
        EXPECT_EQ(Read(0x1018, entry.subIndex), entry.value) << "0x1018." << entry.subIndex;
}

TEST_F(ProtoCanOnEmulator, WrittenNumbersReadBack)
{
    const struct
    {
        int index;
        int subIndex;
        int size;
        uint32_t value;
    } cases[] = {
        {0x2610, 2, 4, 0x12345678}, // INTEGER32
        {0x100C, 0, 2, 0xBEEF},     // UNSIGNED16
        {0x100D, 0, 1, 0x5A},       // UNSIGNED8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.index << "." << c.subIndex);
        uint32_t abortCode = 1;
        EXPECT_EQ(m_Prot->SetObj(Node, c.index, c.subIndex, c.value, c.size, &abortCode), 0);
        EXPECT_EQ(abortCode, 0u);
        EXPECT_EQ(Read(c.index, c.subIndex), c.value);
    }
}

TEST_F(ProtoCanOnEmulator, TextsTravelInSegmentsBothWays)
{
    // 1 to 4 bytes come back expedited, longer ones in segments of seven; 7, 14 and 700 end
    // exactly on a segment boundary.
    for (const size_t length : {size_t(1), size_t(4), size_t(5), size_t(7), size_t(8), size_t(14), size_t(100),
                                size_t(700)}) {
        SCOPED_TRACE(length);
        const std::string text = LongText(length);
        const int sentBefore = m_Adapter->SentCount(SdoRequest);
        uint32_t abortCode = 1;
        ASSERT_EQ(m_Prot->SetStrObj(Node, 0x2610, 1, text, &abortCode), 0) << std::hex << abortCode;
        // Initiate plus one segment per seven bytes.
        EXPECT_EQ(m_Adapter->SentCount(SdoRequest) - sentBefore, 1 + int((length + 6) / 7));

        std::string back;
        EXPECT_EQ(m_Prot->GetStrObj(Node, 0x2610, 1, back, &abortCode), 0);
        EXPECT_EQ(back, text);
        std::vector<uint8_t> bytes;
        EXPECT_EQ(m_Prot->GetBufObj(Node, 0x2610, 1, bytes, &abortCode), 0);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
    }
}

TEST_F(ProtoCanOnEmulator, RefusedAccessesEndInTheDrivesAbort)
{
    uint32_t value = 0;
    uint32_t abortCode = 0;
    EXPECT_EQ(m_Prot->GetObj(Node, 0x5FFF, 0, &value, &abortCode), -3);
    EXPECT_EQ(abortCode, AbortNoObject);
    EXPECT_FALSE(m_Prot->GetAbortMessage(abortCode).empty());

    std::string text;
    EXPECT_EQ(m_Prot->GetStrObj(Node, 0x5FFF, 1, text, &abortCode), -3);
    EXPECT_EQ(abortCode, AbortNoObject);
    EXPECT_EQ(m_Prot->SetStrObj(Node, 0x5FFF, 1, LongText(20), &abortCode), -3);
    EXPECT_EQ(abortCode, AbortNoObject);

    EXPECT_EQ(m_Prot->SetObj(Node, 0x1018, 1, 0x1234, 4, &abortCode), -3);
    EXPECT_EQ(abortCode, AbortReadOnly);
    EXPECT_EQ(Read(0x1018, 1), 0x004B5300u);

    EXPECT_EQ(m_Prot->SetObj(Node, 0x100C, 0, 0x11223344, 4, &abortCode), -3);
    EXPECT_EQ(abortCode, AbortLengthMismatch);
    EXPECT_EQ(Read(0x100C, 0), 0u);

    // The drive is usable after every abort.
    EXPECT_EQ(Read(0x1018, 4), Serial);
}

TEST_F(ProtoCanOnEmulator, AnotherNodeNumberGetsNoAnswer)
{
    // The drive's stack drops requests to other nodes: the client runs into its time-out.
    m_Prot->SetObjTimeout(500);
    uint32_t value = 7;
    uint32_t abortCode = 7;
    EXPECT_EQ(m_Prot->GetObj(Node + 1, 0x1000, 0, &value, &abortCode), -2);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(abortCode, 0u);
    protocol::SNode record;
    EXPECT_FALSE(m_Prot->ScanNode(Node + 1, record));
    EXPECT_EQ(Read(0x1000, 0), 0x00020192u);
}

TEST_F(ProtoCanOnEmulator, StoredValuesSurviveClosingThePort)
{
    uint32_t abortCode = 0;
    ASSERT_EQ(m_Prot->SetObj(Node, 0x2610, 2, 4711, 4, &abortCode), 0);
    ASSERT_EQ(m_Prot->SetObj(Node, 0x2610, 3, 815, 4, &abortCode), 0);
    // "save" to 0x1010.1 stores the drive's values; 0x2610.3 is changed after it and is not.
    ASSERT_EQ(m_Prot->SetObj(Node, 0x1010, 1, 0x65766173, 4, &abortCode), 0);
    ASSERT_EQ(m_Prot->SetObj(Node, 0x2610, 3, 999, 4, &abortCode), 0);

    m_Prot->CloseCom();
    EXPECT_FALSE(m_Prot->IsOpen());
    // The closed port sends nothing: the request runs into the time-out.
    uint32_t value = 0;
    EXPECT_EQ(m_Prot->GetObj(Node, 0x2610, 2, &value, &abortCode), -2);

    // Opening again builds the drive anew from its files.
    ASSERT_EQ(m_Prot->OpenCom(), 0);
    EXPECT_EQ(Read(0x2610, 2), 4711u);
    EXPECT_EQ(Read(0x2610, 3), 815u);
    EXPECT_EQ(Read(0x1018, 4), Serial);
}

TEST_F(ProtoCanOnEmulator, ANodeNumberSetOverTheBusHoldsFromTheNextOpening)
{
    uint32_t abortCode = 0;
    ASSERT_EQ(m_Prot->SetObj(Node, 0x2400, 3, 5, 1, &abortCode), 0);
    // Like a drive before its restart, it still answers under its old number.
    EXPECT_EQ(Read(0x2400, 3), 5u);

    m_Prot->CloseCom();
    const platform::CIniFile ini((OfflineFolder() / "DeviceInfo.ini").string());
    EXPECT_EQ(ini.ReadInteger(std::to_string(Serial) + ".xdc", "NodeId", 0), 5);

    ASSERT_EQ(m_Prot->OpenCom(), 0);
    uint32_t value = 0;
    EXPECT_EQ(m_Prot->GetObj(5, 0x1018, 4, &value, &abortCode), 0);
    EXPECT_EQ(value, Serial);
    EXPECT_EQ(m_Prot->GetObj(Node, 0x1018, 4, &value, &abortCode), -2);
}

} // namespace
