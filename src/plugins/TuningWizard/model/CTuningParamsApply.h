#pragma once
// The apply of the tuning window's parameter set: the host's "Übernehmen" writes the twelve
// objects with the device's modified flag and the controller's change tracking opened for the
// time of the writes only, and the set becomes the applied one only when the drive took all of
// it. The applied set is what the window's teardown writes back over values tried and not
// applied. A write the drive refuses is told: which of the set the drive holds, which were not
// written. Main thread only.

#include <string>

#include "STuningParams.h"

class ISys;
class IVX;

class CTuningParamsApply
{
public:
  // Both borrowed; they outlive the apply.
  CTuningParamsApply(IVX& controller, ISys& sys);

  // The set read when the window opened. Until there is one, nothing is written: a set the
  // window never read from the drive is no set to apply or put back.
  void SetApplied(const STuningParams& set)
  {
    m_Applied = set;
    m_HasSet = true;
  }
  const STuningParams& Applied() const { return m_Applied; }
  bool HasSet() const { return m_HasSet; }

  // Writes `set`. True: all twelve written, `set` is the applied set and the one in force.
  // False: the applied set stays; `inForce` (the set in force before) becomes what the drive
  // holds now, and `failure` says why, which of the set the drive holds and which not.
  bool Apply(const STuningParams& set, STuningParams& inForce, std::string& failure);
  // The applied set written back (the window goes with values tried and not applied). False:
  // `failure` says which are back and which the drive keeps as tried.
  bool PutBack(std::string& failure);

private:
  // "Name (0xIIII.SS)" of the objects from..to-1 in the order of writing, comma-separated.
  std::string Objects(size_t from, size_t to) const;

  IVX& m_Controller;
  const ISys& m_Sys;
  STuningParams m_Applied;
  bool m_HasSet = false;
};
