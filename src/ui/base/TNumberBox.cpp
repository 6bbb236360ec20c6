/*
 * Implements a spin box whose content is free text, checked against a mode and limits, with the
 * last accepted value kept beside it. Typing runs through TextEdited to ShowOwnVerdict, which
 * colours the field and shows the reason for a refusal, unless the check is done elsewhere.
 * SetText, Enter and loss of focus call Settle, which stores value and text together when the text
 * parses. Value() reads the current text and falls back to that stored value, while Escape and
 * leaving the box restore the stored text after a refusal.
 */
#include "TNumberBox.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <cmath>
#include <limits>

#include "CParameter.h"
#include "InputColours.h"
#include "NumberInput.h"

namespace {

constexpr long double kInt64Low = -9223372036854775808.0L;
constexpr long double kInt64High = 9223372036854775807.0L;

int64_t SaturatedAdd(int64_t a, long double delta)
{
  const long double sum = static_cast<long double>(a) + delta;
  // Sums at or beyond the ends of the 64-bit range are caught before any cast, because casting an
  // out-of-range floating value to int64_t is undefined.
  if (sum >= 9223372036854775807.0L) return std::numeric_limits<int64_t>::max();
  if (sum <= -9223372036854775808.0L) return std::numeric_limits<int64_t>::min();
  // Exact for integer steps: add in 64 bits when the step is whole.
  if (delta == std::floor(delta) && std::fabs(delta) < 9.0e18L) {
    const auto d = static_cast<int64_t>(delta);
    int64_t r = 0;
    if (!__builtin_add_overflow(a, d, &r)) return r;
  }
  // Reached with a fractional step; the cast cuts towards zero, so 5 + 2.5 gives 7.
  return static_cast<int64_t>(sum);
}

}  // namespace

TNumberBox::TNumberBox(QWidget* parent) : QAbstractSpinBox(parent)
{
  setButtonSymbols(QAbstractSpinBox::NoButtons);
  setAccelerated(true);
  setKeyboardTracking(true);
  // textEdited fires for the user's typing but not for setText, so code that replaces the text
  // must call ShowOwnVerdict itself to refresh the colour and tip.
  connect(lineEdit(), &QLineEdit::textEdited, this, &TNumberBox::TextEdited);
  connect(this, &TNumberBox::TextEdited, this, [this] {
    if (!m_checkedElsewhere)
      ShowOwnVerdict();
  });
}

void TNumberBox::SetCheckedElsewhere(bool checked)
{
  // Withdraws the box's own tip now: once the flag is set, typing, Enter, Escape and loss of focus
  // all skip ShowOwnVerdict.
  if (checked && m_refused) {
    m_refused = false;
    ShowRefusalTip(this, QString(), m_normalTip);
  }
  m_checkedElsewhere = checked;
}

eInputRefusal TNumberBox::Check(const std::string& text) const
{
  if (m_mode == nbmFloat)
    return CheckDecimalText(text, static_cast<double>(m_min), static_cast<double>(m_max));
  // Limits are brought into the 64-bit range before the casts, so a box with very wide limits
  // still checks against valid integers.
  const auto min = static_cast<int64_t>(std::fmax(m_min, kInt64Low));
  const auto max = m_max >= kInt64High ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(m_max);
  return CheckIntegerText(text, min, max);
}

bool TNumberBox::ParseValue(const QString& text, long double& value) const
{
  const std::string t = text.toStdString();
  if (Check(t) != eInputRefusal::None)
    return false;
  int64_t i = 0;
  double d = 0.0;
  // Integers are tried first to keep all digits: a double has 53 bits of precision and would turn
  // 9007199254740993 into 9007199254740992.
  if (ParseInt64Text(t, i))
    value = static_cast<long double>(i);
  else if (ParseDouble(t, d))
    value = d;
  else
    return false;
  return true;
}

QString TNumberBox::RangeText() const
{
  // A box without limits names none.
  constexpr long double kUnlimited = 1.0e300L;
  // One open side is enough to give no range text.
  if (m_min <= -kUnlimited || m_max >= kUnlimited)
    return {};
  if (m_mode == nbmInteger) {
    if (m_min < kInt64Low || m_max > kInt64High)
      return {};
    return QString::fromStdString(IntegerRangeText(static_cast<int64_t>(m_min), static_cast<int64_t>(m_max)));
  }
  return QString::fromStdString(
    CParameter(0.0, static_cast<double>(m_min), static_cast<double>(m_max), m_decimals).GetRangeText());
}

QString TNumberBox::RefusalOf(const QString& text) const
{
  eInputRefusal refusal = Check(text.toStdString());
  long double value = 0.0L;
  if (refusal == eInputRefusal::None && !ParseValue(text, value))
    refusal = eInputRefusal::NotANumber;  // a number with blanks around it
  return QString::fromStdString(RefusalText(refusal, RangeText().toStdString()));
}

void TNumberBox::ShowOwnVerdict()
{
  const QString reason = RefusalOf(Text());
  // Saved only on the change from accepted to refused; on the next refused key toolTip() already
  // holds the reason, which would otherwise be kept as the normal tip.
  if (!reason.isEmpty() && !m_refused)
    m_normalTip = toolTip();  // the owner's tip comes back once the text is taken
  m_refused = !reason.isEmpty();
  SetInputColour(this, m_refused ? kInputInvalidColour : QColor());
  ShowRefusalTip(this, reason, m_normalTip);
}

void TNumberBox::keyPressEvent(QKeyEvent* event)
{
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Settled before the base class handles the key and emits editingFinished, so listeners find
    // the stored value up to date.
    Settle();
    if (!m_checkedElsewhere && m_refused)
      ShowOwnVerdict();  // said again where Enter was pressed
  } else if (key == Qt::Key_Escape && !m_checkedElsewhere && m_refused) {
    // Escape takes refused typing back first; the next one reaches the dialog.
    SetText(m_lastText);
    ShowOwnVerdict();
    // Accepting the event and returning keeps this Escape from travelling on to the parent.
    event->accept();
    return;
  }
  QAbstractSpinBox::keyPressEvent(event);
}

void TNumberBox::focusOutEvent(QFocusEvent* event)
{
  if (!m_checkedElsewhere && m_refused) {
    // Leaving with a refused text puts the last value back.
    SetText(m_lastText);
    ShowOwnVerdict();
  }
  Settle();
  QAbstractSpinBox::focusOutEvent(event);
}

void TNumberBox::SetSmallStep(double step)
{
  m_smallStep = step;
  // Overwrites the large step as well: a small step of 0.5 makes it 5.
  m_largeStep = step * 10.0;
}

void TNumberBox::SetSpinButtons(bool shown)
{
  setButtonSymbols(shown ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
  // The size hint depends on the button symbols through the style option, so the surrounding
  // layout has to ask for it again.
  updateGeometry();
}

QString TNumberBox::Text() const
{
  return lineEdit()->text();
}

void TNumberBox::SetText(const QString& text)
{
  lineEdit()->setText(text);
  Settle();
}

// A text that does not parse leaves both fields alone, so they belong to the same input. The text
// is kept as typed, so restoring it also brings back its notation.
void TNumberBox::Settle()
{
  long double value = 0.0L;
  if (!ParseValue(Text(), value))
    return;
  m_lastValue = value;
  m_lastText = Text();
}

long double TNumberBox::Value() const
{
  long double value = 0.0L;
  return ParseValue(Text(), value) ? value : m_lastValue;
}

QString TNumberBox::FormatFloat(long double value) const
{
  return QString::fromStdString(FormatDecimal(static_cast<double>(value), m_decimals, GetDecimalSeparator()));
}

void TNumberBox::SetValue(long double value)
{
  // Integer mode drops the fraction, 2.7 becoming 2. ChangeValue is emitted even when the value is
  // the same as before.
  SetText(m_mode == nbmInteger ? QString::number(static_cast<qlonglong>(value)) : FormatFloat(value));
  emit ChangeValue();
}

void TNumberBox::SetValueInt64(int64_t value)
{
  // Written in decimal digits whatever the mode, without a detour through floating point.
  SetText(QString::number(static_cast<qlonglong>(value)));
  emit ChangeValue();
}

void TNumberBox::stepBy(int steps)
{
  if (isReadOnly() || steps == 0) return;
  // Qt's Page Up/Down and Ctrl+wheel step ten at a time.
  const long double delta = (steps % 10 == 0) ? static_cast<long double>(steps / 10) * m_largeStep
                                              : static_cast<long double>(steps) * m_smallStep;
  const std::string text = Text().trimmed().toStdString();
  int64_t i = 0;
  if (m_mode == nbmInteger || (m_decimals == 0 && ParseInt64Text(text, i))) {
    // Unreadable text counts as 0, so stepping starts from there.
    if (!ParseInt64Text(text, i)) i = 0;
    int64_t next = SaturatedAdd(i, delta);
    if (static_cast<long double>(next) < m_min) next = static_cast<int64_t>(m_min);
    if (static_cast<long double>(next) > m_max) next = static_cast<int64_t>(std::fmin(m_max, 9.2e18L));
    // Hexadecimal input stays hexadecimal: 31 is formatted as "0x1f", raised to "0X1F" and given
    // its small x back as "0x1F".
    const bool hex = text.find("0x") != std::string::npos || text.find("0X") != std::string::npos;
    SetText(hex ? QStringLiteral("0x%1").arg(static_cast<qulonglong>(next), 0, 16).toUpper().replace("0X", "0x")
                : QString::number(static_cast<qlonglong>(next)));
  } else {
    double d = 0.0;
    if (!ParseDouble(text, d)) d = 0.0;
    long double next = std::fmax(m_min, std::fmin(m_max, static_cast<long double>(d) + delta));
    SetText(FormatFloat(next));
  }
  lineEdit()->selectAll();
  // SetText emits neither TextEdited nor ChangeValue, so steps are reported by a signal of their
  // own.
  emit Stepped();
}

QAbstractSpinBox::StepEnabled TNumberBox::stepEnabled() const
{
  // StepNone also stops the arrow keys and the wheel, since QAbstractSpinBox asks here before
  // stepping. Both directions stay enabled at a limit, where stepBy clamps the result.
  if (isReadOnly() || !HasSpinButtons()) return StepNone;
  return StepUpEnabled | StepDownEnabled;
}

QValidator::State TNumberBox::validate(QString& input, int&) const
{
  // Everything else is the checker's business, shown in colour while typing.
  if (m_min >= 0 && input.contains(QLatin1Char('-'))) return QValidator::Invalid;
  return QValidator::Acceptable;
}

QSize TNumberBox::sizeHint() const
{
  // Polishing first applies a style sheet's font, which the measurement below depends on.
  ensurePolished();
  const QFontMetrics fm(font());
  // Room for a signed 11-digit number; wider texts scroll.
  const int width = fm.horizontalAdvance(QStringLiteral("-00000000000"));
  QStyleOptionSpinBox opt;
  initStyleOption(&opt);
  const QSize content(width + 4, lineEdit()->sizeHint().height());
  return style()->sizeFromContents(QStyle::CT_SpinBox, &opt, content, this);
}

QSize TNumberBox::minimumSizeHint() const
{
  ensurePolished();
  const QFontMetrics fm(font());
  QStyleOptionSpinBox opt;
  initStyleOption(&opt);
  const QSize content(fm.horizontalAdvance(QStringLiteral("0000")) + 4, lineEdit()->minimumSizeHint().height());
  return style()->sizeFromContents(QStyle::CT_SpinBox, &opt, content, this);
}
