/*
 * Wraps a number box whose spin step follows the size of its value. The input handler parses and
 * limits what is entered and calls AdaptSteps on a commit, which sets the steps first and then
 * passes the value to the owner's handler. Two boxes can be partners, so that the larger magnitude
 * of both sets the step.
 */
#include "TFrameUpDownEdit.h"

#include <QHBoxLayout>

#include <algorithm>
#include <cmath>

#include "CNumberInputHandler.h"
#include "CParameter.h"
#include "HlpVcl.h"
#include "TNumberBox.h"

namespace {

int64_t Magnitude(int64_t value)
{
  // The most negative value has no positive twin: take the largest instead.
  return value == INT64_MIN ? INT64_MAX : (value < 0 ? -value : value);
}

}  // namespace

TFrameUpDownEdit::TFrameUpDownEdit(QWidget* owner) : QWidget(owner)
{
  setObjectName("FrameUpDownEdit");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  NumberBox1 = new TNumberBox(this);
  NumberBox1->setObjectName("NumberBox1");
  layout->addWidget(NumberBox1);
  setFocusProxy(NumberBox1);
  // Not -2147483648: the range stays symmetric.
  FInputHandler = std::make_unique<CNumberInputHandler>(NumberBox1, CParameter(0.0, -2147483647.0, 2147483647.0, 0),
                                                        10, false);
  FInputHandler->OnApply = [this] { AdaptSteps(); };
  // A value that program code writes into the box commits like a spin step.
  connect(NumberBox1, &TNumberBox::ChangeValue, NumberBox1, &TNumberBox::Stepped);
}

TFrameUpDownEdit::~TFrameUpDownEdit()
{
  // The links are cut before the input handler goes, so nothing reaches the owner or the partner
  // during teardown. The number box, a child widget, still exists here.
  FPartner = nullptr;
  FOnChangeHandler = nullptr;
  FInputHandler.reset();
}

void TFrameUpDownEdit::SetOnChange(TChangeHandler handler, TFrameUpDownEdit* partner)
{
  FOnChangeHandler = std::move(handler);
  FPartner = partner;
}

void TFrameUpDownEdit::SetValue(int64_t value)
{
  FInputHandler->SetValueInt64(value);
}

int64_t TFrameUpDownEdit::GetValue() const
{
  return FInputHandler->GetValueInt64();
}

void TFrameUpDownEdit::SetEnabled(bool enabled)
{
  SetControlsEnabled(this, enabled);
}

int TFrameUpDownEdit::StepFor(int64_t magnitude)
{
  if (magnitude == 0)
    return 10;
  // For 5000, log10 less 1 is about 2.7, cut to 2, giving step 100. 250000 gives 10000, clamped to
  // 1000, and 5 gives 1, raised to 10. Zero has no logarithm and returned earlier.
  const int e = static_cast<int>(std::log10(static_cast<double>(magnitude)) - 1);
  const double step = std::trunc(std::pow(10.0, e));
  return static_cast<int>(std::clamp(step, 10.0, 1000.0));
}

void TFrameUpDownEdit::AdaptSteps()
{
  int64_t m = Magnitude(GetValue());
  // Only this box's steps are set; the partner's stay until it commits itself.
  if (FPartner)
    m = std::max(m, Magnitude(FPartner->GetValue()));
  const int step = StepFor(m);
  NumberBox1->SetSmallStep(step);
  NumberBox1->SetLargeStep(10.0 * step);
  if (FOnChangeHandler)
  {
    const TChangeHandler handler = FOnChangeHandler;  // the handler may replace itself
    handler(GetValue());
  }
}
