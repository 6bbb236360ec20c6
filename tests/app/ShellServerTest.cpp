/*
 * Sends close requests over a real local socket to a window of the same process, and checks both
 * the answer line and whether the window is gone. The fixture points XDG_RUNTIME_DIR at a fresh
 * folder before a server listens. Client and window share one thread, so the client helpers run
 * the event loop while they wait. Ask expects its answer soon, while CPendingAsk keeps the
 * connection open for one held back by a wait or a modal dialog.
 */
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDialog>
#include <QLocalSocket>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

#include "CShellServer.h"
#include "HangGuard.h"
#include "ISys.h"
#include "KnownFolders.h"
#include "KsShellSocket.h"

namespace {

// A main window whose user answers the close question.
class CAskingWindow : public QWidget
{
public:
  bool Agree = true;

protected:
  void closeEvent(QCloseEvent* event) override
  {
    if (Agree)
      event->accept();
    else
      event->ignore();
  }
};

QByteArray Ask(const QByteArray& request)
{
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(ks::shell::ShellSocketPath()));
  if (!socket.waitForConnected(2000))
    return "no connection";
  socket.write(request);
  socket.flush();
  // The event loop has to run here, or the window of this same thread could not act on the
  // request; waitForReadyRead alone serves just this socket.
  ks::test::PumpUntil([&] { return socket.canReadLine(); }, [&] {
    QTest::qWait(20);
    socket.waitForReadyRead(10);
  });
  return socket.readLine().trimmed();
}

class ShellServerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_runtime = platform::MakeTempDir("ks-runtime-");
    ::chmod(m_runtime.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
  }
  void TearDown() override
  {
    ::unsetenv("XDG_RUNTIME_DIR");
    std::filesystem::remove_all(m_runtime);
  }
  std::string m_runtime;
};

TEST_F(ShellServerTest, ACloseRequestClosesLikeTheCloseBoxOrIsRefused)
{
  CAskingWindow window;
  window.show();
  CShellServer server(&window);
  ASSERT_TRUE(server.Listen());
  // Only the user can reach the socket.
  struct stat st{};
  ASSERT_EQ(::stat(server.SocketPath().toLocal8Bit().constData(), &st), 0);
  // The mask keeps the bits of group and others: 0700 gives 0, while 0755 would leave 0055 and
  // fail.
  EXPECT_EQ(st.st_mode & 0077, 0u);

  window.Agree = false;
  EXPECT_EQ(Ask("CLOSE\n"), QByteArray("REFUSED"));
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(Ask("DELETE EVERYTHING\n"), QByteArray("REFUSED"));
  EXPECT_TRUE(window.isVisible());
  window.Agree = true;
  EXPECT_EQ(Ask("CLOSE\n"), QByteArray("CLOSING"));
  EXPECT_FALSE(window.isVisible());
}

// Sends the request and keeps the connection, for an answer that comes later.
class CPendingAsk
{
public:
  explicit CPendingAsk(const QByteArray& request)
  {
    m_socket.connectToServer(QString::fromStdString(ks::shell::ShellSocketPath()));
    if (m_socket.waitForConnected(2000))
    {
      m_socket.write(request);
      m_socket.flush();
    }
  }
  // The answer within ms, or empty.
  QByteArray Answer(int ms)
  {
    // Counts steps, not a clock: Answer(400) makes at most 20 rounds. A line that has already
    // arrived ends the loop before the first wait.
    for (int waited = 0; waited < ms && !m_socket.canReadLine(); waited += 20)
    {
      QTest::qWait(20);
      m_socket.waitForReadyRead(1);
    }
    return m_socket.canReadLine() ? m_socket.readLine().trimmed() : QByteArray();
  }

private:
  QLocalSocket m_socket;
};

TEST_F(ShellServerTest, ACloseRequestIsHeldWhileAWaitOrAModalWindowRuns)
{
  CAskingWindow window;
  window.show();
  CShellServer server(&window);
  ASSERT_TRUE(server.Listen());
  {
    // A wait for the drive runs (an operation between two of its nested loops, say).
    auto wait = std::make_unique<CWaitScope>();
    CPendingAsk ask("CLOSE\n");
    EXPECT_EQ(ask.Answer(400), QByteArray());
    EXPECT_TRUE(window.isVisible()) << "closed under a wait";
    wait.reset();
    EXPECT_EQ(ask.Answer(ks::test::kHangGuardMs), QByteArray("CLOSING"));
    EXPECT_FALSE(window.isVisible());
  }
  // The first part closed the window, so it is shown again for the second.
  window.show();
  {
    // A modal dialog of the window: its own event loop runs; the request arrives inside it.
    QDialog dialog(&window);
    std::unique_ptr<CPendingAsk> ask;
    // Starts as a text that is not empty, so the check after exec() also fails if the timer's code
    // never ran.
    QByteArray early = "none";
    // Queued before exec(), so it fires inside the dialog's own loop. The request lives outside
    // the lambda and keeps its connection after the dialog has gone.
    QTimer::singleShot(0, &dialog, [&] {
      ask = std::make_unique<CPendingAsk>("CLOSE\n");
      early = ask->Answer(400);
      EXPECT_TRUE(window.isVisible()) << "closed under a modal dialog";
      dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(early, QByteArray());
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->Answer(ks::test::kHangGuardMs), QByteArray("CLOSING"));
  }
  EXPECT_FALSE(window.isVisible()) << "the held request never closed the window";
}

TEST_F(ShellServerTest, ASecondWorkbenchDoesNotTakeOverTheSocket)
{
  QWidget a, b;
  CShellServer first(&a);
  ASSERT_TRUE(first.Listen());
  CShellServer second(&b);
  EXPECT_FALSE(second.Listen());
  ::unsetenv("XDG_RUNTIME_DIR");
  CShellServer none(&b);
  EXPECT_FALSE(none.Listen());
}

}  // namespace
