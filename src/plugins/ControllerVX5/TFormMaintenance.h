#pragma once
// The drive's maintenance window: its error state, live while the window is on view, above the
// "Firmware" section: the firmware update (the FirmwareLoader plug-in's dialog, modal) and the
// drive's factory settings. Neither is offered for a drive behind a network link, nor while the
// drive is not connected: then the window says why.

#include "CNotifier.h"
#include "TFormDockable.h"

class IGUI;
class IVX;
class QLabel;
class QPushButton;
class QScrollArea;
class TFormControllerBase;
class TFrameErrorState;

class TFormMaintenance : public TFormDockable
{
  Q_OBJECT

public:
  TFormMaintenance(QWidget* owner, TFormControllerBase* controllerPage, IVX* controller, IGUI* gui);
  ~TFormMaintenance() override;

  // Loads FirmwareLoader.so from the program's folder, shows its dialog for the drive and
  // unloads it again; a dialog that ends with a finished update has the drive checked again.
  void ButtonFWUpdateClick();
  // After the user's OK: the drive's application parameters back to their factory values.
  void ButtonFactorySettingsClick();

  QScrollArea* ScrollBox1;
  QWidget* StackPanelMain;
  QWidget* StackPanelFWUpdate;
  QLabel* Label1;
  QLabel* LabelNotConnected;  // shown while the drive is not connected
  QPushButton* ButtonFWUpdate;
  QPushButton* ButtonFactorySettings;
  TFrameErrorState* FrameErrorState;

  // What the page needs to be read whole: its content beside the scroll bar (the box's own hint
  // stops at a few dozen lines).
  QSize sizeHint() const override;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The wheel over the window: the details list scrolls itself, anywhere else the window scrolls.
  bool ScrollBox1MouseWheel(QEvent* event);
  bool IsMouseOverDetails(const QPoint& viewportPos) const;
  static void OnDeviceEvent(void* context, eNotify event);
  // The buttons and the note follow the drive's connection.
  void ShowConnection();
  bool IsConnected() const;
  // Offline: says that the drive was not asked, and gives false.
  bool CheckConnected() const;

  IGUI* Gui;                                // not owned
  IVX* Controller;                          // not owned
  TFormControllerBase* ControllerPage;      // not owned; the page owns this window
  bool NetworkLink = false;                 // a drive behind a network link: no button, ever
};
