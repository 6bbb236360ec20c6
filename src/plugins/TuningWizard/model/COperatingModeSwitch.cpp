#include "COperatingModeSwitch.h"

#include <exception>

#include "IObjDictn.h"
#include "IVX.h"

namespace
{
// Data type code 2: INTEGER8.
const SObjRef kModes{0x6060, 0, 2, -128, 127};
const SObjRef kModesDisplay{0x6061, 0, 2, -128, 127};

// Operating-mode indices of the controller.
constexpr int kProfilePosition = 1;
constexpr int kProfileVelocity = 2;
}  // namespace

bool COperatingModeSwitch::Save()
{
  m_Saved = false;
  IObjDictn* dictn = m_Controller.GetObjDictn();
  if (dictn == nullptr)
    return false;
  try {
    m_Found = static_cast<int8_t>(dictn->GetObjectByRef(kModesDisplay));
  } catch (const std::exception&) {
    return false;
  }
  m_Saved = true;
  return true;
}

bool COperatingModeSwitch::Switch(uint32_t controllerMode)
{
  if (controllerMode > 1 || !Save())
    return false;
  bool zero = false;
  try {
    zero = controllerMode == 0 || m_Controller.SetTargetVelocity(0);
  } catch (const std::exception&) {
  }
  if (!zero) {
    m_Saved = false;  // nothing was switched
    return false;
  }
  bool taken = false;
  try {
    taken = m_Controller.ActivateOperatingMode(controllerMode == 0 ? kProfilePosition : kProfileVelocity);
  } catch (const std::exception&) {
  }
  // A mode write left unanswered may have reached the drive.
  if (!taken)
    PutBack();
  return taken;
}

bool COperatingModeSwitch::PutBack()
{
  if (!m_Saved)
    return true;
  IObjDictn* dictn = m_Controller.GetObjDictn();
  if (dictn == nullptr)
    return false;
  // A drive that refused the step's mode is still in its own: nothing to write then.
  bool there = false;
  try {
    there = static_cast<int8_t>(dictn->GetObjectByRef(kModesDisplay)) == m_Found;
  } catch (const std::exception&) {
  }
  try {
    if (!there)
      dictn->SetObjectByRef(kModes, m_Found);
  } catch (const std::exception&) {
    return false;
  }
  m_Saved = false;
  return true;
}
