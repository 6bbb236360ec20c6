// Transmit, emergency, boot-up, abort, heartbeat, NMT, LSS, identifier and serial event lines.

#include <algorithm>

#include "HexText.h"
#include "ProtRecords.h"
#include "Strbuilderprot.h"

namespace protocol {

namespace {

constexpr int32_t MaxNodeNumber = 127;
constexpr int32_t RemoteFrameLength = 255;
constexpr int32_t MaxTelegramLength = 64;

void AppendNode(std::string& line, int32_t node) {
    line += "Node ";
    line += ToDecStr(node);
}

void AppendId(std::string& line, int32_t cobId) {
    line += "Id 0x";
    line += hlp::ToHexStr(cobId, 3);
}

// Node numbers fit 0..127; anything above is a CAN identifier.
void AppendOrigin(std::string& line, int32_t id) {
    if (id <= MaxNodeNumber) {
        AppendNode(line, id);
    } else {
        AppendId(line, id);
    }
}

// "Node 3 - <name>: <text>"
std::string NodeEventLine(int32_t node, std::string_view name, const std::string& text) {
    std::string line;
    AppendNode(line, node);
    line += " - ";
    line += name;
    line += TextSeparator;
    line += text;
    return line;
}

}  // namespace

std::string BuildTelegramText(const STelegram& telegram) {
    std::string line = "TRANSMIT ";
    line += hlp::ToHexStr(telegram.id, 3);
    if (telegram.length == RemoteFrameLength) {
        line += " Request";
        return line;
    }
    line += " ";
    // Callers keep the length within 0..64; the clamp keeps a stray value inside the record.
    const int32_t count = std::clamp<int32_t>(telegram.length, 0, MaxTelegramLength);
    for (int32_t i = 0; i < count; ++i) {
        line += hlp::ToHexStr(telegram.data[i], 2);
    }
    return line;
}

std::string BuildEmcyText(int32_t id, const std::string& text) {
    std::string line;
    AppendOrigin(line, id);
    line += " - ";
    line += TextEmergencyError;
    line += TextSeparator;
    line += text;
    return line;
}

std::string BuildBootupText(int32_t node, const std::string& text) {
    std::string line;
    AppendNode(line, node);
    line += " - ";
    line += TextBootup;
    if (!text.empty()) {
        line += TextSeparator;
        line += text;
    }
    return line;
}

std::string BuildAbortText(int32_t id, const std::string& text) {
    std::string line;
    const bool hasPrefix = id >= 0;
    if (hasPrefix) {
        AppendOrigin(line, id);
    }
    if (!text.empty()) {
        if (hasPrefix) {
            line += " - ";
        }
        line += TextRequestAborted;
        line += TextSeparator;
        line += text;
    } else {
        if (hasPrefix) {
            line += TextSeparator;
        }
        line += "Abort OK";
    }
    return line;
}

// The heartbeat line shows the state number as received, not its name.
std::string BuildHeartbeatText(int32_t node, int32_t state) {
    return NodeEventLine(node, TextHeartbeat, ToDecStr(state));
}

std::string BuildNmtText(int32_t node, int32_t state) {
    std::string line;
    AppendNode(line, node);
    line += " - ";
    if (state == -1) {
        line += TextNmtRequest;
        return line;
    }
    line += TextNmt;
    line += TextSeparator;
    if (const auto name = FindNmtStateName(state)) {
        line += *name;
    } else {
        line += ToDecStr(state);
    }
    return line;
}

std::string BuildLssText(int32_t cobId, const std::string& text) {
    std::string line;
    AppendId(line, cobId);
    line += " - ";
    line += TextLss;
    line += TextSeparator;
    line += text;
    return line;
}

std::string BuildIdText(int32_t cobId, const std::string& text) {
    std::string line;
    AppendId(line, cobId);
    line += TextSeparator;
    line += text;
    return line;
}

std::string BuildStatuswordText(int32_t node, const std::string& text) {
    return NodeEventLine(node, TextStatusword, text);
}

std::string BuildCmdText(int32_t node, const std::string& command, const std::string& text) {
    std::string line;
    AppendNode(line, node);
    line += " - Cmd ";
    line += command;
    line += TextSeparator;
    line += text;
    return line;
}

std::string BuildTraceLogText(int32_t node, const std::string& text) {
    return NodeEventLine(node, TextTraceLog, text);
}

}  // namespace protocol
