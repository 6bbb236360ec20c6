#pragma once
// One communication port of the project tree: its drives are its children. It carries what
// the port manager needs to set it up (type, port number, channel, interface and protocol
// libraries) and, once set up, the port's protocol object. It is also the port the plug-ins
// see (IPort). Main thread; the drive search works on copies.

#include <atomic>
#include <cstdint>
#include <memory>
#include <deque>
#include <string>
#include <vector>

#include "CNodeLibrary.h"
#include "CNodeNetwork.h"
#include "IPort.h"
#include "IPortManager.h"
#include "TSettingsData.h"

class CDevice;

inline constexpr int32_t kIntfNone = 5;  // a port without type

std::string IntfTypeToString(int32_t type);
int32_t StringToIntfType(const std::string& name);
std::string MakePortName(int32_t type, int32_t portNo, int32_t channel);

class __attribute__((visibility("default"))) CNodePort : public CNodeNetwork, public IPort
{
public:
  static constexpr size_t kMaxHistory = 15000;

  CNodePort();
  explicit CNodePort(const std::string& name);
  // A port as an interface library reports it.
  CNodePort(int32_t type, const std::string& interfaceLibrary, const PortInfo& info);
  // Copies are values: no parent, no drives; they share the protocol object.
  CNodePort(const CNodePort& other);
  CNodePort& operator=(const CNodePort& other);
  ~CNodePort() override;

  bool operator==(const CNodePort& other) const;

  CNode* CreateNode(const std::string& name) override;
  void AddSubclassProperties() override;
  void SetSubclassProperty(const std::string& name, const std::string& value) override;
  void Assign(const CNode* other) override;
  void SortChildren() override;
  std::string GetDefaultDispName() const override;
  void SetOnline(bool value) override;
  bool IsOnline() override;

  std::string GetCaption() const;
  int32_t GetPortNo() const { return PortNo; }
  int32_t GetChannel() const { return Channel; }
  int32_t GetBaudrate() const { return Baudrate; }
  // Only the stored value; the protocol object is left alone (a scan's report of the rate
  // a node answered at).
  void SetStoredBaudrate(int32_t rate) { Baudrate = rate; }
  const std::string& GetInfo() const { return Info; }
  CNodeProtocol& GetProtocolDesc() { return ProtocolDesc; }
  void SetProtocol(const std::string& protocolLibrary);
  CNodeInterface& GetInterface() { return InterfaceDesc; }
  std::vector<CDevice*> GetDevices() const;
  bool SetupPort(IPortManager* portManager, int* status);
  // The same with the settings' additional devices read beforehand (scan threads use no settings).
  bool SetupPort(IPortManager* portManager, int* status, const std::vector<hlp::settings::SAdditionalDevice>& additional);

  // IPort
  int32_t GetType() override { return Type; }
  bool Open() override;
  // Takes every drive offline first, while the connection is still open, then closes it. A
  // presence refresh under way opens it no more (see GetDisconnects).
  void Close() override;
  // The same close when the port's last drive went offline: no disconnect of the user's.
  void CloseConnection();
  // Counts the closes asked for through Close; the refresh thread reads it to leave a port
  // closed that was closed after its probe began.
  std::shared_ptr<const std::atomic<uint64_t>> GetDisconnects() const { return Disconnects; }
  bool IsOpen() override { return IsOnline(); }
  IProt* GetProtocol() override { return ProtocolObject; }
  std::string GetDisplayText() override;
  void SetBaudrate(int32_t bitRate) override;
  bool IsConnected(int32_t node, bool showMessage) override;
  void PushHistory(const protocol::SHistoryRecord& record) override;
  bool GetHistoryRecord(uint32_t index, const protocol::SHistoryRecord** record) override;
  void ClearHistory() override;
  int32_t GetHistoryCount(std::string& text) override;

private:
  void ParsePortName();

  int32_t Type = kIntfNone;
  int32_t PortNo = 0;
  int32_t Channel = 0;
  std::string Info;
  int32_t Baudrate = 0;
  CNodeProtocol ProtocolDesc;
  CNodeInterface InterfaceDesc;
  IProt* ProtocolObject = nullptr;  // the port manager's
  bool Closing = false;  // a drive's way offline may ask to close the port again
  // Written on the main thread, read by the refresh thread; a copy counts its own.
  std::shared_ptr<std::atomic<uint64_t>> Disconnects = std::make_shared<std::atomic<uint64_t>>(0);
  std::deque<protocol::SHistoryRecord> History;
};
