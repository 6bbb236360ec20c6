#pragma once
// "Reglerparameter": the controller gains and profile parameters of the drive on four tabs,
// each an edit bound to its drive object; an entered value goes to the drive at once. The
// bindings follow the drive while the window is on view; the active tab is remembered.
// The groups of a tab flow side by side as far as the width allows and scroll where the
// window is too small; the window asks for room for its tallest group.

#include <memory>
#include <utility>
#include <vector>

#include "IObjDictn.h"

#include "TFormDockable.h"

class IVX;
class QLabel;
class QScrollArea;
class QTabWidget;
class TFrameObjUpDown;
class TObjHandlerWin;

class TFormContParams : public TFormDockable
{
  Q_OBJECT

public:
  TFormContParams(QWidget* owner, IVX* controller);
  ~TFormContParams() override;

  QTabWidget* PageControl1;
  TFrameObjUpDown* FrameObjUpDownPosKp;
  TFrameObjUpDown* FrameObjUpDownVelKp;
  TFrameObjUpDown* FrameObjUpDownVelTn;
  TFrameObjUpDown* FrameObjUpDownProfVel;
  TObjHandlerWin* GetBindings() const { return Config.get(); }

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  struct SGroup
  {
    QWidget* Box;
    QLabel* Heading;  // null for a group without one
    SObjRef HeadingRef;
    std::vector<std::pair<TFrameObjUpDown*, SObjRef>> Frames;
  };

  void BuildGroups();
  void Bind();
  void AlignNames();
  void UpdateMinimumSize();

  IVX* Controller;
  std::unique_ptr<TObjHandlerWin> Config;
  bool RefreshOnShow = true;
  QWidget* Tabs[4] = {};
  QScrollArea* Scrolls[4] = {};
  std::vector<SGroup> Groups;
};
