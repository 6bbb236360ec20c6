#pragma once
// The controller mode a step is recorded in ("Vorgabe"): 0 a relative move in position, 1 a
// velocity step. Choosing it only decides what the window binds and shows; the drive's
// operating mode is the step's own (COperatingModeSwitch), so a choice never moves the drive.

#include <cstdint>

struct SObjRef;

class CControllerMode
{
public:
  static constexpr uint32_t kPosition = 0;
  static constexpr uint32_t kVelocity = 1;

  // The item index of the mode box; false for an index that is no mode (it is kept, and
  // nothing of either mode applies).
  bool Choose(int index);
  uint32_t Mode() const { return m_Mode; }
  bool IsKnown() const { return m_Mode <= kVelocity; }
  bool IsPosition() const { return m_Mode == kPosition; }
  bool IsVelocity() const { return m_Mode == kVelocity; }
  // The mode's one of a pair of members: the velocity one in velocity mode, else the position one.
  template <typename T>
  T& Pick(T& position, T& velocity) const
  {
    return IsVelocity() ? velocity : position;
  }
  template <typename T>
  const T& Pick(const T& position, const T& velocity) const
  {
    return IsVelocity() ? velocity : position;
  }
  // The set-point a step of the mode is commanded on (its range is the target box's) and the
  // actual value it is watched on: 0x607A and 0x6064 in position, 0x60FF and 0x606C in velocity.
  const SObjRef& TargetObject() const;
  const SObjRef& ActualObject() const;

private:
  uint32_t m_Mode = kPosition;
};
