#pragma once
// The project pane's tests run against the real node explorer over an installation whose
// plug-in folder holds the test plug-ins (tests/nodeexplorer/plugins) and links to the built
// interface and protocol libraries, so a drive's plug-ins come through the real loader.

#include <QWidget>

#include <string>

#include "IGUI.h"

class CPaneGui final : public IGUI
{
public:
  IEditorMgr* GetEditorMgr() override { return nullptr; }
  IDataExporter* GetDataExporter() override { return nullptr; }
  QWidget* GetMainForm() override { return &Main; }
  ePageId GetActivePage() override { return ePageId(1); }
  void AddTool(QAction*, eToolGroup) override {}
  void RemoveTool(QAction*) override {}
  void AddWindow(TFormDockable*) override {}
  void RemoveWindow(TFormDockable*) override {}
  void RefreshPage() override {}
  void SetActivePage(ePageId) override {}
  void InsertControl(QWidget*, int) override {}
  void SetHintOffset(int) override {}
  void ShowHintPanel(bool show) override { Hints.push_back(show); }
  void SetProjectPane(int command) override { PaneCommands.push_back(command); }
  void ShowHelp(const std::string&, bool) override {}
  void RequestDeviceRefresh() override {}
  void SetActiveDevice(IDevice*) override {}

  QWidget Main;
  std::vector<bool> Hints;
  std::vector<int> PaneCommands;
};
