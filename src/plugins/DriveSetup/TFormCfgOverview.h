#pragma once
// The configuration overview of one drive: the six groups with their items, value texts and
// hints; a group opened shows its container with the item pages, "Übernehmen" applies it (and
// after a new motor brings the later groups in line), "Fertig" / "Abbrechen" leaves it. It is
// also the controller page's way to the drive configuration file (IDriveSetupPlugin).
// Main thread only; the slow transfers of the file operations run behind a progress box.

#include <QPointer>

#include <array>
#include <memory>
#include <string>

#include "CDriveSetup.h"
#include "IDriveSetupPlugin.h"
#include "TFrameCfgContainer.h"

class QAction;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TDriveSystemsDB;
class TFrameHintBar;

class TFormCfgOverview : public IDriveSetupPlugin
{
  Q_OBJECT

public:
  static constexpr int kGroupCount = 6;

  // The groups are borrowed and outlive the overview; none is null.
  TFormCfgOverview(QWidget* owner, IGUI* gui, CCfgDrive* drive, CCfgSystem* system, CCfgLimits* limits,
                   CCfgTuning* tuning, CCfgOperation* operation, CCfgOptional* optional);
  ~TFormCfgOverview() override;

  bool SaveConfigurationFile() override;
  bool ApplyConfigurationFile() override;
  bool ImportValues(IObjDictn* source) override;
  bool ImportConfiguration(const std::string& configFile) override;
  bool RestoreFactorySettings() override;
  std::string GetDatasheetLink(const std::string& name) override;

  // Lists the groups and their items again, with fresh value texts.
  void ListGroups();
  // Opens the group (0 Drive .. 5 Optional) in the content card.
  void OpenGroup(int group);
  // Leaves the shown group ("Fertig" / "Abbrechen"): its edits not applied are discarded.
  void LeaveGroup();
  // "Abbrechen" and Escape: an edit a page opened within the group is cancelled first (the
  // group stays, with its other changes); otherwise the group is left.
  void CancelOrLeaveGroup();
  // The group shown in the content card, -1 for none.
  int GetShownGroup() const { return m_shown; }
  TFrameCfgContainer* GetContainer(int group) const;
  // A step runs, or the overview is on its way out.
  bool IsBusy() const { return m_busy > 0 || m_released; }
  // Deletes the overview, at once or, while a step of it waits for the drive with events let
  // through, hidden until that step has ended: its code is still on the stack. Once released it
  // starts nothing new.
  void Release();

  // With a group open: what its pages need, in place of the scroll box that holds them. Its
  // least width is theirs, so that a page's chart or table is never cut at the right; the
  // height the pages scroll in.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  // The first time it is shown with its drive online, the list shows what the drive holds.
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

public:
  QStackedWidget* CardPanelMain;
  QWidget* CardGroups;
  QTreeWidget* TreeGroups;
  QWidget* CardContent;
  QLabel* LabelContentHeader;
  QScrollArea* ScrollBoxContent;
  QWidget* PanelContent;
  TFrameHintBar* FrameHintBar;
  QLabel* LabelApplied;
  QAction* ActionApply;
  QPushButton* ButtonApply;
  QPushButton* ButtonDone;
  QTimer* TimerContent;

private:
  // Counts a running operation: another one started meanwhile (from a nested wait) is refused.
  class CBusy;

  // What lies beside the pages across the window: the box's scroll bar and the margins.
  int PagesFrameWidth() const;
  void ActionApplyExecute();
  bool ApplyShown();
  void OnModified(int group, bool modified);
  void OnError(int group, const SCfgError& error);
  void ShowError(const std::string& text);
  void UpdateApplyAction();
  void TreeGroupsClicked(QTreeWidgetItem* row);
  void ScrollToClickedPage();
  // Reads every group from the drive and lists them again (after an import or a restore).
  void ReloadGroups();
  static QString GroupTitle(int group);

  std::unique_ptr<TDriveSystemsDB> m_database;
  std::array<TFrameCfgContainer*, kGroupCount> m_containers{};  // children of PanelContent
  std::array<TCfgImageCollection, kGroupCount> m_images;  // the item icons of each group
  CDriveSetup m_setup;
  int m_shown = -1;
  bool m_pending = false;     // the shown group has changes not applied
  bool m_applying = false;
  bool m_applyAllowed = true; // the error record allows another apply
  int m_busy = 0;
  bool m_released = false;
  bool m_readFromDrive = false;  // the groups were read from the drive once
  std::array<bool, kGroupCount> m_unread{};  // the last read of the group from the drive failed
  bool m_keepClickedInView = false;  // until the user scrolls the shown group
  const CCfgItem* m_clickedItem = nullptr;  // the item whose row opened the group; the container's
};
