#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "SerialTelegram.h"

namespace protocol {
namespace {

std::vector<uint8_t> Hex(const std::string& text) {
    std::istringstream in(text);
    std::vector<uint8_t> bytes;
    unsigned value = 0;
    while (in >> std::hex >> value) {
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return bytes;
}

std::vector<uint8_t> Bytes(const SSerialFrame& frame) {
    return {frame.bytes.begin(), frame.bytes.begin() + frame.length};
}

TEST(SerialCrc8Test, CheckValues) {
    const uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(SerialCrc8(abc, 3), 0x60);
    const uint8_t read[] = {0x07, 0x01, 0x01, 0x00, 0x10, 0x00};
    EXPECT_EQ(SerialCrc8(read, sizeof read), 0x42);
    EXPECT_EQ(SerialCrc8(nullptr, 0), 0xFF);
}

// Every telegram written out in full, framed again from its node, command and data.
TEST(BuildSerialFrameTest, KnownTelegrams) {
    const char* telegrams[] = {
        "53 07 01 01 00 10 00 42 45",                    // value read 0x1000.00, node 1
        "53 09 01 02 40 60 00 0F 00 25 45",              // write 0x000F to 0x6040.00
        "53 07 01 08 08 10 00 43 45",                    // data read 0x1008.00
        "53 0B 01 03 40 60 00 00 00 04 05 82 45",        // abort 0x05040000
        "53 04 01 00 50 45",                             // NMT / raw telegram without data
        "53 07 00 01 00 10 00 E9 45",                    // read to every node
        "53 0E 03 0B 01 20 01 05 00 48 65 6C 6C 6F 61 45",  // block download "Hello"
        "53 05 03 0D 01 A0 45",                          // closing download segment
        "53 04 01 06 A9 45",                             // trace request
    };
    for (const char* text : telegrams) {
        const std::vector<uint8_t> wire = Hex(text);
        const SSerialFrame frame = BuildSerialFrame(wire[2], wire[3], wire.data() + 4, wire.size() - 6);
        EXPECT_EQ(Bytes(frame), wire) << text;
        EXPECT_EQ(SerialCrc8(wire.data() + 1, wire[1] - 1U), wire[wire[1]]) << text;
    }
}

TEST(BuildSerialFrameTest, LimitsOfTheData) {
    std::vector<uint8_t> data(SerialMaxDataBytes, 0xA5);
    const SSerialFrame full = BuildSerialFrame(2, 9, data.data(), data.size());
    EXPECT_EQ(full.length, SerialFrameBytes);
    EXPECT_EQ(full.bytes[1], SerialMaxLengthByte);
    EXPECT_EQ(full.bytes[SerialFrameBytes - 1], SerialEndByte);

    data.push_back(0);
    EXPECT_THROW(BuildSerialFrame(2, 9, data.data(), data.size()), std::length_error);
}

}  // namespace
}  // namespace protocol
