#pragma once
// Base of the item pages that show their item's values in rows: a caption above each control,
// its unit beside it, information lines that hide while they are empty, and a reload of the
// page when its group's working copy changes from elsewhere. Changes go through the item's
// setters inside Store, so that the page's own write does not reload the control being edited;
// number inputs refuse what lies outside their range where it is typed (CNumberInputHandler).

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TFrameCfgItem.h"
#include "eNotify.h"

class CNotifier;
class CNumberInputHandler;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TNumberBox;
struct SDriveParameterInfo;

class TFrameCfgPage : public TFrameCfgItem
{
  Q_OBJECT
public:
  // item and data (the group's working copy) are borrowed and outlive the page.
  TFrameCfgPage(QWidget* owner, CCfgItem* item, CNotifier* data);
  ~TFrameCfgPage() override;

  static QString Q(const std::string& text) { return QString::fromStdString(text); }

protected:
  // A panel with the caption above the control and, where given, the unit beside it; placed on
  // the stack (the page's own when null). The caption is the control's buddy.
  QWidget* AddRow(const char* name, const QString& caption, QWidget* control, QLabel* unit = nullptr,
                  QWidget* stack = nullptr);
  // The caption of a row that AddRow made.
  static QLabel* CaptionOf(QWidget* row);
  // A vertical stack of rows, with a heading when one is given.
  QWidget* AddSection(const char* name, const QString& heading = QString(), QWidget* stack = nullptr);
  QCheckBox* AddCheckBox(const char* name, const QString& caption, QWidget* stack = nullptr);
  QPushButton* AddButton(const char* name, const QString& caption, QWidget* stack = nullptr);
  // A line of information, hidden while empty.
  QLabel* AddInfo(const char* name, QWidget* stack = nullptr);
  static void ShowInfo(QLabel* label, const std::string& text);
  TNumberBox* NewNumberBox(const char* name);
  QComboBox* NewCombo(const char* name);
  QLabel* NewUnit(const char* name);

  // Number inputs whose apply runs each value the user enters within range.
  std::unique_ptr<CNumberInputHandler> IntegerInput(TNumberBox* box, std::function<void(int64_t)> apply);
  std::unique_ptr<CNumberInputHandler> DecimalInput(TNumberBox* box, int decimals, std::function<void(double)> apply);

  // Runs a write of the item without the page reloading itself meanwhile.
  template <class F>
  void Store(F&& write)
  {
    const bool wasUpdating = m_updating;
    m_updating = true;
    try {
      write();
    } catch (...) {
      m_updating = wasUpdating;
      throw;
    }
    m_updating = wasUpdating;
  }

  // The working copy's events that reload the page.
  virtual bool IsRefreshEvent(eNotify event) const { return event == eNotifySettingsChanged; }

private:
  static void OnDataNotify(void* context, eNotify event);

  CNotifier* m_data;  // not owned
};

// A value clamped to what an int setter takes.
int64_t ClampToInt(int64_t value);
// The drive parameter's limits within low..high; low..high when the drive gives none.
std::pair<int64_t, int64_t> ParameterRange(const SDriveParameterInfo& info, int64_t low, int64_t high);
