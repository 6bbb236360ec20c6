/*
 * Switches side panes in a splitter whose left part is the client area and whose right part is a
 * stack of cards. AddExtraContent builds an entry, and button clicks and the public Show and Close
 * calls end in ShowExtraContent or ClosePane. Both first save the live width into the outgoing
 * entry, then swap the header control and the button states. Widths come from Room, which measures
 * the windows beside the pane. A click sets m_userChoice, after which the Auto methods do nothing.
 */
#include "TFrameMainContent.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "HlpVcl.h"
#include "ShellColours.h"
#include "StringTable.h"
#include "TFrameDockSite.h"

namespace {

constexpr int kMinimumPaneWidth = 250;
constexpr int kTextClose = 17503;
const QString kDrawingLock = QStringLiteral("PanelMainContent");

}  // namespace

// The client, pane and cards start without a parent; the splitter and the pane's layout adopt them
// further down.
TFrameMainContent::TFrameMainContent(QWidget* owner, TImages images)
  : QWidget(owner), m_images(std::move(images)), m_toolBar(new QToolBar(this)), m_splitter(new QSplitter(this)),
    m_client(new QWidget), m_pane(new QWidget), m_paneHeader(new QWidget), m_paneHeaderLayout(nullptr),
    m_cards(new QStackedWidget)
{
  setObjectName(QStringLiteral("FrameMainContent"));
  m_toolBar->setObjectName(QStringLiteral("ToolBarExtraContent"));
  m_toolBar->setIconSize(QSize(24, 24));
  m_toolBar->setStyleSheet(QStringLiteral("QToolBar { background: %1; border: none; }"
                                          "QToolButton { min-width: 48px; min-height: 48px; border: none; }"
                                          "QToolButton:hover { background: %2; }"
                                          "QToolButton:checked { background: %3; }")
                             .arg(shell::kHeaderColour.name(), shell::kHoverColour.name(),
                                  shell::kSelectedColour.name()));

  m_pane->setObjectName(QStringLiteral("SplitViewExtraContent"));
  shell::FillBackground(m_pane, shell::kPaneColour);
  auto* paneLayout = new QVBoxLayout(m_pane);
  paneLayout->setContentsMargins(0, 0, 0, 0);
  paneLayout->setSpacing(0);
  m_paneHeader->setObjectName(QStringLiteral("PanelExtraContentHeader"));
  m_paneHeader->setFixedHeight(48);
  m_paneHeaderLayout = new QHBoxLayout(m_paneHeader);
  m_paneHeaderLayout->setContentsMargins(0, 0, 0, 0);
  // The stretch keeps the close button at the right edge; a header control is later inserted at
  // index 0, to the left of it.
  m_paneHeaderLayout->addStretch();
  auto* close = new QToolButton(m_paneHeader);
  close->setObjectName(QStringLiteral("ToolButtonCloseExtraContent"));
  close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  close->setAutoRaise(true);
  close->setFixedSize(48, 48);
  close->setToolTip(QString::fromStdString(platform::LoadString(kTextClose)));
  connect(close, &QToolButton::clicked, this, &TFrameMainContent::CloseClicked);
  m_paneHeaderLayout->addWidget(close);
  paneLayout->addWidget(m_paneHeader);
  m_cards->setObjectName(QStringLiteral("CardPanelExtraContent"));
  paneLayout->addWidget(m_cards, 1);

  m_splitter->setObjectName(QStringLiteral("Splitter1"));
  m_splitter->setChildrenCollapsible(false);
  m_splitter->addWidget(m_client);
  m_splitter->addWidget(m_pane);
  // When the window is resized the client takes the difference and the pane keeps its width.
  m_splitter->setStretchFactor(0, 1);
  m_splitter->setStretchFactor(1, 0);
  // The signal comes from dragging the handle and not from setSizes, so PaneDragged can correct
  // the sizes without calling itself again.
  connect(m_splitter, &QSplitter::splitterMoved, this, &TFrameMainContent::PaneDragged);
  // Hidden is the closed state. The code asks isHidden rather than isVisible, so an opened pane
  // counts as open even before the main window is on screen.
  m_pane->hide();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_splitter);
  auto* clientLayout = new QVBoxLayout(m_client);
  clientLayout->setContentsMargins(0, 0, 0, 0);
}

// The cards hold the panes' contents and go with them: in Qt an owner is a parent.
TFrameMainContent::~TFrameMainContent() = default;

QWidget* TFrameMainContent::GetHeader() const
{
  return m_toolBar;
}

void TFrameMainContent::AddExtraContent(const QString& caption, int imageIndex, int disabledImageIndex,
                                        QWidget* control)
{
  AddExtraContent(caption, imageIndex, disabledImageIndex, control, ScaleToDpi(kMinimumPaneWidth), false,
                  nullptr);
}

// The control must not be null: it is moved onto a new card at once. The header control stays
// where it is until the pane is first shown.
void TFrameMainContent::AddExtraContent(const QString& caption, int imageIndex, int disabledImageIndex,
                                        QWidget* control, int width, bool resizable, QWidget* headerControl)
{
  SExtraContent entry;
  entry.Button = new QToolButton(m_toolBar);
  entry.Button->setCheckable(true);
  entry.Button->setToolTip(caption);
  entry.Button->setAccessibleName(caption);
  if (m_images)
    entry.Button->setIcon(m_images(imageIndex));
  m_toolBar->addWidget(entry.Button);
  // The lambda captures the button, not the entry: the entry is a local that is copied into the
  // vector, and its address there can change as the vector grows.
  QToolButton* button = entry.Button;
  connect(button, &QToolButton::clicked, this, [this, button] { ButtonClicked(button); });
  entry.Card = new QWidget;
  auto* cardLayout = new QVBoxLayout(entry.Card);
  cardLayout->setContentsMargins(0, 0, 0, 0);
  m_cards->addWidget(entry.Card);
  entry.Caption = caption;
  entry.ImageIndex = imageIndex;
  entry.DisabledImageIndex = disabledImageIndex;
  // A width below the least is raised here, so 100 becomes 250; Room applies the least scaled to
  // the screen later.
  entry.Width = std::max(width, kMinimumPaneWidth);
  entry.Resizable = resizable;
  entry.Control = control;
  entry.HeaderControl = headerControl;
  control->setParent(entry.Card);
  cardLayout->addWidget(control);
  // Changing the parent hides a widget, so it has to be shown again explicitly.
  control->show();
  m_entries.push_back(entry);
}

// Finds a control only while it still sits on its own card; null, or a control moved elsewhere,
// gives null, and the callers then do nothing or return 0.
TFrameMainContent::SExtraContent* TFrameMainContent::EntryFor(QWidget* control)
{
  for (SExtraContent& entry : m_entries)
  {
    if (entry.Control == control && control != nullptr && control->parentWidget() == entry.Card)
      return &entry;
  }
  return nullptr;
}

// The stack keeps its current card while the pane is closed, so a result here does not mean that
// the pane is open; callers that care test m_pane first.
TFrameMainContent::SExtraContent* TFrameMainContent::ActiveEntry()
{
  for (SExtraContent& entry : m_entries)
  {
    if (entry.Card == m_cards->currentWidget())
      return &entry;
  }
  return nullptr;
}

// Unlike EntryFor this does not check the parent, so the button is found even when the control has
// left its card.
QToolButton* TFrameMainContent::GetButton(QWidget* control) const
{
  for (const SExtraContent& entry : m_entries)
  {
    if (entry.Control == control)
      return entry.Button;
  }
  return nullptr;
}

bool TFrameMainContent::IsExtraContentOpen() const
{
  return !m_pane->isHidden();
}

QWidget* TFrameMainContent::OpenExtraContent() const
{
  if (m_pane->isHidden())
    return nullptr;
  for (const SExtraContent& entry : m_entries)
  {
    if (entry.Card == m_cards->currentWidget())
      return entry.Control;
  }
  return nullptr;
}

int TFrameMainContent::PaneWidth() const
{
  const QList<int> sizes = m_splitter->sizes();
  return sizes.size() > 1 ? sizes[1] : 0;
}

// Has to run before the current card changes or the pane is hidden, because it writes to the entry
// of the current card and ignores a hidden pane. A width below 1, as before any layout, leaves the
// remembered one alone.
void TFrameMainContent::RememberWidth()
{
  if (m_pane->isHidden())
    return;
  const int width = PaneWidth();
  if (width < 1)
    return;
  if (SExtraContent* entry = ActiveEntry())
    entry->Width = width;
}

// Puts the header control back at the top of its own pane's content. It does nothing when the
// control is not in the pane header, so calling it twice does no harm. Without a box layout in the
// content the control is just given its parent back.
void TFrameMainContent::ReturnHeaderControl(SExtraContent* entry)
{
  if (entry == nullptr || entry->HeaderControl == nullptr || entry->HeaderControl->parentWidget() != m_paneHeader)
    return;
  m_paneHeaderLayout->removeWidget(entry->HeaderControl);
  entry->HeaderControl->setParent(entry->Control);
  if (auto* layout = qobject_cast<QBoxLayout*>(entry->Control->layout()))
    layout->insertWidget(0, entry->HeaderControl);
  entry->HeaderControl->show();
}

void TFrameMainContent::ShowExtraContent(SExtraContent& entry)
{
  // Saved first, so that showing the same entry again keeps the width the user dragged it to.
  RememberWidth();
  LockParentDrawing(this, kDrawingLock);
  SExtraContent* previous = m_pane->isHidden() ? nullptr : ActiveEntry();
  if (previous != &entry)
    ReturnHeaderControl(previous);
  // The pane leaves the windows beside it at least half of the content and what they need side
  // by side (the document what it needs to be read, the right group's window what it would
  // like), down to its own least: a wide pane such as the help crushes neither.
  const int width = SidePaneWidth(Room(entry, false));
  m_cards->setCurrentWidget(entry.Card);
  if (entry.HeaderControl != nullptr)
  {
    // The layout takes the control over from the pane's content and makes it a child of the
    // header.
    m_paneHeaderLayout->insertWidget(0, entry.HeaderControl);
    entry.HeaderControl->show();
  }
  // setChecked does not emit clicked, so this keeps one button down without coming back through
  // ButtonClicked.
  for (SExtraContent& e : m_entries)
    e.Button->setChecked(&e == &entry);
  m_pane->show();
  // Handle 1 is the one between client and pane; disabling it stops the drag for panes of fixed
  // width.
  m_splitter->handle(1)->setEnabled(entry.Resizable);
  // Set after show, since a hidden pane gets no room in the splitter. With 1000 in all, a pane of
  // 300 and a handle of 5, the client gets 695.
  m_splitter->setSizes({std::max(0, this->width() - width - m_splitter->handleWidth()), width});
  UnlockParentDrawing(this, kDrawingLock);
}

// Collects the widths the side pane sums work on; `least` selects which need the dock sites
// report.
SSidePaneRoom TFrameMainContent::Room(const SExtraContent& entry, bool least) const
{
  int siteNeed = 0;
  for (const TFrameDockSite* site : m_client->findChildren<TFrameDockSite*>())
  {
    // What surrounds the site inside the client is added to its need: a site 880 wide in a client
    // of 900 that needs 500 counts as 520. The largest need among the visible sites wins.
    if (site->isVisible())
      siteNeed = std::max(siteNeed, site->GetNeededWidth(least) + m_client->width() - site->width());
  }
  // The pane's content may need more than the pane's own least (the help its widest word).
  const int paneLeast =
    std::max(ScaleToDpi(kMinimumPaneWidth), entry.Control != nullptr ? entry.Control->minimumSizeHint().width() : 0);
  return {width(), m_splitter->handleWidth(), entry.Width, paneLeast, m_client->minimumSizeHint().width(), siteNeed};
}

void TFrameMainContent::PaneDragged()
{
  // The user widens the pane as far as the windows beside keep their least.
  SExtraContent* entry = m_pane->isHidden() ? nullptr : ActiveEntry();
  if (entry == nullptr)
    return;
  // A drag is corrected only when it went too far: pane at 600, 450 allowed, total 1000 and handle
  // 5 gives 545 and 450. The new width is stored later, by RememberWidth.
  const int pane = PaneWidth();
  const int keep = SidePaneDraggedWidth(Room(*entry, true), pane);
  if (keep < pane)
    m_splitter->setSizes({std::max(0, width() - keep - m_splitter->handleWidth()), keep});
}

void TFrameMainContent::ClosePane()
{
  // The width must be read before the pane is hidden, otherwise the user's last drag would be
  // lost.
  RememberWidth();
  LockParentDrawing(this, kDrawingLock);
  ReturnHeaderControl(ActiveEntry());
  m_pane->hide();
  for (SExtraContent& entry : m_entries)
    entry.Button->setChecked(false);
  UnlockParentDrawing(this, kDrawingLock);
}

void TFrameMainContent::ButtonClicked(QToolButton* button)
{
  // Nothing in the class resets this, so from the first click on the opening and closing of panes
  // is left to the user.
  m_userChoice = true;
  for (SExtraContent& entry : m_entries)
  {
    if (entry.Button != button)
      continue;
    // A checkable button has already toggled when clicked arrives: checked means open this pane,
    // unchecked means it was the open one.
    if (button->isChecked())
      ShowExtraContent(entry);
    else
      ClosePane();
    return;
  }
}

void TFrameMainContent::CloseClicked()
{
  m_userChoice = true;
  ClosePane();
}

// Does not count as a user's choice. An unknown control or a pane already open is left alone,
// which spares a needless new layout.
void TFrameMainContent::ShowExtraContentFor(QWidget* control)
{
  SExtraContent* entry = EntryFor(control);
  if (entry == nullptr || (entry->Button->isChecked() && !m_pane->isHidden()))
    return;
  ShowExtraContent(*entry);
}

void TFrameMainContent::AutoShowExtraContentFor(QWidget* control)
{
  if (!m_userChoice)
    ShowExtraContentFor(control);
}

void TFrameMainContent::AutoCloseExtraContent()
{
  if (!m_userChoice && !m_pane->isHidden())
    ClosePane();
}

int TFrameMainContent::GetExtraContentWidth(QWidget* control)
{
  // Brings the open pane's entry up to date first, so a drag not yet stored is included; an
  // unknown control gives 0.
  RememberWidth();
  SExtraContent* entry = EntryFor(control);
  return entry != nullptr ? entry->Width : 0;
}

void TFrameMainContent::SetExtraContentEnabled(QWidget* control, bool enabled, const QString& why)
{
  SExtraContent* entry = EntryFor(control);
  if (entry == nullptr)
    return;
  entry->Button->setEnabled(enabled);
  entry->Button->setToolTip(enabled || why.isEmpty() ? entry->Caption : why);
  if (m_images)
    entry->Button->setIcon(m_images(enabled ? entry->ImageIndex : entry->DisabledImageIndex));
  // A checked button means its pane is open, and a disabled one could not be used to close it.
  if (!enabled && entry->Button->isChecked())
    ClosePane();
}
