#include "EmuTestDictn.h"
#include "EmuTestFrames.h"
#include "SerialTelegram.h"
#include "StackVX5RS.h"

namespace {

Bytes Telegram(uint8_t node, uint8_t command, const Bytes& data)
{
    const protocol::SSerialFrame frame = protocol::BuildSerialFrame(node, command, data.data(), data.size());
    return Bytes(frame.bytes.begin(), frame.bytes.begin() + frame.length);
}

std::optional<Bytes> Exchange(CStack& stack, const Bytes& request)
{
    const auto out = Tick(stack, 0, request);
    if (!out)
        return std::nullopt;
    EXPECT_EQ(out->Id, 0u);
    return out->Data;
}

std::string Text(size_t length)
{
    std::string text;
    for (size_t i = 0; i < length; ++i)
        text += char('A' + i % 26);
    return text;
}

class StackVX5RSTest : public ::testing::Test
{
protected:
    StackVX5RSTest()
    {
        FillDictn(dictn, {
                             {0x2001, 0, STR, RW, 0, ""},
                             {0x2002, 0, STR, RO, 0, Text(120)},
                             {0x2003, 200, U16, RW, 0x0102},
                             {0x2004, 0, U32, RO, 5},
                             {0x2005, 0, U32, WO},
                             {0x2400, 3, U8, RW, 1},
                             {0x6060, 0, I8, RW, 1},
                         });
        dictn.SetChangeCallback(
            [](void* context, int index, int subIndex, int64_t value) {
                auto* self = static_cast<StackVX5RSTest*>(context);
                if (index == 0x2400 && subIndex == 3)
                    self->stack.SetNodeId(int(value));
                return uint32_t{0};
            },
            this);
    }
    CVirtualObjDictn dictn;
    CStackVX5RS stack{1, dictn};
};

TEST_F(StackVX5RSTest, ReadsAndErrors)
{
    EXPECT_EQ(Exchange(stack, Telegram(1, 1, {0x34, 0x12, 0})),
              (Bytes{0x53, 0x0B, 0x01, 0x03, 0x34, 0x12, 0x00, 0x00, 0x00, 0x02, 0x06, 0x2B, 0x45}));
    EXPECT_EQ(Exchange(stack, Telegram(1, 1, {0x60, 0x60, 0})),
              (Bytes{0x53, 0x08, 0x01, 0x01, 0x60, 0x60, 0x00, 0x01, 0xA3, 0x45}));
    // Node 0 addresses every drive; the answer names the drive.
    EXPECT_EQ(Exchange(stack, Telegram(0, 1, {0x60, 0x60, 0})), Telegram(1, 1, {0x60, 0x60, 0, 1}));
    // Framing is the host's business: a broken CRC and end byte are answered.
    Bytes broken = Telegram(1, 1, {0x60, 0x60, 0});
    broken[broken.size() - 2] ^= 0xFF;
    broken.back() = 0;
    EXPECT_EQ(Exchange(stack, broken), Telegram(1, 1, {0x60, 0x60, 0, 1}));
    EXPECT_EQ(Exchange(stack, Telegram(1, 1, {0x03, 0x20, 200})), Telegram(1, 1, {0x03, 0x20, 200, 0x02, 0x01}));
    EXPECT_EQ(Exchange(stack, Telegram(1, 1, {0x05, 0x20, 0})),
              Telegram(1, 3, {0x05, 0x20, 0, 0x01, 0x00, 0x01, 0x06}));
    EXPECT_EQ(Exchange(stack, Telegram(1, 2, {0x04, 0x20, 0, 1})),
              Telegram(1, 3, {0x04, 0x20, 0, 0x02, 0x00, 0x01, 0x06}));
    EXPECT_EQ(Exchange(stack, Telegram(2, 1, {0x60, 0x60, 0})), std::nullopt) << "other node";
    EXPECT_EQ(Exchange(stack, Telegram(1, 5, {0x60, 0x60, 0})), std::nullopt) << "unknown command";
    EXPECT_EQ(Exchange(stack, Telegram(1, 1, {0x60})), std::nullopt) << "too short";
}

TEST_F(StackVX5RSTest, SegmentedReadOf120Bytes)
{
    const std::string text = Text(120);
    auto first = Exchange(stack, Telegram(1, 8, {0x02, 0x20, 0}));
    Bytes expected{0x02, 0x20, 0, 120, 0};
    expected.insert(expected.end(), text.begin(), text.begin() + 53);
    EXPECT_EQ(first, Telegram(1, 8, expected));

    expected = {1};
    expected.insert(expected.end(), text.begin() + 53, text.begin() + 110);
    EXPECT_EQ(Exchange(stack, Telegram(1, 9, {})), Telegram(1, 9, expected));
    expected = {2};
    expected.insert(expected.end(), text.begin() + 110, text.end());
    EXPECT_EQ(Exchange(stack, Telegram(1, 9, {1})), Telegram(1, 10, expected));

    EXPECT_EQ(Exchange(stack, Telegram(1, 8, {0x02, 0x20, 0})),
              Telegram(1, 3, {0x02, 0x20, 0, 0x01, 0x00, 0x04, 0x05}));
    EXPECT_EQ(Exchange(stack, Telegram(1, 10, {2})), std::nullopt);
    EXPECT_EQ(Exchange(stack, Telegram(1, 8, {0x02, 0x20, 0}))->at(3), 8);
}

TEST_F(StackVX5RSTest, SegmentedWriteKeepsEverySegment)
{
    // The host's block write: 53 bytes in the first telegram, then 57-byte segments.
    const std::string text = Text(120);
    Bytes first{0x01, 0x20, 0, 120, 0};
    first.insert(first.end(), text.begin(), text.begin() + 53);
    EXPECT_EQ(Exchange(stack, Telegram(1, 11, first)), Telegram(1, 11, {0x01, 0x20, 0}));
    Bytes seg1{1};
    seg1.insert(seg1.end(), text.begin() + 53, text.begin() + 110);
    EXPECT_EQ(Exchange(stack, Telegram(1, 12, seg1)), Telegram(1, 12, {1}));
    EXPECT_EQ(dictn.FindObject(0x2001, 0)->ValueText, "") << "stored only when complete";
    // A segment out of sequence is refused and does not count.
    EXPECT_EQ(Exchange(stack, Telegram(1, 12, {5, 'x'})), Telegram(1, 12, {0}));
    Bytes last{2};
    last.insert(last.end(), text.begin() + 110, text.end());
    EXPECT_EQ(Exchange(stack, Telegram(1, 13, last)), Telegram(1, 13, {2}));
    EXPECT_EQ(dictn.FindObject(0x2001, 0)->ValueText, text);

    // A fresh write starts its own count; a short block ends with an empty last segment.
    EXPECT_EQ(Exchange(stack, Telegram(1, 11, {0x01, 0x20, 0, 5, 0, 'H', 'e', 'l', 'l', 'o'})),
              Telegram(1, 11, {0x01, 0x20, 0}));
    EXPECT_EQ(Exchange(stack, Telegram(1, 13, {1})), Telegram(1, 13, {1}));
    EXPECT_EQ(dictn.FindObject(0x2001, 0)->ValueText, "Hello");
}

TEST_F(StackVX5RSTest, SegmentedWriteCountersArePerDrive)
{
    CStackVX5RS other{1, dictn};
    EXPECT_EQ(Exchange(stack, Telegram(1, 11, {0x01, 0x20, 0, 2, 0, 'a'})), Telegram(1, 11, {0x01, 0x20, 0}));
    EXPECT_EQ(Exchange(other, Telegram(1, 11, {0x01, 0x20, 0, 2, 0, 'b'})), Telegram(1, 11, {0x01, 0x20, 0}));
    EXPECT_EQ(Exchange(stack, Telegram(1, 13, {1, 'A'})), Telegram(1, 13, {1}));
    EXPECT_EQ(Exchange(other, Telegram(1, 13, {1, 'B'})), Telegram(1, 13, {1}));
    EXPECT_EQ(dictn.FindObject(0x2001, 0)->ValueText, "bB");
}

TEST_F(StackVX5RSTest, RefusedLastSegmentIsAnErrorAndStoresNothing)
{
    EXPECT_EQ(Exchange(stack, Telegram(1, 11, {0x01, 0x20, 0, 3, 0, 'a'})), Telegram(1, 11, {0x01, 0x20, 0}));
    // Out of sequence: an error telegram for the object, never command 13 with sequence 0.
    EXPECT_EQ(Exchange(stack, Telegram(1, 13, {4, 'b', 'c'})),
              Telegram(1, 3, {0x01, 0x20, 0, 0x00, 0x00, 0x03, 0x05}));
    EXPECT_EQ(dictn.FindObject(0x2001, 0)->ValueText, "");
    // The transfer is over: its right segment now finds no write in progress.
    EXPECT_EQ(Exchange(stack, Telegram(1, 13, {1, 'b', 'c'})), Telegram(1, 3, {0, 0, 0, 0x01, 0x00, 0x04, 0x05}));
    EXPECT_EQ(dictn.FindObject(0x2001, 0)->ValueText, "");
    // A middle segment out of sequence is still refused for a repeat.
    EXPECT_EQ(Exchange(stack, Telegram(1, 12, {1, 'x'})), Telegram(1, 12, {0}));
}

TEST_F(StackVX5RSTest, OversizedSegmentedWriteIsRefused)
{
    EXPECT_EQ(Exchange(stack, Telegram(1, 11, {0x01, 0x20, 0, 0x01, 0x10, 'a'})),
              Telegram(1, 3, {0x01, 0x20, 0, 0x12, 0x00, 0x07, 0x06}));
}

TEST_F(StackVX5RSTest, NodeNumberWriteAnswersWithOldNode)
{
    EXPECT_EQ(Exchange(stack, Telegram(1, 2, {0x00, 0x24, 3, 7})), Telegram(1, 2, {0x00, 0x24, 3}));
    EXPECT_EQ(Exchange(stack, Telegram(1, 1, {0x60, 0x60, 0})), std::nullopt);
    EXPECT_EQ(Exchange(stack, Telegram(7, 1, {0x60, 0x60, 0})), Telegram(7, 1, {0x60, 0x60, 0, 1}));
}

} // namespace
