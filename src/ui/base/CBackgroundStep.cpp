#include "CBackgroundStep.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

#include "ISys.h"

#include <exception>
#include <future>
#include <memory>

void RunBackgroundStep(QWidget* parent, const QString& text, bool cancellable,
                       const std::function<void(const std::atomic<bool>& cancelled)>& step)
{
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  std::future<void> done = std::async(std::launch::async, [step, cancelled] { step(*cancelled); });

  // Short steps end before the box would show; the box appears only after 300 ms.
  QProgressDialog progress(text, cancellable ? QStringLiteral("Abbrechen") : QString(), 0, 0, parent);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(300);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  if (!cancellable)
    progress.setCancelButton(nullptr);
  QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&progress, cancelled] {
    *cancelled = true;
    // Stays up until the step has stopped at its next check.
    progress.setLabelText(QStringLiteral("Vorgang wird abgebrochen..."));
    progress.show();
  });

  QEventLoop loop;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
      loop.quit();
  });
  poll.start();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
    const CWaitScope wait;
    loop.exec();
  }
  QApplication::restoreOverrideCursor();
  poll.stop();
  progress.close();
  done.get();
}
