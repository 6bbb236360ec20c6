#pragma once
// "Reglerparameter": the controller gains and profile parameters of the drive on four tabs,
// each an edit bound to its drive object; an entered value goes to the drive at once. The
// bindings follow the drive while the window is on view; the active tab is remembered.

#include <memory>

#include "TFormDockable.h"

class IVX;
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
  void Bind();

  IVX* Controller;
  std::unique_ptr<TObjHandlerWin> Config;
  bool RefreshOnShow = true;
  QWidget* Tabs[4] = {};
};
