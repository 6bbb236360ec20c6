#pragma once
// Widget tests: the program's TSysWin, except that message boxes are recorded instead of
// shown (a modal box would block the test) and answered from a queue (Yes when it is empty).
// Installed for the life of the object.

#include <deque>
#include <string>
#include <vector>

#include "ForwardingSys.h"
#include "TSysWin.h"

class CUiTestSys final : public TForwardingSys<TSysWin>
{
public:
  CUiTestSys() : m_previous(&GetSys()) { SetSys(this); }
  ~CUiTestSys() override { SetSys(m_previous == this ? nullptr : m_previous); }

  bool ShowMessage(const std::string& text, unsigned, unsigned) const override
  {
    Messages.push_back(text);
    if (Answers.empty())
      return true;
    const bool answer = Answers.front();
    Answers.pop_front();
    return answer;
  }

  mutable std::vector<std::string> Messages;
  mutable std::deque<bool> Answers;

private:
  ISys* m_previous;
};
