/*
 * Loads and saves the user's own trace sources as XML, one comma-separated record per element, and
 * applies a dialog's edit to a single entry. LoadUserSources passes the text of an element to
 * ParseUserSource; a refused record yields a message and is kept as printed XML in
 * SUserSourcesKept. SaveUserSources needs the kept data of that load: it writes those records back
 * behind the list and throws if the file was marked unreadable. Type names and codes for the
 * dialog come from one small table.
 */
#include "UserTraceSources.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

#include "AtomicFile.h"
#include "ConvertToNumber.h"
#include "CMapping.h"
#include "SplitString.h"

namespace {

constexpr const char* kFileName = "TraceSources.xml";
// Far above any list a user keeps; a larger file is not a source list.
constexpr long long kMaxFileBytes = 4 * 1024 * 1024;
constexpr size_t kMaxSources = 10000;
// Bit in an entry's Flags telling that Index holds a fixed value or address instead of an object
// index.
constexpr uint16_t kFixedValueFlag = 1;

// Decimal or "0x" hexadecimal, nothing left over, inside [low, high].
bool ReadNumber(const std::string& text, long long low, long long high, long long& value)
{
  // Twenty characters are enough for the longest signed 64-bit decimal, a minus sign and 19
  // digits.
  if (text.empty() || text.size() > 20)
    return false;
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const char* start = text.c_str() + (hex ? 2 : 0);
  // strtoll would accept a plus sign or skip a leading space, and would take a minus behind the
  // "0x", so these are refused beforehand.
  if (*start == '+' || *start == ' ' || (hex && *start == '-'))
    return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(start, &end, hex ? 16 : 10);
  if (errno != 0 || end == start || *end != '\0' || v < low || v > high)
    return false;
  value = v;
  return true;
}

// Accepts the same codes that kSourceTypes names, 2 to 7 and 9; the two have to be changed
// together.
bool IsTraceDataType(long long code) { return (code >= 2 && code <= 7) || code == 9; }

}  // namespace

// An empty folder gets no slash, so the result is then the bare file name, relative to the working
// directory.
std::string UserSourcesPath(const std::string& databaseFolder)
{
  std::string folder = databaseFolder;
  if (!folder.empty() && folder.back() != '/')
    folder += '/';
  return folder + kFileName;
}

// Returns an empty string on success, otherwise the reason for the refusal. The entry is assigned
// in the last step, so a refused record leaves it untouched.
std::string ParseUserSource(const std::string& text, SObjEntry& entry)
{
  if (text.find_first_of("\r\n") != std::string::npos)
    return "a line break inside the record";
  // Splitting comes before unescaping, so a comma that unescaping brings back cannot shift the
  // fields.
  const std::vector<std::string> f = SplitString(text, ',');
  if (f.size() != 11)
    return "expected 11 fields, found " + std::to_string(f.size());
  struct SField
  {
    int Pos;
    const char* Name;
    long long Low, High;
  };
  // The index field holds a fixed value or address for fixed-value sources: any 32-bit value.
  static const SField numbers[] = {
    {3, "index", INT32_MIN, UINT32_MAX}, {4, "subindex", 0, 255},     {5, "data type", 0, 0xFFFF},
    {6, "access", 0, 0xFFFF},           {7, "object flags", 0, INT32_MAX}, {8, "mappable", 0, 1},
    {9, "source flags", 0, 0xFFFF}};
  // Indexed by field position like f; the places of the text fields stay 0 and are not used.
  long long v[11] = {};
  for (const SField& n : numbers)
    if (!ReadNumber(f[n.Pos], n.Low, n.High, v[n.Pos]))
      return std::string("field ") + std::to_string(n.Pos + 1) + " (" + n.Name + ") is not a number in range: '" +
        f[n.Pos].substr(0, 40) + "'";
  if (f[1].empty())
    return "the source has no name";
  if (!IsTraceDataType(v[5]))
    return "data type " + std::to_string(v[5]) + " cannot be traced";
  // The wide index range in the table suits fixed values alone. An index of 70000 passes with the
  // flag set and is refused without it.
  const bool fixed = (v[9] & kFixedValueFlag) != 0;
  if (!fixed && (v[3] < 0 || v[3] > 0xFFFF))
    return "object index " + f[3] + " is outside 0..0xFFFF";
  SObjEntry e;
  e.ObjectName = UnescapeObjEntryField(f[0]);
  e.Name = UnescapeObjEntryField(f[1]);
  e.UniqueIdRef = UnescapeObjEntryField(f[2]);
  // Both spellings of a 32-bit value end up as the same bits: 4294967295 and -1 are each stored as
  // -1.
  e.Index = static_cast<int32_t>(static_cast<uint32_t>(v[3]));
  e.SubIndex = static_cast<int32_t>(v[4]);
  e.DataType = static_cast<int32_t>(v[5]);
  // The record carries no size; it follows from the data type.
  e.Size = ObjDataTypeSize(e.DataType);
  e.Access = static_cast<uint16_t>(v[6]);
  e.ObjFlags = static_cast<int32_t>(v[7]);
  e.PdoMapping = v[8] != 0;
  e.Flags = static_cast<uint16_t>(v[9]);
  e.Unit = UnescapeObjEntryField(f[10]);
  entry = std::move(e);
  return {};
}

namespace {

std::string PrintedXml(const tinyxml2::XMLElement& element)
{
  tinyxml2::XMLPrinter printer(nullptr, true);
  element.Accept(&printer);
  // CStrSize counts the terminating null, which must not become part of the string.
  return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
}

}  // namespace

// Entries are appended to list, and what it already holds counts towards the limit. The returned
// messages are for the user; an empty result means nothing was refused. With kept null the refused
// records and the unreadable mark are dropped, so a caller that saves later has to pass it.
std::vector<std::string> LoadUserSources(const std::string& path, TUserSources& list, SUserSourcesKept* kept)
{
  SUserSourcesKept ignored;
  SUserSourcesKept& left = kept ? *kept : ignored;
  std::vector<std::string> messages;
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0)
    return messages;  // no file: no user sources
  const std::string where = std::string(kFileName) + ": ";
  // The size is tested before reading, so an oversized file is not loaded into memory.
  if (!S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes) {
    messages.push_back(where + "not a trace source file (too large or not a file)");
    left.Unreadable = true;
    return messages;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (!in || (!in.good() && !in.eof())) {
    messages.push_back(where + "cannot be read");
    left.Unreadable = true;
    return messages;
  }
  const std::string text = buffer.str();
  tinyxml2::XMLDocument doc;  // processes no DTD and no external entity
  // An empty file also ends here, because tinyxml2 reports an empty document as an error.
  if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
    messages.push_back(where + "line " + std::to_string(doc.ErrorLineNum()) + ": " + doc.ErrorName());
    left.Unreadable = true;
    return messages;
  }
  const tinyxml2::XMLElement* root = doc.RootElement();
  const tinyxml2::XMLElement* sources = root ? root->FirstChildElement("UserSources") : nullptr;
  if (sources == nullptr)
    return messages;
  // Element names are not checked; position alone gives the order of the list.
  for (const tinyxml2::XMLElement* e = sources->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
    const std::string line = where + "line " + std::to_string(e->GetLineNum()) + ": ";
    if (list.size() >= kMaxSources) {
      messages.push_back(line + "more than " + std::to_string(kMaxSources) + " sources; the rest is left out");
      for (; e != nullptr; e = e->NextSiblingElement())
        left.Records.push_back(PrintedXml(*e));
      // The inner loop has run e to null, so the break is also needed to keep the outer loop from
      // stepping on from a null pointer.
      break;
    }
    // GetText would return just the leading text, so a record with nested elements is refused
    // whole instead of being read in part.
    if (e->FirstChildElement() != nullptr) {
      messages.push_back(line + "a source holds no elements");
      left.Records.push_back(PrintedXml(*e));
      continue;
    }
    const char* value = e->GetText();
    auto entry = std::make_unique<SObjEntry>();
    const std::string reason = ParseUserSource(value ? value : "", *entry);
    if (!reason.empty()) {
      messages.push_back(line + reason);
      left.Records.push_back(PrintedXml(*e));
      continue;
    }
    list.push_back(std::move(entry));
  }
  return messages;
}

void SaveUserSources(const std::string& path, const TUserSources& list, const SUserSourcesKept& kept)
{
  // Thrown before anything is written, so the existing file stays as it is; callers have to expect
  // the exception.
  if (kept.Unreadable)
    throw std::runtime_error(std::string(kFileName) +
                             ": the file could not be read and is not replaced; the changed trace sources are not stored");
  tinyxml2::XMLDocument doc;
  doc.InsertEndChild(doc.NewDeclaration());
  tinyxml2::XMLElement* root = doc.NewElement("Trace");
  doc.InsertEndChild(root);
  tinyxml2::XMLElement* sources = doc.NewElement("UserSources");
  root->InsertEndChild(sources);
  for (size_t i = 0; i < list.size(); ++i) {
    // Names are numbered anew at each save, from Source0 upwards.
    tinyxml2::XMLElement* e = doc.NewElement(("Source" + std::to_string(i)).c_str());
    e->SetText(ObjEntryToText(*list[i]).c_str());
    sources->InsertEndChild(e);
  }
  // Behind the list, as they were: the next reading leaves them out again, with its message.
  for (const std::string& record : kept.Records) {
    tinyxml2::XMLDocument one;
    // A tinyxml2 node belongs to the document that made it, and one ends with this pass. The
    // record is therefore cloned into doc before it is inserted.
    if (one.Parse(record.data(), record.size()) == tinyxml2::XML_SUCCESS && one.RootElement())
      sources->InsertEndChild(one.RootElement()->DeepClone(&doc));
  }
  tinyxml2::XMLPrinter printer;
  doc.Print(&printer);
  platform::WriteFileAtomic(path, std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1)));
}

namespace {

struct SSourceType
{
  int32_t Code;
  const char* Name;
};
constexpr SSourceType kSourceTypes[] = {{2, "S8"}, {3, "S16"}, {4, "S32"}, {5, "U8"}, {6, "U16"}, {7, "U32"}, {9, "Str"}};

}  // namespace

std::string SourceTypeName(int32_t dataType)
{
  for (const SSourceType& t : kSourceTypes)
    if (t.Code == dataType)
      return t.Name;
  return {};
}

// Gives -1 for an unknown name, which callers have to test for; upper and lower case matter.
int32_t SourceTypeCode(const std::string& name)
{
  for (const SSourceType& t : kSourceTypes)
    if (name == t.Name)
      return t.Code;
  return -1;
}

// All checks come before the first assignment, so a return of false leaves the entry unchanged.
bool ApplySourceEdit(const SSourceEdit& edit, SObjEntry& entry)
{
  // Commas and line breaks give the stored records their structure, so a name may not contain
  // them.
  if (edit.Name.empty() || edit.Name.find_first_of(",\r\n") != std::string::npos)
    return false;
  const int32_t type = SourceTypeCode(edit.TypeName);
  // Refuses both the -1 of an unknown name and code 9: a string source can be loaded from the file
  // but not made by an edit.
  if (type < 2 || type > 7)
    return false;
  int32_t index = 0;
  int32_t subIndex = 0;
  try {
    if (edit.FixedValue) {
      index = ConvertToNumber(edit.FixVal);
    } else {
      // Index and subindex are typed without a prefix, so 2370 is passed on as 0x2370. A fixed
      // value is converted as typed and keeps subindex 0.
      index = ConvertToNumber("0x" + edit.IndexHex);
      subIndex = ConvertToNumber("0x" + edit.SubIndexHex);
    }
  } catch (const EConvertToNumError&) {
    return false;
  }
  // An object address outside the dictionary's range would be saved but never read back.
  if (!edit.FixedValue && (index < 0 || index > 0xFFFF || subIndex < 0 || subIndex > 0xFF))
    return false;
  entry.Name = edit.Name;
  entry.DataType = type;
  entry.Size = ObjDataTypeSize(type);
  entry.Index = index;
  entry.SubIndex = subIndex;
  // Changes the one bit and keeps the others: Flags 6 becomes 7 for a fixed value and 6 again for
  // an object.
  entry.Flags = static_cast<uint16_t>(edit.FixedValue ? (entry.Flags | kFixedValueFlag) : (entry.Flags & ~kFixedValueFlag));
  entry.UniqueIdRef = "UserDefined";
  entry.PdoMapping = true;
  return true;
}
