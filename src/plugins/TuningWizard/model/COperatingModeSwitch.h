#pragma once
// The drive's operating mode for the time of a step: the mode the drive is in is read first,
// the step's mode is set when the step starts, and the one found is put back once the step has
// ended, failed or been broken off. Choosing the controller mode in the window touches nothing
// on the drive. The window keeps one for its whole visit as well (the mode found at Init, put
// back at its teardown). Main thread only.

#include <cstdint>

class IVX;

class COperatingModeSwitch
{
public:
  // Borrowed; it outlives the switch.
  explicit COperatingModeSwitch(IVX& controller) : m_Controller(controller) {}

  // Reads the mode to put back (modes of operation display 0x6061). False when the drive did
  // not answer: nothing is put back then.
  bool Save();
  // Save, then the step's mode of the controller mode (0 profile position, 1 profile velocity;
  // a velocity step's set-point 0 first, so a set-point left in the drive moves nothing). False
  // when the drive did not take it; what it took is put back then.
  bool Switch(uint32_t controllerMode);
  // The saved mode written back (modes of operation 0x6060). True when nothing was saved or the
  // drive took it; a put-back the drive did not take stays pending for the next call.
  bool PutBack();
  bool IsPending() const { return m_Saved; }

private:
  IVX& m_Controller;
  bool m_Saved = false;
  int64_t m_Found = 0;  // the drive's own value of 0x6061
};
