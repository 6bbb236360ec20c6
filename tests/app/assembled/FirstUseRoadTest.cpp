#include "AssembledProgram.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace assembled {
namespace {

TEST_F(AssembledProgram, ANewProjectWithAVirtualDriveShowsItsRowAtOnce)
{
  Start();
  NewProject(QStringLiteral("Linie 1"));
  AddVirtualDrive(QStringLiteral("VX5-CO"));
  EXPECT_TRUE(WaitFor([&] { return DriveRow() != nullptr; }));
  Screenshot(&Main(), QStringLiteral("first-drive"));
}

// At the first start there is no project and no drive: the area tabs, the tools and the arrow
// towards the project pane say what they wait for, and a tab clicked changes nothing. With a
// drive they work and say nothing more.
TEST_F(AssembledProgram, WithoutADriveTheAreasAndToolsSayWhatTheyNeed)
{
  Start();
  const QString why = QStringLiteral("Erst mit einem Antrieb: Legen Sie links ein Projekt an oder öffnen Sie eines unter "
                                     "„Meine Projekte“, und fügen Sie ihm mit „Antrieb hinzufügen“ einen Antrieb hinzu.");
  const auto tab = [&](const QString& name) -> QWidget* {
    QLabel* caption = FindVisible<QLabel>(&Main(), [&](QLabel* l) { return l->text() == name; });
    return caption != nullptr ? caption->parentWidget() : nullptr;
  };
  // The tools button by its name: its tool tip is the reason now.
  QAbstractButton* tools = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    return (tools = FindVisible<QAbstractButton>(
              &Main(), [](QAbstractButton* b) { return b->accessibleName() == QStringLiteral("Tools"); })) != nullptr;
  }));
  QWidget* operation = tab(QStringLiteral("Betrieb"));
  ASSERT_NE(operation, nullptr);
  QWidget* arrow = WidgetNamed(&Main(), QStringLiteral("PanelMainHint"));
  ASSERT_NE(arrow, nullptr);
  EXPECT_TRUE(arrow->isVisible());
  for (const char* name : {"Inbetriebnahme", "Betrieb", "Programmierung", "Wartung"})
    EXPECT_EQ(tab(QString::fromLatin1(name))->toolTip(), why) << name;
  EXPECT_FALSE(tools->isEnabled());
  EXPECT_EQ(tools->toolTip(), why);
  EXPECT_EQ(arrow->toolTip(), why);
  const int page = Main().GetActivePage();
  Click(operation);
  QTest::qWait(200);
  EXPECT_EQ(Main().GetActivePage(), page);
  Screenshot(&Main(), QStringLiteral("first-start"));

  NewProject(QStringLiteral("Linie 1"));
  EXPECT_EQ(tools->toolTip(), why);
  AddVirtualDrive(QStringLiteral("VX5-CO"));
  ASSERT_TRUE(WaitFor([&] { return tools->isEnabled(); }));
  EXPECT_EQ(tools->toolTip(), QStringLiteral("Tools"));
  EXPECT_TRUE(tab(QStringLiteral("Betrieb"))->toolTip().isEmpty());
  EXPECT_TRUE(arrow->isHidden() || arrow->toolTip().isEmpty());
}

}  // namespace
}  // namespace assembled
