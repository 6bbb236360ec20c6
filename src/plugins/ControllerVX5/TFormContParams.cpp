#include "TFormContParams.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "CConfig.h"
#include "FraObj.h"
#include "HandlerGuard.h"
#include "IVX.h"
#include "Settings.h"
#include "TFlowLayout.h"
#include "TNumberBox.h"
#include "WaitCursor.h"

namespace {

// One control of the window and the object it is bound to, in the order of binding. A heading
// (sub-index 0) starts a group and shows the object's name; Slot is the place of the control in
// its group, which differs from the binding order in three groups.
struct SParamRow
{
  int Tab;
  int Slot;
  SObjRef Ref;
  const char* Name;
  QLabel* TFormContParams::*Heading = nullptr;
  TFrameObjUpDown* TFormContParams::*UpDown = nullptr;
  TFrameObjCombo* TFormContParams::*Combo = nullptr;
  QCheckBox* TFormContParams::*Check = nullptr;
};

constexpr SParamRow Row(int tab, int slot, SObjRef ref, const char* name, QLabel* TFormContParams::*member)
{
  return {tab, slot, ref, name, member, nullptr, nullptr, nullptr};
}
constexpr SParamRow Row(int tab, int slot, SObjRef ref, const char* name, TFrameObjUpDown* TFormContParams::*member)
{
  return {tab, slot, ref, name, nullptr, member, nullptr, nullptr};
}
constexpr SParamRow Row(int tab, int slot, SObjRef ref, const char* name, TFrameObjCombo* TFormContParams::*member)
{
  return {tab, slot, ref, name, nullptr, nullptr, member, nullptr};
}
constexpr SParamRow Row(int tab, int slot, SObjRef ref, const char* name, QCheckBox* TFormContParams::*member)
{
  return {tab, slot, ref, name, nullptr, nullptr, nullptr, member};
}

#define KS_PARAM(tab, slot, index, sub, type, low, high, member) \
  Row(tab, slot, {index, sub, type, low, high}, #member, &TFormContParams::member)

constexpr int64_t kU32Max = 4294967295;

const SParamRow kRows[] = {
  KS_PARAM(0, 0, 0x2348, 0, 5, 0, 255, LabelContPos),
  KS_PARAM(0, 1, 0x2348, 1, 5, 0, 255, FrameObjUpDownPosKp),
  KS_PARAM(0, 0, 0x234A, 0, 5, 0, 255, LabelFFPos),
  KS_PARAM(0, 2, 0x234A, 1, 5, 0, 128, FrameObjUpDownPosFeedFwdFac),
  KS_PARAM(0, 1, 0x234A, 2, 6, 0, 65535, FrameObjUpDownPosFeedFwdDelay),
  KS_PARAM(0, 0, 0x2347, 0, 5, 0, 255, LabelGainSched),
  KS_PARAM(0, 2, 0x2347, 1, 5, 0, 255, FrameObjUpDownPosGainSchedFac),
  KS_PARAM(0, 1, 0x2347, 2, 5, 0, 255, FrameObjUpDownGainSchedKv),
  KS_PARAM(1, 0, 0x2344, 0, 5, 0, 255, LabelContVel),
  KS_PARAM(1, 1, 0x2344, 1, 7, 0, kU32Max, FrameObjUpDownVelKp),
  KS_PARAM(1, 2, 0x2344, 2, 6, 20, 1000, FrameObjUpDownVelTn),
  KS_PARAM(1, 3, 0x2344, 6, 5, 0, 2, FrameObjComboTnOption),
  KS_PARAM(1, 0, 0x2349, 0, 5, 0, 255, LabelFFVel),
  KS_PARAM(1, 1, 0x2349, 1, 5, 0, 128, FrameObjUpDownVelFeedFwdFac),
  KS_PARAM(1, 2, 0x2349, 2, 6, 0, 65535, FrameObjUpDownVelFeedFwdDelay),
  KS_PARAM(1, 0, 0x2345, 0, 5, 0, 255, LabelFilterAct),
  KS_PARAM(1, 1, 0x2345, 1, 6, 0, 65535, FrameObjUpDownVelFilterAct),
  KS_PARAM(1, 2, 0x2345, 2, 6, 0, 65535, FrameObjUpDownFilterDisp),
  KS_PARAM(1, 0, 0x2346, 0, 5, 0, 255, LabelFilterTarget),
  KS_PARAM(1, 1, 0x2346, 1, 6, 0, 65535, FrameObjUpDownVelFilterTarget),
  KS_PARAM(1, 2, 0x2346, 2, 5, 0, 255, CheckBoxFilterTarget),
  KS_PARAM(2, 0, 0x2342, 0, 5, 0, 255, LabelContTorque),
  KS_PARAM(2, 1, 0x2342, 1, 7, 0, kU32Max, FrameObjUpDownTorqueKp),
  KS_PARAM(2, 2, 0x2342, 2, 6, 150, 2600, FrameObjUpDownTorqueTn),
  KS_PARAM(2, 0, 0x2343, 0, 5, 0, 255, LabelContFlux),
  KS_PARAM(2, 1, 0x2343, 1, 7, 0, kU32Max, FrameObjUpDownFluxKp),
  KS_PARAM(2, 2, 0x2343, 2, 6, 150, 2600, FrameObjUpDownFluxTn),
  KS_PARAM(3, 0, 0x6086, 0, 3, -32768, 32767, FrameObjComboProfType),
  KS_PARAM(3, 4, 0x6080, 0, 7, 1, kU32Max, FrameObjUpDownProfMaxSpeed),
  KS_PARAM(3, 3, 0x6081, 0, 7, 1, kU32Max, FrameObjUpDownProfVel),
  KS_PARAM(3, 1, 0x6083, 0, 7, 1, 32767, FrameObjUpDownProfAcc),
  KS_PARAM(3, 2, 0x6084, 0, 7, 1, 32767, FrameObjUpDownProfDec),
  KS_PARAM(3, 5, 0x6085, 0, 7, 10, 32767, FrameObjUpDownProfQSDec),
};

#undef KS_PARAM

constexpr int kTabCount = 4;
// The drive's scaling factors changed: velocity units follow.
constexpr int kEventFactorsChanged = eNotifyValuesChanged;

// A name beside its value: a dock shows twice as many rows as with the name above it. A long
// name wraps instead of being cut to its first letters.
void NameBesideValue(QBoxLayout* stack, QLabel* name, int spacing)
{
  stack->setDirection(QBoxLayout::LeftToRight);
  stack->setSpacing(spacing);
  if (name)
    name->setWordWrap(true);
}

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
  const char* names[kTabCount] = {"TabSheetPos", "TabSheetVel", "TabSheetCur", "TabSheetProf"};
  for (int i = 0; i < kTabCount; ++i) {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(names[i]);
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
  BuildGroups();
  const int stored = hlp::settings::ReadInteger("ContParams", "ActivePageIdx", 0);
  PageControl1->setCurrentIndex(std::clamp(stored, 0, kTabCount - 1));
  Controller->Register(&TFormContParams::OnNotify, this);
}

TFormContParams::~TFormContParams()
{
  Controller->Unregister(&TFormContParams::OnNotify, this);
  Config.reset();
  hlp::settings::WriteInteger("ContParams", "ActivePageIdx", PageControl1->currentIndex());
}

// The controls exist from the start, so the window asks for its room before it is bound:
// each group's rows one below the other, each row a name, its value and its unit.
void TFormContParams::BuildGroups()
{
  const int line = fontMetrics().height();
  std::vector<std::pair<int, QWidget*>> rows;  // slot, control of the group being built
  int groupTab = -1;
  auto finishGroup = [&] {
    if (Groups.empty() || rows.empty())
      return;
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto* group = static_cast<QVBoxLayout*>(Groups.back().Box->layout());
    for (const auto& [slot, control] : rows) {
      group->addWidget(control);
      Groups.back().Rows.push_back(control);
    }
    rows.clear();
  };
  for (const SParamRow& row : kRows) {
    if (row.Heading || groupTab != row.Tab) {
      finishGroup();
      auto* box = new QWidget;
      // A group is named after its heading ("LabelContPos": "StackPanelContPos"); the profile
      // tab has one group without a heading.
      const QString heading = QString::fromLatin1(row.Name);
      box->setObjectName(row.Heading ? "StackPanel" + heading.mid(5) : QStringLiteral("StackPanel1"));
      auto* group = new QVBoxLayout(box);
      group->setContentsMargins(0, 0, 0, 0);
      group->setSpacing(line / 3);
      Tabs[row.Tab]->layout()->addWidget(box);
      Groups.push_back({box, {}});
      groupTab = row.Tab;
    }
    QWidget* control = nullptr;
    if (row.Heading) {
      auto* label = new QLabel;
      QFont font = label->font();
      font.setBold(true);
      label->setFont(font);
      label->setWordWrap(true);
      this->*row.Heading = label;
      control = label;
    } else if (row.UpDown) {
      auto* frame = new TFrameObjUpDown;
      NameBesideValue(frame->StackPanelMain, frame->Label1, line / 2);
      frame->NumberBox1->SetSmallStep(50);
      frame->NumberBox1->SetLargeStep(100);
      this->*row.UpDown = frame;
      control = frame;
    } else if (row.Combo) {
      auto* frame = new TFrameObjCombo;
      NameBesideValue(frame->StackPanelMain, frame->Label1, line / 2);
      // As the number boxes: free width goes to the right, so the list stands under them.
      frame->StackPanelMain->addStretch(1);
      this->*row.Combo = frame;
      control = frame;
    } else {
      auto* check = new QCheckBox;
      this->*row.Check = check;
      control = check;
    }
    control->setObjectName(row.Name);
    rows.emplace_back(row.Slot, control);
  }
  finishGroup();
  UpdateMinimumSize();
}

// Bound in the order of the table; the check box takes the entry the controller gives.
void TFormContParams::Bind()
{
  IObjDictn* dictn = Controller->GetObjDictn();
  if (!dictn)
    return;
  Config = std::make_unique<CConfig>(dictn, 2);
  for (const SParamRow& row : kRows) {
    if (row.Heading)
      Config->AddLabel(this->*row.Heading, row.Ref, false, false);
    else if (row.UpDown)
      Config->AddFrame(this->*row.UpDown, row.Ref, true);
    else if (row.Combo)
      Config->AddFrame(this->*row.Combo, row.Ref, true);
    else
      Config->AddControl(this->*row.Check, Controller->GetObject(row.Ref), true);
  }
  AlignNames();
}

// The names of a group share one width, so its values stand in a column.
void TFormContParams::AlignNames()
{
  auto nameOf = [](QWidget* control) -> QLabel* {
    if (auto* frame = qobject_cast<TFrameObjUpDown*>(control))
      return frame->Label1;
    if (auto* frame = qobject_cast<TFrameObjCombo*>(control))
      return frame->Label1;
    return nullptr;
  };
  for (const SGroup& group : Groups) {
    int widest = 0;
    for (QWidget* control : group.Rows)
      if (QLabel* name = nameOf(control))
        widest = std::max(widest, name->sizeHint().width());
    for (QWidget* control : group.Rows)
      if (QLabel* name = nameOf(control))
        name->setMinimumWidth(widest);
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
    for (QWidget* control : group.Rows)
      row = std::max(row, control->sizeHint().height());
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

void TFormContParams::OnNotify(void* context, eNotify event)
{
  auto* self = static_cast<TFormContParams*>(context);
  if (event != kEventFactorsChanged || !self->Config)
    return;
  RunGuarded([self] {
    self->Config->ShowFrameUnit(self->FrameObjUpDownProfVel);
    self->Config->ShowFrameUnit(self->FrameObjUpDownProfMaxSpeed);
  });
}

void TFormContParams::showEvent(QShowEvent* event)
{
  TFormDockable::showEvent(event);
  RunGuarded([this] {
    const CWaitCursor wait;
    if (!Config)
      Bind();
    // Read once per opening; a drive that does not answer leaves the values last known.
    if (Config && RefreshOnShow) {
      if (Controller->CheckOnline(false)) {
        Config->SetActive(true);
        Config->UpdateControls(true);
      } else {
        Config->SetActive(false);
      }
    }
    RefreshOnShow = false;
  });
}

void TFormContParams::hideEvent(QHideEvent* event)
{
  if (Config)
    Config->SetActive(false);
  RefreshOnShow = true;
  TFormDockable::hideEvent(event);
}
