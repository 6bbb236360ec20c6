#pragma once
// A request to close a window, or the program, while something waits: while a wait for the
// drive runs (ISys::IsWaiting), a modal window is open or any nested event loop runs inside
// the program's own, the close is held and made once none of them runs any more.

#include <functional>

class QObject;

bool MustHoldClose();
// Calls close once MustHoldClose() is false, looking every 100 ms; never when context went first.
void CloseWhenFree(QObject* context, std::function<void()> close);
