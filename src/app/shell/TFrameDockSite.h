#pragma once
// The docking area of one navigation page: nine dock panels (ids 0..8) in a QMainWindow used as
// a dock site. When the page becomes active its registered windows go into the panels with
// their ids and the page's saved layout decides where the panels are; when it is left the
// layout is saved per user and every window leaves its panel. The first window that hides its
// header is the page's document and fills the site's centre.
//
// Layout files: "DefaultLayout" + the frame's name + ".dck" in the user's preset folder, else
// the installation's default in the machine preset folder. A file that cannot be read falls
// back to the default with a message and never leaves a broken window.
//
// Without a layout, and for a panel that no saved layout has seen with a window yet, each panel
// takes its default place: the tool panels share one tab group at the bottom and one at the
// right, so they never have to fit side by side; the terminal and the object browser wait
// there, closed, until the user opens them. Every window sits in a scroll area of its panel: a
// small screen scrolls a window instead of letting panels overlap.
//
// Auto-hide: the pin in a panel's header collapses the panel to a tab at the site's edge where
// it was docked; a click on the tab slides it out over the site, a click elsewhere or Escape
// slides it in again, and the pin docks it back. A slid-in panel's window is closed like one on
// a background tab. The layout file keeps which panels are collapsed, to which edge, and how
// wide they slide out.

#include <QDockWidget>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

#include <string>
#include <vector>

#include "CDockSiteShare.h"

class QAbstractButton;
class QBoxLayout;
class QMainWindow;
class QScrollArea;
class QTabBar;
class QToolButton;
#include "TFormDockable.h"

// eDockSiteMode
enum eDockSiteMode : int
{
  eDockSiteFree = 0,      // every place offered
  eDockSiteDocument = 1,  // nothing at the left or top edge, nothing beside the document
  eDockSiteLocked = 2,    // panels cannot be moved
};

class TDockPanel final : public QDockWidget
{
  Q_OBJECT

public:
  TDockPanel(QMainWindow* site, int id);
  ~TDockPanel() override;

  void SetForm(TFormDockable* form);
  void ReleaseForm();
  bool HasForm() const { return m_form != nullptr; }
  // The scroll area that holds the window; null without a window.
  QScrollArea* GetScrollArea() const { return m_scroll; }
  TFormDockable* GetForm() const { return m_form; }
  int GetId() const { return m_id; }
  // The width its header takes (the buttons; the title gives way).
  int HeaderLeastWidth() const;
  // The hosted window is meant to be shown (its own visibility, whatever its panel's).
  bool IsFormVisible() const;
  bool FormHidesHeader() const;
  bool GetWasVisible() const { return m_wasVisible; }
  void SetWasVisible(bool value) { m_wasVisible = value; }
  void SetPanelAndFormVisible(bool visible);
  void ShowOrCloseForm(bool show);

  // The site edge the panel is collapsed to; NoDockWidgetArea while it is not auto-hidden.
  Qt::DockWidgetArea GetAutoHideArea() const { return m_autoHideArea; }
  bool IsAutoHidden() const { return m_autoHideArea != Qt::NoDockWidgetArea; }
  void SetAutoHideArea(Qt::DockWidgetArea area);
  // The header's pin: collapses the panel to its edge, or docks a collapsed one back.
  QToolButton* GetPinButton() const { return m_pinButton; }

  // Set by the site: the pin was clicked; a collapsed panel is being shown (by its tab or by
  // whoever shows its window) and needs its place; Escape or the close button of a collapsed
  // panel.
  std::function<void(TDockPanel*)> OnPinClicked;
  std::function<void(TDockPanel*)> OnAutoHideShow;
  std::function<void(TDockPanel*)> OnAutoHideSlideIn;
  std::function<void(TDockPanel*)> OnAutoHideClose;
  // The hosted window's layout changed: its hints may be others now.
  std::function<void(TDockPanel*)> OnFormLayoutChanged;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  void DropScrollArea();
  void BuildHeader();
  void UpdateHeader();

  const int m_id;
  QPointer<TFormDockable> m_form;  // never owned
  QScrollArea* m_scroll = nullptr;  // child; holds m_form
  bool m_formFilled = false;        // the window's own background setting, given back on release
  bool m_wasVisible = false;
  Qt::DockWidgetArea m_autoHideArea = Qt::NoDockWidgetArea;
  QWidget* m_header = nullptr;  // child; the title bar with pin, float and close
  QToolButton* m_pinButton = nullptr;
  QToolButton* m_floatButton = nullptr;
  QToolButton* m_closeButton = nullptr;
  QDockWidget::DockWidgetFeatures m_dockedFeatures;  // given back when docked again
};

class TFrameDockSite final : public QWidget
{
  Q_OBJECT

public:
  TFrameDockSite(QWidget* owner, int mode);
  ~TFrameDockSite() override;

  // The page's windows in registration order; a window whose panel is taken stays undocked.
  void DockWindows(const std::vector<TFormDockable*>& windows);
  void ReleaseWindows();
  void UndockWindow(TFormDockable* window);

  void SaveLayout();
  // True when a layout file was applied.
  bool LoadLayout();
  std::string GetLayoutFileName() const;
  int GetMode() const { return m_mode; }
  QMainWindow* GetSite() const { return m_site; }
  TDockPanel* GetPanel(int id) const;
  // The last layout problem shown to the user (empty when none).
  const QString& GetLastLayoutError() const { return m_lastLayoutError; }

  // Collapses a docked panel to a tab at its edge, or docks a collapsed one back where it was.
  void SetAutoHide(TDockPanel* panel, bool autoHide);
  // Slides a collapsed panel out over the site (its window opens) or the open one in again.
  void SlideOut(TDockPanel* panel);
  void SlideIn();
  TDockPanel* GetSlidOutPanel() const { return m_slidOut; }
  // The tab of a collapsed panel that hosts a window; null otherwise.
  QAbstractButton* GetAutoHideTab(int id) const;
  // The width the shown docked windows need side by side: the document what it needs to be
  // read, the right group what its window would like, the others their least (a pane beside the
  // site leaves it that much when it opens); with `least`, every window at its least (what a
  // pane the user widens leaves it).
  int GetNeededWidth(bool least = false) const { return NeededWidth(true, least); }

protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool ApplyLayout(const std::string& path);
  void WriteLayoutFile(const std::string& path);
  void SetPlaceholder();
  void KeepRightGroupShare();
  void LookAgainAtShare();
  void WatchSeparatorDrag(QEvent* event);
  // The least sizes the site's layout keeps for its shown windows, from their hints.
  void UpdateLeastSizes();
  void RequestLeastSizes();
  // The front window of a dock area's group; null when none is shown there.
  TDockPanel* FrontPanel(Qt::DockWidgetArea area) const;
  // Without the right group: what the windows beside it need.
  int NeededWidth(bool withRightGroup, bool least = false) const;
  int SeparatorWidth() const;
  // The tab bar of the panel's group; null when it stands alone.
  QTabBar* TabBarOf(const TDockPanel* panel) const;
  bool HasDocument() const;
  void PlaceDocument();
  // The panel's place while no layout says otherwise: its area, as a tab of its group.
  void PutInDefaultPlace(TDockPanel* panel);
  // Shows the hosted windows of the panels that follow the defaults; front tabs as designed.
  void ShowDefaultPanels(const std::vector<TDockPanel*>& panels);
  void BringFrontTabsForward();
  // A floating panel saved on another screen arrangement comes back onto a screen.
  void KeepFloatingPanelsOnScreen();
  bool IsKnown(int id) const { return (m_known & (1u << id)) != 0; }
  void UpdatePanels();
  void RequestUpdatePanels();
  void ReportLayoutError(const QString& text);
  // Collapses without asking where: the edge and slide-out size are given (a saved layout).
  void PinPanel(TDockPanel* panel, Qt::DockWidgetArea area, int size);
  // Back into the site at its edge; shown only when asked.
  void UnpinPanel(TDockPanel* panel, bool show);
  void UpdateAutoHideTabs();
  void UpdateTabChecks();
  QRect SlideOutGeometry(const TDockPanel* panel) const;
  // A collapsed panel is being shown: over the site at its edge, sliding in from there.
  void PlaceSlidOut(TDockPanel* panel);
  void ForgetSlidOut();
  // Beside the page's document the right group gives way when the site cannot give both the
  // document what it needs to be read and the group its least: its windows collapse to tabs at
  // the right edge, from which they slide out whole over the page; they dock back where they
  // were once there is room again. The user's own pins and the saved layout know nothing of it.
  void GiveTheDocumentItsRoom();
  void CollapseRightGroupForRoom(int least, int wish);
  // `closing`: a panel the user closes meanwhile, docked back but not shown.
  void DockRoomCollapsed(TDockPanel* closing = nullptr);
  bool IsRoomCollapsed(const TDockPanel* panel) const { return (m_roomCollapsed & (1u << panel->GetId())) != 0; }

  QMainWindow* m_site;                // child widget
  QWidget* m_placeholder;             // the centre while the page has no document
  std::vector<TDockPanel*> m_panels;  // ids 0..8, children of m_site
  std::vector<TDockPanel*> m_frontTabs;  // default front tabs, picked once the site is laid out
  std::vector<TDockPanel*> m_floatingLater;  // floating panels waiting for the main window to show
  const int m_mode;
  const int m_number;  // in the frame's name
  std::string m_layoutFolder;
  bool m_updatePending = false;
  bool m_layoutUnsaved = true;
  bool m_sharePending = false;  // a second look at the right group once the site has laid out
  bool m_leastPending = false;  // the least sizes, once a window has laid itself out anew
  CDockSiteShare m_share;       // the right group's width: its asks and the user's drags
  bool m_applying = false;
  // Panels that a saved layout has seen with a window (bit per id): their place is the user's.
  uint32_t m_known = 0;
  QString m_lastLayoutError;
  // The edge bars with the tabs of collapsed panels, by edge: left, right, top, bottom.
  std::array<QWidget*, 4> m_autoHideBars{};
  std::array<int, 9> m_autoHideSize{};  // how far each collapsed panel slides out, by id
  TDockPanel* m_slidOut = nullptr;      // the collapsed panel now open over the site
  // The right group's panels collapsed for the document's room (bit per id), their tab groups
  // in id order with the one that was in front, and what the group needs at its least and
  // would like. `m_roomRefused`: the user docked such a panel back, so the group stays docked
  // until the windows are docked anew.
  uint32_t m_roomCollapsed = 0;
  std::vector<std::vector<TDockPanel*>> m_roomGroups;
  std::vector<TDockPanel*> m_roomFronts;
  int m_roomLeast = 0;
  int m_roomWish = 0;
  bool m_roomRefused = false;
  int m_roomChanges = 0;  // collapses and dockings for room since the site's last resize
};
