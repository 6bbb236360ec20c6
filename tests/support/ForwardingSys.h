#pragma once
// An ISys that hands each call on to an inner one, for tests that change only a few of them.
// The clock and the texts stay ISys's own unless a test hands them on too.

#include <memory>
#include <string>
#include <utility>

#include "ISys.h"

template <typename TInner>
class TForwardingSys : public ISys
{
public:
  void Delay(unsigned ms, bool sleep) const override { Inner.Delay(ms, sleep); }
  bool ShowMessage(const std::string& text, unsigned type, unsigned buttons) const override
  {
    return Inner.ShowMessage(text, type, buttons);
  }
  std::unique_ptr<ITimer> CreateTimer(TSysCallback callback, void* context, int intervalMs) const override
  {
    return Inner.CreateTimer(callback, context, intervalMs);
  }
  std::unique_ptr<IThread> CreateThread(TSysCallback callback, void* context, int mode) const override
  {
    return Inner.CreateThread(callback, context, mode);
  }
  bool IsMainThread() const override { return Inner.IsMainThread(); }
  using ISys::Queue;
  using ISys::Synchronize;
  void Queue(TSysCall call) const override { Inner.Queue(std::move(call)); }
  bool Synchronize(TSysCall call) const override { return Inner.Synchronize(std::move(call)); }

  mutable TInner Inner;
};
