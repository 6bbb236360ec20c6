/*
 * Connects one TNumberBox to the rules in m_input. Keys and focus loss enter through the CEvents
 * filter, edits and spin steps through the box's signals. m_input acts back on the box through the
 * INumberInputView overrides, which set text, colour, refusal tip and timer, and reports an
 * applied value through InputApplied. The box is held by a QPointer, so these overrides leave a
 * destroyed box alone.
 */
#include "CNumberInputHandler.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QTimer>

#include "HandlerGuard.h"
#include "InputColours.h"

namespace {

constexpr int kApplyDelayMs = 150;

// Keys named in the switch are sorted before modifiers are looked at: Ctrl+Left is Navigation,
// while Ctrl+C gets as far as the modifier test and is Other. Shift+Insert carries no Control
// modifier and ends as Editing.
eInputKey KeyKind(const QKeyEvent* key)
{
  switch (key->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End: return eInputKey::Navigation;
    case Qt::Key_Return:
    case Qt::Key_Enter: return eInputKey::Enter;
    case Qt::Key_Escape: return eInputKey::Escape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock: return eInputKey::Other;
    default: break;
  }
  // Shortcuts (copy, select all) change nothing; Ctrl+V and Ctrl+X do.
  if (key->modifiers() & Qt::ControlModifier)
    return key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Undo)
             ? eInputKey::Editing
             : eInputKey::Other;
  return eInputKey::Editing;
}

}  // namespace

// Receives the box's events for the handler; its death ends every connection to the box.
class CNumberInputHandler::CEvents final : public QObject
{
public:
  explicit CEvents(CNumberInputHandler& owner) : m_owner(owner) {}

protected:
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() == QEvent::KeyPress) {
      // The key goes on to the box (its own editing and stepping) unless Escape put the
      // value back.
      return m_owner.m_input.KeyDown(KeyKind(static_cast<QKeyEvent*>(event)));
    }
    // Runs before the box handles the focus loss itself; returning false lets the box still do so.
    if (event->type() == QEvent::FocusOut) m_owner.m_input.Exit();
    return false;
  }

private:
  CNumberInputHandler& m_owner;
};

// m_input receives this object as its view while m_normal, m_events and m_timer are not yet
// constructed, so its constructor must not call back into them. m_normal is read before the body
// touches the box, and is the colour given back later.
CNumberInputHandler::CNumberInputHandler(TNumberBox* box, const CParameter& parameter, int step, bool applyWhileTyping)
  : m_box(box), m_input(*this, parameter, applyWhileTyping), m_normal(box->palette().color(QPalette::Base))
{
  m_box->SetMode(TNumberBox::nbmFloat);
  m_box->SetCheckedElsewhere(true);
  if (step != 0) {
    m_box->SetSpinButtons(true);
    // The step is read as an unsigned 32-bit number: -1 would become 4294967295.
    m_box->SetSmallStep(static_cast<double>(static_cast<uint32_t>(step)));
  } else {
    m_box->SetSpinButtons(false);
  }
  m_events = std::make_unique<CEvents>(*this);
  m_box->installEventFilter(m_events.get());
  QObject::connect(m_box, &TNumberBox::TextEdited, m_events.get(), [this] { m_input.TextEdited(); });
  QObject::connect(m_box, &TNumberBox::Stepped, m_events.get(), [this] { m_input.Stepped(); });
  // m_input already has the parameter; this call also brings range, decimals, mode and tool tip to
  // the box, replacing the float mode set above.
  SetParameter(parameter);
}

// Starts with an all-zero parameter, which SetParameter or SetIntegerRange can replace later.
CNumberInputHandler::CNumberInputHandler(TNumberBox* box)
  : CNumberInputHandler(box, CParameter(0.0, 0.0, 0.0, 0), 0, true)
{
}

CNumberInputHandler::CNumberInputHandler(TNumberBox* box, int step, bool applyWhileTyping)
  : CNumberInputHandler(box, CParameter(0.0, 0.0, 0.0, 0), step, applyWhileTyping)
{
}

CNumberInputHandler::CNumberInputHandler(TNumberBox* box, const CParameter& parameter)
  : CNumberInputHandler(box, parameter, 0, true)
{
}

CNumberInputHandler::~CNumberInputHandler()
{
  // Filter and connections go first, so that restoring the box below raises no event into this
  // object. Dropping the timer discards an apply still pending instead of carrying it out. m_input
  // outlives the destructor body, so its range text can still be read.
  m_events.reset();
  m_timer.reset();
  if (!m_box) return;
  m_box->SetCheckedElsewhere(false);
  ::SetInputColour(m_box, m_normal);
  ::ShowRefusalTip(m_box, QString(), QString::fromStdString(m_input.GetRangeText()));
}

void CNumberInputHandler::SetUpBox()
{
  if (!m_box) return;
  // Spin steps stop at the range instead of stepping to a value that is then refused.
  if (m_input.IsInteger()) {
    m_box->SetMinValue(static_cast<long double>(m_input.GetMinInt64()));
    m_box->SetMaxValue(static_cast<long double>(m_input.GetMaxInt64()));
  } else {
    m_box->SetMinValue(m_input.GetParameter().GetMin());
    m_box->SetMaxValue(m_input.GetParameter().GetMax());
  }
  // Just the low byte of GetDecimals counts: 0x102 gives 2 decimals. An integer range shows none.
  m_box->SetDecimal(m_input.IsInteger() ? 0 : (m_input.GetParameter().GetDecimals() & 0xFF));
  m_box->SetMode(m_input.IsInteger() ? TNumberBox::nbmInteger : TNumberBox::nbmFloat);
  m_box->setToolTip(QString::fromStdString(m_input.GetRangeText()));
}

void CNumberInputHandler::SetParameter(const CParameter& parameter)
{
  // m_input must change first, because SetUpBox reads the new range back from it.
  m_input.SetParameter(parameter);
  SetUpBox();
}

void CNumberInputHandler::SetIntegerRange(int64_t value, int64_t min, int64_t max)
{
  m_input.SetIntegerRange(value, min, max);
  SetUpBox();
}

void CNumberInputHandler::SetValueInt64(int64_t value)
{
  m_input.SetValueInt64(value);
}

void CNumberInputHandler::SetValueDouble(double value)
{
  m_input.SetValueDouble(value);
}

std::string CNumberInputHandler::GetInputText() const
{
  return m_box ? m_box->Text().toStdString() : std::string();
}

void CNumberInputHandler::SetInputText(const std::string& text)
{
  if (!m_box) return;
  // Without the blocker, text set by the program could come back through TextEdited and be taken
  // for typing.
  const QSignalBlocker blocker(m_box);
  m_box->SetText(QString::fromStdString(text));
}

void CNumberInputHandler::SetInputColour(eInputColour colour)
{
  if (!m_box) return;
  switch (colour) {
    case eInputColour::Normal: ::SetInputColour(m_box, m_normal); break;
    case eInputColour::Invalid: ::SetInputColour(m_box, kInputInvalidColour); break;
    case eInputColour::Pending: ::SetInputColour(m_box, kInputPendingColour); break;
  }
}

void CNumberInputHandler::ShowRefusal(const std::string& reason)
{
  if (m_box)
    ::ShowRefusalTip(m_box, QString::fromStdString(reason), QString::fromStdString(m_input.GetRangeText()));
}

// Starting a running timer begins its delay anew: two calls 100 ms apart give one firing, 250 ms
// after the first call.
void CNumberInputHandler::RestartApplyTimer()
{
  if (!m_timer) {
    m_timer = std::make_unique<QTimer>();
    m_timer->setSingleShot(true);
    m_timer->setInterval(kApplyDelayMs);
    QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { m_input.ApplyTimerFired(); });
  }
  m_timer->start();
}

void CNumberInputHandler::StopApplyTimer()
{
  // The timer does not exist until the first restart.
  if (m_timer) m_timer->stop();
}

void CNumberInputHandler::InputApplied()
{
  // Copies: a callback may destroy this handler (its window closes).
  const auto onApply = OnApply;
  const auto onApplyControl = OnApplyControl;
  const QPointer<TNumberBox> box = m_box;
  const std::weak_ptr<char> life = m_life;
  if (onApply) RunGuarded(onApply);
  // From the first callback on, only the local copies are used. If onApply destroyed the handler,
  // life has expired and the second callback is skipped; if just the box went, it is called with
  // null.
  if (onApplyControl && !life.expired()) RunGuarded([&] { onApplyControl(box); });
}
