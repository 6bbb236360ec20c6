#include "TFormContParams.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "FraObj.h"
#include "IVX.h"
#include "Settings.h"
#include "TFlowLayout.h"
#include "TObjHandlerWin.h"

namespace {

struct SParamRow
{
  int Tab;
  SObjRef Ref;
  bool Heading;  // sub-index 0: the group's heading with the object's name
  TFrameObjUpDown* TFormContParams::*Member;
};

const SParamRow kRows[] = {
  {0, {0x2348, 0, 5, 0, 255}, true, nullptr},
  {0, {0x2348, 1, 5, 0, 255}, false, &TFormContParams::FrameObjUpDownPosKp},
  {0, {0x234A, 0, 5, 0, 255}, true, nullptr},
  {0, {0x234A, 1, 5, 0, 128}, false, nullptr},
  {0, {0x234A, 2, 6, 0, 65535}, false, nullptr},
  {0, {0x2347, 0, 5, 0, 255}, true, nullptr},
  {0, {0x2347, 1, 5, 0, 255}, false, nullptr},
  {0, {0x2347, 2, 5, 0, 255}, false, nullptr},
  {1, {0x2344, 0, 5, 0, 255}, true, nullptr},
  {1, {0x2344, 1, 7, 0, 4294967295}, false, &TFormContParams::FrameObjUpDownVelKp},
  {1, {0x2344, 2, 6, 20, 1000}, false, &TFormContParams::FrameObjUpDownVelTn},
  {1, {0x2349, 0, 5, 0, 255}, true, nullptr},
  {1, {0x2349, 1, 5, 0, 128}, false, nullptr},
  {1, {0x2349, 2, 6, 0, 65535}, false, nullptr},
  {1, {0x2345, 0, 5, 0, 255}, true, nullptr},
  {1, {0x2345, 1, 6, 0, 65535}, false, nullptr},
  {1, {0x2346, 0, 5, 0, 255}, true, nullptr},
  {1, {0x2346, 1, 6, 0, 65535}, false, nullptr},
  {2, {0x2343, 0, 5, 0, 255}, true, nullptr},
  {2, {0x2343, 1, 6, 0, 65535}, false, nullptr},
  {2, {0x2343, 2, 6, 0, 65535}, false, nullptr},
  {3, {0x6081, 0, 7, 0, 4294967295}, false, &TFormContParams::FrameObjUpDownProfVel},
  {3, {0x6083, 0, 7, 0, 4294967295}, false, nullptr},
  {3, {0x6084, 0, 7, 0, 4294967295}, false, nullptr},
  {3, {0x6080, 0, 7, 0, 4294967295}, false, nullptr},
};

constexpr int kTabCount = 4;

}  // namespace

TFormContParams::TFormContParams(QWidget* owner, IVX* controller) : TFormDockable(owner, 7), Controller(controller)
{
  setObjectName("FormContParams");
  setWindowTitle("Reglerparameter");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  PageControl1 = new QTabWidget;
  PageControl1->setObjectName("PageControl1");
  PageControl1->setDocumentMode(true);
  layout->addWidget(PageControl1);
  // Spacings follow the font: a line between groups, two between columns.
  const int line = fontMetrics().height();
  const char* titles[kTabCount] = {"Position", "Geschwindigkeit", "Strom", "Profilparameter"};
  for (int i = 0; i < kTabCount; ++i) {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QString("ScrollTab%1").arg(i));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Tabs[i] = new QWidget;
    auto* flow = new TFlowLayout(Tabs[i], 2 * line, line * 3 / 4);
    flow->setContentsMargins(line * 3 / 4, line * 3 / 4, line * 3 / 4, line * 3 / 4);
    scroll->setWidget(Tabs[i]);
    PageControl1->addTab(scroll, titles[i]);
    Scrolls[i] = scroll;
  }
  FrameObjUpDownPosKp = FrameObjUpDownVelKp = FrameObjUpDownVelTn = FrameObjUpDownProfVel = nullptr;
  BuildGroups();
  const int stored = hlp::settings::ReadInteger("ContParams", "ActivePageIdx", 0);
  PageControl1->setCurrentIndex(std::clamp(stored, 0, kTabCount - 1));
}

TFormContParams::~TFormContParams()
{
  hlp::settings::WriteInteger("ContParams", "ActivePageIdx", PageControl1->currentIndex());
}

// The controls exist from the start, so the window asks for its room before it is bound:
// one group below the other, each row a name, its number box and its unit.
void TFormContParams::BuildGroups()
{
  const int line = fontMetrics().height();
  QVBoxLayout* group = nullptr;
  int groupTab = -1;
  for (const SParamRow& row : kRows) {
    if (row.Heading || !group || groupTab != row.Tab) {
      auto* box = new QWidget;
      box->setObjectName(QString("Group%1").arg(row.Ref.Index, 4, 16, QLatin1Char('0')).toUpper());
      group = new QVBoxLayout(box);
      group->setContentsMargins(0, 0, 0, 0);
      group->setSpacing(line / 3);
      Tabs[row.Tab]->layout()->addWidget(box);
      Groups.push_back({box, nullptr, {}, {}});
      groupTab = row.Tab;
    }
    if (row.Heading) {
      auto* label = new QLabel;
      QFont font = label->font();
      font.setBold(true);
      label->setFont(font);
      label->setWordWrap(true);
      group->addWidget(label);
      Groups.back().Heading = label;
      Groups.back().HeadingRef = row.Ref;
      continue;
    }
    auto* frame = new TFrameObjUpDown;
    frame->setObjectName(QString("FrameObjUpDown%1_%2").arg(row.Ref.Index, 4, 16).arg(row.Ref.SubIndex));
    // Name beside the value: a dock shows twice as many rows as with the name above it.
    frame->StackPanelMain->setDirection(QBoxLayout::LeftToRight);
    frame->StackPanelMain->setSpacing(line / 2);
    // A long name wraps instead of being cut to its first letters.
    frame->Label1->setWordWrap(true);
    group->addWidget(frame);
    Groups.back().Frames.push_back({frame, row.Ref});
    if (row.Member)
      this->*row.Member = frame;
  }
  UpdateMinimumSize();
}

void TFormContParams::Bind()
{
  IObjDictn* dictn = Controller->GetObjDictn();
  if (!dictn)
    return;
  Config = std::make_unique<TObjHandlerWin>(dictn, 1);
  for (const SGroup& group : Groups) {
    if (group.Heading)
      Config->AddLabel(group.Heading, group.HeadingRef, false, false);
    // Write-through: Enter, a step or leaving the edit sends the value to the drive.
    for (const auto& [frame, ref] : group.Frames)
      Config->AddFrame(frame, ref, true);
  }
  AlignNames();
}

// The names of a group share one width, so its number boxes stand in a column.
void TFormContParams::AlignNames()
{
  for (const SGroup& group : Groups) {
    int widest = 0;
    for (const auto& [frame, ref] : group.Frames)
      if (frame->Label1)
        widest = std::max(widest, frame->Label1->sizeHint().width());
    for (const auto& [frame, ref] : group.Frames)
      if (frame->Label1)
        frame->Label1->setMinimumWidth(widest);
  }
  UpdateMinimumSize();
}

// At least the tallest group and one more row fit without scrolling, the widest group
// without cutting, and the four tab labels side by side; the rest of a tab scrolls.
void TFormContParams::UpdateMinimumSize()
{
  QSize largest;
  int row = 0;
  for (const SGroup& group : Groups) {
    largest = largest.expandedTo(group.Box->sizeHint());
    for (const auto& [frame, ref] : group.Frames)
      row = std::max(row, frame->sizeHint().height());
  }
  const auto* flow = static_cast<const TFlowLayout*>(Tabs[0]->layout());
  const QMargins margins = flow->contentsMargins();
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const int width = std::max(largest.width() + margins.left() + margins.right() + scrollBar,
                             PageControl1->tabBar()->sizeHint().width());
  const int height = largest.height() + flow->VerticalSpacing() + row + margins.top() + margins.bottom();
  for (QScrollArea* scroll : Scrolls)
    scroll->setMinimumSize(width, height);
}

void TFormContParams::showEvent(QShowEvent* event)
{
  TFormDockable::showEvent(event);
  if (!Config)
    Bind();
  if (!Config)
    return;
  Config->SetActive(true);
  if (RefreshOnShow && Controller->CheckOnline(false))
    Config->UpdateControls(false);
  RefreshOnShow = false;
}

void TFormContParams::hideEvent(QHideEvent* event)
{
  if (Config)
    Config->SetActive(false);
  RefreshOnShow = true;
  TFormDockable::hideEvent(event);
}
