#pragma once
// Binds the controls of a window page to entries of one drive's object dictionary: every
// bound control shows its entry's value; what the user types or picks is checked and
// staged as the entry's NewValue, and picks, spin steps and check-box clicks of
// write-through bindings go to the drive at once. In update modes 1 and 2 the bound entries
// are registered with the dictionary's updater, so the controls follow the drive.
//
// Control kinds (tested in this order): QComboBox, QLineEdit, TNumberBox, QPushButton,
// QLabel, QCheckBox; anything else goes to AttachOtherControl. Frames (FraObj.h) are bound
// with AddFrame. Changes made by the program never call back; user changes notify the
// observers with eNotifyConfigChanged, then eNotifySettingsChanged.
//
// Main thread only. Handlers may run nested inside waits that pump events: every handler
// copes with the binder, its window or a control being destroyed meanwhile.

#include <QPointer>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CNotifier.h"
#include "IControlInputHandler.h"
#include "IObjDictn.h"
#include "SObjEntry.h"

class IUpdateElement;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;
class TNumberBox;

// A bound control holds input that cannot become its entry's new value; what() names the field
// and the reason.
class EInputRefused : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

struct SControlBinding
{
  QPointer<QWidget> Control;   // null once the control is gone
  SObjEntry* Entry = nullptr;  // the dictionary's
  bool WriteThrough = false;
  bool Enabled = true;
  std::unique_ptr<IControlInputHandler> InputHandler;  // number boxes only
  // The entry's address and limits, to find it again after the dictionary reloaded.
  SObjRef Ref{};
};

class TObjHandlerWin : public CNotifier
{
public:
  using TOnUpdate = void (*)(void* context, SObjEntry* entry);

  // updateMode 0: no updater; 1: registered, reading follows SetActive; 2: registered,
  // the element's enabled flag is left to others, its active flag follows SetActive.
  TObjHandlerWin(IObjDictn* dictn, int updateMode);
  TObjHandlerWin(IObjDictn* dictn, int updateMode, TOnUpdate onUpdate, void* context, bool active = true);
  ~TObjHandlerWin() override;

  TObjHandlerWin(const TObjHandlerWin&) = delete;
  TObjHandlerWin& operator=(const TObjHandlerWin&) = delete;

  void AddControl(QWidget* control, SObjEntry* entry, bool writeThrough);
  // The dictionary's entry of the reference, created when the description lacks it.
  SObjEntry* AddControlByRef(QWidget* control, const SObjRef& ref, bool writeThrough);
  // Binds a TFrameObjEdit, TFrameObjUpDown or TFrameObjCombo; other widgets bind nothing.
  SObjEntry* AddFrame(QWidget* frame, const SObjRef& ref, bool writeThrough);
  // Shows the entry's name once; no binding.
  void AddLabel(QLabel* label, const SObjRef& ref, bool appendColon, bool useSubObjectName);
  void ShowFrameUnit(QWidget* frame);
  // Drops the bindings; the bound entries (GetObjects) and the updater registration stay.
  void ClearBindings();
  // Drops the control's binding: the control keeps what it shows, neither the drive's values
  // nor the user's input pass through it until it is bound again.
  void RemoveControl(QWidget* control);

  // Shows every binding; readFromDevice reads readable entries from the drive first and
  // disables the controls whose read failed (enables them again when it succeeds).
  void UpdateControls(bool readFromDevice);
  virtual void ShowValue(SControlBinding& binding);
  void SetActive(bool active);
  bool IsActive() const { return m_active; }
  // Why a bound control's content cannot be read back as its entry's new value, naming the
  // field; empty when every one can. Only what the user can have typed is asked: a control that
  // is read-only, off or hidden, or still shows its entry's value, is taken as it stands.
  std::string GetInputRefusal() const;
  // Copies every bound control's content into its entry's NewValue and NewValueText; throws
  // EInputRefused with GetInputRefusal's text, and stages nothing, when a control is refused.
  bool ReadControls();

  const std::vector<SObjEntry*>& GetObjects() const { return m_objects; }
  std::vector<SControlBinding*> GetBindings() const;
  IObjDictn* GetDictn() const { return m_dictn; }
  // The registration with the dictionary's updater; null in mode 0 and before binding.
  IUpdateElement* GetUpdateElement() const { return m_updateElement; }

protected:
  // Installs the handlers of one control by its kind; no binding is recorded.
  void AttachControl(QWidget* control, SObjEntry* entry);
  virtual void AttachOtherControl(QWidget* control, SObjEntry* entry) {}
  virtual void ReadOtherControl(SControlBinding& binding) {}
  // The reason (without the field's name) why such a control's content is refused; empty: taken.
  virtual std::string OtherControlRefusal(const SControlBinding& binding) const { return {}; }
  // The entry as the user knows it in refusals.
  static std::string FieldName(const SObjEntry& entry);
  virtual void ShowUnitWithHint(QLabel* control, const SObjEntry* entry);
  virtual void ShowUnit(QLabel* control, const SObjEntry* entry);
  void ShowLabelText(QLabel* label, const SObjEntry* entry, bool appendColon, bool useSubObjectName);

private:
  class CReceiver;

  SControlBinding* FindBinding(const QWidget* control) const;
  // The entry a control's handler works on: its enabled binding's, or the entry it was
  // attached with when it has no binding (the edits of a numerator/denominator frame).
  SObjEntry* HandlerEntry(const QWidget* control, SObjEntry* attached, SControlBinding** binding) const;
  void RenewRegistration();
  void RemoveRegistration();
  void Write(SControlBinding& binding);  // DownloadObject; shows the value again on failure
  void NotifyChanged();                 // eNotifyConfigChanged, eNotifySettingsChanged
  void DisconnectControl(const QWidget* control);

  void HandleEditChange(QLineEdit* edit, SObjEntry* attached);
  void HandleEditExit(QLineEdit* edit, SObjEntry* attached);
  bool ApplyEditText(QLineEdit* edit, SObjEntry& entry);
  void HandleComboChange(QComboBox* combo, SObjEntry* attached);
  void HandleComboExit(QComboBox* combo, SObjEntry* attached);
  bool ApplyComboSelection(QComboBox* combo, SObjEntry& entry);
  void HandleComboSelect(QComboBox* combo);
  void HandleNumberBoxApply(QWidget* box);
  void HandleCheckBoxClick(QCheckBox* box);
  // Light red with the reason as tool tip when the text is refused; true when it is taken.
  bool ColourByText(QWidget* control, const SObjEntry& entry, const QString& text);

  static void OnObjectUpdated(void* context, SObjEntry* entry);
  static void OnDictnEvent(void* context, eNotify event);
  void Rebind();

  int m_updateMode;
  bool m_updating = false;
  IUpdateElement* m_updateElement = nullptr;  // the updater's
  QWidget* m_editingControl = nullptr;
  bool m_active = true;
  TOnUpdate m_onUpdate = nullptr;
  void* m_onUpdateContext = nullptr;
  IObjDictn* m_dictn;  // not owned; outlives the binder
  std::vector<SObjEntry*> m_objects;
  std::vector<std::unique_ptr<SControlBinding>> m_bindings;
  std::vector<SObjRef> m_objectRefs;
  std::vector<std::unique_ptr<IControlInputHandler>> m_looseHandlers;  // the addresses of m_objects, for Rebind
  // Context of every connection to a control; destroyed first.
  std::unique_ptr<CReceiver> m_receiver;
  std::shared_ptr<char> m_life = std::make_shared<char>();  // expires with the binder
};
