#pragma once
// The load-side encoder page of the System group: whether there is one (the page's switch),
// its kind, the input it is wired to, and what the kind needs: on a rotary system the lines
// per revolution of an incremental encoder, on a linear one the step size; the index edge for
// an encoder with index signal; protocol and bits of an absolute encoder (the singleturn bits
// are the whole resolution on a linear system). Each value goes into the group's working copy
// through the item; the bits are held within what the drive family counts.

#include <memory>

#include "SConnector.h"
#include "TComboVector.h"
#include "TFrameCfgPage.h"

class CCfgExtEncoder;
class CCfgSystem;
class TFrameSelConnector;

class TFrameCfgExtEncoder : public TFrameCfgPage
{
  Q_OBJECT
public:
  // group and item are borrowed and outlive the page.
  TFrameCfgExtEncoder(QWidget* owner, CCfgSystem* group, CCfgExtEncoder* item);
  ~TFrameCfgExtEncoder() override;

  void RefreshContent() override;
  void OnSwitch(bool on) override;

  QComboBox* ComboBoxType;
  TFrameSelConnector* FrameSelConnector;
  QWidget* StackPanelLines;
  TNumberBox* NumberBoxLines;
  QWidget* StackPanelIndex;
  QComboBox* ComboBoxIndex;
  QWidget* StackPanelProtocol;
  QComboBox* ComboBoxProtocol;
  QWidget* StackPanelSingleturn;
  TNumberBox* NumberBoxSingleturn;
  QWidget* StackPanelMultiturn;
  TNumberBox* NumberBoxMultiturn;
  QWidget* StackPanelStep;
  TNumberBox* NumberBoxStep;

private:
  void OnTypeChange(int type);
  void ShowBitRanges();

  CCfgSystem* m_group;      // not owned
  CCfgExtEncoder* m_item;   // not owned
  std::unique_ptr<TComboVector<int>> m_types;
  std::unique_ptr<TComboVector<int>> m_index;
  std::unique_ptr<TComboVector<int>> m_protocols;
  std::unique_ptr<CNumberInputHandler> m_lines;
  std::unique_ptr<CNumberInputHandler> m_singleturn;
  std::unique_ptr<CNumberInputHandler> m_multiturn;
  std::unique_ptr<CNumberInputHandler> m_step;
};
