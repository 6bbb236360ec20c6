/*
 * Gathers support data into a temporary folder and packs that folder into a ZIP archive. An
 * instance merely keeps the list of items on offer; the static ExportItems runs the callbacks it
 * is handed, and each writes its files below a folder path it gets as text. The built-in routines
 * enter the list through small free functions, because a callback here is a function pointer with
 * a context. Errors travel as exceptions, and local guard objects clear the temporary folder and a
 * half-written archive when one passes.
 */
#include "TDataExporter.h"

#include <sys/utsname.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <system_error>

#include <tinyxml2.h>

#include "CCommandLine.h"
#include "IniFile.h"
#include "KnownFolders.h"
#include "Registry.h"
#include "Settings.h"
#include "StringTable.h"
#include "TextUtil.h"

namespace fs = std::filesystem;

namespace {

// The mask has a fixed length, so the dump does not even tell how long the secret is.
constexpr const char* kMaskedValue = "********";

// Adapts the static routine to the callback's signature; the context is ignored, as the routine
// needs no object.
void ExportOperatingSystemThunk(void*, const std::string& folder)
{
  TDataExporter::ExportOperatingSystem(folder);
}
void ExportGeneralThunk(void*, const std::string& folder)
{
  TDataExporter::ExportGeneral(folder);
}
void ExportApplicationDataThunk(void*, const std::string& folder)
{
  TDataExporter::ExportApplicationData(folder);
}

bool IsAsciiLetter(char c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string OsDescription()
{
  std::string pretty;
  std::ifstream release("/etc/os-release");
  for (std::string line; std::getline(release, line);)
  {
    if (line.rfind("PRETTY_NAME=", 0) == 0)
    {
      // 12 is the length of "PRETTY_NAME=". The quotes around the value are dropped on the next
      // line, and a later line with the same key would replace this one.
      pretty = line.substr(12);
      pretty.erase(std::remove(pretty.begin(), pretty.end(), '"'), pretty.end());
    }
  }
  utsname u{};
  std::string kernel;
  if (::uname(&u) == 0)
    kernel = std::string(u.sysname) + " " + u.release + " " + u.machine;
  const std::string bits = sizeof(void*) == 8 ? "64-bit" : "32-bit";
  return (pretty.empty() ? std::string("Linux") : pretty) + ", " + kernel + ", " + bits;
}

// Writes the string values of one key as attributes of `element` and each subkey as a child
// element, depth first. A key that does not open leaves its element as it is, without an error.
void DumpRegistryKey(platform::eRootKey root, const std::string& path, tinyxml2::XMLElement* element)
{
  platform::CRegistry reg(root);
  if (!reg.OpenKeyReadOnly(path))
    return;
  for (const std::string& name : reg.GetValueNames())
  {
    try
    {
      // Only the two string types are dumped; numbers and binary values are passed over before
      // their names are converted.
      const uint32_t type = reg.GetDataType(name);
      if (type != platform::rdString && type != platform::rdExpandString)
        continue;
      // A name made equal to one the element already has (the key's own "Key", or a value whose
      // name differed only in characters XML drops) gets a number instead of replacing it.
      const std::string made = MakeXmlName(name);
      std::string xmlName = made;
      // Values "Last Port" and "LastPort" both become "LastPort": the second finds the attribute
      // taken and is written as "LastPort_2".
      for (int n = 2; element->Attribute(xmlName.c_str()) != nullptr; ++n)
        xmlName = made + "_" + std::to_string(n);
      // The secret test looks at the registry's own name, not at the shortened XML name.
      element->SetAttribute(xmlName.c_str(), IsSecretValueName(name) ? kMaskedValue : reg.ReadString(name).c_str());
    }
    catch (const std::exception&)
    {
      // A value we cannot write is left out; the rest of the key still helps.
    }
  }
  for (const std::string& name : reg.GetKeyNames())
  {
    try
    {
      // Child elements may share a name, so subkeys need no number. The recursion goes on with the
      // original name, since the XML name may have lost characters and would not open the key.
      const std::string xmlName = MakeXmlName(name);
      tinyxml2::XMLElement* child = element->InsertNewChildElement(xmlName.c_str());
      DumpRegistryKey(root, path + "\\" + name, child);
    }
    catch (const std::exception&)
    {
    }
  }
}

// Every regular file below `dir`, as paths relative to it.
std::vector<fs::path> FilesBelow(const fs::path& dir)
{
  std::vector<fs::path> files;
  // The iterator does not descend into linked folders by default, and a missing or unreadable
  // folder throws.
  for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it)
  {
    // is_regular_file follows links, so the second test is what keeps linked files out.
    if (it->is_regular_file() && !it->is_symlink())
      files.push_back(fs::relative(it->path(), dir));
  }
  // Directory order is unspecified; sorting gives the archive's entries a stable order.
  std::sort(files.begin(), files.end());
  return files;
}

// Packs the regular files below `folder` under their relative paths. Empty folders leave no trace
// in the archive, because FilesBelow lists files alone.
void PackFolder(const fs::path& folder, const std::string& archiveFile)
{
  // Written beside the target and renamed over it, so a failed pack leaves the old file.
  const std::string temp = archiveFile + ".part";
  std::error_code ec;
  // Clears away a part file left by an interrupted run; that none exists is no error here.
  fs::remove(temp, ec);
  // Covers the exits that do not pass through `fail`, such as FilesBelow throwing.
  struct SRemovePart
  {
    const std::string& Temp;
    bool Keep = false;
    ~SRemovePart()
    {
      std::error_code removeEc;
      if (!Keep)
        fs::remove(Temp, removeEc);
    }
  } part{temp};
  int error = 0;
  zip_t* zip = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (zip == nullptr)
    throw std::runtime_error("Cannot create " + archiveFile);
  auto fail = [&](const std::string& what) {
    // The message has to be copied before zip_discard, which frees the archive that owns the error
    // string.
    const std::string text = what + ": " + zip_strerror(zip);
    zip_discard(zip);
    fs::remove(temp, ec);
    throw std::runtime_error(text);
  };
  for (const fs::path& rel : FilesBelow(folder))
  {
    const std::string full = (folder / rel).string();
    // Just the name is recorded here: libzip reads the file's content during zip_close, so the
    // folder must stay untouched until then. 0 and -1 stand for the whole file.
    zip_source_t* source = zip_source_file(zip, full.c_str(), 0, -1);
    if (source == nullptr)
      fail("Cannot read " + full);
    const zip_int64_t index = zip_file_add(zip, rel.generic_string().c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0)
    {
      // A successful add hands the source over to the archive; only after a failed one does it
      // still belong to the caller and need freeing.
      zip_source_free(source);
      fail("Cannot add " + rel.generic_string());
    }
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
  }
  // The real reading, compressing and writing happens here. A failed close leaves the archive
  // open, which is why `fail` may still ask it for its error and discard it.
  if (zip_close(zip) != 0)
    fail("Cannot write " + archiveFile);
  // An empty archive is not written by libzip at all; an empty selection still gives a file.
  if (!fs::exists(temp))
  {
    static const unsigned char emptyZip[22] = {0x50, 0x4b, 0x05, 0x06};
    std::ofstream(temp, std::ios::binary).write(reinterpret_cast<const char*>(emptyZip), sizeof emptyZip);
  }
  // Both names lie in the same folder, so the rename stays within one file system and replaces an
  // existing archive in one step.
  fs::rename(temp, archiveFile, ec);
  if (ec)
    throw std::runtime_error("Cannot write " + archiveFile + ": " + ec.message());
  part.Keep = true;
}

}  // namespace

std::string MakeXmlName(const std::string& name)
{
  if (name.empty())
    throw std::invalid_argument("empty name");
  // "2nd Port" becomes "N2ndPort" and "_x" becomes "Nx". The first character is a letter in either
  // case and survives the filter, so the result is not empty.
  std::string out = IsAsciiLetter(name.front()) ? name : "N" + name;
  out.erase(std::remove_if(out.begin(), out.end(),
                           [](char c) { return !IsAsciiLetter(c) && !(c >= '0' && c <= '9'); }),
            out.end());
  return out;
}

bool IsSecretValueName(const std::string& name)
{
  // A part of the name is enough, in any case of letters: "UserPasswordHint" is masked. New words
  // in the list must be lower case, or they can match nothing.
  const std::string lower = platform::LowerAscii(name);
  for (const char* word : {"password", "secret", "unlock", "privatekey", "programkey", "memorykey"})
  {
    if (lower.find(word) != std::string::npos)
      return true;
  }
  return false;
}

// Registers the built-in items for the caller to choose from; nothing runs until a list of items
// is passed to ExportItems.
TDataExporter::TDataExporter()
{
  m_items.push_back({platform::LoadString(1503), platform::LoadString(1081), platform::LoadString(1082), true, false,
                     {&ExportOperatingSystemThunk, this}});
  m_items.push_back({platform::LoadString(1501), platform::LoadString(1084), platform::LoadString(1083), true, false,
                     {&ExportGeneralThunk, this}});
  m_items.push_back(
    {platform::LoadString(1501), platform::LoadString(1085), "", true, true, {&ExportApplicationDataThunk, this}});
}

void TDataExporter::AddItem(const SExportItem& item)
{
  // An item that SameItem finds in the list already is dropped silently, and the first one stays.
  if (std::none_of(m_items.begin(), m_items.end(), [&](const SExportItem& i) { return i.SameItem(item); }))
    m_items.push_back(item);
}

void TDataExporter::RemoveItem(const SExportItem& item)
{
  auto it = std::find_if(m_items.begin(), m_items.end(), [&](const SExportItem& i) { return i.SameItem(item); });
  if (it != m_items.end())
    m_items.erase(it);
}

bool TDataExporter::ExportItems(const std::string& archiveFile, const std::vector<SExportItem>& items)
{
  // A private folder of our own: the settings and data we gather are nobody else's business.
  const fs::path privateDir = platform::MakeTempDir("ks-support-");
  struct SRemove
  {
    fs::path Dir;
    ~SRemove()
    {
      std::error_code ec;
      fs::remove_all(Dir, ec);
    }
  } cleanup{privateDir};

  // Refused before any item runs: packing would fail only at the very end.
  std::error_code ec;
  if (archiveFile.empty())
    throw std::runtime_error("No name for the support file");
  if (fs::is_directory(archiveFile, ec))
    throw std::runtime_error("Cannot write " + archiveFile + ": " +
                             std::make_error_code(std::errc::is_a_directory).message());
  // A fixed name: one taken from the archive's name ("...zip" gives "..") could lead out of
  // the private folder. Nothing of the name reaches the archive's entries.
  const fs::path work = privateDir / "Support";
  fs::create_directories(work);
  const fs::path additional = work / "Additional";
  std::vector<SExportCallback> done;
  for (const SExportItem& item : items)
  {
    // Compares callbacks, not items: two items with different texts but the same routine and
    // context run it once.
    if (item.OnExport.Function == nullptr ||
        std::find(done.begin(), done.end(), item.OnExport) != done.end())
      continue;
    done.push_back(item.OnExport);
    if (item.Additional)
    {
      fs::create_directories(additional);
      // The slash matters: the routines append their file names directly to the text.
      item.OnExport(additional.string() + "/");
    }
    else
      item.OnExport(work.string() + "/");
  }
  // The folder was made above, so it is missing here only if an item removed it; no archive is
  // written then.
  if (!fs::exists(work))
    return false;
  PackFolder(work, archiveFile);
  return true;
}

void TDataExporter::ExportOperatingSystem(const std::string& folder)
{
  // ExportGeneral uses the same file name; each of the two writes a section of its own.
  platform::CIniFile ini(folder + "Settings.ini");
  ini.WriteString("OS", "Info", OsDescription());
  ini.UpdateFile();
}

void TDataExporter::ExportGeneral(const std::string& folder)
{
  platform::CIniFile ini(folder + "Settings.ini");
  ini.WriteString("Kinetra Studio", "Name", *hlp::settings::GetExeName());
  ini.WriteString("Kinetra Studio", "Version", *hlp::settings::GetVersion());
  ini.WriteString("Kinetra Studio", "Periodic check for online updates",
                  hlp::settings::GetCheckForUpdates() ? "1" : "0");
  ini.WriteString("Kinetra Studio", "Language", *hlp::settings::GetLanguage());
  ini.UpdateFile();
}

void TDataExporter::ExportApplicationData(const std::string& folder)
{
  tinyxml2::XMLDocument doc;
  doc.InsertEndChild(doc.NewDeclaration("xml version=\"1.0\""));
  tinyxml2::XMLElement* root = doc.NewElement("KinetraRegistry");
  doc.InsertEndChild(root);
  tinyxml2::XMLElement* user = root->InsertNewChildElement("CurrentUser");
  // Set before the dump, so that a registry value called "Key" meets it and is written as "Key_2".
  user->SetAttribute("Key", hlp::settings::kProductKey);
  DumpRegistryKey(platform::eRootKey::CurrentUser, hlp::settings::kProductKey, user);
  tinyxml2::XMLElement* machine = root->InsertNewChildElement("LocalMachine");
  machine->SetAttribute("Key", hlp::settings::kProductKey);
  DumpRegistryKey(platform::eRootKey::LocalMachine, hlp::settings::kProductKey, machine);
  tinyxml2::XMLElement* locales = root->InsertNewChildElement("Locales");
  DumpRegistryKey(platform::eRootKey::CurrentUser, kLocalesKey, locales);
  const std::string xmlFile = folder + "Registry.xml";
  if (doc.SaveFile(xmlFile.c_str()) != tinyxml2::XML_SUCCESS)
    throw std::runtime_error("Cannot write " + xmlFile);

  // The user's data folder, without the help browser's cache.
  const fs::path source = hlp::settings::GetPaths()->User.Root;
  const fs::path target = fs::path(folder) / "AppData";
  const fs::path cache = fs::path(hlp::settings::GetPaths()->User.Html) / "Cache";
  fs::create_directories(target);
  for (const fs::path& rel : FilesBelow(source))
  {
    const fs::path full = source / rel;
    // Compares the paths part by part, not as text: with a cache at "/u/html/Cache",
    // "/u/html/Cache/a" reaches the cache path's end and is skipped, while "/u/html/CacheOld/a"
    // differs in its last shared part and is copied.
    const auto [end, _] = std::mismatch(cache.begin(), cache.end(), full.begin(), full.end());
    if (end == cache.end())
      continue;
    // Folders are made as files need them, so an empty one is not copied.
    fs::create_directories((target / rel).parent_path());
    fs::copy_file(full, target / rel, fs::copy_options::overwrite_existing);
  }
}
