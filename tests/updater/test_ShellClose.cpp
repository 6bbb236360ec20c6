// The loader's side of the workbench's close socket, against a QLocalServer.
#include <gtest/gtest.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <atomic>
#include <memory>

#include "CUpdateLoader.h"
#include "HangGuard.h"
#include "KsShellSocket.h"
#include "MainProgram.h"
#include "UpdaterTestEnv.h"

namespace updtest {
namespace {

using updater::eCloseAnswer;

// A workbench stand-in: listens on the socket, reads one request and answers
// `answer` ("" answers nothing); `onClose` runs before a CLOSING answer.
class CShellStandIn {
 public:
  CShellStandIn(const std::string& path, std::string answer, std::function<void()> onClose = {}) {
    Thread_.reset(QThread::create([this, path, answer, onClose] {
      QLocalServer server;
      server.setSocketOptions(QLocalServer::UserAccessOption);
      // Removes a socket file left over at this path, which would make listen() fail.
      QLocalServer::removeServer(QString::fromStdString(path));
      if (!server.listen(QString::fromStdString(path))) return;
      Listening = true;
      if (!server.waitForNewConnection(10000)) return;
      QLocalSocket* client = server.nextPendingConnection();
      // Ends with a complete line, or when 10 s pass without data or the connection drops.
      while (!client->canReadLine() && client->waitForReadyRead(10000)) {
      }
      Request = client->readLine().toStdString();
      if (answer.empty()) {
        // Keeps the connection open without a word, so the client runs into its own timeout and
        // not into a disconnect.
        client->waitForDisconnected(10000);
        return;
      }
      // Runs before the answer is written, so the program is already gone when the loader reads
      // CLOSING.
      if (answer == ks::shell::kAnswerClosing && onClose) onClose();
      client->write(QByteArray::fromStdString(answer + "\n"));
      client->waitForBytesWritten(2000);
      client->disconnectFromServer();
      if (client->state() != QLocalSocket::UnconnectedState) client->waitForDisconnected(2000);
    }));
    Thread_->start();
    ks::test::PumpUntil([&] { return Listening.load() || Thread_->isFinished(); }, ks::test::Pause);
  }
  // Waits for the thread, since destroying a running QThread aborts the program. Request may be
  // read without a lock after the thread has ended.
  ~CShellStandIn() { Thread_->wait(); }
  std::atomic<bool> Listening{false};
  std::string Request;  // read after the stand-in has ended

 private:
  std::unique_ptr<QThread> Thread_;
};

class ShellCloseTest : public CUpdaterTest {};

TEST_F(ShellCloseTest, AnswersOfTheWorkbench) {
  const std::string path = ks::shell::ShellSocketPath();
  ASSERT_EQ(path, (Tmp / "run" / "Kinetra7.shell").string());
  EXPECT_EQ(updater::RequestShellClose(path, 2000, 2000), eCloseAnswer::NotListening);
  {
    CShellStandIn shell(path, "CLOSING");
    ASSERT_TRUE(shell.Listening);
    EXPECT_EQ(updater::RequestShellClose(path, 5000, 5000), eCloseAnswer::Closing);
  }
  {
    CShellStandIn shell(path, "REFUSED");
    EXPECT_EQ(updater::RequestShellClose(path, 5000, 5000), eCloseAnswer::Refused);
  }
  {
    CShellStandIn shell(path, "");
    EXPECT_EQ(updater::RequestShellClose(path, 300, 300), eCloseAnswer::NoAnswer);
  }
  ::unsetenv("XDG_RUNTIME_DIR");
  // Without a runtime folder there is no socket path, and the empty path counts as nobody
  // listening.
  EXPECT_EQ(ks::shell::ShellSocketPath(), "");
  EXPECT_EQ(updater::RequestShellClose("", 300, 300), eCloseAnswer::NotListening);
}

TEST_F(ShellCloseTest, TheRunningWorkbenchIsClosedBeforeInstalling) {
  updater::CUpdateLoader loader(Server.PublicKeyPem);
  loader.SetMainProgram("Kinetra7y" + std::to_string(::getpid()));
  loader.ProcessEndTimeoutMs = 3000;
  loader.Startup(nullptr);
  const fs::path fake = Tmp / loader.MainProgram();
  // A copy of sleep under the main program's name gives the loader a harmless process to find.
  fs::copy_file("/bin/sleep", fake);
  EXPECT_TRUE(loader.CloseMainProgram());  // not running: nothing to do

  for (const std::string answer : {"REFUSED", "CLOSING"}) {
    pid_t pid = -1;
    ASSERT_EQ(RunProgram({fake.string(), "30"}, &pid), 0);
    // The process may not show up under its name right after the start, so the test waits for it.
    ks::test::PumpUntil([&] { return loader.MainProgramRunning(); }, ks::test::Pause);
    ASSERT_TRUE(loader.MainProgramRunning());
    // The callback kills and reaps the program; without waitpid() a zombie would remain in the
    // process list.
    auto* shell = new CShellStandIn(ks::shell::ShellSocketPath(), answer, [pid] {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    });
    const bool closed = loader.CloseMainProgram();
    // Joins the thread and frees the socket path for the next round.
    delete shell;
    EXPECT_EQ(closed, answer == "CLOSING");
    EXPECT_EQ(loader.MainProgramRunning(), answer != "CLOSING");
    if (answer == "REFUSED") {
      // The last two lines are compared without their time stamp, "[hh:nn:ss] ", which is 11
      // characters long.
      const auto& log = loader.LogLines();
      EXPECT_EQ(log[log.size() - 2].substr(11), "StartInstallation::" + loader.MainProgram() + " refused to close");
      EXPECT_EQ(log.back().substr(11),
                "StartInstallation::" + loader.MainProgram() + " is still running, the update is not installed");
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
}

}  // namespace
}  // namespace updtest
