#pragma once
// What a host calls on a trace window from Trace.so: its setup after ksCreate4 and the stop of
// a running trace. Header only, so the host needs nothing of the library at link time.

#include <vector>

#include "TFormDockable.h"

class ICANopen;
class IVX;
struct SObjEntry;

class TFormTraceBase : public TFormDockable
{
public:
  using TFormDockable::TFormDockable;

  // false: the host unloads the library again.
  virtual bool Init(IVX* controller, ICANopen* canopen, const std::vector<SObjEntry*>& proposedSources) = 0;
  // Detaches a running trace, stops the chart and removes the sample sink.
  virtual void StopTrace() = 0;
};
