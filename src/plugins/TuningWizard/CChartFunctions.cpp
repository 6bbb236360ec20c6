/*
 * Runs the two charts of the step test, which share one stacked widget: the recorder frame's live
 * chart and a chart built here for a single stored response. A finished recording enters through
 * AddStepResponse and is stored when the evaluator accepts it; GetResponse fetches it by index,
 * and ShowStepResponse draws it and turns the stack to it. SetStepValues ranges the axis it is
 * given, ScaleAxes those of the live chart, and ShowLiveSeries turns the stack back.
 */
#include "CChartFunctions.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QStackedWidget>
#include <QValueAxis>

#include <algorithm>
#include <limits>

#include "ChartScales.h"
#include "IFrameRecorder.h"
#include "ISys.h"

namespace
{
constexpr int kCorridorText = 5503;
}

CChartFunctions::CChartFunctions(IFrameRecorder* frame, QStackedWidget* stack) : m_Frame(frame), m_Stack(stack)
{
  m_Chart = new QChart();
  m_Chart->legend()->setVisible(true);
  m_Chart->legend()->setAlignment(Qt::AlignTop);
  m_Chart->setDropShadowEnabled(false);
  m_View = new QChartView(m_Chart, stack);
  m_View->setRenderHint(QPainter::Antialiasing);
  stack->addWidget(m_View);

  m_TimeAxis = new QValueAxis(m_Chart);
  m_TimeAxis->setTitleText(QStringLiteral("ms"));
  m_ValueAxis = new QValueAxis(m_Chart);
  m_Chart->addAxis(m_TimeAxis, Qt::AlignBottom);
  m_Chart->addAxis(m_ValueAxis, Qt::AlignLeft);

  // QAreaSeries does not take ownership of its two boundary lines, so the chart is made their
  // parent and frees them.
  m_BandLower = new QLineSeries(m_Chart);
  m_BandUpper = new QLineSeries(m_Chart);
  m_Band = new QAreaSeries(m_BandUpper, m_BandLower);
  m_Band->setName(QString::fromStdString(GetSys().LoadText(kCorridorText)));
  // Blue 0xC0, green 0x80 at 85 % transparency, no border.
  m_Band->setColor(QColor(0, 0x80, 0xC0, 38));
  m_Band->setBorderColor(Qt::transparent);
  m_Band->setPen(Qt::NoPen);
  m_Actual = new QLineSeries();
  m_Demand = new QLineSeries();
  for (QAbstractSeries* s : {static_cast<QAbstractSeries*>(m_Actual), static_cast<QAbstractSeries*>(m_Demand),
                             static_cast<QAbstractSeries*>(m_Band)}) {
    // attachAxis needs the series and the axis in the same chart, so the axes are added above and
    // the series here before attaching.
    m_Chart->addSeries(s);
    s->attachAxis(m_TimeAxis);
    s->attachAxis(m_ValueAxis);
  }
  for (QLegendMarker* marker : m_Chart->legend()->markers(m_Band))
    marker->setVisible(true);
}

CChartFunctions::~CChartFunctions()
{
  m_Responses.Clear();
  // The stack must still exist at this point: it is the view's parent and would have deleted the
  // view with itself. removeWidget only takes the page out, so the view is deleted separately.
  if (m_View != nullptr && m_Stack != nullptr)
    m_Stack->removeWidget(m_View);
  delete m_View;  // with its chart
}

void CChartFunctions::SetStepValues(int32_t start, int32_t end, QValueAxis* axis)
{
  m_StepStart = start;
  m_StepEnd = end;
  if (axis == nullptr)
    return;
  const SAxisRange r = StepAxisRange(start, end);
  axis->setMax(std::numeric_limits<double>::max());
  axis->setRange(r.Min, r.Max);
}

void CChartFunctions::ScaleAxes()
{
  if (m_Frame == nullptr)
    return;
  QChart* chart = m_Frame->GetChart();
  std::vector<QAbstractAxis*> taken;
  for (QAbstractSeries* s : chart->series()) {
    auto* line = qobject_cast<QLineSeries*>(s);
    if (line == nullptr || !line->isVisible())
      continue;
    // The frame draws its curves itself: what it shows of one comes from it, not the series.
    const std::vector<QPointF> shown = m_Frame->GetShownPoints(line);
    if (shown.empty())
      continue;
    QValueAxis* axis = nullptr;
    for (QAbstractAxis* a : line->attachedAxes())
      if (a->orientation() == Qt::Vertical)
        axis = qobject_cast<QValueAxis*>(a);
    // An axis is widened by the first visible curve with shown points; further curves on the same
    // axis are skipped, since taken already holds it.
    if (axis == nullptr || !axis->isVisible() || std::find(taken.begin(), taken.end(), axis) != taken.end())
      continue;
    taken.push_back(axis);
    double lo = shown.front().y();
    double hi = lo;
    for (const QPointF& p : shown) {
      lo = std::min(lo, p.y());
      hi = std::max(hi, p.y());
    }
    const SAxisRange r = WidenToData({axis->min(), axis->max()}, lo, hi);
    axis->setRange(r.Min, r.Max);
  }
}

void CChartFunctions::ShowLiveSeries()
{
  if (m_Frame != nullptr && m_Stack != nullptr)
    m_Stack->setCurrentWidget(m_Frame);
}

bool CChartFunctions::AddStepResponse(const STuningParams& params, uint32_t mode, const std::string& unitText,
                                      int32_t start, int32_t end, const std::vector<double>& actual,
                                      const std::vector<double>& demand, double sampleMs)
{
  SStepResponse r;
  r.Chart = std::make_shared<CResponseChart>();
  r.UnitText = unitText;
  r.Params = params;
  r.Mode = mode;
  r.StartValue = start;
  r.TargetValue = end;
  // The two curves are paired by index, so the longer vector is cut to the shorter one. With
  // sampleMs 0.5, sample 10 lies at 5 ms.
  const size_t n = std::min(actual.size(), demand.size());
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) * sampleMs;
    r.Chart->Actual.Add(t, actual[i]);
    r.Chart->Demand.Add(t, demand[i]);
  }
  // A rejected recording leaves the list as it was; the caller raises its own count only on true,
  // which keeps count and list in step.
  if (!m_Evaluator.Evaluate(r))
    return false;
  m_Responses.Add(r);
  return true;
}

void CChartFunctions::ShowStepResponse(const SStepResponse& response)
{
  if (!response.Chart)
    return;
  QList<QPointF> actual;
  QList<QPointF> demand;
  const CChartSeries& a = response.Actual();
  const CChartSeries& d = response.Demand();
  for (int i = 0; i < a.Count(); ++i)
    actual.append(QPointF(a.Time(i), a.Value(i)));
  for (int i = 0; i < d.Count(); ++i)
    demand.append(QPointF(d.Time(i), d.Value(i)));
  m_Actual->replace(actual);
  m_Demand->replace(demand);
  m_Actual->setName(QStringLiteral("Istwert"));
  m_Demand->setName(QStringLiteral("Sollwert"));
  if (a.Count() > 0) {
    const SAxisRange values = ResponseValueRange(response);
    m_ValueAxis->setRange(values.Min, values.Max);
    const SAxisRange times = ResponseTimeRange(response);
    m_TimeAxis->setRange(times.Min, times.Max);
    const auto band = CorridorBand(response);
    // The corners run round the band: 0 to 1 is the lower edge and 3 to 2 the upper one, taken
    // backwards so that both lines run the same way.
    m_BandLower->replace({QPointF(band[0].X, band[0].Y), QPointF(band[1].X, band[1].Y)});
    m_BandUpper->replace({QPointF(band[3].X, band[3].Y), QPointF(band[2].X, band[2].Y)});
  }
  m_ValueAxis->setTitleText(QString::fromStdString(response.UnitText));
  if (m_Stack != nullptr)
    m_Stack->setCurrentWidget(m_View);
}

bool CChartFunctions::GetResponse(int index, SStepResponse& out) const
{
  // The sign is checked before the cast, as -1 would turn into 4294967295.
  return index >= 0 && m_Responses.Get(out, static_cast<unsigned>(index));
}

void CChartFunctions::DeleteResponse(int index)
{
  if (index >= 0)
    m_Responses.Remove(static_cast<unsigned>(index));
}
