/*
 * Lays out the common frame of an item page and keeps its fixed height equal to what header and
 * stack need. An event filter on the stack sees layout requests and resizes and starts a short
 * single-shot timer, whose handler realigns the stack and then sets the page's height. Refresh
 * does the same at once and also decides whether the content is collapsed. Both set
 * m_inHeightUpdate while they work, because their own resizing comes back through the filter. A
 * click on the switch runs OnSwitch, Refresh and AfterSwitch in that order.
 */
#include "TFrameCfgItem.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QTimer>

#include <QAbstractSpinBox>
#include <QComboBox>

#include <algorithm>
#include <vector>

#include "CCfgItem.h"
#include "HandlerGuard.h"
#include "HlpVcl.h"

namespace {

constexpr int kHeightDelayMs = 25;
// Average character width of the standard font the pages were laid out with.
constexpr int kDesignCharWidth = 7;

// Null for a missing panel and for a panel whose layout is not a box layout; the callers then
// leave everything as it is.
QBoxLayout* BoxLayoutOf(QWidget* panel)
{
  return panel ? qobject_cast<QBoxLayout*>(panel->layout()) : nullptr;
}

void CollectTabStops(QLayout* layout, std::vector<QWidget*>& stops);

// Spin and combo boxes are one stop although Qt builds them from parts.
void CollectTabStops(QWidget* widget, std::vector<QWidget*>& stops)
{
  // Hidden controls stay in the chain: Qt passes over them while they are hidden.
  if (!widget)
    return;
  if (widget->layout() && !qobject_cast<QAbstractSpinBox*>(widget) && !qobject_cast<QComboBox*>(widget)) {
    CollectTabStops(widget->layout(), stops);
    return;
  }
  // TabFocus is tested as a bit, so StrongFocus and WheelFocus count as stops too, while
  // ClickFocus and NoFocus do not.
  if (widget->focusPolicy() & Qt::TabFocus)
    stops.push_back(widget);
}

void CollectTabStops(QLayout* layout, std::vector<QWidget*>& stops)
{
  // Stops are gathered in layout order, not in order of creation. Spacers and stretches are
  // neither widget nor layout and drop out.
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (item->widget())
      CollectTabStops(item->widget(), stops);
    else if (item->layout())
      CollectTabStops(item->layout(), stops);
  }
}

}  // namespace

int ScaleToFont(const QWidget* widget, int designPixels)
{
  // Multiplying before dividing keeps the precision of the integer arithmetic: 120 design pixels
  // stay 120 at an average width of 7 and become 1080 / 7 = 154 at 9. The lower bound of 1 keeps
  // the width from collapsing to 0 for a font without a usable average.
  return designPixels * std::max(1, widget->fontMetrics().averageCharWidth()) / kDesignCharWidth;
}

int TStackPanelItem::GetIndex() const
{
  QBoxLayout* layout = BoxLayoutOf(m_panel);
  return layout ? layout->indexOf(m_control) : -1;
}

void TStackPanelItem::SetIndex(int index)
{
  QBoxLayout* layout = BoxLayoutOf(m_panel);
  if (!layout || layout->indexOf(m_control) < 0) return;
  // The control is taken out first, so count() no longer includes it. With three controls and
  // index 5 the count is 2, the index is clamped to 2 and the control ends up last.
  layout->removeWidget(m_control);
  layout->insertWidget(std::clamp(index, 0, layout->count()), m_control);
}

TFrameCfgItem::TFrameCfgItem(QWidget* owner, CCfgItem* item) : QWidget(owner), m_item(item)
{
  setObjectName("FrameCfgItem");
  auto* frameLayout = new QVBoxLayout(this);
  frameLayout->setContentsMargins(0, 0, 0, 0);
  frameLayout->setSpacing(ScaleToDpi(8));

  PanelHeader = new QWidget(this);
  PanelHeader->setObjectName("PanelHeader");
  auto* headerLayout = new QHBoxLayout(PanelHeader);
  headerLayout->setContentsMargins(0, 0, 0, 0);
  headerLayout->setSpacing(ScaleToDpi(8));

  CurvyPanel1 = new QFrame(PanelHeader);
  CurvyPanel1->setObjectName("CurvyPanel1");
  auto* iconLayout = new QHBoxLayout(CurvyPanel1);
  iconLayout->setContentsMargins(0, 0, 0, 0);
  VirtualImageItemIcon = new QLabel(CurvyPanel1);
  VirtualImageItemIcon->setObjectName("VirtualImageItemIcon");
  VirtualImageItemIcon->setFixedSize(ScaleToDpi(24), ScaleToDpi(24));
  iconLayout->addWidget(VirtualImageItemIcon);

  LabelHeader = new QLabel(PanelHeader);
  LabelHeader->setObjectName("LabelHeader");
  QFont headerFont = LabelHeader->font();
  headerFont.setPointSizeF(headerFont.pointSizeF() * 1.3);
  headerFont.setBold(true);
  LabelHeader->setFont(headerFont);

  ToggleSwitch1 = new QCheckBox(PanelHeader);
  ToggleSwitch1->setObjectName("ToggleSwitch1");

  headerLayout->addWidget(CurvyPanel1);
  headerLayout->addWidget(LabelHeader, 1);
  headerLayout->addWidget(ToggleSwitch1);

  StackPanelMain = new QWidget(this);
  StackPanelMain->setObjectName("StackPanelMain");
  auto* mainLayout = new QVBoxLayout(StackPanelMain);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  mainLayout->setSpacing(ScaleToDpi(12));

  frameLayout->addWidget(PanelHeader);
  frameLayout->addWidget(StackPanelMain);
  frameLayout->addStretch();

  if (m_item) LabelHeader->setText(QString::fromStdString(m_item->GetTitle()));
  ToggleSwitch1->setAccessibleName(LabelHeader->text());
  // The switch starts hidden and a page that needs it has to show it. Refresh collapses the
  // content just for a switch that is shown and off, so pages without one stay open.
  ToggleSwitch1->hide();
  // clicked fires on user action but not on setChecked, so RefreshContent can set the switch
  // without running OnSwitch.
  connect(ToggleSwitch1, &QCheckBox::clicked, this, [this](bool checked) { RunGuarded([&] { ToggleSwitch1Click(checked); }); });

  StackPanelMain->installEventFilter(this);
}

TFrameCfgItem::~TFrameCfgItem()
{
  // The stack is a child and is destroyed by QWidget's destructor, after this class's part is
  // gone, so it must stop reporting here first.
  StackPanelMain->removeEventFilter(this);
  delete m_timerUpdateHeight;
}

void TFrameCfgItem::SetItemIcon(const QIcon& icon)
{
  VirtualImageItemIcon->setPixmap(icon.pixmap(VirtualImageItemIcon->size()));
}

bool TFrameCfgItem::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == StackPanelMain && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
    StackPanelMainResize();
  return QWidget::eventFilter(watched, event);
}

void TFrameCfgItem::StackPanelMainResize()
{
  // Our own re-layout resizes the stack too; that must not start the next round.
  if (m_inHeightUpdate) return;
  // Re-laying out posts layout requests of its own; only a real change in height starts a round.
  if (!m_timerUpdateHeight && (!m_autoSize || GetStackPanelHeight(StackPanelMain) == StackPanelMain->height()) &&
      height() == NeededFrameHeight())
    return;
  if (!m_timerUpdateHeight) {
    m_timerUpdateHeight = new QTimer(this);
    m_timerUpdateHeight->setSingleShot(true);
    connect(m_timerUpdateHeight, &QTimer::timeout, this, &TFrameCfgItem::TimerUpdateHeightTimer);
  }
  // Starting a running timer begins its interval again, so the layout runs 25 ms after the last
  // change of a burst.
  m_timerUpdateHeight->start(kHeightDelayMs);
}

void TFrameCfgItem::TimerUpdateHeightTimer()
{
  // The timer is still inside its own signal: it goes once control is back in the event loop.
  if (m_timerUpdateHeight) {
    m_timerUpdateHeight->deleteLater();
    // Cleared at once, although the object lives a little longer, so that a later change creates a
    // fresh timer and does not restart the one about to be deleted.
    m_timerUpdateHeight = nullptr;
  }
  m_inHeightUpdate = true;
  RealignStackPanel(StackPanelMain);
  if (m_autoSize) UpdateStackPanelHeight(StackPanelMain);
  UpdateFrameHeight();
  m_inHeightUpdate = false;
}

int TFrameCfgItem::NeededFrameHeight() const
{
  // isHidden tells whether the stack itself was hidden; isVisible would also be false while a
  // parent is not shown yet. An empty or hidden stack takes its spacing with it: with no margins,
  // a header of 24, spacing 8 and content 100 the page is 132 high, collapsed just 24.
  const int content = StackPanelMain->isHidden() ? 0 : StackPanelMain->height();
  const QMargins m = layout()->contentsMargins();
  int height = m.top() + m.bottom() + PanelHeader->sizeHint().height();
  if (content > 0) height += layout()->spacing() + content;
  return height;
}

void TFrameCfgItem::UpdateFrameHeight()
{
  setFixedHeight(NeededFrameHeight());
}

void TFrameCfgItem::Refresh()
{
  // While the page is writing, the controls are left alone, but the collapsed state and the height
  // are still brought up to date.
  if (!m_updating) RefreshContent();
  m_inHeightUpdate = true;
  if (!ToggleSwitch1->isHidden() && !ToggleSwitch1->isChecked()) {
    m_autoSize = false;
    // Hidden as well as flat, so Tab does not walk into controls nobody can see.
    StackPanelMain->setFixedHeight(0);
    StackPanelMain->hide();
  } else {
    m_autoSize = true;
    StackPanelMain->show();
    RealignStackPanel(StackPanelMain);
    UpdateStackPanelHeight(StackPanelMain);
  }
  UpdateFrameHeight();
  m_inHeightUpdate = false;
}

void TFrameCfgItem::ToggleSwitch1Click(bool checked)
{
  // The derived page changes its item first, so the refresh shows the result; AfterSwitch then
  // finds the controls reloaded and the height fitted.
  OnSwitch(checked);
  Refresh();
  AfterSwitch();
}

void TFrameCfgItem::UpdateTabOrder()
{
  std::vector<QWidget*> stops{ToggleSwitch1};
  CollectTabStops(StackPanelMain, stops);
  for (size_t i = 1; i < stops.size(); ++i)
    setTabOrder(stops[i - 1], stops[i]);
}

void TFrameCfgItem::SetPageVisible(TFrameCfgItem* page, bool visible)
{
  // isHidden() differs from visible exactly when the page is already in the wanted state, so
  // repeated calls do not run OnSwitch again.
  if (!page || page->isHidden() != visible) return;
  if (!visible) page->OnSwitch(false);
  page->setVisible(visible);
}

TStackPanelItem TFrameCfgItem::PlaceControl(QWidget* control, QWidget* panel)
{
  // A control already in this stack is moved to its end and not added twice. If the panel has no
  // box layout, nothing is placed and GetIndex of the result is -1.
  if (QBoxLayout* layout = BoxLayoutOf(panel)) {
    if (layout->indexOf(control) >= 0) layout->removeWidget(control);
    control->setParent(panel);
    layout->addWidget(control);
    control->show();
  }
  return TStackPanelItem(panel, control);
}
