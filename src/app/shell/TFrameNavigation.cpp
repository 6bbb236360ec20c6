/*
 * Switches task pages: a click or key on a header item emits clicked, and SelectItem releases the
 * windows of the old page's dock site, docks those of the new one, brings its card forward and
 * reports the page. Header items paint their own state from two colours and an enabled flag.
 * Windows are kept in one list and filtered by page each time a page is shown, so registering a
 * window does not dock it by itself.
 */
#include "TFrameNavigation.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "HlpVcl.h"
#include "ShellColours.h"
#include "TFormDockable.h"
#include "TFrameDockSite.h"

namespace {

// Runs on across all header items, so that no two share an object name.
int g_headerItemCounter = 0;

}  // namespace

TFrameNavHeaderItem::TFrameNavHeaderItem(QWidget* owner)
  : QWidget(owner), m_icon(new QLabel(this)), m_caption(new QLabel(this)), m_background(shell::kHeaderColour),
    m_bar(shell::kHeaderColour)
{
  setObjectName(QStringLiteral("FrameNavHeaderItem%1").arg(g_headerItemCounter++));
  // Reached with the Tab key; a mouse click does not move the focus here.
  setFocusPolicy(Qt::TabFocus);
  setCursor(Qt::PointingHandCursor);
  setMinimumHeight(56);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 4);
  layout->setSpacing(2);
  m_icon->setAlignment(Qt::AlignCenter);
  m_icon->setFixedHeight(24);
  m_caption->setAlignment(Qt::AlignCenter);
  QFont font = m_caption->font();
  font.setWeight(QFont::DemiBold);
  m_caption->setFont(font);
  m_caption->setStyleSheet(QStringLiteral("color: white;"));
  layout->addWidget(m_icon);
  layout->addWidget(m_caption);
  layout->addStretch();
}

void TFrameNavHeaderItem::SetCaption(const QString& caption)
{
  m_caption->setText(caption);
  setAccessibleName(caption);
}

QString TFrameNavHeaderItem::GetCaption() const
{
  return m_caption->text();
}

void TFrameNavHeaderItem::SetIcon(const QIcon& icon)
{
  m_icon->setPixmap(icon.pixmap(24, 24));
}

int TFrameNavHeaderItem::CaptionWidth() const
{
  // The caption's own (semi-bold) font decides, not the frame's.
  return GetTextWidth(m_caption->font(), m_caption->text());
}

QColor TFrameNavHeaderItem::StateColour() const
{
  return m_bar;
}

// While disabled only the flag is stored; SetEnabled later derives the bar colour from it.
void TFrameNavHeaderItem::SetSelected(bool value)
{
  m_selected = value;
  if (m_enabled)
    m_bar = value ? shell::kSelectedColour : shell::kHeaderColour;
  update();
}

// Changes the item's own flag, not the enabled state of QWidget, so mouse events still arrive and
// the handlers have to test m_enabled themselves.
void TFrameNavHeaderItem::SetEnabled(bool value)
{
  m_enabled = value;
  if (value)
  {
    m_bar = m_selected ? shell::kSelectedColour : shell::kHeaderColour;
    m_caption->setStyleSheet(QStringLiteral("color: white;"));
  }
  else
  {
    m_bar = shell::kHeaderColour;
    m_caption->setStyleSheet(QStringLiteral("color: %1;").arg(palette().color(QPalette::Disabled, QPalette::Text).name()));
  }
  setFocusPolicy(value ? Qt::TabFocus : Qt::NoFocus);
  update();
}

void TFrameNavHeaderItem::enterEvent(QEnterEvent* event)
{
  if (m_enabled)
  {
    m_background = shell::kHoverColour;
    // The selected item keeps its selection colour in the bar while the rest of it shows the hover
    // colour.
    if (!m_selected)
      m_bar = shell::kHoverColour;
    update();
  }
  QWidget::enterEvent(event);
}

void TFrameNavHeaderItem::leaveEvent(QEvent* event)
{
  if (m_enabled)
  {
    m_background = shell::kHeaderColour;
    if (!m_selected)
      m_bar = shell::kHeaderColour;
    update();
  }
  QWidget::leaveEvent(event);
}

// The base class is not called, as it would ignore the press; the item has to keep it to receive
// the release.
void TFrameNavHeaderItem::mousePressEvent(QMouseEvent* event)
{
  if (m_enabled && event->button() == Qt::LeftButton)
  {
    m_background = shell::kPressedColour;
    update();
  }
}

void TFrameNavHeaderItem::mouseReleaseEvent(QMouseEvent* event)
{
  if (!m_enabled || event->button() != Qt::LeftButton)
    return;
  m_background = shell::kHeaderColour;
  update();
  // Letting go outside the item cancels the click.
  if (rect().contains(event->position().toPoint()))
    Fire();
}

void TFrameNavHeaderItem::keyPressEvent(QKeyEvent* event)
{
  if (m_enabled && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space))
  {
    Fire();
    return;
  }
  // Other keys go on to the base class, so that parents can still handle them.
  QWidget::keyPressEvent(event);
}

void TFrameNavHeaderItem::Fire()
{
  // Clicking the selected page's item does nothing.
  if (!m_selected)
    emit clicked(this);
}

void TFrameNavHeaderItem::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  p.fillRect(rect(), m_background);
  // The state bar is the bottom four pixels: at height 56 it fills rows 52 to 55.
  p.fillRect(QRect(0, height() - 4, width(), 4), m_bar);
  if (hasFocus())
  {
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    // Keeps clear of the state bar: at height 56 the lower dotted line lies on row 50.
    p.drawRect(rect().adjusted(1, 1, -2, -6));
  }
}

// The header is not put in this widget's layout, because it is shown elsewhere; just the cards
// fill the frame.
TFrameNavigation::TFrameNavigation(QWidget* owner, TPageIcons icons)
  : QWidget(owner), m_icons(std::move(icons)), m_header(new QWidget(this)), m_headerLayout(new QHBoxLayout(m_header)),
    m_cards(new QStackedWidget(this))
{
  setObjectName(QStringLiteral("FrameNavigation"));
  m_header->setObjectName(QStringLiteral("StackPanelHeader"));
  m_header->setFixedHeight(56);
  m_headerLayout->setContentsMargins(0, 0, 0, 0);
  m_headerLayout->setSpacing(0);
  m_headerLayout->addStretch();
  m_cards->setObjectName(QStringLiteral("CardPanelPages"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_cards);
  m_windows.reserve(9);
}

TFrameNavigation::~TFrameNavigation()
{
  // Cleared first, so that nothing calls out to the owner while the pages are taken down.
  m_onPageChanged = nullptr;
  m_windows.clear();
  for (SPage& page : m_pages)
  {
    // The site goes before the card that is its parent, otherwise the card would delete it and
    // this would do so again. The items hang under the header, which may have another parent by
    // now.
    delete page.Site;
    delete page.Card;
    delete page.Item;
  }
}

// The first page added becomes the selected one, but its windows are not docked and no callback
// runs; that takes SetActivePage or RefreshPage.
void TFrameNavigation::AddPage(const QString& caption, ePageId pageId, int imageIndex, int disabledImageIndex,
                              int dockSiteMode)
{
  QWidget* activeBefore = m_cards->currentWidget();
  SPage page;
  page.Item = new TFrameNavHeaderItem(m_header);
  // Inserted before the closing stretch: with two items present the count is 3 and the new one
  // goes to index 2, so the items stay in the order added.
  m_headerLayout->insertWidget(m_headerLayout->count() - 1, page.Item);
  page.Item->SetCaption(caption);
  if (m_icons)
    page.Item->SetIcon(m_icons(imageIndex));
  connect(page.Item, &TFrameNavHeaderItem::clicked, this, &TFrameNavigation::HeaderItemClicked);
  m_widestCaption = std::max(m_widestCaption, page.Item->CaptionWidth());
  page.ImageIndex = imageIndex;
  page.DisabledImageIndex = disabledImageIndex;
  page.Card = new QWidget;
  page.Card->setObjectName(QStringLiteral("CardPage%1").arg(m_pages.size() + 1));
  m_cards->addWidget(page.Card);
  page.Page = pageId;
  page.Site = new TFrameDockSite(page.Card, dockSiteMode);
  auto* cardLayout = new QVBoxLayout(page.Card);
  cardLayout->setContentsMargins(0, 0, 0, 0);
  cardLayout->addWidget(page.Site);
  // Asked before push_back, which copies the page; from there on the copy in m_pages has to be
  // changed, not the local.
  const bool first = m_pages.empty();
  m_pages.push_back(page);
  if (first)
  {
    m_pages.back().Item->SetSelected(true);
    m_pages.back().Selected = true;
    m_cards->setCurrentWidget(page.Card);
  }
  // A longer caption widens the earlier items too, so all stay equally wide: a widest caption of
  // 100 gives 100 + 24 + 8 + 8 = 140.
  for (SPage& p : m_pages)
    p.Item->setFixedWidth(m_widestCaption + 24 + p.Item->layout()->contentsMargins().left() +
                          p.Item->layout()->contentsMargins().right());
  if (activeBefore != nullptr)
    m_cards->setCurrentWidget(activeBefore);
}

ePageId TFrameNavigation::GetActivePage() const
{
  for (const SPage& page : m_pages)
  {
    if (page.Selected)
      return page.Page;
  }
  // Reached when no page is selected, as before the first AddPage.
  return ePageCommissioning;
}

QWidget* TFrameNavigation::GetActiveCard() const
{
  return m_cards->currentWidget();
}

// Works while the navigation is disabled too, since only clicks are blocked. An id without a page
// is ignored; the active page's id releases and docks its windows anew.
void TFrameNavigation::SetActivePage(ePageId pageId)
{
  for (SPage& page : m_pages)
  {
    if (page.Page == pageId)
    {
      SelectItem(page.Item);
      return;
    }
  }
}

// Hands the current list of windows to the selected page's site again, without releasing them
// first and without the page callback; needed to show a window added to the page already open.
void TFrameNavigation::RefreshPage()
{
  for (SPage& page : m_pages)
  {
    if (page.Selected)
    {
      ShowPageWindows(page);
      return;
    }
  }
}

void TFrameNavigation::AddWindow(TFormDockable* window)
{
  // A window waits hidden for its page: made while the main window was not yet shown (a
  // project reopened at start), it would otherwise show with it as a piece over the header.
  if (DockableFormPanel(window) == nullptr && !window->isWindow())
    window->hide();
  // The order of registration is the order in which windows are later handed to a dock site.
  m_windows.push_back(window);
}

void TFrameNavigation::RemoveWindow(TFormDockable* window)
{
  // A window can belong to several pages, so every site is told to let go of it before it leaves
  // the list.
  for (SPage& page : m_pages)
    page.Site->UndockWindow(window);
  m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), window), m_windows.end());
}

// The selected page stays selected and its windows stay docked; the header items change their look
// and stop reacting.
void TFrameNavigation::SetEnabled(bool enabled, const QString& why)
{
  m_enabled = enabled;
  for (SPage& page : m_pages)
  {
    if (m_icons)
      page.Item->SetIcon(m_icons(enabled ? page.ImageIndex : page.DisabledImageIndex));
    page.Item->SetEnabled(enabled);
    page.Item->setToolTip(enabled ? QString() : why);
  }
}

void TFrameNavigation::HeaderItemClicked(TFrameNavHeaderItem* item)
{
  if (m_enabled)
    SelectItem(item);
}

void TFrameNavigation::SelectItem(TFrameNavHeaderItem* item)
{
  // Painting is held back until the new card is complete, so the states in between do not flicker.
  m_cards->setUpdatesEnabled(false);
  for (SPage& page : m_pages)
  {
    if (page.Selected)
    {
      // The old site must release its windows before the new one docks them, as a window of
      // several pages moves from one to the other.
      page.Site->ReleaseWindows();
      page.Item->SetSelected(false);
      page.Selected = false;
    }
  }
  for (SPage& page : m_pages)
  {
    if (page.Item != item)
      continue;
    page.Item->SetSelected(true);
    page.Selected = true;
    ShowPageWindows(page);
    m_cards->setCurrentWidget(page.Card);
    // Called when the selection, windows and card are already the new ones, so GetActivePage in
    // the callback gives the new page; painting is still off at that point.
    if (m_onPageChanged)
      m_onPageChanged(page.Page);
    break;
  }
  m_cards->setUpdatesEnabled(true);
}

void TFrameNavigation::ShowPageWindows(SPage& page)
{
  std::vector<TFormDockable*> windows;
  for (TFormDockable* window : m_windows)
  {
    // Page 0 stands for all pages: with windows of pages 0, 1 and 2, showing page 1 docks the
    // first two.
    if (window->GetPage() == 0 || window->GetPage() == page.Page)
      windows.push_back(window);
  }
  page.Site->DockWindows(windows);
}
