#pragma once
// A number box with spin steps over the whole 64-bit integer range (integer mode) or over
// doubles with a number of decimals (float mode). QSpinBox stops at 32 bits, so this one
// keeps its value as text: the box refuses no keystroke but a minus sign when its minimum is
// 0 or more. The range test belongs to whoever checks its input (CNumberInputHandler); a box
// that nobody checks tests its text against its own minimum and maximum, shows a refused text
// light red with the reason as tool tip, puts its last value back when it is left, and
// Value() never reads a refused text as 0.
//
// Signals: Stepped after a spin step by the user (buttons, arrow keys, Page Up/Down, wheel),
// TextEdited while typing, ChangeValue after SetValue... (which the silent setter blocks).

#include <QAbstractSpinBox>

#include <cstdint>
#include <string>

#include "NumberInput.h"

class QLineEdit;

class TNumberBox : public QAbstractSpinBox
{
  Q_OBJECT

public:
  enum eMode
  {
    nbmInteger,
    nbmFloat,
  };

  explicit TNumberBox(QWidget* parent = nullptr);

  void SetMode(eMode mode) { m_mode = mode; }
  eMode Mode() const { return m_mode; }
  void SetDecimal(int decimals) { m_decimals = decimals; }
  int Decimal() const { return m_decimals; }
  // Large step: Page Up/Down; SetSmallStep makes it ten small steps.
  void SetSmallStep(double step);
  double SmallStep() const { return m_smallStep; }
  void SetLargeStep(double step) { m_largeStep = step; }
  double LargeStep() const { return m_largeStep; }
  void SetMinValue(long double value) { m_min = value; }
  void SetMaxValue(long double value) { m_max = value; }
  long double MinValue() const { return m_min; }
  long double MaxValue() const { return m_max; }
  void SetSpinButtons(bool shown);
  bool HasSpinButtons() const { return buttonSymbols() != QAbstractSpinBox::NoButtons; }

  QString Text() const;
  void SetText(const QString& text);
  // The text as a number; while the text is refused, the last value set by the program, a
  // step, Enter or leaving the box (0 at first).
  long double Value() const;
  // A checker (CNumberInputHandler) took the box over: the box shows no verdict of its own.
  void SetCheckedElsewhere(bool checked);
  // Why the box's own rule refuses the text (number, whole in integer mode, within
  // MinValue..MaxValue); empty when it takes it.
  QString RefusalOf(const QString& text) const;
  void SetValue(long double value);
  void SetValueInt64(int64_t value);

  QLineEdit* Edit() const { return lineEdit(); }

  void stepBy(int steps) override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

signals:
  void Stepped();
  void TextEdited();
  void ChangeValue();

protected:
  StepEnabled stepEnabled() const override;
  QValidator::State validate(QString& input, int& pos) const override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  QString FormatFloat(long double value) const;
  eInputRefusal Check(const std::string& text) const;
  // The value of an acceptable text; false for a refused one.
  bool ParseValue(const QString& text, long double& value) const;
  QString RangeText() const;
  void ShowOwnVerdict();
  // An acceptable text becomes the value a refused text falls back to.
  void Settle();

  eMode m_mode = nbmFloat;
  int m_decimals = 0;
  double m_smallStep = 1.0;
  double m_largeStep = 10.0;
  long double m_min = -1.7976931348623157e308L;
  long double m_max = 1.7976931348623157e308L;
  bool m_checkedElsewhere = false;
  bool m_refused = false;  // its own verdict is shown
  QString m_normalTip;
  long double m_lastValue = 0.0L;  // see Value()
  QString m_lastText;
};
