#pragma once
// The CANopen object of a drive without the host's windows: its window services do nothing.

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
};
