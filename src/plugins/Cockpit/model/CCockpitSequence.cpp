/*
 * Sends two set-points in turn, paced by Tick, and halts the drive at the end. Send and Halt can
 * let events in, so the Running, Sending and Stopping flags turn away nested calls.
 */
#include "CCockpitSequence.h"

#include "IVX.h"

CCockpitSequence::CCockpitSequence(IVX* controller, TSend send, TStopped stopped)
  : Controller(controller), Send(std::move(send)), Stopped(std::move(stopped))
{
}

void CCockpitSequence::Start(int delayMs, bool once)
{
  if (Running)
    return;
  Once = once;
  DelayMs = delayMs;
  // Counts the delay as already over, so the Tick below sends the first set-point at once.
  ElapsedMs = delayMs;
  Step = 0;
  Running = true;
  Tick();
}

void CCockpitSequence::Tick()
{
  if (!Running || Stopping || Sending)
    return;
  if (ElapsedMs >= DelayMs) {
    if (Step == 2) {
      Stop();
      return;
    }
    // The terminal does not log the object accesses of the automatic sending.
    Controller->SetObjectLogging(false);
    const int box = Step;
    if (Step == 0) {
      // Step moves on before the send, so a Stop arriving inside it can reset Step to 0 without
      // being overwritten afterwards.
      Step = 1;
    } else {
      Step = Once ? 2 : 0;
      Once = false;
    }
    Sending = true;
    try {
      Send(box);
    } catch (...) {
      Sending = false;
      Controller->SetObjectLogging(true);
      throw;
    }
    Sending = false;
    Controller->SetObjectLogging(true);
    ElapsedMs = 0;
  }
  // The sending tick counts too: with a delay of 500 the next send comes five ticks later.
  ElapsedMs += kTickMs;
}

void CCockpitSequence::Stop()
{
  if (!Running || Stopping)
    return;
  Stopping = true;
  Step = 0;
  // The sending has ended when the halt has, also when the halt throws.
  struct SEnd
  {
    CCockpitSequence& Self;
    ~SEnd()
    {
      Self.Controller->SetObjectLogging(true);
      Self.Stopping = false;
      Self.Running = false;
      // Called last, so the callback already sees IsRunning as false; it must not throw out of
      // this destructor.
      if (Self.Stopped)
        Self.Stopped();
    }
  } end{*this};
  Controller->SetObjectLogging(false);
  Controller->Halt();
}
