#pragma once
// Position and velocity factor of one drive from its CiA 402 factor group objects, kept
// current while the objects change. Main thread only.

#include <cstdint>

#include "CNotifier.h"
#include "IObjDictn.h"

class IUpdateElement;
struct SObjEntry;

class __attribute__((visibility("default"))) CFactorGroup : public CNotifier
{
public:
  explicit CFactorGroup(IObjDictn* dictionary);
  ~CFactorGroup() override;
  CFactorGroup(const CFactorGroup&) = delete;
  CFactorGroup& operator=(const CFactorGroup&) = delete;

  virtual double GetVelocityFactor() { return VelocityFactor; }
  virtual double GetPositionFactor() { return PositionFactor; }
  virtual bool HasVelocityFactor() { return VelocityFactorKnown; }

private:
  static void OnDictionaryEvent(void* context, eNotify event);
  static void OnFactorValue(void* context, SObjEntry* entry);
  void DescriptionLoaded();
  void RecalculateFactors();

  IObjDictn* Dictionary;  // not owned
  bool VelocityFactorKnown = false;
  // The factor objects are UNSIGNED32: held unsigned, so values of 2^31 and more stay positive.
  uint32_t EncoderIncrements = 1;
  double VelocityFactor = 1.0;
  double PositionFactor = 1.0;
  uint32_t GearMotorRevolutions = 1;
  uint32_t GearShaftRevolutions = 1;
  uint32_t FeedShaftRevolutions = 1;
  uint32_t Feed = 1;
  uint32_t VelocityNumerator = 1;
  uint32_t VelocityDivisor = 1;
  IUpdateElement* Watcher = nullptr;  // owned by the updater
};
