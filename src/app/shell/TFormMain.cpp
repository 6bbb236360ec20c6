/*
 * Builds and runs the main window: the header, the project pane, the pages, the side panes and the
 * editor. The constructor builds only if no restart for another language is due. The first
 * showEvent then removes the splash window and starts a timer, and StartupTimer acts on the
 * command line. Other modules add windows, tools and controls through the methods in the second
 * half, which mostly pass the call on to the navigation, tools or help frame. closeEvent asks the
 * editor and the project pane before it saves settings and frees the pane.
 */
#include "TFormMain.h"

#include "FrmEditor.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "CCloseHold.h"
#include "FormPlacement.h"
#include "HlpVcl.h"
#include "Settings.h"
#include "ShellColours.h"
#include "StringTable.h"
#include "QtTranslations.h"
#include "TFormDataExporter.h"
#include "TFormDockable.h"
#include "TFormOptions.h"
#include "TFormSplash.h"
#include "TFrameDockSite.h"
#include "TFrameHelp.h"
#include "TFrameMainContent.h"
#include "TFrameNavigation.h"
#include "TFrameTools.h"

namespace {

constexpr int kTextNeedsADrive = 15596;
constexpr int kTextHideProjectPane = 17501;
constexpr int kTextShowProjectPane = 17502;

QString Text(int id)
{
  return QString::fromStdString(platform::LoadString(id));
}

// Handed to the command line parser as its file test. An empty path, a folder or a file system
// error all give false.
bool FileExists(const std::string& path)
{
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

constexpr int kProjectPaneWidth = 340;

// Draws the glyph in two sizes, so larger or high-resolution buttons need not scale up the small
// picture. The font takes three quarters of the height: 18 pixels of 24, 36 of 48.
QIcon GlyphIcon(QChar glyph, const QColor& colour)
{
  QIcon icon;
  for (int size : {24, 48})
  {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = QApplication::font();
    font.setPixelSize(size * 3 / 4);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(glyph));
    icon.addPixmap(pixmap);
  }
  return icon;
}
// As wide as the footer's project button, which thus stays reachable and can open the pane again.
constexpr int kProjectPaneCompactWidth = 48;
// The header with its four page labels and the side-pane buttons needs this much.
constexpr QSize kMinimumSize(925, 525);
constexpr const char* kTitle = "  Kinetra Studio 7";

}  // namespace

// When another instance takes over, the window stays unbuilt. showEvent and closeEvent test the
// two flags set below, because the widgets exist only after Build.
TFormMain::TFormMain(const std::vector<std::string>& args, TFormSplash* splash)
  : StartUpdater(&StartUpdateLoader), m_splash(splash)
{
  setObjectName(QStringLiteral("FormMain"));
  setWindowTitle(QString::fromLatin1(kTitle));
  setMinimumSize(kMinimumSize);
  if (!ParseCommandLine(args))
    return;
  m_startPending = true;
  m_built = true;
  Build();
}

TFormMain::~TFormMain()
{
  // The pane's node explorer unloads plug-ins that still call this window: it goes first.
  FreeProjectPane();
  // The editor goes last: the drives' windows still tell it that their program folder is gone.
  if (m_editor)
  {
    // The navigation has to let go of the editor before it is deleted, which is also why the
    // navigation itself is deleted after it.
    RemoveWindow(m_editor);
    delete m_editor.data();
  }
  delete m_navigation;
  // Later calls such as RemoveWindow test this pointer and then do nothing.
  m_navigation = nullptr;
}

// Returns true when this process carries on in the language found, and false when it has started a
// new instance and is about to quit.
bool TFormMain::ParseCommandLine(const std::vector<std::string>& args)
{
  m_commandLine = ::ParseCommandLine(args, &FileExists);
  const std::string program = hlp::settings::GetPaths()->Install + *hlp::settings::GetExeName();
  std::string startLanguage;
  if (!NeedsLanguageRestart(program, m_commandLine.Language, *hlp::settings::GetLanguage(), &startLanguage))
  {
    // Qt's own texts (standard buttons, file dialogs) follow ours; German where ours fall back.
    InstallQtTranslations(platform::LoadLanguage(startLanguage) ? startLanguage : "DE");
    return true;
  }
  // The language is chosen at start: the program starts again with the same arguments.
  setWindowState(Qt::WindowMinimized);
  QStringList arguments;
  for (const std::string& arg : args)
    arguments << QString::fromStdString(arg);
  QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments,
                          QString::fromStdString(hlp::settings::GetPaths()->Install));
  // Quitting has no effect before the event loop runs. The zero timer fires once the loop has
  // started.
  QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  return false;
}

// Turns an image index into an icon; the frames get this method as a callback. An index outside
// the table gives an empty icon.
QIcon TFormMain::Image(int index) const
{
  // One glyph per image of the main window's list; odd indexes up to 13 are disabled forms.
  static const char16_t glyphs[] = {u'?', u'?', u'\u2692', u'\u2692', u'\u25C0', u'\u25B6', u'\u26A1', u'\u26A1',
                                    u'\u25B6', u'\u25B6', u'\u270E', u'\u270E', u'\u2692', u'\u2692', u'\u2699'};
  if (index < 0 || index >= static_cast<int>(std::size(glyphs)))
    return {};
  // Index 5 is missing on purpose of the scheme: 4 and 5 are the two arrows of the project pane
  // button, and both are enabled.
  const bool disabled = index == 1 || index == 3 || index == 7 || index == 9 || index == 11 || index == 13;
  // Header images are drawn white on the header colour; the options and arrows dark.
  const bool onHeader = index <= 3 || (index >= 6 && index <= 13);
  // Disabled wins over the header colour: 6 is white, 7 is grey, 14 is dark.
  const QColor colour = disabled ? QColor(120, 130, 140) : onHeader ? QColor(Qt::white) : QColor(60, 60, 60);
  return GlyphIcon(QChar(glyphs[index]), colour);
}

// The order matters. The navigation is placed in the client area of the main content, the editor
// is registered with the navigation, and SetProjectPaneOpen touches the pane, its button, the
// label and the footer, so these must all exist before it is called.
void TFormMain::Build()
{
  if (m_splash != nullptr)
  {
    m_splash->show();
    m_splash->SetStatus(Text(1001));
  }
  auto* panelMain = new QWidget(this);
  panelMain->setObjectName(QStringLiteral("PanelMain"));
  auto* mainLayout = new QVBoxLayout(panelMain);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  mainLayout->setSpacing(0);

  // Header: logo, navigation header, side-pane buttons.
  auto* header = new QWidget(panelMain);
  header->setObjectName(QStringLiteral("PanelHeader"));
  header->setFixedHeight(64);
  shell::FillBackground(header, shell::kHeaderColour);
  auto* headerLayout = new QHBoxLayout(header);
  headerLayout->setContentsMargins(0, 0, 0, 0);
  headerLayout->setSpacing(0);
  auto* logo = new QLabel(QStringLiteral("  TERVANI  Kinetra Studio 7"), header);
  logo->setObjectName(QStringLiteral("VirtualImageLogo"));
  logo->setStyleSheet(QStringLiteral("color: white; font-size: 18px; font-weight: bold;"));
  // As wide as the open project pane, so the page labels begin where the content begins.
  logo->setFixedWidth(kProjectPaneWidth);
  headerLayout->addWidget(logo);
  mainLayout->addWidget(header);

  auto* body = new QWidget(panelMain);
  auto* bodyLayout = new QHBoxLayout(body);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  bodyLayout->setSpacing(0);
  mainLayout->addWidget(body, 1);

  // Project pane on the left, with its footer.
  m_projectPane = new QWidget(body);
  m_projectPane->setObjectName(QStringLiteral("SplitViewProject"));
  shell::FillBackground(m_projectPane, shell::kProjectPaneColour);
  auto* projectLayout = new QVBoxLayout(m_projectPane);
  projectLayout->setContentsMargins(0, 0, 0, 0);
  projectLayout->setSpacing(0);
  m_projectContent = new QWidget(m_projectPane);
  m_projectContent->setObjectName(QStringLiteral("ProjectPaneHost"));
  // The parent argument installs the layout, so the next line can fetch it from the widget.
  new QVBoxLayout(m_projectContent);
  m_projectContent->layout()->setContentsMargins(0, 0, 0, 0);
  projectLayout->addWidget(m_projectContent, 1);
  auto* footer = new QWidget(m_projectPane);
  footer->setObjectName(QStringLiteral("PanelProjectFooter"));
  footer->setFixedHeight(48);
  auto* footerLayout = new QHBoxLayout(footer);
  footerLayout->setContentsMargins(0, 0, 0, 0);
  m_projectButton = new QToolButton(footer);
  m_projectButton->setObjectName(QStringLiteral("ToolButtonProject"));
  m_projectButton->setFixedSize(48, 48);
  m_projectButton->setAutoRaise(true);
  // The state is read at the click, so the same button opens and closes the pane.
  connect(m_projectButton, &QToolButton::clicked, this, [this] { SetProjectPaneOpen(!m_projectOpen); });
  footerLayout->addWidget(m_projectButton);
  footerLayout->addStretch();
  m_tvnLabel = new QLabel(QStringLiteral("TVN MODE"), footer);
  m_tvnLabel->setObjectName(QStringLiteral("LabelTvnMode"));
  m_tvnLabel->setStyleSheet(QStringLiteral("color: grey; font-weight: bold; font-size: 12px;"));
  footerLayout->addWidget(m_tvnLabel);
  m_projectFooterRight = new QWidget(footer);
  m_projectFooterRight->setObjectName(QStringLiteral("ToolBarProjectFooterRight"));
  auto* rightLayout = new QHBoxLayout(m_projectFooterRight);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* options = new QToolButton(m_projectFooterRight);
  options->setObjectName(QStringLiteral("ButtonOptions"));
  options->setIcon(Image(14));
  options->setToolTip(QStringLiteral("Programmeinstellungen"));
  options->setFixedSize(48, 48);
  options->setAutoRaise(true);
  connect(options, &QToolButton::clicked, this, &TFormMain::ShowOptions);
  rightLayout->addWidget(options);
  footerLayout->addWidget(m_projectFooterRight);
  projectLayout->addWidget(footer);
  bodyLayout->addWidget(m_projectPane);

  // Content: the pointing hand, then the pages and side panes.
  m_contentPanel = new QWidget(body);
  m_contentPanel->setObjectName(QStringLiteral("PanelMainContent"));
  shell::FillBackground(m_contentPanel, shell::kContentColour);
  auto* contentLayout = new QVBoxLayout(m_contentPanel);
  contentLayout->setContentsMargins(0, 0, 0, 0);
  contentLayout->setSpacing(0);
  auto* contentRow = new QHBoxLayout;
  contentRow->setSpacing(0);
  m_hintPanel = new QLabel(m_contentPanel);
  m_hintPanel->setObjectName(QStringLiteral("PanelMainHint"));
  static_cast<QLabel*>(m_hintPanel)->setPixmap(style()->standardIcon(QStyle::SP_ArrowLeft).pixmap(40, 40));
  static_cast<QLabel*>(m_hintPanel)->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);
  m_hintPanel->setFixedWidth(48);
  m_hintPanel->setContentsMargins(12, 0, 0, 0);
  m_hintPanel->hide();
  contentRow->addWidget(m_hintPanel);
  contentLayout->addLayout(contentRow, 1);
  bodyLayout->addWidget(m_contentPanel, 1);

  m_mainContent = new TFrameMainContent(m_contentPanel, [this](int i) { return Image(i); });
  contentRow->addWidget(m_mainContent, 1);

  m_tools = new TFrameTools(this);
  m_mainContent->AddExtraContent(Text(1006), 2, 3, m_tools);
  m_help = new TFrameHelp(this);
  // The dialog is built anew for each request from the exporter's current items; files added in an
  // earlier one are not kept.
  m_help->OnSupportFile = [this] {
    TFormDataExporter dialog(this, m_dataExporter.GetItems());
    dialog.exec();
  };
  // closeEvent saves this width under the same key; the scaled default serves until then.
  const int helpWidth = hlp::settings::ReadInteger("MainForm", "HelpWidth", ScaleToDpi(500));
  m_mainContent->AddExtraContent(Text(1008), 0, 1, m_help, helpWidth, true, m_help->GetToolBar());

  m_navigation = new TFrameNavigation(m_mainContent->GetClientArea(), [this](int i) { return Image(i); });
  m_mainContent->GetClientArea()->layout()->addWidget(m_navigation);
  headerLayout->addWidget(m_navigation->GetHeader(), 1);
  headerLayout->addWidget(m_mainContent->GetHeader());

  // The number pairs are indexes for Image: 6 gives the white glyph of the page, 7 its grey form.
  m_navigation->AddPage(Text(1002), ePageCommissioning, 6, 7, eDockSiteDocument);
  m_navigation->AddPage(Text(1003), ePageOperation, 8, 9, eDockSiteFree);
  m_navigation->AddPage(Text(1004), ePageProgramming, 10, 11, eDockSiteDocument);
  m_navigation->AddPage(Text(1005), ePageMaintenance, 12, 13, eDockSiteDocument);
  // The operation page asks for the tools pane to open by itself; a change to another page asks
  // for the automatic closing.
  m_navigation->SetOnPageChanged([this](ePageId page) {
    if (page == ePageOperation)
      m_mainContent->AutoShowExtraContentFor(m_tools);
    else
      m_mainContent->AutoCloseExtraContent();
  });
  // Created after the navigation, because AddWindow silently does nothing without one.
  m_editor = new TFormEditor(this, this);
  // Hidden until the programming page docks it; a shown child would sit over the header.
  m_editor->hide();
  AddWindow(m_editor);

  setCentralWidget(panelMain);
  SetProjectPaneOpen(hlp::settings::ReadInteger("MainForm", "ProjectVisible", 1) != 0);
  m_tvnLabel->setVisible(m_projectOpen && hlp::settings::IsTvnMode());

  auto* help = new QAction(this);
  help->setShortcut(QKeySequence::HelpContents);
  connect(help, &QAction::triggered, this, &TFormMain::ShowHelpForPage);
  // The action sits in no menu; adding it to the window is what makes its shortcut work.
  addAction(help);

  // Prepared here but started by showEvent, so the startup work waits for the window to be shown.
  m_startupTimer = new QTimer(this);
  m_startupTimer->setSingleShot(true);
  m_startupTimer->setInterval(100);
  connect(m_startupTimer, &QTimer::timeout, this, &TFormMain::StartupTimer);

  PlaceOnScreen();
}

// Sets the minimum size, tries the saved placement and otherwise fills the screen. Without a
// screen nothing is changed.
void TFormMain::PlaceOnScreen()
{
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (primary == nullptr)
    return;
  // The window's least size, as far as the screen has room for it and the window's frame.
  const int frame = fontMetrics().height() * 2;
  // On a screen with 800 by 480 available and a frame of 40, the minimum shrinks from 925 by 525
  // to 760 by 440.
  setMinimumSize(kMinimumSize.boundedTo(primary->availableGeometry().size() - QSize(frame, frame)));
  bool placed = false;
  try
  {
    placed = hlp::settings::LoadFormPlacement("MainForm", this);
  }
  catch (const std::exception&)
  {
    // A damaged placement only costs the window's position.
  }
  // A placement saved on a larger screen is not restored: the window would reach beyond this one.
  const QScreen* on = placed ? QGuiApplication::screenAt(geometry().center()) : nullptr;
  // The centre of the restored window can lie on no screen, for example after a monitor was
  // removed. The primary screen is used then.
  if (on == nullptr)
    on = primary;
  const QRect area = on->availableGeometry();
  if (placed && width() <= area.width() && height() <= area.height())
    return;
  // No placement that fits: the window fills the screen, maximized where the desktop can, and
  // at the screen's size (less room for the window frame) where it cannot.
  const QSize size = QSize(area.width() - frame, area.height() - frame).expandedTo(minimumSize()).boundedTo(area.size());
  // The size leaves room for the frame, is raised to the minimum if that is larger, and is cut to
  // the screen last, so the screen's limit wins.
  setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area));
  // Both state bits can be set together, so the minimized one is cleared here.
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void TFormMain::showEvent(QShowEvent* event)
{
  QMainWindow::showEvent(event);
  // A window is shown more than once, for example after it was hidden; the startup belongs to the
  // first time.
  if (!m_startPending)
    return;
  delete m_splash.data();
  m_startPending = false;
  m_startupTimer->start();
}

// Takes one of three ways: a valid download file comes before a file to open, and the update check
// runs only when neither was given. All of them end in startupDone.
void TFormMain::StartupTimer()
{
  if (m_commandLine.StartMinimised)
    setWindowState((windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
  if (m_commandLine.DownloadFileValid)
  {
    // The close is queued, so startupDone is emitted before the window closes.
    if (m_commandLine.ExitWhenDone)
      QTimer::singleShot(0, this, &QWidget::close);
  }
  else if (m_commandLine.OpenFileValid)
  {
    if (m_editor)
      m_editor->OpenFile(m_commandLine.OpenFile);
  }
  else if (hlp::settings::GetCheckForUpdates())
  {
    // Fire and forget; a missing loader is no error.
    StartUpdater(!hlp::settings::IsUpdateAvailable());
  }
  emit startupDone();
}

// Runs in two stages. First come the checks that can still refuse the close: a pending wait, the
// editor, the project pane. Only when all agree are the settings saved and the pane freed, since
// that cannot be undone.
void TFormMain::closeEvent(QCloseEvent* event)
{
  // A window that was never built has nothing to ask or save, and one that has closed already must
  // not ask again.
  if (!m_built || m_closed)
  {
    event->accept();
    return;
  }
  // The pane and its plug-ins go with the window: not while something waits inside them.
  if (MustHoldClose())
  {
    event->ignore();
    // One wait is enough, however often the user tries to close the window meanwhile.
    if (!m_closeHeld)
    {
      m_closeHeld = true;
      CloseWhenFree(this, [this] {
        // Reset before the new attempt, so that closeEvent can arrange another wait if it has to
        // hold again.
        m_closeHeld = false;
        close();
      });
    }
    return;
  }
  if (m_editor && !m_editor->QueryCloseAll())
  {
    event->ignore();
    return;
  }
  if (m_paneForm && m_pane && !m_pane->QueryClose())
  {
    event->ignore();
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Failing to save the settings must not keep the window open.
  try
  {
    hlp::settings::SaveFormPlacement("MainForm", this);
    hlp::settings::WriteInteger("MainForm", "ProjectVisible", m_projectOpen ? 1 : 0);
    hlp::settings::WriteInteger("MainForm", "HelpWidth", m_mainContent->GetExtraContentWidth(m_help));
  }
  catch (const std::exception&)
  {
  }
  // Done while the window and its frames still exist. The destructor's second call then finds no
  // pane and does nothing.
  FreeProjectPane();
  QApplication::restoreOverrideCursor();
  m_closed = true;
  event->accept();
}

void TFormMain::keyPressEvent(QKeyEvent* event)
{
  QMainWindow::keyPressEvent(event);
}

// Switches between the full and the compact width and brings everything that depends on it into
// line: content, arrow, tool tip, label, footer and the pane itself. The pane is narrowed, not
// hidden, so its button remains.
void TFormMain::SetProjectPaneOpen(bool open)
{
  m_projectOpen = open;
  m_projectPane->setFixedWidth(open ? kProjectPaneWidth : kProjectPaneCompactWidth);
  // The project pane stays, compact, in the narrow split view; without one the area is empty.
  m_projectContent->setVisible(open || m_paneForm);
  m_projectButton->setIcon(Image(open ? 4 : 5));
  m_projectButton->setToolTip(Text(open ? kTextHideProjectPane : kTextShowProjectPane));
  m_tvnLabel->setVisible(open && hlp::settings::IsTvnMode());
  // The test is for hidden, not for visible: during Build nothing is visible yet, although the
  // button has not been hidden. The project list is what hides it.
  m_projectFooterRight->setVisible(open && !m_projectButton->isHidden());
  if (m_paneForm && m_pane)
    m_pane->SetCompact(!open);
}

// Records the form and its interface as a pair and tells the pane the current width state. The
// form is not put into the layout here, but FreeProjectPane will delete it.
void TFormMain::SetProjectPaneForm(QWidget* form, IProjectPane* pane)
{
  m_paneForm = form;
  m_pane = pane;
  m_projectContent->setVisible(m_projectOpen || m_paneForm);
  if (m_pane)
    m_pane->SetCompact(!m_projectOpen);
}

// The members are cleared before the form is deleted, so calls that come back during the deletion
// find no pane. Clearing the callback also makes a refresh that is still counting down harmless.
void TFormMain::FreeProjectPane()
{
  QWidget* form = m_paneForm.data();
  m_paneForm = nullptr;
  m_pane = nullptr;
  OnRefreshDevices = nullptr;
  delete form;
}

bool TFormMain::IsProjectPaneOpen() const
{
  return m_projectOpen;
}

// Without a project pane the options dialog gets an empty function for the project path.
void TFormMain::ShowOptions()
{
  TFormOptions::TSetProjectPath setPath;
  if (m_paneForm && m_pane)
    setPath = [this](const std::string& path) {
      // Tested again, because the pane may have gone while the dialog was open.
      if (m_paneForm && m_pane)
        m_pane->SetProjectPath(path);
    };
  TFormOptions options(this, setPath);
  options.exec();
}

void TFormMain::ShowHelpForPage()
{
  const int page = GetActivePage();
  // Pages 1 to 4 use the texts 1202 to 1205 after the common text 1200; page 2 takes 1203. Other
  // values lead to the help's home page.
  if (page >= 1 && page <= 4)
    m_help->ShowTopic((Text(1200) + Text(1201 + page)).toStdString(), true);
  else
    m_help->ShowHome();
  m_mainContent->ShowExtraContentFor(m_help);
}

// IGUI

IEditorMgr* TFormMain::GetEditorMgr()
{
  return m_editor.data();
}

IDataExporter* TFormMain::GetDataExporter()
{
  return &m_dataExporter;
}

QWidget* TFormMain::GetMainForm()
{
  return this;
}

ePageId TFormMain::GetActivePage()
{
  // Without a navigation the commissioning page is reported, so callers always get a valid page.
  return m_navigation != nullptr ? m_navigation->GetActivePage() : ePageCommissioning;
}

void TFormMain::AddTool(QAction* action, eToolGroup group)
{
  if (m_tools != nullptr)
    m_tools->AddTool(action, group);
}

void TFormMain::RemoveTool(QAction* action)
{
  if (m_tools != nullptr)
    m_tools->RemoveTool(action);
}

void TFormMain::AddWindow(TFormDockable* window)
{
  if (m_navigation != nullptr && window != nullptr)
    m_navigation->AddWindow(window);
}

void TFormMain::RemoveWindow(TFormDockable* window)
{
  if (m_navigation != nullptr && window != nullptr)
    m_navigation->RemoveWindow(window);
}

void TFormMain::RefreshPage()
{
  if (m_navigation != nullptr)
    m_navigation->RefreshPage();
}

void TFormMain::SetActivePage(ePageId page)
{
  if (m_navigation != nullptr)
    m_navigation->SetActivePage(page);
}

namespace {

// A sunken line along a panel's top edge, drawn over what the panel paints itself.
class CTopBevel final : public QObject
{
public:
  // The panel owns the filter. Its top margin grows by the two pixels the line needs, so that the
  // contents do not cover it. InsertControl recognises a panel that has its line by the object
  // name.
  explicit CTopBevel(QWidget* panel) : QObject(panel)
  {
    setObjectName(QStringLiteral("TopBevel"));
    QMargins margins = panel->contentsMargins();
    margins.setTop(margins.top() + 2);
    panel->setContentsMargins(margins);
    panel->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() != QEvent::Paint)
      return false;
    // The panel paints itself first. Calling event directly does not pass through the filters
    // again, so there is no recursion.
    watched->event(event);
    auto* panel = static_cast<QWidget*>(watched);
    QPainter painter(panel);
    painter.setPen(panel->palette().color(QPalette::Dark));
    painter.drawLine(0, 0, panel->width() - 1, 0);
    painter.setPen(panel->palette().color(QPalette::Light));
    painter.drawLine(0, 1, panel->width() - 1, 1);
    // The event counts as handled; a second painting by the panel would cover the line.
    return true;
  }
};

// Labels and scroll areas derive from QFrame as well and have to be ruled out by name.
bool IsPanel(QWidget* control)
{
  return qobject_cast<QFrame*>(control) && !qobject_cast<QLabel*>(control) && !qobject_cast<QAbstractScrollArea*>(control);
}

}  // namespace

// Puts a control into the editor window or below the main content, depending on the target. Null
// and unknown targets are ignored.
void TFormMain::InsertControl(QWidget* control, int target)
{
  if (control == nullptr)
    return;
  if (target == eInsertEditor) {
    if (!m_editor)
      return;
    // A control that comes into the hidden editor window shows it, wherever its panel is.
    const bool added = m_editor->InsertBottomControl(control);
    if (added && !m_editor->isVisible() && IsDockableFormVisible(m_editor))
      ShowDockableForm(m_editor);
    return;
  }
  if (target != eInsertMainContent || m_contentPanel == nullptr)
    return;
  // Must be asked before the control gets its new parent; afterwards the answer would always be
  // yes, and a new control would never reach the layout.
  const bool inside = m_contentPanel->isAncestorOf(control);
  // A control that is inserted again keeps its one line and does not gain a second margin.
  if (IsPanel(control) && !control->findChild<QObject*>(QStringLiteral("TopBevel"), Qt::FindDirectChildrenOnly))
    new CTopBevel(control);
  control->setParent(m_contentPanel);
  if (!inside)
    static_cast<QVBoxLayout*>(m_contentPanel->layout())->addWidget(control);
  // Changing the parent hides a widget, so it has to be shown again.
  control->show();
}

// An offset of 0 stands for no hint and enables the pages and tools. Another value lifts the arrow
// by that many pixels, as it is aligned to the bottom, and disables both with a reason.
void TFormMain::SetHintOffset(int offset)
{
  m_hintOffset = offset;
  m_hintPanel->setContentsMargins(12, 0, 0, offset);
  // Without a drive in a project the areas and the tools have nothing to work on: they say so.
  const QString why = offset == 0 ? QString() : Text(kTextNeedsADrive);
  m_hintPanel->setToolTip(why);
  if (m_navigation != nullptr)
    m_navigation->SetEnabled(offset == 0, why);
  if (m_mainContent != nullptr)
    m_mainContent->SetExtraContentEnabled(m_tools, offset == 0, why);
}

// The arrow needs an offset and a project button that is not hidden. The change to the
// commissioning page happens on any request to show, even if the arrow itself stays away.
void TFormMain::ShowHintPanel(bool show)
{
  m_hintPanel->setVisible(show && m_hintOffset != 0 && !m_projectButton->isHidden());
  if (show && GetActivePage() != ePageCommissioning)
    SetActivePage(ePageCommissioning);
}

void TFormMain::SetProjectPane(int command)
{
  switch (command)
  {
  case eProjectPaneOpen:
    SetProjectPaneOpen(true);
    break;
  case eProjectPaneClose:
    SetProjectPaneOpen(false);
    break;
  case eProjectPaneProjectOpen:
    // Shown first, because ShowHintPanel leaves the arrow out while this button is hidden.
    m_projectButton->show();
    m_projectFooterRight->setVisible(m_projectOpen);
    ShowHintPanel(true);
    break;
  case eProjectPaneProjectList:
    // Opening the pane can make the right part of the footer visible, so the two calls that hide
    // things have to follow it.
    SetProjectPaneOpen(true);
    m_projectButton->hide();
    m_projectFooterRight->hide();
    ShowHintPanel(false);
    break;
  default:
    break;
  }
}

// An empty name restores the plain title. The project "Press" gives "Press — Kinetra Studio 7";
// the title's leading spaces are trimmed there.
void TFormMain::ShowProjectName(const std::string& project)
{
  // The program's name comes last, as in the titles of its dialogs: the window list and the task
  // bar show first which project a window holds.
  setWindowTitle(project.empty() ? QString::fromLatin1(kTitle)
                                 : QString::fromStdString(project) + QStringLiteral(" — ") + QString::fromLatin1(kTitle).trimmed());
}

void TFormMain::ShowHelp(const std::string& topic, bool relative)
{
  if (m_help == nullptr)
    return;
  // While a modal dialog is open the pane lies behind it and takes no input: the dialog gets the
  // page beside it instead.
  if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()); dialog != nullptr)
  {
    ShowHelpBesideDialog(dialog, topic, relative);
    return;
  }
  m_help->ShowTopic(topic, relative);
  m_mainContent->ShowExtraContentFor(m_help);
}

// Shows a help topic in a window that belongs to the modal dialog. The first call creates and
// places that window; later calls find it by name, leave it where the user put it and change the
// topic.
void TFormMain::ShowHelpBesideDialog(QWidget* dialog, const std::string& topic, bool relative)
{
  static const QString kName = QStringLiteral("FormDialogHelp");
  auto* window = dialog->findChild<QWidget*>(kName, Qt::FindDirectChildrenOnly);
  TFrameHelp* help = window != nullptr ? window->findChild<TFrameHelp*>() : nullptr;
  if (help == nullptr)
  {
    // A window of the dialog stays above it and takes input while the dialog is modal; it goes
    // with the dialog.
    window = new QWidget(dialog, Qt::Window);
    window->setObjectName(kName);
    window->setWindowTitle(Text(1008));
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    help = new TFrameHelp(window);
    layout->addWidget(help);
    // A finished dialog may be hidden without being destroyed, so the help window is closed
    // explicitly.
    if (auto* modal = qobject_cast<QDialog*>(dialog))
      connect(modal, &QDialog::finished, window, &QWidget::close);

    // Side by side on the dialog's screen: the dialog moves over for the page where both fit,
    // and the page narrows down to a readable width where they do not.
    const QRect screen = dialog->screen() != nullptr ? dialog->screen()->availableGeometry() : QRect();
    const QRect frame = dialog->frameGeometry();
    // The frame widths of the dialog stand in for those of the help window, which has not been
    // shown yet and has none to measure.
    const QMargins border(dialog->geometry().left() - frame.left(), dialog->geometry().top() - frame.top(),
                          frame.right() - dialog->geometry().right(), frame.bottom() - dialog->geometry().bottom());
    const int wanted = hlp::settings::ReadInteger("MainForm", "HelpWidth", ScaleToDpi(500)) + border.left() + border.right();
    const int least = ScaleToDpi(320) + border.left() + border.right();
    // Takes the wanted width or what the dialog leaves free, but not less than the minimum. With
    // no borders and normal scaling, a 1024 screen and an 800 dialog leave 224, so 320 is used.
    int width = std::max(least, std::min(wanted, screen.width() - frame.width()));
    QRect placed = frame;
    if (!screen.isEmpty() && frame.width() + width <= screen.width())
    {
      // The condition above keeps the upper limit from falling below the lower one, as clamp
      // requires. On a 1920 screen an 800 dialog at 900 with a 500 page moves to 620, and the page
      // starts at 1420.
      const int left = std::clamp(frame.left(), screen.left(), screen.right() + 1 - frame.width() - width);
      placed.moveLeft(left);
      dialog->move(dialog->pos() + QPoint(left - frame.left(), 0));
    }
    else if (!screen.isEmpty())
    {
      width = std::min(width, screen.width());
      // The dialog itself stays put here; just the reference rectangle moves, so that the page
      // ends at the screen's right edge and may overlap the dialog. With 1024, 800 and 320 the
      // page starts at 704.
      placed.moveLeft(screen.right() + 1 - frame.width() - width);
    }
    const QRect area(placed.right() + 1, placed.top(), width, placed.height());
    // The area includes the window frame, while setGeometry expects the inner part, so the borders
    // are taken off.
    window->setGeometry(area.marginsRemoved(border));
  }
  help->ShowTopic(topic, relative);
  window->show();
  window->raise();
  window->activateWindow();
}

// Gathers requests in quick succession into one refresh, which comes 100 ms after the last of
// them. The timer is created at the first request.
void TFormMain::RequestDeviceRefresh()
{
  if (m_refreshTimer == nullptr)
  {
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setSingleShot(true);
    m_refreshTimer->setInterval(100);
    connect(m_refreshTimer, &QTimer::timeout, this, &TFormMain::RefreshDevicesTimer);
  }
  m_refreshTimer->start();  // a running countdown starts again
}

void TFormMain::RefreshDevicesTimer()
{
  // The callback is empty once the project pane has been freed.
  if (OnRefreshDevices)
    OnRefreshDevices();
}

// Without a project pane the device is dropped, not remembered for a later one.
void TFormMain::SetActiveDevice(IDevice* device)
{
  if (m_paneForm && m_pane)
    m_pane->SetActiveDevice(device);
}
