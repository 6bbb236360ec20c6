#pragma once
// A port that is always open and hands out a given protocol object, for tests that talk to a
// drive through a protocol but need no port behaviour of their own.

#include <cstdint>
#include <string>

#include "IPort.h"

class CStaticPort final : public IPort
{
public:
  explicit CStaticPort(IProt* prot, int32_t type = 0) : Prot(prot), Type(type) {}
  bool Open() override { return true; }
  void Close() override {}
  bool IsOpen() override { return true; }
  IProt* GetProtocol() override { return Prot; }
  std::string GetDisplayText() override { return "CAN1"; }
  int32_t GetType() override { return Type; }
  void SetBaudrate(int32_t) override {}
  bool IsConnected(int32_t, bool) override { return true; }
  void PushHistory(const protocol::SHistoryRecord&) override {}
  bool GetHistoryRecord(uint32_t, const protocol::SHistoryRecord**) override { return false; }
  void ClearHistory() override {}
  int32_t GetHistoryCount(std::string&) override { return 0; }

  IProt* Prot;
  int32_t Type;
};
