#include "CanFrameText.h"

#include <algorithm>

#include "EngineText.h"

namespace protocol {

namespace {
int DataLength(const CanFrame& frame) { return std::min<int>(frame.length, 8); }
}  // namespace

std::string TransmitFrameText(const CanFrame& frame) {
  std::string text = std::string("Id: 0x") + HexMin(frame.cobId, 3) + "   Transmit-Data:";
  if (frame.length == 255) {
    text += " Request";
  } else {
    for (int i = 0; i < DataLength(frame); ++i) text.append(" ").append(HexMin(frame.data[i], 2));
  }
  return text;
}

std::string ReceivedFrameText(const CanFrame& frame) {
  std::string text = std::string("Id: 0x") + HexMin(frame.cobId, 3) + "   Receive-Data:";
  for (int i = 0; i < DataLength(frame); ++i) text.append(" ").append(HexMin(frame.data[i], 2));
  return text;
}

std::string ValueText(const CanFrame& frame) {
  std::string text = "0x";
  for (int i = DataLength(frame) - 1; i >= 0; --i) text += HexMin(frame.data[i], 2);
  return text;
}

}  // namespace protocol
