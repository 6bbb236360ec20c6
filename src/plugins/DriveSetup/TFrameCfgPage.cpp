/*
 * Builds the rows, sections, buttons and remarks of the item pages and links them to the group's
 * working copy. The constructor registers the page with the notifier, whose events lead to Refresh
 * unless the page is itself writing. Number inputs wrap their callback in Store, which sets
 * m_updating for the length of the write, so a page's own change does not reload it under the
 * user's hands.
 */
#include "TFrameCfgPage.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <climits>

#include "CCfgGroup.h"
#include "CNotifier.h"
#include "CNumberInputHandler.h"
#include "CParameter.h"
#include "HlpVcl.h"
#include "TNumberBox.h"

namespace {

// A 9-point font gives an 11.25-point heading.
constexpr double kHeadingScale = 1.25;

QWidget* NewStack(QWidget* parent, const char* name, int spacing)
{
  auto* panel = new QWidget(parent);
  panel->setObjectName(name);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(ScaleToDpi(spacing));
  return panel;
}

}  // namespace

// 3000000000 becomes 2147483647, where a plain cast to int would not keep the value.
int64_t ClampToInt(int64_t value)
{
  return std::clamp<int64_t>(value, INT_MIN, INT_MAX);
}

// Both ends are clamped, so the result stays inside low..high: 0 to 5000 within 1..INT_MAX gives 1
// to 5000. Callers must pass low no greater than high, as std::clamp requires.
std::pair<int64_t, int64_t> ParameterRange(const SDriveParameterInfo& info, int64_t low, int64_t high)
{
  // An empty range, such as 0 to 0, or a reversed one counts as no limits given.
  if (info.Maximum <= info.Minimum)
    return {low, high};
  return {std::clamp(info.Minimum, low, high), std::clamp(info.Maximum, low, high)};
}

TFrameCfgPage::TFrameCfgPage(QWidget* owner, CCfgItem* item, CNotifier* data) : TFrameCfgItem(owner, item), m_data(data)
{
  // Without a notifier the page gets no change events and has to be refreshed by other means.
  if (m_data)
    m_data->Register(&TFrameCfgPage::OnDataNotify, this);
}

TFrameCfgPage::~TFrameCfgPage()
{
  // The same function and context as in Register; an entry left behind would let the notifier call
  // a deleted page. This is why the data must outlive the page.
  if (m_data)
    m_data->Unregister(&TFrameCfgPage::OnDataNotify, this);
}

void TFrameCfgPage::OnDataNotify(void* context, eNotify event)
{
  auto* page = static_cast<TFrameCfgPage*>(context);
  // m_updating is set during Store, so events caused by the page's own write end here. Derived
  // pages choose their events through IsRefreshEvent.
  if (!page->m_updating && page->IsRefreshEvent(event))
    page->Refresh();
}

// The returned panel has a vertical layout and can itself serve as the stack for AddInfo, which
// puts a remark directly under its row.
QWidget* TFrameCfgPage::AddRow(const char* name, const QString& caption, QWidget* control, QLabel* unit, QWidget* stack)
{
  QWidget* parent = stack ? stack : StackPanelMain;
  QWidget* panel = NewStack(parent, name, 5);
  auto* label = new QLabel(caption, panel);
  label->setObjectName("Caption");
  label->setBuddy(control);
  panel->layout()->addWidget(label);
  auto* row = new QHBoxLayout;
  row->setSpacing(ScaleToDpi(5));
  control->setParent(panel);
  row->addWidget(control);
  if (unit) {
    unit->setParent(panel);
    row->addWidget(unit);
  }
  // Takes up the spare width, so control and unit stay together at the left.
  row->addStretch(1);
  static_cast<QVBoxLayout*>(panel->layout())->addLayout(row);
  PlaceControl(panel, parent);
  return panel;
}

QLabel* TFrameCfgPage::CaptionOf(QWidget* row)
{
  // Searching direct children only keeps the caption of a row nested in this one from being found
  // instead.
  return row->findChild<QLabel*>("Caption", Qt::FindDirectChildrenOnly);
}

QWidget* TFrameCfgPage::AddSection(const char* name, const QString& heading, QWidget* stack)
{
  QWidget* parent = stack ? stack : StackPanelMain;
  QWidget* section = NewStack(parent, name, 12);
  if (!heading.isEmpty()) {
    auto* label = new QLabel(heading, section);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * kHeadingScale);
    label->setFont(font);
    section->layout()->addWidget(label);
  }
  PlaceControl(section, parent);
  return section;
}

QCheckBox* TFrameCfgPage::AddCheckBox(const char* name, const QString& caption, QWidget* stack)
{
  auto* box = new QCheckBox(caption);
  box->setObjectName(name);
  PlaceControl(box, stack ? stack : StackPanelMain);
  return box;
}

QPushButton* TFrameCfgPage::AddButton(const char* name, const QString& caption, QWidget* stack)
{
  QWidget* parent = stack ? stack : StackPanelMain;
  QWidget* panel = NewStack(parent, "PanelButton", 0);
  auto* button = new QPushButton(caption, panel);
  button->setObjectName(name);
  panel->layout()->addWidget(button);
  // The alignment keeps the button at its natural width; without it the layout would stretch it
  // across the panel.
  panel->layout()->setAlignment(button, Qt::AlignLeft);
  PlaceControl(panel, parent);
  return button;
}

QLabel* TFrameCfgPage::AddInfo(const char* name, QWidget* stack)
{
  auto* label = new QLabel;
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  // A long remark takes more lines in a narrow panel instead of widening the page.
  label->setWordWrap(true);
  PlaceControl(label, stack ? stack : StackPanelMain);
  // Hidden explicitly, so showing the page does not reveal an empty line; ShowInfo brings it up
  // once there is text.
  label->hide();
  return label;
}

void TFrameCfgPage::ShowInfo(QLabel* label, const std::string& text)
{
  label->setText(Q(text));
  label->setVisible(!text.empty());
}

TNumberBox* TFrameCfgPage::NewNumberBox(const char* name)
{
  auto* box = new TNumberBox;
  box->setObjectName(name);
  box->setFixedWidth(ScaleToFont(box, 120));
  return box;
}

QComboBox* TFrameCfgPage::NewCombo(const char* name)
{
  auto* box = new QComboBox;
  box->setObjectName(name);
  box->setMinimumWidth(ScaleToFont(box, 220));
  return box;
}

QLabel* TFrameCfgPage::NewUnit(const char* name)
{
  auto* label = new QLabel;
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  return label;
}

std::unique_ptr<CNumberInputHandler> TFrameCfgPage::IntegerInput(TNumberBox* box, std::function<void(int64_t)> apply)
{
  auto input = std::make_unique<CNumberInputHandler>(box);
  CNumberInputHandler* handler = input.get();
  // The function is stored in the handler it points to, so the raw pointer is valid whenever it
  // runs, also after the unique_ptr has moved to the caller. The caller must keep that pointer, or
  // the input stops working.
  input->OnApply = [this, handler, apply = std::move(apply)] { Store([&] { apply(handler->GetValueInt64()); }); };
  return input;
}

std::unique_ptr<CNumberInputHandler> TFrameCfgPage::DecimalInput(TNumberBox* box, int decimals,
                                                                 std::function<void(double)> apply)
{
  // The zero range only carries the number of decimals; the page must set the real range before
  // the user can enter anything useful.
  auto input = std::make_unique<CNumberInputHandler>(box, CParameter(0.0, 0.0, 0.0, decimals));
  CNumberInputHandler* handler = input.get();
  input->OnApply = [this, handler, apply = std::move(apply)] { Store([&] { apply(handler->GetValueDouble()); }); };
  return input;
}
