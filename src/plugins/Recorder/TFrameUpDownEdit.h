#pragma once
// A whole number in a box with spin buttons inside it. Committed values (spin steps, Enter,
// leaving the box after typing, values program code writes into the box) adapt the spin step
// to the magnitude of the value, or of the partner's value when that is larger, and go to the
// owner's change handler. Used by the recorder's time range and the trace's axis limits.

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class CNumberInputHandler;
class TNumberBox;

class __attribute__((visibility("default"))) TFrameUpDownEdit : public QWidget
{
  Q_OBJECT

public:
  using TChangeHandler = std::function<void(int64_t value)>;

  explicit TFrameUpDownEdit(QWidget* owner = nullptr);
  ~TFrameUpDownEdit() override;

  // Either may be empty or null.
  void SetOnChange(TChangeHandler handler, TFrameUpDownEdit* partner);
  // Shows the value; neither calls the handler nor adapts the steps.
  void SetValue(int64_t value);
  int64_t GetValue() const;
  // The frame and every control in it.
  void SetEnabled(bool enabled);

  TNumberBox* NumberBox1 = nullptr;

  // The small spin step for a magnitude: 10 below 1000, 100 below 10000, 1000 above.
  static int StepFor(int64_t magnitude);

private:
  void AdaptSteps();

  TFrameUpDownEdit* FPartner = nullptr;  // not owned
  TChangeHandler FOnChangeHandler;
  std::unique_ptr<CNumberInputHandler> FInputHandler;
};
