/*
 * Drives the assembled program as a user would, with mouse and keys sent to its real windows, and
 * gives the tests a fixture that starts, fills and cleans up a workbench. Free helpers find a
 * visible widget by its text or object name, wait for it with the event loop running, and click it
 * through its window. A modal dialog may hold up the click that opens it, so a CModalHandler must
 * exist before that click and answers from a timer inside the dialog's loop. The fixture's larger
 * steps, such as adding a virtual drive, are chains of these helpers.
 */
#include "AssembledProgram.h"

#include <QToolBar>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "RegIniFile.h"
#include "Settings.h"

namespace assembled {

namespace {

// Drops the mnemonic marks, so that "&Nein" is found as "Nein".
QString Plain(QString text)
{
  return text.remove(QLatin1Char('&'));
}

bool Usable(const QWidget* widget)
{
  return widget && widget->isVisible() && widget->isEnabled();
}

}  // namespace

// Asks done() before the first wait and once more after the time is up, so a condition that comes
// true in the last pause still counts. done() may run many times and has to bear that; callers use
// it to fetch a pointer anew in each round.
bool WaitFor(const std::function<bool()>& done, int ms)
{
  QElapsedTimer clock;
  clock.start();
  while (!done())
  {
    if (clock.elapsed() > ms)
      return done();
    QTest::qWait(10);
  }
  return true;
}


QAbstractButton* ButtonNamed(QWidget* root, const QString& text)
{
  return FindVisible<QAbstractButton>(root, [&](QAbstractButton* b) {
    return Plain(b->text()) == text || b->toolTip() == text;
  });
}

// Also returns a button that is itself hidden, as long as its bar is visible: that is how
// ClickToolBarItem learns that an item has moved behind the extension button. Returns null if no
// visible bar has the item.
QToolButton* ToolBarItem(QWidget* root, const QString& text)
{
  for (QToolBar* bar : root->findChildren<QToolBar*>())
  {
    if (!bar->isVisible())
      continue;
    for (QToolButton* button : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
      if (Plain(button->text()) == text || button->toolTip() == text)
        return button;
  }
  return nullptr;
}

void ClickToolBarItem(QWidget* root, const QString& text)
{
  QToolButton* item = ToolBarItem(root, text);
  ASSERT_NE(item, nullptr) << "no tool bar item " << text.toStdString();
  if (item->isVisible())
    return Click(item);
  // A bar too narrow for all its items keeps the rest in the menu of its "»" button.
  auto* more = qobject_cast<QToolButton*>(item->parentWidget()->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button")));
  ASSERT_TRUE(more && more->isVisible()) << text.toStdString() << " is neither shown nor behind the bar's \"»\"";
  // The menu runs its own loop until an item is picked.
  QTimer::singleShot(300, [text] { PickMenuItem(text); });
  Click(more);
}

QWidget* WidgetNamed(QWidget* root, const QString& objectName)
{
  return FindVisible<QWidget>(root, [&](QWidget* w) { return w->objectName() == objectName; });
}

// The fatal checks leave this function only; the caller goes on with its next line. The same holds
// for the other helpers with ASSERT, which is why they return void.
void Click(QWidget* widget)
{
  ASSERT_NE(widget, nullptr);
  ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString() << " is hidden";
  ASSERT_TRUE(widget->isEnabled()) << widget->objectName().toStdString() << " is disabled";
  ClickAt(widget, widget->rect().center());
}

// The place is given in the widget's own coordinates and is turned into those of its window before
// the click.
void ClickAt(QWidget* widget, QPoint at, Qt::MouseButton button)
{
  ASSERT_NE(widget, nullptr);
  // Through the window, as the mouse comes: Qt finds the widget under the pointer itself, so a
  // widget that lets clicks through or lies under another one shows here. The pointer comes to
  // the place before it clicks, as a hand moves the mouse.
  // A place scrolled out of sight is scrolled to first, as a user would.
  for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(parent); area && area->widget() && area->widget()->isAncestorOf(widget))
    {
      // The walk goes on to the outermost parent, so nested scroll areas are scrolled from the
      // inside out. ensureVisible expects coordinates of the area's content, not of its viewport.
      const QPoint inArea = widget->mapTo(area->widget(), at);
      area->ensureVisible(inArea.x(), inArea.y());
    }
  QWidget* top = widget->window();
  QWindow* window = top->windowHandle();
  ASSERT_NE(window, nullptr);
  // Worked out after the scrolling, which moves the widget within its window.
  const QPoint inWindow = widget->mapTo(top, at);
  if (qEnvironmentVariableIsSet("KS_DEBUG_CLICKS"))
  {
    QWidget* hit = top->childAt(inWindow);
    std::fprintf(stderr, "click %s at %d,%d hits %s '%s'\n", widget->metaObject()->className(), inWindow.x(), inWindow.y(),
                 hit ? hit->metaObject()->className() : "-", hit ? hit->objectName().toUtf8().constData() : "");
  }
  QTest::mouseMove(window, inWindow);
  QTest::mouseClick(window, button, {}, inWindow);
}

// True once two readings in a row agree, at least 50 ms apart. With x at 300, 200 and 200 the
// third reading ends the wait. The start value of -1, -1 keeps the first reading from passing as
// still.
bool WaitUntilItStays(const std::function<QPoint()>& where, int ms)
{
  QPoint last(-1, -1);
  return WaitFor(
    [&] {
      const QPoint now = where();
      const bool still = now == last;
      last = now;
      QTest::qWait(50);
      return still;
    },
    ms);
}

// Looks for a button, a list entry and a label in the same round and then prefers them in that
// order. Text on a button is compared without its mnemonic mark, the other two must match exactly.
void ClickEntry(QWidget* root, const QString& text)
{
  QAbstractButton* button = nullptr;
  QListWidgetItem* found = nullptr;
  QListWidget* list = nullptr;
  QLabel* label = nullptr;
  // Panes slide in: wait for the entry to be there.
  WaitFor(
    [&] {
      button = ButtonNamed(root, text);
      list = FindVisible<QListWidget>(root, [&](QListWidget* l) {
        const QList<QListWidgetItem*> items = l->findItems(text, Qt::MatchExactly);
        if (items.isEmpty() || items.front()->isHidden())
          return false;
        // Remembered here because the list alone does not tell which of its items matched.
        found = items.front();
        return true;
      });
      // Rows of the panes are frames that carry their name on a label.
      label = FindVisible<QLabel>(root, [&](QLabel* l) { return l->text() == text; });
      return button || list || label;
    },
    3000);
  if (button)
    return Click(button);
  if (!list && label)
    return Click(label);
  ASSERT_NE(list, nullptr) << "nothing named \"" << text.toStdString() << "\" to click";
  // Scrolling comes first, as it moves the item whose place is then watched and clicked.
  list->scrollToItem(found);
  // A pane that slides in moves its tiles: the click waits until the tile stays where it is.
  WaitUntilItStays([&] { return list->viewport()->mapToGlobal(list->visualItemRect(found).center()); });
  ClickAt(list->viewport(), list->visualItemRect(found).center());
}

// The text must be an entry of the box. The keys go to the popup's list, so it has to be visible
// before Return is sent and gone again before the result is read.
void PickComboItem(QComboBox* combo, const QString& text)
{
  ASSERT_NE(combo, nullptr);
  const int index = combo->findText(text);
  ASSERT_GE(index, 0) << "no " << text.toStdString() << " in the list";
  Click(combo);
  QAbstractItemView* list = combo->view();
  ASSERT_TRUE(WaitFor([&] { return list->isVisible(); }));
  // Down the open list with the keys, as the popup ignores a click that comes too soon.
  list->setCurrentIndex(list->model()->index(index, combo->modelColumn()));
  QTest::keyClick(list, Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return !list->isVisible(); }));
  ASSERT_EQ(combo->currentText(), text);
}

// Null also when the open popup is something else, such as the list of a combo box.
QMenu* OpenMenu()
{
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Lists what a user could pick now: hidden and disabled entries and separators are left out. A
// null menu gives an empty list, so it can be used in failure messages.
QStringList MenuItems(QMenu* menu)
{
  QStringList items;
  if (menu)
    for (QAction* action : menu->actions())
      if (action->isVisible() && action->isEnabled() && !action->isSeparator())
        items << Plain(action->text());
  return items;
}

void PickMenuItem(const QString& text)
{
  ASSERT_TRUE(WaitFor([] { return OpenMenu() != nullptr; })) << "no menu opened";
  QMenu* menu = OpenMenu();
  // Searches all actions, not MenuItems(), so that a disabled entry is reported as disabled
  // instead of missing.
  for (QAction* action : menu->actions())
    if (Plain(action->text()) == text)
    {
      ASSERT_TRUE(action->isEnabled()) << text.toStdString() << " is disabled";
      ClickAt(menu, menu->actionGeometry(action).center());
      return;
    }
  FAIL() << "no menu item " << text.toStdString() << " in " << MenuItems(menu).join(", ").toStdString();
}

// Polls every 20 ms for a modal window and calls handle once for the first that fits. The timer
// also fires in the dialog's own loop, which is what lets a test answer a dialog while the call
// that opened it has not returned.
CModalHandler::CModalHandler(THandle handle, std::function<bool(QWidget*)> match)
{
  auto* timer = new QTimer;
  m_timer.reset(timer);
  // A modal window already open is not taken for the new one. This lets a handler made inside a
  // wizard wait for the wizard's own sub-dialog without a match function.
  QWidget* before = QApplication::activeModalWidget();
  std::shared_ptr<bool> handled = m_handled;
  QObject::connect(timer, &QTimer::timeout, timer, [timer, handled, before, handle, match] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == before || !modal->isVisible() || (match && !match(modal)))
      return;
    // Stopped before handle runs, because handle usually runs the event loop itself and the timer
    // would call it a second time. Handled() therefore turns true when the work begins, not when
    // it ends.
    timer->stop();
    *handled = true;
    handle(modal);
  });
  timer->start(20);
}

CModalHandler::~CModalHandler() = default;

// Create it before the action that brings up the box and keep the result until the box has been
// answered. The text is stored before the button is looked for, so it is there even if the button
// is not.
std::unique_ptr<CModalHandler> AnswerMessageBox(const QString& button, QString* text)
{
  return std::make_unique<CModalHandler>(
    [button, text](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (text)
        *text = box->text();
      QAbstractButton* answer = ButtonNamed(box, button);
      ASSERT_NE(answer, nullptr) << "no button " << button.toStdString() << " on \"" << box->text().toStdString() << "\"";
      Click(answer);
    },
    [](QWidget* modal) { return qobject_cast<QMessageBox*>(modal) != nullptr; });
}

// Goes down the children with two spaces per level, so depth 2 is indented by four. Hidden widgets
// are included and marked, since a failed search is often about them. Label texts are cut to 40
// characters.
std::string DescribeTree(QWidget* root, int depth)
{
  if (!root)
    return "(none)";
  std::string text = std::string(static_cast<size_t>(depth) * 2, ' ') + root->metaObject()->className() + " '" +
                     root->objectName().toStdString() + "'" + (root->isVisible() ? "" : " hidden");
  if (auto* button = qobject_cast<QAbstractButton*>(root))
    text += " \"" + button->text().toStdString() + "\"";
  if (auto* label = qobject_cast<QLabel*>(root))
    text += " \"" + label->text().left(40).toStdString() + "\"";
  text += "\n";
  for (QObject* child : root->children())
    if (auto* widget = qobject_cast<QWidget*>(child))
      text += DescribeTree(widget, depth + 1);
  return text;
}

// Does nothing unless KS_SCREENSHOT_DIR names a folder, so calls can stay in the tests.
void Screenshot(QWidget* window, const QString& name)
{
  const QString dir = qEnvironmentVariable("KS_SCREENSHOT_DIR");
  if (dir.isEmpty() || !window)
    return;
  QDir().mkpath(dir);
  window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void AssembledProgram::SetUp()
{
  // The application is set up once per process (AssembledEnv.cpp).
}

void AssembledProgram::TearDown()
{
  if (m_workbench && m_workbench->Window().isVisible())
  {
    // Whatever the test left unsaved: leave without saving.
    auto answer = AnswerMessageBox(QStringLiteral("Nein"));
    // close() may ask about unsaved work in a modal box and return only after the answer, so the
    // handler above has to be in place already.
    m_workbench->Window().close();
  }
  // The program goes before its files, so that they are not removed while it still works with
  // them.
  m_workbench.reset();
  ForgetProjectsAndLayouts();
}

void AssembledProgram::ForgetProjectsAndLayouts()
{
  // The tests of one process share its home: the next one meets neither this one's projects
  // (its "Linie 1" would be refused as taken, the last one opened again), nor its virtual
  // drives, nor the window layouts and the main window's panes it left. Only below the test's
  // own home.
  namespace fs = std::filesystem;
  const char* home = std::getenv("HOME");
  const hlp::settings::TSettingsPaths* paths = hlp::settings::GetPaths();
  if (home == nullptr || *home == '\0' || paths == nullptr)
    return;
  // Compares normalised paths, so "/home/t/../x" counts as "/home/x" and is refused. The added
  // slash keeps "/home/t2" from passing for "/home/t", and also keeps the home folder itself out.
  const auto inHome = [home](const std::string& path) {
    return !path.empty() && fs::path(path).lexically_normal().string().starts_with(fs::path(home).lexically_normal().string() + "/");
  };
  // Collects the entries before anything is deleted, as removing files during the walk would leave
  // it open what the iterator still sees. A folder that does not exist gives an empty list.
  const auto entries = [](const std::string& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      found.push_back(it->path());
    return found;
  };
  // Passed to the remove calls so that they do not throw: a file that cannot be deleted does not
  // stop the cleaning up.
  std::error_code ec;
  if (inHome(paths->ProjectPath))
  {
    hlp::settings::WriteString("Preset", "Project", "");
    platform::CRegIniFile(platform::eRootKey::CurrentUser, hlp::settings::kProductKey).EraseSection("MainForm");
    for (const fs::path& project : entries(paths->ProjectPath))
      fs::remove_all(project, ec);
  }
  if (inHome(paths->User.OfflineDevices))
  {
    for (const fs::path& device : entries(paths->User.OfflineDevices))
      fs::remove_all(device, ec);
  }
  if (inHome(paths->User.Preset))
  {
    for (const fs::path& file : entries(paths->User.Preset))
    {
      // Other files in the preset folder stay.
      if (file.extension() == ".dck")
        fs::remove(file, ec);
    }
  }
}

// An empty list of startup messages is part of a good start. The last check wants the whole frame,
// title bar included, on the screen, unless the window is maximised.
void AssembledProgram::Start(const std::vector<std::string>& args)
{
  m_workbench = std::make_unique<CWorkbench>(args);
  ASSERT_TRUE(m_workbench->IsBuilt());
  EXPECT_TRUE(m_workbench->StartupMessages().empty());
  const QRect screen = Main().screen()->availableGeometry();
  Main().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
  EXPECT_TRUE(screen.contains(Main().frameGeometry()) || Main().isMaximized());
}

// When the window refuses to close, the workbench is kept and TearDown deals with it. After true
// there is no workbench until Start is called again.
bool AssembledProgram::Quit()
{
  const bool closed = Main().close();
  if (closed)
    m_workbench.reset();
  return closed;
}

// Both handlers are made before the click, since the name dialog and the wizard may open within
// it. The first takes whatever modal window comes next; the second waits for the wizard by its
// object name, so it leaves the name dialog alone.
void AssembledProgram::NewProject(const QString& name)
{
  CModalHandler nameDialog([&](QWidget* dialog) {
    auto* edit = FindVisible<QLineEdit>(dialog);
    ASSERT_NE(edit, nullptr) << DescribeTree(dialog);
    edit->selectAll();
    QTest::keyClicks(edit, name);
    QTest::keyClick(edit, Qt::Key_Return);
    // A name refused (a project of that name exists, say) keeps the dialog open: fail, never
    // wait for ever.
    if (auto* open = qobject_cast<QDialog*>(dialog); open != nullptr && open->isVisible())
    {
      ADD_FAILURE() << "the project name " << name.toStdString() << " was refused: " << DescribeTree(dialog);
      open->reject();
    }
  });
  // The wizard follows a new project at once; here it is closed to add drives on request.
  CModalHandler wizard([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); },
                       [](QWidget* modal) { return modal->objectName() == QStringLiteral("FormWizConnection"); });
  ClickEntry(&Main(), QStringLiteral("Neues Projekt"));
  ASSERT_TRUE(WaitFor([&] { return nameDialog.Handled() && wizard.Handled(); }));
  // Handled() is already true while a dialog is still closing, so this waits until no modal window
  // is left.
  ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
}

// An empty name accepts any drive. The row is the parent of the label that carries the name.
QWidget* AssembledProgram::DriveRow(const QString& driveName)
{
  QLabel* label = FindVisible<QLabel>(&Main(), [&](QLabel* l) {
    return l->objectName() == QStringLiteral("LabelDriveName") && (driveName.isEmpty() || l->text() == driveName);
  });
  return label ? label->parentWidget() : nullptr;
}

void AssembledProgram::SaveDriveFromItsRow()
{
  QWidget* row = DriveRow();
  ASSERT_NE(row, nullptr);
  // Brings the pointer over the row without clicking; the save button is then waited for, as it
  // need not be visible before.
  QTest::mouseMove(row->window()->windowHandle(), row->mapTo(row->window(), row->rect().center()));
  QAbstractButton* save = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (save = ButtonNamed(row, QStringLiteral("Speichern"))) != nullptr; }))
    << DescribeTree(row);
  Click(save);
}

// Return opens the value editor for the view that has the focus, so the focus is set first and the
// handler is made before the key.
void AssembledProgram::EnterNewValue(QWidget* view, const QString& value)
{
  CModalHandler editor(
    [value](QWidget* dialog) {
      QLineEdit* edit = FindVisible<QLineEdit>(dialog);
      ASSERT_NE(edit, nullptr);
      edit->selectAll();
      QTest::keyClicks(edit, value);
      Click(ButtonNamed(dialog, QStringLiteral("OK")));
    },
    [](QWidget* modal) { return modal->objectName() == QStringLiteral("ValueEditorForm"); });
  view->setFocus();
  QTest::keyClick(view, Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return editor.Handled(); }));
}

// Runs the whole connection wizard inside one handler: choose V-USB, create the device in a second
// dialog, find its new row, tick it and take it over. The optional callback sees the wizard while
// the new drive is listed but not yet taken.
void AssembledProgram::AddVirtualDrive(const QString& deviceType, const std::function<void(QWidget*)>& listed)
{
  // Set at the very end of the handler. A failed ASSERT leaves just the lambda, and Handled() is
  // true from its start, so this flag is what shows that every step was reached.
  bool added = false;
  CModalHandler wizard(
    [&](QWidget* dialog) {
      auto* interfaces = FindVisible<QComboBox>(dialog);
      ASSERT_NE(interfaces, nullptr);
      const int vusb = interfaces->findText(QStringLiteral("V-USB"));
      ASSERT_GE(vusb, 0) << "no V-USB interface offered";
      // A first use without a USB device opens on the virtual drives and searches them at once,
      // with the interface box off until the search has ended.
      if (interfaces->currentText() != QStringLiteral("V-USB"))
        PickComboItem(interfaces, QStringLiteral("V-USB"));
      const bool offered = WaitFor([&] { return ButtonNamed(dialog, QStringLiteral("Hinzufügen")) != nullptr; });
      if (!offered)
      {
        QStringList seen;
        for (auto* b : dialog->findChildren<QAbstractButton*>())
          seen << b->text() + (b->isVisible() ? "" : "(hidden)");
        ADD_FAILURE() << "combo: " << interfaces->currentText().toStdString() << " buttons: " << seen.join(", ").toStdString();
      }
      ASSERT_TRUE(offered);

      // Made while the wizard is the active modal window, so the wizard is passed over and the
      // device dialog is the next one found.
      CModalHandler editor([&](QWidget* emu) {
        auto* types = FindVisible<QListWidget>(emu);
        ASSERT_NE(types, nullptr);
        const QList<QListWidgetItem*> found = types->findItems(deviceType, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << "no device type " << deviceType.toStdString();
        ClickAt(types->viewport(), types->visualItemRect(found.front()).center());
        Click(ButtonNamed(emu, QStringLiteral("OK")));
      });
      // The virtual drives made before (for other projects) are listed too: the new one is the
      // row that was not there.
      const auto rowTexts = [](QTreeWidget* tree) {
        QStringList rows;
        for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
        {
          QStringList columns;
          for (int c = 0; c < tree->columnCount(); ++c)
            columns << tree->topLevelItem(i)->text(c);
          rows << columns.join(QLatin1Char('|'));
        }
        return rows;
      };
      // Must be read before the click that adds the drive. With "A|1" before and "A|1", "B|2"
      // after, the row "B|2" is the new one, wherever it is sorted in.
      const QStringList before = rowTexts(FindVisible<QTreeWidget>(dialog));
      Click(ButtonNamed(dialog, QStringLiteral("Hinzufügen")));
      ASSERT_TRUE(WaitFor([&] { return editor.Handled(); }));

      auto* devices = FindVisible<QTreeWidget>(dialog);
      ASSERT_NE(devices, nullptr);
      ASSERT_TRUE(WaitFor([&] { return devices->topLevelItemCount() > before.size(); }));
      // Fallback for a new row whose texts equal those of an older one: the comparison below then
      // finds nothing and the last row is used.
      QTreeWidgetItem* item = devices->topLevelItem(devices->topLevelItemCount() - 1);
      const QStringList after = rowTexts(devices);
      for (int i = 0; i < after.size(); ++i)
        if (!before.contains(after[i]))
          item = devices->topLevelItem(i);
      // A drive the user has just added is meant to be taken over.
      EXPECT_EQ(item->checkState(0), Qt::Checked);
      // The failure is already recorded above; ticking the row by click and Space lets the rest of
      // the test go on with a drive.
      if (item->checkState(0) != Qt::Checked)
      {
        const QModelIndex first = devices->model()->index(devices->indexOfTopLevelItem(item), 0);
        ClickAt(devices->viewport(), devices->visualRect(first).center());
        QTest::keyClick(devices, Qt::Key_Space);
      }
      if (listed)
        listed(dialog);
      QAbstractButton* take = ButtonNamed(dialog, QStringLiteral("Übernehmen"));
      // Waits for the button to be enabled, not just shown. A null button is never usable and ends
      // in this failure too.
      ASSERT_TRUE(WaitFor([&] { return Usable(take); }));
      Click(take);
      added = true;
    },
    [](QWidget* modal) { return modal->objectName() == QStringLiteral("FormWizConnection"); });
  ClickEntry(&Main(), QStringLiteral("Antrieb hinzufügen"));
  ASSERT_TRUE(WaitFor([&] { return wizard.Handled(); }));
  ASSERT_TRUE(added);
  ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
}

// The order is fixed: a drive is added to an open project. DriveRow() without a name then waits
// for the row of any drive.
void AssembledProgram::StartWithADrive()
{
  Start();
  NewProject(QStringLiteral("Linie 1"));
  AddVirtualDrive(QStringLiteral("VX5-CO"));
  ASSERT_TRUE(WaitFor([&] { return DriveRow() != nullptr; }));
}

// Uses EXPECT because a function that returns a value cannot use ASSERT. After a timeout it
// returns null, which the callers have to check.
QTreeWidget* AssembledProgram::Overview()
{
  QTreeWidget* groups = nullptr;
  EXPECT_TRUE(WaitFor([&] {
    return (groups = qobject_cast<QTreeWidget*>(WidgetNamed(&Main(), QStringLiteral("TreeGroups")))) != nullptr;
  })) << DescribeTree(&Main());
  return groups;
}

// Searches the first column at all depths; of several rows with the same name the first is
// returned.
QTreeWidgetItem* AssembledProgram::OverviewRow(const QString& name)
{
  QTreeWidget* groups = Overview();
  if (!groups)
    return nullptr;
  const QList<QTreeWidgetItem*> found = groups->findItems(name, Qt::MatchExactly | Qt::MatchRecursive, 0);
  return found.isEmpty() ? nullptr : found.front();
}

void AssembledProgram::OpenItem(const QString& name)
{
  QTreeWidgetItem* row = nullptr;
  // The row is looked up anew in each round. The lambda that lists the rows there are runs only if
  // the wait has failed.
  ASSERT_TRUE(WaitFor([&] { return (row = OverviewRow(name)) != nullptr; })) << "no row " << name.toStdString() << [this] {
    std::string rows;
    if (QTreeWidget* groups = Overview())
      for (QTreeWidgetItemIterator it(groups); *it; ++it)
        rows += " | " + (*it)->text(0).toStdString();
    return rows;
  }();
  QTreeWidget* groups = row->treeWidget();
  groups->scrollToItem(row);
  ClickAt(groups->viewport(), groups->visualItemRect(row).center());
  ASSERT_TRUE(WaitFor([&] { return WidgetNamed(&Main(), QStringLiteral("PanelContent")) != nullptr; }));
}

// The tile is looked for after the click on Tools, and ClickEntry waits for it to slide in.
// Returns null, with a failure recorded, if the window does not show in time.
QWidget* AssembledProgram::OpenTool(const QString& tile, const QString& windowName)
{
  Click(ButtonNamed(&Main(), QStringLiteral("Tools")));
  ClickEntry(&Main(), tile);
  QWidget* window = nullptr;
  EXPECT_TRUE(WaitFor([&] { return (window = WidgetNamed(&Main(), windowName)) != nullptr; }))
    << windowName.toStdString() << " not shown";
  return window;
}

}  // namespace assembled
