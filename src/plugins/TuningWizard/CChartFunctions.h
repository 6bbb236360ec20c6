#pragma once
// The step-response chart: the recorder frame's live chart while a step is recorded, and a chart
// of its own that shows one stored response with its target corridor as a band. Keeps the
// stored responses (evaluated, usable ones only) and scales the axes. Main thread only.

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

#include "CEvalStepResponse.h"
#include "CStepResponseList.h"

class IFrameRecorder;
class QAreaSeries;
class QChart;
class QChartView;
class QLineSeries;
class QStackedWidget;
class QValueAxis;

class CChartFunctions
{
public:
  // The frame stays the recorder library's; the response view is made inside `stack`.
  CChartFunctions(IFrameRecorder* frame, QStackedWidget* stack);
  ~CChartFunctions();
  CChartFunctions(const CChartFunctions&) = delete;
  CChartFunctions& operator=(const CChartFunctions&) = delete;

  // The value axis takes the step with 5 % around it.
  void SetStepValues(int32_t start, int32_t end, QValueAxis* axis);
  // Widens the live chart's value axes to their curves.
  void ScaleAxes();
  // The live chart keeps its axes while a response is shown: nothing to save.
  void SaveAxes() {}
  // The live recorder chart again.
  void ShowLiveSeries();
  // Evaluates the recording (actual and demand samples at sampleMs) and keeps it when usable.
  bool AddStepResponse(const STuningParams& params, uint32_t mode, const std::string& unitText, int32_t start,
                       int32_t end, const std::vector<double>& actual, const std::vector<double>& demand, double sampleMs);
  void ShowStepResponse(const SStepResponse& response);
  bool GetResponse(int index, SStepResponse& out) const;
  void DeleteResponse(int index);
  int Count() const { return static_cast<int>(m_Responses.Count()); }

  QChart* ResponseChart() const { return m_Chart; }
  QChartView* ResponseView() const { return m_View; }
  QValueAxis* ResponseValueAxis() const { return m_ValueAxis; }
  QAreaSeries* Band() const { return m_Band; }

private:
  IFrameRecorder* m_Frame;
  QStackedWidget* m_Stack;
  QChartView* m_View = nullptr;
  QChart* m_Chart = nullptr;
  QLineSeries* m_Actual = nullptr;
  QLineSeries* m_Demand = nullptr;
  QLineSeries* m_BandLower = nullptr;
  QLineSeries* m_BandUpper = nullptr;
  QAreaSeries* m_Band = nullptr;
  QValueAxis* m_TimeAxis = nullptr;
  QValueAxis* m_ValueAxis = nullptr;
  CStepResponseList m_Responses;
  CEvalStepResponse m_Evaluator;
  int32_t m_StepStart = 0;
  int32_t m_StepEnd = 0;
};
