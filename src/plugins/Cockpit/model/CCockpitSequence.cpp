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
  ElapsedMs = delayMs;
  Step = 0;
  Running = true;
  Tick();
}

void CCockpitSequence::Tick()
{
  if (!Running)
    return;
  if (ElapsedMs >= DelayMs) {
    // The terminal does not log the object accesses of the automatic sending.
    Controller->SetObjectLogging(false);
    switch (Step) {
      case 0:
        Step = 1;
        Send(0);
        break;
      case 1:
        if (Once) {
          Step = 2;
          Once = false;
        } else {
          Step = 0;
        }
        Send(1);
        break;
      default:
        Controller->SetObjectLogging(true);
        Stop();
        return;
    }
    Controller->SetObjectLogging(true);
    ElapsedMs = 0;
  }
  ElapsedMs += kTickMs;
}

void CCockpitSequence::Stop()
{
  if (!Running)
    return;
  Running = false;
  Step = 0;
  Controller->SetObjectLogging(false);
  Controller->Halt();
  Controller->SetObjectLogging(true);
  if (Stopped)
    Stopped();
}
