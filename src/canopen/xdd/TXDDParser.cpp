#include "TXDDParser.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <unordered_map>

#include <tinyxml2.h>

#include "PlainFile.h"
#include "XmlBounds.h"

using tinyxml2::XMLAttribute;
using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;
using tinyxml2::XMLError;

namespace {

constexpr const char* kContainer = "ISO15745ProfileContainer";
constexpr const char* kProfile = "ISO15745Profile";
constexpr const char* kProfileBody = "ProfileBody";
constexpr const char* kActualValue = "actualValue";
constexpr const char* kModifiedBy = "TERVANI Kinetra Studio 7";

// A fault in the description or while writing; Line is 0 when no line applies.
class EXddFormat : public std::runtime_error
{
public:
  EXddFormat(const std::string& reason, int line) : std::runtime_error(reason), Line(line) {}
  int Line;
};

std::string_view Trim(std::string_view s) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool Contains0x(const char* text) { return text && std::strstr(text, "0x") != nullptr; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// What a number text turned out to be.
enum class eNumberText { Number, NoNumber, TooLong };

// tooLong: every character is a digit, but the number needs more than 64 bits.
bool ParseHexDigits(std::string_view s, uint64_t& out, bool* tooLong = nullptr) {
  if (s.empty()) return false;
  uint64_t v = 0;
  bool overflow = false;
  for (char c : s) {
    const int d = HexDigit(c);
    if (d < 0) return false;
    if (v > (UINT64_MAX >> 4)) overflow = true;
    v = (v << 4) | static_cast<uint64_t>(d);
  }
  if (overflow) {
    if (tooLong) *tooLong = true;
    return false;
  }
  out = v;
  return true;
}

bool HasHexPrefix(std::string_view s) { return s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'); }

// Hexadecimal with or without "0x"/"0X", at most 32 bits.
bool TryHex32(const char* text, uint32_t& out) {
  if (!text) return false;
  std::string_view s = Trim(text);
  if (HasHexPrefix(s)) s.remove_prefix(2);
  uint64_t v = 0;
  if (!ParseHexDigits(s, v) || v > UINT32_MAX) return false;
  out = static_cast<uint32_t>(v);
  return true;
}

// Decimal with optional sign, or hexadecimal after "0x", "0X" or "$" (up to 64 bits, kept as
// their bit pattern). Decimals above the int64 range are taken only for UNSIGNED64. hex tells
// whether the text was hexadecimal.
eNumberText ReadNumberText(const char* text, int64_t& out, bool unsigned64, bool* hex = nullptr) {
  if (!text) return eNumberText::NoNumber;
  std::string_view s = Trim(text);
  bool negative = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  uint64_t v = 0;
  if (HasHexPrefix(s) || (!s.empty() && s[0] == '$')) {
    s.remove_prefix(s[0] == '$' ? 1 : 2);
    bool tooLong = false;
    if (!ParseHexDigits(s, v, &tooLong)) return tooLong ? eNumberText::TooLong : eNumberText::NoNumber;
    if (hex) *hex = !negative;
  } else {
    if (s.empty()) return eNumberText::NoNumber;
    const uint64_t max = negative ? (uint64_t{1} << 63) : (unsigned64 ? UINT64_MAX : uint64_t{INT64_MAX});
    bool overflow = false;
    for (char c : s) {
      if (c < '0' || c > '9') return eNumberText::NoNumber;
      const uint64_t d = static_cast<uint64_t>(c - '0');
      if (overflow || v > (max - d) / 10) {
        overflow = true;
        continue;
      }
      v = v * 10 + d;
    }
    if (overflow) return eNumberText::TooLong;
    if (hex) *hex = false;
  }
  out = static_cast<int64_t>(negative ? (~v + 1) : v);
  return eNumberText::Number;
}

bool TryNumber(const char* text, int64_t& out, bool unsigned64 = false) {
  return ReadNumberText(text, out, unsigned64) == eNumberText::Number;
}

// A number text given for a value of an entry's data type.
enum class eTypedNumber { Number, NoNumber, TooLong, OutOfType };

// The range the values of a data type are checked against; false for types whose numbers are
// not checked (no numeric range, or UNSIGNED64, whose upper half the 64 signed bits keep as its
// bit pattern).
bool CheckedTypeRange(int32_t dataType, int64_t& low, int64_t& high) {
  low = TypeLowLimit(dataType);
  high = TypeHighLimit(dataType);
  return low < high && dataType != eObjDataTypeUnsigned64;
}

// A hexadecimal text of a signed type up to the type's width is its bit pattern (0xFFFF is -1
// as INTEGER16, as other CiA 311 tools write them). A number outside the type is not cut to it.
eTypedNumber ReadTypedNumber(const char* text, int32_t dataType, int64_t& out) {
  int64_t v = 0;
  bool hex = false;
  switch (ReadNumberText(text, v, dataType == eObjDataTypeUnsigned64, &hex)) {
    case eNumberText::NoNumber: return eTypedNumber::NoNumber;
    case eNumberText::TooLong: return eTypedNumber::TooLong;
    case eNumberText::Number: break;
  }
  int64_t low = 0;
  int64_t high = 0;
  if (CheckedTypeRange(dataType, low, high)) {
    const int32_t size = ObjDataTypeSize(dataType);
    const bool pattern = hex && low < 0 && size >= 1 && size <= 7 && v > high && v < (int64_t{1} << (8 * size));
    if (pattern) v -= int64_t{1} << (8 * size);
    if (v < low || v > high) {
      out = v;
      return eTypedNumber::OutOfType;
    }
  }
  out = v;
  return eTypedNumber::Number;
}

// Reports findings of the lenient readings: the text of a warning without file and line.
using TWarn = std::function<void(const std::string&)>;

std::string Quoted(const char* text) { return std::string("\"") + (text ? text : "") + "\""; }

// Quoted, with texts of more than 40 characters cut, for warnings that quote a value.
std::string QuotedShort(const char* text) {
  const std::string_view s = text ? text : "";
  if (s.size() <= 40) return Quoted(text);
  return "\"" + std::string(s.substr(0, 40)) + "...\" (" + std::to_string(s.size()) + " characters)";
}

std::string TypeRangeText(int32_t dataType) {
  return std::string(ObjDataTypeName(dataType)) + " (" + std::to_string(TypeLowLimit(dataType)) + " to " +
         std::to_string(TypeHighLimit(dataType)) + ")";
}

// The value of a number text for an entry of dataType; a text that is no number, and with a
// warning one that needs more than 64 bits or lies outside the type, gives fallback.
int64_t NumberOr(const char* text, int64_t fallback, int32_t dataType, const char* what, const TWarn& warn) {
  int64_t v = 0;
  switch (ReadTypedNumber(text, dataType, v)) {
    case eTypedNumber::Number: return v;
    case eTypedNumber::NoNumber: return fallback;
    case eTypedNumber::TooLong:
      warn(std::string(what) + " " + QuotedShort(text) + " does not fit 64 bits; read as " + std::to_string(fallback));
      return fallback;
    case eTypedNumber::OutOfType:
      warn(std::string(what) + " " + QuotedShort(text) + " lies outside " + TypeRangeText(dataType) + "; read as " +
           std::to_string(fallback));
      return fallback;
  }
  return fallback;
}

// ---- Element names --------------------------------------------------------------------------
// Files of common CiA 311 tools put namespace prefixes on elements ("q1:parameter"). Elements
// are matched by local name in the CiA 311 namespaces (both versions are in use); an element
// without prefix and without a default namespace in scope counts as one of them.

constexpr std::string_view kCia311Namespaces[] = {"http://www.canopen.org/xml/1.0", "http://www.canopen.org/xml/1.1"};

std::string_view PrefixOf(std::string_view name) {
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

std::string_view LocalNameOf(std::string_view name) {
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The namespace bound to prefix (empty: the default namespace) where element stands; null
// when none is declared.
const char* LookupNamespace(const XMLElement* element, std::string_view prefix) {
  char attribute[80] = "xmlns";
  if (!prefix.empty()) {
    if (prefix.size() > sizeof attribute - 7) return nullptr;
    attribute[5] = ':';
    std::memcpy(attribute + 6, prefix.data(), prefix.size());
    attribute[6 + prefix.size()] = '\0';
  }
  for (const tinyxml2::XMLNode* n = element; n; n = n->Parent()) {
    const XMLElement* e = n->ToElement();
    if (!e) break;
    if (const char* uri = e->Attribute(attribute)) return uri;
  }
  return nullptr;
}

bool IsCia311(const XMLElement* element, std::string_view localName) {
  const std::string_view name = element->Name();
  if (LocalNameOf(name) != localName) return false;
  const std::string_view prefix = PrefixOf(name);
  const char* uri = LookupNamespace(element, prefix);
  if (!uri) return prefix.empty();
  const std::string_view ns = uri;
  if (prefix.empty() && ns.empty()) return true;
  return std::find(std::begin(kCia311Namespaces), std::end(kCia311Namespaces), ns) != std::end(kCia311Namespaces);
}

XMLElement* FirstChild(const XMLElement* parent, std::string_view localName) {
  if (!parent) return nullptr;
  for (const XMLElement* c = parent->FirstChildElement(); c; c = c->NextSiblingElement()) {
    if (IsCia311(c, localName)) return const_cast<XMLElement*>(c);
  }
  return nullptr;
}

XMLElement* NextSibling(const XMLElement* element, std::string_view localName) {
  for (const XMLElement* c = element->NextSiblingElement(); c; c = c->NextSiblingElement()) {
    if (IsCia311(c, localName)) return const_cast<XMLElement*>(c);
  }
  return nullptr;
}

// A name for a new element beside or below element: with element's prefix, if it has one.
std::string NameLike(const XMLElement* element, std::string_view localName) {
  const std::string_view prefix = PrefixOf(element->Name());
  std::string name;
  if (!prefix.empty()) name.append(prefix).append(":");
  return name.append(localName);
}

// CANopen data type of a parameter's simple type element (CiA 311); 0 when the element is none.
int32_t SimpleTypeCode(std::string_view localName) {
  static constexpr std::pair<std::string_view, int32_t> kTypes[] = {
      {"BOOL", eObjDataTypeBoolean},     {"SINT", eObjDataTypeInteger8},     {"INT", eObjDataTypeInteger16},
      {"DINT", eObjDataTypeInteger32},   {"LINT", eObjDataTypeInteger64},    {"USINT", eObjDataTypeUnsigned8},
      {"UINT", eObjDataTypeUnsigned16},  {"UDINT", eObjDataTypeUnsigned32},  {"ULINT", eObjDataTypeUnsigned64},
      {"BYTE", eObjDataTypeUnsigned8},   {"WORD", eObjDataTypeUnsigned16},   {"DWORD", eObjDataTypeUnsigned32},
      {"LWORD", eObjDataTypeUnsigned64}, {"CHAR", eObjDataTypeUnsigned8},    {"REAL", eObjDataTypeReal32},
      {"LREAL", eObjDataTypeReal64},     {"STRING", eObjDataTypeVisibleString},
      {"WSTRING", eObjDataTypeUnicodeString},
  };
  for (const auto& [name, code] : kTypes) {
    if (name == localName) return code;
  }
  return 0;
}

// The attributes of a CANopenObject or CANopenSubObject, read in one pass (null = absent).
struct SObjAttrs {
  const char* Index = nullptr;
  const char* SubIndex = nullptr;
  const char* Name = nullptr;
  const char* PdoMapping = nullptr;
  const char* DataType = nullptr;
  const char* ObjFlags = nullptr;
  const char* UniqueIdRef = nullptr;
  const char* AccessType = nullptr;
  const char* LowLimit = nullptr;
  const char* HighLimit = nullptr;
  const char* DefaultValue = nullptr;
  const char* ActualValue = nullptr;
};

SObjAttrs ReadAttrs(const XMLElement* element) {
  static constexpr std::pair<const char*, const char* SObjAttrs::*> kNames[] = {
      {"index", &SObjAttrs::Index},           {"subIndex", &SObjAttrs::SubIndex},
      {"name", &SObjAttrs::Name},             {"PDOmapping", &SObjAttrs::PdoMapping},
      {"dataType", &SObjAttrs::DataType},     {"objFlags", &SObjAttrs::ObjFlags},
      {"uniqueIDRef", &SObjAttrs::UniqueIdRef}, {"accessType", &SObjAttrs::AccessType},
      {"lowLimit", &SObjAttrs::LowLimit},     {"highLimit", &SObjAttrs::HighLimit},
      {"defaultValue", &SObjAttrs::DefaultValue}, {"actualValue", &SObjAttrs::ActualValue},
  };
  SObjAttrs attrs;
  for (const XMLAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
    for (const auto& [name, member] : kNames) {
      if (std::strcmp(a->Name(), name) == 0) {
        attrs.*member = a->Value();
        break;
      }
    }
  }
  return attrs;
}

const char* Required(const XMLElement* element, const char* value, const char* attribute) {
  if (!value) {
    throw EXddFormat(std::string(element->Name()) + " has no attribute \"" + attribute + "\"", element->GetLineNum());
  }
  return value;
}

// The writer's reading of an index or sub-index: a text that is none is an error.
int32_t ReadIndex(const XMLElement* element, const char* text, const char* attribute, uint32_t max) {
  uint32_t v = 0;
  if (!TryHex32(Required(element, text, attribute), v) || v > max) {
    char range[16];
    std::snprintf(range, sizeof range, "%X", max);
    throw EXddFormat(std::string(element->Name()) + ": " + attribute + " " + Quoted(text) +
                         " is not a hexadecimal number from 0 to " + range,
                     element->GetLineNum());
  }
  return static_cast<int32_t>(v);
}


bool PdoMappingFromText(const char* text) { return text && *text && std::strcmp(text, "no") != 0; }

int32_t ObjFlagsFromText(const char* text) {
  uint32_t v = 0;
  return TryHex32(text, v) ? static_cast<int32_t>(v) : 0;
}

// A pending value from a description: strings are kept as they are, numbers in the entry's format.
void SetPendingValue(SObjEntry& entry, const char* text, const TWarn& warn) {
  entry.NewValueText = text ? text : "";
  if (entry.NewValueText.empty() || entry.DataType == eObjDataTypeVisibleString) return;
  int64_t v = 0;
  // A value that is no number (a REAL written as 1.5, a typo) stays as text and is not pending as a number.
  const eTypedNumber read = ReadTypedNumber(text, entry.DataType, v);
  if (read == eTypedNumber::TooLong) warn("actualValue " + QuotedShort(text) + " does not fit 64 bits");
  if (read != eTypedNumber::Number && read != eTypedNumber::OutOfType) return;
  // One outside the type stays pending as it is: the dictionary refuses to write it, rather
  // than the drive getting its low bytes.
  if (read == eTypedNumber::OutOfType)
    warn("actualValue " + QuotedShort(text) + " lies outside " + TypeRangeText(entry.DataType));
  entry.NewValue = v;
  FormatObjValue(entry.NewValueText, entry.Hex, entry.DataType, v);
}

// The object's own access, limits, default and actual value.
void ApplyAttributeBlock(const SObjAttrs& a, SObjEntry& e, const TWarn& warn) {
  if (a.AccessType) e.Access = AccessFromText(a.AccessType);
  e.LowLimit = TypeLowLimit(e.DataType);
  if (a.LowLimit) {
    e.LowLimit = NumberOr(a.LowLimit, e.LowLimit, e.DataType, "lowLimit", warn);
    e.Hex = Contains0x(a.LowLimit);
  }
  e.HighLimit = TypeHighLimit(e.DataType);
  if (a.HighLimit) {
    e.HighLimit = NumberOr(a.HighLimit, e.HighLimit, e.DataType, "highLimit", warn);
    e.Hex = Contains0x(a.HighLimit);
  }
  e.DefaultValue = e.LowLimit;
  if (a.DefaultValue) {
    e.DefaultValue = NumberOr(a.DefaultValue, e.LowLimit, e.DataType, "defaultValue", warn);
    e.Hex = Contains0x(a.DefaultValue);
  }
  if (a.ActualValue) SetPendingValue(e, a.ActualValue, warn);
}

// The first child element of a parameter that names its data type: a simple type element, or a
// dataTypeIDRef (null when there is none).
const XMLElement* ParameterTypeElement(const XMLElement* parameter) {
  for (const XMLElement* c = parameter->FirstChildElement(); c; c = c->NextSiblingElement()) {
    if (!IsCia311(c, LocalNameOf(c->Name()))) continue;
    const std::string_view local = LocalNameOf(c->Name());
    if (SimpleTypeCode(local) != 0 || local == "dataTypeIDRef") return c;
  }
  return nullptr;
}

const char* AttrOrEmpty(const XMLElement* element, const char* name) {
  const char* v = element ? element->Attribute(name) : nullptr;
  return v ? v : "";
}

std::string EntryValueText(const SObjEntry& entry) {
  if (entry.DataType == eObjDataTypeVisibleString) return entry.ValueText;
  char buf[32];
  if (entry.DataType == eObjDataTypeUnsigned64) {
    std::snprintf(buf, sizeof buf, "%" PRIu64, static_cast<uint64_t>(entry.Value));
  } else {
    std::snprintf(buf, sizeof buf, "%" PRId64, entry.Value);
  }
  return buf;
}

std::string Now(const char* format) {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, format, &local);
  return buf;
}

std::string DescribeXmlError(const XMLDocument& doc) {
  switch (doc.ErrorID()) {
    case tinyxml2::XML_ERROR_EMPTY_DOCUMENT: return "the file holds no XML element";
    case tinyxml2::XML_ERROR_MISMATCHED_ELEMENT: return "not well-formed XML: an end tag does not match its start tag";
    case tinyxml2::XML_ERROR_PARSING_ELEMENT: return "not well-formed XML: an element is malformed or not closed (truncated file?)";
    case tinyxml2::XML_ERROR_PARSING_ATTRIBUTE: return "not well-formed XML: malformed or repeated attribute";
    case tinyxml2::XML_ELEMENT_DEPTH_EXCEEDED: return "elements are nested too deeply";
    case tinyxml2::XML_ERROR_FILE_READ_ERROR: return "the file cannot be read";
    default: return std::string("not well-formed XML (") + doc.ErrorName() + ")";
  }
}

// Writes a document as tinyxml2 does, but with TAB, LF and CR in attribute values as character
// references: an XML reader turns them into spaces otherwise (attribute value normalisation),
// so the text would change on the next read by any other tool.
class CDescriptionPrinter : public tinyxml2::XMLPrinter
{
public:
  explicit CDescriptionPrinter(FILE* file) : XMLPrinter(file, false) {}

  bool VisitEnter(const XMLElement& element, const XMLAttribute* attribute) override {
    const XMLElement* parent = element.Parent() ? element.Parent()->ToElement() : nullptr;
    OpenElement(element.Name(), parent ? CompactMode(*parent) : false);
    for (; attribute; attribute = attribute->Next()) {
      Putc(' ');
      Write(attribute->Name());
      Write("=\"");
      WriteAttributeValue(attribute->Value());
      Putc('"');
    }
    return true;
  }

private:
  void WriteAttributeValue(const char* value) {
    const char* run = value;
    for (const char* p = value;; ++p) {
      const char* reference = nullptr;
      switch (*p) {
        case '&': reference = "&amp;"; break;
        case '<': reference = "&lt;"; break;
        case '>': reference = "&gt;"; break;
        case '"': reference = "&quot;"; break;
        case '\'': reference = "&apos;"; break;
        case '\t': reference = "&#9;"; break;
        case '\n': reference = "&#10;"; break;
        case '\r': reference = "&#13;"; break;
        default: break;
      }
      if (!reference && *p != '\0') continue;
      if (p > run) Write(run, static_cast<size_t>(p - run));
      if (!reference) return;
      Write(reference);
      run = p + 1;
    }
  }
};

}  // namespace

bool IsObjNumberText(const std::string& text, int32_t dataType) {
  int64_t v = 0;
  const eTypedNumber read = ReadTypedNumber(text.c_str(), dataType, v);
  return read == eTypedNumber::Number || read == eTypedNumber::OutOfType;
}

// Parameters of the parameterList by uniqueID, in document order. Parse takes each parameter at
// most once (a second reference to the same uniqueID finds nothing); Write always finds the first.
class TXDDParser::CParameterIndex
{
public:
  explicit CParameterIndex(XMLElement* list) : List(list) {}

  XMLElement* Take(const char* id) {
    SSlot* slot = Find(id);
    return slot && slot->Next < slot->Params.size() ? slot->Params[slot->Next++] : nullptr;
  }

  XMLElement* First(const char* id) {
    SSlot* slot = Find(id);
    return slot ? slot->Params.front() : nullptr;
  }

private:
  struct SSlot {
    std::vector<XMLElement*> Params;
    size_t Next = 0;
  };

  SSlot* Find(const char* id) {
    if (!Built) {
      Built = true;
      for (XMLElement* p = FirstChild(List, "parameter"); p; p = NextSibling(p, "parameter")) {
        ById[AttrOrEmpty(p, "uniqueID")].Params.push_back(p);
      }
    }
    auto it = ById.find(id);
    return it == ById.end() ? nullptr : &it->second;
  }

  XMLElement* List;
  bool Built = false;
  // Keys point into the document, which outlives the index.
  std::unordered_map<std::string_view, SSlot> ById;
};

// The CANopen data type of each type of the dataTypeList, by uniqueID, built on first use: a
// scan of the list per object made large descriptions take minutes. The first type of an id
// decides, also when it names no simple type.
class TXDDParser::CDataTypeIndex
{
public:
  explicit CDataTypeIndex(const XMLElement* list) : List(list) {}

  int32_t Find(const char* id) {
    if (!Built) {
      Built = true;
      for (const XMLElement* t = List ? List->FirstChildElement() : nullptr; t; t = t->NextSiblingElement()) {
        if (const char* typeId = t->Attribute("uniqueID")) ById.emplace(typeId, SimpleTypeOf(t));
      }
    }
    const auto it = ById.find(id);
    return it == ById.end() ? 0 : it->second;
  }

private:
  static int32_t SimpleTypeOf(const XMLElement* type) {
    for (const XMLElement* c = type->FirstChildElement(); c; c = c->NextSiblingElement()) {
      if (!IsCia311(c, LocalNameOf(c->Name()))) continue;
      if (const int32_t code = SimpleTypeCode(LocalNameOf(c->Name()))) return code;
    }
    return 0;
  }

  const XMLElement* List;
  bool Built = false;
  // Keys point into the document, which outlives the index.
  std::unordered_map<std::string_view, int32_t> ById;
};

TXDDParser::TXDDParser() = default;

TXDDParser::~TXDDParser() = default;

int32_t TXDDParser::HexTextToInt(std::string_view text) {
  const std::string copy(text);
  uint32_t v = 0;
  return TryHex32(copy.c_str(), v) ? static_cast<int32_t>(v) : 0;
}

void TXDDParser::Warn(const XMLElement* element, const std::string& finding) {
  std::string text = FileName;
  if (element && element->GetLineNum() > 0) text.append(":").append(std::to_string(element->GetLineNum()));
  WarningTexts.push_back(text.append(": ").append(finding));
}

bool TXDDParser::ReadIndexOrSkip(const XMLElement* element, const char* text, const char* attribute, uint32_t max,
                                 int32_t& value) {
  if (!text) {
    Warn(element, std::string(element->Name()) + " has no attribute \"" + attribute + "\"; left out");
    return false;
  }
  uint32_t v = 0;
  if (!TryHex32(text, v) || v > max) {
    char range[16];
    std::snprintf(range, sizeof range, "%X", max);
    Warn(element, std::string(element->Name()) + ": " + attribute + " " + Quoted(text) +
                      " is not a hexadecimal number from 0 to " + range + "; left out");
    return false;
  }
  value = static_cast<int32_t>(v);
  return true;
}

int32_t TXDDParser::ReadDataType(const XMLElement* element, const char* text) {
  uint32_t v = 0;
  if (!TryHex32(text, v) || v > INT32_MAX) {
    Warn(element, std::string(element->Name()) + ": data type " + Quoted(text) + " is not a hexadecimal number; read as 0");
    return 0;
  }
  const auto code = static_cast<int32_t>(v);
  if (!IsKnownObjDataType(code)) {
    Warn(element, std::string(element->Name()) + ": unknown data type " + Quoted(text) + "; read with size 0");
  }
  return code;
}

const char* TXDDParser::NameOrEmpty(const XMLElement* element, const char* name) {
  if (name) return name;
  Warn(element, std::string(element->Name()) + " has no attribute \"name\"");
  return "";
}

bool TXDDParser::Fail(std::string reason, int line) {
  ErrorText = FileName;
  if (line > 0) ErrorText.append(":").append(std::to_string(line));
  ErrorText.append(": ").append(reason);
  return false;
}

void TXDDParser::CloseDocument() {
  Document.reset();
  ContainerNode = nullptr;
  ObjectListNode = nullptr;
  ParameterListNode = nullptr;
}

bool TXDDParser::Load(const std::string& fileName) {
  CloseDocument();
  FileName = fileName;
  std::string text;
  std::string error;
  try {
    if (!platform::ReadPlainFile(fileName, MaxFileSize, text, error)) return Fail(error);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return ParseDocument(text);
}

bool TXDDParser::LoadText(std::string_view xml, const std::string& sourceName) {
  CloseDocument();
  FileName = sourceName;
  if (xml.size() > MaxFileSize) return Fail("file too large");
  return ParseDocument(xml);
}

bool TXDDParser::ParseDocument(std::string_view xml) {
  if (const int line = platform::FindCrowdedXmlElement(xml, MaxAttributesPerElement)) {
    return Fail("an element has more than " + std::to_string(MaxAttributesPerElement) + " attributes", line);
  }
  try {
    auto doc = std::make_unique<XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc->Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
      return Fail(DescribeXmlError(*doc), doc->ErrorLineNum());
    }
    Document = std::move(doc);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return FindNodes();
}

bool TXDDParser::FindNodes() {
  XMLElement* root = Document->RootElement();
  if (!root || !IsCia311(root, kContainer)) {
    const std::string found = root ? root->Name() : "none";
    const int line = root ? root->GetLineNum() : 0;
    CloseDocument();
    return Fail("not a device description: root element is " + found + ", not " + kContainer, line);
  }
  // Walks a path of first child elements; names the element that is missing.
  const auto walk = [this](XMLElement* from, std::initializer_list<const char*> path,
                           const char* what) -> XMLElement* {
    for (const char* name : path) {
      XMLElement* next = FirstChild(from, name);
      if (!next) {
        Fail(std::string(what) + ": element " + name + " is missing in " + from->Name(), from->GetLineNum());
        return nullptr;
      }
      from = next;
    }
    return from;
  };
  XMLElement* deviceProfile = FirstChild(root, kProfile);
  XMLElement* networkProfile = deviceProfile ? NextSibling(deviceProfile, kProfile) : nullptr;
  if (!networkProfile) {
    const int line = root->GetLineNum();
    CloseDocument();
    return Fail(std::string("the container needs two ") + kProfile +
                    " elements (device profile, then communication network profile)",
                line);
  }
  XMLElement* parameters = walk(deviceProfile, {kProfileBody, "ApplicationProcess", "parameterList"}, "device profile");
  XMLElement* objects =
      parameters ? walk(networkProfile, {kProfileBody, "ApplicationLayers", "CANopenObjectList"}, "communication network profile")
                 : nullptr;
  if (!objects) {
    CloseDocument();
    return false;
  }
  ContainerNode = root;
  ParameterListNode = parameters;
  ObjectListNode = objects;
  return true;
}

bool TXDDParser::Parse(const std::string& fileName, std::vector<SObjEntry*>& entries) {
  ErrorText.clear();
  WarningTexts.clear();
  if (!Load(fileName)) return false;
  const bool ok = ReadObjects(entries);
  CloseDocument();
  return ok;
}

bool TXDDParser::ParseText(std::string_view xml, const std::string& sourceName, std::vector<SObjEntry*>& entries) {
  ErrorText.clear();
  WarningTexts.clear();
  if (!LoadText(xml, sourceName)) return false;
  const bool ok = ReadObjects(entries);
  CloseDocument();
  return ok;
}

bool TXDDParser::ReadObjects(std::vector<SObjEntry*>& entries) {
  // Built aside and handed over only when the whole description was read. What is wrong in a
  // single object is read with its defaults and reported as a warning; an object or sub-object
  // without a usable index of its own is left out, and that is warned too.
  std::vector<std::unique_ptr<SObjEntry>> made;
  try {
    CParameterIndex parameters(ParameterListNode);
    CDataTypeIndex types(FirstChild(ParameterListNode->Parent()->ToElement(), "dataTypeList"));
    // Where each index was first given: a second object of one index is left out, so that every
    // index names one object (and a bad number never becomes object 0000 or sub-index 0).
    std::unordered_map<int32_t, int> indexLines;
    for (XMLElement* o = FirstChild(ObjectListNode, "CANopenObject"); o; o = NextSibling(o, "CANopenObject")) {
      const SObjAttrs a = ReadAttrs(o);
      int32_t index = 0;
      if (!ReadIndexOrSkip(o, a.Index, "index", 0xFFFF, index)) continue;
      if (const auto [at, first] = indexLines.emplace(index, o->GetLineNum()); !first) {
        Warn(o, std::string(o->Name()) + ": index " + Quoted(a.Index) + " was given before (line " +
                    std::to_string(at->second) + "); left out");
        continue;
      }
      auto owned = std::make_unique<SObjEntry>();
      SObjEntry& e = *owned;
      e.Index = index;
      e.ObjectName = NameOrEmpty(o, a.Name);
      e.Name = e.ObjectName;
      if (a.PdoMapping) e.PdoMapping = PdoMappingFromText(a.PdoMapping);
      if (a.DataType) e.DataType = ReadDataType(o, a.DataType);
      e.Size = ObjDataTypeSize(e.DataType);
      if (a.ObjFlags) e.ObjFlags = ObjFlagsFromText(a.ObjFlags);
      // A reference to a parameter replaces the object's own values, even when it finds nothing.
      if (a.UniqueIdRef && *a.UniqueIdRef) {
        ResolveParameter(parameters, types, a.UniqueIdRef, e, o, !a.DataType);
      } else {
        ApplyAttributeBlock(a, e,
                            [&](const std::string& finding) { Warn(o, std::string(o->Name()) + ": " + finding); });
      }
      made.push_back(std::move(owned));

      std::unordered_map<int32_t, int> subIndexLines;
      for (XMLElement* s = FirstChild(o, "CANopenSubObject"); s; s = NextSibling(s, "CANopenSubObject")) {
        const SObjAttrs sa = ReadAttrs(s);
        int32_t subIndex = 0;
        if (!ReadIndexOrSkip(s, sa.SubIndex, "subIndex", 0xFF, subIndex)) continue;
        if (const auto [at, first] = subIndexLines.emplace(subIndex, s->GetLineNum()); !first) {
          Warn(s, std::string(s->Name()) + ": subIndex " + Quoted(sa.SubIndex) + " was given before (line " +
                      std::to_string(at->second) + "); left out");
          continue;
        }
        std::unique_ptr<SObjEntry> sub;
        // Sub-index 0 has no entry of its own: it describes the object's entry.
        SObjEntry& t = subIndex == 0 ? e : *(sub = std::make_unique<SObjEntry>());
        t.ObjectName = e.ObjectName;
        t.Index = e.Index;
        t.SubIndex = subIndex;
        t.Name = NameOrEmpty(s, sa.Name);
        t.PdoMapping = PdoMappingFromText(sa.PdoMapping);
        const bool typeFromParameter = !sa.DataType && sa.UniqueIdRef && *sa.UniqueIdRef;
        if (sa.DataType) {
          t.DataType = ReadDataType(s, sa.DataType);
        } else {
          t.DataType = 0;
          if (!typeFromParameter) Warn(s, std::string(s->Name()) + " has no attribute \"dataType\"");
        }
        t.Size = ObjDataTypeSize(t.DataType);
        if (sa.ObjFlags) t.ObjFlags = ObjFlagsFromText(sa.ObjFlags);
        if (t.ObjFlags == 0 && e.ObjFlags != 0) t.ObjFlags = e.ObjFlags;
        if (sa.UniqueIdRef && *sa.UniqueIdRef) {
          ResolveParameter(parameters, types, sa.UniqueIdRef, t, s, typeFromParameter);
        } else {
          ApplyAttributeBlock(sa, t,
                              [&](const std::string& finding) { Warn(s, std::string(s->Name()) + ": " + finding); });
        }
        if (sub) {
          e.SubEntries.push_back(sub.get());
          made.push_back(std::move(sub));
        }
      }
    }
  } catch (const EXddFormat& e) {
    return Fail(e.what(), e.Line);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  entries.reserve(entries.size() + made.size());
  for (auto& entry : made) entries.push_back(entry.release());
  return true;
}

int32_t TXDDParser::ParameterDataType(CDataTypeIndex& types, const XMLElement* parameter) {
  const XMLElement* type = ParameterTypeElement(parameter);
  if (!type) return 0;
  const std::string_view local = LocalNameOf(type->Name());
  if (const int32_t code = SimpleTypeCode(local)) return code;
  // A type of the dataTypeList: the simple type element of the type it names, if it has one.
  const char* ref = type->Attribute("uniqueIDRef");
  return ref ? types.Find(ref) : 0;
}

bool TXDDParser::ResolveParameter(CParameterIndex& parameters, CDataTypeIndex& types, const char* uniqueIdRef,
                                  SObjEntry& e, const XMLElement* owner, bool typeFromParameter) {
  if (!uniqueIdRef || !*uniqueIdRef) return false;
  XMLElement* p = parameters.Take(uniqueIdRef);
  if (!p) {
    Warn(owner, std::string(owner->Name()) + ": uniqueIDRef " + Quoted(uniqueIdRef) +
                    " names no parameter (or one that an earlier object took)" +
                    (typeFromParameter ? "; no data type" : ""));
    return false;
  }
  // Without a "dataType" of its own the object has the parameter's type: the limits, the digit
  // count and the value texts below depend on it.
  if (typeFromParameter) {
    if (const int32_t code = ParameterDataType(types, p)) {
      e.DataType = code;
      e.Size = ObjDataTypeSize(code);
    } else {
      Warn(owner, std::string(owner->Name()) + ": neither it nor parameter " + Quoted(uniqueIdRef) +
                      " gives a data type");
    }
  }

  // Findings in the parameter's values, at the line of the element that gives them.
  const auto warnAt = [&](const XMLElement* at) {
    return [this, at, owner, uniqueIdRef](const std::string& finding) {
      Warn(at, std::string(owner->Name()) + ": parameter " + Quoted(uniqueIdRef) + ": " + finding);
    };
  };
  e.Access = AccessFromText(AttrOrEmpty(p, "access"));
  const char* defText = "";
  if (const XMLElement* def = FirstChild(p, "defaultValue")) {
    defText = AttrOrEmpty(def, "value");
    e.DefaultValue = NumberOr(defText, 0, e.DataType, "defaultValue", warnAt(def));
    e.Hex = Contains0x(defText);
  }
  if (const XMLElement* allowed = FirstChild(p, "allowedValues")) {
    const XMLElement* range = FirstChild(allowed, "range");
    const XMLElement* minValue = FirstChild(range, "minValue");
    const XMLElement* maxValue = FirstChild(range, "maxValue");
    // Without a given bound its text is the type limit in decimal, which never reads as hex.
    e.LowLimit = TypeLowLimit(e.DataType);
    const char* lowText = "";
    if (minValue) {
      lowText = AttrOrEmpty(minValue, "value");
      e.LowLimit = NumberOr(lowText, e.LowLimit, e.DataType, "minValue", warnAt(minValue));
    }
    if (!*defText) e.Hex = Contains0x(lowText);
    e.HighLimit = TypeHighLimit(e.DataType);
    const char* highText = "";
    if (maxValue) {
      highText = AttrOrEmpty(maxValue, "value");
      e.HighLimit = NumberOr(highText, e.HighLimit, e.DataType, "maxValue", warnAt(maxValue));
    }
    // A bound that was not given stands for its decimal type limit, which is not empty.
    if (!*defText && minValue && !*lowText) e.Hex = Contains0x(highText);
    for (const XMLElement* v = FirstChild(allowed, "value"); v; v = NextSibling(v, "value")) {
      const char* valText = AttrOrEmpty(v, "value");
      int64_t value = 0;
      // An enumerated value that the type cannot hold is left out as one that is no number.
      if (!*valText) continue;
      const eTypedNumber read = ReadTypedNumber(valText, e.DataType, value);
      if (read == eTypedNumber::TooLong || read == eTypedNumber::OutOfType) {
        const std::string why =
            read == eTypedNumber::TooLong ? " does not fit 64 bits" : " lies outside " + TypeRangeText(e.DataType);
        warnAt(v)("value " + QuotedShort(valText) + why + "; left out");
      }
      if (read != eTypedNumber::Number) continue;
      const XMLElement* label = FirstChild(v, "label");
      std::string text(Trim(label && label->GetText() ? label->GetText() : ""));
      if (text.empty()) text = e.Hex ? FormatObjValue(true, e.DataType, value) : std::to_string(value);
      e.AllowedValues.push_back({value, std::move(text)});
    }
  }
  if (const XMLElement* actual = FirstChild(p, kActualValue))
    SetPendingValue(e, AttrOrEmpty(actual, "value"), warnAt(actual));
  e.UniqueIdRef = uniqueIdRef;
  return true;
}

bool TXDDParser::Write(const std::vector<SObjEntry*>& entries, const std::string& outFile,
                       const std::string& templateFile) {
  ErrorText.clear();
  WarningTexts.clear();
  if (!Load(templateFile)) return false;
  bool ok = false;
  try {
    ok = WriteValues(entries) && StampFileInfo(outFile) && Save(outFile);
  } catch (const EXddFormat& e) {
    ok = Fail(e.what(), e.Line);
  } catch (const std::exception& e) {
    ok = Fail(e.what());
  }
  CloseDocument();
  return ok;
}

bool TXDDParser::WriteValues(const std::vector<SObjEntry*>& entries) {
  CParameterIndex parameters(ParameterListNode);
  const auto write = [&](XMLElement* node, int32_t index, int32_t subIndex) {
    const int32_t key = ObjEntryKey(index, subIndex);
    const auto it = std::lower_bound(entries.begin(), entries.end(), key,
                                     [](const SObjEntry* e, int32_t k) { return ObjEntryKey(*e) < k; });
    if (it == entries.end() || ObjEntryKey(**it) != key) return;
    const SObjEntry& entry = **it;
    const std::string text = EntryValueText(entry);
    if (entry.UniqueIdRef.empty()) {
      node->SetAttribute(kActualValue, text.c_str());
      return;
    }
    XMLElement* p = parameters.First(entry.UniqueIdRef.c_str());
    if (!p) return;
    XMLElement* actual = FirstChild(p, kActualValue);
    if (!actual) {
      // Placed where the parameter's content model wants it, whatever the indentation of the
      // template: after labels, data type and denotation, before the default and allowed values.
      static constexpr const char* kAfter[] = {"defaultValue", "substituteValue", "allowedValues", "unit", "property"};
      XMLElement* before = nullptr;
      for (XMLElement* c = p->FirstChildElement(); c && !before; c = c->NextSiblingElement()) {
        for (const char* name : kAfter) {
          if (IsCia311(c, name)) before = c;
        }
      }
      // With the parameter's prefix: a template written by another tool keeps its form.
      actual = Document->NewElement(NameLike(p, kActualValue).c_str());
      if (!before) {
        p->InsertEndChild(actual);
      } else if (before->PreviousSibling()) {
        p->InsertAfterChild(before->PreviousSibling(), actual);
      } else {
        p->InsertFirstChild(actual);
      }
    }
    actual->SetAttribute("value", text.c_str());
  };

  for (XMLElement* o = FirstChild(ObjectListNode, "CANopenObject"); o; o = NextSibling(o, "CANopenObject")) {
    const int32_t index = ReadIndex(o, o->Attribute("index"), "index", 0xFFFF);
    XMLElement* s = FirstChild(o, "CANopenSubObject");
    if (!s) {
      write(o, index, 0);
      continue;
    }
    for (; s; s = NextSibling(s, "CANopenSubObject")) {
      write(s, index, ReadIndex(s, s->Attribute("subIndex"), "subIndex", 0xFF));
    }
  }
  return true;
}

bool TXDDParser::StampFileInfo(const std::string& outFile) {
  // The file being replaced keeps its creation fields and counts its version on. A file there
  // that is no readable description is replaced as if it were new.
  std::string creator = kModifiedBy;
  std::string creationDate;
  std::string creationTime;
  int64_t version = 1;
  std::error_code ec;
  if (std::filesystem::exists(outFile, ec)) {
    XMLDocument previous(true, tinyxml2::COLLAPSE_WHITESPACE);
    std::string text;
    std::string error;
    const XMLElement* body = nullptr;
    if (platform::ReadPlainFile(outFile, MaxFileSize, text, error) &&
        platform::FindCrowdedXmlElement(text, MaxAttributesPerElement) == 0 &&
        previous.Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS && previous.RootElement() &&
        IsCia311(previous.RootElement(), kContainer)) {
      body = FirstChild(FirstChild(previous.RootElement(), kProfile), kProfileBody);
    }
    if (body) {
      if (const char* v = body->Attribute("fileCreator")) creator = v;
      if (const char* v = body->Attribute("fileCreationDate")) creationDate = v;
      if (const char* v = body->Attribute("fileCreationTime")) creationTime = v;
      int64_t previousVersion = 0;
      if (TryNumber(body->Attribute("fileVersion"), previousVersion) && previousVersion >= 0 &&
          previousVersion < INT32_MAX) {
        version = previousVersion + 1;
      }
    }
  }
  const std::string fileName = std::filesystem::path(outFile).filename().string();
  char versionText[32];
  std::snprintf(versionText, sizeof versionText, "0x%02" PRIX64, static_cast<uint64_t>(version));

  for (XMLElement* profile = FirstChild(ContainerNode, kProfile); profile; profile = NextSibling(profile, kProfile)) {
    XMLElement* body = FirstChild(profile, kProfileBody);
    if (!body) throw EXddFormat(std::string(kProfile) + " has no " + kProfileBody, profile->GetLineNum());
    body->SetAttribute("fileName", fileName.c_str());
    body->SetAttribute("fileCreator", creator.c_str());
    body->SetAttribute("fileCreationDate", creationDate.empty() ? Now("%Y-%m-%d").c_str() : creationDate.c_str());
    body->SetAttribute("fileCreationTime", creationTime.empty() ? Now("%H:%M:%S").c_str() : creationTime.c_str());
    body->SetAttribute("fileModificationDate", Now("%Y-%m-%d").c_str());
    body->SetAttribute("fileModificationTime", Now("%H:%M:%S").c_str());
    body->SetAttribute("fileModifiedBy", kModifiedBy);
    body->SetAttribute("fileVersion", versionText);
  }
  return true;
}

bool TXDDParser::Save(const std::string& outFile) {
  namespace fs = std::filesystem;
  FileName = outFile;  // errors from here on are about the file being written
  // Written beside the target and renamed over it, so an interrupted save leaves the old file.
  const fs::path target(outFile);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string temp = (folder / std::string(".").append(target.filename().string()).append(".XXXXXX")).string();
  const int fd = mkstemp(temp.data());
  if (fd < 0) throw EXddFormat(std::string("cannot write: ") + std::strerror(errno), 0);
  struct stat st{};
  fchmod(fd, ::stat(outFile.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
  int error = 0;
  FILE* fp = fdopen(fd, "wb");
  if (!fp) {
    error = errno;
    ::close(fd);
  } else {
    CDescriptionPrinter printer(fp);
    Document->Print(&printer);
    if (Document->Error() || std::ferror(fp) || std::fflush(fp) != 0 || fsync(fileno(fp)) != 0) {
      error = errno ? errno : EIO;
    }
    if (std::fclose(fp) != 0 && !error) error = errno;
  }
  if (!error && std::rename(temp.c_str(), outFile.c_str()) == 0) return true;
  if (!error) error = errno;
  ::unlink(temp.c_str());
  throw EXddFormat(std::string("cannot write: ") + std::strerror(error), 0);
}

void FormatObjValue(std::string& out, bool hex, int32_t dataType, int64_t value) {
  char buf[40];
  if (hex) {
    const int digits = ObjDataTypeHexDigits(dataType);
    if (ObjDataTypeSize(dataType) > 4) {
      std::snprintf(buf, sizeof buf, "0x%0*" PRIX64, digits, static_cast<uint64_t>(value));
    } else {
      std::snprintf(buf, sizeof buf, "0x%0*" PRIX32, digits, static_cast<uint32_t>(value));
    }
  } else {
    switch (dataType) {
      case eObjDataTypeInteger8: value = static_cast<int8_t>(value); break;
      case eObjDataTypeInteger16: value = static_cast<int16_t>(value); break;
      case eObjDataTypeInteger32: value = static_cast<int32_t>(value); break;
      default: break;
    }
    if (dataType == eObjDataTypeUnsigned64) {
      std::snprintf(buf, sizeof buf, "%" PRIu64, static_cast<uint64_t>(value));
    } else {
      std::snprintf(buf, sizeof buf, "%" PRId64, value);
    }
  }
  out = buf;
}

std::string FormatObjValue(bool hex, int32_t dataType, int64_t value) {
  std::string text;
  FormatObjValue(text, hex, dataType, value);
  return text;
}

uint16_t AccessFromText(std::string_view text) {
  static constexpr std::pair<std::string_view, uint16_t> kAccess[] = {
      {"ro", eObjAccessRead},
      {"read", eObjAccessRead},
      {"const", eObjAccessRead | eObjAccessConst},
      {"wo", eObjAccessWrite},
      {"write", eObjAccessWrite},
      {"rw", eObjAccessRead | eObjAccessWrite},
      {"readWrite", eObjAccessRead | eObjAccessWrite},
      {"readWriteInput", eObjAccessRead | eObjAccessWrite | eObjAccessInput},
      {"rww", eObjAccessRead | eObjAccessWrite | eObjAccessInput},
      {"readWriteOutput", eObjAccessRead | eObjAccessWrite | eObjAccessOutput},
      {"rwr", eObjAccessRead | eObjAccessWrite | eObjAccessOutput},
  };
  for (const auto& [name, bits] : kAccess) {
    if (text == name) return bits;
  }
  return 0;
}
