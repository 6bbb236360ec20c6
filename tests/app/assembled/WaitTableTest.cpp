// Every operation that waits for the drive, or hands its work to a thread, against what can
// happen while it waits: the user clicks its control again, removes the drive from the project,
// closes its page, or the update loader sends "CLOSE" over the shell socket. The drive stops
// answering first, so that each wait lasts its time-outs. Nothing may be reported by the
// sanitizers, no second run may start, and the wait ends in a defined state.
#include "AssembledProgram.h"

#include <dlfcn.h>

#include <QDockWidget>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ISys.h"
#include "KsShellSocket.h"
#include "TFrameDriveList.h"

namespace assembled {
namespace {

enum class EDuring
{
  ClickAgain,
  RemoveDrive,
  ClosePage,
  CloseProgram,
};

// What a row gives once the program stands before the click that starts its operation.
struct SStart
{
  QWidget* Control = nullptr;       // clicked to start, and again during the wait
  std::function<void()> ClosePage;  // as the user closes the operation's page
};

// Answers every message box: a removal is confirmed, a question about saving is declined, a
// report is acknowledged. Keeps the texts.
class CMessageAnswers
{
public:
  CMessageAnswers()
  {
    QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible())
        return;
      Texts << box->text();
      QAbstractButton* answer = nullptr;
      const bool removal = box->text().contains(QStringLiteral("entfernen"));
      for (QAbstractButton* b : box->buttons())
      {
        const QString text = b->text().remove(QLatin1Char('&'));
        if ((removal && text == QStringLiteral("Ja")) || (!removal && text == QStringLiteral("Nein")))
          answer = b;
      }
      if (!answer)
        answer = box->defaultButton() ? box->defaultButton() : box->buttons().value(0);
      if (answer)
        answer->click();
    });
    m_poll.start(20);
  }
  QStringList Texts;

private:
  QTimer m_poll;
};

// Sends a request over the shell socket and keeps the connection for an answer that may come
// later.
class CShellRequest
{
public:
  explicit CShellRequest(const QByteArray& request)
  {
    m_socket.connectToServer(QString::fromStdString(ks::shell::ShellSocketPath()));
    if (m_socket.waitForConnected(2000))
    {
      m_socket.write(request);
      m_socket.flush();
    }
  }
  bool Connected() const { return m_socket.state() == QLocalSocket::ConnectedState || m_socket.bytesAvailable() > 0; }
  QByteArray Answer()
  {
    m_socket.waitForReadyRead(1);
    return m_socket.canReadLine() ? m_socket.readLine().trimmed() : QByteArray();
  }

private:
  QLocalSocket m_socket;
};

// The dock panel that hosts a window, closed as its close box does.
std::function<void()> CloseItsPanel(QWidget* window)
{
  QPointer<QWidget> guard(window);
  return [guard] {
    for (QWidget* w = guard; w; w = w->parentWidget())
      if (auto* dock = qobject_cast<QDockWidget*>(w))
      {
        dock->close();
        return;
      }
    if (guard)
      guard->close();
  };
}

class WaitTable : public AssembledProgram
{
protected:
  void SetUp() override
  {
    AssembledProgram::SetUp();
    StartWithADrive();
  }

  // The emulated drive goes silent: every request waits for its time-out from now on.
  static void SilenceTheDrive()
  {
    void* emulator = ::dlopen((std::string(KS_DIST_DIR) + "/DriveEmulator.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(emulator, nullptr) << "the program has not loaded the emulator";
    using TPorts = int32_t (*)(const char*, uint32_t**);
    using TDelete = void (*)(uint32_t);
    auto ports = reinterpret_cast<TPorts>(::dlsym(emulator, "GetEmuPorts"));
    auto remove = reinterpret_cast<TDelete>(::dlsym(emulator, "DeleteEmu"));
    ASSERT_TRUE(ports && remove);
    uint32_t* serials = nullptr;
    const int32_t count = ports("USB", &serials);
    ASSERT_GT(count, 0);
    const std::vector<uint32_t> drives(serials, serials + count);
    for (uint32_t serial : drives)
      remove(serial);
    ::dlclose(emulator);
  }

public:
  // ---- the operations ----

  // The object browser writes a pending value (0x6060 = 3) and reads all values back.
  void ObjectBrowserDownload(SStart& start)
  {
    QWidget* browser = OpenTool(QStringLiteral("Objekt-Browser"), QStringLiteral("FormObjectBrowser"));
    ASSERT_NE(browser, nullptr);
    QTreeView* view = nullptr;
    int row = -1;
    ASSERT_TRUE(WaitFor([&] {
      for (QTreeView* v : browser->findChildren<QTreeView*>())
      {
        if (!v->isVisible())
          continue;
        const QAbstractItemModel* model = v->model();
        for (int r = 0; model && r < model->rowCount(); ++r)
          if (model->index(r, 1).data().toString() == QStringLiteral("6060"))
          {
            view = v;
            row = r;
            return true;
          }
      }
      // 0x6060 is on the device page.
      if (auto* pages = FindVisible<QTabWidget>(browser))
        pages->setCurrentIndex(pages->count() - 1);
      return false;
    })) << DescribeTree(browser);
    ClickAt(view->viewport(), view->visualRect(view->model()->index(row, 0)).center());
    ASSERT_NO_FATAL_FAILURE(EnterNewValue(view, QStringLiteral("3")));
    start.Control = ButtonNamed(browser, QStringLiteral("Änderungen an Steuerung übertragen"));
    ASSERT_TRUE(WaitFor([&] { return start.Control && start.Control->isEnabled(); }));
    start.ClosePage = CloseItsPanel(browser);
  }

  // The drive row's "Speichern" after a change: the drive's configuration is read and written
  // to its folder behind a progress box.
  void DriveSave(SStart& start)
  {
    SStart change;
    ASSERT_NO_FATAL_FAILURE(ObjectBrowserDownload(change));
    Click(change.Control);
    ASSERT_TRUE(WaitFor([] { return !GetSys().IsWaiting() && QApplication::activeModalWidget() == nullptr; }));
    QWidget* row = DriveRow();
    ASSERT_NE(row, nullptr);
    QTest::mouseMove(row->window()->windowHandle(), row->mapTo(row->window(), row->rect().center()));
    ASSERT_TRUE(WaitFor([&] { return (start.Control = ButtonNamed(row, QStringLiteral("Speichern"))) != nullptr; }))
      << DescribeTree(row);
    // The page that saves: the drive's configuration overview.
    start.ClosePage = CloseItsPanel(WidgetNamed(&Main(), QStringLiteral("FormCfgOverview")));
  }

  // The object browser reads every value on a worker while the window stays usable.
  void ObjectBrowserRead(SStart& start)
  {
    QWidget* browser = OpenTool(QStringLiteral("Objekt-Browser"), QStringLiteral("FormObjectBrowser"));
    ASSERT_NE(browser, nullptr);
    start.Control = ButtonNamed(browser, QStringLiteral("Aktualisieren"));
    start.ClosePage = CloseItsPanel(browser);
  }

protected:
  // ---- what happens during the wait ----

  struct SSeen
  {
    bool Acted = false;
    bool Waiting = false;          // a wait for the drive was counted when the action came
    bool ControlUsable = false;    // the control could be clicked again
    bool RemovalOffered = false;   // the drive menu offered the removal
    bool DriveThereAfterRequest = false;
    bool MainVisibleAfterClose = false;
    QByteArray EarlyAnswer;
  };

  void Act(EDuring during, const SStart& start, SSeen& seen, std::unique_ptr<CShellRequest>& shell)
  {
    seen.Acted = true;
    seen.Waiting = GetSys().IsWaiting();
    switch (during)
    {
      case EDuring::ClickAgain:
        seen.ControlUsable = start.Control->isVisible() && start.Control->isEnabled();
        QTest::mouseClick(start.Control, Qt::LeftButton);
        break;
      case EDuring::RemoveDrive:
      {
        auto* list = FindVisible<TFrameDriveList>(&Main());
        ASSERT_NE(list, nullptr);
        list->ShowDriveMenu(0, Main().mapToGlobal(QPoint(40, 40)));
        for (QAction* item : list->GetDriveMenu()->actions())
          if (item->text().remove(QLatin1Char('&')) == QStringLiteral("Löschen"))
            seen.RemovalOffered = item->isVisible() && item->isEnabled();
        list->GetDriveMenu()->close();
        // A removal asked for anyway (from a menu opened before the wait, say).
        list->MenuItemRemoveDriveClick();
        QTest::qWait(50);
        seen.DriveThereAfterRequest = DriveRow() != nullptr;
        break;
      }
      case EDuring::ClosePage:
        start.ClosePage();
        break;
      case EDuring::CloseProgram:
        shell = std::make_unique<CShellRequest>("CLOSE\n");
        QTest::qWait(200);
        seen.EarlyAnswer = shell->Answer();
        seen.MainVisibleAfterClose = Main().isVisible();
        break;
    }
  }
};

struct SOperation
{
  const char* Name;
  void (WaitTable::*Prepare)(SStart&);
  bool Nested;         // waits in a nested loop of the GUI thread (else on a worker)
  bool ControlLocked;  // its control is in the window it disables while it waits
};

const SOperation kOperations[] = {
  {"ObjectBrowserDownload", &WaitTable::ObjectBrowserDownload, true, true},
  {"ObjectBrowserRead", &WaitTable::ObjectBrowserRead, false, false},
  {"DriveSave", &WaitTable::DriveSave, true, false},
};

const char* const kDuringNames[] = {"ClickAgain", "RemoveDrive", "ClosePage", "CloseProgram"};

void PrintTo(EDuring during, std::ostream* os) { *os << kDuringNames[static_cast<int>(during)]; }

class WaitTableRow : public WaitTable, public ::testing::WithParamInterface<std::tuple<size_t, EDuring>>
{
};

TEST_P(WaitTableRow, TheWaitEndsInADefinedState)
{
  const SOperation& operation = kOperations[std::get<0>(GetParam())];
  const EDuring during = std::get<1>(GetParam());
  SStart start;
  ASSERT_NO_FATAL_FAILURE((this->*operation.Prepare)(start));
  ASSERT_NE(start.Control, nullptr);
  CMessageAnswers answers;
  ASSERT_NO_FATAL_FAILURE(SilenceTheDrive());
  SSeen seen;
  std::unique_ptr<CShellRequest> shell;
  // A nested wait runs the events from its start: the action comes inside it, at the first
  // look that finds it running. A worker's wait lasts its time-outs (half a second each) after
  // the click.
  QElapsedTimer clicked;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
    if (seen.Acted || (operation.Nested ? !GetSys().IsWaiting() : !clicked.isValid() || clicked.elapsed() < 200))
      return;
    poll.stop();
    Act(during, start, seen, shell);
  });
  poll.start(2);
  clicked.start();
  Click(start.Control);
  const bool clickReturned = true;
  ASSERT_TRUE(WaitFor([&] {
    return (seen.Acted || (operation.Nested && clickReturned)) && !GetSys().IsWaiting() &&
           QApplication::activeModalWidget() == nullptr;
  }, 60000)) << answers.Texts.join(" | ").toStdString();
  poll.stop();
  if (!operation.Nested)
    QTest::qWait(2500);  // the worker's read runs out meanwhile
  ASSERT_TRUE(seen.Acted) << "the operation never waited";
  if (operation.Nested)
  {
    EXPECT_TRUE(seen.Waiting);
  }

  switch (during)
  {
    case EDuring::ClickAgain:
    {
      // A wait keeps the control of its own window unavailable; a control elsewhere starts no
      // second run (it would tell its failures again); a worker's read may be started again
      // (the old one is stopped first).
      if (operation.ControlLocked)
      {
        EXPECT_FALSE(seen.ControlUsable);
      }
      QStringList once = answers.Texts;
      if (operation.Nested)
      {
        EXPECT_EQ(once.removeDuplicates(), 0) << answers.Texts.join(" | ").toStdString();
      }
      break;
    }
    case EDuring::RemoveDrive:
      if (operation.Nested)
      {
        EXPECT_FALSE(seen.RemovalOffered) << "the drive menu offered the removal during the wait";
        EXPECT_TRUE(seen.DriveThereAfterRequest) << "the drive went during the wait";
      }
      // The removal asked for is done once nothing waits any more.
      EXPECT_TRUE(WaitFor([&] { return DriveRow() == nullptr; })) << answers.Texts.join(" | ").toStdString();
      break;
    case EDuring::ClosePage:
      EXPECT_TRUE(Main().isVisible());
      break;
    case EDuring::CloseProgram:
      if (operation.Nested)
      {
        EXPECT_TRUE(seen.MainVisibleAfterClose) << "closed during the wait";
        EXPECT_EQ(seen.EarlyAnswer, QByteArray()) << "answered during the wait";
      }
      // The held request closes the program once the wait has ended.
      EXPECT_TRUE(WaitFor([&] { return !Main().isVisible(); }))
        << answers.Texts.join(" | ").toStdString() << " early: " << seen.EarlyAnswer.toStdString();
      ASSERT_NE(shell, nullptr);
      EXPECT_TRUE(seen.EarlyAnswer == QByteArray("CLOSING") ||
                  WaitFor([&] { return shell->Answer() == QByteArray("CLOSING") || !shell->Connected(); }));
      break;
  }
}

std::string RowName(const ::testing::TestParamInfo<std::tuple<size_t, EDuring>>& info)
{
  return std::string(kOperations[std::get<0>(info.param)].Name) + "_" +
         kDuringNames[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Operations, WaitTableRow,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(kOperations)),
                                            ::testing::Values(EDuring::ClickAgain, EDuring::RemoveDrive,
                                                              EDuring::ClosePage, EDuring::CloseProgram)),
                         RowName);

}  // namespace
}  // namespace assembled
