// CiA 311 XDD/XDC reader and XDC writer over tinyxml2 (which processes no DTD or external entity).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "IXddParser.h"
#include "SObjEntry.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

class __attribute__((visibility("default"))) TXDDParser : public IXddParser
{
public:
  // Larger files are refused before they are read: descriptions are a few megabytes at most.
  static constexpr uint64_t MaxFileSize = 64ull * 1024 * 1024;
  // An element with more attributes is refused before the XML is parsed (CiA 311 elements
  // have a dozen or so): the XML library's time grows with the square of their number.
  static constexpr size_t MaxAttributesPerElement = 64;

  TXDDParser();
  ~TXDDParser() override;
  TXDDParser(const TXDDParser&) = delete;
  TXDDParser& operator=(const TXDDParser&) = delete;

  bool Parse(const std::string& fileName, std::vector<SObjEntry*>& entries) override;
  bool Write(const std::vector<SObjEntry*>& entries, const std::string& outFile,
             const std::string& templateFile) override;
  const std::string& LastError() const override { return ErrorText; }
  const std::vector<std::string>& Warnings() const override { return WarningTexts; }

  // Parse of a description held in memory; sourceName stands for the file in error texts.
  bool ParseText(std::string_view xml, const std::string& sourceName, std::vector<SObjEntry*>& entries);

  // Reads a hexadecimal text with or without a "0x"/"0X" prefix; 0 when it is not one.
  static int32_t HexTextToInt(std::string_view text);

private:
  class CParameterIndex;
  class CDataTypeIndex;

  bool Load(const std::string& fileName);
  bool LoadText(std::string_view xml, const std::string& sourceName);
  bool ParseDocument(std::string_view xml);
  bool FindNodes();
  void CloseDocument();
  bool ReadObjects(std::vector<SObjEntry*>& entries);
  // owner: the object or sub-object that refers; typeFromParameter: it has no "dataType" of its
  // own and takes the parameter's.
  bool ResolveParameter(CParameterIndex& parameters, CDataTypeIndex& types, const char* uniqueIdRef,
                        SObjEntry& entry, const tinyxml2::XMLElement* owner, bool typeFromParameter);
  // The CANopen data type that a parameter's type element names; 0 when it names none.
  int32_t ParameterDataType(CDataTypeIndex& types, const tinyxml2::XMLElement* parameter);
  // Lenient readings of one object's attributes: a finding becomes a warning and the
  // attribute's default is read.
  // An index or sub-index that is missing or no hexadecimal number up to max is no object: false,
  // with a warning that it is left out.
  bool ReadIndexOrSkip(const tinyxml2::XMLElement* element, const char* text, const char* attribute, uint32_t max,
                       int32_t& value);
  int32_t ReadDataType(const tinyxml2::XMLElement* element, const char* text);
  const char* NameOrEmpty(const tinyxml2::XMLElement* element, const char* name);
  void Warn(const tinyxml2::XMLElement* element, const std::string& finding);
  bool WriteValues(const std::vector<SObjEntry*>& entries);
  bool StampFileInfo(const std::string& outFile);
  bool Save(const std::string& outFile);
  bool Fail(std::string reason, int line = 0);

  // The document of the last load; released when Parse or Write finish.
  std::unique_ptr<tinyxml2::XMLDocument> Document;
  // Elements of Document (borrowed); null whenever Document is.
  tinyxml2::XMLElement* ContainerNode = nullptr;
  tinyxml2::XMLElement* ObjectListNode = nullptr;
  tinyxml2::XMLElement* ParameterListNode = nullptr;
  std::string FileName;  // the file of the last load, for error texts
  std::string ErrorText;
  std::vector<std::string> WarningTexts;
};

// Text form of an entry's numeric value: "0x" and upper-case digits padded to the type's width
// when hex is set, otherwise decimal in the type's signedness.
void FormatObjValue(std::string& out, bool hex, int32_t dataType, int64_t value);
std::string FormatObjValue(bool hex, int32_t dataType, int64_t value);

// eObjAccess bits of a CiA 311 access text ("ro", "rw", "readWriteInput", ...); 0 when unknown.
uint16_t AccessFromText(std::string_view text);
