#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "KnownFolders.h"
#include "Settings.h"
#include "TFormAbout.h"
#include "TFormOptions.h"
#include "TFrameHelp.h"
#include "TFrameMainContent.h"
#include "TFrameTools.h"

namespace fs = std::filesystem;

namespace {

// A pane with a tool bar on top, as the help frame has.
QWidget* PaneWithHeader(QToolBar** bar)
{
  auto* pane = new QWidget;
  auto* layout = new QVBoxLayout(pane);
  *bar = new QToolBar(pane);
  layout->addWidget(*bar);
  layout->addWidget(new QLabel(QStringLiteral("content")));
  return pane;
}

TEST(MainContent, PaneWidthIsCappedRememberedAndRaisedToTheMinimum)
{
  QWidget host;
  auto* layout = new QVBoxLayout(&host);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* content = new TFrameMainContent(&host, nullptr);
  layout->addWidget(content);
  host.resize(800, 500);
  host.show();
  QToolBar* helpBar = nullptr;
  QWidget* help = PaneWithHeader(&helpBar);
  auto* tools = new QLabel(QStringLiteral("tools"));
  auto* small = new QLabel(QStringLiteral("small"));
  content->AddExtraContent("Tools", 2, 3, tools, 250, false, nullptr);
  content->AddExtraContent("Hilfe", 0, 1, help, 700, true, helpBar);
  content->AddExtraContent("Small", 0, 1, small, 120, false, nullptr);
  QCoreApplication::processEvents();

  content->ShowExtraContentFor(help);
  QCoreApplication::processEvents();
  // Half of 800: the windows beside the pane keep it, the pane has the rest beside its handle.
  EXPECT_EQ(content->GetClientArea()->width(), 400);
  EXPECT_GE(content->PaneWidth(), 390);
  EXPECT_EQ(helpBar->parentWidget(), content->GetPaneHeader());
  content->ShowExtraContentFor(tools);
  // The help's tool bar went back to the top of the help pane.
  EXPECT_EQ(helpBar->parentWidget(), help);
  EXPECT_EQ(help->layout()->indexOf(helpBar), 0);
  EXPECT_EQ(content->GetExtraContentWidth(small), 250);
  EXPECT_EQ(content->GetExtraContentWidth(new QLabel), 0);  // held by no pane
  content->ShowExtraContentFor(nullptr);
  EXPECT_EQ(content->OpenExtraContent(), tools);
}

TEST(MainContent, AfterTheUsersChoicePageChangesNoLongerOpenOrClosePanes)
{
  QWidget host;
  auto* layout = new QVBoxLayout(&host);
  auto* content = new TFrameMainContent(&host, nullptr);
  layout->addWidget(content);
  host.resize(900, 500);
  host.show();
  auto* tools = new QLabel(QStringLiteral("tools"));
  content->AddExtraContent("Tools", 2, 3, tools);
  content->AutoShowExtraContentFor(tools);
  EXPECT_TRUE(content->IsExtraContentOpen());
  content->AutoCloseExtraContent();
  EXPECT_FALSE(content->IsExtraContentOpen());
  QTest::mouseClick(content->GetButton(tools), Qt::LeftButton);  // the user opens it
  EXPECT_TRUE(content->IsExtraContentOpen());
  content->AutoCloseExtraContent();
  EXPECT_TRUE(content->IsExtraContentOpen());
  content->SetExtraContentEnabled(tools, false);  // a disabled pane closes
  EXPECT_FALSE(content->IsExtraContentOpen());
}

TEST(Tools, TilesGrowTheGroupAndAToolThatRemovesItselfLeavesThePageUsable)
{
  TFrameTools tools(nullptr);
  QAction a(QStringLiteral("A")), b(QStringLiteral("B")), c(QStringLiteral("C"));
  for (QAction* act : {&a, &b, &c})
    tools.AddTool(act, eToolGroupAnalyze);
  EXPECT_EQ(tools.GetGroup(eToolGroupAnalyze)->GetList()->height(), 144);
  EXPECT_EQ(tools.GetGroup(eToolGroupControl)->GetList()->height(), 0);
  EXPECT_EQ(tools.GetGroup(eToolGroupAnalyze)->GetList()->item(0)->toolTip(), QStringLiteral("A"));
  int runs = 0;
  QObject::connect(&b, &QAction::triggered, [&] { ++runs; });
  // A plug-in that unloads takes its tool away from inside the tool's own click.
  QObject::connect(&c, &QAction::triggered, [&] { tools.RemoveTool(&c); });
  tools.show();
  QListWidget* list = tools.GetGroup(eToolGroupAnalyze)->GetList();
  const QRect tile = list->visualItemRect(list->item(1));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, tile.center());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, tile.center());
  EXPECT_EQ(runs, 2);
  // A double click runs the tool once, not once for its click and again for the double click.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, tile.center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, tile.center());
  EXPECT_EQ(runs, 3);
  runs = 2;
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
  QTest::qWait(20);
  EXPECT_EQ(list->count(), 2);
  EXPECT_EQ(list->height(), 96);
  // Keyboard: Enter on the selected tile runs it.
  list->setFocus();
  list->setCurrentRow(1);
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(runs, 3);
}

// In a pane taller than its tiles the groups stay together at the top: the extra height stays
// below the last group instead of opening empty blocks between them.
TEST(Tools, GroupsFollowEachOtherWithoutEmptyBlocks)
{
  TFrameTools tools(nullptr);
  std::vector<std::unique_ptr<QAction>> actions;
  for (int group : {eToolGroupControl, eToolGroupControl, eToolGroupAnalyze, eToolGroupAnalyze, eToolGroupAdvanced})
  {
    actions.push_back(std::make_unique<QAction>(QStringLiteral("Werkzeug %1").arg(actions.size())));
    tools.AddTool(actions.back().get(), group);
  }
  tools.resize(250, 900);
  tools.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tools));
  int expectedTop = 0;
  for (int group : {eToolGroupControl, eToolGroupAnalyze, eToolGroupAdvanced})
  {
    QListWidget* list = tools.GetGroup(group)->GetList();
    const QRect shown(list->mapTo(&tools, QPoint(0, 0)), list->size());
    EXPECT_EQ(shown.top(), expectedTop) << group;
    EXPECT_EQ(shown.height(), list->count() * tools.GetGroup(group)->TileHeight()) << group;
    // Every tile shows its whole caption's height.
    EXPECT_GE(list->visualItemRect(list->item(0)).height(), list->fontMetrics().height()) << group;
    expectedTop = shown.bottom() + 1 + 12;
  }
}

TEST(About, FilesAreCollectedByExactExtensionAndFirmwareByVersionOrder)
{
  const fs::path dir = platform::MakeTempDir("ks-about-");
  fs::create_directories(dir / "Plugin" / "sub");
  std::ofstream(dir / "Plugin" / "sub" / "x.so") << "x";
  std::ofstream(dir / "Plugin" / "sub" / "y.SO") << "y";
  std::vector<std::string> folders, files;
  TFormAbout::CollectFiles((dir / "Plugin").string(), "*.so", folders, files);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(fs::path(files[0]).filename(), "x.so");
  EXPECT_EQ(folders.size(), 2u);

  const std::string fw = (dir / "fw").string() + "/";
  fs::create_directories(fw);
  for (const char* name : {"605.0150001-0100-EK-1.bin", "605.0150001-0099-EK-1.bin", "605.0160001-0100-EK-1.bin",
                           "605.0160001-099-EK-1.bin"})
    std::ofstream(fw + name) << "fw";
  EXPECT_EQ(TFormAbout::FindNewestFirmware(fw, "605.0150001"), fw + "605.0150001-0100-EK-1.bin");
  EXPECT_EQ(TFormAbout::FindNewestFirmware(fw, "605.0160001"), fw + "605.0160001-0100-EK-1.bin");
  EXPECT_EQ(TFormAbout::FindNewestFirmware(fw, "605.0170001"), "605.0170001 not found");
  const struct {
    const char* Older;
    const char* Newer;
  } versions[] = {{"099", "0100"}, {"0100", "0101"}, {"9", "10"}, {"0100", "0100a"}, {"0100-A", "0100-B"},
                  {"1.9", "1.10"}, {"099", "99"}};
  for (const auto& v : versions) {
    EXPECT_TRUE(TFormAbout::IsOlderVersion(v.Older, v.Newer)) << v.Older << " < " << v.Newer;
    EXPECT_FALSE(TFormAbout::IsOlderVersion(v.Newer, v.Older)) << v.Newer << " !< " << v.Older;
  }
  EXPECT_FALSE(TFormAbout::IsOlderVersion("0100", "0100"));
  fs::remove_all(dir);
}

TEST(Options, ThreeFailedConnectionsSwitchTheCheckOffAndResetTheCount)
{
  hlp::settings::SetCheckForUpdates(true);
  hlp::settings::WriteInteger("Update", "ConnectionFailed", 2);
  {
    TFormOptions options(nullptr, nullptr);
    EXPECT_TRUE(options.GetUpdatesBox()->isChecked());
  }
  EXPECT_EQ(hlp::settings::ReadInteger("Update", "ConnectionFailed", -1), 2);
  hlp::settings::WriteInteger("Update", "ConnectionFailed", 3);
  TFormOptions options(nullptr, nullptr);
  EXPECT_FALSE(options.GetUpdatesBox()->isChecked());
  EXPECT_FALSE(hlp::settings::GetCheckForUpdates());
  EXPECT_EQ(hlp::settings::ReadInteger("Update", "ConnectionFailed", -1), 0);
  QTest::mouseClick(options.GetUpdatesBox(), Qt::LeftButton);
  EXPECT_TRUE(hlp::settings::GetCheckForUpdates());

  std::string moved;
  TFormOptions withPane(nullptr, [&](const std::string& path) { moved = path; });
  withPane.ChooseProjectFolder(QStringLiteral("/home/user/Projekte"));
  EXPECT_EQ(moved, "/home/user/Projekte/");
  withPane.RestoreDefaultProjectFolder();
  EXPECT_EQ(moved, "");
}

// Ctrl+wheel zooms the browser itself: the "..." menu shows that zoom and its steps go on from it.
TEST(Help, TheMenuTakesOverTheZoomOfTheWheel)
{
  TFrameHelp help(nullptr);
  QTextBrowser* browser = help.GetBrowser();
  const double base = browser->font().pointSizeF();
  QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::ControlModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(browser->viewport(), &wheel);
  const double wheeled = browser->font().pointSizeF();
  ASSERT_GT(wheeled, base);

  auto* more = help.findChild<QMenu*>(QStringLiteral("PopupMenuMore"));
  auto* zoom = help.findChild<QMenu*>(QStringLiteral("ZoomMenu"));
  ASSERT_NE(more, nullptr);
  ASSERT_NE(zoom, nullptr);
  emit more->aboutToShow();
  const long percent = std::lround(wheeled / base * 100);
  EXPECT_EQ(zoom->title(), QStringLiteral("Zoomen (%1%)").arg(percent));
  help.ZoomUp();
  EXPECT_DOUBLE_EQ(browser->font().pointSizeF(), base * (wheeled / base + 0.2));
  EXPECT_EQ(zoom->title(), QStringLiteral("Zoomen (%1%)").arg(std::lround((wheeled / base + 0.2) * 100)));
}

TEST(Help, TopicsStayInsideTheLocalHelp)
{
  TFrameHelp help(nullptr);
  EXPECT_EQ(help.ZoomCaption(), QStringLiteral("Zoomen (100%)"));
  help.ZoomUp();
  EXPECT_EQ(help.ZoomCaption(), QStringLiteral("Zoomen (120%)"));
  help.ZoomDefault();
  EXPECT_EQ(help.ZoomCaption(), QStringLiteral("Zoomen (100%)"));

  help.ShowTopic("", true);
  const QUrl home = TFrameHelp::ResolveTopic(help.GetHomePage());
  EXPECT_EQ(help.CurrentPage(), home);
  EXPECT_TRUE(home.path().endsWith(QStringLiteral("Topics/Benutzeroberflaeche2.htm")));
  EXPECT_FALSE(help.GetBrowser()->toPlainText().isEmpty());

  help.ShowTopic("DE/Softwarehandbuch/index.html#t=Topics%2FAufgabenbereich_Betrieb.htm", true);
  EXPECT_TRUE(help.CurrentPage().path().endsWith(QStringLiteral("Aufgabenbereich_Betrieb.htm")));
  // Nothing outside the help folder is shown.
  for (const char* outside : {"../../../../../etc/passwd", "DE/../../../../etc/hostname"})
  {
    help.ShowTopic(outside, true);
    EXPECT_TRUE(help.CurrentPage().path().endsWith(QStringLiteral("Aufgabenbereich_Betrieb.htm"))) << outside;
  }
  help.ShowTopic("file:///etc/passwd", false);
  EXPECT_TRUE(help.CurrentPage().path().endsWith(QStringLiteral("Aufgabenbereich_Betrieb.htm")));
  EXPECT_TRUE(help.GetBrowser()->toPlainText().contains(QStringLiteral("nicht geöffnet: file:///etc/passwd")));
}

// At the pane's least width every page of the manual breaks its lines between words only: a
// heading reads "Benutzeroberfläche", not "Benutzeroberflä" over "che".
TEST(Help, AtItsLeastWidthThePaneBreaksNoWordOfItsPages)
{
  TFrameHelp help(nullptr);
  help.show();
  for (const char* topic : {"", "DE/Softwarehandbuch/index.html#t=Topics%2FAufgabenbereich_Programmierung.htm",
                            "DE/Softwarehandbuch/index.html#t=Topics%2FAufgabenbereich_Inbetriebnahme.htm"})
  {
    SCOPED_TRACE(topic);
    help.ShowTopic(topic, true);
    QApplication::processEvents();
    // The least the side pane gives it (its own least width, 250 px, or more).
    help.resize(std::max(250, help.minimumSizeHint().width()), 500);
    QApplication::processEvents();
    QTextDocument* page = help.GetBrowser()->document();
    ASSERT_FALSE(page->isEmpty());
    for (QTextBlock block = page->begin(); block.isValid(); block = block.next())
    {
      const QString text = block.text();
      QTextLayout* layout = block.layout();
      for (int i = 0; layout != nullptr && i + 1 < layout->lineCount(); ++i)
      {
        const int end = layout->lineAt(i).textStart() + layout->lineAt(i).textLength();
        if (end <= 0 || end >= text.size())
          continue;
        EXPECT_FALSE(text[end - 1].isLetterOrNumber() && text[end].isLetterOrNumber())
          << "\"" << text.left(end).toStdString() << "|" << text.mid(end).toStdString() << "\" at "
          << help.GetBrowser()->viewport()->width() << " px";
      }
    }
  }
}

QAction* DeviceManualItem(const TFrameHelp& help, const QString& caption)
{
  auto* more = help.GetToolBar()->findChild<QToolButton*>(QStringLiteral("ToolButtonMore"));
  auto* manuals = more != nullptr ? more->menu()->findChild<QMenu*>(QStringLiteral("Gertehandbcher1")) : nullptr;
  if (manuals == nullptr)
    return nullptr;
  for (QAction* action : manuals->actions())
    if (action->text() == caption)
      return action;
  return nullptr;
}

// Without a shipped manual or help page the pane says what is missing and where it would be,
// instead of showing the start page as if it were the manual.
TEST(Help, MissingManualsAndPagesAreNamed)
{
  TFrameHelp help(nullptr);
  QAction* vx310 = DeviceManualItem(help, QStringLiteral("VX 310"));
  ASSERT_NE(vx310, nullptr);
  vx310->trigger();
  const QString shown = help.GetBrowser()->toPlainText();
  EXPECT_TRUE(shown.contains(QStringLiteral("Gerätehandbuch VX 310"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("nicht vorhanden"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("keine Adresse"))) << shown.toStdString();
  EXPECT_FALSE(shown.contains(QStringLiteral("Texttabelle"))) << shown.toStdString();
  // The start page that comes a moment after start-up does not replace the notice.
  QTest::qWait(1300);
  EXPECT_EQ(help.GetBrowser()->toPlainText(), shown);
  EXPECT_TRUE(help.CurrentPage().isEmpty());

  // A topic of the manual that is not installed (the terminal's) names the file it would be.
  help.ShowTopic("DE/Softwarehandbuch/index.html#t=Topics%2FTerminal.htm", true);
  const QString page = help.GetBrowser()->toPlainText();
  EXPECT_TRUE(page.contains(QStringLiteral("Diese Hilfeseite ist nicht installiert."))) << page.toStdString();
  // Named by its place in the help, not by a path of this machine.
  EXPECT_TRUE(page.contains(QStringLiteral("Hilfeordner der Installation: DE/Softwarehandbuch/Topics/Terminal.htm")))
    << page.toStdString();
  EXPECT_FALSE(page.contains(QString::fromStdString(hlp::settings::GetPaths()->Install))) << page.toStdString();
}

}  // namespace
