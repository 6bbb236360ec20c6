// The name dialog under the offscreen platform: the validator's verdict as typed, Enter only
// while OK is enabled, Escape always cancels, and the completed name as the result.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProjectStore.h"
#include "Settings.h"
#include "TFormNameEditor.h"

namespace {

// Refuses empty names and "taken"; completes a missing ".bas".
std::string CheckFileName(std::string& name)
{
  // The parameter is a non-const reference, so the checker can both judge and rewrite a name. An
  // empty return means accepted; anything else is the message to show.
  if (name.empty())
    return "leer";
  if (name == "taken")
    return "vorhanden";
  // The length test has to come first: size() is unsigned, so for "ab" the position size() - 4
  // would wrap and compare() would throw. "main" becomes "main.bas", while "a.bas" stays as it is.
  if (name.size() < 4 || name.compare(name.size() - 4, 4, ".bas") != 0)
    name += ".bas";
  return {};
}

// Runs the dialog modally and lets `user` act on it once it is shown.
template <class F>
int RunModal(TFormNameEditor& dialog, F user)
{
  // Queued before exec() because exec() blocks; the zero timer fires once the dialog's own event
  // loop runs. Capturing by reference works since this frame lives until exec() returns. `user`
  // has to close the dialog, or exec() keeps waiting.
  QTimer::singleShot(0, &dialog, [&] {
    dialog.activateWindow();
    // Gives every test the same starting point; the Tab order test counts its steps from this
    // field.
    dialog.EditName->setFocus();
    user();
  });
  return dialog.exec();
}

// A message that takes two lines under the field is shown whole: the dialog grows for it.
TEST(NameEditor, ALongMessageIsShownWhole)
{
  const std::string message = "„CON“ ist ein reservierter Gerätename und als Name nicht erlaubt, "
                              "und dieser Satz ist absichtlich so lang, dass er umbrechen muss.";
  // Only the exact text "CON" is refused, so "C" and "CO" pass on the way and the message first
  // appears with the last key.
  TFormNameEditor dialog(nullptr, "Neues Projekt", "Projektname", "Projekt 1",
                         [&](std::string& name) { return name == "CON" ? message : std::string(); });
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // Selects the initial text so that typing replaces it; otherwise the field would hold "Projekt
  // 1CON" and be accepted.
  QTest::keyClick(dialog.EditName, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(dialog.EditName, "CON");
  // Lets pending layout and resize events run before the geometry is measured.
  QApplication::processEvents();
  ASSERT_TRUE(dialog.LabelError->isVisible());
  EXPECT_EQ(dialog.LabelError->text().toStdString(), message);
  // heightForWidth() is the height the wrapped text needs at the label's present width. The
  // visible region is compared as well, because a label can be tall enough and still be clipped by
  // its parent.
  EXPECT_GE(dialog.LabelError->height(), dialog.LabelError->heightForWidth(dialog.LabelError->width()));
  EXPECT_EQ(dialog.LabelError->visibleRegion().boundingRect(), dialog.LabelError->rect());
  // The buttons stay below the message.
  EXPECT_GE(dialog.ButtonOk->mapTo(&dialog, QPoint(0, 0)).y(),
            dialog.LabelError->mapTo(&dialog, QPoint(0, dialog.LabelError->height())).y());
}

TEST(NameEditor, InitialNameIsCheckedBeforeTheDialogShows)
{
  struct SCase
  {
    std::string initial;
    bool okEnabled;
    std::string error;
  };
  for (const SCase& c : std::vector<SCase>{{"taken", false, "vorhanden"}, {"", false, "leer"}, {"prog", true, ""}}) {
    TFormNameEditor dialog(nullptr, "Neu", "Dateiname", c.initial, CheckFileName);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Neu");
    EXPECT_EQ(dialog.LabelName->text().toStdString(), "Dateiname");
    EXPECT_EQ(dialog.EditName->text().toStdString(), c.initial);
    EXPECT_EQ(dialog.ButtonOk->isEnabled(), c.okEnabled) << c.initial;
    // The dialog is never shown here, so isVisible() would be false in every case; isVisibleTo()
    // tells whether the label would appear along with the dialog.
    EXPECT_EQ(dialog.LabelError->isVisibleTo(&dialog), !c.okEnabled) << c.initial;
    EXPECT_EQ(dialog.LabelError->text().toStdString(), c.error);
  }
}

TEST(NameEditor, TypingFollowsTheValidatorAndEnterConfirmsTheCompletedName)
{
  TFormNameEditor dialog(nullptr, "Neu", "Dateiname", "taken", CheckFileName);
  const int result = RunModal(dialog, [&] {
    // Enter while OK is disabled does nothing.
    QTest::keyClick(dialog.EditName, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    dialog.EditName->clear();
    EXPECT_FALSE(dialog.ButtonOk->isEnabled());
    EXPECT_EQ(dialog.LabelError->text().toStdString(), "leer");
    QTest::keyClicks(dialog.EditName, "main");
    EXPECT_TRUE(dialog.ButtonOk->isEnabled());
    EXPECT_FALSE(dialog.LabelError->isVisible());
    QTest::keyClick(dialog.EditName, Qt::Key_Return);
  });
  EXPECT_EQ(result, QDialog::Accepted);
  // The field keeps what was typed; the ".bas" added by the validator shows up only in GetName().
  EXPECT_EQ(dialog.EditName->text().toStdString(), "main");
  EXPECT_EQ(dialog.GetName(), "main.bas");
}

TEST(NameEditor, EscapeCancelsAlsoWithAnAcceptableName)
{
  std::string name = "prog";
  TFormNameEditor dialog(nullptr, "Neu", "Dateiname", name, CheckFileName);
  const int result = RunModal(dialog, [&] { QTest::keyClick(dialog.EditName, Qt::Key_Escape); });
  EXPECT_EQ(result, QDialog::Rejected);
}

TEST(NameEditor, TabReachesOkThenCancel)
{
  TFormNameEditor dialog(nullptr, "Neu", "Dateiname", "prog", CheckFileName);
  const int result = RunModal(dialog, [&] {
    QTest::keyClick(dialog.EditName, Qt::Key_Tab);
    EXPECT_EQ(dialog.focusWidget(), dialog.ButtonOk);
    QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(dialog.focusWidget(), dialog.ButtonCancel);
    QTest::keyClick(dialog.ButtonCancel, Qt::Key_Space);
  });
  EXPECT_EQ(result, QDialog::Rejected);
}

// The project store asks through the installed dialog: a taken project name cannot be confirmed.
TEST(NameEditor, ProjectStoreAsksThroughTheDialog)
{
  const std::string projects = hlp::settings::GetPaths()->ProjectPath;
  // Sets up the existing project that makes "Alpha" a taken name below.
  std::filesystem::create_directories(projects + "Alpha");
  std::ofstream(projects + "Alpha/DriveList.xml") << "<Root/>";
  InstallProjectNameDialog();
  std::vector<std::string> seen;
  // EditProjectName() creates the dialog itself and blocks, so the steps are queued beforehand and
  // find it as the active modal widget.
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<TFormNameEditor*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    seen.push_back(dialog->windowTitle().toStdString());
    // setText() emits textChanged synchronously, so the label can be read right after it.
    dialog->EditName->setText("Alpha");
    seen.push_back(dialog->LabelError->text().toStdString());
    dialog->EditName->setText("../x");
    seen.push_back(dialog->LabelError->text().toStdString());
    dialog->EditName->setText("Beta");
    dialog->ButtonOk->click();
  });
  // `name` is passed in as "Alpha" and comes back as the confirmed "Beta".
  std::string name = "Alpha";
  EXPECT_TRUE(EditProjectName("Neues Projekt", name));
  EXPECT_EQ(name, "Beta");
  EXPECT_EQ(seen, (std::vector<std::string>{"Neues Projekt", "Projekt bereits vorhanden",
                                            "Das Zeichen „/“ ist in Namen nicht erlaubt."}));
  // Uninstalls the dialog so that it does not stay in place for later tests in the same process.
  SetProjectNameDialog(nullptr);
}

}  // namespace
