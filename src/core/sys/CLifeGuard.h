#pragma once
// Liveness of an object that queued work to another thread: the work holds a
// token and runs only while the owner's guard is alive.
//
// The owner holds a CLifeGuard member and calls Kill() first in its
// destructor (members die after the destructor body). Kill() waits for a
// guarded call that runs on another thread at that moment; a guarded call may
// destroy its own owner.

#include <functional>
#include <memory>

class CLifeToken;
struct SLifeState;

class CLifeGuard
{
public:
  CLifeGuard();
  ~CLifeGuard();
  CLifeGuard(const CLifeGuard&) = delete;
  CLifeGuard& operator=(const CLifeGuard&) = delete;

  CLifeToken Token() const;
  // From now on no guarded call starts; returns when none runs elsewhere.
  void Kill();

private:
  std::shared_ptr<SLifeState> m_state;
};

class CLifeToken
{
public:
  CLifeToken() = default;  // a token of no owner: never alive
  bool IsAlive() const;
  // Runs call while the owner is alive and keeps it from dying meanwhile;
  // false when the owner is gone.
  bool Run(const std::function<void()>& call) const;

private:
  friend class CLifeGuard;
  explicit CLifeToken(std::shared_ptr<SLifeState> state);
  std::shared_ptr<SLifeState> m_state;
};
