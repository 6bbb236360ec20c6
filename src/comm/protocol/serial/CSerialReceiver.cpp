/*
 * Assembles serial telegrams one byte at a time and classes each finished one as good, CRC
 * mismatch or incomplete. Feed moves index_ from start byte to length byte to body; the length
 * byte fixes where the telegram ends. The record builders read buffer_ and index_, so they run
 * before index_ returns to 0. Records pass through Finish, which counts the bad ones, and
 * RouteSerialRecord then picks their destination.
 */
#include "CSerialReceiver.h"

#include <algorithm>

namespace protocol {

std::optional<SSerialRecord> CSerialReceiver::Feed(uint8_t byte, int64_t nowMs) {
    std::optional<SSerialRecord> result;
    // No timer: a stalled telegram is noticed when the next byte arrives.
    if (index_ > 0 && nowMs > startMs_ + TimeoutMs) {
        // The late byte is not lost: with index_ back at 0 it is examined below and may open the
        // next telegram. The limit runs from the start byte, and exactly 200 ms is still in time.
        result = Finish(TimedOutRecord());
        index_ = 0;
    }

    if (index_ == 0) {
        if (byte == SerialStartByte) {
            buffer_[0] = byte;
            startMs_ = nowMs;
            index_ = 1;
        }
        return result;
    }

    buffer_[index_] = byte;
    if (index_ == 1) {
        // A length byte outside the range cannot form a telegram that fits the records: the
        // telegram is refused at once instead of being collected past the buffer.
        if (byte < SerialMinLengthByte || byte > SerialMaxLengthByte) {
            result = Finish(RefusedLengthRecord());
            index_ = 0;
            return result;
        }
        // The length byte L counts itself, node, command, data and CRC; start and end byte add
        // two. L = 4 means no data and 6 bytes in all.
        expectedLength_ = byte + 2;
        index_ = 2;
        return result;
    }

    if (index_ < expectedLength_ - 1) {
        ++index_;
        return result;
    }

    // Without the end byte the telegram stays incomplete and its CRC is not looked at.
    int32_t status = SerialIncomplete;
    if (byte == SerialEndByte) {
        // The CRC covers the length byte up to the last data byte, not the start byte: for L = 4
        // that is positions 1 to 3, with the CRC at 4.
        const uint8_t crc = SerialCrc8(&buffer_[1], static_cast<std::size_t>(expectedLength_ - 3));
        status = crc == buffer_[expectedLength_ - 2] ? SerialGood : SerialCrcMismatch;
    }
    result = Finish(CompleteRecord(status));
    index_ = 0;
    return result;
}

SSerialRecord CSerialReceiver::TimedOutRecord() const {
    SSerialRecord record;
    std::copy_n(buffer_.begin(), index_, record.frame.bytes.begin());
    record.frame.length = index_;
    auto& t = record.telegram;
    t.status = SerialIncomplete;
    t.dataLength = 0;
    t.rawLength = index_;
    if (index_ > 2) {
        t.node = buffer_[2];
    }
    if (index_ > 3) {
        t.command = buffer_[3];
    }
    return record;
}

SSerialRecord CSerialReceiver::RefusedLengthRecord() const {
    SSerialRecord record;
    record.frame.bytes[0] = buffer_[0];
    record.frame.bytes[1] = buffer_[1];
    record.frame.length = 2;
    record.telegram.lengthByte = buffer_[1];
    record.telegram.status = SerialIncomplete;
    record.telegram.rawLength = 2;
    return record;
}

SSerialRecord CSerialReceiver::CompleteRecord(int32_t status) const {
    SSerialRecord record;
    // index_ still points at the end byte here, hence the one more.
    const int32_t rawLength = index_ + 1;
    std::copy_n(buffer_.begin(), rawLength, record.frame.bytes.begin());
    record.frame.length = rawLength;
    auto& t = record.telegram;
    t.lengthByte = buffer_[1];
    t.dataLength = static_cast<uint8_t>(t.lengthByte - 4);
    t.node = buffer_[2];
    t.command = buffer_[3];
    std::copy_n(buffer_.begin() + 4, t.dataLength, t.data.begin());
    t.status = status;
    t.rawLength = rawLength;
    return record;
}

SSerialRecord CSerialReceiver::Finish(SSerialRecord record) {
    if (record.telegram.status != SerialGood) {
        ++badTelegrams_;
    }
    return record;
}

eSerialRoute RouteSerialRecord(const SSerialTelegram& telegram, bool nodeTraced, bool traceHandlerSet) {
    if (telegram.status != SerialGood) {
        return eSerialRoute::Event;
    }
    if (telegram.command == SerialTraceDataCommand && nodeTraced && traceHandlerSet) {
        return eSerialRoute::TraceData;
    }
    return eSerialRoute::Answer;
}

}  // namespace protocol
