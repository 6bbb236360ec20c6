#pragma once
// What the main program knows of an interface or protocol library without loading it:
// "Interface.xml" in the interface plug-in folder, "Protocol.xml" in the protocol one.
// The node's name is the library name. Read once per construction; never written.

#include <cstdint>
#include <string>
#include <vector>

#include "CNode.h"

class CNodeInterface : public CNode
{
public:
  CNodeInterface();
  // Reads the library's element of "Interface.xml"; a missing file throws.
  explicit CNodeInterface(const std::string& library);
  CNodeInterface(const std::string& library, const std::string& fileName);
  CNodeInterface(const CNodeInterface& other);
  CNodeInterface& operator=(const CNodeInterface& other);

  void SetSubclassProperty(const std::string& name, const std::string& value) override;
  void Assign(const CNode* other) override;

  void GetDefScanRange(int32_t& start, int32_t& end) const;
  bool IsVirtual() const { return Virtual; }

  static std::string FileName();

private:
  int32_t DefScanStart = 0;
  int32_t DefScanEnd = 0;
  bool Virtual = false;
};

class CNodeProtocol : public CNode
{
public:
  CNodeProtocol();
  // Reads the library's element of "Protocol.xml"; a missing file or a bad number throws.
  explicit CNodeProtocol(const std::string& library);
  CNodeProtocol(const std::string& library, const std::string& fileName);
  CNodeProtocol(const CNodeProtocol& other);
  CNodeProtocol& operator=(const CNodeProtocol& other);

  void SetSubclassProperty(const std::string& name, const std::string& value) override;
  void Assign(const CNode* other) override;

  const std::vector<int32_t>& GetBaudrates() const { return Baudrates; }
  int32_t GetDefBaudrate() const { return DefBaudrate; }
  int32_t GetScanMin() const { return ScanMin; }
  int32_t GetScanMax() const { return ScanMax; }
  bool HasNetworkSupport() const { return NetworkSupport > 0; }
  bool SupportsInterface(const std::string& library) const;
  // The same library: descriptions are read from one file per folder.
  bool operator==(const CNodeProtocol& other) const { return GetName() == other.GetName(); }

  static std::string FileName();

private:
  std::vector<int32_t> Baudrates;
  int32_t DefBaudrate = 0;
  int32_t ScanMin = -1;
  int32_t ScanMax = -1;
  int32_t NetworkSupport = 0;
  std::vector<std::string> Interfaces;
};
