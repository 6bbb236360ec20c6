#pragma once
// The recorder frame as its clients see it (the trace window, the encoder compensation, the
// tuning and configuration wizards): what ksCreate4 / ksCreate of the Recorder library hand out.
// A widget, inserted into the owner given to the factory; the client never deletes it (the
// library's ksDeInitLib does). Main thread only, except PushSample (any thread).
//
// Curves are QLineSeries of the frame's chart: clients set their name, pen and visibility.
// Their points live in the frame, which draws them itself; the series hold none.

#include <QPointF>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "IRecorder.h"

class QAbstractSeries;
class QChart;
class QLineSeries;
class QObject;
class QValueAxis;

// Called with its context and 0 after the drive's buffer was read completely.
using TRecFinishedCallback = void (*)(void* context, int);

class KS_RECORDER_API IFrameRecorder : public QWidget
{
public:
  explicit IFrameRecorder(QWidget* owner) : QWidget(owner) {}

  // Removes every channel with its curve, then makes min(count, 4) empty channels.
  virtual void SetChannelCount(int count) = 0;
  // On the first value axis that no curve uses.
  virtual QLineSeries* AddCurve(int channel, int dataType, double factor) = 0;
  // axis -1: the first free value axis. Null when the channel or the axis does not exist.
  virtual QLineSeries* AddCurveOnAxis(int channel, int axis, int dataType, double factor) = 0;
  // The start and stop actions run these (the client's own start and stop).
  virtual void SetStartStopHandlers(std::function<void()> start, std::function<void()> stop) = 0;
  virtual void ShowStartStop(bool start, bool stop) = 0;
  // Removes and deletes a curve (null is ignored); the pointer is dead afterwards.
  virtual void RemoveCurve(QAbstractSeries* series) = 0;
  // Milliseconds per time unit of the client's time steps and intervals.
  virtual void SetTimeFactor(double factor) = 0;
  virtual void RequestRefresh() = 0;
  virtual void StartRecording(int blockSamples, int sampleInterval, int mode, bool stopWhenRead) = 0;
  virtual void StopRecording(bool discardPending) = 0;
  // The stop action when the client gave it a handler, else StopRecording(false).
  virtual void Stop() = 0;
  virtual void LeaveEvalMode() = 0;
  virtual void SetBufferSettings(int totalBuf, bool totalBufLin) = 0;
  virtual void GetBufferSettings(int& totalBuf, bool& totalBufLin) = 0;
  // Any thread: hands the sample to the engine.
  virtual void PushSample(int unused, const int32_t* values, int timeTag) = 0;
  virtual int GetTimeRange() = 0;
  virtual void SetAutoScaleX(bool on) = 0;
  virtual bool GetAutoScaleX() = 0;
  virtual bool IsEvalMode() = 0;
  virtual bool IsDestroying() const = 0;
  virtual IRecorder* GetRecorder() = 0;
  // Fixed buffer: a time axis of samples x interval, written over cyclically.
  virtual void SetFixedBuffer(int samples, int interval) = 0;
  // Rolling: a window of the range (ms) that follows the newest sample.
  virtual void SetRollingMode(int timeRange) = 0;
  virtual int GetCurveCount() = 0;
  virtual void SetFinishedCallback(TRecFinishedCallback callback, void* context) = 0;
  virtual void ClearRecording() = 0;
  virtual double GetRecordedTime() = 0;
  virtual int GetSampleIndex() = 0;
  // The chart and its four value axes (titles, ranges).
  virtual QChart* GetChart() = 0;
  virtual QValueAxis* GetValueAxis(int axis) = 0;
  // What the chart shows of a curve, as points in time order: the samples in view (with one
  // neighbour outside on each side) while the plot has room for them, else per pixel column its
  // lowest and highest value. Empty for a series that is not one of the frame's curves.
  virtual std::vector<QPointF> GetShownPoints(const QAbstractSeries* curve) = 0;
  // listener runs on the main thread each time the shown points may have changed, for as long
  // as context lives; added: samples were taken into the curves since the last call (a drain
  // while recording, a new recording), not only the time window or the plot changed.
  virtual void AddShownPointsListener(QObject* context, std::function<void(bool added)> listener) = 0;
  // This frame's own recording is on (also when the engine has ended it and the frame's stop is
  // still to come).
  virtual bool IsRecording() = 0;
  // The shared engine records for another frame or client, so a start of this frame would be
  // refused; user: the name of the frame that records, empty when it is not known.
  virtual bool IsEngineBusy(std::string& user) = 0;
  // How a refused start of another client names this frame's recording.
  virtual void SetUserName(const std::string& name) = 0;
  // Whether the start action may be used (off while the client's drive cannot be reached).
  virtual void SetStartEnabled(bool enabled) = 0;

  // A sample listener of the trace data, registered with the frame as its context.
  static void PushSampleEntry(void* frame, int unused, const int32_t* values, int timeTag)
  {
    static_cast<IFrameRecorder*>(frame)->PushSample(unused, values, timeTag);
  }
};
