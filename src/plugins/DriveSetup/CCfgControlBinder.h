#pragma once
// The window half of a configuration group's object binding: the controls of the group's pages
// bound to the group's dictionary entries. One per group, shared by the group's pages and
// attached to the group's binder while any page holds it, so that opening the group shows the
// entries in the controls and applying it reads them back before the entries are written.

#include <memory>

#include "CCfgBinder.h"
#include "CConfig.h"

class CCfgGroup;
class QWidget;
struct SObjRef;

class CCfgControlBinder final : public ICfgControls, public std::enable_shared_from_this<CCfgControlBinder>
{
public:
  // The binder the group's pages share; made and attached when the group has none.
  static std::shared_ptr<CCfgControlBinder> Attach(CCfgGroup* group);

  explicit CCfgControlBinder(CCfgGroup* group);
  ~CCfgControlBinder();
  CCfgControlBinder(const CCfgControlBinder&) = delete;
  CCfgControlBinder& operator=(const CCfgControlBinder&) = delete;

  // The group's entry of the object (made when the description lacks it) bound to the control,
  // which shows the entry's value at once.
  SObjEntry* BindControl(QWidget* control, const SObjRef& ref);

  void SetActive(bool active) override;
  void UpdateControls(bool readFromDevice) override;
  std::string GetInputRefusal() const override;
  bool ReadControls() override;
  void ClearBindings() override;

  CConfig& GetConfig() { return m_config; }

private:
  static void OnControlsEvent(void* context, eNotify event);

  CCfgGroup* m_group;  // not owned
  CConfig m_config;
};
