#include "TObjHandlerWin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <functional>
#include <map>

#include "CNumberInputHandler.h"
#include "EObjError.h"
#include "FraObj.h"
#include "HandlerGuard.h"
#include "HexText.h"
#include "HlpVcl.h"
#include "IObjUpdater.h"
#include "InputColours.h"
#include "NumberInput.h"
#include "ObjValue.h"
#include "StringTable.h"
#include "TNumberBox.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string U(const QString& text) { return text.toStdString(); }

// The text as a 64-bit integer, or `fallback` when it is none.
int64_t IntOr(const QString& text, int64_t fallback)
{
  int64_t v = 0;
  return ParseInt64Text(U(text), v) ? v : fallback;
}

// Typed text as the entry's new value: a number outside the object's limits is no value to
// write any more than a text that is no number.
int64_t TypedValueOr(const QString& text, const SObjEntry& entry)
{
  int64_t v = 0;
  return ParseInt64Text(U(text), v) && v >= entry.LowLimit && v <= entry.HighLimit ? v : entry.Value;
}

constexpr int kInputRefusedText = 18600;  // "\"%s\": %s Nothing was written to the drive."

// The text a control holds is the entry's value as the binder showed it (empty before the entry
// was ever read), not the user's input.
bool ShowsValue(const QString& text, const SObjEntry& entry)
{
  const std::string t = U(text);
  return t == entry.ValueText || t == IntText(entry.Value);
}

// Why typed number text cannot become the entry's new value; empty when it can or is not typed.
std::string TypedRefusal(const QString& text, const SObjEntry& entry)
{
  if (entry.DataType == kVisibleString || ShowsValue(text, entry)) return {};
  return GetRefusalText(entry, U(text));
}

SObjRef RefOf(const SObjEntry& e)
{
  return SObjRef{static_cast<uint16_t>(e.Index), static_cast<uint16_t>(e.SubIndex),
                 static_cast<uint16_t>(e.DataType < 0 ? 0 : e.DataType), e.LowLimit, e.HighLimit};
}

// The handlers of one control: focus and key events, and the context of its connections
// (deleting it ends them all).
class CControlEvents final : public QObject
{
public:
  explicit CControlEvents(QObject* parent) : QObject(parent) {}

  std::function<void()> OnFocusIn;
  std::function<void()> OnFocusOut;
  std::function<void()> OnEnter;

protected:
  bool eventFilter(QObject*, QEvent* event) override
  {
    // Each handler may end the binder and with it this object: copy before calling.
    std::function<void()> call;
    switch (event->type()) {
      case QEvent::FocusIn: call = OnFocusIn; break;
      case QEvent::FocusOut: call = OnFocusOut; break;
      case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) call = OnEnter;
        break;
      }
      default: break;
    }
    if (call) RunGuarded(call);
    return false;
  }
};

}  // namespace

class TObjHandlerWin::CReceiver final : public QObject
{
public:
  std::map<const QWidget*, QPointer<CControlEvents>> Events;

  CControlEvents* Renew(QWidget* control)
  {
    Drop(control);
    auto* events = new CControlEvents(this);
    control->installEventFilter(events);
    Events[control] = events;
    // A control that goes away takes its handlers with it.
    QObject::connect(control, &QObject::destroyed, events, [this, control] { Events.erase(control); });
    return events;
  }
  void Drop(const QWidget* control)
  {
    auto it = Events.find(control);
    if (it == Events.end()) return;
    delete it->second.data();
    Events.erase(it);
  }
};

TObjHandlerWin::TObjHandlerWin(IObjDictn* dictn, int updateMode) : TObjHandlerWin(dictn, updateMode, nullptr, nullptr)
{
}

TObjHandlerWin::TObjHandlerWin(IObjDictn* dictn, int updateMode, TOnUpdate onUpdate, void* context, bool active)
  : m_updateMode(updateMode),
    m_active(active),
    m_onUpdate(onUpdate),
    m_onUpdateContext(context),
    m_dictn(dictn),
    m_receiver(std::make_unique<CReceiver>())
{
  if (m_dictn) m_dictn->Register(&TObjHandlerWin::OnDictnEvent, this);
}

TObjHandlerWin::~TObjHandlerWin()
{
  m_receiver.reset();
  if (m_dictn) m_dictn->Unregister(&TObjHandlerWin::OnDictnEvent, this);
  RemoveRegistration();
  m_bindings.clear();
}

// ---- binding --------------------------------------------------------------------

void TObjHandlerWin::AddControl(QWidget* control, SObjEntry* entry, bool writeThrough)
{
  if (!control || !entry) return;
  auto binding = std::make_unique<SControlBinding>();
  binding->Control = control;
  binding->Entry = entry;
  binding->WriteThrough = writeThrough;
  binding->Ref = RefOf(*entry);
  m_bindings.push_back(std::move(binding));
  m_objects.push_back(entry);
  m_objectRefs.push_back(RefOf(*entry));
  AttachControl(control, entry);
  if (m_updateMode == 1 || m_updateMode == 2) RenewRegistration();
}

SObjEntry* TObjHandlerWin::AddControlByRef(QWidget* control, const SObjRef& ref, bool writeThrough)
{
  SObjEntry* entry = m_dictn->GetOrAddObject(ref);
  AddControl(control, entry, writeThrough);
  return entry;
}

std::vector<SControlBinding*> TObjHandlerWin::GetBindings() const
{
  std::vector<SControlBinding*> out;
  for (const auto& b : m_bindings) out.push_back(b.get());
  return out;
}

SControlBinding* TObjHandlerWin::FindBinding(const QWidget* control) const
{
  for (const auto& b : m_bindings)
    if (b->Control == control && b->Enabled) return b.get();
  return nullptr;
}

SObjEntry* TObjHandlerWin::HandlerEntry(const QWidget* control, SObjEntry* attached, SControlBinding** binding) const
{
  SControlBinding* b = FindBinding(control);
  if (binding) *binding = b;
  if (b) return b->Entry;
  for (const auto& any : m_bindings)
    if (any->Control == control) return nullptr;  // bound, but the binding is switched off
  return attached;
}

void TObjHandlerWin::DisconnectControl(const QWidget* control)
{
  m_receiver->Drop(control);
}

void TObjHandlerWin::AttachControl(QWidget* control, SObjEntry* entry)
{
  CControlEvents* events = m_receiver->Renew(control);
  const bool writable = IsWritable(*entry);

  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    if (entry->AllowedValues.empty()) {
      if (combo->count() == 0) {
        combo->setEditable(true);
        // The typed number is the value: Enter never turns it into a list entry (whose position
        // would be taken for the value); it is applied as a pick is.
        combo->setInsertPolicy(QComboBox::NoInsert);
        events->OnEnter = [this, combo] { HandleComboSelect(combo); };
      }
    } else {
      const QSignalBlocker blocker(combo);
      combo->clear();
      for (const SAllowedValue& a : entry->AllowedValues) combo->addItem(Q(a.Text));
    }
    InstallKeyFilter(combo, KeyFilterForEntry(*entry));
    events->OnFocusOut = [this, combo, entry] { HandleComboExit(combo, entry); };
    QObject::connect(combo, &QComboBox::editTextChanged, events,
                     [this, combo, entry] { RunGuarded([&] { HandleComboChange(combo, entry); }); });
    QObject::connect(combo, &QComboBox::activated, events, [this, combo] { RunGuarded([&] { HandleComboSelect(combo); }); });
    return;
  }
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    QObject::connect(edit, &QLineEdit::textEdited, events,
                     [this, edit, entry] { RunGuarded([&] { HandleEditChange(edit, entry); }); });
    if (!writable || edit->isReadOnly()) {
      edit->setReadOnly(true);
      SetReadOnlyColour(edit);
      return;
    }
    InstallKeyFilter(edit, KeyFilterForEntry(*entry));
    events->OnFocusIn = [this, edit] { m_editingControl = edit; };
    events->OnFocusOut = [this, edit, entry] { HandleEditExit(edit, entry); };
    // Enter stages the text as leaving the edit does (a dialog's OK then reads it); refused
    // text stays as typed, red and with the reason, until it is corrected or the edit is left.
    events->OnEnter = [this, edit, entry] {
      SObjEntry* e = HandlerEntry(edit, entry, nullptr);
      if (e && !ColourByText(edit, *e, edit->text())) return;
      HandleEditExit(edit, entry);
    };
    edit->setToolTip(Q(GetRangeHint(*entry)));
    return;
  }
  if (auto* box = qobject_cast<TNumberBox*>(control)) {
    const int step = (box->HasSpinButtons() && box->SmallStep() != 0) ? static_cast<int>(box->SmallStep()) : 0;
    auto handler = std::make_unique<CNumberInputHandler>(box, CParameter(0.0, 0.0, 0.0, 0), step, step == 0);
    {
      const QSignalBlocker blocker(box);
      handler->SetIntegerRange(entry->Value, entry->LowLimit, entry->HighLimit);
    }
    handler->OnApplyControl = [this, life = std::weak_ptr<char>(m_life)](QWidget* w) {
      if (!life.expired()) HandleNumberBoxApply(w);
    };
    for (auto& b : m_bindings)
      if (b->Control == box) b->InputHandler.reset();
    if (SControlBinding* b = FindBinding(box)) b->InputHandler = std::move(handler);
    else m_looseHandlers.push_back(std::move(handler));  // attached by a subclass without a binding
    if (!writable || box->isReadOnly()) {
      box->setReadOnly(true);
      SetReadOnlyColour(box);
    }
    return;
  }
  if (auto* button = qobject_cast<QPushButton*>(control)) {
    button->setText(Q(entry->Name));
    return;
  }
  if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(QStringLiteral("-"));
    return;
  }
  if (auto* check = qobject_cast<QCheckBox*>(control)) {
    // Qt check boxes carry no colon after their caption.
    check->setText(Q(entry->Name));
    QObject::connect(check, &QCheckBox::clicked, events, [this, check] { RunGuarded([&] { HandleCheckBoxClick(check); }); });
    return;
  }
  AttachOtherControl(control, entry);
}

SObjEntry* TObjHandlerWin::AddFrame(QWidget* frame, const SObjRef& ref, bool writeThrough)
{
  SObjEntry* entry = m_dictn->GetOrAddObject(ref);
  QWidget* value = nullptr;
  QLabel* name = nullptr;
  QLabel* unit = nullptr;
  if (auto* f = qobject_cast<TFrameObjEdit*>(frame)) {
    value = f->Edit1;
    name = f->Label1;
    unit = f->LabelUnit;
  } else if (auto* f = qobject_cast<TFrameObjUpDown*>(frame)) {
    value = f->NumberBox1;
    name = f->Label1;
    unit = f->LabelUnit;
  } else if (auto* f = qobject_cast<TFrameObjCombo*>(frame)) {
    value = f->ComboBox1;
    name = f->Label1;
  } else {
    return entry;
  }
  if (!value) return entry;
  AddControl(value, entry, writeThrough);
  if (name) ShowLabelText(name, entry, false, true);
  if (unit) ShowUnit(unit, entry);
  return entry;
}

void TObjHandlerWin::AddLabel(QLabel* label, const SObjRef& ref, bool appendColon, bool useSubObjectName)
{
  ShowLabelText(label, m_dictn->GetOrAddObject(ref), appendColon, useSubObjectName);
}

void TObjHandlerWin::ShowFrameUnit(QWidget* frame)
{
  QWidget* value = nullptr;
  QLabel* unit = nullptr;
  if (auto* f = qobject_cast<TFrameObjEdit*>(frame)) {
    value = f->Edit1;
    unit = f->LabelUnit;
  } else if (auto* f = qobject_cast<TFrameObjUpDown*>(frame)) {
    value = f->NumberBox1;
    unit = f->LabelUnit;
  }
  if (!value || !unit) return;
  for (const auto& b : m_bindings)
    if (b->Control == value) return ShowUnit(unit, b->Entry);
}

void TObjHandlerWin::ClearBindings()
{
  for (const auto& b : m_bindings)
    if (b->Control) DisconnectControl(b->Control);
  m_bindings.clear();
  m_looseHandlers.clear();
  m_editingControl = nullptr;
}

void TObjHandlerWin::RemoveControl(QWidget* control)
{
  const auto it = std::find_if(m_bindings.begin(), m_bindings.end(),
                               [control](const auto& b) { return b->Control == control; });
  if (it == m_bindings.end()) return;
  const SObjRef ref = (*it)->Ref;
  DisconnectControl(control);
  if (m_editingControl == control) m_editingControl = nullptr;
  m_bindings.erase(it);
  for (std::size_t i = 0; i < m_objectRefs.size(); ++i)
    if (m_objectRefs[i].Index == ref.Index && m_objectRefs[i].SubIndex == ref.SubIndex) {
      m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(i));
      m_objectRefs.erase(m_objectRefs.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  if (m_updateMode == 1 || m_updateMode == 2) RenewRegistration();
}

// ---- updater registration -----------------------------------------------------------

void TObjHandlerWin::RemoveRegistration()
{
  if (!m_updateElement) return;
  if (IObjUpdater* updater = m_dictn->GetObjUpdater()) updater->RemoveElement(m_updateElement);
  m_updateElement = nullptr;
}

void TObjHandlerWin::RenewRegistration()
{
  RemoveRegistration();
  IObjUpdater* updater = m_dictn->GetObjUpdater();
  if (!updater) return;
  std::vector<SObjEntry*> entries;
  for (const auto& b : m_bindings) entries.push_back(b->Entry);
  m_updateElement = updater->AddElement(&TObjHandlerWin::OnObjectUpdated, this, entries);
  if (!m_updateElement) return;
  if (m_updateMode == 1) m_updateElement->SetEnabled(m_active);
  m_updateElement->SetActive(m_active);
}

void TObjHandlerWin::SetActive(bool active)
{
  m_active = active;
  if (!m_updateElement) return;
  if (m_updateMode == 1) m_updateElement->SetEnabled(active);
  m_updateElement->SetActive(active);
}

void TObjHandlerWin::OnObjectUpdated(void* context, SObjEntry* entry)
{
  auto* self = static_cast<TObjHandlerWin*>(context);
  if (!self->m_active) return;
  const std::weak_ptr<char> life = self->m_life;
  for (std::size_t i = 0; i < self->m_bindings.size(); ++i) {
    SControlBinding& b = *self->m_bindings[i];
    if (b.Enabled && b.Entry == entry) self->ShowValue(b);
    if (life.expired()) return;
  }
  if (self->m_onUpdate) self->m_onUpdate(self->m_onUpdateContext, entry);
}

// The dictionary loaded a new description: every entry pointer taken before is gone.
void TObjHandlerWin::OnDictnEvent(void* context, eNotify event)
{
  if (event == eNotifyDescriptionLoaded) static_cast<TObjHandlerWin*>(context)->Rebind();
}

void TObjHandlerWin::Rebind()
{
  for (std::size_t i = 0; i < m_objects.size(); ++i) m_objects[i] = m_dictn->GetOrAddObject(m_objectRefs[i]);
  for (const auto& b : m_bindings) b->Entry = m_dictn->GetOrAddObject(b->Ref);
  // The updater moved its own watch entries; a new element gets the new ones.
  if (m_updateElement) RenewRegistration();
}

// ---- showing --------------------------------------------------------------------

void TObjHandlerWin::UpdateControls(bool readFromDevice)
{
  const std::weak_ptr<char> life = m_life;
  // Bindings are looked up by position after every call out: a read or a callback may
  // pump events, and a nested handler may clear the bindings or end the binder.
  for (std::size_t i = 0; i < m_bindings.size(); ++i) {
    SObjEntry* entry = m_bindings[i]->Entry;
    if (readFromDevice && IsReadable(*entry)) {
      bool ok = true;
      try {
        m_dictn->UploadObject(entry, true);
      } catch (...) {
        ok = false;  // shown as a disabled control, not as a message
      }
      if (life.expired() || i >= m_bindings.size()) return;
      if (QWidget* control = m_bindings[i]->Control) SetControlsEnabled(control, ok);
    } else if (!(IsReadable(*entry) && entry->DataType == kVisibleString)) {
      entry->ValueText = m_dictn->GetValueText(entry);
    }
    ShowValue(*m_bindings[i]);
    if (life.expired() || i >= m_bindings.size()) return;
    if (m_onUpdate) m_onUpdate(m_onUpdateContext, entry);
    if (life.expired()) return;
  }
}

void TObjHandlerWin::ShowValue(SControlBinding& binding)
{
  QWidget* control = binding.Control;
  const SObjEntry* entry = binding.Entry;
  if (!control || !entry) return;
  const bool wasUpdating = m_updating;
  m_updating = true;
  if (auto* box = qobject_cast<TNumberBox*>(control)) {
    const QSignalBlocker blocker(box);
    auto* typing = dynamic_cast<CNumberInputHandler*>(binding.InputHandler.get());
    // What the user is typing is not overwritten by the cyclic refresh.
    if (typing && typing->IsModified() && box->hasFocus()) {
      m_updating = wasUpdating;
      return;
    }
    if (auto* handler = dynamic_cast<CNumberInputHandler*>(binding.InputHandler.get()))
      handler->SetIntegerRange(entry->Value, entry->LowLimit, entry->HighLimit);
    box->SetText(Q(entry->ValueText.empty() ? IntText(entry->Value) : entry->ValueText));
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    // The user's text in the edit that has the focus is not overwritten by the updater.
    if (edit != m_editingControl || !edit->hasFocus()) {
      const QSignalBlocker blocker(edit);
      edit->setText(Q(entry->ValueText));
      if (!edit->isReadOnly()) {
        SetInputColour(edit, QColor());
        ShowRefusalTip(edit, QString(), Q(GetRangeHint(*entry)));
      }
    }
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    const QSignalBlocker blocker(combo);
    if (entry->AllowedValues.empty()) {
      combo->setCurrentIndex(entry->Value >= 0 && entry->Value < combo->count() ? static_cast<int>(entry->Value) : -1);
      if (combo->currentIndex() < 0 && combo->isEditable()) combo->setEditText(Q(IntText(entry->Value)));
    } else {
      int index = combo->findText(Q(ValueListText(*entry, entry->Value)), Qt::MatchExactly | Qt::MatchCaseSensitive);
      if (index < 0) index = combo->findText(Q(IntText(entry->Value)), Qt::MatchExactly | Qt::MatchCaseSensitive);
      if (index < 0) {
        combo->insertItem(0, Q(IntText(entry->Value)));
        index = 0;
      }
      combo->setCurrentIndex(index);
    }
  } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
    SetCheckedSilent(check, entry->Value != 0);
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    // The drive's value (a device name, a firmware text): shown as written, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(Q(entry->ValueText));
  }
  m_updating = wasUpdating;
}

void TObjHandlerWin::ShowLabelText(QLabel* label, const SObjEntry* entry, bool appendColon, bool useSubObjectName)
{
  if (!label || !entry) return;
  QString text = Q(useSubObjectName ? entry->Name : entry->ObjectName);
  // A label that wraps needs no shortening.
  if (!label->wordWrap() && label->isVisible()) {
    const int width = label->width();
    if (GetTextWidth(label->font(), text) >= width - 5) {
      text.chop(1);
      while (!text.isEmpty() && GetTextWidth(label->font(), text) >= width - 20) text.chop(1);
      text += QStringLiteral("... ");
    }
  }
  if (appendColon) text += QLatin1Char(':');
  // Names come from the device description files.
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
}

void TObjHandlerWin::ShowUnit(QLabel* control, const SObjEntry* entry)
{
  if (!control || !entry) return;
  QString text = Q(entry->Unit);
  const QWidget* parent = control->parentWidget();
  if (parent && parent->width() < control->x() + GetTextWidth(control->font(), text)) {
    const int dots = GetTextWidth(control->font(), QStringLiteral("..."));
    bool cut = false;
    while (!text.isEmpty() && parent->width() < control->x() + dots + GetTextWidth(control->font(), text)) {
      text.chop(1);
      cut = true;
    }
    if (cut) text += QStringLiteral("...");
  }
  control->setTextFormat(Qt::PlainText);
  control->setText(text);
}

void TObjHandlerWin::ShowUnitWithHint(QLabel* control, const SObjEntry* entry)
{
  ShowUnit(control, entry);
  if (!control || !entry) return;
  QWidget* parent = control->parentWidget();
  if (parent && parent->objectName() == QLatin1String("PanelUnit") && control->text() != Q(entry->Unit))
    parent->setToolTip(PlainToolTip(Q(entry->Unit)));
}

// ---- input ----------------------------------------------------------------------

void TObjHandlerWin::NotifyChanged()
{
  const std::weak_ptr<char> life = m_life;
  Notify(eNotifyConfigChanged);
  if (!life.expired()) Notify(eNotifySettingsChanged);
}

void TObjHandlerWin::Write(SControlBinding& binding)
{
  const std::weak_ptr<char> life = m_life;
  QPointer<QWidget> control = binding.Control;
  SObjEntry* entry = binding.Entry;
  try {
    m_dictn->DownloadObject(entry);
  } catch (const EObjError& error) {
    // The drive refused or did not answer: the control shows what the drive holds again, and
    // the user reads why the input did not take.
    if (life.expired()) return;
    if (SControlBinding* b = control ? FindBinding(control) : nullptr) ShowValue(*b);
    m_dictn->ShowError(error);
  } catch (...) {
    if (life.expired()) return;
    if (SControlBinding* b = control ? FindBinding(control) : nullptr) ShowValue(*b);
  }
}

bool TObjHandlerWin::ColourByText(QWidget* control, const SObjEntry& entry, const QString& text)
{
  const QString reason = Q(GetRefusalText(entry, U(text)));
  SetInputColour(control, reason.isEmpty() ? QColor() : kInputInvalidColour);
  // Edits keep the range as their hover text; combo boxes have none.
  ShowRefusalTip(control, reason, qobject_cast<QLineEdit*>(control) ? Q(GetRangeHint(entry)) : QString());
  return reason.isEmpty();
}

void TObjHandlerWin::HandleEditChange(QLineEdit* edit, SObjEntry* attached)
{
  SObjEntry* entry = HandlerEntry(edit, attached, nullptr);
  if (!entry) return;
  ColourByText(edit, *entry, edit->text());
  if (m_active && FindBinding(edit)) NotifyChanged();
}

void TObjHandlerWin::HandleEditExit(QLineEdit* edit, SObjEntry* /*attached*/)
{
  // Only bound edits stage: the edits of a numerator/denominator frame keep what was typed
  // (coloured) until the frame is read back as a whole.
  SControlBinding* binding = FindBinding(edit);
  if (!binding) return;
  if (ApplyEditText(edit, *binding->Entry) && m_editingControl == edit) m_editingControl = nullptr;
}

bool TObjHandlerWin::ApplyEditText(QLineEdit* edit, SObjEntry& entry)
{
  try {
    if (!m_active) return true;
    if (SetNewValueFromText(entry, U(edit->text()))) return true;
    const QString shown = Q(ShownValueText(entry));
    {
      const QSignalBlocker blocker(edit);
      edit->setText(shown);
    }
    ColourByText(edit, entry, shown);
  } catch (const std::exception&) {
    SetInputColour(edit, kInputInvalidColour);
  }
  return false;
}

void TObjHandlerWin::HandleComboChange(QComboBox* combo, SObjEntry* attached)
{
  SObjEntry* entry = HandlerEntry(combo, attached, nullptr);
  if (!entry || m_updating) return;
  // A label of the value list stands for its value.
  int64_t v = 0;
  const QString text = combo->currentText();
  ColourByText(combo, *entry, FindValueListValue(*entry, U(text), v) ? Q(IntText(v)) : text);
}

void TObjHandlerWin::HandleComboExit(QComboBox* combo, SObjEntry* attached)
{
  SObjEntry* entry = HandlerEntry(combo, attached, nullptr);
  if (entry) ApplyComboSelection(combo, *entry);  // invalid text stays, coloured
}

bool TObjHandlerWin::ApplyComboSelection(QComboBox* combo, SObjEntry& entry)
{
  if (!m_active) return true;
  const QString text = combo->currentText();
  std::string staged = U(text);
  if (entry.AllowedValues.empty()) {
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) staged = IntText(index);
  } else {
    int64_t v = 0;
    if (FindValueListValue(entry, U(text), v)) staged = IntText(v);
  }
  if (SetNewValueFromText(entry, staged)) return true;
  if (!combo->isEditable()) return false;
  const QSignalBlocker blocker(combo);
  combo->setEditText(Q(IntText(entry.Value)));
  return false;
}

void TObjHandlerWin::HandleComboSelect(QComboBox* combo)
{
  SControlBinding* binding = FindBinding(combo);
  if (!binding || !m_active) return;
  const std::weak_ptr<char> life = m_life;
  const QPointer<QComboBox> guard = combo;
  // The pick is staged from the picked entry itself, so a write never sends a value that
  // an earlier pick or the updater left in NewValue.
  if (ApplyComboSelection(combo, *binding->Entry)) {
    if (binding->WriteThrough) Write(*binding);
  } else if (guard) {
    ShowValue(*binding);
  }
  if (!life.expired()) NotifyChanged();
}

void TObjHandlerWin::HandleNumberBoxApply(QWidget* box)
{
  if (m_updating) return;
  SControlBinding* binding = FindBinding(box);
  if (!binding || !m_active || !binding->InputHandler) return;
  SObjEntry* entry = binding->Entry;
  entry->NewValue = binding->InputHandler->GetValueInt64();
  entry->NewValueText = m_dictn->GetNewValueText(entry);
  const std::weak_ptr<char> life = m_life;
  const QPointer<QWidget> guard = box;
  NotifyChanged();
  if (life.expired() || !guard) return;
  binding = FindBinding(box);
  if (binding && binding->WriteThrough) Write(*binding);
}

void TObjHandlerWin::HandleCheckBoxClick(QCheckBox* box)
{
  SControlBinding* binding = FindBinding(box);
  if (!binding || !m_active) return;
  const std::weak_ptr<char> life = m_life;
  binding->Entry->NewValue = box->isChecked() ? 1 : 0;
  binding->Entry->NewValueText = m_dictn->GetNewValueText(binding->Entry);
  if (binding->WriteThrough) Write(*binding);
  // A click is a user change like a pick or a typed value: the observers hear of it.
  if (!life.expired()) NotifyChanged();
}

std::string TObjHandlerWin::FieldName(const SObjEntry& entry)
{
  return entry.Name + " (0x" + ToHexStr(entry.Index, 4) + "." + ToHexStr(entry.SubIndex, 2) + ")";
}

std::string TObjHandlerWin::GetInputRefusal() const
{
  for (const auto& b : m_bindings) {
    QWidget* control = b->Control;
    const SObjEntry* entry = b->Entry;
    // The user corrects what the refusal names: a control out of reach holds no input of theirs.
    if (!control || !entry || !b->Enabled || !control->isEnabled() || !control->isVisibleTo(control->window()))
      continue;
    std::string reason;
    if (auto* box = qobject_cast<TNumberBox*>(control)) {
      if (!box->isReadOnly()) reason = TypedRefusal(box->Text(), *entry);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
      if (!edit->isReadOnly()) reason = TypedRefusal(edit->text(), *entry);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
      int64_t v = 0;
      const QString text = combo->currentText();
      // A picked item (a value-list label, or an entry of a list without values) is no typing.
      const bool item = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
      if (combo->isEditable() && !item && !FindValueListValue(*entry, U(text), v))
        reason = TypedRefusal(text, *entry);
    } else if (!qobject_cast<QLabel*>(control) && !qobject_cast<QCheckBox*>(control)) {
      reason = OtherControlRefusal(*b);
    }
    if (!reason.empty()) return platform::LoadString(kInputRefusedText, {FieldName(*entry), reason});
  }
  return {};
}

bool TObjHandlerWin::ReadControls()
{
  // Typed text that is refused must not turn into the drive's old value and an apply that says
  // it applied: nothing of the page is taken, and the text stays for the user to correct.
  if (const std::string refusal = GetInputRefusal(); !refusal.empty()) throw EInputRefused(refusal);
  for (const auto& b : m_bindings) {
    QWidget* control = b->Control;
    SObjEntry* entry = b->Entry;
    if (!control) continue;
    if (auto* box = qobject_cast<TNumberBox*>(control)) {
      if (entry->DataType == kVisibleString) entry->NewValueText = U(box->Text());
      else entry->NewValue = TypedValueOr(box->Text(), *entry);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
      if (entry->DataType == kVisibleString) entry->NewValueText = U(edit->text());
      else entry->NewValue = TypedValueOr(edit->text(), *entry);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
      int64_t v = 0;
      if (!entry->AllowedValues.empty()) {
        entry->NewValue = FindValueListValue(*entry, U(combo->currentText()), v) ? v
                                                                                 : TypedValueOr(combo->currentText(), *entry);
      } else if (!combo->isEditable()) {
        // No pick: the drive holds a value the list has no entry for, which stays as it is.
        entry->NewValue = combo->currentIndex() >= 0 ? combo->currentIndex() : entry->Value;
      } else if (entry->DataType == kVisibleString) {
        entry->NewValueText = U(combo->currentText());
      } else {
        entry->NewValue = TypedValueOr(combo->currentText(), *entry);
      }
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
      entry->NewValue = IntOr(label->text(), entry->Value);
    } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
      // The box shows any value but 0 as on: unchanged, it stands for the drive's own value.
      const bool checked = check->isChecked();
      entry->NewValue = checked == (entry->Value != 0) ? entry->Value : (checked ? 1 : 0);
    } else {
      ReadOtherControl(*b);
    }
  }
  for (const auto& b : m_bindings)
    if (b->Entry->DataType != kVisibleString) b->Entry->NewValueText = m_dictn->GetNewValueText(b->Entry);
  return true;
}
