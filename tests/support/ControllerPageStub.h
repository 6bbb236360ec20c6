#pragma once
// A controller page that does nothing and refuses what it is asked to do: a test derives from
// it and overrides only what it watches.

#include <cstdint>
#include <string>

#include "IControllerPlugin.h"

class CControllerPageStub : public IControllerPlugin
{
public:
  QMenu* GetDeviceControlMenu() override { return nullptr; }
  QMenu* GetProgSeqMenu() override { return nullptr; }
  QMenu* GetErrorMenu() override { return nullptr; }
  void Activate() override {}
  void Deactivate() override {}
  void Save() override {}
  bool SaveDriveConfiguration() override { return false; }
  bool ApplyDriveConfiguration() override { return false; }
  std::string GetDocumentLink(const std::string&) override { return {}; }
  bool ImportDriveSettings(const std::string&) override { return false; }
  void UpdateDeviceFolder() override {}
  bool ChangeNodeNumber(int32_t) override { return false; }
  bool GetProgramFolder(std::string&) override { return false; }
  bool TakeOverSettings(IObjDictn*) override { return false; }
  bool ImportSettingsFile(const std::string&) override { return false; }
};
