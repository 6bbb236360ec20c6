/*
 * Moves whole configurations between a drive, its dictionary and .xdc files, and runs the factory
 * restore. Both imports, and the apply operation through one of them, reduce their source to a
 * list of index, subindex, value and text and hand it to DownloadStaged. That method checks the
 * power stage, makes the values pending, writes them and compares the dictionary with what was
 * asked. Saving and restoring run the other way: everything is read from the drive before the file
 * is written. The transfer operations clear m_error first and leave their message there when they
 * fail.
 */
#include "CDriveSetup.h"

#include <cctype>
#include <filesystem>
#include <mutex>
#include <stdexcept>

#include "CObjDictn.h"
#include "CObjectBrowser.h"
#include "CObjectList.h"
#include "EObjError.h"
#include "HexText.h"
#include "ICANopen.h"
#include "IDevice.h"
#include "IObjDictn.h"
#include "IPort.h"
#include "IProt.h"
#include "ISys.h"
#include "IVX.h"
#include "TDriveSystemsDB.h"

namespace {

// Sent low byte first, as CANopen does, the number gives the bytes 6C 6F 61 64, the letters l, o,
// a, d.
constexpr uint32_t kRestoreSignature = 0x64616F6C;  // "load", to 0x1011.03: the application parameters
constexpr int kTextNotConnected = 17410;
constexpr int kTextRestoreNoAnswer = 17412;
constexpr const char* kTextRestoreRefused = "Der Antrieb hat das Laden der Werkseinstellungen abgelehnt.";
constexpr int32_t kNmtResetNode = 0x81;
constexpr SObjRef kStatusword{0x6041, 0, eObjDataTypeUnsigned16, 0, 65535};
// Statusword bit "switched on": set in every state with the power stage on.
constexpr int64_t kSwSwitchedOn = 0x0002;
constexpr int kTextPowerStageOn = 16300;
constexpr int kTextStateUnread = 16301;

std::string EntryName(int index, int subIndex)
{
  return "0x" + ToHexStr(index, 4) + "." + ToHexStr(subIndex, 2);
}

}  // namespace

CDriveSetup::CDriveSetup(IVX* device) : m_device(device) {}

IObjDictn* CDriveSetup::Dictn() const { return m_device ? m_device->GetObjDictn() : nullptr; }

// The concrete dictionary is needed only for LockValues. Null is a valid answer: DownloadStaged
// then works without the lock.
CObjDictn* CDriveSetup::LockableDictn() const
{
  ICANopen* canopen = m_device ? m_device->GetCANopen() : nullptr;
  return canopen ? canopen->GetCObjDictn() : nullptr;
}

// The callers' lambdas capture locals by reference, so a runner must not return before the work
// has ended.
void CDriveSetup::Run(const std::function<void()>& work)
{
  if (m_runner)
    m_runner(work);
  else
    work();
}

std::string CDriveSetup::GetConfigurationFile() const
{
  IDevice* device = m_device ? m_device->GetDevice() : nullptr;
  if (!device)
    return {};
  std::string folder = device->GetDriveFolder();
  if (folder.empty())
    return {};
  if (folder.back() != '/')
    folder += '/';
  return folder + kConfigurationFile;
}

bool CDriveSetup::SaveConfigurationFile()
{
  m_error.clear();
  IObjDictn* dictn = Dictn();
  const std::string file = GetConfigurationFile();
  if (!dictn || file.empty()) {
    m_error = LoadText(1553);
    return false;
  }
  // Dictn() gave a dictionary, so m_device cannot be null here.
  IDevice* device = m_device->GetDevice();
  const bool online = device && device->IsOnline();
  // Starts true because no upload runs for an offline drive, and its file is still to be written
  // from the values held.
  bool read = true;
  bool written = false;
  try {
    Run([&] {
      // A drive that stopped answering half-way leaves the stored file as it was.
      if (online)
        read = dictn->UploadAll(false);
      if (read) {
        // The error code is dropped on purpose of flow: whether the file could be written is
        // decided by WriteXdc alone.
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
        written = dictn->WriteXdc(file);
      }
    });
  } catch (const std::exception& e) {
    m_error = LoadText(1553) + "\n" + e.what();
    return false;
  }
  if (!read || !written) {
    m_error = LoadText(1553);
    return false;
  }
  return true;
}

bool CDriveSetup::ApplyConfigurationFile()
{
  m_error.clear();
  const std::string file = GetConfigurationFile();
  std::error_code ec;
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
    m_error = LoadText(1547);
    return false;
  }
  return ImportConfiguration(file);
}

bool CDriveSetup::ImportConfiguration(const std::string& configFile)
{
  m_error.clear();
  std::error_code ec;
  CObjectList list;
  if (configFile.empty() || !std::filesystem::is_regular_file(configFile, ec) || !list.Load(configFile)) {
    m_error = LoadText(1547);
    return false;
  }
  // The file's actual values are its entries' pending values.
  std::vector<SStaged> values;
  // Entries without a value text had nothing to offer and are skipped, so the drive keeps its own
  // value for them.
  for (const SObjEntry* e : list.GetObjects())
    if (e && !e->NewValueText.empty())
      values.push_back({e->Index, e->SubIndex, e->NewValue, e->NewValueText});
  return DownloadStaged(values);
}

bool CDriveSetup::ImportValues(IObjDictn* source)
{
  m_error.clear();
  // The drive's own dictionary is refused as a source, since its values would only be written back
  // to where they came from.
  if (!source || source == Dictn()) {
    m_error = LoadText(1545);
    return false;
  }
  std::vector<SStaged> values;
  for (const SObjEntry* e : source->GetObjects())
    if (e && !e->ValueText.empty())
      values.push_back({e->Index, e->SubIndex, e->Value, e->ValueText});
  return DownloadStaged(values);
}

// Needs a dictionary, which DownloadStaged has tested before the call. A drive without the
// statusword object passes, while one whose statusword cannot be read is treated as not off. For
// example, 0x0237 & 0x0002 is 2 and blocks the download; 0x0250 & 0x0002 is 0 and lets it through.
std::string CDriveSetup::CheckPowerStageOff()
{
  IObjDictn* dictn = Dictn();
  if (!dictn->ObjectExistsByRef(kStatusword))
    return {};
  int64_t statusword = 0;
  bool read = false;
  // The read error is caught inside the work, so the runner sees a normal end and only the read
  // flag tells of the failure.
  Run([&] {
    try {
      statusword = dictn->GetObjectByRef(kStatusword);
      read = true;
    } catch (const std::exception&) {
    }
  });
  if (!read)
    return LoadText(kTextStateUnread);
  return (statusword & kSwSwitchedOn) != 0 ? LoadText(kTextPowerStageOn) : std::string();
}

// Works in three stages: mark the values pending, download, then compare and clean up. The value
// lock is held while entries are touched but released around DownloadAll, which may run on the
// runner's thread.
bool CDriveSetup::DownloadStaged(const std::vector<SStaged>& values)
{
  IObjDictn* dictn = Dictn();
  if (!dictn) {
    m_error = LoadText(1545);
    return false;
  }
  // The values go in index order: with the power stage on, each would act on the motor as it
  // arrives.
  try {
    m_error = CheckPowerStageOff();
  } catch (const std::exception& e) {
    m_error = LoadText(kTextStateUnread) + "\n" + e.what();
  }
  if (!m_error.empty())
    return false;
  CObjDictn* lockable = LockableDictn();
  // The second pointer of each pair points into the caller's list, which must stay unchanged until
  // the comparison below.
  std::vector<std::pair<SObjEntry*, const SStaged*>> staged;
  std::vector<SObjEntry*> held;
  {
    std::unique_lock<std::mutex> lock;
    if (lockable)
      lock = lockable->LockValues();
    for (const SStaged& v : values) {
      SObjEntry* target = dictn->FindObject(v.Index, v.SubIndex);
      // What the source drive was commanded to do (its controlword, set-points, outputs, a
      // store or restore) is no setting: it is never sent.
      if (!target || !(target->Access & eObjAccessWrite) || IsDriveCommandObject(v.Index, v.SubIndex))
        continue;
      target->NewValue = v.Value;
      target->NewValueText = v.Text;
      staged.emplace_back(target, &v);
    }
    // Nor a command left pending by hand in the dictionary: the download writes every pending value.
    for (SObjEntry* entry : dictn->GetObjects())
      if (entry && IsDriveCommandObject(entry->Index, entry->SubIndex) && !entry->NewValueText.empty() &&
          (entry->Flags & eObjEntryNoDownload) == 0) {
        // Only entries that did not carry the flag already are remembered, so that the cleanup
        // does not remove one that was set elsewhere.
        entry->Flags |= eObjEntryNoDownload;
        held.push_back(entry);
      }
  }
  bool ok = false;
  try {
    Run([&] { ok = dictn->DownloadAll(); });
  } catch (const std::exception& e) {
    // No return here: the flags set above must still be cleared and the pending values compared
    // and emptied.
    m_error = LoadText(1545) + "\n" + e.what();
    ok = false;
  }
  {
    std::unique_lock<std::mutex> lock;
    if (lockable)
      lock = lockable->LockValues();
    for (SObjEntry* entry : held)
      entry->Flags &= static_cast<uint16_t>(~eObjEntryNoDownload);
  }
  // The dictionary drops the pending value of a write the drive refused; what it holds now
  // differs from what was asked for.
  std::string failed;
  {
    std::unique_lock<std::mutex> lock;
    if (lockable)
      lock = lockable->LockValues();
    for (auto& [target, v] : staged) {
      // Entries of data type 9 are compared by text, the others by number. If 500 was asked for
      // and the dictionary still holds 400, the entry's name goes into the list.
      const bool held = target->DataType == 9 ? target->ValueText == v->Text : target->Value == v->Value;
      if (!held)
        failed += (failed.empty() ? "" : ", ") + EntryName(v->Index, v->SubIndex);
      // Emptied whether the write succeeded or not, otherwise a later DownloadAll would send the
      // value again.
      target->NewValue = 0;
      target->NewValueText.clear();
    }
  }
  if (ok && failed.empty())
    return true;
  // A message from an exception is kept; the general text only fills the gap.
  if (m_error.empty())
    m_error = LoadText(1545);
  if (!failed.empty())
    m_error += "\n" + LoadText(3013) + " " + failed;
  return false;
}

// The order matters: restore command, reset, boot-up wait, reconnect, and only then the upload
// that fills the dictionary with the restored values. Each way out has its own result, because the
// drive is left in a different state each time.
eRestoreResult CDriveSetup::RestoreFactorySettings()
{
  m_error.clear();
  IObjDictn* dictn = Dictn();
  IDevice* device = m_device ? m_device->GetDevice() : nullptr;
  IProt* prot = device && device->GetPort() ? device->GetPort()->GetProtocol() : nullptr;
  // A drive that is not connected is not asked, and not blamed.
  if (!dictn || !device || !prot || !device->IsOnline()) {
    m_error = LoadText(kTextNotConnected);
    return eRestoreRefused;
  }
  try {
    dictn->SetObjectByRef(CObjDictn::RestoreApp, kRestoreSignature);
  } catch (const EObjError& error) {
    m_error = error.Reason == eObjErrorNoAnswer ? LoadText(kTextRestoreNoAnswer) : kTextRestoreRefused;
    if (const std::string reason = dictn->GetErrorText(error); !reason.empty())
      m_error += "\n" + reason;
    return eRestoreRefused;
  } catch (const std::exception&) {
    m_error = kTextRestoreRefused;
    return eRestoreRefused;
  }
  const int node = device->GetNodeNumber();
  // Offline for the length of the reset; it is set online again below only if the drive still
  // answers without having restarted.
  device->SetOnline(false);
  bool back = false;
  bool answers = false;
  try {
    // The protocol gives the drive its boot-up allowance beyond this and then gives up.
    Run([&] {
      back = prot->ResetWaitBootup(node, kNmtResetNode, 0);
      // A drive that answers although no restart was seen never got the reset.
      answers = !back && prot->IsConnected(node);
    });
  } catch (const std::exception&) {
    // answers is assigned last in the work, so it is still false after an exception and the run
    // ends with eRestoreNoBootup.
    back = false;
  }
  if (answers) {
    device->SetOnline(true);
    m_error = LoadText(15101);
    return eRestoreNotReset;
  }
  if (!back) {
    m_error = "Der Antrieb hat sich nach dem Zurücksetzen nicht zurückgemeldet. Prüfen Sie die Verbindung "
              "und lesen Sie die Konfiguration danach neu ein.";
    return eRestoreNoBootup;
  }
  device->Reconnect();
  device->SetModified(false);
  const std::string file = GetConfigurationFile();
  bool saved = false;
  try {
    // The && keeps the file untouched when the upload fails. A drive without a folder has no file
    // to write, and the upload alone then counts as saved.
    Run([&] { saved = dictn->UploadAll(false) && (file.empty() || dictn->WriteXdc(file)); });
  } catch (const std::exception&) {
    saved = false;
  }
  if (!saved) {
    m_error = LoadText(1553);
    return eRestoreNotSaved;
  }
  return eRestoreDone;
}

// Database errors, an unknown name and a product without a usable address all give an empty
// string.
std::string CDriveSetup::GetDatasheetLink(TDriveSystemsDB* database, const std::string& name) const
{
  if (!database || name.empty())
    return {};
  try {
    const int id = database->GetProductId(name);
    if (id == 0)
      return {};
    std::vector<SDocumentation> docs;
    if (!database->GetDocumentations(id, docs))
      return {};
    for (const SDocumentation& doc : docs) {
      // Encoding comes before the check, because IsWebAddress refuses blanks: a document name with
      // a blank passes as %20.
      const std::string link = EncodeAddress(doc.Link);
      if (IsWebAddress(link))
        return link;
    }
  } catch (const std::exception&) {
  }
  return {};
}

// A percent sign is copied as it is, so an address already encoded is not encoded twice. Bytes
// outside ASCII are encoded one by one: "ü" in UTF-8 is C3 BC and becomes %C3%BC.
std::string CDriveSetup::EncodeAddress(const std::string& address)
{
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: a negative char would index before the start of kHex.
  for (unsigned char c : address) {
    if (c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
        c == '{' || c == '|' || c == '}') {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool CDriveSetup::IsWebAddress(const std::string& address)
{
  std::string scheme;
  const size_t colon = address.find("://");
  if (colon == std::string::npos)
    return false;
  for (size_t i = 0; i < colon; ++i)
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(address[i])));
  if (scheme != "http" && scheme != "https")
    return false;
  const size_t hostStart = colon + 3;
  // The host ends at the first slash, question mark or hash, or with the address when there is
  // none.
  const size_t hostEnd = address.find_first_of("/?#", hostStart);
  const std::string host = address.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
  // A leading @ or colon means that user data or a port stands there with no host name before it.
  if (host.empty() || host.front() == '@' || host.front() == ':')
    return false;
  for (unsigned char c : address)
    if (c <= 0x20 || c == 0x7F || c == '"' || c == '<' || c == '>' || c == '\\')
      return false;
  return true;
}
