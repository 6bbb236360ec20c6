#include "AssembledProgram.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <Qsci/qsciscintilla.h>

namespace assembled {
namespace {

// The status bar panel of the active program page whose text starts so.
QString StatusPanel(QWidget* root, const QString& start)
{
  for (QStatusBar* bar : root->findChildren<QStatusBar*>())
    if (bar->isVisible())
      for (QLabel* panel : bar->findChildren<QLabel*>())
        if (panel->text().startsWith(start))
          return panel->text();
  return {};
}

// A virtual drive keeps programs but runs none: storing works, and "Ausführen" and
// "Einzelschritt" say so at once instead of leaving the status at Idle without a word.
TEST_F(AssembledProgram, ANewProgramIsCheckedAndStoredAndTheVirtualDriveSaysItRunsNone)
{
  StartWithADrive();

  // The programming page with its editor.
  QLabel* page = FindVisible<QLabel>(&Main(), [](QLabel* l) { return l->text() == QStringLiteral("Programmierung"); });
  ASSERT_NE(page, nullptr);
  Click(page);
  QWidget* editor = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (editor = WidgetNamed(&Main(), QStringLiteral("FormEditor"))) != nullptr; }))
    << DescribeTree(&Main());

  // A new program from the "Neu" menu, written and saved under a name of the user's.
  auto* buttonNew = FindVisible<QToolButton>(editor, [](QToolButton* b) { return b->text() == QStringLiteral("Neu"); });
  ASSERT_NE(buttonNew, nullptr);
  // The button's menu runs its own loop until an item is picked.
  QTimer::singleShot(300, [] { PickMenuItem(QStringLiteral("Ablaufprogramm-Datei (*.bas)")); });
  Click(buttonNew);
  QsciScintilla* memo = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (memo = FindVisible<QsciScintilla>(editor)) != nullptr; }));
  QApplication::setActiveWindow(&Main());
  memo->setFocus();
  memo->setCursorPosition(memo->lines() - 1, 0);
  QTest::keyClicks(memo, QStringLiteral("x = 1"));
  QTest::keyClick(memo, Qt::Key_Return);
  CModalHandler name([](QWidget* dialog) {
    auto* edit = FindVisible<QLineEdit>(dialog);
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Zaehler"));
    QTest::keyClick(edit, Qt::Key_Return);
  });
  QTest::keyClick(memo, Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(WaitFor([&] { return name.Handled(); }));

  // The check runs once typing pauses; a clean program is stored without a question.
  QTest::qWait(1500);
  {
    QString message;
    auto anyBox = AnswerMessageBox(QStringLiteral("OK"), &message);
    QToolButton* store = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (store = ToolBarItem(editor, QStringLiteral("Speichern im Gerät"))) && store->isEnabled(); }))
      << DescribeTree(editor);
    ClickToolBarItem(editor, QStringLiteral("Speichern im Gerät"));
    EXPECT_TRUE(WaitFor([&] { return !StatusPanel(editor, QStringLiteral("Mem: ")).isEmpty(); }))
      << message.toStdString();
    EXPECT_TRUE(message.isEmpty()) << message.toStdString();
  }

  // Run and single step: the reason comes before anything is downloaded or started.
  for (const Qt::Key key : {Qt::Key_F8, Qt::Key_F9})
  {
    SCOPED_TRACE(key == Qt::Key_F8 ? "Ausführen" : "Einzelschritt");
    QString message;
    auto box = AnswerMessageBox(QStringLiteral("OK"), &message);
    // The offscreen platform gives the main window no focus back after the dialog; a desktop does.
    QApplication::setActiveWindow(&Main());
    memo->setFocus();
    QTest::keyClick(memo, key);
    ASSERT_TRUE(WaitFor([&] { return box->Handled(); }));
    EXPECT_TRUE(message.startsWith(QStringLiteral("Ein virtueller Antrieb simuliert keine Bewegung"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("führt keine Programme aus"))) << message.toStdString();
    EXPECT_TRUE(StatusPanel(editor, QStringLiteral("Status: Running")).isEmpty());
  }
  Screenshot(&Main(), QStringLiteral("editor-virtual-drive"));
}

}  // namespace
}  // namespace assembled
