#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProtRecords.h"
#include "Strbuilderprot.h"

namespace protocol {
namespace {

STelegram Telegram(int id, int length, std::vector<uint8_t> data = {}) {
    STelegram telegram;
    telegram.id = id;
    telegram.length = length;
    for (size_t i = 0; i < data.size() && i < sizeof telegram.data; ++i) {
        telegram.data[i] = data[i];
    }
    return telegram;
}

TEST(BuildTelegramTextTest, Lines) {
    struct Case {
        STelegram telegram;
        const char* line;
    };
    const Case cases[] = {
        {Telegram(0, 2, {0x81, 0x05}), "TRANSMIT 000 8105"},
        // A remote frame never shows its data bytes.
        {Telegram(0x701, 255, {0x12, 0x34}), "TRANSMIT 701 Request"},
        {Telegram(0x080, 0), "TRANSMIT 080 "},
        {Telegram(0x7E5, 1, {0x4C}), "TRANSMIT 7E5 4C"},
        {Telegram(0x12345, 1, {0x01}), "TRANSMIT 345 01"},
        {Telegram(5, 2, {0x0A, 0xFF}), "TRANSMIT 005 0AFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildTelegramText(c.telegram), c.line);
    }
}

TEST(BuildTelegramTextTest, SixtyFourBytesWithoutSeparators) {
    STelegram telegram = Telegram(0x181, 64);
    std::string digits;
    for (int i = 0; i < 64; ++i) {
        telegram.data[i] = static_cast<uint8_t>(i * 4);
        static const char hex[] = "0123456789ABCDEF";
        digits += hex[(i * 4) >> 4];
        digits += hex[(i * 4) & 0xF];
    }
    EXPECT_EQ(BuildTelegramText(telegram), "TRANSMIT 181 " + digits);
}

TEST(BuildTelegramTextTest, LengthOutsideTheRecordReadsNoFurther) {
    // No caller passes these; the line must still stay within the 64 data bytes.
    EXPECT_EQ(BuildTelegramText(Telegram(1, 200)).size(), std::string("TRANSMIT 001 ").size() + 128);
    EXPECT_EQ(BuildTelegramText(Telegram(1, -3)), "TRANSMIT 001 ");
}

struct TextCase {
    int32_t id;
    std::string text;
    const char* line;
};

TEST(BuildEmcyTextTest, Lines) {
    const TextCase cases[] = {
        {5, "Generic Error (Error Code = 0x1000)", "Node 5 - Emergency Error: Generic Error (Error Code = 0x1000)"},
        {0x085, "X", "Id 0x085 - Emergency Error: X"},
        {127, "X", "Node 127 - Emergency Error: X"},
        {128, "X", "Id 0x080 - Emergency Error: X"},
        {0, "X", "Node 0 - Emergency Error: X"},
        {5, "", "Node 5 - Emergency Error: "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildEmcyText(c.id, c.text), c.line);
    }
}

TEST(BuildBootupTextTest, Lines) {
    const TextCase cases[] = {
        {12, "", "Node 12 - Bootup"},
        {12, "X", "Node 12 - Bootup: X"},
        {200, "", "Node 200 - Bootup"},
        {-1, "", "Node -1 - Bootup"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildBootupText(c.id, c.text), c.line);
    }
}

TEST(BuildAbortTextTest, Lines) {
    const TextCase cases[] = {
        {-1, "", "Abort OK"},
        {-1, "X", "Request aborted: X"},
        {-7, "X", "Request aborted: X"},
        {5, "", "Node 5: Abort OK"},
        {5, "X", "Node 5 - Request aborted: X"},
        {0, "X", "Node 0 - Request aborted: X"},
        {127, "", "Node 127: Abort OK"},
        {128, "", "Id 0x080: Abort OK"},
        {0x585, "X", "Id 0x585 - Request aborted: X"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildAbortText(c.id, c.text), c.line);
    }
}

TEST(BuildHeartbeatTextTest, ShowsTheStateNumber) {
    EXPECT_EQ(BuildHeartbeatText(3, 127), "Node 3 - Heartbeat: 127");
    EXPECT_EQ(BuildHeartbeatText(3, 5), "Node 3 - Heartbeat: 5");
    EXPECT_EQ(BuildHeartbeatText(200, 0), "Node 200 - Heartbeat: 0");
}

TEST(BuildNmtTextTest, Lines) {
    struct Case {
        int32_t node;
        int32_t state;
        const char* line;
    };
    const Case cases[] = {
        {3, -1, "Node 3 - NMT-Request"},
        {3, 5, "Node 3 - NMT: Operational"},
        {3, 0, "Node 3 - NMT: Bootup"},
        {3, 4, "Node 3 - NMT: Stopped"},
        {3, 127, "Node 3 - NMT: Pre-Operational"},
        {3, 1, "Node 3 - NMT: 1"},
        {3, -2, "Node 3 - NMT: -2"},
        {200, 5, "Node 200 - NMT: Operational"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildNmtText(c.node, c.state), c.line);
    }
}

TEST(BuildIdentifierLinesTest, LssAndId) {
    EXPECT_EQ(BuildLssText(0x7E4, "X"), "Id 0x7E4 - LSS: X");
    EXPECT_EQ(BuildIdText(0x181, ""), "Id 0x181: ");
    EXPECT_EQ(BuildIdText(0x1A, "0x0102"), "Id 0x01A: 0x0102");
    EXPECT_EQ(BuildIdText(0x1234, "X"), "Id 0x234: X");
    EXPECT_EQ(BuildLssText(0x17E5, "X"), "Id 0x7E5 - LSS: X");
}

TEST(BuildSerialEventLinesTest, StatuswordCmdTraceLog) {
    EXPECT_EQ(BuildCmdText(1, "9", "X"), "Node 1 - Cmd 9: X");
    EXPECT_EQ(BuildStatuswordText(2, "X"), "Node 2 - Statusword: X");
    EXPECT_EQ(BuildStatuswordText(2, "0x0237"), "Node 2 - Statusword: 0x0237");
    EXPECT_EQ(BuildTraceLogText(2, "X"), "Node 2 - Trace Log: X");
    EXPECT_EQ(BuildCmdText(200, "14", ""), "Node 200 - Cmd 14: ");
}

}  // namespace
}  // namespace protocol
