/*
 * Drives the whole program through its windows as a user would, with clicks, keys and menus, and
 * checks what the pages, the overview and the title show afterwards. Most roads start with one
 * emulated drive, pick a motor on its page, apply, save, and then quit and start again, so that
 * the values checked at the end come from what was stored and not from what the page still held.
 * Windows, menus and drive answers arrive through the event loop, so steps are polled with
 * WaitFor() instead of being read once. Widget pointers fetched before Quit() are not used after
 * the next Start(); they are looked up again. Handlers for modal dialogs are armed before the step
 * that opens the dialog.
 */
#include "AssembledProgram.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "FileDialogInput.h"

namespace assembled {
namespace {

// Steps shared by several roads. The helpers return void because ASSERT_ macros need that. A
// failed ASSERT_ leaves only the helper, so a caller that must not go on has to wrap the call in
// ASSERT_NO_FATAL_FAILURE.
class ProjectRoad : public AssembledProgram
{
protected:
  // Picks a product from the page's catalogue drop-down: opened with a click, its group opened
  // with the arrow key, the product clicked.
  void PickProduct(const QString& product)
  {
    auto* box = qobject_cast<QComboBox*>(WidgetNamed(&Main(), QStringLiteral("ComboBoxProduct")));
    ASSERT_NE(box, nullptr);
    Click(box);
    QTreeWidget* tree = nullptr;
    QTreeWidgetItem* node = nullptr;
    // The drop-down's tree lives in a popup window of its own, hence the search from no parent.
    // The test on window() leaves out trees inside the main window, such as the overview. The item
    // is searched for again on each poll, so a tree that is filled late is handled too.
    ASSERT_TRUE(WaitFor([&] {
      tree = FindVisible<QTreeWidget>(nullptr, [&](QTreeWidget* t) { return t->window() != &Main(); });
      if (!tree)
        return false;
      // Recursive, as a product may sit below a group. Only column 0 is compared, and the whole
      // text has to match: "2250B024" would not find "2250B024BX4".
      const QList<QTreeWidgetItem*> found = tree->findItems(product, Qt::MatchExactly | Qt::MatchRecursive, 0);
      node = found.isEmpty() ? nullptr : found.front();
      return node != nullptr;
    })) << "no product " << product.toStdString();
    // A product at the top level has no parent and can be clicked directly; so can one whose group
    // is already open.
    if (QTreeWidgetItem* group = node->parent(); group && !group->isExpanded())
    {
      // The click makes the group the current item, which is the one the arrow key then expands.
      ClickAt(tree->viewport(), tree->visualItemRect(group).center());
      QTest::keyClick(tree, Qt::Key_Right);
      ASSERT_TRUE(group->isExpanded());
    }
    // visualItemRect() is in viewport coordinates, so an item scrolled out of sight would give a
    // point outside the viewport and the click would miss it.
    tree->scrollToItem(node);
    ClickAt(tree->viewport(), tree->visualItemRect(node).center());
    // The next click is meant for the main window, so the popup has to be gone first.
    ASSERT_TRUE(WaitFor([&] { return !tree->isVisible(); }));
  }

  // Picks an entry of the drive's context menu in the project pane.
  void FromDriveMenu(const QString& item)
  {
    QWidget* row = DriveRow();
    ASSERT_NE(row, nullptr);
    ClickAt(row, row->rect().center(), Qt::RightButton);
    ASSERT_TRUE(WaitFor([] { return OpenMenu() != nullptr; })) << "no drive menu";
    // Checked before picking, so that a missing entry fails here with the list of those the menu
    // does have.
    ASSERT_TRUE(MenuItems(OpenMenu()).contains(item)) << MenuItems(OpenMenu()).join(", ").toStdString();
    PickMenuItem(item);
    // A menu still open would be taken for the next one by a caller that opens another.
    ASSERT_TRUE(WaitFor([] { return OpenMenu() == nullptr; }));
  }
};

TEST_F(ProjectRoad, AnAppliedAndSavedSettingIsThereAfterARestart)
{
  StartWithADrive();
  OpenItem(QStringLiteral("Motor"));
  PickProduct(QStringLiteral("2057B024B"));
  // A brushless motor commutates from its Hall sensors: switched on on their page.
  QWidget* sensors = WidgetNamed(&Main(), QStringLiteral("FrameCfgSensor"));
  ASSERT_NE(sensors, nullptr) << DescribeTree(WidgetNamed(&Main(), QStringLiteral("PanelContent")));
  auto* sensorsOn = qobject_cast<QAbstractButton*>(WidgetNamed(sensors, QStringLiteral("ToggleSwitch1")));
  ASSERT_NE(sensorsOn, nullptr);
  // A click flips the switch, so it is clicked only when off; a page that already offers the
  // sensors switched on would otherwise lose them.
  if (!sensorsOn->isChecked())
    Click(sensorsOn);
  QAbstractButton* apply = ButtonNamed(&Main(), QStringLiteral("Übernehmen"));
  // The button is looked up once and only its enabled state is polled. On a timeout the hint's
  // tooltip goes into the message.
  ASSERT_TRUE(WaitFor([&] { return apply && apply->isEnabled(); }))
    << WidgetNamed(&Main(), QStringLiteral("LabelHint"))->toolTip().toStdString();
  Click(apply);
  // Applying has its own, explicit limit instead of WaitFor()'s default. The label's presence is
  // the sign of success; the failed apply further down checks that it is absent.
  ASSERT_TRUE(WaitFor([&] { return WidgetNamed(&Main(), QStringLiteral("LabelApplied")) != nullptr; }, 30000))
    << DescribeTree(WidgetNamed(&Main(), QStringLiteral("FrameHintBar")));
  Screenshot(&Main(), QStringLiteral("motor-applied"));
  SaveDriveFromItsRow();

  // Saved: quitting asks nothing, and the next start reads the motor back from the drive.
  ASSERT_TRUE(Quit());
  Start();
  ASSERT_TRUE(WaitFor([&] { return DriveRow() != nullptr; }));
  // What the drive's plug-ins made while the project was reopened waits for its page: nothing
  // shows as a stray piece over the main window's header.
  QWidget* header = WidgetNamed(&Main(), QStringLiteral("PanelHeader"));
  ASSERT_NE(header, nullptr);
  // findChildren() goes through all levels but does not return the main window itself.
  for (QWidget* w : Main().findChildren<QWidget*>())
  {
    // Mapped into the main window's coordinates, since widgets at different depths have positions
    // relative to different parents.
    const QRect place(w->mapTo(&Main(), QPoint(0, 0)), w->size());
    // Hidden widgets, windows of their own and whatever lies clear of the header cannot be stray
    // pieces over it.
    if (!w->isVisible() || w->isWindow() || !place.intersects(header->geometry()))
      continue;
    // Allowed over the header are the header, its direct parent and everything inside it. EXPECT_
    // instead of ASSERT_ lets one run report each stray widget with its class, name and place.
    EXPECT_TRUE(w == header->parentWidget() || w == header || header->isAncestorOf(w))
      << w->metaObject()->className() << " " << w->objectName().toStdString() << " at " << place.x() << "," << place.y();
  }
  // The overview shows what the drive holds, and so does the motor's page.
  QTreeWidgetItem* motor = nullptr;
  // The row is fetched again on each poll and kept in motor, so the message can tell a missing row
  // from one with a wrong product.
  EXPECT_TRUE(WaitFor([&] { return (motor = OverviewRow(QStringLiteral("Motor"))) && motor->text(1) == QStringLiteral("2057B024B"); }))
    << (motor ? motor->text(1).toStdString() : "no motor row");
  OpenItem(QStringLiteral("Motor"));
  QComboBox* product = nullptr;
  // Same pattern as above, this time for the page: the box may exist before its text is filled
  // from the drive.
  EXPECT_TRUE(WaitFor([&] {
    product = qobject_cast<QComboBox*>(WidgetNamed(&Main(), QStringLiteral("ComboBoxProduct")));
    return product && product->currentText() == QStringLiteral("2057B024B");
  })) << (product ? product->currentText().toStdString() : "no product box");
}

// Every item of the overview opens its page on the emulated drive; a current limit typed on its
// page is applied, saved and shown again from the drive after a restart.
TEST_F(ProjectRoad, EveryItemOpensItsPageAndALimitIsReadBackAfterARestart)
{
  StartWithADrive();
  // A drive system first: without a motor the overview lists no further items.
  OpenItem(QStringLiteral("Motor"));
  PickProduct(QStringLiteral("2057B024B"));
  QWidget* sensors = WidgetNamed(&Main(), QStringLiteral("FrameCfgSensor"));
  ASSERT_NE(sensors, nullptr);
  auto* sensorsOn = qobject_cast<QAbstractButton*>(WidgetNamed(sensors, QStringLiteral("ToggleSwitch1")));
  ASSERT_NE(sensorsOn, nullptr);
  if (!sensorsOn->isChecked())
    Click(sensorsOn);
  // This pointer serves twice: for the motor here and for the current limit after the loop over
  // the pages.
  QAbstractButton* apply = ButtonNamed(&Main(), QStringLiteral("Übernehmen"));
  ASSERT_TRUE(WaitFor([&] { return apply && apply->isEnabled(); }));
  Click(apply);
  ASSERT_TRUE(WaitFor([&] { return WidgetNamed(&Main(), QStringLiteral("LabelApplied")) != nullptr; }, 30000));
  Click(ButtonNamed(&Main(), QStringLiteral("Fertig")));

  // Pairs an item's text in the overview with the object name of the page it must open. The item
  // texts hold umlauts and are read as UTF-8; the object names are plain ASCII, so Latin-1 does
  // for them.
  const struct {
    const char* Item;
    const char* Page;
  } items[] = {{"Lastübertragung", "FrameCfgLoadTransmission"}, {"Lastseitiger Encoder", "FrameCfgExtEncoder"},
               {"Einheiten", "FrameCfgUnits"},
               {"Thermischer Schutz", "FrameCfgThermal"},
               {"Überspannungsschutz", "FrameCfgOverVoltage"},
               {"Maximale Geschwindigkeit", "FrameCfgMaxVelocity"},
               {"Schalter", "FrameCfgNegativeLimitSwitch"},
               {"Software-Positionsgrenzen", "FrameCfgPosLimits"},
               {"Betriebsart", "FrameCfgOpmode"},
               {"I/Os", "FrameCfgIO"},
               {"Diagnose", "FrameCfgErrorHandling"}};
  // Each round opens one page and closes it again through "ButtonDone". That button is looked up
  // by object name because its caption differs between pages.
  for (const auto& i : items) {
    // Names the item in each failure of this round; the line number alone would not tell which one
    // it was.
    SCOPED_TRACE(i.Item);
    QTreeWidgetItem* row = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (row = OverviewRow(QString::fromUtf8(i.Item))) != nullptr; }));
    EXPECT_FALSE(row->text(2).contains(QStringLiteral("Wird hier nicht bearbeitet.")));
    OpenItem(QString::fromUtf8(i.Item));
    QWidget* page = nullptr;
    // Only an EXPECT_, so page can be null from here on; the code below covers that with -1.
    EXPECT_TRUE(WaitFor([&] { return (page = WidgetNamed(&Main(), QString::fromLatin1(i.Page))) != nullptr; }))
      << DescribeTree(WidgetNamed(&Main(), QStringLiteral("PanelContent")));
    // The clicked item's page comes into view and stays there once the pages have their heights:
    // at the top, or whole where the group ends below it.
    auto* content = qobject_cast<QScrollArea*>(WidgetNamed(&Main(), QStringLiteral("ScrollBoxContent")));
    ASSERT_NE(content, nullptr);
    // True when the page starts exactly at the top, however tall it is, or lies whole within the
    // viewport. With a viewport 600 high, a page at 200 that is 300 high ends at 500 and passes;
    // at 400 it ends at 700 and fails. A page scrolled past the top has a negative position and
    // fails, as does a missing page with its -1.
    const auto inView = [&] {
      const int top = page ? page->mapTo(content->viewport(), QPoint(0, 0)).y() : -1;
      return top == 0 || (top > 0 && top + page->height() <= content->viewport()->height());
    };
    EXPECT_TRUE(WaitFor(inView));
    // WaitFor() returns at the first moment the page is in view. The pause and the second check
    // catch a later layout pass that moves it away again.
    QTest::qWait(300);
    EXPECT_TRUE(inView()) << (page ? page->mapTo(content->viewport(), QPoint(0, 0)).y() : -1);
    Screenshot(&Main(), QStringLiteral("page-") + QString::fromLatin1(i.Page));
    // "Abbrechen" where the page filled in a default the drive lacked (a limit of 0).
    Click(WidgetNamed(&Main(), QStringLiteral("ButtonDone")));
  }

  OpenItem(QStringLiteral("Maximaler Strom"));
  auto* current = qobject_cast<QAbstractSpinBox*>(WidgetNamed(&Main(), QStringLiteral("NumberBoxCurrent")));
  ASSERT_NE(current, nullptr);
  Click(current);
  // The typed digits have to replace the value shown; without the selection they would be inserted
  // into it.
  current->selectAll();
  QTest::keyClicks(current, QStringLiteral("150"));
  // Return ends the editing, so the spin box takes the typed text over as its value.
  QTest::keyClick(current, Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return apply->isEnabled(); }));
  Click(apply);
  ASSERT_TRUE(WaitFor([&] { return WidgetNamed(&Main(), QStringLiteral("LabelApplied")) != nullptr; }, 30000))
    << DescribeTree(WidgetNamed(&Main(), QStringLiteral("FrameHintBar")));
  Click(ButtonNamed(&Main(), QStringLiteral("Fertig")));
  SaveDriveFromItsRow();

  // The drive menu offers the program files for export (none yet: the item is there, not usable).
  QWidget* row = DriveRow();
  // The pointer is put on the row before its button is looked for. This overload of mouseMove()
  // takes the native window, so the row's centre is mapped into window coordinates first.
  QTest::mouseMove(row->window()->windowHandle(), row->mapTo(row->window(), row->rect().center()));
  QAbstractButton* more = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (more = ButtonNamed(row, QStringLiteral("Weitere Optionen"))) != nullptr; }));
  Click(more);
  ASSERT_TRUE(WaitFor([] { return OpenMenu() != nullptr; }));
  bool offered = false;
  // Reads the actions themselves, and only their visibility and text: an entry that is shown but
  // disabled counts as offered.
  for (QAction* action : OpenMenu()->actions())
    offered = offered || (action->isVisible() && action->text() == QStringLiteral("Programmdateien exportieren"));
  EXPECT_TRUE(offered) << MenuItems(OpenMenu()).join(", ").toStdString();
  // Escape closes the menu without choosing anything.
  QTest::keyClick(OpenMenu(), Qt::Key_Escape);
  ASSERT_TRUE(WaitFor([] { return OpenMenu() == nullptr; }));

  ASSERT_TRUE(Quit());
  Start();
  ASSERT_TRUE(WaitFor([&] { return DriveRow() != nullptr; }));
  QTreeWidgetItem* limit = nullptr;
  // The overview shows the limit with its unit, so the 150 typed above must come back as "150 %".
  EXPECT_TRUE(WaitFor([&] {
    return (limit = OverviewRow(QStringLiteral("Maximaler Strom"))) && limit->text(1) == QStringLiteral("150 %");
  })) << (limit ? limit->text(1).toStdString() : "no row");
}

// The Hall sensors of a catalogue motor, applied with it, are read back from the drive after a
// restart: with and without the encoder beside them, saved from the drive row or when quitting.
TEST_F(ProjectRoad, TheHallSensorsAppliedWithTheMotorAreThereAfterARestart)
{
  // One drive goes through all rounds, so each round begins with what the one before it saved. The
  // order of the table matters for that reason.
  StartWithADrive();
  // The first three rounds use the same motor. The first picks it, the second finds it already set
  // and only sees to it that the encoder is off, and the third switches the encoder on and leaves
  // the saving to the question at quitting.
  const struct {
    const char* Motor;
    int Encoder;  // -1 as the page offers it
    bool SaveWhenQuitting;
  } rounds[] = {{"2057B024B", -1, false}, {"2057B024B", 0, false}, {"2057B024B", 1, true},
                {"2250B024BX4", -1, false}, {"3268B024BX4 IE3", -1, false}, {"4490B048BX4 ET", -1, false},
                {"3274B048BP4", -1, true}};
  for (const auto& round : rounds)
  {
    SCOPED_TRACE(std::string(round.Motor) + " encoder " + std::to_string(round.Encoder));
    OpenItem(QStringLiteral("Motor"));
    auto* product = qobject_cast<QComboBox*>(WidgetNamed(&Main(), QStringLiteral("ComboBoxProduct")));
    ASSERT_NE(product, nullptr);
    // Whether this round changes anything: then "Übernehmen" must come, however slow the machine.
    bool changed = false;
    if (product->currentText() != QString::fromUtf8(round.Motor))
    {
      PickProduct(QString::fromUtf8(round.Motor));
      changed = true;
    }
    QWidget* sensors = WidgetNamed(&Main(), QStringLiteral("FrameCfgSensor"));
    // Kept as a flag because the pointer belongs to the page before the restart. It decides
    // further down whether there are Hall sensors to check at all.
    const bool hall = sensors != nullptr;
    if (hall)
    {
      auto* sensorsOn = qobject_cast<QAbstractButton*>(WidgetNamed(sensors, QStringLiteral("ToggleSwitch1")));
      ASSERT_NE(sensorsOn, nullptr);
      if (!sensorsOn->isChecked())
      {
        Click(sensorsOn);
        changed = true;
      }
      auto* form = qobject_cast<QComboBox*>(WidgetNamed(sensors, QStringLiteral("ComboBoxSensorType")));
      ASSERT_NE(form, nullptr);
      if (form->currentText() != QStringLiteral("Digital"))
      {
        PickComboItem(form, QStringLiteral("Digital"));
        changed = true;
      }
    }
    // -1 leaves the encoder alone, and a motor whose page has no encoder frame is passed over.
    if (QWidget* encoder = WidgetNamed(&Main(), QStringLiteral("FrameCfgEncoder")); encoder && round.Encoder >= 0)
    {
      auto* encoderOn = qobject_cast<QAbstractButton*>(WidgetNamed(encoder, QStringLiteral("ToggleSwitch1")));
      ASSERT_NE(encoderOn, nullptr);
      // Clicks only when the switch differs from the wanted state. With Encoder 0 and the switch
      // on, true != false clicks it off; with Encoder 1 and the switch on, true != true is false
      // and it stays.
      if (encoderOn->isChecked() != (round.Encoder == 1))
      {
        Click(encoderOn);
        changed = true;
      }
    }
    QAbstractButton* apply = ButtonNamed(&Main(), QStringLiteral("Übernehmen"));
    // The check below looks at the button only once. Without this wait a slow machine could find
    // it still disabled, skip the apply and fail after the restart for the wrong reason.
    if (changed)
    {
      ASSERT_TRUE(WaitFor([&] { return apply && apply->isEnabled(); }));
    }
    // Not tied to changed: a page that offers something to apply without a click from this round
    // is applied as well.
    if (apply && apply->isEnabled())
    {
      Click(apply);
      ASSERT_TRUE(WaitFor([&] { return WidgetNamed(&Main(), QStringLiteral("LabelApplied")) != nullptr; }, 30000))
        << DescribeTree(WidgetNamed(&Main(), QStringLiteral("FrameHintBar")));
    }
    Click(ButtonNamed(&Main(), QStringLiteral("Fertig")));
    QString question;
    if (round.SaveWhenQuitting)
    {
      // Armed before Quit(), because the question appears while Quit() is running and has to be
      // answered from there.
      auto yes = AnswerMessageBox(QStringLiteral("Ja"), &question);
      ASSERT_TRUE(Quit());
    }
    else
    {
      SaveDriveFromItsRow();
      // After saving no question is expected. Should one come all the same, "Abbrechen" answers
      // it, so the program stays open, Quit() fails and the message shows the question instead of
      // the test hanging on the box.
      auto unexpected = AnswerMessageBox(QStringLiteral("Abbrechen"), &question);
      ASSERT_TRUE(Quit()) << question.toStdString();
    }

    Start();
    ASSERT_TRUE(WaitFor([&] { return DriveRow() != nullptr; }));
    // Without a sensor frame the restart itself was the check, and no page is open that would need
    // closing before the next round.
    if (!hall)
      continue;
    QTreeWidgetItem* row = nullptr;
    EXPECT_TRUE(WaitFor([&] {
      return (row = OverviewRow(QStringLiteral("Hallsensoren"))) && row->text(1) == QStringLiteral("Digital");
    })) << (row ? row->text(1).toStdString() : "no Hall sensor row");
    // The overview row and the page are checked separately, as each shows the sensors in its own
    // place.
    OpenItem(QStringLiteral("Motor"));
    sensors = WidgetNamed(&Main(), QStringLiteral("FrameCfgSensor"));
    ASSERT_NE(sensors, nullptr);
    auto* sensorsOn = qobject_cast<QAbstractButton*>(WidgetNamed(sensors, QStringLiteral("ToggleSwitch1")));
    ASSERT_NE(sensorsOn, nullptr);
    EXPECT_TRUE(sensorsOn->isChecked());
    auto* form = qobject_cast<QComboBox*>(WidgetNamed(sensors, QStringLiteral("ComboBoxSensorType")));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->currentText(), QStringLiteral("Digital"));
    // Closes the page so that the next round starts from the overview again.
    Click(ButtonNamed(&Main(), QStringLiteral("Fertig")));
  }
}

// The Hall sensors of a catalogue motor, applied with it and saved, come with the project through
// an export and an import as a new project: the imported project's drive shows them.
TEST_F(ProjectRoad, TheHallSensorsAppliedWithTheMotorComeThroughAProjectExportAndImport)
{
  StartWithADrive();
  OpenItem(QStringLiteral("Motor"));
  PickProduct(QStringLiteral("2057B024B"));
  QWidget* sensors = WidgetNamed(&Main(), QStringLiteral("FrameCfgSensor"));
  ASSERT_NE(sensors, nullptr) << DescribeTree(WidgetNamed(&Main(), QStringLiteral("PanelContent")));
  auto* sensorsOn = qobject_cast<QAbstractButton*>(WidgetNamed(sensors, QStringLiteral("ToggleSwitch1")));
  ASSERT_NE(sensorsOn, nullptr);
  if (!sensorsOn->isChecked())
    Click(sensorsOn);
  auto* form = qobject_cast<QComboBox*>(WidgetNamed(sensors, QStringLiteral("ComboBoxSensorType")));
  ASSERT_NE(form, nullptr);
  if (form->currentText() != QStringLiteral("Digital"))
    PickComboItem(form, QStringLiteral("Digital"));
  QAbstractButton* apply = ButtonNamed(&Main(), QStringLiteral("Übernehmen"));
  ASSERT_TRUE(WaitFor([&] { return apply && apply->isEnabled(); }));
  Click(apply);
  ASSERT_TRUE(WaitFor([&] { return WidgetNamed(&Main(), QStringLiteral("LabelApplied")) != nullptr; }, 30000))
    << DescribeTree(WidgetNamed(&Main(), QStringLiteral("FrameHintBar")));
  Click(ButtonNamed(&Main(), QStringLiteral("Fertig")));
  // Saved before the export, so that no change is left pending on the drive when the project is
  // written.
  SaveDriveFromItsRow();

  // Removes its folder when it goes out of scope, so it has to stand outside the two blocks: the
  // export writes the archive and the import reads it.
  QTemporaryDir dir;
  // The imported project takes its name from the file: "Hall-Import.kpr" gives "Hall-Import",
  // which is the entry clicked and the title awaited further down.
  const QString archive = dir.filePath(QStringLiteral("Hall-Import.kpr"));
  {
    // The second function limits this handler to file dialogs, so the closing message box is left
    // to the handler below. Both have to be in place before the export starts.
    CModalHandler file([&](QWidget* dialog) { ASSERT_TRUE(EnterFileName(qobject_cast<QFileDialog*>(dialog), archive)); },
                       [](QWidget* modal) { return qobject_cast<QFileDialog*>(modal) != nullptr; });
    QString said;
    auto done = AnswerMessageBox(QStringLiteral("OK"), &said);
    // The entry "Exportieren" of the open project's menu.
    auto* exportProject = Main().findChild<QAction*>(QStringLiteral("ActionProjectExport"));
    ASSERT_NE(exportProject, nullptr);
    // Triggered from the event loop, not called directly: the action opens modal dialogs, and a
    // direct call might not return before they close. This way the test is already waiting below
    // when they appear.
    QTimer::singleShot(0, exportProject, &QAction::trigger);
    // Both handlers must have had their dialog, and no modal window may be left, before the block
    // ends and takes the handlers with it.
    ASSERT_TRUE(WaitFor([&] { return file.Handled() && done->Handled() && QApplication::activeModalWidget() == nullptr; }));
    ASSERT_TRUE(QFile::exists(archive)) << said.toStdString();
  }
  {
    // A fresh handler for the second file dialog; the one for the export ended with its block.
    CModalHandler file([&](QWidget* dialog) { ASSERT_TRUE(EnterFileName(qobject_cast<QFileDialog*>(dialog), archive)); },
                       [](QWidget* modal) { return qobject_cast<QFileDialog*>(modal) != nullptr; });
    ClickEntry(&Main(), QStringLiteral("Meine Projekte"));
    // The entry "Projekt importieren" of the projects' menu.
    auto* importProject = Main().findChild<QAction*>(QStringLiteral("MenuImportProject"));
    ASSERT_NE(importProject, nullptr);
    QTimer::singleShot(0, importProject, &QAction::trigger);
    ASSERT_TRUE(WaitFor([&] { return file.Handled() && QApplication::activeModalWidget() == nullptr; }));
  }
  ClickEntry(&Main(), QStringLiteral("Hall-Import"));
  // The title is awaited first: until it changes, a drive row found could still be that of the
  // exported project.
  ASSERT_TRUE(WaitFor([&] { return Main().windowTitle().startsWith(QStringLiteral("Hall-Import")); }))
    << Main().windowTitle().toStdString();
  ASSERT_TRUE(WaitFor([&] { return DriveRow() != nullptr; }));
  QTreeWidgetItem* row = nullptr;
  EXPECT_TRUE(WaitFor([&] {
    return (row = OverviewRow(QStringLiteral("Hallsensoren"))) && row->text(1) == QStringLiteral("Digital");
  })) << (row ? row->text(1).toStdString() : "no Hall sensor row");
  OpenItem(QStringLiteral("Motor"));
  // The pointers from before the export belong to the other project's page, so each is fetched
  // again.
  sensors = WidgetNamed(&Main(), QStringLiteral("FrameCfgSensor"));
  ASSERT_NE(sensors, nullptr) << DescribeTree(WidgetNamed(&Main(), QStringLiteral("PanelContent")));
  sensorsOn = qobject_cast<QAbstractButton*>(WidgetNamed(sensors, QStringLiteral("ToggleSwitch1")));
  ASSERT_NE(sensorsOn, nullptr);
  EXPECT_TRUE(sensorsOn->isChecked());
  form = qobject_cast<QComboBox*>(WidgetNamed(sensors, QStringLiteral("ComboBoxSensorType")));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->currentText(), QStringLiteral("Digital"));
  Click(ButtonNamed(&Main(), QStringLiteral("Fertig")));
}

// The System group applied on a drive without a motor: the failure says why, not only that.
TEST_F(ProjectRoad, TheSystemGroupWithoutAMotorSaysWhyItsApplyFailed)
{
  StartWithADrive();
  OpenItem(QStringLiteral("System"));
  auto* ambient = qobject_cast<QAbstractSpinBox*>(WidgetNamed(&Main(), QStringLiteral("NumberBoxAmbient")));
  ASSERT_NE(ambient, nullptr);
  Click(ambient);
  ambient->selectAll();
  // The edit is there to give the group something to apply; the road is about the failure that
  // follows.
  QTest::keyClicks(ambient, QStringLiteral("41"));
  QTest::keyClick(ambient, Qt::Key_Return);
  QAbstractButton* apply = ButtonNamed(&Main(), QStringLiteral("Übernehmen"));
  ASSERT_TRUE(WaitFor([&] { return apply && apply->isEnabled(); }));
  Click(apply);
  QString said;
  // The reason is in the hint's tooltip. It is copied into said on each poll, so a timeout reports
  // the last text seen.
  EXPECT_TRUE(WaitFor([&] {
    QWidget* hint = WidgetNamed(&Main(), QStringLiteral("LabelHint"));
    said = hint ? hint->toolTip() : QString();
    return said.contains(QStringLiteral("Es ist kein Motor eingestellt"));
  }, 30000)) << said.toStdString();
  // The line break is part of the comparison: the general sentence has to stand on a line of its
  // own, with the reason after it.
  EXPECT_TRUE(said.startsWith(QStringLiteral("Bei der Konfiguration der Reglerparameter ist ein Fehler aufgetreten.\n"))) << said.toStdString();
  EXPECT_EQ(WidgetNamed(&Main(), QStringLiteral("LabelApplied")), nullptr);
  Screenshot(&Main(), QStringLiteral("system-without-motor"));
}

TEST_F(ProjectRoad, QuittingWithAChangeNotAppliedAsks)
{
  StartWithADrive();
  OpenItem(QStringLiteral("Motor"));
  PickProduct(QStringLiteral("2057B024B"));
  QString question;
  auto cancel = AnswerMessageBox(QStringLiteral("Abbrechen"), &question);
  // Closes the window directly because it is meant to stay open. close() returns false when the
  // window refuses, which is what "Abbrechen" must bring about.
  EXPECT_FALSE(Main().close());
  // Without this, a window that refused to close without asking would pass the check above.
  EXPECT_TRUE(cancel->Handled());
  // What is unsaved: the project by its name and the drive whose settings are not saved.
  EXPECT_EQ(question, QStringLiteral("Im Projekt „Linie 1“ sind die Einstellungen von „Antrieb 1“ nicht gespeichert.\n\n"
                                     "Änderungen speichern?"));
  EXPECT_TRUE(Main().isVisible());
}

// The main window's title names the open project, and follows a new, an opened and a renamed one.
TEST_F(ProjectRoad, TheWindowTitleNamesTheOpenProject)
{
  Start();
  NewProject(QStringLiteral("Titel A"));
  // Compared as UTF-8 strings, so a failure prints the title readably, dash included. There is no
  // wait here: the title has to be right as soon as NewProject() returns.
  EXPECT_EQ(Main().windowTitle().toStdString(), "Titel A — Kinetra Studio 7");
  NewProject(QStringLiteral("Titel B"));
  EXPECT_EQ(Main().windowTitle().toStdString(), "Titel B — Kinetra Studio 7");
  ClickEntry(&Main(), QStringLiteral("Meine Projekte"));
  ClickEntry(&Main(), QStringLiteral("Titel A"));
  // Opening by a click on an entry may finish later, so here the title is polled.
  EXPECT_TRUE(WaitFor([&] { return Main().windowTitle() == QStringLiteral("Titel A — Kinetra Studio 7"); }))
    << Main().windowTitle().toStdString();

  // The project's menu shows once the project has a drive.
  AddVirtualDrive(QStringLiteral("VX5-CO"));
  // No filter is given, as the dialog for the new name is the only modal window expected. The old
  // name is selected first so that typing replaces it, and Return confirms.
  CModalHandler name([](QWidget* dialog) {
    auto* edit = FindVisible<QLineEdit>(dialog);
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Titel C"));
    QTest::keyClick(edit, Qt::Key_Return);
  });
  QAbstractButton* more = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (more = ButtonNamed(&Main(), QStringLiteral("Weitere Optionen"))) != nullptr; }));
  // Queued before the click, so the entry is picked even if the click does not return until the
  // menu closes. The 300 ms give the menu time to open.
  QTimer::singleShot(300, [] { PickMenuItem(QStringLiteral("Umbenennen")); });
  Click(more);
  ASSERT_TRUE(WaitFor([&] { return name.Handled() && QApplication::activeModalWidget() == nullptr; }));
  EXPECT_TRUE(WaitFor([&] { return Main().windowTitle() == QStringLiteral("Titel C — Kinetra Studio 7"); }))
    << Main().windowTitle().toStdString();

  // After a restart the reopened project names the window again.
  ASSERT_TRUE(Quit());
  Start();
  EXPECT_TRUE(WaitFor([&] { return Main().windowTitle() == QStringLiteral("Titel C — Kinetra Studio 7"); }))
    << Main().windowTitle().toStdString();
}

TEST_F(ProjectRoad, AProjectOpenedFromMyProjectsShowsItsDrives)
{
  StartWithADrive();
  NewProject(QStringLiteral("Linie 2"));
  // The new project must start empty. Only then does the row found at the end prove that the drive
  // came back with its own project.
  EXPECT_EQ(DriveRow(), nullptr);
  ClickEntry(&Main(), QStringLiteral("Meine Projekte"));
  ClickEntry(&Main(), QStringLiteral("Linie 1"));
  EXPECT_TRUE(WaitFor([&] { return DriveRow() != nullptr; }));
}

TEST_F(ProjectRoad, TheRowButtonsOpenTheirMenus)
{
  StartWithADrive();
  QWidget* row = DriveRow();
  ASSERT_NE(row, nullptr);
  QTest::mouseMove(row->window()->windowHandle(), row->mapTo(row->window(), row->rect().center()));
  // The program button shows only while a program is loaded; a fresh drive has none.
  QAbstractButton* more = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (more = ButtonNamed(row, QStringLiteral("Weitere Optionen"))) != nullptr; }))
    << DescribeTree(row);
  Click(more);
  ASSERT_TRUE(WaitFor([] { return OpenMenu() != nullptr; }));
  EXPECT_FALSE(MenuItems(OpenMenu()).isEmpty());
  QTest::keyClick(OpenMenu(), Qt::Key_Escape);
  ASSERT_TRUE(WaitFor([] { return OpenMenu() == nullptr; }));
  // The pointer goes back onto the row after its menu has closed, as before the first button.
  QTest::mouseMove(row->window()->windowHandle(), row->mapTo(row->window(), row->rect().center()));
  // The power button's menu holds the power stage and the CiA 402 commands. A virtual drive
  // switches no power stage on: it says so before anything is sent.
  Click(ButtonNamed(row, QStringLiteral("Endstufe und Zustandsmaschinen")));
  QString refusal;
  // Armed before the entry is picked, since the refusal is a modal box that follows from the pick.
  auto box = AnswerMessageBox(QStringLiteral("OK"), &refusal);
  PickMenuItem(QStringLiteral("Endstufe einschalten"));
  ASSERT_TRUE(WaitFor([&] { return OpenMenu() == nullptr && box->Handled(); }));
  EXPECT_TRUE(refusal.startsWith(QStringLiteral("Ein virtueller Antrieb simuliert keine Bewegung"))) << refusal.toStdString();
  QTest::mouseMove(row->window()->windowHandle(), row->mapTo(row->window(), row->rect().center()));
  Click(ButtonNamed(row, QStringLiteral("Endstufe und Zustandsmaschinen")));
  // This entry opens a submenu, which OpenMenu() then has to return: "Shutdown" is looked for
  // among its entries.
  PickMenuItem(QStringLiteral("Device Control"));
  EXPECT_TRUE(WaitFor([] { return MenuItems(OpenMenu()).contains(QStringLiteral("Shutdown")); }))
    << MenuItems(OpenMenu()).join(", ").toStdString();
  // Escape may close just one level, so it is repeated until neither the submenu nor its parent is
  // left.
  while (OpenMenu())
    QTest::keyClick(OpenMenu(), Qt::Key_Escape);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_NE(DriveRow(), nullptr);
}

// "Verbindung trennen" in the drive's menu while the maintenance page shows: the page drops the
// error bits it read, offers neither the firmware update nor the factory settings and says why;
// "Verbindung wiederherstellen" brings all back.
TEST_F(ProjectRoad, TheMaintenancePageFollowsADisconnect)
{
  StartWithADrive();
  QLabel* area = FindVisible<QLabel>(&Main(), [](QLabel* l) { return l->text() == QStringLiteral("Wartung"); });
  ASSERT_NE(area, nullptr);
  Click(area);
  QWidget* page = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (page = WidgetNamed(&Main(), QStringLiteral("FormMaintenance"))) != nullptr; }));
  // Both buttons are held across the disconnect and the reconnect: the page is expected to disable
  // and enable the same widgets, not to build new ones.
  QAbstractButton* firmware = ButtonNamed(page, QStringLiteral("Firmware aktualisieren"));
  QAbstractButton* factory = ButtonNamed(page, QStringLiteral("Werkseinstellung wiederherstellen"));
  ASSERT_NE(firmware, nullptr) << DescribeTree(page);
  ASSERT_NE(factory, nullptr);
  EXPECT_TRUE(firmware->isEnabled());
  EXPECT_TRUE(factory->isEnabled());
  EXPECT_EQ(WidgetNamed(page, QStringLiteral("LabelNotConnected")), nullptr);

  // The register's bits, as the drive gave them.
  auto* link = qobject_cast<QLabel*>(WidgetNamed(page, QStringLiteral("LinkLabelShowDetails")));
  ASSERT_NE(link, nullptr) << DescribeTree(page);
  // Aims at the middle of the text, not of the label. In a label 300 wide whose text needs 80, x
  // is 40, while the label's centre at 150 would lie beside the link.
  ClickAt(link, QPoint(link->sizeHint().width() / 2, link->height() / 2));
  QTreeWidget* details = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    return (details = qobject_cast<QTreeWidget*>(WidgetNamed(page, QStringLiteral("ListViewErrorDetails")))) != nullptr;
  }));
  // Counts the entries that carry an icon in column 0. The groups at the top level are not
  // counted, only their children, so groups with three and two marked children give 5.
  const auto bitsShown = [&] {
    int shown = 0;
    for (int g = 0; g < details->topLevelItemCount(); ++g)
      for (int i = 0; i < details->topLevelItem(g)->childCount(); ++i)
        shown += details->topLevelItem(g)->child(i)->icon(0).isNull() ? 0 : 1;
    return shown;
  };
  // At least one bit has to be there first; otherwise the count of 0 after the disconnect would
  // prove nothing.
  ASSERT_TRUE(WaitFor([&] { return bitsShown() > 0; })) << "no bit read";

  ASSERT_NO_FATAL_FAILURE(FromDriveMenu(QStringLiteral("Verbindung trennen")));
  // Only this button is waited for. The checks after it read at once, so the rest of the page has
  // to change together with it.
  ASSERT_TRUE(WaitFor([&] { return !factory->isEnabled(); })) << "the factory settings are offered offline";
  EXPECT_FALSE(firmware->isEnabled());
  EXPECT_NE(WidgetNamed(page, QStringLiteral("LabelNotConnected")), nullptr) << "nothing says why";
  EXPECT_EQ(bitsShown(), 0) << "bits of the drive that is gone";
  EXPECT_FALSE(details->isEnabled());
  Screenshot(&Main(), QStringLiteral("maintenance-disconnected"));

  ASSERT_NO_FATAL_FAILURE(FromDriveMenu(QStringLiteral("Verbindung wiederherstellen")));
  ASSERT_TRUE(WaitFor([&] { return factory->isEnabled(); }));
  EXPECT_TRUE(firmware->isEnabled());
  EXPECT_TRUE(details->isEnabled());
  // Polled separately, because the bits have to be read from the drive again and may come later
  // than the buttons.
  EXPECT_TRUE(WaitFor([&] { return bitsShown() > 0; })) << "the bits are not read again";
  EXPECT_EQ(WidgetNamed(page, QStringLiteral("LabelNotConnected")), nullptr);
}

// "Verbindung trennen" while the cockpit and the trace are open: neither offers the power stage or
// a start, each says why, and "Verbindung wiederherstellen" offers them again.
TEST_F(ProjectRoad, TheCockpitAndTheTraceFollowADisconnect)
{
  StartWithADrive();
  QWidget* cockpit = OpenTool(QStringLiteral("Drive Cockpit"), QStringLiteral("FormCockpit"));
  ASSERT_NE(cockpit, nullptr);
  QToolButton* power = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    // Found by the text of the default action, trimmed so that padding around the caption does not
    // matter.
    power = FindVisible<QToolButton>(cockpit, [](QToolButton* b) {
      return b->defaultAction() && b->defaultAction()->text().trimmed() == QStringLiteral("Endstufe einschalten");
    });
    return power != nullptr;
  })) << DescribeTree(cockpit);
  QWidget* trace = OpenTool(QStringLiteral("Grafische Analyse"), QStringLiteral("FormTrace"));
  ASSERT_NE(trace, nullptr);
  QToolButton* start = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    start = FindVisible<QToolButton>(trace, [](QToolButton* b) {
      return b->defaultAction() && b->defaultAction()->objectName() == QStringLiteral("ActionStart");
    });
    return start != nullptr;
  })) << DescribeTree(trace);
  // Existing is not enough: a window may keep the label and merely hide it, so its visibility
  // counts as well.
  const auto noteShown = [](QWidget* window) {
    QWidget* note = WidgetNamed(window, QStringLiteral("LabelNotConnected"));
    return note != nullptr && note->isVisible();
  };
  // The state while connected, as the reference: without it, buttons that were disabled from the
  // start would pass the checks after the disconnect.
  EXPECT_TRUE(power->isEnabled());
  EXPECT_TRUE(start->isEnabled());
  EXPECT_FALSE(noteShown(cockpit));
  EXPECT_FALSE(noteShown(trace));

  ASSERT_NO_FATAL_FAILURE(FromDriveMenu(QStringLiteral("Verbindung trennen")));
  // Two waits, because the cockpit and the trace are separate windows that may react at different
  // times; each failure then names its own window.
  EXPECT_TRUE(WaitFor([&] { return !power->isEnabled(); })) << "the power stage is offered offline";
  EXPECT_TRUE(WaitFor([&] { return !start->isEnabled(); })) << "a recording is offered offline";
  EXPECT_TRUE(noteShown(cockpit)) << "the cockpit does not say why";
  EXPECT_TRUE(noteShown(trace)) << "the trace does not say why";
  Screenshot(&Main(), QStringLiteral("cockpit-trace-disconnected"));

  ASSERT_NO_FATAL_FAILURE(FromDriveMenu(QStringLiteral("Verbindung wiederherstellen")));
  // Both must be offered at the same moment, after which neither note may be left.
  EXPECT_TRUE(WaitFor([&] { return power->isEnabled() && start->isEnabled(); }));
  EXPECT_FALSE(noteShown(cockpit));
  EXPECT_FALSE(noteShown(trace));
}

}  // namespace
}  // namespace assembled
