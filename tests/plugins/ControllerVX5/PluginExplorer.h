#pragma once
// The installed CANopen and ControllerVX5 plug-ins through the node explorer's real loader, on
// an emulated VX5 drive behind the real port manager: what the end-to-end fixtures share.
#include <gtest/gtest.h>

#include <QAction>
#include <QPointer>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CDevicePlugin.h"
#include "CNodeExplorer.h"
#include "E2eVirtualDevice.h"
#include "GuiStub.h"
#include "PortHub.h"
#include "TFormDockable.h"
#include "TestSys.h"
#include "ePageId.h"

namespace vx5e2e {

// The host window: records tools and docked windows and shows a page's windows as the
// navigation does.
class CTestGui final : public CGuiStub
{
public:
  IDataExporter* GetDataExporter() override { return &Exporter; }
  void AddTool(QAction* action, eToolGroup group) override { Tools[action->objectName().toStdString()] = group; }
  void RemoveTool(QAction* action) override { Tools.erase(action->objectName().toStdString()); }
  void AddWindow(TFormDockable* form) override
  {
    ++Windows;
    Pages[form->objectName().toStdString()] = {form->GetPage(), form->GetHideHeader()};
    Docked.push_back(form);
  }
  void RemoveWindow(TFormDockable* form) override
  {
    --Windows;
    std::erase(Docked, form);
  }
  void SetActivePage(ePageId page) override
  {
    ActivePage = page;
    for (const QPointer<TFormDockable>& form : std::vector<QPointer<TFormDockable>>(Docked))
      if (form && form->GetPage() == page)
        ShowDockableForm(form);
  }

  CNoExporter Exporter;
  std::vector<QPointer<TFormDockable>> Docked;
  int ActivePage = 0;
  std::map<std::string, eToolGroup> Tools;
  std::map<std::string, std::pair<int, bool>> Pages;  // window: its page, header hidden
  int Windows = 0;
};

class CPluginExplorer : public CNodeExplorer
{
public:
  void LoadDevicePlugins(CDevice* device) override
  {
    const std::string plugins = std::string(KS_DIST_DIR) + "/Plugin/";
    DevicePlugins[device] = std::make_unique<CDevicePlugin>(&Gui, PortManager, device, plugins, plugins + "Controller/");
  }
  void CheckDeviceFirmware() override {}
  CTestGui Gui;
};

// A fresh emulated drive `serial` at `node` and the explorer with the installed port manager.
class CPluginExplorerTest : public ::testing::Test
{
protected:
  void StartExplorer(uint32_t serial, int node)
  {
    SetSys(&Sys);
    e2e::ClearOfflineFolder();
    ASSERT_NO_FATAL_FAILURE(e2e::AddVirtualDevice({serial, node, "USB,CAN", "VX5-CORS"}));
    Explorer = std::make_unique<CPluginExplorer>();
    const std::string dist = std::string(KS_DIST_DIR) + "/Plugin/";
    Explorer->PortManager = ksCreatePortman((dist + "Interface/").c_str(), (dist + "Protocol/").c_str());
  }

  // Whether the port's communication history holds a request sent to index.subIndex.
  static bool HistoryHas(CDevice* drive, int index, int subIndex)
  {
    // What the protocol recorded since the terminal's last look goes to the port, as there.
    IPort* port = drive->GetPort();
    protocol::SHistoryRecord fresh;
    while (port->GetProtocol()->GetCommunicationHistory(fresh))
      port->PushHistory(fresh);
    std::string newest;
    const int count = port->GetHistoryCount(newest);
    for (int i = 0; i < count; ++i) {
      const protocol::SHistoryRecord* record = nullptr;
      if (port->GetHistoryRecord(uint32_t(i), &record) && record->kind == protocol::HistorySent &&
          record->index == index && record->subIndex == subIndex)
        return true;
    }
    return false;
  }

  CTestSys Sys;
  std::unique_ptr<CPluginExplorer> Explorer;
};

}  // namespace vx5e2e
