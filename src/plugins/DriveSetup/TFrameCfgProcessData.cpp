/*
 * Shows the receive and transmit PDO mappings in two frames and tells the group when either
 * changes. The mapping is loaded during construction; if that yields none, the frames exist but
 * their sections stay hidden. RefreshContent may put a default mapping in place, AfterApply
 * reloads the lists once the group has been applied, and the destructor discards edits still
 * marked as modified. The modified marks on the PDOs link these steps, so the order around
 * UpdateMapping matters.
 */
#include "TFrameCfgProcessData.h"

#include <QLabel>

#include <vector>

#include "CCfgOptional.h"
#include "CCfgProcessData.h"
#include "CPDOMapping.h"
#include "HlpVcl.h"
#include "ISys.h"
#include "TFrameMapping.h"

namespace {

constexpr int kTextReceive = 15626;
constexpr int kTextTransmit = 15627;
constexpr int kTextDictionary = 2536;
constexpr int kTextDummies = 2537;
constexpr int kMappingHeight = 260;

// A null list counts as unmodified, and null entries are passed over.
bool AnyModified(CPDOList* list)
{
  for (unsigned i = 0; list && i < list->GetMappingCount(); ++i)
    if (CPDO* pdo = list->GetPDO(i); pdo && pdo->IsModified())
      return true;
  return false;
}

// The pointers are borrowed from the lists: receive PDOs first, then transmit PDOs.
std::vector<CPDO*> ModifiedPdos(const std::pair<CPDOList*, CPDOList*>& lists)
{
  std::vector<CPDO*> pdos;
  for (CPDOList* list : {lists.first, lists.second})
    for (unsigned i = 0; list && i < list->GetMappingCount(); ++i)
      if (CPDO* pdo = list->GetPDO(i); pdo && pdo->IsModified())
        pdos.push_back(pdo);
  return pdos;
}

}  // namespace

// No notifier is passed to the base, so working-copy events do not reload this page.
TFrameCfgProcessData::TFrameCfgProcessData(QWidget* owner, CCfgOptional* group, CCfgProcessData* item)
  : TFrameCfgPage(owner, item, nullptr), m_group(group), m_item(item), m_mapping(item->LoadMapping())
{
  setObjectName("FrameCfgProcessData");
  const std::pair<CPDOList*, CPDOList*> lists = *m_item->GetMappings();
  const auto addFrame = [this](const char* name, int caption) {
    QWidget* section = AddSection(name, Q(LoadText(caption)));
    auto* frame = new TFrameMapping(section);
    // StackPanelRx becomes FrameMappingRx, and StackPanelTx becomes FrameMappingTx.
    frame->setObjectName(QString::fromLatin1(name).replace("StackPanel", "FrameMapping"));
    frame->setFixedHeight(ScaleToDpi(kMappingHeight));
    PlaceControl(frame, section);
    section->setVisible(m_mapping != nullptr);
    return frame;
  };
  FrameMappingRx = addFrame("StackPanelRx", kTextReceive);
  FrameMappingTx = addFrame("StackPanelTx", kTextTransmit);
  if (m_mapping) {
    FrameMappingRx->AddObjectList(m_mapping->GetRxMappableObjects(), Q(LoadText(kTextDictionary)));
    // Dummy objects are offered for the receive direction only; the transmit frame gets just its
    // mappable objects.
    FrameMappingRx->AddObjectList(m_item->GetDummyObjects(), Q(LoadText(kTextDummies)));
    FrameMappingRx->SetMapping(lists.first);
    FrameMappingTx->AddObjectList(m_mapping->GetTxMappableObjects(), Q(LoadText(kTextDictionary)));
    FrameMappingTx->SetMapping(lists.second);
  }
  // Connected after the frames are filled, so the first SetMapping is not reported to the group as
  // a change.
  FrameMappingRx->SetOnMappingChanged(&TFrameCfgProcessData::OnMappingChanged, this);
  FrameMappingTx->SetOnMappingChanged(&TFrameCfgProcessData::OnMappingChanged, this);
  UpdateTabOrder();
}

TFrameCfgProcessData::~TFrameCfgProcessData()
{
  // The frames are child widgets, deleted after this body has run; a late callback would reach a
  // page already destroyed.
  FrameMappingRx->SetOnMappingChanged(nullptr, nullptr);
  FrameMappingTx->SetOnMappingChanged(nullptr, nullptr);
  // Edits not applied are the group's edits: they go with the page, as the group's own do.
  const std::pair<CPDOList*, CPDOList*> lists = *m_item->GetMappings();
  // One modified PDO in either list is enough to read both again.
  if (m_mapping && (AnyModified(lists.first) || AnyModified(lists.second))) {
    m_mapping->ReadRxPDOs(false);
    m_mapping->ReadTxPDOs(false);
  }
}

void TFrameCfgProcessData::OnMappingChanged(void* context, int /*reason*/)
{
  // The reason is ignored: whatever kind of change the frame reports, the group has something to
  // apply.
  static_cast<TFrameCfgProcessData*>(context)->m_group->NoteMappingChanged();
}

void TFrameCfgProcessData::RefreshContent()
{
  // Once, before the user edits: never over a mapping the user made or applied.
  if (!m_mapping || !m_item->SetDefaultMapping())
    return;
  // Fetched after SetDefaultMapping, so the lists are the ones that hold the default.
  const std::pair<CPDOList*, CPDOList*> lists = *m_item->GetMappings();
  // Showing the trees anew takes them as unchanged: the default's PDOs stay marked, for the
  // apply to write them.
  const std::vector<CPDO*> changed = ModifiedPdos(lists);
  // The modified PDOs were collected before this call; afterwards their marks are gone and could
  // not be found again.
  FrameMappingRx->UpdateMapping(lists.first);
  FrameMappingTx->UpdateMapping(lists.second);
  for (CPDO* pdo : changed)
    pdo->SetModified(true);
  // Not the drive's mapping: the group has a change to apply, and "Abbrechen" drops it.
  m_group->NoteMappingChanged();
}

void TFrameCfgProcessData::AfterApply()
{
  if (!m_mapping)
    return;
  // Reload comes before GetMappings, so both frames show the lists as they stand after the apply.
  m_item->ReloadMapping();
  const std::pair<CPDOList*, CPDOList*> lists = *m_item->GetMappings();
  FrameMappingRx->UpdateMapping(lists.first);
  FrameMappingTx->UpdateMapping(lists.second);
}
