#pragma once
// The network connection profiles in ConnectionProfiles.xml: one element per profile, named
// after the interface library it belongs to, under a top-level "Connections" element. Every
// operation reads the file afresh; StoreNetPort rewrites it whole.
//
// Besides NetId, Name and NetPort a profile may carry the attributes that reaching the target
// without a local ADS router needs: "IpAddress" (the target's numeric IP address), "TcpPort"
// (AMS/TCP port, 48898 when absent) and "LocalNetId" (our AMS Net ID in the target's route,
// this PC's address followed by ".1.1" when absent). Files without them still read.
//
// The file is never written through a link, nor is a link replaced by a plain file: a write
// where a link stands is refused (GetLastError).

#include <cstdint>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
}

struct SConnectionProfile {
  std::string InterfaceName;
  std::string NetId;
  std::string Name;
  int32_t NetPort = 0;
  std::string IpAddress;
  int32_t TcpPort = 0;  // 0: not given
  std::string LocalNetId;
};

// A network connection type: one child of Interface.xml's root that has a "NetId" child.
struct SNetType {
  std::string Interface;    // the element's name: the interface library
  std::string DispName;     // shown as the connection type
  std::string Description;  // the type's hint
  std::string NetId;        // caption of the address field
};

class CConnectionProfiles {
 public:
  explicit CConnectionProfiles(const std::string& interfaceName);

  // The whole file; false (text untouched) when it does not exist or does not open.
  bool LoadProfileDocument(std::string& text) const;
  // Appends the profiles of every interface, in document order. Left out, with one line each in
  // faults: a profile whose NetPort is no 32-bit number, and every profile of an interface that
  // shares its positive NetPort with another one of that interface.
  void ReadConnectionProfiles(std::vector<SConnectionProfile>& profiles,
                              std::vector<std::string>* faults = nullptr) const;
  // Appends the profiles of this interface, in document order, left out as above.
  void ReadInterfaceProfiles(std::vector<SConnectionProfile>& profiles,
                             std::vector<std::string>* faults = nullptr) const;
  // True when a profile of the file has that Name, also one left out of the lists above: a second
  // profile of that name would be the one an edit or removal by name never reaches.
  bool HasProfileName(const std::string& name) const;
  // The port number of this interface's profile with that NetId; a profile without one gets the
  // next free number, stored in the file. 0 when no number can be stored.
  int GetNetPort(const std::string& netId) const;
  // Writes the number into this interface's first profile with that NetId and a NetPort
  // element; true when the file was rewritten.
  bool StoreNetPort(const std::string& netId, int port) const;

  const std::string& GetFilePath() const { return m_FilePath; }
  // Why the last write failed (the file unreadable or a link, the system's reason); empty after success.
  const std::string& GetLastError() const { return m_LastError; }

  // The main program's writing side. Each reads, changes and writes the whole file (temporary
  // file and rename); false, the file unchanged, when it cannot be read as a profile file or
  // cannot be written. Nodes this side does not know survive a rewrite.
  //
  // oldName empty: appends the profile (a missing file is created, the folder is not).
  // Otherwise updates the first profile whose Name is oldName: element name, NetId, Name, and
  // a stored NetPort negated, so the network library gives the edited connection a new number.
  bool WriteProfile(const std::string& oldName, const SConnectionProfile& profile) const;
  // Removes the first profile with that Name.
  bool DeleteProfile(const std::string& name) const;

  // Interface.xml of the interface plug-in folder, and the network connection types in it.
  bool LoadInterfaceFile(const std::string& path);
  std::vector<std::string> GetNetInterfaces() const;
  SNetType GetNetType(const std::string& interfaceName) const;

 private:
  void InitFilePath();
  bool WriteDocument(const tinyxml2::XMLDocument& doc) const;

  std::string m_FilePath;
  std::string m_InterfaceName;
  std::string m_InterfaceText;  // Interface.xml as LoadInterfaceFile read it
  mutable std::string m_LastError;
};
