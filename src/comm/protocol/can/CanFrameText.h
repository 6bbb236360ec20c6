#pragma once
// History lines of CAN frames.

#include <string>

#include "IAdapter.h"

namespace protocol {

// "Id: 0x601   Transmit-Data: 40 00 10 00 00 00 00 00"; a remote frame ends in " Request".
std::string TransmitFrameText(const CanFrame& frame);
// "Id: 0x585   Receive-Data: 43 00 10 00"; never more than the record's eight bytes.
std::string ReceivedFrameText(const CanFrame& frame);
// "0x" and the data bytes from the last down to the first (one little-endian number).
std::string ValueText(const CanFrame& frame);

}  // namespace protocol
