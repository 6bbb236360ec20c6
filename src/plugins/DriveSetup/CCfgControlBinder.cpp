/*
 * Connects the widgets of a group's pages, held as bindings in a CConfig, with the binder of that
 * group. BindControl has the group's binder supply the entry and then binds the widget to it;
 * changes made in the widgets come back through OnControlsEvent. The remaining overrides pass the
 * binder's calls on to the CConfig.
 */
#include "CCfgControlBinder.h"

#include <QWidget>

#include "CCfgGroup.h"

std::shared_ptr<CCfgControlBinder> CCfgControlBinder::Attach(CCfgGroup* group)
{
  // The group's binder is given a raw pointer only. The pages' shared pointers own the object, and
  // once the last is gone the next Attach makes a new one.
  if (auto* attached = dynamic_cast<CCfgControlBinder*>(group->GetBinder().GetControls()))
    return attached->shared_from_this();
  auto binder = std::make_shared<CCfgControlBinder>(group);
  group->GetBinder().SetControls(binder.get());
  return binder;
}

CCfgControlBinder::CCfgControlBinder(CCfgGroup* group) : m_group(group), m_config(group->GetObjectDictionary(), 0)
{
  m_config.Register(&CCfgControlBinder::OnControlsEvent, this);
}

CCfgControlBinder::~CCfgControlBinder()
{
  m_config.Unregister(&CCfgControlBinder::OnControlsEvent, this);
  if (m_group->GetBinder().GetControls() == this)
    m_group->GetBinder().SetControls(nullptr);
}

void CCfgControlBinder::OnControlsEvent(void* context, eNotify event)
{
  // What the user types or clicks into a bound control is a change of the group, as a change
  // of its working copy is: the group hears it through its binder.
  if (event == eNotifySettingsChanged)
    static_cast<CCfgControlBinder*>(context)->m_group->GetBinder().Notify(eNotifySettingsChanged);
}

SObjEntry* CCfgControlBinder::BindControl(QWidget* control, const SObjRef& ref)
{
  SObjEntry* entry = m_group->GetBinder().BindObject(ref);
  if (!entry)
    return nullptr;
  m_config.AddControl(control, entry, false);
  // Only the bindings of this widget are refreshed, so input in the other controls is not
  // overwritten.
  for (SControlBinding* binding : m_config.GetBindings())
    if (binding->Control == control)
      m_config.ShowValue(*binding);
  return entry;
}

void CCfgControlBinder::SetActive(bool active)
{
  m_config.SetActive(active);
}

void CCfgControlBinder::UpdateControls(bool readFromDevice)
{
  m_config.UpdateControls(readFromDevice);
}

std::string CCfgControlBinder::GetInputRefusal() const
{
  return m_config.GetInputRefusal();
}

bool CCfgControlBinder::ReadControls()
{
  return m_config.ReadControls();
}

void CCfgControlBinder::ClearBindings()
{
  m_config.ClearBindings();
}
