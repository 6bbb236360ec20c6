/*
 * Lets exceptions escape from two Qt slots, one behind a tool action and one behind a button in a
 * dockable window, and expects each exception's text in a message box while the main window stays
 * visible. The test registers both with the main window itself and takes them out again at the
 * end.
 */
#include "AssembledProgram.h"

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

#include "TFormDockable.h"

namespace assembled {
namespace {

// What a plug-in adds: a tool action and a window, whose handlers fail without guarding.
class TFormFailing final : public TFormDockable
{
public:
  explicit TFormFailing(QWidget* owner) : TFormDockable(owner, 3)
  {
    setWindowTitle(QStringLiteral("Versuch"));
    auto* layout = new QVBoxLayout(this);
    auto* button = new QPushButton(QStringLiteral("Lesen"), this);
    layout->addWidget(button);
    // Nothing here catches the exception, so it leaves the slot; the quotes in its text must reach
    // the box unchanged.
    connect(button, &QPushButton::clicked, this, [] { throw std::runtime_error("cannot read \"a.bas\""); });
  }
};

TEST_F(AssembledProgram, AFailedActionInAPluginWindowIsShownAndTheProgramGoesOn)
{
  Start();
  // Tools are there once the project has a drive.
  NewProject(QStringLiteral("Versuch"));
  AddVirtualDrive(QStringLiteral("VX5-CO"));
  QAction action(QStringLiteral("Versagt"));
  QObject::connect(&action, &QAction::triggered, &action, [] { throw std::runtime_error("bad conversion"); });
  Main().AddTool(&action, eToolGroupAdvanced);
  auto* window = new TFormFailing(&Main());
  Main().AddWindow(window);
  ShowDockableForm(window);

  QString shown;
  {
    // Armed before the clicks, because the box runs its own event loop and is answered from inside
    // it.
    auto answer = AnswerMessageBox(QStringLiteral("OK"), &shown);
    Click(ButtonNamed(&Main(), QStringLiteral("Tools")));
    ClickEntry(&Main(), QStringLiteral("Versagt"));
    ASSERT_TRUE(WaitFor([&] { return answer->Handled(); })) << DescribeTree(QApplication::activeModalWidget()) << DescribeTree(WidgetNamed(&Main(), "FrameTools"));
  }
  EXPECT_EQ(shown, QStringLiteral("bad conversion"));
  {
    auto answer = AnswerMessageBox(QStringLiteral("OK"), &shown);
    ASSERT_TRUE(WaitFor([&] { return ButtonNamed(window, QStringLiteral("Lesen")) != nullptr; }))
      << DescribeTree(window);
    Click(ButtonNamed(window, QStringLiteral("Lesen")));
    ASSERT_TRUE(WaitFor([&] { return answer->Handled(); }));
  }
  EXPECT_EQ(shown, QStringLiteral("cannot read \"a.bas\""));

  // The program is still there and answers.
  EXPECT_TRUE(Main().isVisible());
  // Events run for 50 ms, so a close still queued after the failures would show in the second
  // check.
  QTest::qWait(50);
  EXPECT_TRUE(Main().isVisible());
  Main().RemoveWindow(window);
  // The action is a local, so it is taken out before it goes out of scope.
  Main().RemoveTool(&action);
  delete window;
}

}  // namespace
}  // namespace assembled
