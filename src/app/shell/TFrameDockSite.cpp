#include "TFrameDockSite.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QScrollArea>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <set>

#include "AtomicFile.h"
#include "CDockLayoutFile.h"
#include "PlainFile.h"
#include "Settings.h"
#include "StringTable.h"
#include "TFormDockable.h"

namespace {

// The numbers of the living dock sites (main thread only). A new site takes the lowest free
// number, so the four pages of a main window are 1 to 4 also when a main window is made again in
// the same process, and each finds its layout file.
std::set<int> g_siteNumbers;

int TakeSiteNumber()
{
  int number = 1;
  while (g_siteNumbers.count(number) != 0)
    ++number;
  g_siteNumbers.insert(number);
  return number;
}

// Saved with the site's state: a file from another program version is refused, not misread.
constexpr int kLayoutVersion = 7;
constexpr uint64_t kMaxLayoutFileBytes = uint64_t{1} << 20;

constexpr int kTextLayoutUnreadable = 13100;
constexpr int kTextLayoutDamaged = 13101;
constexpr int kTextLayoutNotSaved = 13102;
constexpr int kTextAutoHide = 14303;
constexpr int kTextDockAgain = 14304;

// How long a collapsed panel takes to slide out.
constexpr int kSlideMilliseconds = 120;

// A text of the string table with its one "%s" filled in.
QString Text(int id, const QString& value)
{
  return QString::fromStdString(platform::LoadString(id)).replace(QStringLiteral("%s"), value);
}

// Where a panel goes while no saved layout says otherwise. The panels of one group are tabs of
// one place; `Shown`: its window is shown as soon as it is there, `Front`: its tab is in front.
struct SPanelPlace
{
  Qt::DockWidgetArea Area;
  int Group;
  bool Shown;
  bool Front;
};
constexpr int kGroupBottom = 1;
constexpr int kGroupRight = 2;
constexpr SPanelPlace kPanelPlaces[9] = {
  {Qt::BottomDockWidgetArea, kGroupBottom, true, false},  // 0 configuration overview (a document)
  {Qt::BottomDockWidgetArea, kGroupBottom, true, false},  // 1 program editor (a document)
  {Qt::BottomDockWidgetArea, kGroupBottom, true, false},  // 2 maintenance window
  {Qt::BottomDockWidgetArea, kGroupBottom, false, false}, // 3 terminal: opened from the tools
  {Qt::BottomDockWidgetArea, kGroupBottom, false, false}, // 4 object browser: opened from the tools
  {Qt::BottomDockWidgetArea, kGroupBottom, true, true},   // 5 trace
  {Qt::RightDockWidgetArea, kGroupRight, true, false},    // 6 device state
  {Qt::RightDockWidgetArea, kGroupRight, true, false},    // 7 controller parameters
  {Qt::RightDockWidgetArea, kGroupRight, true, true},     // 8 cockpit
};

const SPanelPlace& PlaceOf(int id)
{
  return kPanelPlaces[id >= 0 && id < 9 ? id : 0];
}

bool IsSideEdge(Qt::DockWidgetArea area)
{
  return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
}

// The index of an edge's bar: left, right, top, bottom.
size_t BarIndex(Qt::DockWidgetArea area)
{
  switch (area)
  {
    case Qt::LeftDockWidgetArea: return 0;
    case Qt::RightDockWidgetArea: return 1;
    case Qt::TopDockWidgetArea: return 2;
    default: return 3;
  }
}

enum class eHeaderGlyph
{
  Pin,           // upright: docked
  PinCollapsed,  // lying: collapsed to the edge
  Float,
  Close,
};

// The header's glyphs, drawn to the font's size in the text colour (the style's title-bar
// icons come from the icon theme, which the header does not need).
QIcon HeaderIcon(const QWidget* owner, eHeaderGlyph glyph)
{
  const int size = owner->fontMetrics().height();
  const qreal ratio = owner->devicePixelRatioF();
  QPixmap pixmap(QSize(size, size) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(owner->palette().color(QPalette::WindowText), qMax(1.0, size / 12.0)));
  const auto at = [size](double x, double y) { return QPointF(size * x, size * y); };
  switch (glyph)
  {
    case eHeaderGlyph::Pin:
    case eHeaderGlyph::PinCollapsed:
      if (glyph == eHeaderGlyph::PinCollapsed)
      {
        painter.translate(size / 2.0, size / 2.0);
        painter.rotate(90);
        painter.translate(-size / 2.0, -size / 2.0);
      }
      painter.drawRect(QRectF(at(0.32, 0.1), at(0.68, 0.52)));
      painter.drawLine(at(0.18, 0.56), at(0.82, 0.56));
      painter.drawLine(at(0.5, 0.56), at(0.5, 0.92));
      break;
    case eHeaderGlyph::Float:
      painter.drawRect(QRectF(at(0.34, 0.16), at(0.84, 0.58)));
      painter.drawRect(QRectF(at(0.16, 0.42), at(0.66, 0.84)));
      break;
    case eHeaderGlyph::Close:
      painter.drawLine(at(0.22, 0.22), at(0.78, 0.78));
      painter.drawLine(at(0.78, 0.22), at(0.22, 0.78));
      break;
  }
  painter.end();
  return QIcon(pixmap);
}

// A collapsed panel's tab at the site's edge; at the left and right edges it reads downwards.
class TAutoHideTab final : public QToolButton
{
public:
  TAutoHideTab(bool upright, QWidget* parent) : QToolButton(parent), m_upright(upright)
  {
    setCheckable(true);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  }

  QSize sizeHint() const override
  {
    const QSize hint = QToolButton::sizeHint();
    return m_upright ? hint.transposed() : hint;
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  void paintEvent(QPaintEvent* event) override
  {
    if (!m_upright)
    {
      QToolButton::paintEvent(event);
      return;
    }
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.rect = QRect(0, 0, height(), width());
    painter.translate(width(), 0);
    painter.rotate(90);
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
  }

private:
  const bool m_upright;
};

}  // namespace

TDockPanel::TDockPanel(QMainWindow* site, int id) : QDockWidget(site), m_id(id)
{
  const QString name = QStringLiteral("Panel%1").arg(id);
  setObjectName(name);
  setWindowTitle(name);
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  BuildHeader();
  hide();
  connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    // A tab that goes into the background, or a closed panel, closes its window.
    if (!isHidden() || !visible)
      ShowOrCloseForm(visible);
  });
  // The keyboard's way to close a tool window, as its close button does.
  auto* close = new QAction(this);
  close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
  close->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(close, &QAction::triggered, this, [this] {
    if (features().testFlag(QDockWidget::DockWidgetClosable))
      QDockWidget::close();
  });
  addAction(close);
}

TDockPanel::~TDockPanel()
{
  ReleaseForm();
}

void TDockPanel::BuildHeader()
{
  // The style's own header has no pin: this one has pin, float and close, and is dragged and
  // double-clicked like the style's (its free space passes the mouse on to the panel).
  m_header = new QWidget(this);
  m_header->setObjectName(QStringLiteral("PanelHeader"));
  auto* layout = new QHBoxLayout(m_header);
  const int line = fontMetrics().height();
  layout->setContentsMargins(line / 3, 1, 1, 1);
  layout->setSpacing(0);
  auto* title = new QLabel(m_header);
  title->setObjectName(QStringLiteral("LabelTitle"));
  title->setTextFormat(Qt::PlainText);
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  layout->addWidget(title, 1);
  auto button = [&](const char* name) {
    auto* b = new QToolButton(m_header);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setIconSize(QSize(line, line));
    layout->addWidget(b);
    return b;
  };
  m_pinButton = button("ButtonPin");
  m_floatButton = button("ButtonFloat");
  m_floatButton->setIcon(HeaderIcon(this, eHeaderGlyph::Float));
  m_closeButton = button("ButtonClose");
  m_closeButton->setIcon(HeaderIcon(this, eHeaderGlyph::Close));
  connect(m_pinButton, &QToolButton::clicked, this, [this] {
    if (OnPinClicked)
      OnPinClicked(this);
  });
  connect(m_floatButton, &QToolButton::clicked, this, [this] { setFloating(!isFloating()); });
  connect(m_closeButton, &QToolButton::clicked, this, [this] { QDockWidget::close(); });
  connect(this, &QDockWidget::featuresChanged, this, &TDockPanel::UpdateHeader);
  connect(this, &QDockWidget::topLevelChanged, this, &TDockPanel::UpdateHeader);
  connect(this, &QWidget::windowTitleChanged, this, &TDockPanel::UpdateHeader);
  setTitleBarWidget(m_header);
  UpdateHeader();
}

void TDockPanel::UpdateHeader()
{
  if (auto* title = m_header->findChild<QLabel*>(QStringLiteral("LabelTitle")))
    title->setText(windowTitle());
  const DockWidgetFeatures now = features();
  m_closeButton->setVisible(now.testFlag(DockWidgetClosable));
  m_floatButton->setVisible(now.testFlag(DockWidgetFloatable) && !IsAutoHidden());
  m_pinButton->setVisible(IsAutoHidden() || (now.testFlag(DockWidgetMovable) && !isFloating()));
  m_pinButton->setIcon(HeaderIcon(this, IsAutoHidden() ? eHeaderGlyph::PinCollapsed : eHeaderGlyph::Pin));
  m_pinButton->setToolTip(QString::fromStdString(platform::LoadString(IsAutoHidden() ? kTextDockAgain : kTextAutoHide)));
}

void TDockPanel::SetAutoHideArea(Qt::DockWidgetArea area)
{
  if (area == m_autoHideArea)
    return;
  const bool wasCollapsed = IsAutoHidden();
  m_autoHideArea = area;
  // The place helpers (ShowDockableForm) see that a collapsed panel has its place at its edge.
  setProperty("ksAutoHide", IsAutoHidden());
  // Slid out it lies over the site: opaque, with a border (paintEvent).
  setAutoFillBackground(IsAutoHidden());
  if (IsAutoHidden() && !wasCollapsed)
  {
    // Collapsed, a panel is neither dragged nor floated: only the pin brings it back.
    m_dockedFeatures = features();
    setFeatures(m_dockedFeatures & DockWidgetClosable);
  }
  else if (!IsAutoHidden() && wasCollapsed)
    setFeatures(m_dockedFeatures);
  UpdateHeader();
}

void TDockPanel::DropScrollArea()
{
  if (m_scroll == nullptr)
    return;
  if (widget() == m_scroll)
    setWidget(nullptr);
  delete m_scroll;
  m_scroll = nullptr;
}

void TDockPanel::SetForm(TFormDockable* form)
{
  if (m_form != nullptr)
    ReleaseForm();
  DropScrollArea();  // of a window that was deleted while it was hosted
  m_form = form;
  if (form == nullptr)
    return;
  setWindowTitle(form->windowTitle());
  if (!form->windowIcon().isNull())
    setWindowIcon(form->windowIcon());
  if (form->GetHideHeader())
    setTitleBarWidget(new QWidget(this));  // the header stays ours, hidden, for later windows
  m_formFilled = form->autoFillBackground();
  m_scroll = new QScrollArea(this);
  m_scroll->setObjectName(QStringLiteral("ScrollBox") + objectName());
  m_scroll->setFrameShape(QFrame::NoFrame);
  m_scroll->setWidgetResizable(true);
  m_scroll->setWidget(form);
  form->installEventFilter(this);
  // The panel decides when the window shows; the scroll area shows what it gets.
  form->setVisible(!isHidden());
  setWidget(m_scroll);
}

void TDockPanel::ReleaseForm()
{
  if (m_form == nullptr)
  {
    DropScrollArea();
    return;
  }
  TFormDockable* form = m_form;
  m_form = nullptr;
  form->removeEventFilter(this);
  form->hide();
  if (m_scroll != nullptr && m_scroll->widget() == form)
  {
    m_scroll->takeWidget();
    form->removeEventFilter(m_scroll);
  }
  DropScrollArea();
  form->setAutoFillBackground(m_formFilled);
  // The window survives its panel: back to its owner, as a hidden window of its own, so that
  // nothing ever shows it as a piece inside the owner.
  form->setParent(form->GetOwner(), Qt::Window);
  form->hide();
  if (QWidget* header = titleBarWidget(); header != m_header)
  {
    setTitleBarWidget(m_header);
    m_header->show();
    if (header != nullptr)
      header->deleteLater();
  }
  setWindowTitle(objectName());
  setWindowIcon(QIcon());
}

int TDockPanel::HeaderLeastWidth() const
{
  const QWidget* header = titleBarWidget();
  return header != nullptr && header->isVisible() ? header->minimumSizeHint().width() : 0;
}

bool TDockPanel::IsFormVisible() const
{
  return m_form != nullptr && !m_form->isHidden();
}

bool TDockPanel::FormHidesHeader() const
{
  return m_form != nullptr && m_form->GetHideHeader();
}

void TDockPanel::SetPanelAndFormVisible(bool visible)
{
  setVisible(visible);
  if (m_form != nullptr)
    m_form->setVisible(visible);
}

void TDockPanel::ShowOrCloseForm(bool show)
{
  if (m_form == nullptr)
    return;
  if (show)
    m_form->show();
  else
    m_form->hide();
}

bool TDockPanel::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == m_form && event->type() == QEvent::LayoutRequest && OnFormLayoutChanged)
    OnFormLayoutChanged(this);
  return QDockWidget::eventFilter(watched, event);
}

void TDockPanel::closeEvent(QCloseEvent* event)
{
  // The user closed the panel: its window closes and the next layout keeps it closed.
  if (m_form != nullptr)
  {
    m_form->hide();
    m_wasVisible = false;
  }
  // A closed panel opens again docked at its edge, not as a lone tab.
  if (IsAutoHidden() && OnAutoHideClose)
    OnAutoHideClose(this);
  QDockWidget::closeEvent(event);
}

void TDockPanel::showEvent(QShowEvent* event)
{
  QDockWidget::showEvent(event);
  if (IsAutoHidden() && OnAutoHideShow)
    OnAutoHideShow(this);
}

void TDockPanel::paintEvent(QPaintEvent* event)
{
  QDockWidget::paintEvent(event);
  if (!IsAutoHidden())
    return;
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TDockPanel::keyPressEvent(QKeyEvent* event)
{
  // Escape that no control of the window wanted slides a collapsed panel in again.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && IsAutoHidden() && OnAutoHideSlideIn)
  {
    OnAutoHideSlideIn(this);
    return;
  }
  QDockWidget::keyPressEvent(event);
}

TFrameDockSite::TFrameDockSite(QWidget* owner, int mode)
  : QWidget(owner), m_site(new QMainWindow(this)), m_placeholder(nullptr), m_mode(mode), m_number(TakeSiteNumber())
{
  setObjectName(QStringLiteral("FrameDockSite%1").arg(m_number));
  m_site->setWindowFlags(Qt::Widget);
  m_site->setObjectName(QStringLiteral("DockSite1"));
  m_site->setDockOptions(QMainWindow::AllowTabbedDocks | QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
  // The right group reaches down to the bottom edge: the cockpit needs the height, the bottom
  // group only the width of the centre.
  m_site->setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
  m_site->installEventFilter(this);
  // The least sizes of the windows are figured from the room the site has: they must not hold
  // the site itself, and the main window, at that size.
  m_site->setMinimumSize(1, 1);
  SetPlaceholder();
  // The site with a bar at each edge for the tabs of collapsed panels; an empty bar is hidden.
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_site, 1, 1);
  const int gap = fontMetrics().height() / 4;
  for (Qt::DockWidgetArea area :
       {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea, Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea})
  {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("AutoHideBar%1").arg(int(area)));
    auto* tabs = new QBoxLayout(IsSideEdge(area) ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, bar);
    tabs->setContentsMargins(0, 0, 0, 0);
    tabs->setSpacing(gap);
    tabs->addStretch(1);
    bar->hide();
    m_autoHideBars[BarIndex(area)] = bar;
    if (area == Qt::LeftDockWidgetArea)
      layout->addWidget(bar, 1, 0);
    else if (area == Qt::RightDockWidgetArea)
      layout->addWidget(bar, 1, 2);
    else
      layout->addWidget(bar, area == Qt::TopDockWidgetArea ? 0 : 2, 0, 1, 3);
  }

  m_panels.reserve(9);
  for (int id = 0; id <= 8; ++id)
  {
    auto* panel = new TDockPanel(m_site, id);
    if (mode == eDockSiteLocked)
      panel->setFeatures(QDockWidget::NoDockWidgetFeatures);
    else if (mode == eDockSiteDocument)
      panel->setAllowedAreas(Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
    m_panels.push_back(panel);
    PutInDefaultPlace(panel);
    panel->hide();
    // Whatever the user does with a panel (float it, dock it elsewhere, pick another tab),
    // its window follows once the site has finished the change.
    connect(panel, &QDockWidget::topLevelChanged, this, &TFrameDockSite::RequestUpdatePanels);
    connect(panel, &QDockWidget::dockLocationChanged, this, &TFrameDockSite::RequestUpdatePanels);
    connect(panel, &QDockWidget::visibilityChanged, this, &TFrameDockSite::RequestUpdatePanels);
    connect(panel, &QDockWidget::visibilityChanged, this, [this, panel](bool) {
      if (panel == m_slidOut && panel->isHidden())
        ForgetSlidOut();
    });
    panel->OnPinClicked = [this](TDockPanel* p) {
      // The user docks back a window that gave way to the page: its group stays docked.
      if (IsRoomCollapsed(p))
      {
        m_roomRefused = true;
        DockRoomCollapsed();
        return;
      }
      SetAutoHide(p, !p->IsAutoHidden());
    };
    panel->OnAutoHideShow = [this](TDockPanel* p) { PlaceSlidOut(p); };
    panel->OnAutoHideSlideIn = [this](TDockPanel*) { SlideIn(); };
    panel->OnAutoHideClose = [this](TDockPanel* p) {
      if (IsRoomCollapsed(p))
        DockRoomCollapsed(p);
      else
        UnpinPanel(p, false);
    };
    panel->OnFormLayoutChanged = [this](TDockPanel* p) {
      // The page shows other content: whether the group fits beside it is asked anew.
      if (m_site->centralWidget() == p)
        m_roomChanges = 0;
      RequestLeastSizes();
    };
  }
  connect(m_site, &QMainWindow::tabifiedDockWidgetActivated, this, &TFrameDockSite::RequestUpdatePanels);
  m_layoutFolder = hlp::settings::GetPaths()->User.Preset;
  LoadLayout();
}

TFrameDockSite::~TFrameDockSite()
{
  // Nothing the panels do while they go reaches this half-destroyed site.
  qApp->removeEventFilter(this);
  for (TDockPanel* panel : m_panels)
  {
    disconnect(panel, nullptr, this, nullptr);
    panel->OnPinClicked = nullptr;
    panel->OnAutoHideShow = nullptr;
    panel->OnAutoHideSlideIn = nullptr;
    panel->OnAutoHideClose = nullptr;
    panel->OnFormLayoutChanged = nullptr;
  }
  disconnect(m_site, nullptr, this, nullptr);
  // The windows belong to their owners: take every one out before the panels go.
  for (TDockPanel* panel : m_panels)
    panel->ReleaseForm();
  if (m_site->centralWidget() != m_placeholder)
    m_site->takeCentralWidget();
  g_siteNumbers.erase(m_number);
}

TDockPanel* TFrameDockSite::GetPanel(int id) const
{
  for (TDockPanel* panel : m_panels)
  {
    if (panel->GetId() == id)
      return panel;
  }
  return nullptr;
}

void TFrameDockSite::PutInDefaultPlace(TDockPanel* panel)
{
  const SPanelPlace& place = PlaceOf(panel->GetId());
  m_site->addDockWidget(place.Area, panel);
  for (TDockPanel* other : m_panels)
  {
    if (other != panel && PlaceOf(other->GetId()).Group == place.Group && m_site->centralWidget() != other &&
        !other->isFloating() && m_site->dockWidgetArea(other) == place.Area)
    {
      m_site->tabifyDockWidget(other, panel);
      return;
    }
  }
}

std::string TFrameDockSite::GetLayoutFileName() const
{
  return "DefaultLayout" + objectName().toStdString() + ".dck";
}

bool TFrameDockSite::LoadLayout()
{
  const std::string name = GetLayoutFileName();
  const std::string user = m_layoutFolder + name;
  const std::string machine = hlp::settings::GetPaths()->Machine.Preset + name;
  bool applied = false;
  if (std::filesystem::exists(user))
    applied = ApplyLayout(user);
  if (!applied && std::filesystem::exists(machine))
    applied = ApplyLayout(machine);
  PlaceDocument();
  return applied;
}

bool TFrameDockSite::ApplyLayout(const std::string& path)
{
  // A layout is a few kilobytes: a larger file, or a pipe in its place, is not read.
  const QString fileName = QString::fromStdString(path);
  std::string bytes;
  std::string error;
  if (!platform::ReadPlainFile(path, kMaxLayoutFileBytes, bytes, error))
  {
    ReportLayoutError(Text(kTextLayoutUnreadable, fileName) + "\n" + QString::fromStdString(error));
    return false;
  }
  SDockLayout layout;
  bool ok = CDockLayoutFile::Parse(bytes, layout);
  if (ok)
  {
    // The site looks panels up by name: the document in the centre is not one of its docks.
    auto* document = qobject_cast<TDockPanel*>(m_site->centralWidget());
    const QString documentName = document != nullptr ? document->objectName() : QString();
    if (document != nullptr)
      document->setObjectName(QString());
    // The site restores only its own docks: collapsed panels go back into it first, and the
    // file collapses again those it names. What gave way to the page is looked at anew.
    m_roomCollapsed = 0;
    m_roomGroups.clear();
    m_roomFronts.clear();
    for (TDockPanel* panel : m_panels)
    {
      if (panel->IsAutoHidden())
        UnpinPanel(panel, false);
    }
    m_applying = true;
    ok = m_site->restoreState(QByteArray::fromStdString(layout.State), kLayoutVersion);
    m_applying = false;
    for (const SCollapsedPanel& c : layout.Collapsed)
    {
      TDockPanel* panel = GetPanel(c.Id);
      if (ok && panel != nullptr && panel != document && !panel->FormHidesHeader())
        PinPanel(panel, Qt::DockWidgetArea(c.Edge), c.Size);
    }
    if (document != nullptr)
      document->setObjectName(documentName);
  }
  if (!ok)
  {
    ReportLayoutError(Text(kTextLayoutDamaged, fileName));
    return false;
  }
  m_known = layout.Known;
  for (TDockPanel* panel : m_panels)
  {
    if (!panel->isHidden() && !panel->IsAutoHidden())
    {
      panel->SetWasVisible(true);
      if (!panel->HasForm())
        panel->hide();
    }
  }
  KeepFloatingPanelsOnScreen();
  // Before the main window is on the screen a floating panel would open first and end up
  // behind it: it opens once the main window is there.
  if (!window()->isVisible())
  {
    for (TDockPanel* panel : m_panels)
    {
      if (panel->isFloating() && !panel->isHidden())
      {
        panel->hide();
        m_floatingLater.push_back(panel);
      }
    }
  }
  return true;
}

void TFrameDockSite::KeepFloatingPanelsOnScreen()
{
  const QScreen* home = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  for (TDockPanel* panel : m_panels)
  {
    if (!panel->isFloating())
      continue;
    QRect frame = panel->geometry();
    const QScreen* on = QGuiApplication::screenAt(frame.center());
    if (on == nullptr)
      on = home;
    if (on == nullptr)
      continue;
    const QRect area = on->availableGeometry();
    frame.setSize(frame.size().boundedTo(area.size()));
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() + 1 - frame.width()));
    frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() + 1 - frame.height()));
    if (frame != panel->geometry())
      panel->setGeometry(frame);
  }
}

void TFrameDockSite::ReportLayoutError(const QString& text)
{
  m_lastLayoutError = text;
  // Not modal: a layout problem must never hold up a page change.
  auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Kinetra Studio"), text, QMessageBox::Ok, this);
  box->setTextFormat(Qt::PlainText);  // names the layout file
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

void TFrameDockSite::SetPlaceholder()
{
  // A page without a document keeps no empty centre: a hidden centre leaves its room to the
  // panels, so the cockpit and the trace are not squeezed beside a blank area.
  m_placeholder = new QWidget;
  m_placeholder->setObjectName(QStringLiteral("DockSitePlaceholder"));
  m_placeholder->hide();
  m_site->setCentralWidget(m_placeholder);
}

void TFrameDockSite::PlaceDocument()
{
  TDockPanel* document = nullptr;
  for (TDockPanel* panel : m_panels)
  {
    if (panel->FormHidesHeader())
    {
      document = panel;
      break;
    }
  }
  QWidget* centre = m_site->centralWidget();
  if (document == nullptr)
  {
    if (centre != m_placeholder)
    {
      if (auto* previous = qobject_cast<TDockPanel*>(m_site->takeCentralWidget()))
      {
        previous->setParent(m_site);
        if (m_mode != eDockSiteLocked)
          previous->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                                QDockWidget::DockWidgetFloatable);
        SetPlaceholder();
        PutInDefaultPlace(previous);
        previous->hide();
      }
      else
        SetPlaceholder();
    }
    return;
  }
  if (document->IsAutoHidden())
    UnpinPanel(document, false);
  if (centre != document)
  {
    m_site->removeDockWidget(document);
    m_site->setCentralWidget(document);  // deletes the placeholder
    m_placeholder = nullptr;
    document->setFeatures(QDockWidget::NoDockWidgetFeatures);
  }
  document->SetPanelAndFormVisible(true);
}

void TFrameDockSite::ShowDefaultPanels(const std::vector<TDockPanel*>& panels)
{
  for (TDockPanel* panel : panels)
  {
    if (PlaceOf(panel->GetId()).Shown)
      panel->SetPanelAndFormVisible(true);
  }
  for (TDockPanel* panel : panels)
  {
    if (PlaceOf(panel->GetId()).Front && !panel->isHidden())
      m_frontTabs.push_back(panel);
  }
}

void TFrameDockSite::BringFrontTabsForward()
{
  // The site makes its tab bars when it lays its docks out: only then can a tab be picked.
  m_site->layout()->activate();
  for (TDockPanel* panel : m_frontTabs)
  {
    if (panel->isHidden())
      continue;
    // A raise picks the panel's tab only when it changes the stacking order.
    panel->lower();
    panel->raise();
  }
  m_frontTabs.clear();
}

void TFrameDockSite::DockWindows(const std::vector<TFormDockable*>& windows)
{
  for (TFormDockable* window : windows)
  {
    TDockPanel* panel = GetPanel(window->GetPanelId());
    if (panel != nullptr && !panel->HasForm())
      panel->SetForm(window);
  }
  // A saved layout is followed as it is (a panel the user closed stays closed); a panel that no
  // layout has seen with a window yet, or every panel without a layout, follows the defaults.
  const bool applied = LoadLayout();
  std::vector<TDockPanel*> newcomers;
  for (TDockPanel* panel : m_panels)
  {
    if (!panel->HasForm() || m_site->centralWidget() == panel)
      continue;
    if ((!applied || !IsKnown(panel->GetId())) && !panel->IsAutoHidden())
      newcomers.push_back(panel);
    m_known |= 1u << panel->GetId();
  }
  ShowDefaultPanels(newcomers);
  UpdateAutoHideTabs();
  RequestUpdatePanels();
  // Once the site has laid the windows out.
  m_roomRefused = false;
  m_roomChanges = 0;
  m_share.WindowsDocked();
  RequestLeastSizes();
  LookAgainAtShare();
  m_layoutUnsaved = true;
}

void TFrameDockSite::SaveLayout()
{
  // The layout keeps the windows that gave way to the page where the user put them.
  const bool roomCollapsed = m_roomCollapsed != 0;
  DockRoomCollapsed();
  // A panel whose window is absent this time keeps its place in the saved layout: open when it
  // was open the last time it had its window, whether a layout or the defaults opened it.
  std::vector<TDockPanel*> shownForSave;
  for (TDockPanel* panel : m_panels)
  {
    if (panel->HasForm() && !panel->IsAutoHidden() && m_site->centralWidget() != panel)
      panel->SetWasVisible(!panel->isHidden());
  }
  for (TDockPanel* panel : m_panels)
  {
    if (!panel->HasForm() && panel->GetWasVisible() && panel->isHidden() && !panel->IsAutoHidden() &&
        m_site->centralWidget() != panel)
    {
      panel->show();
      shownForSave.push_back(panel);
    }
  }
  WriteLayoutFile(m_layoutFolder + GetLayoutFileName());
  for (TDockPanel* panel : m_panels)
  {
    if (!panel->HasForm() && m_site->centralWidget() != panel)
      panel->hide();
  }
  if (roomCollapsed)
    LookAgainAtShare();
}

void TFrameDockSite::WriteLayoutFile(const std::string& path)
{
  SDockLayout layout;
  layout.Known = m_known;
  for (const TDockPanel* panel : m_panels)
  {
    if (panel->IsAutoHidden())
      layout.Collapsed.push_back({panel->GetId(), int(panel->GetAutoHideArea()), m_autoHideSize[size_t(panel->GetId())]});
  }
  layout.State = m_site->saveState(kLayoutVersion).toStdString();
  try
  {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    platform::WriteFileAtomic(path, CDockLayoutFile::Format(layout));
  }
  catch (const std::exception& e)
  {
    ReportLayoutError(Text(kTextLayoutNotSaved, QString::fromStdString(e.what())));
  }
}

void TFrameDockSite::ReleaseWindows()
{
  SaveLayout();
  // Saved with its windows: a window that goes while the page is not shown changes nothing.
  m_layoutUnsaved = false;
  for (TDockPanel* panel : m_panels)
  {
    if (panel->HasForm())
      panel->ReleaseForm();
    if (m_site->centralWidget() != panel)
      panel->hide();
  }
  PlaceDocument();
  UpdateAutoHideTabs();
}

void TFrameDockSite::UndockWindow(TFormDockable* window)
{
  if (m_layoutUnsaved)
  {
    SaveLayout();
    m_layoutUnsaved = false;
  }
  TDockPanel* panel = GetPanel(window->GetPanelId());
  if (panel != nullptr && panel->GetForm() == window)
  {
    panel->ReleaseForm();
    if (m_site->centralWidget() != panel)
      panel->hide();
    PlaceDocument();
    UpdateAutoHideTabs();
  }
}

void TFrameDockSite::RequestUpdatePanels()
{
  if (m_updatePending)
    return;
  m_updatePending = true;
  // After the current event, when the site has finished its change.
  QTimer::singleShot(0, this, [this] {
    m_updatePending = false;
    BringFrontTabsForward();
    UpdatePanels();
  });
}

void TFrameDockSite::showEvent(QShowEvent* event)
{
  QWidget::showEvent(event);
  // Panels restored while the main window was not on the screen yet get their place beside it.
  RequestUpdatePanels();
}

void TFrameDockSite::UpdatePanels()
{
  if (window()->isVisible())
  {
    for (TDockPanel* panel : m_floatingLater)
    {
      if (panel->HasForm() && panel->isFloating())
        panel->show();
    }
    m_floatingLater.clear();
  }
  QWindow* mainWindow = window()->windowHandle();
  for (TDockPanel* panel : m_panels)
  {
    // A floating panel stays above the main window, also when it was shown before the main
    // window had a window of its own on the screen (a layout restored at start).
    QWindow* own = panel->isFloating() && !panel->isHidden() ? panel->windowHandle() : nullptr;
    if (own != nullptr && mainWindow != nullptr && own->transientParent() != mainWindow)
    {
      own->setTransientParent(mainWindow);
      panel->raise();
    }
    if (!panel->HasForm() || m_site->centralWidget() == panel)
      continue;
    // A panel on a background tab is moved out of sight by the site although it is not closed.
    const QRect place = panel->geometry();
    const bool inSight = panel->isFloating() || (place.right() >= 0 && place.bottom() >= 0);
    const bool visible = !panel->isHidden() && inSight;
    if (visible != panel->IsFormVisible())
      panel->ShowOrCloseForm(visible);
  }
  RequestLeastSizes();
}

QAbstractButton* TFrameDockSite::GetAutoHideTab(int id) const
{
  for (QWidget* bar : m_autoHideBars)
  {
    if (auto* tab = bar->findChild<QAbstractButton*>(QStringLiteral("AutoHideTab%1").arg(id)))
      return tab;
  }
  return nullptr;
}

void TFrameDockSite::SetAutoHide(TDockPanel* panel, bool autoHide)
{
  if (panel == nullptr || autoHide == panel->IsAutoHidden())
    return;
  if (!autoHide)
  {
    UnpinPanel(panel, true);
    return;
  }
  const Qt::DockWidgetArea area = m_site->dockWidgetArea(panel);
  if (panel->isFloating() || m_site->centralWidget() == panel || !CDockLayoutFile::IsEdge(area) ||
      !panel->features().testFlag(QDockWidget::DockWidgetMovable))
    return;
  PinPanel(panel, area, IsSideEdge(area) ? panel->width() : panel->height());
}

void TFrameDockSite::PinPanel(TDockPanel* panel, Qt::DockWidgetArea area, int size)
{
  if (panel == m_slidOut)
    ForgetSlidOut();
  m_site->removeDockWidget(panel);
  // Over the site, not in it: the frame holds it while it is collapsed.
  panel->setParent(this);
  panel->hide();
  panel->SetAutoHideArea(area);
  m_autoHideSize[size_t(panel->GetId())] = size;
  UpdateAutoHideTabs();
  RequestUpdatePanels();
}

void TFrameDockSite::UnpinPanel(TDockPanel* panel, bool show)
{
  const Qt::DockWidgetArea area = panel->GetAutoHideArea();
  if (area == Qt::NoDockWidgetArea)
    return;
  if (panel == m_slidOut)
    ForgetSlidOut();
  panel->hide();
  panel->SetAutoHideArea(Qt::NoDockWidgetArea);
  panel->setParent(m_site);
  m_site->addDockWidget(area, panel);
  if (show)
  {
    panel->SetPanelAndFormVisible(true);
    m_site->resizeDocks({panel}, {m_autoHideSize[size_t(panel->GetId())]},
                        IsSideEdge(area) ? Qt::Horizontal : Qt::Vertical);
  }
  else
    panel->hide();
  UpdateAutoHideTabs();
  RequestUpdatePanels();
}

void TFrameDockSite::UpdateAutoHideTabs()
{
  for (QWidget* bar : m_autoHideBars)
  {
    for (QAbstractButton* tab : bar->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
      delete tab;
  }
  for (TDockPanel* panel : m_panels)
  {
    if (!panel->IsAutoHidden() || !panel->HasForm())
      continue;
    QWidget* bar = m_autoHideBars[BarIndex(panel->GetAutoHideArea())];
    auto* tab = new TAutoHideTab(IsSideEdge(panel->GetAutoHideArea()), bar);
    tab->setObjectName(QStringLiteral("AutoHideTab%1").arg(panel->GetId()));
    tab->setText(panel->windowTitle());
    tab->setIcon(panel->windowIcon());
    connect(tab, &QToolButton::clicked, this, [this, panel] {
      if (m_slidOut == panel)
        SlideIn();
      else
        SlideOut(panel);
    });
    auto* tabs = static_cast<QBoxLayout*>(bar->layout());
    tabs->insertWidget(tabs->count() - 1, tab);
  }
  for (QWidget* bar : m_autoHideBars)
    bar->setVisible(!bar->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
  UpdateTabChecks();
}

void TFrameDockSite::UpdateTabChecks()
{
  for (TDockPanel* panel : m_panels)
  {
    if (QAbstractButton* tab = GetAutoHideTab(panel->GetId()))
      tab->setChecked(panel == m_slidOut);
  }
}

QRect TFrameDockSite::SlideOutGeometry(const TDockPanel* panel) const
{
  const QRect site = m_site->geometry();
  const Qt::DockWidgetArea area = panel->GetAutoHideArea();
  const int extent = CDockSiteShare::SlideOutExtent(IsSideEdge(area) ? site.width() : site.height(),
                                                    fontMetrics().height(), m_autoHideSize[size_t(panel->GetId())]);
  switch (area)
  {
    case Qt::LeftDockWidgetArea: return QRect(site.left(), site.top(), extent, site.height());
    case Qt::RightDockWidgetArea: return QRect(site.right() + 1 - extent, site.top(), extent, site.height());
    case Qt::TopDockWidgetArea: return QRect(site.left(), site.top(), site.width(), extent);
    default: return QRect(site.left(), site.bottom() + 1 - extent, site.width(), extent);
  }
}

void TFrameDockSite::SlideOut(TDockPanel* panel)
{
  if (panel == nullptr || !panel->IsAutoHidden())
    return;
  panel->SetPanelAndFormVisible(true);  // placed by PlaceSlidOut
  panel->raise();
  if (TFormDockable* form = panel->GetForm())
    form->setFocus(Qt::OtherFocusReason);
}

void TFrameDockSite::SlideIn()
{
  if (TDockPanel* panel = m_slidOut)
  {
    ForgetSlidOut();
    panel->hide();
  }
}

void TFrameDockSite::PlaceSlidOut(TDockPanel* panel)
{
  if (m_slidOut != nullptr && m_slidOut != panel)
    SlideIn();
  m_slidOut = panel;
  const QRect to = SlideOutGeometry(panel);
  QRect from = to;
  switch (panel->GetAutoHideArea())
  {
    case Qt::LeftDockWidgetArea: from.setWidth(1); break;
    case Qt::RightDockWidgetArea: from.setLeft(to.right()); break;
    case Qt::TopDockWidgetArea: from.setHeight(1); break;
    default: from.setTop(to.bottom()); break;
  }
  panel->setGeometry(from);
  panel->raise();
  auto* slide = new QPropertyAnimation(panel, "geometry", panel);
  slide->setDuration(kSlideMilliseconds);
  slide->setStartValue(from);
  slide->setEndValue(to);
  slide->start(QAbstractAnimation::DeleteWhenStopped);
  // A click anywhere else slides it in again.
  qApp->installEventFilter(this);
  UpdateTabChecks();
  RequestUpdatePanels();
}

void TFrameDockSite::ForgetSlidOut()
{
  if (m_slidOut == nullptr)
    return;
  m_slidOut = nullptr;
  qApp->removeEventFilter(this);
  UpdateTabChecks();
}

namespace
{

// The room a shown window needs beside its neighbours: what its content needs at the least (or
// would like) plus its panel's frame and scroll bar.
int PanelWidthFor(const TDockPanel* panel, int contentWidth)
{
  const QScrollArea* scroll = panel->GetScrollArea();
  const int overhead = scroll != nullptr ? std::max(0, panel->width() - scroll->viewport()->width()) : 0;
  return contentWidth + overhead;
}

// What a window needs at the least and would like, by its own hints.
QSize FormLeast(const QWidget* form)
{
  return form->minimumSizeHint().expandedTo(form->minimumSize()).expandedTo(QSize(0, 0));
}

QSize FormWish(const QWidget* form)
{
  return form->sizeHint().expandedTo(FormLeast(form));
}

eDockPlace PlaceIn(Qt::DockWidgetArea area)
{
  switch (area)
  {
    case Qt::LeftDockWidgetArea: return eDockPlace::Left;
    case Qt::RightDockWidgetArea: return eDockPlace::Right;
    case Qt::TopDockWidgetArea: return eDockPlace::Top;
    default: return eDockPlace::Bottom;
  }
}

}  // namespace

TDockPanel* TFrameDockSite::FrontPanel(Qt::DockWidgetArea area) const
{
  // Of tabbed windows only the one in front shows its window; the others keep the geometry they
  // had when they were last in front, so only the front one tells the group's width.
  for (TDockPanel* panel : m_panels)
  {
    if (!panel->isHidden() && !panel->isFloating() && panel->IsFormVisible() && m_site->centralWidget() != panel &&
        m_site->dockWidgetArea(panel) == area)
      return panel;
  }
  return nullptr;
}

int TFrameDockSite::SeparatorWidth() const
{
  return m_site->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, m_site);
}

bool TFrameDockSite::HasDocument() const
{
  const QWidget* centre = m_site->centralWidget();
  return centre != nullptr && centre != m_placeholder && centre->isVisible();
}

int TFrameDockSite::NeededWidth(bool withRightGroup, bool least) const
{
  // The shown windows side by side: the document what it needs to be read, the right group what
  // its window would like, the others their least.
  std::vector<SDockSpan> spans;
  QWidget* centre = m_site->centralWidget();
  for (TDockPanel* panel : m_panels)
  {
    // A collapsed panel slid out lies over the site, not beside its windows.
    if (panel->isHidden() || panel->isFloating() || panel->IsAutoHidden() || !panel->IsFormVisible() ||
        centre == panel || (!withRightGroup && m_site->dockWidgetArea(panel) == Qt::RightDockWidgetArea))
      continue;
    const bool wish = !least && m_site->dockWidgetArea(panel) == Qt::RightDockWidgetArea;
    const QWidget* form = panel->GetForm();
    spans.push_back({panel->x(), panel->x() + panel->width(),
                     PanelWidthFor(panel, (wish ? FormWish(form) : FormLeast(form)).width())});
  }
  if (HasDocument())
  {
    const auto* document = static_cast<const TDockPanel*>(centre);
    const QWidget* form = document->GetForm();
    const int need = form == nullptr ? 0 : (least ? FormLeast(form) : FormWish(form)).width();
    spans.push_back({centre->x(), centre->x() + centre->width(), PanelWidthFor(document, need)});
  }
  int need = CDockSiteShare::SideBySideNeed(std::move(spans), SeparatorWidth());
  // The right group that gave way to the page would be docked again beside it.
  if (withRightGroup && m_roomCollapsed != 0 && need > 0)
    need += SeparatorWidth() + (least ? m_roomLeast : m_roomWish);
  return need == 0 ? 0 : need + (withRightGroup ? width() - m_site->width() : 0);
}

QTabBar* TFrameDockSite::TabBarOf(const TDockPanel* panel) const
{
  // A tab group's bar lies just below (or above) its front window.
  const QRect place = panel->geometry();
  const int gap = SeparatorWidth() + 2;
  for (QTabBar* bar : m_site->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
  {
    const QRect at = bar->geometry();
    if (!bar->isVisible() || at.right() < place.left() || at.left() > place.right())
      continue;
    if ((at.top() > place.bottom() && at.top() - place.bottom() <= gap) ||
        (at.bottom() < place.top() && place.top() - at.bottom() <= gap))
      return bar;
  }
  return nullptr;
}

void TFrameDockSite::UpdateLeastSizes()
{
  // The site's layout keeps these for its windows: the document what it needs to be read, the
  // docks their least, as far as the site has room. The windows scroll inside their panels
  // below that, so the least sizes never add up to more than the site.
  std::vector<TDockPanel*> shown;
  std::vector<SDockWindow> windows;
  std::vector<QSize> overheads;
  QWidget* centre = m_site->centralWidget();
  for (TDockPanel* panel : m_panels)
  {
    QScrollArea* scroll = panel->GetScrollArea();
    if (scroll == nullptr)
      continue;
    const bool document = centre == panel;
    const QRect place = panel->geometry();
    const bool inLayout = document ? panel->isVisible()
                                   : !panel->isHidden() && !panel->isFloating() && !panel->IsAutoHidden() &&
                                       panel->IsFormVisible() && place.right() >= 0 && place.bottom() >= 0;
    if (!inLayout)
    {
      if (scroll->minimumSize() != QSize(0, 0))
        scroll->setMinimumSize(0, 0);
      continue;
    }
    // The panel's frame and header, and its group's tab bar, come on top of what the window
    // needs; the site cannot press the panel below what they take.
    const QTabBar* tabs = document ? nullptr : TabBarOf(panel);
    const QSize overhead(std::max(0, panel->width() - scroll->width()),
                         std::max(0, panel->height() - scroll->height()) + (tabs != nullptr ? tabs->height() : 0));
    const QSize floor(std::max({overhead.width(), panel->HeaderLeastWidth(),
                                tabs != nullptr ? tabs->minimumSizeHint().width() : 0}),
                      overhead.height());
    const QSize least = FormLeast(panel->GetForm()) + overhead;
    const QSize wish = document ? FormWish(panel->GetForm()) + overhead : least;
    SDockRoom across{least.width(), wish.width(), floor.width()};
    SDockRoom down{least.height(), wish.height(), floor.height()};
    if (document)
    {
      across = m_share.DocumentRoom(across, true);
      down = m_share.DocumentRoom(down, false);
    }
    shown.push_back(panel);
    overheads.push_back(overhead);
    windows.push_back({document ? eDockPlace::Centre : PlaceIn(m_site->dockWidgetArea(panel)), place.x(), place.y(),
                       place.width(), place.height(), across, down});
  }
  const std::vector<SDockSize> sizes =
    CDockSiteShare::LeastSizes({m_site->width(), m_site->height()}, SeparatorWidth(), windows);
  for (size_t i = 0; i < shown.size(); ++i)
  {
    const QSize keep(std::max(0, sizes[i].Width - overheads[i].width()),
                     std::max(0, sizes[i].Height - overheads[i].height()));
    QScrollArea* scroll = shown[i]->GetScrollArea();
    if (scroll->minimumSize() != keep)
      scroll->setMinimumSize(keep);
  }
}

void TFrameDockSite::RequestLeastSizes()
{
  if (m_leastPending)
    return;
  m_leastPending = true;
  // Once the window that asked has laid itself out with its new hints.
  QTimer::singleShot(0, this, [this] {
    m_leastPending = false;
    UpdateLeastSizes();
    // The right group's width follows, once the site has laid out with them.
    LookAgainAtShare();
  });
}

void TFrameDockSite::KeepRightGroupShare()
{
  // The site gives a change of its width to the centre and the bottom group beside it; the
  // right group keeps what it had. It is to have what its window would like (or the width the
  // user dragged it to) as far as that leaves the windows beside it what they need, the document
  // what it needs to be read; so a pane opening beside the site or a narrower window crushes
  // neither the document, nor the trace, nor the right group itself while there is room.
  GiveTheDocumentItsRoom();
  TDockPanel* front = FrontPanel(Qt::RightDockWidgetArea);
  if (front == nullptr)
    return;
  const int least = PanelWidthFor(front, FormLeast(front->GetForm()).width());
  const bool document = HasDocument();
  TDockPanel* beside = document ? nullptr : FrontPanel(Qt::BottomDockWidgetArea);
  const int most = CDockSiteShare::RightGroupWidth({m_site->width(), SeparatorWidth(), least,
                                                    PanelWidthFor(front, FormWish(front->GetForm()).width()),
                                                    m_share.UserWidth(), NeededWidth(false)});
  // Beside the bottom group or the document it has that width; otherwise, narrower than its
  // least (the windows beside needed more while the site shrank and give some back once they
  // have laid themselves out) it gets what it may have again.
  const int ask = m_share.Ask(front->width(), most, least, beside != nullptr || document);
  if (ask == 0)
    return;
  // The site shares the width by what each side had: the window beside gets the rest outright,
  // or the site would hand the room taken from the right group back to it.
  // A window at the left edge stands above the bottom group and has the same width.
  QList<QDockWidget*> docks{front};
  QList<int> widths{ask};
  for (TDockPanel* rest : {beside, beside != nullptr ? FrontPanel(Qt::LeftDockWidgetArea) : nullptr})
  {
    if (rest == nullptr)
      continue;
    docks.push_back(rest);
    widths.push_back(std::max(1, m_site->width() - ask - SeparatorWidth()));
  }
  m_site->resizeDocks(docks, widths, Qt::Horizontal);
  // The windows lay themselves out at their new widths: the trace, for one, needs less once its
  // curve selection has given way.
  LookAgainAtShare();
}

void TFrameDockSite::GiveTheDocumentItsRoom()
{
  // A document whose wish grew as it narrowed would have the group go and come without end:
  // a few changes per width of the site and content of the page.
  constexpr int kRoomChanges = 4;
  if (m_applying || m_share.SeparatorHeld() || m_roomChanges >= kRoomChanges)
    return;
  const int separator = SeparatorWidth();
  if (m_roomCollapsed != 0)
  {
    // Docked again once the site has the room for the page and the group's least; the edge bar
    // goes with the group's tabs when it holds no others. A window slid out stays out while
    // the user works in it.
    bool othersAtTheEdge = false;
    for (TDockPanel* panel : m_panels)
    {
      if (panel->HasForm() && panel->GetAutoHideArea() == Qt::RightDockWidgetArea && !IsRoomCollapsed(panel))
        othersAtTheEdge = true;
    }
    const QWidget* bar = m_autoHideBars[BarIndex(Qt::RightDockWidgetArea)];
    const int site = m_site->width() + (bar->isVisible() && !othersAtTheEdge ? bar->width() : 0);
    // A line more than it needs: a page whose wish changes a little with its width keeps the
    // group where it is.
    const int margin = fontMetrics().height();
    if (!HasDocument() || (m_slidOut == nullptr && site >= NeededWidth(false) + separator + m_roomLeast + margin))
    {
      ++m_roomChanges;
      DockRoomCollapsed();
    }
    return;
  }
  TDockPanel* front = FrontPanel(Qt::RightDockWidgetArea);
  if (front == nullptr || !HasDocument() || m_roomRefused || !window()->isVisible())
    return;
  const int least = PanelWidthFor(front, FormLeast(front->GetForm()).width());
  if (m_site->width() >= NeededWidth(false) + separator + least)
    return;
  ++m_roomChanges;
  CollapseRightGroupForRoom(least, PanelWidthFor(front, FormWish(front->GetForm()).width()));
}

void TFrameDockSite::CollapseRightGroupForRoom(int least, int wish)
{
  std::vector<TDockPanel*> right;
  for (TDockPanel* panel : m_panels)
  {
    if (!panel->isHidden() && !panel->isFloating() && !panel->IsAutoHidden() && panel->HasForm() &&
        m_site->centralWidget() != panel && m_site->dockWidgetArea(panel) == Qt::RightDockWidgetArea &&
        panel->features().testFlag(QDockWidget::DockWidgetMovable))
      right.push_back(panel);
  }
  if (right.empty())
    return;
  const auto holds = [](const std::vector<TDockPanel*>& list, const TDockPanel* panel) {
    return std::find(list.begin(), list.end(), panel) != list.end();
  };
  // The tab groups, to dock them back as they were; the panels in id order, which is the
  // order in which they were docked.
  m_roomGroups.clear();
  m_roomFronts.clear();
  std::vector<TDockPanel*> grouped;
  for (TDockPanel* panel : right)
  {
    if (holds(grouped, panel))
      continue;
    std::vector<TDockPanel*> group{panel};
    for (QDockWidget* other : m_site->tabifiedDockWidgets(panel))
    {
      auto* tab = qobject_cast<TDockPanel*>(other);
      if (tab != nullptr && holds(right, tab) && !holds(group, tab))
        group.push_back(tab);
    }
    std::sort(group.begin(), group.end(), [](const TDockPanel* a, const TDockPanel* b) { return a->GetId() < b->GetId(); });
    TDockPanel* front = group.front();
    for (TDockPanel* tab : group)
    {
      if (tab->IsFormVisible())
        front = tab;
    }
    grouped.insert(grouped.end(), group.begin(), group.end());
    m_roomGroups.push_back(std::move(group));
    m_roomFronts.push_back(front);
  }
  m_roomLeast = least;
  m_roomWish = wish;
  for (TDockPanel* panel : right)
    m_roomCollapsed |= 1u << panel->GetId();
  // Each slides out as wide as its window would like: a tab behind the front one may need more.
  for (TDockPanel* panel : right)
    PinPanel(panel, Qt::RightDockWidgetArea, std::max(wish, PanelWidthFor(panel, FormWish(panel->GetForm()).width())));
}

void TFrameDockSite::DockRoomCollapsed(TDockPanel* closing)
{
  if (m_roomCollapsed == 0)
    return;
  const std::vector<std::vector<TDockPanel*>> groups = std::move(m_roomGroups);
  const std::vector<TDockPanel*> fronts = std::move(m_roomFronts);
  m_roomGroups.clear();
  m_roomFronts.clear();
  m_roomCollapsed = 0;
  std::vector<TDockPanel*> docked;
  TDockPanel* above = nullptr;  // the lead of the group docked before: the next one goes below it
  for (const std::vector<TDockPanel*>& group : groups)
  {
    TDockPanel* lead = nullptr;
    for (TDockPanel* panel : group)
    {
      if (!panel->IsAutoHidden())
        continue;  // docked meanwhile
      UnpinPanel(panel, false);
      if (lead == nullptr)
      {
        lead = panel;
        if (above != nullptr)
          m_site->splitDockWidget(above, panel, Qt::Vertical);
      }
      else
        m_site->tabifyDockWidget(lead, panel);
      docked.push_back(panel);
    }
    if (lead != nullptr)
      above = lead;
  }
  for (TDockPanel* panel : docked)
  {
    if (panel->HasForm() && panel != closing)
      panel->SetPanelAndFormVisible(true);
  }
  // The tabs in front as they were, at once: a layout saved right after keeps them so.
  for (TDockPanel* front : fronts)
  {
    if (std::find(docked.begin(), docked.end(), front) != docked.end() && front != closing)
      m_frontTabs.push_back(front);
  }
  BringFrontTabsForward();
  UpdateAutoHideTabs();
  RequestUpdatePanels();
  m_share.WindowsDocked();
  LookAgainAtShare();
}

void TFrameDockSite::LookAgainAtShare()
{
  if (m_sharePending)
    return;
  m_sharePending = true;
  QTimer::singleShot(0, this, [this] {
    m_sharePending = false;
    KeepRightGroupShare();
  });
}

void TFrameDockSite::resizeEvent(QResizeEvent* event)
{
  QWidget::resizeEvent(event);
  UpdateLeastSizes();
  m_share.SiteResized();
  m_roomChanges = 0;
  KeepRightGroupShare();
  LookAgainAtShare();
  if (m_slidOut != nullptr)
  {
    for (QPropertyAnimation* slide : m_slidOut->findChildren<QPropertyAnimation*>())
      slide->stop();
    m_slidOut->setGeometry(SlideOutGeometry(m_slidOut));
  }
}

void TFrameDockSite::WatchSeparatorDrag(QEvent* event)
{
  // A press on the site itself, beside every window, is one on a separator. While it is held
  // the document may give way down to its least, so that the drag takes effect; once it has
  // moved the right group or the document, the width or size it left is the user's.
  const auto held = [this](int& right, SDockSize& document) {
    const TDockPanel* front = FrontPanel(Qt::RightDockWidgetArea);
    right = front != nullptr ? front->width() : 0;
    const QWidget* centre = m_site->centralWidget();
    document = HasDocument() ? SDockSize{centre->width(), centre->height()} : SDockSize{};
  };
  int right = 0;
  SDockSize document;
  if (event->type() == QEvent::MouseButtonPress)
  {
    const auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() == Qt::LeftButton && m_site->childAt(press->position().toPoint()) == nullptr)
    {
      held(right, document);
      m_share.SeparatorPressed(right, document);
      UpdateLeastSizes();
    }
    else
      m_share.SeparatorPressCancelled();
  }
  else if (event->type() == QEvent::MouseButtonRelease && m_share.SeparatorHeld())
  {
    held(right, document);
    m_share.SeparatorReleased(right, document);
    UpdateLeastSizes();
  }
}

bool TFrameDockSite::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == m_site)
    WatchSeparatorDrag(event);
  if (m_slidOut != nullptr && event->type() == QEvent::MouseButtonPress && watched->isWidgetType())
  {
    // Inside the panel (its popups and dialogs included) or on a tab, which toggles by itself.
    for (auto* w = static_cast<QWidget*>(watched); w != nullptr; w = w->parentWidget())
    {
      if (w == m_slidOut || dynamic_cast<TAutoHideTab*>(w) != nullptr)
        return false;
    }
    SlideIn();
  }
  return false;
}
