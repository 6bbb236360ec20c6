#include "TFormMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include "UpdaterTexts.h"

namespace {

const QString kCaption = QStringLiteral("TERVANI Kinetra Studio");

QString Text(int id) { return QString::fromStdString(updater::UpdaterText(id)); }

}  // namespace

TFormMain::TFormMain(std::string publicKeyPem, QWidget* parent)
    : QDialog(parent), Loader_(std::move(publicKeyPem)) {
  setObjectName(QStringLiteral("FormMain"));
  setWindowTitle(kCaption);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  const int charWidth = fontMetrics().averageCharWidth();

  PanelUpdatePreparation = new QWidget(this);
  LabelMsg = new QLabel(PanelUpdatePreparation);
  LabelMsg->setWordWrap(true);
  LabelMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LabelMsg->setMinimumWidth(charWidth * 52);
  LabelMsg->setMinimumHeight(fontMetrics().lineSpacing() * 5);
  LabelError = new QLabel(PanelUpdatePreparation);
  LabelError->setWordWrap(true);
  LabelError->hide();
  PanelButtonsYesNo = new QWidget(PanelUpdatePreparation);
  ButtonYes = new QPushButton(Text(26), PanelButtonsYesNo);
  ButtonNo = new QPushButton(Text(27), PanelButtonsYesNo);
  auto* yesNo = new QHBoxLayout(PanelButtonsYesNo);
  yesNo->setContentsMargins(0, 0, 0, 0);
  yesNo->addWidget(ButtonYes);
  yesNo->addWidget(ButtonNo);
  yesNo->addStretch();
  PanelButtonClose = new QWidget(PanelUpdatePreparation);
  ButtonClose = new QPushButton(Text(28), PanelButtonClose);
  ButtonClose->setDefault(true);
  auto* closeRow = new QHBoxLayout(PanelButtonClose);
  closeRow->setContentsMargins(0, 0, 0, 0);
  closeRow->addWidget(ButtonClose);
  closeRow->addStretch();
  auto* prep = new QVBoxLayout(PanelUpdatePreparation);
  prep->setContentsMargins(0, 0, 0, 0);
  prep->addWidget(LabelMsg, 1);
  prep->addWidget(LabelError);
  prep->addWidget(PanelButtonsYesNo);
  prep->addWidget(PanelButtonClose);

  PanelUpdateProgress = new QWidget(this);
  LabelStep3 = new QLabel(Text(29), PanelUpdateProgress);
  ProgressBar1Step3 = new QProgressBar(PanelUpdateProgress);
  ProgressBar1Step3->setRange(0, 100);
  ProgressBar1Step3->setTextVisible(false);
  ProgressBar1Step3->setMinimumWidth(charWidth * 52);
  ButtonCancel = new QPushButton(Text(24), PanelUpdateProgress);
  auto* progress = new QVBoxLayout(PanelUpdateProgress);
  progress->setContentsMargins(0, 0, 0, 0);
  progress->addWidget(LabelStep3);
  progress->addWidget(ProgressBar1Step3);
  progress->addStretch();
  auto* cancelRow = new QHBoxLayout();
  cancelRow->addWidget(ButtonCancel);
  cancelRow->addStretch();
  progress->addLayout(cancelRow);
  PanelUpdateProgress->hide();

  auto* top = new QVBoxLayout(this);
  top->addWidget(PanelUpdatePreparation);
  top->addWidget(PanelUpdateProgress);
  top->setSizeConstraint(QLayout::SetFixedSize);

  connect(ButtonYes, &QPushButton::clicked, this, &TFormMain::ButtonYesClick);
  connect(ButtonNo, &QPushButton::clicked, this, &TFormMain::ButtonNoClick);
  connect(ButtonClose, &QPushButton::clicked, this, &TFormMain::ButtonCloseClick);
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { Loader_.Updater().Cancel(); });

  Loader_.Startup(this, QLocale::system().decimalPoint().toStdString());
}

TFormMain::~TFormMain() {
  Loader_.Updater().Cancel();
  if (Worker_.joinable()) Worker_.join();
}

QMessageBox::StandardButton TFormMain::ShowMessage(QMessageBox::Icon icon, const QString& text,
                                                   QMessageBox::StandardButtons buttons, const QString& detail) {
  QMessageBox box(icon, kCaption, text, buttons, this);
  if (!detail.isEmpty()) box.setInformativeText(detail);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

void TFormMain::SetProgress(int percent) {
  if (QThread::currentThread() == thread()) {
    ProgressBar1Step3->setValue(percent);
    return;
  }
  QMetaObject::invokeMethod(this, [this, percent] { ProgressBar1Step3->setValue(percent); }, Qt::QueuedConnection);
}

void TFormMain::RunInBackground(std::function<void()> work, std::function<void()> done) {
  if (Worker_.joinable()) Worker_.join();
  WorkError_.clear();
  Worker_ = std::thread([this, work = std::move(work), done = std::move(done)] {
    try {
      work();
    } catch (const std::exception& e) {
      WorkError_ = e.what();
    } catch (...) {
      WorkError_ = "unknown error";
    }
    QMetaObject::invokeMethod(
        this,
        [this, done] {
          if (Worker_.joinable()) Worker_.join();
          if (!WorkError_.empty()) {
            // The window is never left hidden with the program still running.
            while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
            ShowMessage(QMessageBox::Critical, QString::fromStdString(WorkError_), QMessageBox::Ok);
            Loader_.TakeUpdaterLog(false);
            Loader_.WriteLogUpdateError();
            Finish(QDialog::Rejected);
          } else {
            done();
          }
          emit StepDone();
        },
        Qt::QueuedConnection);
  });
}

void TFormMain::Finish(int result) {
  CloseWhenDone_ = false;
  done(result);
}

void TFormMain::SilentCheck() { Loader_.SilentCheck(); }

void TFormMain::InteractiveCheck() {
  PanelUpdateProgress->hide();
  PanelUpdatePreparation->show();
  PanelButtonsYesNo->hide();
  PanelButtonClose->show();
  LabelError->hide();
  LabelMsg->setText(Text(20));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    updater::CUpdateLoader::WriteUpdateAvailable(false);
  } catch (const std::exception& e) {
    Loader_.AddLog(std::string("InteractiveCheck::Error writing the registry: ") + e.what());
  }
  RunInBackground(
      [this] {
        CheckResult_ = Loader_.RunCheck([this](int textId) {
          QMetaObject::invokeMethod(this, [this, textId] { LabelMsg->setText(Text(textId)); }, Qt::QueuedConnection);
        });
      },
      [this] {
        switch (CheckResult_.Outcome) {
          case updater::CUpdateLoader::eCheckOutcome::NoConnection:
            // Which rule refused the server, or what the system said: the user can act on it.
            LabelError->setText(CheckResult_.Detail.empty()
                                    ? Text(12)
                                    : Text(12) + QStringLiteral("\n") + QString::fromStdString(CheckResult_.Detail));
            LabelError->show();
            break;
          case updater::CUpdateLoader::eCheckOutcome::DetailsFailed:
            LabelError->setText(Text(15));
            LabelError->show();
            break;
          case updater::CUpdateLoader::eCheckOutcome::NoUpdate:
            LabelMsg->setText(Text(10));
            break;
          case updater::CUpdateLoader::eCheckOutcome::Refused:
            LabelError->setText(QString::fromStdString(updater::UpdaterTextF(31, CheckResult_.Detail)));
            LabelError->show();
            break;
          case updater::CUpdateLoader::eCheckOutcome::Offer:
            LabelMsg->setText(QString::fromStdString(CheckResult_.Offer));
            PanelButtonClose->hide();
            PanelButtonsYesNo->show();
            ButtonYes->setFocus();
            break;
        }
        QApplication::restoreOverrideCursor();
        Loader_.FinishCheck(CheckResult_);
        if (CloseWhenDone_) Finish(QDialog::Rejected);
      });
}

void TFormMain::ButtonNoClick() { Finish(QDialog::Rejected); }

void TFormMain::ButtonCloseClick() { Finish(QDialog::Rejected); }

void TFormMain::ButtonYesClick() {
  PanelUpdatePreparation->hide();
  PanelUpdateProgress->show();
  LabelStep3->setText(Text(29));
  ProgressBar1Step3->setValue(0);
  ButtonCancel->setEnabled(true);
  ButtonCancel->setFocus();
  auto ok = std::make_shared<bool>(false);
  RunInBackground([this, ok] { *ok = Loader_.Updater().DownloadUpdate(); },
                  [this, ok] {
                    Loader_.TakeUpdaterLog(false);
                    if (*ok) {
                      Loader_.WriteLogDaily();
                      StartInstallation();
                      return;
                    }
                    if (!Loader_.Updater().Cancelled())
                      ShowMessage(QMessageBox::NoIcon, Text(16), QMessageBox::Ok,
                                  QString::fromStdString(Loader_.Updater().LastError()));
                    Loader_.WriteLogUpdateError();
                    Finish(QDialog::Rejected);
                  });
}

void TFormMain::StartInstallation() {
  hide();
  if (ShowMessage(QMessageBox::Question, Text(18), QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
    Finish(QDialog::Rejected);
    return;
  }
  if (Loader_.MainProgramRunning()) ShowMessage(QMessageBox::Information, Text(17), QMessageBox::Ok);
  // The installation replaces the setup's own window: its progress shows here.
  LabelStep3->setText(Text(25));
  ProgressBar1Step3->setValue(0);
  ButtonCancel->setEnabled(false);
  Installing_ = true;
  show();
  auto ok = std::make_shared<bool>(false);
  auto detail = std::make_shared<std::string>();
  RunInBackground(
      [this, ok, detail] {
        if (!Loader_.CloseMainProgram()) {
          *detail = updater::UpdaterTextF(30, Loader_.MainProgram());
          return;
        }
        *ok = Loader_.Updater().InstallUpdate();
        if (!*ok) *detail = Loader_.Updater().LastError();
      },
      [this, ok, detail] {
        Installing_ = false;
        if (*ok) {
          Finish(QDialog::Accepted);
          return;
        }
        ShowMessage(QMessageBox::Warning, Text(19), QMessageBox::Ok, QString::fromStdString(*detail));
        Loader_.TakeUpdaterLog(false);
        Loader_.WriteLogUpdateError();
        Finish(QDialog::Rejected);
      });
}

void TFormMain::reject() {
  if (Busy()) {
    // The switch of the installation runs to its end; anything else stops.
    if (!Installing_) {
      Loader_.Updater().Cancel();
      CloseWhenDone_ = true;
    }
    return;
  }
  QDialog::reject();
}

void TFormMain::closeEvent(QCloseEvent* event) {
  event->ignore();
  reject();
}
