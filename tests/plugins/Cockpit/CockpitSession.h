#pragma once
// One cockpit session as a user works it, for the tests that take the window (or its controller
// page) away in each wait of it: power on, profile position activated, a move by hand, the
// automatic sending started and stopped while the motor turns, a set-point by hand, a halt.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>

#include "ScriptedVX5.h"
#include "TFormCockpit.h"
#include "TFrameCockpit.h"
#include "TNumberBox.h"

namespace cockpittest {

// Each step runs only while `window` gives the window (null once it or its page is gone).
inline void WorkASession(const std::function<TFormCockpit*()>& window, e2e::CScriptedVX5& drive)
{
  const auto frame = [&]() -> TFrameCockpit* {
    TFormCockpit* w = window();
    return w != nullptr ? w->GetShownFrame() : nullptr;
  };
  if (TFormCockpit* w = window())
    w->ActionEnable->trigger();
  if (TFormCockpit* w = window())
    w->ButtonOpmodeClick();
  if (TFormCockpit* w = window())
    w->OnControllerEvent(w, eNotifyStateOn);
  if (TFrameCockpit* f = frame()) {
    f->NumberBoxVal1->SetText("2000000");
    f->NumberBoxVal2->SetText("-2000000");
    f->ComboBoxSeqMode->setCurrentIndex(1);
    QTest::mouseClick(f->ButtonVal1, Qt::LeftButton);
  }
  drive.Tick(300);
  if (TFrameCockpit* f = frame())
    QTest::mouseClick(f->ButtonSeq, Qt::LeftButton);
  drive.Tick(300);
  if (TFrameCockpit* f = frame())
    QTest::mouseClick(f->ButtonSeq, Qt::LeftButton);
  if (TFrameCockpit* f = frame())
    QTest::mouseClick(f->ButtonVal2, Qt::LeftButton);
  drive.Tick(300);
  if (TFormCockpit* w = window())
    w->ActionStop->trigger();
}

// `session(at)` runs a session whose window (or page) goes in its wait `at` (-1: never) and
// gives the number of its waits, or -1 when it had no wait `at`. Runs it once to count the
// waits, then once going in each of them.
inline void GoInEveryWait(const std::function<int(int at)>& session, const std::string& what)
{
  const int all = session(-1);
  ASSERT_GT(all, 0) << "the session never waited";
  for (int at = 0; at < all && !::testing::Test::HasFatalFailure(); ++at) {
    SCOPED_TRACE(what + " gone in wait " + std::to_string(at));
    EXPECT_GT(session(at), 0) << "the session ended before that wait";
  }
}

}  // namespace cockpittest
