#pragma once
// The four task pages: one header item per page in the main window's header bar and one card per
// page below it, each card holding the page's dock site. Windows register once (IGUI::AddWindow)
// and are handed to the dock site of every page they belong to when that page is selected.

#include <QIcon>
#include <QWidget>

#include <functional>
#include <vector>

#include "ePageId.h"

class QLabel;
class QHBoxLayout;
class QStackedWidget;
class TFormDockable;
class TFrameDockSite;

class TFrameNavHeaderItem final : public QWidget
{
  Q_OBJECT

public:
  explicit TFrameNavHeaderItem(QWidget* owner);

  void SetCaption(const QString& caption);
  QString GetCaption() const;
  void SetIcon(const QIcon& icon);
  void SetSelected(bool value);
  void SetEnabled(bool value);
  bool IsSelected() const { return m_selected; }
  bool IsItemEnabled() const { return m_enabled; }
  int CaptionWidth() const;
  // The colour of the state bar, for the look and the tests.
  QColor StateColour() const;

signals:
  void clicked(TFrameNavHeaderItem* item);

protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  void Fire();

  QLabel* m_icon;
  QLabel* m_caption;
  QColor m_background;
  QColor m_bar;
  bool m_selected = false;
  bool m_enabled = true;
};

class TFrameNavigation final : public QWidget
{
  Q_OBJECT

public:
  using TPageIcons = std::function<QIcon(int imageIndex)>;
  TFrameNavigation(QWidget* owner, TPageIcons icons);
  ~TFrameNavigation() override;

  // The header strip; the main window moves it into its header bar.
  QWidget* GetHeader() const { return m_header; }

  void AddPage(const QString& caption, ePageId page, int imageIndex, int disabledImageIndex, int dockSiteMode);
  ePageId GetActivePage() const;
  void SetActivePage(ePageId page);
  void RefreshPage();
  void AddWindow(TFormDockable* window);
  void RemoveWindow(TFormDockable* window);
  // Disabled pages say why in their tool tips, when a reason is given.
  void SetEnabled(bool enabled, const QString& why = {});
  bool IsNavigationEnabled() const { return m_enabled; }
  void SetOnPageChanged(std::function<void(ePageId)> callback) { m_onPageChanged = std::move(callback); }

  // For the tests and the main window: the page entries in the order added.
  int PageCount() const { return static_cast<int>(m_pages.size()); }
  TFrameNavHeaderItem* GetHeaderItem(int position) const { return m_pages.at(position).Item; }
  TFrameDockSite* GetDockSite(int position) const { return m_pages.at(position).Site; }
  QWidget* GetActiveCard() const;

private:
  struct SPage
  {
    TFrameNavHeaderItem* Item = nullptr;
    QWidget* Card = nullptr;
    TFrameDockSite* Site = nullptr;
    ePageId Page = ePageCommissioning;
    bool Selected = false;
    int ImageIndex = -1;
    int DisabledImageIndex = -1;
  };

  void SelectItem(TFrameNavHeaderItem* item);
  void ShowPageWindows(SPage& page);
  void HeaderItemClicked(TFrameNavHeaderItem* item);

  TPageIcons m_icons;
  QWidget* m_header;
  QHBoxLayout* m_headerLayout;
  QStackedWidget* m_cards;
  std::vector<SPage> m_pages;
  std::vector<TFormDockable*> m_windows;  // registration order; not owned
  bool m_enabled = true;
  std::function<void(ePageId)> m_onPageChanged;
  int m_widestCaption = 0;
};
