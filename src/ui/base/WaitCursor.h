#pragma once
// The hourglass for the length of a scope, restored also when the scope ends by an exception.

#include <QApplication>

class CWaitCursor
{
public:
  CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
};
