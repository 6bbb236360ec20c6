#pragma once
// Two number boxes that give an ordered range (a start and an end within one pair of limits):
// when the user applies a start above the end, the end moves up to it, and the other way
// round; the change callback follows every applied value. Values set by the program are taken
// as they are (within the limits) and never reported.

#include <cstdint>
#include <functional>

#include "CNumberInputHandler.h"

class TNumberBox;

class TRangeInputHandler
{
public:
  TRangeInputHandler(TNumberBox* startBox, TNumberBox* endBox, std::function<void()> onChange);
  virtual ~TRangeInputHandler();
  TRangeInputHandler(const TRangeInputHandler&) = delete;
  TRangeInputHandler& operator=(const TRangeInputHandler&) = delete;

  // Start shows min, end shows max; ignored when max < min.
  void SetLimits(int min, int max);
  // Outside the limits the previous value stays.
  void SetStart(int value) { StartHandler.SetValueInt(value); }
  int64_t GetStart() const { return StartHandler.GetValueInt64(); }
  void SetEnd(int value) { EndHandler.SetValueInt(value); }
  int64_t GetEnd() const { return EndHandler.GetValueInt64(); }

private:
  void OnStartApplied();
  void OnEndApplied();

  CNumberInputHandler StartHandler;
  CNumberInputHandler EndHandler;
  std::function<void()> ChangeCallback;
};
