#include "Connectionprofiles.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <utility>

#include "AtomicFile.h"
#include "KnownFolders.h"
#include "PlainFile.h"

namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

constexpr const char* kFileName = "Database/ConnectionProfiles.xml";
constexpr uint64_t kMaxFileBytes = uint64_t{4} << 20;
constexpr const char* kConnections = "Connections";

// Parses the text into doc; the top-level Connections element, or null.
XMLElement* ParseConnections(XMLDocument& doc, const std::string& text) {
  if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return nullptr;
  return doc.FirstChildElement(kConnections);
}

std::string ChildText(const XMLElement& element, const char* name) {
  const XMLElement* child = element.FirstChildElement(name);
  const char* text = child ? child->GetText() : nullptr;
  return text ? text : "";
}

std::string Attribute(const XMLElement& element, const char* name) {
  const char* value = element.Attribute(name);
  return value ? value : "";
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A NetPort text: a signed 32-bit number in decimal or after "0x" in hexadecimal, white space
// around it. No text, or one that does not begin with a number, is 0 (no number yet). False
// for a number outside the 32-bit range or one followed by anything else: read as the
// library's unsigned query reads it, 4294967297 would be 1, the number of another connection.
bool ParseNetPort(const char* text, int32_t& value) {
  value = 0;
  if (text == nullptr) return true;
  const std::string_view all(text);
  size_t pos = 0;
  while (pos < all.size() && IsBlank(all[pos])) ++pos;
  bool negative = false;
  if (pos < all.size() && (all[pos] == '+' || all[pos] == '-')) negative = all[pos++] == '-';
  int base = 10;
  if (all.substr(pos, 2) == "0x" || all.substr(pos, 2) == "0X") {
    base = 16;
    pos += 2;
  }
  const auto digit = [base](char c) {
    int d = 99;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    return d < base ? d : -1;
  };
  const size_t first = pos;
  int64_t magnitude = 0;
  for (; pos < all.size() && digit(all[pos]) >= 0; ++pos) {
    magnitude = magnitude * base + digit(all[pos]);
    if (magnitude > int64_t{1} << 32) magnitude = int64_t{1} << 32;  // far out of range: stays so
  }
  if (pos == first) return base == 10;  // "seven" is no number yet; "0x" alone is broken
  while (pos < all.size() && IsBlank(all[pos])) ++pos;
  if (pos != all.size()) return false;
  const int64_t signedValue = negative ? -magnitude : magnitude;
  if (signedValue < INT32_MIN || signedValue > INT32_MAX) return false;
  value = static_cast<int32_t>(signedValue);
  return true;
}

// One profile element as read; Refused says why it is no connection (empty when it is one).
struct SReadProfile {
  SConnectionProfile Profile;
  std::string Refused;
};

SReadProfile ReadProfile(const XMLElement& element) {
  SReadProfile read;
  SConnectionProfile& profile = read.Profile;
  profile.InterfaceName = element.Name();
  profile.NetId = Attribute(element, "NetId");
  profile.Name = ChildText(element, "Name");
  if (const XMLElement* port = element.FirstChildElement("NetPort")) {
    const char* text = port->GetText();
    if (!ParseNetPort(text, profile.NetPort))
      read.Refused = std::string(kFileName) + ": the NetPort '" + (text ? text : "") + "' of the connection '" +
                     profile.Name + "' is no 32-bit number; the connection is not used";
  }
  profile.IpAddress = Attribute(element, "IpAddress");
  profile.TcpPort = element.IntAttribute("TcpPort", 0);
  profile.LocalNetId = Attribute(element, "LocalNetId");
  return read;
}

// The profiles of the file in document order, only those of `onlyInterface` when given. Two
// connections of one interface under one positive number would both talk to whichever target
// the adapter took first: neither is used.
std::vector<SReadProfile> ReadProfiles(const XMLElement& connections, const char* onlyInterface) {
  std::vector<SReadProfile> read;
  for (const XMLElement* e = connections.FirstChildElement(onlyInterface); e; e = e->NextSiblingElement(onlyInterface))
    read.push_back(ReadProfile(*e));
  for (size_t i = 0; i < read.size(); ++i) {
    const SConnectionProfile& a = read[i].Profile;
    if (a.NetPort <= 0 || !read[i].Refused.empty()) continue;
    for (size_t j = i + 1; j < read.size(); ++j) {
      const SConnectionProfile& b = read[j].Profile;
      if (b.NetPort != a.NetPort || b.InterfaceName != a.InterfaceName || !read[j].Refused.empty()) continue;
      const std::string text = std::string(kFileName) + ": the connections '" + a.Name + "' and '" + b.Name +
                               "' have the same NetPort " + std::to_string(a.NetPort) + "; neither is used";
      read[i].Refused = text;
      read[j].Refused = text;
    }
  }
  return read;
}

void TakeAccepted(const std::vector<SReadProfile>& read, std::vector<SConnectionProfile>& profiles,
                  std::vector<std::string>* faults) {
  for (const SReadProfile& r : read) {
    if (r.Refused.empty()) {
      profiles.push_back(r.Profile);
    } else if (faults && std::find(faults->begin(), faults->end(), r.Refused) == faults->end()) {
      faults->push_back(r.Refused);
    }
  }
}

}  // namespace

CConnectionProfiles::CConnectionProfiles(const std::string& interfaceName) : m_InterfaceName(interfaceName) {
  InitFilePath();
}

void CConnectionProfiles::InitFilePath() {
  // Without a per-user data folder there is no file: every read finds nothing.
  const std::string folder = platform::LocalAppDataPath(false);
  m_FilePath = folder.empty() ? std::string() : folder + "/" + platform::kProductFolder + kFileName;
}

bool CConnectionProfiles::LoadProfileDocument(std::string& text) const {
  if (m_FilePath.empty()) return false;
  // A list of connections is a few kilobytes: a larger file (or a pipe in its place) is none.
  std::string error;
  return platform::ReadPlainFile(m_FilePath, kMaxFileBytes, text, error);
}

void CConnectionProfiles::ReadConnectionProfiles(std::vector<SConnectionProfile>& profiles,
                                                  std::vector<std::string>* faults) const {
  std::string text;
  if (!LoadProfileDocument(text)) return;
  XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  const XMLElement* connections = ParseConnections(doc, text);
  if (!connections) return;
  TakeAccepted(ReadProfiles(*connections, nullptr), profiles, faults);
}

void CConnectionProfiles::ReadInterfaceProfiles(std::vector<SConnectionProfile>& profiles,
                                                std::vector<std::string>* faults) const {
  std::string text;
  if (!LoadProfileDocument(text)) return;
  XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  const XMLElement* connections = ParseConnections(doc, text);
  if (!connections) return;
  TakeAccepted(ReadProfiles(*connections, m_InterfaceName.c_str()), profiles, faults);
}

bool CConnectionProfiles::HasProfileName(const std::string& name) const {
  std::string text;
  if (!LoadProfileDocument(text)) return false;
  XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  const XMLElement* connections = ParseConnections(doc, text);
  if (!connections) return false;
  for (const SReadProfile& r : ReadProfiles(*connections, nullptr))
    if (r.Profile.Name == name) return true;
  return false;
}

int CConnectionProfiles::GetNetPort(const std::string& netId) const {
  std::string text;
  if (!LoadProfileDocument(text)) return 0;
  XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  const XMLElement* connections = ParseConnections(doc, text);
  if (!connections) return 0;
  const std::vector<SReadProfile> profiles = ReadProfiles(*connections, nullptr);
  if (profiles.empty()) return 0;
  int64_t highest = 0;
  for (const SReadProfile& read : profiles) {
    const SConnectionProfile& p = read.Profile;
    if (read.Refused.empty() && p.InterfaceName == m_InterfaceName && p.NetId == netId && p.NetPort > 0)
      return p.NetPort;
    // Numbers given earlier stay taken whatever their sign, a refused twin's too.
    highest = std::max<int64_t>(highest, std::llabs(static_cast<int64_t>(p.NetPort)));
  }
  // No number beyond the 32-bit range: such a file has no free number above its largest.
  if (highest >= INT32_MAX) return 0;
  const int port = static_cast<int>(highest + 1);
  try {
    return StoreNetPort(netId, port) ? port : 0;
  } catch (...) {
    return 0;
  }
}

bool CConnectionProfiles::StoreNetPort(const std::string& netId, int port) const {
  std::string text;
  if (!LoadProfileDocument(text)) return false;
  XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  XMLElement* connections = ParseConnections(doc, text);
  if (!connections) return false;
  const char* name = m_InterfaceName.c_str();
  XMLElement* target = nullptr;
  for (XMLElement* e = connections->FirstChildElement(name); e && !target; e = e->NextSiblingElement(name)) {
    const char* id = e->Attribute("NetId");
    if (id && netId == id && e->FirstChildElement("NetPort")) target = e->FirstChildElement("NetPort");
  }
  if (!target) return false;
  target->SetText(port);

  return WriteDocument(doc);
}

bool CConnectionProfiles::WriteDocument(const XMLDocument& doc) const {
  m_LastError.clear();
  if (m_FilePath.empty()) return false;
  // Replaced through a temporary file and a rename, which would put a plain file where a link
  // stands: a link is left as it is and the write refused (the safe form for a file in the
  // user's folder that somebody may have pointed elsewhere).
  std::error_code linkError;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(m_FilePath, linkError))) {
    m_LastError = m_FilePath + " is a link: it is not written through or replaced";
    return false;
  }
  tinyxml2::XMLPrinter printer(nullptr, false, 0);
  doc.Print(&printer);
  // CStrSize counts the terminating NUL.
  const std::string printed(printer.CStr(), static_cast<size_t>(std::max(printer.CStrSize() - 1, 0)));
  try {
    // Through a temporary file: the network library never finds half a file.
    platform::WriteFileAtomic(m_FilePath, printed);
  } catch (const std::exception& e) {
    m_LastError = e.what();
    return false;
  }
  return true;
}

namespace {

// The connection's "Name" text, "" when it has none.
bool HasName(const XMLElement& element, const std::string& name) { return ChildText(element, "Name") == name; }

void AppendProfile(XMLDocument& doc, XMLElement& connections, const SConnectionProfile& profile) {
  XMLElement* element = doc.NewElement(profile.InterfaceName.c_str());
  element->SetAttribute("NetId", profile.NetId.c_str());
  connections.InsertEndChild(element);
  XMLElement* name = doc.NewElement("Name");
  name->SetText(profile.Name.c_str());
  element->InsertEndChild(name);
  XMLElement* port = doc.NewElement("NetPort");
  port->SetText("0");
  element->InsertEndChild(port);
}

// Element names come from Interface.xml; anything that is not an XML name is refused.
bool IsElementName(const std::string& name) {
  if (name.empty()) return false;
  const auto first = static_cast<unsigned char>(name[0]);
  if (!(std::isalpha(first) || first == '_')) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || u == '_' || u == '-' || u == '.';
  });
}

}  // namespace

bool CConnectionProfiles::WriteProfile(const std::string& oldName, const SConnectionProfile& profile) const {
  m_LastError.clear();
  if (!IsElementName(profile.InterfaceName)) {
    m_LastError = "'" + profile.InterfaceName + "' is no interface name";
    return false;
  }
  XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  std::string text;
  if (!LoadProfileDocument(text)) {
    // Only where there is no file yet: one that is there but cannot be read whole (too large,
    // no regular file, a link whose target is away) holds the user's other connections, which a
    // new file with this profile alone would drop. A status that cannot be had counts as there.
    std::error_code error;
    if (m_FilePath.empty() || std::filesystem::symlink_status(m_FilePath, error).type() != std::filesystem::file_type::not_found) {
      m_LastError = m_FilePath.empty() ? std::string("there is no user data folder")
                                       : m_FilePath + " cannot be read whole (no plain file, too large or not readable): "
                                                      "it is not replaced";
      return false;
    }
    XMLElement* connections = doc.NewElement(kConnections);
    doc.InsertEndChild(connections);
    AppendProfile(doc, *connections, profile);
    return WriteDocument(doc);
  }
  XMLElement* connections = ParseConnections(doc, text);
  if (!connections) {
    m_LastError = m_FilePath + " holds no list of connections: it is not replaced";
    return false;
  }
  if (oldName.empty()) {
    AppendProfile(doc, *connections, profile);
    return WriteDocument(doc);
  }
  for (XMLElement* e = connections->FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (!e->FirstChildElement("Name") || !HasName(*e, oldName)) continue;
    e->SetName(profile.InterfaceName.c_str());
    e->SetAttribute("NetId", profile.NetId.c_str());
    e->FirstChildElement("Name")->SetText(profile.Name.c_str());
    if (XMLElement* port = e->FirstChildElement("NetPort")) {
      // A number that is none gets none: the network library gives the connection a new one.
      int32_t stored = 0;
      if (!ParseNetPort(port->GetText(), stored)) stored = 0;
      const int64_t negated = -static_cast<int64_t>(stored);
      port->SetText(std::to_string(negated > INT32_MAX ? stored : static_cast<int32_t>(negated)).c_str());
    }
    return WriteDocument(doc);
  }
  m_LastError = "the connection '" + oldName + "' is no longer in " + m_FilePath;
  return false;
}

bool CConnectionProfiles::DeleteProfile(const std::string& name) const {
  std::string text;
  if (!LoadProfileDocument(text)) return false;
  XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  XMLElement* connections = ParseConnections(doc, text);
  if (!connections) return false;
  for (XMLElement* e = connections->FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (e->FirstChildElement("Name") && HasName(*e, name)) {
      connections->DeleteChild(e);
      return WriteDocument(doc);
    }
  }
  return false;
}

bool CConnectionProfiles::LoadInterfaceFile(const std::string& path) {
  std::string text;
  std::string error;
  if (!platform::ReadPlainFile(path, kMaxFileBytes, text, error)) return false;
  m_InterfaceText = std::move(text);
  return true;
}

std::vector<std::string> CConnectionProfiles::GetNetInterfaces() const {
  std::vector<std::string> names;
  XMLDocument doc;
  if (m_InterfaceText.empty() || doc.Parse(m_InterfaceText.data(), m_InterfaceText.size()) != tinyxml2::XML_SUCCESS)
    return names;
  const XMLElement* root = doc.FirstChildElement("Interface");
  if (!root) return names;
  for (const XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
    if (e->FirstChildElement("NetId")) names.emplace_back(e->Name());
  return names;
}

SNetType CConnectionProfiles::GetNetType(const std::string& interfaceName) const {
  SNetType type;
  XMLDocument doc;
  if (m_InterfaceText.empty() || doc.Parse(m_InterfaceText.data(), m_InterfaceText.size()) != tinyxml2::XML_SUCCESS)
    return type;
  const XMLElement* root = doc.FirstChildElement("Interface");
  if (!root) return type;
  type.Interface = interfaceName;
  if (const XMLElement* e = root->FirstChildElement(interfaceName.c_str())) {
    type.DispName = ChildText(*e, "DispName");
    type.Description = ChildText(*e, "Description");
    type.NetId = ChildText(*e, "NetId");
  }
  return type;
}
