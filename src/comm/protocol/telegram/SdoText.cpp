// The history line of one object access.

#include <algorithm>

#include "HexText.h"
#include "ProtRecords.h"
#include "Strbuilderprot.h"

namespace protocol {

namespace {

// A block line shows at most this many bytes, then "..." in both texts.
constexpr int32_t BlockShownBytes = 27;
constexpr int32_t ValueFieldBytes = 8;

uint64_t ValueBytes(const SSdoRequest& record) {
    uint64_t value = 0;
    for (int32_t i = ValueFieldBytes - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<uint8_t>(record.data[i]);
    }
    return value;
}

// Two hex digits per byte written, most significant first. The value field holds eight bytes,
// so a longer write shows those eight.
std::string ValueHex(uint64_t value, int32_t size) {
    const auto low = static_cast<int32_t>(static_cast<uint32_t>(value));
    if (size <= 4) {
        return hlp::ToHexStr(low, 2 * size);
    }
    const auto high = static_cast<int32_t>(static_cast<uint32_t>(value >> 32));
    const int32_t highWidth = 2 * std::min(size, ValueFieldBytes) - 8;
    return hlp::ToHexStr(high, highWidth) + hlp::ToHexStr(low, 8);
}

std::string BlockLine(std::string line, const SSdoRequest& record) {
    const uint8_t* bytes = record.DataPointer();

    std::string hex;
    std::string text;
    const int32_t shown = std::min(record.length, BlockShownBytes);
    for (int32_t i = 0; i < shown; ++i) {
        hex += hlp::ToHexStr(bytes[i], 2);
        text += ToVisibleChar(bytes[i]);
    }
    if (record.length >= BlockShownBytes) {
        hex += "...";
        text += "...";
    }
    line += hex;
    if (bytes[0] == 0) {
        line += " ()";
    } else {
        line += " (";
        line += text;
        line += ")";
    }
    return line;
}

}  // namespace

std::string BuildSdoText(const SSdoRequest& record, bool dataByPointer) {
    const std::string node = ToDecStr(record.node);
    const std::string address = hlp::ToHexStr(record.index, 4) + "." + hlp::ToHexStr(record.subIndex, 2);
    const int32_t size = record.length;

    if (size == 0 || size == -2) {
        return node + " GOBJ " + address;
    }
    if (size == -1) {
        return node + " GLOBJ " + address;
    }
    if (size == -9) {
        return node + " ABORT " + address;
    }
    if (size < 0) {
        return node + " Unknown " + address;
    }
    if (!dataByPointer) {
        const uint64_t value = ValueBytes(record);
        return node + " SOBJ " + address + " " + ValueHex(value, size) + " (" +
               ToDecStr64(static_cast<int64_t>(value)) + ")";
    }
    // A block line that cannot be put together still leaves a line in the history.
    try {
        return BlockLine(node + " SLOBJ " + address + " ", record);
    } catch (...) {
        return node + " SLOBJ " + address + " ?";
    }
}

}  // namespace protocol
