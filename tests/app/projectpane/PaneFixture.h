#pragma once
// The project pane's tests run against the real node explorer over an installation whose
// plug-in folder holds the test plug-ins (tests/nodeexplorer/plugins) and links to the built
// interface and protocol libraries, so a drive's plug-ins come through the real loader.

#include <QWidget>

#include <string>

#include "GuiStub.h"

class CPaneGui final : public CGuiStub
{
public:
  void ShowHintPanel(bool show) override { Hints.push_back(show); }
  void SetProjectPane(int command) override { PaneCommands.push_back(command); }

  std::vector<bool> Hints;
  std::vector<int> PaneCommands;
};
