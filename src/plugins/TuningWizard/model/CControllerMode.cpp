/*
 * Maps the mode index to the drive objects a step is commanded and watched on; whatever is not
 * velocity, an unknown index included, gets the position pair.
 */
#include "CControllerMode.h"

#include <climits>

#include "IObjDictn.h"

namespace
{
// Data type code 4: INTEGER32.
const SObjRef kTargetPosition{0x607A, 0, 4, INT32_MIN, INT32_MAX};
const SObjRef kTargetVelocity{0x60FF, 0, 4, INT32_MIN, INT32_MAX};
const SObjRef kPosActual{0x6064, 0, 4, INT32_MIN, INT32_MAX};
const SObjRef kVelActual{0x606C, 0, 4, INT32_MIN, INT32_MAX};
}  // namespace

bool CControllerMode::Choose(int index)
{
  // An index of -1 wraps to 4294967295, so IsKnown is false for it.
  m_Mode = static_cast<uint32_t>(index);
  return IsKnown();
}

const SObjRef& CControllerMode::TargetObject() const { return IsVelocity() ? kTargetVelocity : kTargetPosition; }

const SObjRef& CControllerMode::ActualObject() const { return IsVelocity() ? kVelActual : kPosActual; }
