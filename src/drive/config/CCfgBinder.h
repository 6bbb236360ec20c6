#pragma once
// The object side of a group's binder: the dictionary entries that the group's page binds its
// controls to, the list written on apply, and the entries made for objects that the drive's
// description lacks. The controls themselves belong to the page's control binder, which attaches
// itself through ICfgControls; without one, apply writes the bound entries as they stand.
// A new description (an import, a firmware update) replaces every dictionary entry: the write
// list keeps what each binding stands for and looks its entries up again before the next use.

#include <memory>
#include <string>
#include <vector>

#include "CNotifier.h"
#include "IObjDictn.h"

// The window half: the page's control binder (a TObjHandlerWin).
class ICfgControls
{
public:
  virtual void SetActive(bool active) = 0;
  virtual void UpdateControls(bool readFromDevice) = 0;
  // Why a bound control's content cannot be taken, naming the field; empty when all can.
  virtual std::string GetInputRefusal() const = 0;
  // Every bound control's content into its entry's pending value.
  virtual bool ReadControls() = 0;
  virtual void ClearBindings() = 0;

protected:
  ~ICfgControls() = default;
};

class CCfgBinder : public CNotifier
{
public:
  explicit CCfgBinder(IObjDictn* dictn);
  ~CCfgBinder() override;
  CCfgBinder(const CCfgBinder&) = delete;
  CCfgBinder& operator=(const CCfgBinder&) = delete;

  // The dictionary's entry, or one made and kept here (named "0xIIII.SS", read and write
  // access); with upload its value is read from the drive, a failed read keeps the old value.
  SObjEntry* GetOrCreateEntry(int index, int subIndex, int dataType, bool upload);
  // The entry a control is bound to: appended to the write list unless it has sub-entries
  // (each binding appends it once more).
  SObjEntry* BindObject(const SObjRef& ref);
  SObjEntry* BindObjectAt(int index, int subIndex, int dataType);

  // Writes the pending values of the write list; throws ESetObjError naming the first entry
  // that the drive refused.
  void DownloadObjects();

  void SetControls(ICfgControls* controls) { m_controls = controls; }
  ICfgControls* GetControls() const { return m_controls; }
  // Control operations of the attached binder; nothing without one.
  void SetActive(bool active);
  void UpdateControls(bool readFromDevice);
  void ReadControls();
  std::string GetInputRefusal() const;
  void ClearBindings();

  // Current after a new description, too.
  const std::vector<SObjEntry*>& GetWriteList();
  const std::vector<std::unique_ptr<SObjEntry>>& GetCreatedEntries() const { return m_created; }
  IObjDictn* GetDictn() const { return m_dictn; }

private:
  struct SBoundObject {
    int Index;
    int SubIndex;
    int DataType;
  };
  static void OnDictnEvent(void* context, eNotify event);
  // After a new description: the write list's entries looked up again. Lazily, so that the
  // control binder (which follows the description on its own) has taken its entries first and
  // both end up on the same ones.
  void RenewWriteList();

  IObjDictn* m_dictn;                 // not owned; outlives the binder
  ICfgControls* m_controls = nullptr;  // not owned; the page detaches it before it goes
  std::vector<SObjEntry*> m_writeList;
  std::vector<SBoundObject> m_writeRefs;  // what each write-list entry stands for
  bool m_descriptionReplaced = false;    // m_writeList points at entries that are gone
  std::vector<std::unique_ptr<SObjEntry>> m_created;
};
