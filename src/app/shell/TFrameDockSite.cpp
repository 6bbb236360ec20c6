#include "TFrameDockSite.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <set>

#include "AtomicFile.h"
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

// Saved with the layout: a file from another program version is refused, not misread.
constexpr int kLayoutVersion = 7;
// The layout file: this line, a line "known" with the ids of the panels that had a window, then
// the site's state. Files of the first format ("KSDCK1", state only) still load.
constexpr const char* kLayoutMagic = "KSDCK2\n";
constexpr const char* kLayoutMagicV1 = "KSDCK1\n";
constexpr uint32_t kAllPanels = 0x1FF;

constexpr int kTextLayoutUnreadable = 13100;
constexpr int kTextLayoutDamaged = 13101;
constexpr int kTextLayoutNotSaved = 13102;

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

QByteArray KnownLine(uint32_t known)
{
  QByteArray line("known");
  for (int id = 0; id < 9; ++id)
  {
    if ((known & (1u << id)) != 0)
      line += ' ' + QByteArray::number(id);
  }
  return line + '\n';
}

// The panel ids of a "known" line; false when the line is something else.
bool ParseKnownLine(const QByteArray& line, uint32_t& known)
{
  const QList<QByteArray> words = line.split(' ');
  if (words.isEmpty() || words.front() != "known")
    return false;
  known = 0;
  for (qsizetype i = 1; i < words.size(); ++i)
  {
    bool ok = false;
    const int id = words[i].toInt(&ok);
    if (!ok || id < 0 || id > 8)
      return false;
    known |= 1u << id;
  }
  return true;
}

}  // namespace

TDockPanel::TDockPanel(QMainWindow* site, int id) : QDockWidget(site), m_id(id)
{
  const QString name = QStringLiteral("Panel%1").arg(id);
  setObjectName(name);
  setWindowTitle(name);
  setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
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
    setTitleBarWidget(new QWidget(this));
  m_formFilled = form->autoFillBackground();
  m_scroll = new QScrollArea(this);
  m_scroll->setObjectName(QStringLiteral("ScrollBox") + objectName());
  m_scroll->setFrameShape(QFrame::NoFrame);
  m_scroll->setWidgetResizable(true);
  m_scroll->setWidget(form);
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
  if (QWidget* header = titleBarWidget())
  {
    setTitleBarWidget(nullptr);
    header->deleteLater();
  }
  setWindowTitle(objectName());
  setWindowIcon(QIcon());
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

void TDockPanel::closeEvent(QCloseEvent* event)
{
  // The user closed the panel: its window closes and the next layout keeps it closed.
  if (m_form != nullptr)
  {
    m_form->hide();
    m_wasVisible = false;
  }
  QDockWidget::closeEvent(event);
}

TFrameDockSite::TFrameDockSite(QWidget* owner, int mode)
  : QWidget(owner), m_site(new QMainWindow(this)), m_placeholder(new QWidget), m_mode(mode), m_number(TakeSiteNumber())
{
  setObjectName(QStringLiteral("FrameDockSite%1").arg(m_number));
  m_site->setWindowFlags(Qt::Widget);
  m_site->setObjectName(QStringLiteral("DockSite1"));
  m_site->setDockOptions(QMainWindow::AllowTabbedDocks | QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
  // The right group reaches down to the bottom edge: the cockpit needs the height, the bottom
  // group only the width of the centre.
  m_site->setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
  m_site->setCentralWidget(m_placeholder);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_site);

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
  }
  connect(m_site, &QMainWindow::tabifiedDockWidgetActivated, this, &TFrameDockSite::RequestUpdatePanels);
  m_layoutFolder = hlp::settings::GetPaths()->User.Preset;
  LoadLayout();
}

TFrameDockSite::~TFrameDockSite()
{
  // Nothing the panels do while they go reaches this half-destroyed site.
  for (TDockPanel* panel : m_panels)
    disconnect(panel, nullptr, this, nullptr);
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
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly))
  {
    ReportLayoutError(Text(kTextLayoutUnreadable, file.fileName()));
    return false;
  }
  const QByteArray data = file.readAll();
  QByteArray state;
  uint32_t known = 0;
  bool ok = false;
  if (data.startsWith(kLayoutMagic))
  {
    const qsizetype from = qsizetype(qstrlen(kLayoutMagic));
    const qsizetype end = data.indexOf('\n', from);
    ok = end > from && ParseKnownLine(data.mid(from, end - from), known);
    state = ok ? data.mid(end + 1) : QByteArray();
  }
  else if (data.startsWith(kLayoutMagicV1))
  {
    ok = true;
    known = kAllPanels;
    state = data.mid(qsizetype(qstrlen(kLayoutMagicV1)));
  }
  if (ok)
  {
    // The site looks panels up by name: the document in the centre is not one of its docks.
    auto* document = qobject_cast<TDockPanel*>(m_site->centralWidget());
    const QString documentName = document != nullptr ? document->objectName() : QString();
    if (document != nullptr)
      document->setObjectName(QString());
    m_applying = true;
    ok = m_site->restoreState(state, kLayoutVersion);
    m_applying = false;
    if (document != nullptr)
      document->setObjectName(documentName);
  }
  if (!ok)
  {
    ReportLayoutError(Text(kTextLayoutDamaged, file.fileName()));
    return false;
  }
  m_known = known;
  for (TDockPanel* panel : m_panels)
  {
    if (!panel->isHidden())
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
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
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
        m_placeholder = new QWidget;
        m_site->setCentralWidget(m_placeholder);
        PutInDefaultPlace(previous);
        previous->hide();
      }
      else
      {
        m_placeholder = new QWidget;
        m_site->setCentralWidget(m_placeholder);
      }
    }
    return;
  }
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
    if (!applied || !IsKnown(panel->GetId()))
      newcomers.push_back(panel);
    m_known |= 1u << panel->GetId();
  }
  ShowDefaultPanels(newcomers);
  RequestUpdatePanels();
  m_layoutUnsaved = true;
}

void TFrameDockSite::SaveLayout()
{
  // A panel whose window is absent this time keeps its place in the saved layout.
  std::vector<TDockPanel*> shownForSave;
  for (TDockPanel* panel : m_panels)
  {
    if (!panel->HasForm() && panel->GetWasVisible() && panel->isHidden() && m_site->centralWidget() != panel)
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
}

void TFrameDockSite::WriteLayoutFile(const std::string& path)
{
  QByteArray data(kLayoutMagic);
  data += KnownLine(m_known);
  data += m_site->saveState(kLayoutVersion);
  try
  {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    platform::WriteFileAtomic(path, std::string(data.constData(), static_cast<size_t>(data.size())));
  }
  catch (const std::exception& e)
  {
    ReportLayoutError(Text(kTextLayoutNotSaved, QString::fromStdString(e.what())));
  }
}

void TFrameDockSite::ReleaseWindows()
{
  SaveLayout();
  for (TDockPanel* panel : m_panels)
  {
    if (panel->HasForm())
      panel->ReleaseForm();
    if (m_site->centralWidget() != panel)
      panel->hide();
  }
  PlaceDocument();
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
}
