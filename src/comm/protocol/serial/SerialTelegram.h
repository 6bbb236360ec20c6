#pragma once
// The drive family's serial telegram, shared by the COM and USB links:
//   'S', L, node, command, data[L-4], CRC-8 over L..data, 'E'
// where L counts the bytes from the length byte up to and including the CRC byte.

#include <array>
#include <cstddef>
#include <cstdint>

namespace protocol {

inline constexpr uint8_t SerialStartByte = 0x53;  // 'S'
inline constexpr uint8_t SerialEndByte = 0x45;    // 'E'
inline constexpr int32_t SerialFrameBytes = 64;
inline constexpr int32_t SerialMaxDataBytes = 58;
// Length byte: command without data up to the largest telegram the records can hold.
inline constexpr int32_t SerialMinLengthByte = 4;
inline constexpr int32_t SerialMaxLengthByte = SerialMaxDataBytes + 4;
// Start, length, node, command, CRC and end byte.
inline constexpr int32_t SerialOverheadBytes = 6;
// The command whose good telegrams from a traced node carry trace data.
inline constexpr uint8_t SerialTraceDataCommand = 6;

// The bytes of one telegram from its start byte on.
struct SSerialFrame {
    std::array<uint8_t, SerialFrameBytes> bytes{};
    int32_t length = 0;
};

enum eSerialStatus : int32_t {
    SerialGood = 0,
    SerialCrcMismatch = 1,
    SerialIncomplete = 2,  // end byte missing, time-out, or a length byte no telegram can have
};

// One received telegram taken apart.
struct SSerialTelegram {
    uint8_t dataLength = 0;
    uint8_t node = 0;
    uint8_t command = 0;
    std::array<uint8_t, SerialMaxDataBytes> data{};
    uint8_t lengthByte = 0;
    int32_t status = SerialGood;
    int32_t rawLength = 0;
};

// A received telegram as the receive path hands it on (always by value).
struct SSerialRecord {
    SSerialFrame frame;
    SSerialTelegram telegram;
};

// Reflected CRC-8, polynomial 0xAB (0xD5 reflected), start 0xFF, no final XOR.
uint8_t SerialCrc8(const uint8_t* bytes, std::size_t count);

// Frames a telegram for sending. Throws std::length_error for more than SerialMaxDataBytes.
SSerialFrame BuildSerialFrame(uint8_t node, uint8_t command, const uint8_t* data, std::size_t count);

}  // namespace protocol
