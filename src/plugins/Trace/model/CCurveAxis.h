#pragma once
// The value axis of one trace channel as its axis frame sets it: maximum and minimum from two
// limit boxes, automatic scaling to the shown data, centring the curve, and synchronised
// limits with the axes of other channels (of every trace window of the process). No widgets:
// the frame reaches the chart and its boxes through ICurveAxisView. Main thread only.

#include <cstdint>
#include <functional>
#include <vector>

// The chart series with its vertical axis, and the frame's two limit boxes.
class ICurveAxisView
{
public:
  virtual ~ICurveAxisView() = default;
  virtual double GetAxisMin() const = 0;
  virtual double GetAxisMax() const = 0;
  virtual void SetAxisMin(double value) = 0;
  virtual void SetAxisMax(double value) = 0;
  virtual int GetPointCount() const = 0;
  virtual double GetPointY(int index) const = 0;
  // The displayed points are first .. last - 1.
  virtual int GetFirstDisplayed() const = 0;
  virtual int GetLastDisplayed() const = 0;
  // The boxes show these values; enabled follows automatic scaling being off.
  virtual void ShowLimits(int64_t minimum, int64_t maximum) = 0;
  virtual void EnableLimits(bool enabled) = 0;
  // The two switches' marks.
  virtual void ShowSwitches(bool autoScale, bool synchronized) = 0;
};

class CCurveAxis
{
public:
  // onAxisChanged(axis): the limits or switches of axis changed by the user.
  using TOnAxisChanged = std::function<void(CCurveAxis* axis)>;

  CCurveAxis(ICurveAxisView* view, TOnAxisChanged onAxisChanged);
  ~CCurveAxis();
  CCurveAxis(const CCurveAxis&) = delete;
  CCurveAxis& operator=(const CCurveAxis&) = delete;

  int64_t GetMinimum() const { return MinBox; }
  int64_t GetMaximum() const { return MaxBox; }
  bool IsAutoScale() const { return AutoScale; }
  bool IsSynchronized() const { return Synchronized; }

  // Limits from the program: the boxes show them even when the axis refuses the pair.
  void SetRange(int64_t minimum, int64_t maximum);
  void EnableAutoScale();
  void EnableSynchronization();

  // The user's doings: a value committed in a box, a switch toggled, "Kurve zentrieren".
  void OnMaxChanged(int64_t value);
  void OnMinChanged(int64_t value);
  void SetAutoScaleByUser(bool on);
  void SetSynchronizedByUser(bool on);
  void CenterByUser();
  // Every point added to the series while recording.
  void SeriesAfterAdd(int index);
  // The points first .. end - 1 added at once: the axis ends as point after point would leave
  // it, changed once.
  void SeriesAfterAddRange(int first, int end);

  // The axes whose synchronisation is on, in the order it was switched on.
  static const std::vector<CCurveAxis*>& SyncedAxes();

private:
  bool ApplyAxisRange(int64_t minimum, int64_t maximum);
  void OnLimitChanged(bool maximumBox, int64_t value);
  void SynchronizeOthers();
  void ScaleToData();
  void CenterCurve();
  void Changed(CCurveAxis* axis);
  void ShowState();
  void Join(bool on);

  ICurveAxisView* View;  // not owned
  TOnAxisChanged OnAxisChanged;
  bool Updating = false;
  int64_t UpperLimit = 0;
  int64_t LowerLimit = 0;
  int64_t MaxBox = 0;
  int64_t MinBox = 0;
  bool AutoScale = false;
  bool Synchronized = false;
};
