#pragma once
// A host window interface that does nothing: a test derives from it and overrides only
// what it watches.

#include <QWidget>

#include <string>

#include "IDataExporter.h"
#include "IGUI.h"

// A data exporter that takes every item and does nothing with it.
class CNoExporter final : public IDataExporter
{
public:
  void AddItem(const SExportItem&) override {}
  void RemoveItem(const SExportItem&) override {}
};

class CGuiStub : public IGUI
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
  void ShowHintPanel(bool) override {}
  void SetProjectPane(int) override {}
  void ShowHelp(const std::string&, bool) override {}
  void RequestDeviceRefresh() override {}
  void SetActiveDevice(IDevice*) override {}
  void ShowProjectName(const std::string&) override {}

  QWidget Main;
};
