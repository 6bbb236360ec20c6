// The update dialog under the offscreen platform, against the local HTTPS server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

#include <deque>

#include "TFormMain.h"
#include "UpdaterTestEnv.h"
#include "UpdaterTexts.h"

namespace updtest {
namespace {

// The dialog with its message boxes answered from a list.
class CFormUnderTest : public TFormMain {
 public:
  using TFormMain::TFormMain;
  // One recorded message box. The texts are kept as UTF-8 strings, so they compare directly with
  // the literals in the tests.
  struct SBox {
    QMessageBox::Icon Icon;
    std::string Text;
    std::string Detail;
  };
  std::vector<SBox> Boxes;
  // Answers are taken from the front, one per box, and an empty list answers Ok. A test that needs
  // Yes or No must fill it before the click that leads to the question.
  std::deque<QMessageBox::StandardButton> Answers;
  bool Finished = false;
  // Stays -1 until the dialog ends, which differs from both QDialog::Rejected (0) and
  // QDialog::Accepted (1).
  int Result = -1;

 protected:
  // Stands in for the modal box, which would block the event loop with nobody there to answer it.
  // The box is recorded before the answer is chosen, so it is kept even when the answer list is
  // empty. The buttons offered are not compared with the answer.
  QMessageBox::StandardButton ShowMessage(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons,
                                          const QString& detail) override {
    Boxes.push_back({icon, text.toStdString(), detail.toStdString()});
    if (Answers.empty()) return QMessageBox::Ok;
    const auto a = Answers.front();
    Answers.pop_front();
    return a;
  }
};

// Drives one dialog at a time through a check, a download and an installation. Server settings
// have to be written to the machine hive before Open(), because each call builds a new dialog with
// its own loader.
class FormMainTest : public CUpdaterTest {
 protected:
  std::unique_ptr<CFormUnderTest> Form;

  // Replaces the previous dialog, so Boxes, Answers, Finished and Result start afresh when a test
  // opens a second one.
  void Open() {
    Form = std::make_unique<CFormUnderTest>(Server.PublicKeyPem);
    // The process id in the name keeps the search for a running main program from finding a real
    // workbench or one of a parallel test run.
    Form->Loader().SetMainProgram("Kinetra7z" + std::to_string(::getpid()));
    // Connected before show(), so no ending is missed. The dialog is sender and context at once,
    // so the connection ends with it and the raw pointer in the lambda does not outlive it.
    QObject::connect(Form.get(), &QDialog::finished, Form.get(), [f = Form.get()](int r) {
      f->Finished = true;
      f->Result = r;
    });
    Form->show();
  }
  // Runs the event loop until `done` holds (at most 60 s).
  template <class F>
  bool WaitFor(F done) {
    for (int i = 0; i < 6000 && !done(); ++i) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(10);
    }
    // Asked once more, so that a condition met during the last round still counts.
    return done();
  }
  // Starts the check and pumps events until the loader is idle; false means the time ran out. The
  // label is read before any event is processed, so it must already show the connecting text when
  // InteractiveCheck() returns.
  bool Check() {
    Form->InteractiveCheck();
    EXPECT_EQ(Form->LabelMsg->text().toStdString(), "Verbindung zum Update-Server wird hergestellt");
    return WaitFor([&] { return !Form->Busy(); });
  }
  // Name of today's log: "Log_", four digits of the year, two each of month and day in local time,
  // then ".txt". The eight digits and the closing zero fit into the 16 bytes.
  std::string DayLog() const {
    char day[16];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(day, sizeof day, "%Y%m%d", &tm);
    return std::string("Log_") + day + ".txt";
  }
};

TEST_F(FormMainTest, NoUpdateAndNoConnection) {
  PublishVersion("pkg.zip", "7.0");
  Open();
  ASSERT_TRUE(Check());
  EXPECT_EQ(Form->LabelMsg->text().toStdString(), "Keine Updates verfügbar!");
  EXPECT_TRUE(Form->PanelButtonClose->isVisible());
  EXPECT_FALSE(Form->PanelButtonsYesNo->isVisible());
  EXPECT_TRUE(Form->ButtonClose->isDefault());
  EXPECT_TRUE(fs::exists(UpdateDir / "Log_Update.txt"));  // saved before the user closes
  // Null means that no override cursor is left on the stack, so a wait cursor set for the check
  // has been taken back.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  Form->ButtonClose->click();
  EXPECT_TRUE(Form->Finished);

  // Clears the logs of the first half. Otherwise its Log_Update.txt would still be there and the
  // last expectation of this test would fail.
  fs::remove_all(UpdateDir);
  WriteMachineHive("/e500/");
  Open();
  ASSERT_TRUE(Check());
  // The main label keeps the connecting text after a failure; the reason goes into the separate
  // error label.
  EXPECT_EQ(Form->LabelMsg->text().toStdString(), "Verbindung zum Update-Server wird hergestellt");
  EXPECT_TRUE(Form->LabelError->isVisible());
  // With the server's own answer after it.
  EXPECT_EQ(Form->LabelError->text().toStdString(),
            updater::UpdaterText(12) + "\nDer Server antwortet mit 500 (Internal Server Error).");
  EXPECT_TRUE(fs::exists(UpdateDir / "Log_UpdateError.txt"));
  EXPECT_FALSE(fs::exists(UpdateDir / "Log_Update.txt"));
}

TEST_F(FormMainTest, AnInstallationWithoutKnownVersionIsToldWhy) {
  PublishVersion("pkg.zip", "7.1.0.0");
  SetInstalledVersion("");
  Open();
  ASSERT_TRUE(Check());
  EXPECT_TRUE(Form->LabelError->isVisible());
  EXPECT_EQ(Form->LabelError->text().toStdString(),
            "Es wird kein Update angeboten: Die installierte Version ist nicht bekannt: „" + MainProgram().string() +
                "“ fehlt.");
  EXPECT_TRUE(Form->PanelButtonClose->isVisible());
  EXPECT_FALSE(Form->PanelButtonsYesNo->isVisible());
  EXPECT_TRUE(fs::exists(UpdateDir / "Log_UpdateError.txt"));
}

TEST_F(FormMainTest, OfferDownloadAndInstall) {
  const fs::path release = MakeRelease("7.1");
  WriteFile(release / "big.bin", std::string(200000, 'b'));
  Publish(release, "pkg.zip");
  PublishVersion("pkg.zip", "7.1.0.0");
  Open();
  ASSERT_TRUE(Check());
  // The expected size comes from the package really served and uses the locale's decimal point, so
  // the text matches under any system locale.
  const std::string size = updater::FormatFileSize(static_cast<int64_t>(fs::file_size(Server.Root / "pkg.zip")),
                                                   QLocale::system().decimalPoint().toStdString());
  EXPECT_EQ(Form->LabelMsg->text().toStdString(), "Ein Update auf Version 7.1.0.0 ist verfügbar (Größe = " + size +
                                                      ").\n\nMöchten Sie dieses Update herunterladen?");
  EXPECT_TRUE(Form->PanelButtonsYesNo->isVisible());
  EXPECT_FALSE(Form->PanelButtonClose->isVisible());
  EXPECT_EQ(Form->ButtonYes->text(), QStringLiteral("Ja"));
  EXPECT_EQ(Form->ButtonNo->text(), QStringLiteral("Nein"));
  EXPECT_NE(ReadFile(UpdateDir / "Log_Update.txt").find("GetUpdateFileSize::Size of update = "), std::string::npos);

  // Set before the click, because the question whether to install comes up while WaitFor() pumps
  // events, as soon as the download is done.
  Form->Answers = {QMessageBox::Yes};
  Form->ButtonYes->click();
  EXPECT_TRUE(Form->PanelUpdateProgress->isVisible());
  ASSERT_TRUE(WaitFor([&] { return Form->Finished; }));
  EXPECT_EQ(Form->Result, QDialog::Accepted);
  ASSERT_EQ(Form->Boxes.size(), 1u) << Form->Boxes.back().Text << ": " << Form->Boxes.back().Detail;
  EXPECT_EQ(Form->Boxes[0].Text, updater::UpdaterText(18));
  EXPECT_EQ(Form->ProgressBar1Step3->value(), 100);
  EXPECT_EQ(ReadFile(Install / "Kinetra7.txt"), "release 7.1\n");
  // The release has no such file. Its absence shows that the installation folder was replaced and
  // not merely written over.
  EXPECT_FALSE(fs::exists(Install / "bin" / "old.txt"));
  EXPECT_NE(ReadFile(UpdateDir / DayLog()).find("CheckForUpdate::There is an Update available"), std::string::npos);
}

TEST_F(FormMainTest, DownloadKeptWhenTheUserDeclinesTheInstallation) {
  Publish(MakeRelease("7.1"), "pkg.zip");
  PublishVersion("pkg.zip", "7.1.0.0");
  Open();
  ASSERT_TRUE(Check());
  // No declines the installation after a finished download: the dialog closes, the package stays
  // in the update folder and the installation is untouched.
  Form->Answers = {QMessageBox::No};
  Form->ButtonYes->click();
  ASSERT_TRUE(WaitFor([&] { return Form->Finished; }));
  EXPECT_FALSE(Form->isVisible());
  EXPECT_TRUE(fs::exists(UpdateDir / "pkg.zip"));
  EXPECT_TRUE(fs::exists(UpdateDir / DayLog()));
  EXPECT_EQ(ReadFile(Install / "bin" / "old.txt"), "old installation\n");
}

TEST_F(FormMainTest, FailedDownloadAndFailedInstallation) {
  WriteFile(Server.Root / "pkg.zip", std::string(100000, 'x'));
  // 64 bytes is the length a signature must have, so the later refusal is about its content and
  // not about its size.
  WriteFile(Server.Root / "pkg.zip.sig", std::string(64, 's'));
  PublishVersion("pkg.zip", "7.1.0.0");
  WriteMachineHive("/halfway/");
  Open();
  ASSERT_TRUE(Check());
  Form->ButtonYes->click();
  ASSERT_TRUE(WaitFor([&] { return Form->Finished; }));
  ASSERT_EQ(Form->Boxes.size(), 1u);
  EXPECT_EQ(Form->Boxes[0].Text, "Fehler beim Herunterladen");
  // Half a version file is refused: the box says that nothing was offered to download.
  EXPECT_EQ(Form->Boxes[0].Detail, "Die Versionsdatei nennt keine Updatedatei.");
  EXPECT_NE(ReadFile(UpdateDir / "Log_UpdateError.txt").find("ReceiveFile::No response"), std::string::npos);

  // Complete, but not signed by the maker's key.
  WriteMachineHive("/files/");
  // The new dialog starts with an empty box list, so the counts below belong to this half alone.
  Open();
  ASSERT_TRUE(Check());
  Form->Answers = {QMessageBox::Yes};
  Form->ButtonYes->click();
  ASSERT_TRUE(WaitFor([&] { return Form->Finished; }));
  // The first box is the question answered with Yes, the second reports the failed signature
  // check.
  ASSERT_EQ(Form->Boxes.size(), 2u);
  EXPECT_EQ(Form->Boxes[1].Text, "Das Setup kann nicht ausgeführt werden!");
  EXPECT_EQ(Form->Boxes[1].Detail, "pkg.zip: Die Signatur stimmt nicht.");
  EXPECT_NE(ReadFile(UpdateDir / "Log_UpdateError.txt").find("InstallUpdate::Signature check failed"),
            std::string::npos);
  EXPECT_EQ(ReadFile(Install / "bin" / "old.txt"), "old installation\n");
}

TEST_F(FormMainTest, EscapeDuringTheCheckCancelsIt) {
  Open();
  PublishVersion("pkg.zip", "7.1.0.0");
  // Called directly and not through Check(), which would wait for the end; the close has to arrive
  // while the check is running.
  Form->InteractiveCheck();
  Form->close();  // what Escape and the close box end in
  ASSERT_TRUE(WaitFor([&] { return Form->Finished; }));
  EXPECT_FALSE(Form->Busy());
}

}  // namespace
}  // namespace updtest
