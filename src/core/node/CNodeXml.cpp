// XML form of a node tree: one element per node, properties as attributes, children by "Name".

#include <tinyxml2.h>

#include <filesystem>
#include <stdexcept>
#include <string>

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

void ReadXml(const tinyxml2::XMLElement* element, CNode* node)
{
  node->SetInUse(true);
  const tinyxml2::XMLAttribute* nameAttribute = NameAttribute(element);
  for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a; a = a->Next())
    if (a == nameAttribute || !StrEquals(a->Name(), "Name", false))
      node->SetProperty(a->Name(), a->Value());
  for (const tinyxml2::XMLElement* e = element->FirstChildElement(); e; e = e->NextSiblingElement())
    if (const tinyxml2::XMLAttribute* name = NameAttribute(e))
      // A node with a fixed set of children makes no further one; the surplus element is skipped.
      if (CNode* child = node->GetOrAddChild(name->Value(), 0))
        ReadXml(e, child);
}

std::string ParseErrorText(const std::string& fileName, const tinyxml2::XMLDocument& doc)
{
  return fileName + ": " + doc.ErrorStr();
}

// Far above any project or settings file; a larger file is read by nobody.
constexpr uint64_t kMaxNodeFileBytes = uint64_t{32} << 20;

// Parses a file with entity handling left to tinyxml2, which knows no DTD and no external entities.
void ParseFile(const std::string& fileName, tinyxml2::XMLDocument& doc)
{
  std::string text;
  std::string error;
  if (!platform::ReadPlainFile(fileName, kMaxNodeFileBytes, text, error))
    throw ENodeXmlError(fileName + ": " + error);
  if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
    throw ENodeXmlError(ParseErrorText(fileName, doc));
  if (!doc.RootElement())
    throw ENodeXmlError(fileName + ": no document element");
  // tinyxml2 accepts several top-level elements; XML allows one.
  if (doc.RootElement()->NextSiblingElement())
    throw ENodeXmlError(fileName + ": more than one document element");
}

}  // namespace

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
  std::error_code ec;
  if (!fs::exists(fs::path(fileName), ec)) {
    LastFileError = fileName + ": file not found";
    return false;
  }
  try {
    // The whole file is parsed before the tree is touched: a malformed file changes nothing.
    tinyxml2::XMLDocument doc;
    ParseFile(fileName, doc);
    ReadXml(doc.RootElement(), this);
    LastFileError.clear();
    return true;
  } catch (const std::exception& e) {
    LastFileError = e.what();
    return false;
  } catch (...) {
    LastFileError = fileName + ": a node refused a value of the file";
    return false;
  }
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
