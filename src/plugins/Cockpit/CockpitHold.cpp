#include "CockpitHold.h"

CCockpitHold::CScope::~CScope()
{
  // The handler's own frames are still on the stack: the window goes from the event loop.
  if (--Hold->Count == 0 && Hold->Released && Hold->Window)
    Hold->Window->deleteLater();
}

bool CCockpitHold::Release()
{
  Released = true;
  return Count == 0;
}
