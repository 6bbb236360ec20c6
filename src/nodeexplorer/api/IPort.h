#pragma once
// The port as the plug-ins see it. Plug-in libraries are built against this slot order:
// append nothing in between, reorder nothing.

#include <cstdint>
#include <string>

#include "IProt.h"

class __attribute__((visibility("default"))) IPort
{
public:
  virtual ~IPort() = default;

  // Opens the connection through the protocol object; whether the port is open afterwards.
  virtual bool Open() = 0;
  virtual void Close() = 0;
  // The open state as the last Open, Close or SetBaudrate left it.
  virtual bool IsOpen() = 0;
  // Null before the port has been set up through the port manager.
  virtual IProt* GetProtocol() = 0;
  virtual std::string GetDisplayText() = 0;
  // portmanager::eIntfType as integer: 0 CAN, 1 COM, 2 USB, 3 NET, 4 V-USB, 5 none.
  virtual int32_t GetType() = 0;
  virtual void SetBaudrate(int32_t bitRate) = 0;
  // node -1 asks for the bus as a whole.
  virtual bool IsConnected(int32_t node, bool showMessage) = 0;
  virtual void PushHistory(const protocol::SHistoryRecord& record) = 0;
  // index 0 is the oldest; the record stays valid until the next PushHistory or ClearHistory.
  virtual bool GetHistoryRecord(uint32_t index, const protocol::SHistoryRecord** record) = 0;
  virtual void ClearHistory() = 0;
  // The number of records; text receives the time stamp of the newest one when there is one.
  virtual int32_t GetHistoryCount(std::string& text) = 0;
};
