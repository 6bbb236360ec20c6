#include "EmuTestDictn.h"
#include "EmuTestFrames.h"

namespace {

constexpr uint32_t Rx = 0x601;
constexpr uint32_t Tx = 0x581;
const std::string LongText = "Virtual device";

class SdoServerTest : public ::testing::Test
{
protected:
    SdoServerTest()
    {
        FillDictn(dictn, {
                             {0x1000, 0, U32, RO, 0x00020192},
                             {0x1008, 0, STR, RO, 0, "VX5"},
                             {0x1009, 0, STR, RO, 0, LongText},
                             {0x2000, 1, U32, WO},
                             {0x2001, 0, U8, RW, 7},
                             {0x2100, 0, STR, RW, 0, ""},
                             {0x2101, 0, U32, RW},
                             {0x2610, 0, U8, RO, 2},
                             {0x2610, 1, STR, RW, 0, "old"},
                             {0x2610, 2, STR, RW, 0, "two"},
                             {0x6040, 0, U16, RW, 0x1234},
                             {0x6060, 0, I8, RW, 1},
                         });
        dictn.SetChangeCallback(&SdoServerTest::OnChange, this);
    }

    static uint32_t OnChange(void* context, int index, int subIndex, int64_t value)
    {
        static_cast<SdoServerTest*>(context)->changes.push_back({index, subIndex, value});
        return 0;
    }

    struct SChange
    {
        int index, subIndex;
        int64_t value;
        bool operator==(const SChange&) const = default;
    };

    CVirtualObjDictn dictn;
    std::vector<SChange> changes;
    CStackCO stack{1, dictn};
};

TEST_F(SdoServerTest, ExpeditedTransfers)
{
    RunSteps(stack, {
        {"upload u32", Rx, {0x40, 0x00, 0x10, 0, 0, 0, 0, 0}, Tx, {0x43, 0x00, 0x10, 0, 0x92, 0x01, 0x02, 0x00}},
        {"upload u16 answers 0x4B", Rx, {0x40, 0x40, 0x60, 0, 0, 0, 0, 0}, Tx, {0x4B, 0x40, 0x60, 0, 0x34, 0x12, 0, 0}},
        {"upload i8", Rx, {0x40, 0x60, 0x60, 0, 0, 0, 0, 0}, Tx, {0x4F, 0x60, 0x60, 0, 1, 0, 0, 0}},
        {"short text expedited with its own length", Rx, {0x40, 0x08, 0x10, 0, 0, 0, 0, 0}, Tx,
         {0x47, 0x08, 0x10, 0, 'V', 'X', '5', 0}},
        {"absent object", Rx, {0x40, 0x34, 0x12, 0, 0, 0, 0, 0}, Tx, {0x80, 0x34, 0x12, 0, 0x00, 0x00, 0x02, 0x06}},
        {"write-only object", Rx, {0x40, 0x00, 0x20, 1, 0, 0, 0, 0}, Tx, {0x80, 0x00, 0x20, 1, 0x01, 0x00, 0x01, 0x06}},
        {"read-only object", Rx, {0x23, 0x00, 0x10, 0, 1, 2, 3, 4}, Tx, {0x80, 0x00, 0x10, 0, 0x02, 0x00, 0x01, 0x06}},
        {"size mismatch", Rx, {0x23, 0x40, 0x60, 0, 1, 2, 3, 4}, Tx, {0x80, 0x40, 0x60, 0, 0x10, 0x00, 0x07, 0x06}},
        {"sized download", Rx, {0x2B, 0x40, 0x60, 0, 0x0F, 0x00, 0xAA, 0xBB}, Tx, {0x60, 0x40, 0x60, 0, 0, 0, 0, 0}},
        {"download without size takes four bytes", Rx, {0x22, 0x01, 0x20, 0, 1, 2, 3, 4}, Tx,
         {0x60, 0x01, 0x20, 0, 0, 0, 0, 0}},
        {"block upload refused, naming its object", Rx, {0xA0, 0x00, 0x10, 0, 0, 0, 0, 0}, Tx,
         {0x80, 0x00, 0x10, 0, 0x01, 0x00, 0x04, 0x05}},
        {"block download refused, naming its object", Rx, {0xC2, 0x01, 0x20, 0, 0, 0, 0, 0}, Tx,
         {0x80, 0x01, 0x20, 0, 0x01, 0x00, 0x04, 0x05}},
        {"segment while idle", Rx, {0x60, 0, 0, 0, 0, 0, 0, 0}, Tx, {0x80, 0, 0, 0, 0x01, 0x00, 0x04, 0x05}},
        {"other node dropped", 0x602, {0x40, 0x00, 0x10, 0, 0, 0, 0, 0}, std::nullopt},
        {"NMT dropped", 0x000, {0x01, 0x01}, std::nullopt},
        {"SYNC dropped", 0x080, {}, std::nullopt},
    });
    EXPECT_EQ(dictn.FindObject(0x6040, 0)->Value, 0x000F);
    EXPECT_EQ(dictn.FindObject(0x2001, 0)->Value, 0x04030201);
    EXPECT_EQ(dictn.FindObject(0x1008, 0)->Value, 0) << "an upload leaves the entry alone";
    EXPECT_EQ(changes, (std::vector<SChange>{{0x6040, 0, 0x000F}, {0x2001, 0, 0x04030201}}));
}

TEST_F(SdoServerTest, SegmentedUploadOfLongText)
{
    RunSteps(stack, {
        {"initiate", Rx, {0x40, 0x09, 0x10, 0, 0, 0, 0, 0}, Tx, {0x41, 0x09, 0x10, 0, 14, 0, 0, 0}},
        {"segment 1", Rx, {0x60, 0, 0, 0, 0, 0, 0, 0}, Tx, {0x00, 'V', 'i', 'r', 't', 'u', 'a', 'l'}},
        {"segment 2 last", Rx, {0x70, 0, 0, 0, 0, 0, 0, 0}, Tx, {0x11, ' ', 'd', 'e', 'v', 'i', 'c', 'e'}},
        {"idle again", Rx, {0x60, 0, 0, 0, 0, 0, 0, 0}, Tx, {0x80, 0, 0, 0, 0x01, 0x00, 0x04, 0x05}},
    });
}

TEST_F(SdoServerTest, SegmentErrorsEndTheTransfer)
{
    RunSteps(stack, {
        {"initiate", Rx, {0x40, 0x09, 0x10, 0, 0, 0, 0, 0}, Tx, {0x41, 0x09, 0x10, 0, 14, 0, 0, 0}},
        {"segment 1", Rx, {0x60, 0, 0, 0, 0, 0, 0, 0}, Tx, {0x00, 'V', 'i', 'r', 't', 'u', 'a', 'l'}},
        {"same toggle again, abort names the transfer's object", Rx, {0x60, 0, 0, 0, 0, 0, 0, 0}, Tx,
         {0x80, 0x09, 0x10, 0, 0x00, 0x00, 0x03, 0x05}},
        {"initiate again", Rx, {0x40, 0x09, 0x10, 0, 0, 0, 0, 0}, Tx, {0x41, 0x09, 0x10, 0, 14, 0, 0, 0}},
        {"client abort", Rx, {0x80, 0x09, 0x10, 0, 0, 0, 0, 0}, std::nullopt},
        {"segment after abort", Rx, {0x60, 0, 0, 0, 0, 0, 0, 0}, Tx, {0x80, 0, 0, 0, 0x01, 0x00, 0x04, 0x05}},
    });
}

TEST_F(SdoServerTest, SegmentedDownloadAndUploadOfText)
{
    const std::string text = "Axis 1 of the gantry";
    std::vector<SFrameStep> steps{
        {"initiate", Rx, {0x20, 0x00, 0x21, 0, 0, 0, 0, 0}, Tx, {0x60, 0x00, 0x21, 0, 0, 0, 0, 0}}};
    uint8_t toggle = 0;
    for (size_t pos = 0; pos < text.size(); pos += 7, toggle ^= 1) {
        const size_t count = std::min<size_t>(7, text.size() - pos);
        const bool last = pos + count == text.size();
        Bytes req(8, 0);
        req[0] = uint8_t((toggle << 4) | ((7 - count) << 1) | (last ? 1 : 0));
        std::copy_n(text.begin() + ptrdiff_t(pos), count, req.begin() + 1);
        steps.push_back({"segment", Rx, req, Tx, {uint8_t(0x20 | (toggle << 4)), 0, 0, 0, 0, 0, 0, 0}});
    }
    RunSteps(stack, steps);
    EXPECT_EQ(dictn.FindObject(0x2100, 0)->ValueText, text);

    // Read it back in segments.
    ASSERT_EQ(Tick(stack, Rx, {0x40, 0x00, 0x21, 0, 0, 0, 0, 0})->Data, (Bytes{0x41, 0x00, 0x21, 0, 20, 0, 0, 0}));
    std::string back;
    for (uint8_t t = 0;; t ^= 1) {
        const auto out = Tick(stack, Rx, {uint8_t(0x60 | (t << 4)), 0, 0, 0, 0, 0, 0, 0});
        ASSERT_TRUE(out);
        ASSERT_EQ(out->Data[0] & 0xE0, 0x00);
        const int n = (out->Data[0] >> 1) & 7;
        back.append(out->Data.begin() + 1, out->Data.end() - n);
        if (out->Data[0] & 1)
            break;
    }
    EXPECT_EQ(back, text);
}

TEST_F(SdoServerTest, EmptyTextUploadsAsZeroLengthSegment)
{
    RunSteps(stack, {
        {"initiate", Rx, {0x40, 0x00, 0x21, 0, 0, 0, 0, 0}, Tx, {0x41, 0x00, 0x21, 0, 0, 0, 0, 0}},
        {"empty last segment", Rx, {0x60, 0, 0, 0, 0, 0, 0, 0}, Tx, {0x0F, 0, 0, 0, 0, 0, 0, 0}},
    });
}

TEST_F(SdoServerTest, SegmentedDownloadOfNumberSetsTheNumber)
{
    RunSteps(stack, {
        {"initiate", Rx, {0x20, 0x01, 0x21, 0, 0, 0, 0, 0}, Tx, {0x60, 0x01, 0x21, 0, 0, 0, 0, 0}},
        {"last segment, 4 bytes", Rx, {0x07, 0x78, 0x56, 0x34, 0x12, 0, 0, 0}, Tx, {0x20, 0, 0, 0, 0, 0, 0, 0}},
    });
    EXPECT_EQ(dictn.FindObject(0x2101, 0)->Value, 0x12345678);
    EXPECT_EQ(changes, (std::vector<SChange>{{0x2101, 0, 0x12345678}}));
}

TEST_F(SdoServerTest, SegmentedDownloadBeyondBufferIsAbortedNotWrapped)
{
    ASSERT_TRUE(Tick(stack, Rx, {0x20, 0x00, 0x21, 0, 0, 0, 0, 0}));
    const size_t fullSegments = CSdoServer::BufferSize / 7;
    uint8_t toggle = 0;
    for (size_t i = 0; i < fullSegments; ++i, toggle ^= 1) {
        const auto out = Tick(stack, Rx, {uint8_t(toggle << 4), 'a', 'b', 'c', 'd', 'e', 'f', 'g'});
        ASSERT_TRUE(out);
        ASSERT_EQ(out->Data[0], 0x20 | (toggle << 4)) << "segment " << i;
    }
    // 8190 bytes stored; seven more do not fit.
    const auto out = Tick(stack, Rx, {uint8_t((toggle << 4) | 1), 'x', 'x', 'x', 'x', 'x', 'x', 'x'});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->Data, (Bytes{0x80, 0x00, 0x21, 0, 0x05, 0x00, 0x04, 0x05}));
    EXPECT_EQ(dictn.FindObject(0x2100, 0)->ValueText, "");
}

TEST_F(SdoServerTest, RestoreDuringSegmentedDownloadDoesNotUseFreedEntry)
{
    // A restore replaces every entry while a segmented download is open.
    ASSERT_TRUE(Tick(stack, Rx, {0x20, 0x00, 0x21, 0, 0, 0, 0, 0}));
    FillDictn(dictn, {{0x2100, 0, STR, RW, 0, "old"}});
    const auto out = Tick(stack, Rx, {0x09, 'n', 'e', 'w', 0, 0, 0, 0});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->Data, (Bytes{0x20, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(dictn.FindObject(0x2100, 0)->ValueText, "new");
}

TEST_F(SdoServerTest, UploadSegmentInsideFullDownloadIsRefused)
{
    // An upload segment after a nearly full download reads nothing from the download's
    // buffer: it is the other direction.
    ASSERT_TRUE(Tick(stack, Rx, {0x40, 0x09, 0x10, 0, 0, 0, 0, 0})); // 14 bytes to upload
    ASSERT_TRUE(Tick(stack, Rx, {0x20, 0x00, 0x21, 0, 0, 0, 0, 0}));
    const size_t fullSegments = CSdoServer::BufferSize / 7;
    uint8_t toggle = 0;
    for (size_t i = 0; i < fullSegments; ++i, toggle ^= 1)
        ASSERT_TRUE(Tick(stack, Rx, {uint8_t(toggle << 4), 'a', 'b', 'c', 'd', 'e', 'f', 'g'}));
    const auto out = Tick(stack, Rx, {uint8_t(0x60 | (toggle << 4)), 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->Data, (Bytes{0x80, 0x00, 0x21, 0, 0x01, 0x00, 0x04, 0x05}));
    EXPECT_EQ(Tick(stack, Rx, {uint8_t(0x60 | ((toggle ^ 1) << 4)), 0, 0, 0, 0, 0, 0, 0})->Data,
              (Bytes{0x80, 0, 0, 0, 0x01, 0x00, 0x04, 0x05}))
        << "the transfer has ended";
    EXPECT_EQ(dictn.FindObject(0x2100, 0)->ValueText, "");
}

TEST_F(SdoServerTest, ExpeditedRequestInsideSegmentedTransferIsServed)
{
    RunSteps(stack, {
        {"initiate", Rx, {0x40, 0x09, 0x10, 0, 0, 0, 0, 0}, Tx, {0x41, 0x09, 0x10, 0, 14, 0, 0, 0}},
        {"expedited read", Rx, {0x40, 0x40, 0x60, 0, 0, 0, 0, 0}, Tx, {0x4B, 0x40, 0x60, 0, 0x34, 0x12, 0, 0}},
        {"segment 1", Rx, {0x60, 0, 0, 0, 0, 0, 0, 0}, Tx, {0x00, 'V', 'i', 'r', 't', 'u', 'a', 'l'}},
    });
}

// What a standard client sends to write a text.
TEST_F(SdoServerTest, SegmentedDownloadWithSizeIndicated)
{
    RunSteps(stack, {
        {"initiate with size 5", Rx, {0x21, 0x10, 0x26, 1, 5, 0, 0, 0}, Tx, {0x60, 0x10, 0x26, 1, 0, 0, 0, 0}},
        {"last segment, 5 bytes", Rx, {0x05, 'h', 'e', 'l', 'l', 'o', 0, 0}, Tx, {0x20, 0, 0, 0, 0, 0, 0, 0}},
    });
    EXPECT_EQ(dictn.FindObject(0x2610, 1)->ValueText, "hello");

    // Nine bytes over two segments.
    RunSteps(stack, {
        {"initiate with size 9", Rx, {0x21, 0x10, 0x26, 1, 9, 0, 0, 0}, Tx, {0x60, 0x10, 0x26, 1, 0, 0, 0, 0}},
        {"segment 0", Rx, {0x00, '1', '2', '3', '4', '5', '6', '7'}, Tx, {0x20, 0, 0, 0, 0, 0, 0, 0}},
        {"last segment, 2 bytes", Rx, {0x1B, '8', '9', 0, 0, 0, 0, 0}, Tx, {0x30, 0, 0, 0, 0, 0, 0, 0}},
    });
    EXPECT_EQ(dictn.FindObject(0x2610, 1)->ValueText, "123456789");
}

TEST_F(SdoServerTest, SegmentedDownloadChecksTheIndicatedSize)
{
    RunSteps(stack, {
        {"initiate with size 3", Rx, {0x21, 0x10, 0x26, 1, 3, 0, 0, 0}, Tx, {0x60, 0x10, 0x26, 1, 0, 0, 0, 0}},
        {"5 bytes are too many", Rx, {0x05, 'h', 'e', 'l', 'l', 'o', 0, 0}, Tx,
         {0x80, 0x10, 0x26, 1, 0x12, 0x00, 0x07, 0x06}},
        {"initiate with size 9", Rx, {0x21, 0x10, 0x26, 1, 9, 0, 0, 0}, Tx, {0x60, 0x10, 0x26, 1, 0, 0, 0, 0}},
        {"5 bytes are too few", Rx, {0x05, 'h', 'e', 'l', 'l', 'o', 0, 0}, Tx,
         {0x80, 0x10, 0x26, 1, 0x13, 0x00, 0x07, 0x06}},
        {"initiate with size 9 again", Rx, {0x21, 0x10, 0x26, 1, 9, 0, 0, 0}, Tx, {0x60, 0x10, 0x26, 1, 0, 0, 0, 0}},
        {"7 of 9", Rx, {0x00, '1', '2', '3', '4', '5', '6', '7'}, Tx, {0x20, 0, 0, 0, 0, 0, 0, 0}},
        {"14 of 9: refused before the last segment", Rx, {0x10, '1', '2', '3', '4', '5', '6', '7'}, Tx,
         {0x80, 0x10, 0x26, 1, 0x12, 0x00, 0x07, 0x06}},
        {"the transfer has ended", Rx, {0x01, 'x', 0, 0, 0, 0, 0, 0}, Tx, {0x80, 0, 0, 0, 0x01, 0x00, 0x04, 0x05}},
        {"more than the buffer holds", Rx, {0x21, 0x10, 0x26, 1, 0x01, 0x20, 0, 0}, Tx,
         {0x80, 0x10, 0x26, 1, 0x05, 0x00, 0x04, 0x05}},
    });
    EXPECT_EQ(dictn.FindObject(0x2610, 1)->ValueText, "old");
}

TEST_F(SdoServerTest, ExpeditedDownloadToAText)
{
    RunSteps(stack, {
        {"with size, 3 bytes", Rx, {0x27, 0x10, 0x26, 1, 0x61, 0x62, 0x63, 0x00}, Tx, {0x60, 0x10, 0x26, 1, 0, 0, 0, 0}},
    });
    EXPECT_EQ(dictn.FindObject(0x2610, 1)->ValueText, "abc");
    RunSteps(stack, {
        {"without size: the four bytes", Rx, {0x22, 0x10, 0x26, 1, 0x77, 0x78, 0x79, 0x7A}, Tx,
         {0x60, 0x10, 0x26, 1, 0, 0, 0, 0}},
    });
    EXPECT_EQ(dictn.FindObject(0x2610, 1)->ValueText, "wxyz");
    // What was written reads back.
    RunSteps(stack, {
        {"read back", Rx, {0x40, 0x10, 0x26, 1, 0, 0, 0, 0}, Tx, {0x43, 0x10, 0x26, 1, 'w', 'x', 'y', 'z'}},
    });
    EXPECT_TRUE(changes.empty()) << "a text write changes no number";
}

// A segment of the other direction is refused and writes nothing.
TEST_F(SdoServerTest, SegmentOfTheOtherDirectionIsRefused)
{
    // 0x2610.1 is the target of the last download.
    RunSteps(stack, {
        {"download initiate", Rx, {0x20, 0x10, 0x26, 1, 0, 0, 0, 0}, Tx, {0x60, 0x10, 0x26, 1, 0, 0, 0, 0}},
        {"download last segment", Rx, {0x09, 'n', 'e', 'w', 0, 0, 0, 0}, Tx, {0x20, 0, 0, 0, 0, 0, 0, 0}},
        {"upload initiate", Rx, {0x40, 0x09, 0x10, 0, 0, 0, 0, 0}, Tx, {0x41, 0x09, 0x10, 0, 14, 0, 0, 0}},
        {"download segment during the upload", Rx, {0x01, 0x68, 0x61, 0x63, 0x6B, 0x21, 0x21, 0x21}, Tx,
         {0x80, 0x09, 0x10, 0, 0x01, 0x00, 0x04, 0x05}},
        {"the upload has ended", Rx, {0x60, 0, 0, 0, 0, 0, 0, 0}, Tx, {0x80, 0, 0, 0, 0x01, 0x00, 0x04, 0x05}},
    });
    EXPECT_EQ(dictn.FindObject(0x2610, 1)->ValueText, "new");

    RunSteps(stack, {
        {"download initiate", Rx, {0x20, 0x10, 0x26, 2, 0, 0, 0, 0}, Tx, {0x60, 0x10, 0x26, 2, 0, 0, 0, 0}},
        {"upload segment during the download", Rx, {0x60, 0, 0, 0, 0, 0, 0, 0}, Tx,
         {0x80, 0x10, 0x26, 2, 0x01, 0x00, 0x04, 0x05}},
        {"the download has ended", Rx, {0x09, 'x', 'y', 'z', 0, 0, 0, 0}, Tx, {0x80, 0, 0, 0, 0x01, 0x00, 0x04, 0x05}},
    });
    EXPECT_EQ(dictn.FindObject(0x2610, 2)->ValueText, "two");
}

TEST_F(SdoServerTest, MissingSubIndexOfAnExistingObject)
{
    RunSteps(stack, {
        {"upload", Rx, {0x40, 0x10, 0x26, 5, 0, 0, 0, 0}, Tx, {0x80, 0x10, 0x26, 5, 0x11, 0x00, 0x09, 0x06}},
        {"download", Rx, {0x2F, 0x10, 0x26, 5, 1, 0, 0, 0}, Tx, {0x80, 0x10, 0x26, 5, 0x11, 0x00, 0x09, 0x06}},
        {"segmented download", Rx, {0x20, 0x00, 0x20, 0, 0, 0, 0, 0}, Tx, {0x80, 0x00, 0x20, 0, 0x11, 0x00, 0x09, 0x06}},
        {"no such object", Rx, {0x40, 0x11, 0x26, 0, 0, 0, 0, 0}, Tx, {0x80, 0x11, 0x26, 0, 0x00, 0x00, 0x02, 0x06}},
    });
}

TEST_F(SdoServerTest, CommandSpecifierAbortNamesTheTransfer)
{
    RunSteps(stack, {
        {"initiate", Rx, {0x40, 0x09, 0x10, 0, 0, 0, 0, 0}, Tx, {0x41, 0x09, 0x10, 0, 14, 0, 0, 0}},
        {"unknown command", Rx, {0xE0, 0, 0, 0, 0, 0, 0, 0}, Tx, {0x80, 0x09, 0x10, 0, 0x01, 0x00, 0x04, 0x05}},
        {"idle: no object to name", Rx, {0xE0, 0, 0, 0, 0, 0, 0, 0}, Tx, {0x80, 0, 0, 0, 0x01, 0x00, 0x04, 0x05}},
        {"download initiate", Rx, {0x20, 0x10, 0x26, 1, 0, 0, 0, 0}, Tx, {0x60, 0x10, 0x26, 1, 0, 0, 0, 0}},
        {"wrong toggle", Rx, {0x10, 'a', 'b', 'c', 'd', 'e', 'f', 'g'}, Tx, {0x80, 0x10, 0x26, 1, 0x00, 0x00, 0x03, 0x05}},
        {"upload initiate", Rx, {0x40, 0x09, 0x10, 0, 0, 0, 0, 0}, Tx, {0x41, 0x09, 0x10, 0, 14, 0, 0, 0}},
        {"block segment request inside the transfer", Rx, {0xA3, 0, 0, 0, 0, 0, 0, 0}, Tx,
         {0x80, 0x09, 0x10, 0, 0x01, 0x00, 0x04, 0x05}},
    });
}

} // namespace
