#pragma once
// The CANopen object of a drive without the host's windows: its window services do nothing, and
// it keeps each switch of the object logging (the terminal's log), in order.

#include <vector>

#include "CCANopen.h"

class CTestCANopen final : public CCANopen
{
public:
  using CCANopen::CCANopen;
  void ShowObjectBrowser() override {}
  void ShowTerminal() override {}
  void RegisterWindows() override {}
  void UnregisterWindows() override {}
  bool LoadConfigurationFile() override { return false; }
  void SetObjectLogging(bool on) override
  {
    LogSwitches.push_back(on);
    CCANopen::SetObjectLogging(on);
  }
  std::vector<bool> LogSwitches;
};
