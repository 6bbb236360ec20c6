#pragma once
// The help pane: the program's local manual below the machine HTML folder, with a tool bar
// (home page, zoom, device manuals, about box). Navigation stays inside the local help folder;
// https links open in the user's browser; nothing else is followed. A page or device manual
// that is not installed is named in the pane, with where it would be.

#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <string>

class QMenu;
class QTextBrowser;
class QTextDocument;
class QToolBar;
class QTimer;

class TFrameHelp final : public QWidget
{
  Q_OBJECT

public:
  explicit TFrameHelp(QWidget* owner);

  // The tool bar; the main window shows it in the side pane's header.
  QToolBar* GetToolBar() const { return m_toolBar; }
  QTextBrowser* GetBrowser() const { return m_browser; }

  void ShowHome();
  // An empty topic shows the home page; relative: below the machine HTML folder, else an address
  // as it stands (only local help pages and https are followed).
  void ShowTopic(const std::string& topic, bool relative);

  double GetZoomFactor() const { return m_zoom; }
  QString ZoomCaption() const;
  void ZoomUp();
  void ZoomDown();
  void ZoomDefault();
  const QUrl& GetHomePage() const { return m_homePage; }
  // Opens the support-file dialog; the menu entry is there while it is set.
  std::function<void()> OnSupportFile;
  // The page shown last, for the tests.
  QUrl CurrentPage() const;
  // Whether the address may be shown in the pane: a local page below the help folder.
  bool IsLocalHelp(const QUrl& url) const;
  // A help address with a "#t=Topics%2F..." fragment names the topic page inside the manual.
  static QUrl ResolveTopic(const QUrl& url);
  // The width of the document's widest word as laid out (its margins included).
  static int WidestWordWidth(const QTextDocument& document);

private:
  // `manual` names the device manual the address belongs to, for the notice when it is missing.
  void Navigate(const QUrl& url, const QString& manual = QString());
  void LinkClicked(const QUrl& url);
  void ReadBrowserZoom();
  void ApplyZoom();
  void ShowAbout();
  void OpenDeviceManual(const QString& caption, int baseId, int pageId);
  static QString ManualTitle(const QString& manual);
  // A page of our own in the pane: a title and paragraphs of plain text.
  void ShowNotice(const QString& title, const QStringList& paragraphs);
  // The pane's least width follows the page shown: its widest word stays whole.
  void RequestLeastWidth();
  void UpdateLeastWidth();

  QToolBar* m_toolBar;
  QTextBrowser* m_browser;
  QMenu* m_zoomMenu;
  QTimer* m_firstPage;
  QUrl m_homePage;
  QString m_helpRoot;    // canonical machine HTML folder, with '/'
  QString m_helpFolder;  // the same folder as configured, with '/'
  double m_zoom = 1.0;
  double m_baseFontSize = 0.0;
  bool m_leastPending = false;
};
