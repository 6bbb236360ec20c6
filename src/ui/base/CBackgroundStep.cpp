#include "CBackgroundStep.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

#include "ISys.h"

#include <exception>
#include <future>
#include <memory>
#include <vector>

namespace {

// From the step's start its window takes no input that could start anything: the parent's
// controls are off, keys and clicks that reach the window itself go nowhere, and a close asked
// for meanwhile is made once the step has ended. The progress box is no child of what is
// switched off, so its cancel stays usable.
class CStepInputLock final : public QObject
{
public:
  explicit CStepInputLock(QWidget* parent) : Window(parent ? parent->window() : nullptr)
  {
    if (!parent)
      return;
    Focus = Window->focusWidget();
    if (parent->isWindow()) {
      for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        SwitchOff(child);
    } else {
      SwitchOff(parent);
    }
    Window->installEventFilter(this);
  }
  ~CStepInputLock() override
  {
    for (const QPointer<QWidget>& widget : SwitchedOff)
      if (widget)
        widget->setEnabled(true);
    if (!Window)
      return;
    Window->removeEventFilter(this);
    if (Focus && Focus->isEnabled())
      Focus->setFocus();
    // After the caller has taken the step's result.
    if (CloseWanted)
      QMetaObject::invokeMethod(Window.data(), [window = Window] { if (window) window->close(); }, Qt::QueuedConnection);
  }
  CStepInputLock(const CStepInputLock&) = delete;
  CStepInputLock& operator=(const CStepInputLock&) = delete;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (watched != Window)
      return false;
    switch (event->type()) {
      case QEvent::Close:
        event->ignore();
        CloseWanted = true;
        return true;
      case QEvent::ShortcutOverride:
        // Taken here, so that no shortcut of the window fires.
        event->accept();
        return true;
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
        return true;
      default:
        return false;
    }
  }

private:
  void SwitchOff(QWidget* widget)
  {
    if (widget->isWindow() || !widget->isEnabled())
      return;
    widget->setEnabled(false);
    SwitchedOff.emplace_back(widget);
  }

  QPointer<QWidget> Window;
  QPointer<QWidget> Focus;
  std::vector<QPointer<QWidget>> SwitchedOff;
  bool CloseWanted = false;
};

}  // namespace

void RunBackgroundStep(QWidget* parent, const QString& text, bool cancellable,
                       const std::function<void(const std::atomic<bool>& cancelled)>& step)
{
  const CStepInputLock input(parent);
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  std::future<void> done = std::async(std::launch::async, [step, cancelled] { step(*cancelled); });

  // Shown and window-modal at once: until it shows, nothing else would keep the window's clicks
  // from starting a second step.
  QProgressDialog progress(text, cancellable ? QStringLiteral("Abbrechen") : QString(), 0, 0,
                           parent ? parent->window() : nullptr);
  progress.setWindowModality(Qt::WindowModal);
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
    progress.show();
    loop.exec();
  }
  QApplication::restoreOverrideCursor();
  poll.stop();
  progress.close();
  done.get();
}
