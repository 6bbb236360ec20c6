#pragma once
// Cuts the byte stream of a serial or USB link into telegrams. Passive: the link's receive
// thread feeds the bytes with the time they arrived and routes what comes out. One receiver
// belongs to one link and is touched only by that link's receive thread.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "SerialTelegram.h"

namespace protocol {

class CSerialReceiver {
public:
    // A telegram must be complete within this time of its start byte.
    static constexpr int64_t TimeoutMs = 200;

    // Takes one byte received at nowMs (a monotonic millisecond clock). Returns the record that
    // the byte completed, or the record of an earlier telegram that it found timed out or
    // refused. A record's status tells good, CRC mismatch or incomplete.
    std::optional<SSerialRecord> Feed(uint8_t byte, int64_t nowMs);

    // Feeds a run of bytes and hands every record to sink, in order.
    template <typename Sink>
    void Feed(const uint8_t* bytes, std::size_t count, int64_t nowMs, Sink&& sink) {
        for (std::size_t i = 0; i < count; ++i) {
            if (auto record = Feed(bytes[i], nowMs)) {
                sink(*record);
            }
        }
    }

    // Telegrams handed on with a status other than good since construction.
    int32_t BadTelegramCount() const { return badTelegrams_; }
    // True while no telegram is partly received.
    bool IsWaiting() const { return index_ == 0; }

private:
    SSerialRecord TimedOutRecord() const;
    SSerialRecord RefusedLengthRecord() const;
    SSerialRecord CompleteRecord(int32_t status) const;
    SSerialRecord Finish(SSerialRecord record);

    std::array<uint8_t, SerialFrameBytes> buffer_{};
    int32_t index_ = 0;           // where the next byte goes; 0 waits for a start byte
    int32_t expectedLength_ = 0;  // L + 2 once the length byte is in
    int64_t startMs_ = 0;
    int32_t badTelegrams_ = 0;
};

enum class eSerialRoute {
    Event,      // broken or timed-out telegrams, and what no request takes
    Answer,     // good telegrams for a waiting request
    TraceData,  // good trace data of a traced node, to the trace-data handler
};

// Where a record from the receiver goes. nodeTraced: the telegram's node is in the trace list;
// traceHandlerSet: a trace-data handler is registered.
eSerialRoute RouteSerialRecord(const SSerialTelegram& telegram, bool nodeTraced, bool traceHandlerSet);

}  // namespace protocol
