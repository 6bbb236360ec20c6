#include "TFrameCfgContainer.h"

#include <QBoxLayout>
#include <QCheckBox>

#include "CCfgItem.h"
#include "HlpVcl.h"
#include "IVX.h"
#include "TFrameCfgItem.h"

QIcon TCfgImageCollection::GetIcon(int index) const
{
  if (index < 0 || index >= GetCount())
    return {};
  return m_icons[static_cast<size_t>(index)];
}

TFrameCfgContainer::TFrameCfgContainer(QWidget* owner, CCfgGroup* group) : QWidget(owner), m_group(group)
{
  setObjectName("FrameCfgContainer");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  StackPanelMain = new QWidget(this);
  StackPanelMain->setObjectName("StackPanelMain");
  auto* stack = new QVBoxLayout(StackPanelMain);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(ScaleToDpi(12));
  layout->addWidget(StackPanelMain);
  layout->addStretch();
}

TFrameCfgContainer::~TFrameCfgContainer()
{
  StopObserving();
  if (m_group)
    m_group->Close();
}

void TFrameCfgContainer::StopObserving()
{
  if (m_observing && m_group)
    m_group->Unregister(&TFrameCfgContainer::OnGroupEventCallback, this);
  m_observing = false;
}

void TFrameCfgContainer::OnGroupEventCallback(void* context, eNotify event)
{
  static_cast<TFrameCfgContainer*>(context)->OnGroupEvent(event);
}

void TFrameCfgContainer::OnGroupEvent(eNotify event)
{
  // Copies: a callback may end the overview's use of this container.
  if (event == eNotifyConfigChanged) {
    if (auto callback = onModified) {
      IVX* device = m_group->GetDevice();
      callback(device && device->IsConfigModified());
    }
  } else if (event == eNotifyErrorChanged) {
    if (auto callback = onError)
      callback(m_group->GetError());
  } else if (event == eNotifyRefresh) {
    if (auto callback = onRefresh)
      callback();
  }
}

void TFrameCfgContainer::Activate()
{
  if (!m_observing) {
    m_group->Register(&TFrameCfgContainer::OnGroupEventCallback, this);
    m_observing = true;
  }
  // The observer is in place first, so the overview hears Open's "nothing modified".
  m_group->SetUserEditing(false);
  m_group->Open();
  for (TFrameCfgItem* page : m_frames)
    if (page)
      page->Refresh();
  RealignStackPanel(StackPanelMain);
  m_group->SetUserEditing(true);
}

void TFrameCfgContainer::Deactivate()
{
  m_group->SetUserEditing(false);
  m_group->DiscardChanges();
  m_group->ClearError();
  StopObserving();
}

bool TFrameCfgContainer::Apply()
{
  const bool ok = m_group->Apply();
  if (auto callback = onModified)
    callback(!ok);
  if (ok)
    OnApplied();
  return ok;
}

bool TFrameCfgContainer::HasItemPage(const CCfgItem* item) const
{
  for (const CCfgItem* paged : m_pagedItems)
    if (paged == item)
      return true;
  return false;
}

void TFrameCfgContainer::ApplyHoldChangedFor(const QWidget* page)
{
  for (const QWidget* w = page; w != nullptr; w = w->parentWidget())
    if (const auto* container = qobject_cast<const TFrameCfgContainer*>(w)) {
      if (auto callback = container->onApplyHoldChanged)
        callback();
      return;
    }
}

bool TFrameCfgContainer::HoldsApply() const
{
  for (const TFrameCfgItem* page : m_frames)
    if (page && page->HoldsApply())
      return true;
  return false;
}

bool TFrameCfgContainer::CancelInnerEdit()
{
  for (TFrameCfgItem* page : m_frames)
    if (page && page->CancelInnerEdit())
      return true;
  return false;
}

TFrameCfgItem* TFrameCfgContainer::PageOf(const CCfgItem* item) const
{
  for (TFrameCfgItem* page : m_frames)
    if (item && page->GetCfgItem() == item)
      return page;
  return nullptr;
}

bool TFrameCfgContainer::RefreshGroup() { return m_group->Reload(); }

void TFrameCfgContainer::Clear()
{
  m_group->Close();
  while (!m_frames.empty()) {
    TFrameCfgItem* page = m_frames.back();
    m_frames.pop_back();
    delete page;
  }
  RealignStackPanel(StackPanelMain);
}

TStackPanelItem TFrameCfgContainer::AddItemFrame(TFrameCfgItem* page)
{
  if (images && page->GetCfgItem())
    page->SetItemIcon(images->GetIcon(page->GetCfgItem()->GetImageIndex()));
  m_frames.push_back(page);
  return AddControl(page);
}

TStackPanelItem TFrameCfgContainer::AddItemFrame(TFrameCfgItem* page, bool withSwitch)
{
  page->ToggleSwitch1->setVisible(withSwitch);
  return AddItemFrame(page);
}

TStackPanelItem TFrameCfgContainer::AddControl(QWidget* control)
{
  return TFrameCfgItem::PlaceControl(control, StackPanelMain);
}

std::shared_ptr<void> TFrameCfgContainer::HoldFor(const QWidget* page)
{
  for (const QWidget* w = page; w != nullptr; w = w->parentWidget())
    if (const auto* container = qobject_cast<const TFrameCfgContainer*>(w))
      return container->onHold ? container->onHold() : nullptr;
  return nullptr;
}
