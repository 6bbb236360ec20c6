/*
 * Writes a parameter set to the drive and turns a partial write into a message. Apply and PutBack
 * both go through WriteParams, whose count of written objects splits the write order in two:
 * Objects names those before it as on the drive and the rest as not written. Neither writes before
 * SetApplied has supplied a set. A failed Apply leaves m_Applied alone, so a later PutBack still
 * writes the set held before the attempt.
 */
#include "CTuningParamsApply.h"

#include "HexText.h"
#include "IDevice.h"
#include "IObjDictn.h"
#include "ISys.h"
#include "IVX.h"
#include "SObjEntry.h"

namespace
{
constexpr int kTextNotApplied = 16102;
constexpr int kTextAlreadyWritten = 16103;
constexpr int kTextNotWritten = 16104;
constexpr int kTextNotPutBack = 16105;
constexpr int kTextPutBack = 16106;
constexpr int kTextNotPutBackList = 16107;

// The device's modified flag and the controller's change tracking, opened for the writes of an
// apply and closed again whatever the writes did (the window keeps both closed while it is open).
class CTrackingOpen
{
public:
  explicit CTrackingOpen(IVX& controller) : m_Controller(controller), m_Device(controller.GetDevice())
  {
    // Without a device only the controller's change tracking is opened and closed.
    if (m_Device != nullptr)
      m_Device->LockModified(false);
    m_Controller.SetObjectLogging(true);
  }
  ~CTrackingOpen()
  {
    m_Controller.SetObjectLogging(false);
    if (m_Device != nullptr)
      m_Device->LockModified(true);
  }
  CTrackingOpen(const CTrackingOpen&) = delete;
  CTrackingOpen& operator=(const CTrackingOpen&) = delete;

private:
  IVX& m_Controller;
  IDevice* m_Device;
};
}  // namespace

CTuningParamsApply::CTuningParamsApply(IVX& controller, ISys& sys) : m_Controller(controller), m_Sys(sys) {}

std::string CTuningParamsApply::Objects(size_t from, size_t to) const
{
  std::string list;
  const auto& order = TuningParamWriteOrder();
  for (size_t i = from; i < to && i < order.size(); ++i) {
    const SObjRef& ref = *order[i];
    const std::string address = "0x" + hlp::ToHexStr(ref.Index, 4) + "." + hlp::ToHexStr(ref.SubIndex, 2);
    // An object that is not found or has no name is listed by its bare address.
    const SObjEntry* entry = m_Controller.GetObject(ref);
    if (!list.empty())
      list += ", ";
    list += entry != nullptr && !entry->Name.empty() ? entry->Name + " (" + address + ")" : address;
  }
  return list;
}

bool CTuningParamsApply::Apply(const STuningParams& set, STuningParams& inForce, std::string& failure)
{
  failure.clear();
  if (!m_HasSet)
    return true;
  SParamsWrite written;
  {
    // The inner block closes the tracking again before the result is looked at.
    const CTrackingOpen open(m_Controller);
    written = WriteParams(m_Controller, set);
  }
  if (written.Complete()) {
    m_Applied = set;
    inForce = set;
    failure.clear();
    return true;
  }
  // inForce is input and result here. If 3 of the 12 were written, Objects(0, 3) lists the first
  // three and Objects(3, 12) the other nine.
  inForce = TuningParamsAfterWrite(set, inForce, written.Written);
  failure = m_Sys.LoadText(kTextNotApplied);
  if (!written.Error.empty())
    failure = written.Error + "\n" + failure;
  if (written.Written > 0)
    failure += "\n" + m_Sys.LoadText(kTextAlreadyWritten) + " " + Objects(0, written.Written);
  failure += "\n" + m_Sys.LoadText(kTextNotWritten) + " " + Objects(written.Written, kTuningParamCount);
  return false;
}

bool CTuningParamsApply::PutBack(std::string& failure)
{
  failure.clear();
  if (!m_HasSet)
    return true;
  // No CTrackingOpen here, unlike in Apply: the modified flag and change tracking stay as the
  // caller left them.
  const SParamsWrite written = WriteParams(m_Controller, m_Applied);
  if (written.Complete()) {
    failure.clear();
    return true;
  }
  failure = m_Sys.LoadText(kTextNotPutBack);
  if (!written.Error.empty())
    failure += "\n" + written.Error;
  if (written.Written > 0)
    failure += "\n" + m_Sys.LoadText(kTextPutBack) + " " + Objects(0, written.Written);
  failure += "\n" + m_Sys.LoadText(kTextNotPutBackList) + " " + Objects(written.Written, kTuningParamCount);
  return false;
}
