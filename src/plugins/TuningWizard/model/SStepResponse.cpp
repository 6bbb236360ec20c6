/*
 * Gives checked access to the samples of a curve and to the two curves of a recording, throwing
 * where an index or the chart is missing.
 */
#include "SStepResponse.h"

#include <stdexcept>

const CChartSeries::SPoint& CChartSeries::At(int i) const
{
  if (i < 0 || i >= Count())
    throw std::out_of_range("chart series index " + std::to_string(i) + " of " + std::to_string(Count()));
  return m_points[static_cast<size_t>(i)];
}

CChartSeries::SPoint& CChartSeries::At(int i)
{
  // The const overload holds the only range check; casting its result back is valid because this
  // object is not const.
  return const_cast<SPoint&>(static_cast<const CChartSeries&>(*this).At(i));
}

// Const covers the record, not the shared chart: changes made through the result show in every
// copy.
CChartSeries& SStepResponse::Actual() const
{
  if (!Chart)
    throw std::logic_error("step response without chart");
  return Chart->Actual;
}

CChartSeries& SStepResponse::Demand() const
{
  if (!Chart)
    throw std::logic_error("step response without chart");
  return Chart->Demand;
}
