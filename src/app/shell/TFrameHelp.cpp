/*
 * Shows help pages in a text browser under a small toolbar and decides where each address may
 * open. The home page, topics, clicked links and device manuals all pass through Navigate, which
 * sends https addresses to the system browser, loads files found inside the help folder and puts a
 * notice in place of the rest. A one-shot timer brings the home page after start-up unless
 * something else is shown first. Zoom lives in the browser's font, and a change of font, page or
 * content leads to one deferred measurement that sets the pane's minimum width.
 */
#include "TFrameHelp.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStyle>
#include <QTextDocument>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

#include "OpenInBrowser.h"
#include "Settings.h"
#include "StringTable.h"
#include "TFormAbout.h"

namespace {

QString Text(int id)
{
  return QString::fromStdString(platform::LoadString(id));
}

// Texts of the pane's menu and of its notices.
constexpr int kTextHome = 13220;
constexpr int kTextMoreOptions = 13221;
constexpr int kTextZoomUp = 13222;
constexpr int kTextZoomDown = 13223;
constexpr int kTextZoomDefault = 13224;
constexpr int kTextDeviceManuals = 13225;
constexpr int kTextSupportFile = 13226;
constexpr int kTextAbout = 13227;
constexpr int kTextManualTitle = 13210;
constexpr int kTextManualMissing = 13211;
constexpr int kTextManualNoAddress = 13212;
constexpr int kTextPageMissing = 13213;
constexpr int kTextWouldBeHere = 13214;
constexpr int kTextNotOpened = 13215;

// The closing slash makes later prefix tests end at a folder boundary: "/help/" does not match
// "/help2/a.html", while "/help" would.
QString WithSlash(QString folder)
{
  if (!folder.endsWith(QLatin1Char('/')))
    folder += QLatin1Char('/');
  return folder;
}

}  // namespace

TFrameHelp::TFrameHelp(QWidget* owner)
  : QWidget(owner), m_toolBar(new QToolBar(this)), m_browser(new QTextBrowser(this)), m_zoomMenu(nullptr),
    m_firstPage(new QTimer(this))
{
  setObjectName(QStringLiteral("FrameHelp"));
  const QString root = QString::fromStdString(hlp::settings::GetPaths()->Machine.Html);
  m_helpFolder = WithSlash(QDir::cleanPath(root));
  // The canonical path has symbolic links resolved and is empty when the folder does not exist;
  // the cleaned path then stands in. Both spellings are kept because Navigate compares against
  // each.
  m_helpRoot = QFileInfo(root).canonicalFilePath();
  m_helpRoot = m_helpRoot.isEmpty() ? m_helpFolder : WithSlash(m_helpRoot);
  // No slash is put between root and the first text, so one of the two has to bring it; cleanPath
  // folds a doubled one.
  m_homePage = QUrl(QStringLiteral("file://") + QDir::cleanPath(root + Text(1200)) + QLatin1Char('/') + Text(1201));

  m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
  m_toolBar->setIconSize(QSize(24, 24));
  QAction* home = m_toolBar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QString());
  home->setObjectName(QStringLiteral("ActionHome"));
  home->setToolTip(Text(kTextHome));
  connect(home, &QAction::triggered, this, &TFrameHelp::ShowHome);

  auto* more = new QMenu(this);
  more->setObjectName(QStringLiteral("PopupMenuMore"));
  m_zoomMenu = more->addMenu(QString());
  m_zoomMenu->setObjectName(QStringLiteral("ZoomMenu"));
  QAction* up = m_zoomMenu->addAction(Text(kTextZoomUp), this, &TFrameHelp::ZoomUp);
  up->setObjectName(QStringLiteral("ActionZoomUp"));
  QAction* down = m_zoomMenu->addAction(Text(kTextZoomDown), this, &TFrameHelp::ZoomDown);
  down->setObjectName(QStringLiteral("ActionZoomDown"));
  QAction* reset = m_zoomMenu->addAction(Text(kTextZoomDefault), this, &TFrameHelp::ZoomDefault);
  reset->setObjectName(QStringLiteral("ActionZoomDefault"));
  more->addSeparator();
  QMenu* manuals = more->addMenu(Text(kTextDeviceManuals));
  manuals->setObjectName(QStringLiteral("Gertehandbcher1"));
  // Base and Page are string ids, looked up only when the entry is clicked.
  const struct
  {
    const char* Caption;
    int Base;
    int Page;
  } rows[] = {{"VX 330 / VX 320", 1800, 1801}, {"VX 310", 1804, 1805}, {"VX 140", 1814, 1815},
              {"VX 120", 1811, 1812},          {"VXR", 1808, 1809},    {"IVX", 1817, 1818}};
  for (const auto& row : rows)
  {
    const QString caption = QString::fromLatin1(row.Caption);
    const int base = row.Base;
    const int page = row.Page;
    // Captured by value, since the loop's variables are gone by the time the entry is clicked.
    manuals->addAction(caption, this, [this, caption, base, page] { OpenDeviceManual(caption, base, page); });
  }
  more->addSeparator();
  QAction* support = more->addAction(Text(kTextSupportFile), this, [this] {
    if (OnSupportFile)
      OnSupportFile();
  });
  support->setObjectName(QStringLiteral("ActionSupportFile"));
  QAction* info = more->addAction(Text(kTextAbout), this, &TFrameHelp::ShowAbout);
  info->setObjectName(QStringLiteral("ActionInfo"));
  auto* moreButton = new QToolButton(m_toolBar);
  moreButton->setObjectName(QStringLiteral("ToolButtonMore"));
  moreButton->setToolTip(Text(kTextMoreOptions));
  moreButton->setIcon(style()->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton));
  moreButton->setMenu(more);
  moreButton->setPopupMode(QToolButton::InstantPopup);
  m_toolBar->addWidget(moreButton);
  // Ctrl+wheel changes the font without passing ApplyZoom, so the zoom is read back before the
  // title is built from it. The support entry is checked at each opening, which lets OnSupportFile
  // be set after construction.
  connect(more, &QMenu::aboutToShow, this, [this, support] {
    ReadBrowserZoom();
    m_zoomMenu->setTitle(ZoomCaption());
    support->setVisible(static_cast<bool>(OnSupportFile));
  });
  m_zoomMenu->setTitle(ZoomCaption());

  m_browser->setObjectName(QStringLiteral("EdgeBrowser1"));
  // The browser only reports clicks and loads nothing itself; otherwise a link would open without
  // Navigate's checks.
  m_browser->setOpenLinks(false);
  connect(m_browser, &QTextBrowser::anchorClicked, this, &TFrameHelp::LinkClicked);
  // A page's words stay whole at the pane's least width ("Benutzeroberfläche" is no
  // "Benutzeroberflä" and "che"): the least follows the widest word of the page shown.
  connect(m_browser->document(), &QTextDocument::contentsChanged, this, &TFrameHelp::RequestLeastWidth);
  connect(m_browser, &QTextBrowser::sourceChanged, this, &TFrameHelp::RequestLeastWidth);
  // Taken before any zoom: this size is the 100% that later zoom factors refer to.
  m_baseFontSize = m_browser->font().pointSizeF();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_toolBar);
  layout->addWidget(m_browser, 1);

  // The first page comes a moment after start-up, so the window is on the screen first.
  m_firstPage->setSingleShot(true);
  // Navigate stops this timer, so a topic requested within the second is not replaced by the home
  // page.
  m_firstPage->setInterval(1000);
  connect(m_firstPage, &QTimer::timeout, this, &TFrameHelp::ShowHome);
  m_firstPage->start();
}

// Measures a clone, so the page on screen keeps its own wrapping and width.
int TFrameHelp::WidestWordWidth(const QTextDocument& document)
{
  // Laid out as narrow as it goes, breaking only between words, the page is as wide as its
  // widest word.
  std::unique_ptr<QTextDocument> narrow(document.clone());
  QTextOption option = narrow->defaultTextOption();
  option.setWrapMode(QTextOption::WordWrap);
  narrow->setDefaultTextOption(option);
  narrow->setTextWidth(1);
  // Rounded up, as a width of 120.3 needs 121 pixels to keep the word whole.
  return static_cast<int>(std::ceil(narrow->size().width()));
}

void TFrameHelp::RequestLeastWidth()
{
  // One page load can raise several signals; the flag folds them into a single measurement when
  // the event loop runs again.
  if (m_leastPending)
    return;
  m_leastPending = true;
  // Once the page has its resources and the zoom its font.
  QTimer::singleShot(0, this, [this] {
    m_leastPending = false;
    UpdateLeastWidth();
  });
}

void TFrameHelp::UpdateLeastWidth()
{
  // A word wider than this (a long address) may still break: the pane is not to take the
  // screen for it.
  const int most = fontMetrics().averageCharWidth() * 60;
  const int word = std::min(WidestWordWidth(*m_browser->document()), most);
  // Room for the frame on both sides and a vertical scroll bar: a word of 180 with a frame of 1
  // and a bar of 14 gives a minimum of 196.
  const int frame = m_browser->frameWidth() * 2 + m_browser->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int least = word > 0 ? word + frame : 0;
  if (least != m_browser->minimumWidth())
    m_browser->setMinimumWidth(least);
}

QUrl TFrameHelp::ResolveTopic(const QUrl& url)
{
  const QString fragment = url.fragment(QUrl::FullyDecoded);
  if (!fragment.startsWith(QLatin1String("t=")))
    return url;
  QUrl page = url.resolved(QUrl(fragment.mid(2)));
  page.setFragment(QString());
  return page;
}

// The canonical path follows links and "..", so the prefix test sees where the file really lies.
// It is empty for a missing file, which therefore counts as not local help.
bool TFrameHelp::IsLocalHelp(const QUrl& url) const
{
  if (!url.isLocalFile())
    return false;
  const QString canonical = QFileInfo(url.toLocalFile()).canonicalFilePath();
  return !canonical.isEmpty() && canonical.startsWith(m_helpRoot);
}

void TFrameHelp::Navigate(const QUrl& address, const QString& manual)
{
  m_firstPage->stop();
  // Resolved before any check, because the topic part may itself be a complete address with
  // another scheme.
  const QUrl url = ResolveTopic(address);
  if (url.scheme() == QLatin1String("https"))
  {
    OpenInBrowser(url);
    return;
  }
  if (IsLocalHelp(url))
  {
    m_browser->setSource(url);
    return;
  }
  // A page of the help folder that is not there is named by its place in the help, not by a
  // path of the machine the installation happens to sit on.
  const QString file = url.isLocalFile() ? QDir::cleanPath(url.toLocalFile()) : QString();
  // A missing file has no canonical path, so its cleaned path is compared with both spellings of
  // the folder: the home page is built from the configured one, relative topics from the canonical
  // one.
  if (!file.isEmpty() && (file.startsWith(m_helpFolder) || file.startsWith(m_helpRoot)))
  {
    const QString inHelp = QDir(file.startsWith(m_helpFolder) ? m_helpFolder : m_helpRoot).relativeFilePath(file);
    const QString where = Text(kTextWouldBeHere).replace(QStringLiteral("%s"), inHelp);
    if (manual.isEmpty())
      ShowNotice(Text(kTextPageMissing), {where});
    else
      ShowNotice(ManualTitle(manual), {Text(kTextManualMissing), where});
    return;
  }
  ShowNotice(manual.isEmpty() ? QString() : ManualTitle(manual),
             {Text(kTextNotOpened).replace(QStringLiteral("%s"), url.toString())});
}

QString TFrameHelp::ManualTitle(const QString& manual)
{
  return Text(kTextManualTitle).replace(QStringLiteral("%s"), manual);
}

// Title and paragraphs are escaped, so addresses and captions containing "<" or "&" appear as
// plain text.
void TFrameHelp::ShowNotice(const QString& title, const QStringList& paragraphs)
{
  QString html;
  if (!title.isEmpty())
    html += QStringLiteral("<h3>%1</h3>").arg(title.toHtmlEscaped());
  for (const QString& paragraph : paragraphs)
    html += QStringLiteral("<p>%1</p>").arg(paragraph.toHtmlEscaped());
  m_browser->setHtml(html);
}

void TFrameHelp::LinkClicked(const QUrl& url)
{
  Navigate(m_browser->source().resolved(url));
}

QUrl TFrameHelp::CurrentPage() const
{
  return m_browser->source();
}

void TFrameHelp::ShowHome()
{
  Navigate(m_homePage);
}

// A relative topic is appended to the help root, which already ends in a slash. Any other topic
// must be a full address; without a scheme it ends in the "not opened" notice.
void TFrameHelp::ShowTopic(const std::string& topic, bool relative)
{
  if (topic.empty())
  {
    ShowHome();
    return;
  }
  const QString text = QString::fromStdString(topic);
  if (relative)
    Navigate(QUrl(QStringLiteral("file://") + m_helpRoot + text));
  else
    Navigate(QUrl(text));
}

QString TFrameHelp::ZoomCaption() const
{
  return Text(1105) + QStringLiteral(" (") + QString::number(std::lround(m_zoom * 100)) + QStringLiteral("%)");
}

// With a base of 10 points and a font of 13 the zoom becomes 1.3, and the next step up gives 1.5.
// A font sized in pixels reports -1 points, and the zoom then stays as it was.
void TFrameHelp::ReadBrowserZoom()
{
  // Ctrl+wheel zooms the browser by its font; the menu's steps go on from there.
  if (m_baseFontSize > 0.0)
    m_zoom = m_browser->font().pointSizeF() / m_baseFontSize;
}

// Computed from the base size rather than the current font, so repeated steps do not compound. The
// floor is 4 points: base 10 at zoom 0.2 would be 2 and becomes 4.
void TFrameHelp::ApplyZoom()
{
  QFont font = m_browser->font();
  font.setPointSizeF(std::max(4.0, m_baseFontSize * m_zoom));
  m_browser->setFont(font);
  RequestLeastWidth();
  m_zoomMenu->setTitle(ZoomCaption());
}

void TFrameHelp::ZoomUp()
{
  m_zoom += 0.2;
  ApplyZoom();
}

void TFrameHelp::ZoomDown()
{
  // The browser's lower limit: text stays readable.
  m_zoom = std::max(0.2, m_zoom - 0.2);
  ApplyZoom();
}

void TFrameHelp::ZoomDefault()
{
  m_zoom = 1.0;
  ApplyZoom();
}

void TFrameHelp::ShowAbout()
{
  TFormAbout about(this);
  about.exec();
}

// The two texts are joined as they stand, so any slash between them must be part of one. The
// caption travels along so that a notice from Navigate can name the manual.
void TFrameHelp::OpenDeviceManual(const QString& caption, int baseId, int pageId)
{
  const QString base = Text(baseId);
  if (base.isEmpty())
  {
    // Without its address there is no manual to show: say so rather than show the start page.
    m_firstPage->stop();
    ShowNotice(ManualTitle(caption), {Text(kTextManualMissing), Text(kTextManualNoAddress)});
    return;
  }
  Navigate(QUrl(base + Text(pageId)), caption);
}
