#pragma once
// A drop-down list bound to a vector of typed values: the combo box shows one text per
// value in the vector's order, selection is by value, and a pick by the user (a different
// entry, or any pick with notifyAlways) reaches the change callback as the value, from the
// event loop just after the key or click, so the callback may remove the box's window.
// Programmatic selection never calls back, except the ...AndNotify operations (at once).
//
// Several windows know the operations under other names; they are the same operations:
//   SetValues = SetItems, GetItems/GetValues = Items, SetValue/SelectValue = Select,
//   SetValueOrFirst/SelectValueOrFirst = SelectOrFirst,
//   SetValueAndNotify/SelectValueAndNotify = SelectAndNotify,
//   GetValue/GetSelected() = SelectedItem, GetByText/GetValueOfText = ItemByText,
//   TryGetValue/TryGetSelected/GetSelectedValue = GetSelected(T&).

#include <QComboBox>
#include <QObject>
#include <QString>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "HandlerGuard.h"

template <class T>
class TComboVector
{
public:
  using TTextFunction = std::function<std::string(const T&)>;
  using TChangeCallback = std::function<void(const T&)>;

  // Takes over the combo box: clears it, makes it a drop-down list without typing and
  // listens to the user's picks. The combo box must outlive the binding (or the binding is
  // destroyed first: it leaves the combo box as it is).
  TComboVector(QComboBox* combo, TChangeCallback onChange, TTextFunction toText)
    : m_combo(combo), m_toText(std::move(toText)), m_onChange(std::move(onChange))
  {
    m_combo->clear();
    m_combo->setEditable(false);
    // activated: only the user's picks (mouse, keys, wheel), never setCurrentIndex.
    m_connection = QObject::connect(m_combo, &QComboBox::activated, m_combo, [this](int) { HandleChange(); });
  }

  // int values shown in decimal.
  TComboVector(QComboBox* combo, TChangeCallback onChange)
    requires std::is_same_v<T, int>
    : TComboVector(combo, std::move(onChange), [](const int& v) { return std::to_string(v); })
  {
  }

  TComboVector(const TComboVector&) = delete;
  TComboVector& operator=(const TComboVector&) = delete;

  virtual ~TComboVector() { QObject::disconnect(m_connection); }

  bool notifyAlways = false;

  virtual void SetItems(const std::vector<T>& values)
  {
    m_values = values;
    {
      const QSignalBlocker blocker(m_combo);
      m_combo->clear();
      for (const T& v : m_values) m_combo->addItem(Text(v));
      if (!m_values.empty()) m_combo->setCurrentIndex(0);
    }
    if (!m_values.empty()) TakeOver(0);
    m_combo->setEnabled(m_values.size() >= 2);
  }
  template <class Compare>
  void SetItems(const std::set<T, Compare>& values)
  {
    SetItems(std::vector<T>(values.begin(), values.end()));
  }
  // The keys of a map keyed by the values, ascending.
  template <class Mapped, class Compare>
  void SetItemsFromKeys(const std::map<T, Mapped, Compare>& map)
  {
    std::vector<T> values;
    for (const auto& kv : map) values.push_back(kv.first);
    SetItems(values);
  }
  // The mapped values in key order.
  template <class Key, class Compare>
  void SetItemsFromValues(const std::map<Key, T, Compare>& map)
  {
    std::vector<T> values;
    for (const auto& kv : map) values.push_back(kv.second);
    SetItems(values);
  }

  const std::vector<T>& Items() const { return m_values; }

  // Selects the first entry equal to the value; false, and nothing changes, when none is.
  virtual bool Select(const T& value)
  {
    for (std::size_t i = 0; i < m_values.size(); ++i) {
      if (m_values[i] == value) {
        const QSignalBlocker blocker(m_combo);
        m_combo->setCurrentIndex(static_cast<int>(i));
        TakeOver(m_combo->currentIndex());
        return true;
      }
    }
    return false;
  }
  // Shows no entry, silently; the user's next pick is reported whichever entry it is.
  void SelectNone()
  {
    {
      const QSignalBlocker blocker(m_combo);
      m_combo->setCurrentIndex(-1);
    }
    TakeOver(-1);
  }
  void SelectOrFirst(const T& value)
  {
    if (!Select(value)) SelectFirst();
  }
  void SelectFirst()
  {
    if (!m_values.empty()) Select(m_values.front());
  }
  // Select, then reports the value that the combo box now shows (when it shows one).
  void SelectAndNotify(const T& value)
  {
    Select(value);
    NotifySelected();
  }
  void SelectFirstAndNotify()
  {
    if (!m_values.empty()) SelectAndNotify(m_values.front());
  }
  // Selects the first entry with that text (UTF-8), entry 0 when none has it; silent.
  virtual void SelectText(const std::string& text)
  {
    if (m_values.empty()) return;
    int index = m_combo->findText(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) index = 0;
    {
      const QSignalBlocker blocker(m_combo);
      m_combo->setCurrentIndex(index);
    }
    TakeOver(index);
  }
  // SelectText, then reports the selected value, also when the selection did not change.
  void SelectTextAndNotify(const std::string& text)
  {
    SelectText(text);
    NotifySelected();
  }

  // Throws std::range_error "no item" without a selected value.
  const T& SelectedItem() const
  {
    const int index = m_combo->currentIndex();
    if (!IsValueIndex(index)) throw std::range_error("no item");
    return m_values[static_cast<std::size_t>(index)];
  }
  // Throws std::range_error "no item" when no entry has the text.
  const T& ItemByText(const std::string& text) const
  {
    const int index = m_combo->findText(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!IsValueIndex(index)) throw std::range_error("no item");
    return m_values[static_cast<std::size_t>(index)];
  }
  // Copies the selected value; false, `out` untouched, without a selection.
  bool GetSelected(T& out) const
  {
    const int index = m_combo->currentIndex();
    if (!IsValueIndex(index)) return false;
    out = m_values[static_cast<std::size_t>(index)];
    return true;
  }
  const T& GetSelected() const { return SelectedItem(); }

  QComboBox* Combo() const { return m_combo; }

  // The names other windows use for the same operations.
  void SetValues(const std::vector<T>& values) { SetItems(values); }
  template <class Compare>
  void SetValues(const std::set<T, Compare>& values) { SetItems(values); }
  const std::vector<T>& GetItems() const { return m_values; }
  const std::vector<T>& GetValues() const { return m_values; }
  bool SetValue(const T& value) { return Select(value); }
  bool SelectValue(const T& value) { return Select(value); }
  void SetValueOrFirst(const T& value) { SelectOrFirst(value); }
  void SelectValueOrFirst(const T& value) { SelectOrFirst(value); }
  void SetValueAndNotify(const T& value) { SelectAndNotify(value); }
  void SelectValueAndNotify(const T& value) { SelectAndNotify(value); }
  const T& GetValue() const { return SelectedItem(); }
  const T& GetByText(const std::string& text) const { return ItemByText(text); }
  const T& GetValueOfText(const std::string& text) const { return ItemByText(text); }
  bool TryGetValue(T& out) const { return GetSelected(out); }
  bool TryGetSelected(T& out) const { return GetSelected(out); }
  bool GetSelectedValue(T& out) const { return GetSelected(out); }

protected:
  QString Text(const T& value) const { return m_toText ? QString::fromStdString(m_toText(value)) : QString(); }

private:
  bool IsValueIndex(int index) const { return index >= 0 && static_cast<std::size_t>(index) < m_values.size(); }

  void TakeOver(int index)
  {
    m_takenIndex = index;
    m_combo->setToolTip(m_combo->currentText());
  }

  void NotifySelected()
  {
    const int index = m_combo->currentIndex();
    if (IsValueIndex(index)) Notify(m_values[static_cast<std::size_t>(index)]);
  }

  // The callback may pump events (a wait for the drive) during which this binding or its
  // values go away: it gets copies of both and nothing is touched after it returns.
  void Notify(const T& value)
  {
    if (!m_onChange) return;
    const TChangeCallback callback = m_onChange;
    const T copy = value;
    RunGuarded([&] { callback(copy); });
  }

  // A pick is reported once the combo box has finished with the key or click: the callback
  // may wait for the drive and remove the box's window meanwhile, and the combo box still
  // reads itself after its activated signal. Nothing is reported when the box or this
  // binding is gone by then.
  void HandleChange()
  {
    const int index = m_combo->currentIndex();
    if (index == m_takenIndex && !notifyAlways) return;
    if (!IsValueIndex(index)) return;  // an entry that someone else added to the box
    TakeOver(index);
    QMetaObject::invokeMethod(
      m_combo,
      [this, alive = std::weak_ptr<const bool>(m_alive), value = m_values[static_cast<std::size_t>(index)]] {
        if (!alive.expired()) Notify(value);
      },
      Qt::QueuedConnection);
  }

  QComboBox* m_combo;
  TTextFunction m_toText;
  TChangeCallback m_onChange;
  std::vector<T> m_values;
  int m_takenIndex = -1;
  QMetaObject::Connection m_connection;
  std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);  // reports still queued hold it weakly
};
