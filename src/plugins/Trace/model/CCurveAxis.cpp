/*
 * Decides the range of one value axis, either from limits the user typed, from the data, or from
 * other axes synchronised with it. LowerLimit and UpperLimit hold the accepted manual range,
 * MinBox and MaxBox what the boxes show, and ApplyAxisRange moves the chart axis without touching
 * any of them. Synchronised axes find each other through one shared list, whose first entry sets
 * the range when an axis joins. Updating silences the owner's callback while a range is set by
 * code.
 */
#include "CCurveAxis.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// One list for the library: the axes of all trace windows take part. Main thread only.
std::vector<CCurveAxis*>& Synced()
{
  static std::vector<CCurveAxis*> axes;
  return axes;
}

constexpr int64_t kLimit = std::numeric_limits<int64_t>::max();

// Cuts the fraction towards zero, so -2.7 becomes -2. Converting a double outside the int64_t
// range is undefined, hence the bounds just inside it; the negated comparison also catches NaN,
// which gives -kLimit.
int64_t Truncated(double value)
{
  if (!(value > -9.2e18))
    return -kLimit;
  if (!(value < 9.2e18))
    return kLimit;
  return static_cast<int64_t>(value);
}

}  // namespace

const std::vector<CCurveAxis*>& CCurveAxis::SyncedAxes() { return Synced(); }

CCurveAxis::CCurveAxis(ICurveAxisView* view, TOnAxisChanged onAxisChanged)
  : View(view), OnAxisChanged(std::move(onAxisChanged))
{
}

// The shared list holds plain pointers, so an axis must leave it before it goes, or the next
// synchronisation would use a dead object.
CCurveAxis::~CCurveAxis() { std::erase(Synced(), this); }

void CCurveAxis::Changed(CCurveAxis* axis)
{
  if (!Updating && OnAxisChanged)
    OnAxisChanged(axis);
}

void CCurveAxis::ShowState()
{
  View->ShowLimits(MinBox, MaxBox);
  View->EnableLimits(!AutoScale);
  View->ShowSwitches(AutoScale, Synchronized);
}

// Returns false and leaves the axis alone if the range is reversed, or if it is empty while
// scaling is manual. Automatic scaling widens an empty range instead, so a flat curve at 7 is
// shown from 6 to 8.
bool CCurveAxis::ApplyAxisRange(int64_t minimum, int64_t maximum)
{
  if (maximum < minimum)
    return false;
  double low = static_cast<double>(minimum);
  double high = static_cast<double>(maximum);
  if (minimum == maximum) {
    if (!AutoScale)
      return false;
    low -= 1.0;
    high += 1.0;
  }
  // Maximum first out of the way, so that any minimum is accepted.
  View->SetAxisMax(9.223372036854775808e18);
  View->SetAxisMin(low);
  View->SetAxisMax(high);
  return true;
}

// The new value is tested against the stored opposite limit. With limits 0 and 100, entering -5 as
// the maximum is refused: the box goes back to 100 and the owner hears nothing.
void CCurveAxis::OnLimitChanged(bool maximumBox, int64_t value)
{
  value = std::clamp(value, -kLimit, kLimit);
  const bool accepted = maximumBox ? ApplyAxisRange(LowerLimit, value) : ApplyAxisRange(value, UpperLimit);
  if (!accepted) {
    (maximumBox ? MaxBox : MinBox) = maximumBox ? UpperLimit : LowerLimit;
    View->ShowLimits(MinBox, MaxBox);
    return;
  }
  (maximumBox ? MaxBox : MinBox) = value;
  (maximumBox ? UpperLimit : LowerLimit) = value;
  View->ShowLimits(MinBox, MaxBox);
  Changed(this);
}

void CCurveAxis::OnMaxChanged(int64_t value)
{
  OnLimitChanged(true, value);
  SynchronizeOthers();
}

void CCurveAxis::OnMinChanged(int64_t value)
{
  OnLimitChanged(false, value);
  SynchronizeOthers();
}

void CCurveAxis::SetRange(int64_t minimum, int64_t maximum)
{
  // Both limits are stored before either is applied, since each is tested against the other. Going
  // from 0..10 to -20..-10, the new maximum would otherwise be refused against the old minimum 0.
  // The old flag is put back rather than cleared, so a nested call does not end the silence early.
  const bool wasUpdating = Updating;
  Updating = true;
  UpperLimit = maximum;
  LowerLimit = minimum;
  OnLimitChanged(true, maximum);
  OnLimitChanged(false, minimum);
  Updating = wasUpdating;
}

void CCurveAxis::SynchronizeOthers()
{
  if (!Synchronized)
    return;
  // Works on a copy, so the loop stays valid if a callback makes an axis join or leave. SetRange
  // does not synchronise in turn, so the axes cannot call each other endlessly.
  const std::vector<CCurveAxis*> axes = Synced();
  for (CCurveAxis* other : axes) {
    if (other == this)
      continue;
    other->SetRange(GetMinimum(), GetMaximum());
    // The other axis may belong to another window: its own owner stores what it now shows.
    if (!Updating && other->OnAxisChanged)
      other->OnAxisChanged(other);
  }
}

// Fits the axis to the points in view and changes nothing if there are none. The stored manual
// limits stay as they are, so switching automatic scaling off can return to them.
void CCurveAxis::ScaleToData()
{
  const int first = std::max(0, View->GetFirstDisplayed());
  const int last = std::min(View->GetPointCount(), View->GetLastDisplayed());
  if (first >= last)
    return;
  int64_t smallest = kLimit;
  int64_t largest = -kLimit;
  for (int i = first; i < last; ++i) {
    const int64_t y = Truncated(View->GetPointY(i));
    smallest = std::min(smallest, y);
    largest = std::max(largest, y);
  }
  ApplyAxisRange(smallest, largest);
}

void CCurveAxis::CenterCurve()
{
  const int count = View->GetPointCount();
  if (count == 0)
    return;
  const int first = std::max(0, View->GetFirstDisplayed());
  const int last = std::min(count, View->GetLastDisplayed());
  // The newest point serves as the centre when no points in view can be averaged.
  double centre = View->GetPointY(count - 1);
  if (last - first > 0) {
    double sum = 0;
    for (int i = first; i < last; ++i)
      sum += View->GetPointY(i);
    centre = std::round(sum / (last - first));
  }
  // Keeps the width and moves only the middle: a mean of 20 with limits 0 and 100 gives -30 to 70.
  const double span = AutoScale ? View->GetAxisMax() - View->GetAxisMin()
                                : static_cast<double>(UpperLimit) - static_cast<double>(LowerLimit);
  ApplyAxisRange(Truncated(centre - span / 2), Truncated(centre + span / 2));
}

void CCurveAxis::Join(bool on)
{
  // Removing first prevents a double entry; an axis that joins again moves to the end of the list.
  std::erase(Synced(), this);
  if (on)
    Synced().push_back(this);
}

void CCurveAxis::SetAutoScaleByUser(bool on)
{
  AutoScale = on;
  // Automatic scaling and synchronisation exclude each other: the axis leaves the others.
  Synchronized = false;
  Join(false);
  if (on) {
    // Centring comes first so that the axis still moves to the curve when ScaleToData finds no
    // points in view and returns early.
    CenterCurve();
    ScaleToData();
  } else {
    ApplyAxisRange(LowerLimit, UpperLimit);
  }
  ShowState();
  Changed(this);
}

void CCurveAxis::SetSynchronizedByUser(bool on)
{
  Join(on);
  Synchronized = on;
  if (AutoScale) {
    // This call takes the axis off the list and clears Synchronized, so both must be set again
    // afterwards.
    SetAutoScaleByUser(false);
    if (on) {
      Join(true);
      Synchronized = true;
    }
  }
  ShowState();
  // The axis synchronised first hands its limits to all others, the new one included.
  if (on && !Synced().empty())
    Synced().front()->SynchronizeOthers();
  Changed(this);
}

void CCurveAxis::CenterByUser()
{
  if (AutoScale)
    ScaleToData();
  else
    CenterCurve();
  // Centring moved only the chart axis; reading it back makes the result the stored limits and
  // fills the boxes. SetRange is silent, so the owner is told once, by the call below.
  SetRange(Truncated(View->GetAxisMin()), Truncated(View->GetAxisMax()));
  Changed(this);
}

void CCurveAxis::EnableAutoScale()
{
  AutoScale = true;
  ScaleToData();
  ShowState();
}

void CCurveAxis::EnableSynchronization()
{
  Synchronized = false;
  SetSynchronizedByUser(true);
}

void CCurveAxis::SeriesAfterAdd(int index)
{
  SeriesAfterAddRange(index, index + 1);
}

// Widens the axis for the points from first up to, but not including, end. The new range is
// gathered over all of them and set once, not per point. On an axis from 0 to 10, new values 12
// and -3 give -4 to 13; a value equal to a limit changes nothing.
void CCurveAxis::SeriesAfterAddRange(int first, int end)
{
  first = std::max(first, 0);
  end = std::min(end, View->GetPointCount());
  if (!AutoScale || first >= end)
    return;
  double low = View->GetAxisMin();
  double high = View->GetAxisMax();
  const double before[2] = {low, high};
  for (int index = first; index < end; ++index) {
    const double y = View->GetPointY(index);
    // The first point replaces the old range instead of widening it: a value of 5 starts at 4 to
    // 6, whatever the axis showed before.
    if (index == 0) {  // the series's first point
      const auto t = static_cast<double>(Truncated(y));
      low = t - 1.0;
      high = t + 1.0;
    }
    if (y > high)
      high = y + 1.0;
    else if (y < low)
      low = y - 1.0;
  }
  // Only a side that changed is set, so the detour over the huge maximum is needed only when both
  // move.
  if (low == before[0]) {
    if (high != before[1])
      View->SetAxisMax(high);
    return;
  }
  if (high == before[1]) {
    View->SetAxisMin(low);
    return;
  }
  // Maximum first out of the way, so that any minimum is accepted.
  View->SetAxisMax(9.223372036854775808e18);
  View->SetAxisMin(low);
  View->SetAxisMax(high);
}
