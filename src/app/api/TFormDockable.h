#pragma once
// The base of every window that lives in a page's docking area: the dock panel id (0..8) that
// hosts it, its navigation page (ePageId, 0 = every page) and whether its panel hides the
// header (the page's main document). Fixed at construction. The window never docks itself:
// it is registered with IGUI::AddWindow and the page's dock site hosts it.
//
// Panel ids: 0 configuration overview, 1 program editor, 2 maintenance window, 3 terminal,
// 4 object browser, 5 trace, 6 device state, 7 controller parameters, 8 cockpit.

#include <QPointer>
#include <QWidget>

class QDockWidget;

class __attribute__((visibility("default"))) TFormDockable : public QWidget
{
  Q_OBJECT

public:
  // owner: who the window belongs to while no panel hosts it (it is deleted with its owner).
  TFormDockable(QWidget* owner, int panelId, int page = 0, bool hideHeader = false);

  int GetPanelId() const { return m_panelId; }
  int GetPage() const { return m_page; }
  bool GetHideHeader() const { return m_hideHeader; }
  QWidget* GetOwner() const { return m_owner; }

private:
  const int m_panelId;
  const int m_page;
  const bool m_hideHeader;
  QPointer<QWidget> m_owner;
};

// Shows and focuses a dockable window wherever it is: its closed dock panel is opened in its
// place and brought to the front of its tab group, a panel that has no place in the layout
// floats at (100, 100) with the window's size, a window without a panel is shown as a
// top-level window of its owner (never as a piece inside the owner). The focus goes to the
// window's first control that takes it.
void ShowDockableForm(QWidget* form);
// Whether the user can see the window: its dock panel's visibility when it is docked, else
// its own.
bool IsDockableFormVisible(const QWidget* form);
// The dock panel that hosts the window; null when none does.
QDockWidget* DockableFormPanel(const QWidget* form);
