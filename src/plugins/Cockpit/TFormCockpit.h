#pragma once
// The cockpit window of one drive: power stage, halt, the operating mode and one page per
// offered mode. Every way out of the window (closed, destroyed with its drive, the program
// ending) stops the drive the cockpit moved; the model keeps that rule.

#include <QWidget>

#include <memory>
#include <vector>

#include "CCockpit.h"
#include "TFormDockable.h"

class CHandlerHold;
class IVX;
class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class TFrameCockpit;

struct SCockpitPage
{
  TFrameCockpit* Frame = nullptr;
  SOperatingMode OperatingMode;
};

class TFormCockpit final : public TFormDockable
{
  Q_OBJECT

public:
  TFormCockpit(QWidget* owner, IVX* controller);
  ~TFormCockpit() override;
  // The page below scrolls: the hint is what the shown page would like beside its vertical
  // scroll bar, not the scroll area's own bounded hint taken before a page was shown.
  QSize sizeHint() const override;

  // The host is done with the window (ksDestroy): deleted at once, or, while one of its
  // handlers waits for the drive, hidden now (which stops the drive) and deleted once that
  // handler has returned. Once released it starts nothing new.
  void Release();
  bool IsReleased() const;

  bool IsSequenceRunning();
  void StopSequence();

  void FormShow();
  void FormClose();
  void ComboBoxOpmodeSelect();
  void ButtonOpmodeClick();
  void ActionEnableExecute();
  void ActionDisableExecute();
  void ActionStopExecute();
  static void OnControllerEvent(void* context, eNotify event);
  static void OnDeviceEvent(void* context, eNotify event);

  CCockpit& GetModel() { return CockpitModel; }
  const std::vector<SCockpitPage>& GetPages() const { return Pages; }
  TFrameCockpit* GetShownFrame() const { return CurrentPage != nullptr ? CurrentPage->Frame : nullptr; }

  QToolButton* ToolButtonPower = nullptr;
  QToolButton* ToolButtonStop = nullptr;
  QComboBox* ComboBoxOpmode = nullptr;
  QPushButton* ButtonOpmode = nullptr;
  QWidget* PanelRefSrcOk = nullptr;
  QLabel* LabelNotConnected = nullptr;  // shown while the drive is offline
  QScrollArea* ScrollBoxPage = nullptr;  // the operating mode and the shown page
  QAction* ActionEnable = nullptr;
  QAction* ActionDisable = nullptr;
  QAction* ActionStop = nullptr;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void ShowPage(SCockpitPage& page);
  void UpdateControls();
  // Nothing that powers or moves the drive is offered while it is offline.
  bool IsConnected() const;
  void ShowConnection();
  // A stop the user asked for that the drive did not confirm is said in a message.
  void ShowUnconfirmed(int textId);

  std::shared_ptr<CHandlerHold> Hold;
  IVX* Controller;
  CCockpit CockpitModel;
  bool FirstShow = true;
  std::vector<SCockpitPage> Pages;
  SCockpitPage* CurrentPage = nullptr;
  QWidget* PageHost = nullptr;
};
