#pragma once
// The container of one configuration group in the overview: it stacks the item pages of the
// group, opens and discards the group's editing, applies the group, and passes the group's
// events on to the overview (pending changes, error record, refresh request). The derived
// container of each group owns that group's item models and decides which pages exist.

#include <QIcon>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "CCfgGroup.h"
#include "eNotify.h"

class CCfgItem;
class TFrameCfgItem;
class TStackPanelItem;

// The item icons of the overview, by image index.
class TCfgImageCollection
{
public:
  void Add(const QIcon& icon) { m_icons.push_back(icon); }
  int GetCount() const { return static_cast<int>(m_icons.size()); }
  // An empty icon for an index without one.
  QIcon GetIcon(int index) const;

private:
  std::vector<QIcon> m_icons;
};

class TFrameCfgContainer : public QWidget
{
  Q_OBJECT

public:
  // group is borrowed: it outlives the container.
  TFrameCfgContainer(QWidget* owner, CCfgGroup* group);
  ~TFrameCfgContainer() override;

  CCfgGroup* GetGroup() const { return m_group; }
  // The group's item models in display order (the overview lists them).
  const std::vector<CCfgItem*>& GetItems() const { return m_items; }
  const std::vector<TFrameCfgItem*>& GetItemFrames() const { return m_frames; }

  // Releases the group's control bindings and deletes the pages.
  void Clear();
  // Applies the group; a failed apply leaves the changes pending.
  bool Apply();
  // Reads the group from the drive; false when that threw.
  bool RefreshGroup();
  // Appends the page to the stack, with the item's icon; the page's place in the stack.
  TStackPanelItem AddItemFrame(TFrameCfgItem* page);
  TStackPanelItem AddItemFrame(TFrameCfgItem* page, bool withSwitch);
  TStackPanelItem AddControl(QWidget* control);

  virtual void OnApplied() {}
  virtual void CreateItemFrames() {}
  // Observes the group and opens its editing; fits the pages.
  virtual void Activate();
  // Discards the group's edits and error, and stops observing it.
  virtual void Deactivate();
  virtual bool NeedsFollowingRefresh() { return false; }
  virtual bool OpensFromHeader() { return true; }
  virtual void UpdateItems() {}

  // Set by the overview right after creating the container.
  std::function<void(bool)> onModified;
  std::function<void(const SCfgError&)> onError;
  std::function<void()> onRefresh;
  // A page began or ended holding the apply back.
  std::function<void()> onApplyHoldChanged;
  // Counts a page's step that waits for the drive as the overview's own: while the holder
  // lives the overview starts nothing else and, released meanwhile, keeps itself and the
  // groups it borrows until the step has ended.
  std::function<std::shared_ptr<void>()> onHold;
  const TCfgImageCollection* images = nullptr;  // not owned; may be null

  // The hold of the container that shows the page; empty outside a container.
  static std::shared_ptr<void> HoldFor(const QWidget* page);
  // Tells the container that shows the page that its HoldsApply changed.
  static void ApplyHoldChangedFor(const QWidget* page);
  bool HoldsApply() const;
  // Hands a cancel to the pages first; true when one of them took it (see CancelInnerEdit).
  bool CancelInnerEdit();

  bool IsActive() const { return m_observing; }
  // Whether the container has a page for the item; the others are edited elsewhere.
  bool HasItemPage(const CCfgItem* item) const;
  // The shown page of the item (its first, where several show one item); null without one.
  virtual TFrameCfgItem* PageOf(const CCfgItem* item) const;

  QWidget* StackPanelMain;

protected:
  std::vector<CCfgItem*> m_items;          // the derived container's members
  std::vector<TFrameCfgItem*> m_frames;    // child pages, deleted by Clear
  std::vector<const CCfgItem*> m_pagedItems;  // the items CreateItemFrames makes pages for

private:
  static void OnGroupEventCallback(void* context, eNotify event);
  void OnGroupEvent(eNotify event);
  void StopObserving();

  CCfgGroup* m_group;  // not owned
  bool m_observing = false;
};
