#pragma once
// Widget tests: the program's TSysWin, except that message boxes are recorded instead of
// shown (a modal box would block the test) and answered from a queue (Yes when it is empty).
// Installed for the life of the object.

#include <deque>
#include <string>
#include <vector>

#include "ISys.h"
#include "TSysWin.h"

class CUiTestSys final : public ISys
{
public:
  CUiTestSys() : m_previous(&GetSys()) { SetSys(this); }
  ~CUiTestSys() override { SetSys(m_previous == this ? nullptr : m_previous); }

  void Delay(unsigned ms, bool sleep) const override { m_win.Delay(ms, sleep); }
  bool ShowMessage(const std::string& text, unsigned, unsigned) const override
  {
    Messages.push_back(text);
    if (Answers.empty())
      return true;
    const bool answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
  std::unique_ptr<ITimer> CreateTimer(TSysCallback cb, void* ctx, int ms) const override
  {
    return m_win.CreateTimer(cb, ctx, ms);
  }
  std::unique_ptr<IThread> CreateThread(TSysCallback cb, void* ctx, int mode) const override
  {
    return m_win.CreateThread(cb, ctx, mode);
  }
  bool IsMainThread() const override { return m_win.IsMainThread(); }
  using ISys::Queue;
  using ISys::Synchronize;
  void Queue(TSysCall call) const override { m_win.Queue(std::move(call)); }
  bool Synchronize(TSysCall call) const override { return m_win.Synchronize(std::move(call)); }

  mutable std::vector<std::string> Messages;
  mutable std::deque<bool> Answers;

private:
  ISys* m_previous;
  TSysWin m_win;
};
