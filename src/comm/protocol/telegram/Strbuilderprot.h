#pragma once
// Builders of the communication-history lines. Free functions: no state, no lock; they fail
// only when memory runs out.

#include <cstdint>
#include <string>

#include "DecText.h"
#include "StrbuilderNames.h"
#include "VisibleText.h"

namespace protocol {

struct SSdoRequest;
struct STelegram;

// One object access: "3 GOBJ 6041.00", "3 SOBJ 6040.00 000F (15)", "3 SLOBJ 2001.01 4865 (He)".
// dataByPointer: the record's data field holds the address of record.length bytes.
std::string BuildSdoText(const SSdoRequest& record, bool dataByPointer);

// "TRANSMIT 000 8105", "TRANSMIT 701 Request".
std::string BuildTelegramText(const STelegram& telegram);
std::string BuildEmcyText(int32_t id, const std::string& text);
std::string BuildBootupText(int32_t node, const std::string& text);

std::string BuildAbortText(int32_t id, const std::string& text);
std::string BuildHeartbeatText(int32_t node, int32_t state);
std::string BuildNmtText(int32_t node, int32_t state);
std::string BuildLssText(int32_t cobId, const std::string& text);
std::string BuildIdText(int32_t cobId, const std::string& text);
std::string BuildStatuswordText(int32_t node, const std::string& text);
std::string BuildCmdText(int32_t node, const std::string& command, const std::string& text);
std::string BuildTraceLogText(int32_t node, const std::string& text);

}  // namespace protocol
