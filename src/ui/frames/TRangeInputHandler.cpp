#include "TRangeInputHandler.h"

#include "CParameter.h"

TRangeInputHandler::TRangeInputHandler(TNumberBox* startBox, TNumberBox* endBox, std::function<void()> onChange)
  : StartHandler(startBox, 1, false), EndHandler(endBox, 1, false), ChangeCallback(std::move(onChange))
{
  StartHandler.OnApply = [this] { OnStartApplied(); };
  EndHandler.OnApply = [this] { OnEndApplied(); };
}

TRangeInputHandler::~TRangeInputHandler() = default;

void TRangeInputHandler::SetLimits(int min, int max)
{
  if (max < min)
    return;
  StartHandler.SetParameter(CParameter(int64_t{min}, int64_t{min}, int64_t{max}));
  EndHandler.SetParameter(CParameter(int64_t{max}, int64_t{min}, int64_t{max}));
}

void TRangeInputHandler::OnStartApplied()
{
  const auto start = static_cast<int32_t>(StartHandler.GetValueInt64());
  const auto end = static_cast<int32_t>(EndHandler.GetValueInt64());
  // SetValueInt never calls the apply callback, so the other box moves without a second report.
  if (start > end)
    EndHandler.SetValueInt(start);
  if (ChangeCallback) {
    const auto callback = ChangeCallback;
    callback();
  }
}

void TRangeInputHandler::OnEndApplied()
{
  const auto end = static_cast<int32_t>(EndHandler.GetValueInt64());
  const auto start = static_cast<int32_t>(StartHandler.GetValueInt64());
  if (end < start)
    StartHandler.SetValueInt(end);
  if (ChangeCallback) {
    const auto callback = ChangeCallback;
    callback();
  }
}
