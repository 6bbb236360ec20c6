#include "AssembledProgram.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QAction>
#include <QTest>
#include <QToolButton>

#include "TFrameHelp.h"
#include "TFrameMainContent.h"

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

// A first use without a USB drive: the connection wizard opens on the virtual drives, with no
// word about the USB interface; on USB it says what the missing vendor id means, and its help on
// a missing port opens beside it, above it and taking input while the wizard stays open, and goes
// with the wizard.
TEST_F(AssembledProgram, TheFirstWizardOpensOnTheVirtualDrivesWithItsHelpBesideIt)
{
  Start();
  NewProject(QStringLiteral("Linie 1"));
  QPointer<QWidget> help;
  bool seen = false;
  CModalHandler wizard(
    [&](QWidget* dialog) {
      auto* interfaces = FindVisible<QComboBox>(dialog);
      ASSERT_NE(interfaces, nullptr);
      EXPECT_EQ(interfaces->currentText(), QStringLiteral("V-USB"));
      EXPECT_EQ(WidgetNamed(dialog, QStringLiteral("LabelPortError")), nullptr)
        << qobject_cast<QLabel*>(WidgetNamed(dialog, QStringLiteral("LabelPortError")))->text().toStdString();
      // On USB without the maker's vendor id the wizard says what that means and what to do.
      ASSERT_GE(interfaces->findText(QStringLiteral("USB")), 0);
      PickComboItem(interfaces, QStringLiteral("USB"));
      QLabel* error = nullptr;
      ASSERT_TRUE(WaitFor([&] {
        return (error = qobject_cast<QLabel*>(WidgetNamed(dialog, QStringLiteral("LabelPortError")))) != nullptr;
      })) << DescribeTree(dialog);
      EXPECT_TRUE(error->text().contains(QStringLiteral("keine USB-Antriebe gefunden")) &&
                  error->text().contains(QStringLiteral("„VendorId“")))
        << error->text().toStdString();
      // Read whole, not cut after its first lines.
      EXPECT_TRUE(WaitFor([&] { return error->height() >= error->heightForWidth(error->width()); }))
        << error->height() << " px for " << error->heightForWidth(error->width());
      QLabel* link = nullptr;
      ASSERT_TRUE(WaitFor([&] {
        return (link = qobject_cast<QLabel*>(WidgetNamed(dialog, QStringLiteral("LinkLabelHelpPort")))) != nullptr;
      })) << DescribeTree(dialog);
      ClickAt(link, QPoint(link->sizeHint().width() / 2, link->height() / 2));
      ASSERT_TRUE(WaitFor([&] { return (help = WidgetNamed(nullptr, QStringLiteral("FormDialogHelp"))) != nullptr; }))
        << "no help for the wizard";
      EXPECT_EQ(help->parentWidget(), dialog);
      EXPECT_EQ(QApplication::activeModalWidget(), dialog);
      EXPECT_FALSE(help->frameGeometry().intersects(dialog->frameGeometry()))
        << "the help covers the wizard or lies under it";
      EXPECT_TRUE(help->screen()->availableGeometry().contains(help->frameGeometry()));
      auto* frame = help->findChild<TFrameHelp*>();
      ASSERT_NE(frame, nullptr);
      EXPECT_TRUE(frame->CurrentPage().toString().contains(QStringLiteral("Port_nicht_vorhanden")))
        << frame->CurrentPage().toString().toStdString();
      EXPECT_FALSE(Main().GetMainContent()->IsExtraContentOpen()) << "the pane behind the wizard opened as well";
      // It takes the user's clicks while the wizard is open: its home button shows the manual's
      // first page.
      QToolButton* home = FindVisible<QToolButton>(help, [](QToolButton* b) {
        return b->defaultAction() && b->defaultAction()->objectName() == QStringLiteral("ActionHome");
      });
      ASSERT_NE(home, nullptr) << DescribeTree(help);
      Screenshot(dialog, QStringLiteral("wizard-beside-its-help"));
      Screenshot(help, QStringLiteral("wizard-help"));
      Click(home);
      EXPECT_TRUE(WaitFor([&] { return frame->CurrentPage() == TFrameHelp::ResolveTopic(frame->GetHomePage()); }))
        << "the help takes no input: " << frame->CurrentPage().toString().toStdString();
      seen = true;
      QTest::keyClick(dialog, Qt::Key_Escape);
    },
    [](QWidget* modal) { return modal->objectName() == QStringLiteral("FormWizConnection"); });
  ClickEntry(&Main(), QStringLiteral("Antrieb hinzufügen"));
  ASSERT_TRUE(WaitFor([&] { return wizard.Handled(); }));
  ASSERT_TRUE(seen);
  EXPECT_TRUE(WaitFor([&] { return help.isNull() || !help->isVisible(); })) << "the help outlives the wizard";
}

}  // namespace
}  // namespace assembled
