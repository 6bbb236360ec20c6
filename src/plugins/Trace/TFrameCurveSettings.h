#pragma once
// The value axis settings of one trace channel inside its curve entry: maximum and minimum,
// automatic scaling, "Kurve zentrieren" and synchronisation with the other channels' axes.
// CCurveAxis decides; this frame shows the boxes and switches and reaches the chart series and
// the points the recorder frame shows of it.

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QPointF>

#include "CCurveAxis.h"

class IFrameRecorder;
class QAction;
class QLineSeries;
class QToolBar;
class QValueAxis;
class TFrameUpDownEdit;

class TFrameCurveSettings : public QWidget, private ICurveAxisView
{
  Q_OBJECT

public:
  // onAxisChanged: the owner's handler, called with the frame whose settings the user changed.
  // series: a curve of recorder, which outlives this frame.
  TFrameCurveSettings(QWidget* owner, std::function<void(TFrameCurveSettings*)> onAxisChanged, IFrameRecorder* recorder,
                      QLineSeries* series);
  ~TFrameCurveSettings() override;

  int64_t GetMinimum() const { return Axis->GetMinimum(); }
  int64_t GetMaximum() const { return Axis->GetMaximum(); }
  bool IsAutoScale() const { return Axis->IsAutoScale(); }
  bool IsSynchronized() const { return Axis->IsSynchronized(); }
  void SetRange(int64_t minimum, int64_t maximum) { Axis->SetRange(minimum, maximum); }
  void EnableAutoScale() { Axis->EnableAutoScale(); }
  void EnableSynchronization() { Axis->EnableSynchronization(); }
  CCurveAxis& GetAxis() { return *Axis; }

  QToolBar* ToolBar2 = nullptr;
  QAction* acScaleAuto = nullptr;
  QAction* ActionSync = nullptr;
  QAction* acAutofang = nullptr;
  TFrameUpDownEdit* FrameMax = nullptr;
  TFrameUpDownEdit* FrameMin = nullptr;

private:
  double GetAxisMin() const override;
  double GetAxisMax() const override;
  void SetAxisMin(double value) override;
  void SetAxisMax(double value) override;
  int GetPointCount() const override;
  double GetPointY(int index) const override;
  int GetFirstDisplayed() const override;
  int GetLastDisplayed() const override;
  void ShowLimits(int64_t minimum, int64_t maximum) override;
  void EnableLimits(bool enabled) override;
  void ShowSwitches(bool autoScale, bool synchronized) override;
  QValueAxis* VerticalAxis() const;
  QValueAxis* HorizontalAxis() const;
  void SeriesPointsReplaced(bool added);

  IFrameRecorder* Recorder;
  QLineSeries* Series;  // the recorder frame's
  std::vector<QPointF> FShown;  // what the recorder frame shows of the series
  std::unique_ptr<CCurveAxis> Axis;
  int FSeen = 0;  // points of the series already looked at by the automatic scaling
};
