#pragma once
// The vocabulary the history-line builders share: event names and NMT state names.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace protocol {

// Compile-time constants: they exist before any library code runs and never change,
// so the builders may read them from any thread without a lock.
inline constexpr std::string_view TextEmergencyError = "Emergency Error";
inline constexpr std::string_view TextLss = "LSS";
inline constexpr std::string_view TextRequestAborted = "Request aborted";
inline constexpr std::string_view TextSeparator = ": ";
inline constexpr std::string_view TextBootup = "Bootup";
inline constexpr std::string_view TextNmt = "NMT";
inline constexpr std::string_view TextNmtRequest = "NMT-Request";
inline constexpr std::string_view TextHeartbeat = "Heartbeat";
inline constexpr std::string_view TextStatusword = "Statusword";
inline constexpr std::string_view TextTraceLog = "Trace Log";

// NMT state code as a node reports it in its error-control telegram, in ascending key order.
inline constexpr std::array<std::pair<int32_t, std::string_view>, 4> NmtStateNames{{
    {0, "Bootup"},
    {4, "Stopped"},
    {5, "Operational"},
    {127, "Pre-Operational"},
}};

// Exact-key lookup in NmtStateNames; no name for a state that is not a key.
std::optional<std::string_view> FindNmtStateName(int32_t state);

}  // namespace protocol
