#pragma once
// Runs one long step of a dialog (opening a port, an LSS sequence) on a worker thread while the
// window is repainted: a window-modal progress box over the parent's window shows the text and,
// when the step can be cancelled, a cancel button that raises the flag the step tests between
// its parts. From the step's start the window takes no input that could start anything (the
// parent's controls are off, a close is held until the step has ended). Returns when the step
// has ended, never earlier: the step may use objects the caller owns. Its exception reaches the
// caller.

#include <QString>

#include <atomic>
#include <functional>

class QWidget;

// cancellable false: no cancel button (the step cannot be stopped half-way).
void RunBackgroundStep(QWidget* parent, const QString& text, bool cancellable,
                       const std::function<void(const std::atomic<bool>& cancelled)>& step);
