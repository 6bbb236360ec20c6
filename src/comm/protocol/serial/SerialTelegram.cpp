#include "SerialTelegram.h"

#include <stdexcept>

namespace protocol {

uint8_t SerialCrc8(const uint8_t* bytes, std::size_t count) {
    uint8_t crc = 0xFF;
    for (std::size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1U) != 0 ? static_cast<uint8_t>((crc >> 1) ^ 0xD5U) : static_cast<uint8_t>(crc >> 1);
        }
    }
    return crc;
}

SSerialFrame BuildSerialFrame(uint8_t node, uint8_t command, const uint8_t* data, std::size_t count) {
    if (count > static_cast<std::size_t>(SerialMaxDataBytes)) {
        throw std::length_error("serial telegram data too long");
    }
    SSerialFrame frame;
    const auto lengthByte = static_cast<uint8_t>(count + 4);
    auto& b = frame.bytes;
    b[0] = SerialStartByte;
    b[1] = lengthByte;
    b[2] = node;
    b[3] = command;
    for (std::size_t i = 0; i < count; ++i) {
        b[4 + i] = data[i];
    }
    b[lengthByte] = SerialCrc8(&b[1], lengthByte - 1U);
    b[lengthByte + 1U] = SerialEndByte;
    frame.length = lengthByte + 2;
    return frame;
}

}  // namespace protocol
