#include "TFormMaintenance.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <string>

#include "HandlerGuard.h"
#include "HlpVcl.h"
#include "IDevice.h"
#include "IGUI.h"
#include "IPort.h"
#include "ISys.h"
#include "IVX.h"
#include "PluginLoader.h"
#include "Settings.h"
#include "TFormControllerBase.h"
#include "TFormFirmwareLoaderBase.h"
#include "TFrameErrorState.h"
#include "WaitCursor.h"
#include "ePageId.h"

namespace {

constexpr int kTextFactorySettings = 2030;
constexpr int kTextFactorySettingsDone = 15505;
constexpr int kPortTypeNetwork = 3;
constexpr int kTextNotAsked = 17410;
constexpr int kTextNotConnected = 17411;

// A button of the "Firmware" section: 300 x 32 at the standard font, wider when its text needs it.
void SizeButton(QPushButton* button)
{
  const int em = button->fontMetrics().averageCharWidth();
  button->setMinimumWidth(std::max(ScaleToDpi(300), GetControlTextWidth(button) + 4 * em));
  button->setMinimumHeight(std::max(ScaleToDpi(32), button->sizeHint().height()));
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

}  // namespace

// The maintenance page's own window: its document, without a panel header.
TFormMaintenance::TFormMaintenance(QWidget* owner, TFormControllerBase* controllerPage, IVX* controller, IGUI* gui)
    : TFormDockable(owner, 2, ePageMaintenance, true), Gui(gui), Controller(controller), ControllerPage(controllerPage)
{
  setObjectName("FormMaintenance");
  setWindowTitle("Wartung");
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(ScaleToDpi(12), ScaleToDpi(12), ScaleToDpi(12), ScaleToDpi(12));
  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setObjectName("ScrollBox1");
  ScrollBox1->setFrameShape(QFrame::NoFrame);
  ScrollBox1->setWidgetResizable(true);
  layout->addWidget(ScrollBox1);

  StackPanelMain = new QWidget;
  StackPanelMain->setObjectName("StackPanelMain");
  auto* main = new QVBoxLayout(StackPanelMain);
  main->setContentsMargins(0, 0, 0, 0);
  main->setSpacing(ScaleToDpi(24));

  FrameErrorState = new TFrameErrorState(StackPanelMain, controller);
  main->addWidget(FrameErrorState);

  StackPanelFWUpdate = new QWidget(StackPanelMain);
  StackPanelFWUpdate->setObjectName("StackPanelFWUpdate");
  auto* firmware = new QVBoxLayout(StackPanelFWUpdate);
  firmware->setContentsMargins(0, 0, 0, 0);
  firmware->setSpacing(ScaleToDpi(12));
  Label1 = new QLabel("Firmware", StackPanelFWUpdate);
  Label1->setObjectName("Label1");
  QFont heading = Label1->font();
  heading.setPointSizeF(20);
  Label1->setFont(heading);
  firmware->addWidget(Label1);
  LabelNotConnected = new QLabel(QString::fromStdString(GetSys().LoadText(kTextNotConnected)), StackPanelFWUpdate);
  LabelNotConnected->setObjectName("LabelNotConnected");
  LabelNotConnected->setWordWrap(true);
  LabelNotConnected->setVisible(false);
  firmware->addWidget(LabelNotConnected);
  ButtonFWUpdate = new QPushButton("Firmware aktualisieren", StackPanelFWUpdate);
  ButtonFWUpdate->setObjectName("ButtonFWUpdate");
  ButtonFactorySettings = new QPushButton("Werkseinstellung wiederherstellen", StackPanelFWUpdate);
  ButtonFactorySettings->setObjectName("ButtonFactorySettings");
  for (QPushButton* button : {ButtonFWUpdate, ButtonFactorySettings}) {
    SizeButton(button);
    firmware->addWidget(button, 0, Qt::AlignLeft);
  }
  main->addWidget(StackPanelFWUpdate);
  main->addStretch(1);
  ScrollBox1->setWidget(StackPanelMain);
  ScrollBox1->viewport()->installEventFilter(this);

  connect(ButtonFWUpdate, &QPushButton::clicked, this, [this] { RunGuarded([this] { ButtonFWUpdateClick(); }); });
  connect(ButtonFactorySettings, &QPushButton::clicked, this,
          [this] { RunGuarded([this] { ButtonFactorySettingsClick(); }); });

  // A drive behind a network link cannot be updated, nor reset to its factory settings, from here.
  IDevice* device = controller ? controller->GetDevice() : nullptr;
  IPort* port = device ? device->GetPort() : nullptr;
  NetworkLink = port && port->GetType() == kPortTypeNetwork;
  if (device)
    device->Register(&TFormMaintenance::OnDeviceEvent, this);
  ShowConnection();
}

QSize TFormMaintenance::sizeHint() const
{
  QSize hint = TFormDockable::sizeHint();
  if (const QWidget* content = ScrollBox1->widget())
  {
    const QMargins margins = layout()->contentsMargins();
    const int bar = ScrollBox1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ScrollBox1);
    hint = hint.expandedTo(content->sizeHint() +
                           QSize(margins.left() + margins.right() + bar, margins.top() + margins.bottom()));
  }
  return hint;
}

TFormMaintenance::~TFormMaintenance()
{
  if (IDevice* device = Controller ? Controller->GetDevice() : nullptr)
    device->Unregister(&TFormMaintenance::OnDeviceEvent, this);
  // The error frame ends its subscriptions before the window's other controls go.
  delete FrameErrorState;
  FrameErrorState = nullptr;
}

void TFormMaintenance::showEvent(QShowEvent* event)
{
  TFormDockable::showEvent(event);
  FrameErrorState->SetActive(true);
  StackPanelMain->adjustSize();
}

void TFormMaintenance::OnDeviceEvent(void* context, eNotify event)
{
  if (event == eNotifyOnline || event == eNotifyOffline)
    static_cast<TFormMaintenance*>(context)->ShowConnection();
}

bool TFormMaintenance::IsConnected() const
{
  IDevice* device = Controller ? Controller->GetDevice() : nullptr;
  return device && device->IsOnline();
}

void TFormMaintenance::ShowConnection()
{
  const bool connected = IsConnected();
  for (QPushButton* button : {ButtonFWUpdate, ButtonFactorySettings})
    button->setEnabled(connected && !NetworkLink);
  LabelNotConnected->setVisible(!connected);
}

bool TFormMaintenance::CheckConnected() const
{
  if (IsConnected())
    return true;
  GetSys().ShowMessage(GetSys().LoadText(kTextNotAsked), eMsgError, eMsgOk);
  return false;
}

void TFormMaintenance::hideEvent(QHideEvent* event)
{
  FrameErrorState->SetActive(false);
  TFormDockable::hideEvent(event);
}

bool TFormMaintenance::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == ScrollBox1->viewport() && event->type() == QEvent::Wheel)
    return ScrollBox1MouseWheel(event);
  return TFormDockable::eventFilter(watched, event);
}

bool TFormMaintenance::ScrollBox1MouseWheel(QEvent* event)
{
  // A wheel turn that a list inside did not use comes up to the box. Over the details list it
  // stops here: the list scrolls itself, and at its end the window must not move under the list
  // being read (the box's own wheel handling would scroll it).
  auto* wheel = static_cast<QWheelEvent*>(event);
  if (!IsMouseOverDetails(wheel->position().toPoint()))
    ScrollByWheelDelta(ScrollBox1, wheel->angleDelta().y());
  event->accept();
  return true;
}

bool TFormMaintenance::IsMouseOverDetails(const QPoint& viewportPos) const
{
  const QWidget* details = FrameErrorState ? FrameErrorState->ListViewErrorDetails : nullptr;
  if (!details || !details->isVisible())
    return false;
  const QWidget* at = ScrollBox1->viewport()->childAt(viewportPos);
  return at && (at == details || details->isAncestorOf(at));
}

void TFormMaintenance::ButtonFWUpdateClick()
{
  // The update starts by talking to the drive's firmware: a drive that is not there is not asked.
  if (!CheckConnected())
    return;
  const std::string path = hlp::settings::GetPaths()->Install + "FirmwareLoader.so";
  IDevice* device = Controller ? Controller->GetDevice() : nullptr;
  TPluginModule module = nullptr;
  // The loader shows a missing or unloadable library and the factory's refusal itself.
  auto* dialog =
    static_cast<TFormFirmwareLoaderBase*>(CreatePluginObject1(path, module, this, nullptr, static_cast<void*>(device)));
  if (!dialog) {
    UnloadPlugin(module, nullptr, nullptr);
    return;
  }
  // The dialog runs its own event loop: copy what is needed after it, and look whether this
  // window and the dialog (its child) still exist then.
  IGUI* gui = Gui;
  QPointer<TFormMaintenance> self(this);
  QPointer<QDialog> alive(dialog);
  int result = 0;
  try {
    dialog->Setup(static_cast<IControllerPlugin*>(ControllerPage), false);
    result = dialog->exec();
  } catch (...) {
    UnloadPlugin(module, alive ? static_cast<void*>(dialog) : nullptr, nullptr);
    throw;
  }
  CWaitCursor wait;
  UnloadPlugin(module, alive ? static_cast<void*>(dialog) : nullptr, self ? static_cast<void*>(this) : nullptr);
  // A finished update: the main window checks its drives again.
  if (self && result == 1 && gui)
    gui->RequestDeviceRefresh();
}

void TFormMaintenance::ButtonFactorySettingsClick()
{
  if (!ControllerPage || !CheckConnected())
    return;
  QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(),
                  QString::fromStdString(GetSys().LoadText(kTextFactorySettings)), QMessageBox::Ok | QMessageBox::Cancel,
                  this);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Cancel);
  // The connection may have gone while the question was open.
  if (box.exec() != QMessageBox::Ok || !CheckConnected())
    return;
  bool done = false;
  {
    CWaitCursor wait;
    // The configuration overview reports its own failures.
    done = ControllerPage->RestoreFactorySettings();
  }
  if (done)
    GetSys().ShowMessage(GetSys().LoadText(kTextFactorySettingsDone), eMsgInformation, eMsgOk);
}
