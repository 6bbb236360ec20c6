// XML form of a node tree: one element per node, properties as attributes, children by "Name".

#include <tinyxml2.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include <sys/stat.h>

#include "AtomicFile.h"
#include "CNode.h"
#include "CNodeXmlError.h"
#include "PlainFile.h"
#include "StrEquals.h"

namespace fs = std::filesystem;

namespace {

// A tag that any XML reader accepts; names from GetXmlName always pass, overrides may not.
bool IsValidTag(const std::string& tag)
{
  if (tag.empty())
    return false;
  auto startOk = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  auto restOk = [&](char c) { return startOk(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; };
  if (!startOk(tag[0]))
    return false;
  for (char c : tag)
    if (!restOk(c))
      return false;
  // "xml" in any case is reserved as a tag prefix.
  return !(tag.size() >= 3 && (tag[0] | 0x20) == 'x' && (tag[1] | 0x20) == 'm' && (tag[2] | 0x20) == 'l');
}

void WriteXml(tinyxml2::XMLElement* element, CNode* node)
{
  element->DeleteChildren();
  while (const tinyxml2::XMLAttribute* a = element->FirstAttribute())
    element->DeleteAttribute(a->Name());
  for (const auto& [name, value] : node->GetProperties())
    element->SetAttribute(name.c_str(), value.c_str());
  tinyxml2::XMLDocument* doc = element->GetDocument();
  for (unsigned j = 0; j < node->GetChildCount(); ++j) {
    CNode* child = node->GetChild(j);
    if (!child)
      continue;
    std::string tag = child->GetXmlName();
    if (!IsValidTag(tag))
      tag = std::string(element->Name()) + std::to_string(j);
    tinyxml2::XMLElement* childElement = doc->NewElement(tag.c_str());
    element->InsertEndChild(childElement);
    WriteXml(childElement, child);
  }
}

// The attribute that names the node: SetProperty takes "Name" in any letter case, so the last one is the
// name the node ends with and the one its element is matched by. An empty name is never taken: a node
// without a name would be dropped at the next save and load.
const tinyxml2::XMLAttribute* NameAttribute(const tinyxml2::XMLElement* element)
{
  const tinyxml2::XMLAttribute* found = nullptr;
  for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a; a = a->Next())
    if (*a->Value() && StrEquals(a->Name(), "Name", false))
      found = a;
  return found;
}

// Sorting held while a node's children are read: one sort at the end, not one per child.
class CSortHold
{
public:
  explicit CSortHold(CNode* node) : Node(node) { Node->HoldSort(true); }
  ~CSortHold() { Node->HoldSort(false); }
  CSortHold(const CSortHold&) = delete;
  CSortHold& operator=(const CSortHold&) = delete;

private:
  CNode* Node;
};

}  // namespace

// What a read changed in a tree that was there before, for a refused value to undo: the
// nodes it read into as they were (their properties as GetProperties gives them), and the
// children it made, whose whole subtrees go again.
struct SNodeReadUndo
{
  struct SState
  {
    CNode* Node;
    const tinyxml2::XMLElement* Element;  // what was read into it
    std::string Name;
    std::string DispName;
    bool InUse;
    CNode::TProperties Properties;
  };

  void Keep(CNode* node, const tinyxml2::XMLElement* element)
  {
    Changed.push_back({node, element, node->Name, node->DispName, node->InUse, node->GetProperties()});
  }

  void Undo()
  {
    for (auto it = Added.rbegin(); it != Added.rend(); ++it)
      delete *it;  // leaves its parent on the way
    Added.clear();
    AddedSet.clear();
    for (auto it = Changed.rbegin(); it != Changed.rend(); ++it) {
      CNode* node = it->Node;
      const auto fixed = [](const std::string& name) {
        return StrEquals(name, "Name", false) || StrEquals(name, "DispName", false) || StrEquals(name, "InUse", false);
      };
      const auto put = [node](const std::string& name, const std::string& value) {
        try {
          node->SetProperty(name, value);
        } catch (...) {
          // a value the node gave itself, or an empty one it takes no more; nothing better to put back
        }
      };
      // A property the node did not list had no value: the file's goes again.
      for (const tinyxml2::XMLAttribute* a = it->Element->FirstAttribute(); a; a = a->Next()) {
        const bool listed = std::any_of(it->Properties.begin(), it->Properties.end(),
                                        [&](const auto& p) { return StrEquals(p.first, a->Name(), false); });
        if (!listed && !fixed(a->Name()))
          put(a->Name(), "");
      }
      for (const auto& [name, value] : it->Properties)
        if (!fixed(name))
          put(name, value);
      if (node->Name != it->Name)
        node->SetNodeName(it->Name);
      node->DispName = it->DispName;
      node->InUse = it->InUse;
    }
    Changed.clear();
  }

  void Add(CNode* node)
  {
    Added.push_back(node);
    AddedSet.insert(node);
  }
  // A node this read made: a second element of its name reads into it with no undo of its own.
  bool Made(CNode* node) const { return AddedSet.count(node) != 0; }

  std::vector<SState> Changed;
  std::vector<CNode*> Added;
  std::unordered_set<CNode*> AddedSet;
};

namespace {

// undo is null inside a subtree the read made: that goes whole.
void ReadXml(const tinyxml2::XMLElement* element, CNode* node, SNodeReadUndo* undo)
{
  if (undo)
    undo->Keep(node, element);
  node->SetInUse(true);
  const tinyxml2::XMLAttribute* nameAttribute = NameAttribute(element);
  for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a; a = a->Next())
    if (a == nameAttribute || !StrEquals(a->Name(), "Name", false))
      node->SetProperty(a->Name(), a->Value());
  const CSortHold hold(node);
  for (const tinyxml2::XMLElement* e = element->FirstChildElement(); e; e = e->NextSiblingElement())
    if (const tinyxml2::XMLAttribute* name = NameAttribute(e)) {
      const unsigned before = node->GetChildCount();
      // A node with a fixed set of children makes no further one; the surplus element is skipped.
      if (CNode* child = node->GetOrAddChild(name->Value(), 0)) {
        const bool made = node->GetChildCount() > before;
        if (made && undo)
          undo->Add(child);
        ReadXml(e, child, made || (undo && undo->Made(child)) ? nullptr : undo);
      }
    }
}

// Far above any project or settings file; a larger file is read by nobody.
constexpr uint64_t kMaxNodeFileBytes = uint64_t{32} << 20;

// Parses a file with entity handling left to tinyxml2, which knows no DTD and no external
// entities. Throws ENodeXmlError; fault says which kind of failure it was.
void ParseFile(const std::string& fileName, tinyxml2::XMLDocument& doc, CNodeFile::eFault* fault = nullptr,
               uint64_t* bytes = nullptr)
{
  const auto fail = [&](CNodeFile::eFault kind, const std::string& text) {
    if (fault)
      *fault = kind;
    return ENodeXmlError(fileName + ": " + text);
  };
  // The kind first, for the user's words; the read below stays the judge.
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0) {
    if (errno == ENOENT)
      throw fail(CNodeFile::eFault::NotFound, "file not found");
  } else if (!S_ISREG(st.st_mode)) {
    throw fail(CNodeFile::eFault::NotRegular, "not a regular file");
  } else if (static_cast<uint64_t>(st.st_size) > kMaxNodeFileBytes) {
    if (bytes)
      *bytes = static_cast<uint64_t>(st.st_size);
    throw fail(CNodeFile::eFault::TooLarge, "file too large (" + std::to_string(st.st_size) + " bytes, at most " +
                                              std::to_string(kMaxNodeFileBytes) + ")");
  }
  std::string text;
  std::string error;
  if (!platform::ReadPlainFile(fileName, kMaxNodeFileBytes, text, error))
    throw fail(CNodeFile::eFault::Unreadable, error);
  if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
    throw fail(CNodeFile::eFault::Malformed, doc.ErrorStr());
  if (!doc.RootElement())
    throw fail(CNodeFile::eFault::Malformed, "no document element");
  // tinyxml2 accepts several top-level elements; XML allows one.
  if (doc.RootElement()->NextSiblingElement())
    throw fail(CNodeFile::eFault::Malformed, "more than one document element");
}

}  // namespace

struct CNodeFile::SDocument
{
  tinyxml2::XMLDocument Doc;
};

CNodeFile::CNodeFile() = default;
CNodeFile::~CNodeFile() = default;

uint64_t CNodeFile::MaxBytes() { return kMaxNodeFileBytes; }

bool CNodeFile::Parse(const std::string& fileName)
{
  Document = std::make_unique<SDocument>();
  FileName = fileName;
  FaultKind = eFault::None;
  ErrorText.clear();
  Bytes = 0;
  try {
    ParseFile(fileName, Document->Doc, &FaultKind, &Bytes);
    return true;
  } catch (const std::exception& e) {
    if (FaultKind == eFault::None)
      FaultKind = eFault::Unreadable;
    ErrorText = e.what();
  }
  Document.reset();
  return false;
}

bool CNode::SaveToFile(const std::string& fileName)
{
  try {
    fs::path path(fileName);
    if (path.has_parent_path())
      fs::create_directories(path.parent_path());
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    tinyxml2::XMLElement* root = doc.NewElement(GetXmlName().c_str());
    doc.InsertEndChild(root);
    WriteXml(root, this);
    tinyxml2::XMLPrinter printer;  // indented by depth
    doc.Print(&printer);
    // The file keeps its permissions: a project another user shares stays readable to them.
    platform::WriteFileAtomic(fileName, std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1)));
    LastFileError.clear();
    return true;
  } catch (const std::exception& e) {
    LastFileError = e.what();
    return false;
  } catch (...) {
    // Subclass hooks may throw anything; the caller only learns that the save failed.
    LastFileError = fileName + ": a node refused to be written";
    return false;
  }
}

bool CNode::LoadFromFile(const std::string& fileName)
{
  // The whole file is parsed before the tree is touched: a malformed file changes nothing.
  CNodeFile file;
  if (!file.Parse(fileName)) {
    LastFileError = file.Error();
    return false;
  }
  return LoadFromParsed(file);
}

bool CNode::LoadFromParsed(const CNodeFile& file)
{
  if (!file.Document) {
    LastFileError = file.Error().empty() ? std::string("no file was parsed") : file.Error();
    return false;
  }
  SNodeReadUndo undo;
  try {
    ReadXml(file.Document->Doc.RootElement(), this, &undo);
    LastFileError.clear();
    return true;
  } catch (const std::exception& e) {
    LastFileError = e.what();
  } catch (...) {
    LastFileError = file.FileName + ": a node refused a value of the file";
  }
  undo.Undo();
  return false;
}

void CNode::LoadPropertiesFromFile(const std::string& fileName)
{
  std::error_code ec;
  if (!fs::exists(fs::path(fileName), ec))
    return;
  tinyxml2::XMLDocument doc;
  ParseFile(fileName, doc);
  const std::string name = GetName();
  const tinyxml2::XMLElement* entry = doc.RootElement()->FirstChildElement(name.c_str());
  if (!entry)
    return;
  for (const tinyxml2::XMLElement* e = entry->FirstChildElement(); e; e = e->NextSiblingElement()) {
    const char* text = e->GetText();
    SetProperty(e->Name(), text ? text : "");
  }
}
