#pragma once
// The hourglass for the length of a scope, restored also when the step throws.

#include <QApplication>

namespace drivesettings {

class CWaitCursor
{
public:
  CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
};

}  // namespace drivesettings
