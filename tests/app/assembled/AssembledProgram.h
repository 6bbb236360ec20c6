#pragma once
// The workbench put together as its main does (plug-ins from the installation, the process's
// fresh home), driven with real input events on the widgets a user sees.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HangGuard.h"
#include "SettleLayouts.h"
#include "TFormMain.h"
#include "Workbench.h"

namespace assembled {

// Runs events until `done` holds or `ms` have passed (by default the hang guard); the result
// of `done` at the end.
bool WaitFor(const std::function<bool()>& done, int ms = ks::test::kHangGuardMs);

// The visible, enabled widget of type T below `root` (every top-level window when null) that
// `match` accepts; null when none.
template <class T>
T* FindVisible(QWidget* root, const std::function<bool(T*)>& match = {})
{
  std::vector<QWidget*> roots;
  if (root)
    roots.push_back(root);
  else
    for (QWidget* top : QApplication::topLevelWidgets())
      roots.push_back(top);
  for (QWidget* r : roots)
  {
    if (!r->isVisible())
      continue;
    if (auto* self = qobject_cast<T*>(r); self && (!match || match(self)))
      return self;
    for (T* child : r->findChildren<T*>())
      if (child->isVisible() && (!match || match(child)))
        return child;
  }
  return nullptr;
}

// A visible button whose text (without '&' marks) or tool tip is `text`.
QAbstractButton* ButtonNamed(QWidget* root, const QString& text);
// The tool bar button with that text or tool tip, shown or kept in the bar's overflow; null when
// there is none.
QToolButton* ToolBarItem(QWidget* root, const QString& text);
// Clicks it, through the menu of the bar's "»" button when the bar keeps it there.
void ClickToolBarItem(QWidget* root, const QString& text);
// A visible widget with that object name.
QWidget* WidgetNamed(QWidget* root, const QString& objectName);

// A left click in the middle of the widget, as the mouse gives it; fails the test when the
// widget is not visible and enabled.
void Click(QWidget* widget);
// A click at a place of the widget, given to its window as the mouse gives it.
void ClickAt(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton);
// Clicks the visible button, or list entry, with that text.
void ClickEntry(QWidget* root, const QString& text);
// Waits until the point (a control's place on the screen) has stopped moving.
bool WaitUntilItStays(const std::function<QPoint()>& where, int ms = 3000);
// Opens the combo box's list with a click and picks that entry.
void PickComboItem(QComboBox* combo, const QString& text);
// Picks the item with that text (without '&' marks) from the open pop-up menu, by mouse.
void PickMenuItem(const QString& text);
// The open pop-up menu; null when none is open.
QMenu* OpenMenu();
// Texts of the visible, enabled items of a menu (without '&' marks).
QStringList MenuItems(QMenu* menu);

// Runs `handle` on the next modal window that opens (a dialog or message box) and that
// `match` accepts, while the caller goes on to open it. The handler runs inside the
// window's own event loop, as a user would act in it.
class CModalHandler
{
public:
  using THandle = std::function<void(QWidget*)>;
  CModalHandler(THandle handle, std::function<bool(QWidget*)> match = {});
  ~CModalHandler();
  bool Handled() const { return *m_handled; }

private:
  std::shared_ptr<bool> m_handled = std::make_shared<bool>(false);
  std::unique_ptr<QObject> m_timer;
};
// Accepts the next message box with the button of that text, remembering the box's text.
std::unique_ptr<CModalHandler> AnswerMessageBox(const QString& button, QString* text = nullptr);

// The widget tree below root, one line a widget, for failure messages.
std::string DescribeTree(QWidget* root, int depth = 0);

// Saves a picture of the window when KS_SCREENSHOT_DIR is set.
void Screenshot(QWidget* window, const QString& name);

class AssembledProgram : public ::testing::Test
{
protected:
  void SetUp() override;
  void TearDown() override;

  // Builds the workbench as the program's main does and shows it; again after Quit for a
  // restart.
  void Start(const std::vector<std::string>& args = {});
  // Closes the main window as its close box does; true when it closed.
  bool Quit();
  TFormMain& Main() { return m_workbench->Window(); }

  // Steps of the first-use road.
  void NewProject(const QString& name);
  // Adds one emulated drive of that device type through the connection wizard; `listed` sees
  // the wizard once the new drive is listed, before it is taken over.
  void AddVirtualDrive(const QString& deviceType, const std::function<void(QWidget*)>& listed = {});
  // The drive row of the project pane that shows this name; null when none.
  QWidget* DriveRow(const QString& driveName = {});
  // A new project with one virtual VX5-CO, its row shown.
  void StartWithADrive();

  // The configuration overview's list of groups and their items, and one item's row.
  QTreeWidget* Overview();
  QTreeWidgetItem* OverviewRow(const QString& name);
  // Opens an item's page from the overview's list, as a click on its row does.
  void OpenItem(const QString& name);
  // The drive row's save button, shown while the pointer is over the row.
  void SaveDriveFromItsRow();
  // Opens a tool of the tools pane by its tile and gives its window, docked in the main window.
  QWidget* OpenTool(const QString& tile, const QString& windowName);
  // Enter on the object browser's selected row, the value typed into its editor and OK.
  void EnterNewValue(QWidget* view, const QString& value);

private:
  // Removes the projects and the window layouts the test left in the process's home.
  static void ForgetProjectsAndLayouts();
  std::unique_ptr<CWorkbench> m_workbench;
};

}  // namespace assembled
