#include "CNodePort.h"

#include <algorithm>
#include <set>

#include "CDevice.h"
#include "ConvertToNumber.h"
#include "IProt.h"
#include "ISys.h"
#include "PluginLoader.h"
#include "Settings.h"

namespace {

// The names of portmanager::eIntfType, by value.
constexpr const char* kTypeNames[] = {"CAN", "COM", "USB", "NET", "V-USB"};
constexpr int32_t kTypeCount = static_cast<int32_t>(std::size(kTypeNames));

// Library names in a project file are plain names; anything else is refused where it is read,
// with the file named, before it can reach the port manager.
const std::string& CheckedLibraryName(const std::string& name)
{
  if (name.empty())
    return name;
  try {
    PluginLibraryName(name);
  } catch (const std::invalid_argument& e) {
    GetSys().ShowMessage(std::string("DriveList.xml: ") + e.what(), eMsgError, eMsgOk);
    throw;
  }
  return name;
}

}  // namespace

std::string IntfTypeToString(int32_t type)
{
  return type >= 0 && type < kTypeCount ? kTypeNames[type] : "";
}

int32_t StringToIntfType(const std::string& name)
{
  for (int32_t t = 0; t < kTypeCount; ++t)
    if (name == kTypeNames[t])
      return t;
  return kIntfNone;
}

std::string MakePortName(int32_t type, int32_t portNo, int32_t channel)
{
  return IntfTypeToString(type) + std::to_string(portNo) + "-" + std::to_string(channel);
}

CNodePort::CNodePort() : CNodeNetwork("") {}

CNodePort::CNodePort(const std::string& name) : CNodeNetwork(name) { ParsePortName(); }

CNodePort::CNodePort(int32_t type, const std::string& interfaceLibrary, const PortInfo& info)
  : CNodeNetwork(MakePortName(type, info.portNumber, info.channel)),
    Type(type),
    PortNo(info.portNumber),
    Channel(info.channel),
    Info(info.text),
    InterfaceDesc(interfaceLibrary)
{
}

CNodePort::CNodePort(const CNodePort& other) : CNodeNetwork(other.Name), IPort() { *this = other; }

CNodePort& CNodePort::operator=(const CNodePort& other)
{
  if (this == &other)
    return *this;
  SetNodeName(other.Name);
  DispName = other.DispName;
  InUse = other.InUse;
  Active = other.Active;
  Online = other.Online;
  Fault = other.Fault;
  Type = other.Type;
  PortNo = other.PortNo;
  Channel = other.Channel;
  Info = other.Info;
  Baudrate = other.Baudrate;
  ProtocolDesc = other.ProtocolDesc;
  InterfaceDesc = other.InterfaceDesc;
  ProtocolObject = other.ProtocolObject;
  History = other.History;
  return *this;
}

CNodePort::~CNodePort() = default;

bool CNodePort::operator==(const CNodePort& other) const
{
  return Type == other.Type && InterfaceDesc.GetName() == other.InterfaceDesc.GetName() && PortNo == other.PortNo &&
         Channel == other.Channel;
}

void CNodePort::ParsePortName()
{
  const size_t digit = Name.find_first_of("0123456789");
  if (digit == std::string::npos)
    return;
  Type = StringToIntfType(Name.substr(0, digit));
  const std::string rest = Name.substr(digit);
  const size_t dash = rest.find('-');
  if (dash == std::string::npos)
    return;
  try {
    PortNo = static_cast<int32_t>(ConvertToUnsigned(rest.substr(0, dash)));
    Channel = ConvertToNumber(rest.substr(dash + 1));
  } catch (const EConvertToNumError&) {
  }
}

CNode* CNodePort::CreateNode(const std::string& name) { return new CDevice(name, 0); }

void CNodePort::AddSubclassProperties()
{
  CNodeNetwork::AddSubclassProperties();
  AddIntProperty("PortNo", PortNo);
  AddIntProperty("Channel", Channel);
  AddUIntProperty("Baudrate", static_cast<unsigned>(Baudrate));
  AddProperty("Interface", InterfaceDesc.GetName());
  AddProperty("Protocol", ProtocolDesc.GetName());
  AddProperty("Info", Info);
}

void CNodePort::SetSubclassProperty(const std::string& name, const std::string& value)
{
  CNodeNetwork::SetSubclassProperty(name, value);
  try {
    if (name == "PortNo")
      PortNo = ConvertToNumber(value);
    else if (name == "Channel")
      Channel = ConvertToNumber(value);
    else if (name == "Baudrate")
      Baudrate = ConvertToNumber(value);
    else if (name == "Interface")
      InterfaceDesc = CNodeInterface(CheckedLibraryName(value));
    else if (name == "Protocol")
      SetProtocol(CheckedLibraryName(value));
    else if (name == "Info")
      Info = value;
  } catch (...) {
    // the field keeps its value; the project goes on loading
  }
}

void CNodePort::Assign(const CNode* other)
{
  auto* o = dynamic_cast<const CNodePort*>(other);
  if (!o)
    return;
  CNodeNetwork::Assign(other);
  SetNodeName(o->Name);
  Type = o->Type;
  PortNo = o->PortNo;
  Channel = o->Channel;
  Info = o->Info;
  Baudrate = o->Baudrate;
  ProtocolObject = o->ProtocolObject;
  InterfaceDesc = CNodeInterface(o->InterfaceDesc.GetName());
  ProtocolDesc = CNodeProtocol(o->ProtocolDesc.GetName());
}

void CNodePort::SortChildren()
{
  std::sort(Children.begin(), Children.end(), [](CNode* a, CNode* b) {
    auto* da = dynamic_cast<CDevice*>(a);
    auto* db = dynamic_cast<CDevice*>(b);
    return (da ? da->GetNodeNumber() : 0) < (db ? db->GetNodeNumber() : 0);
  });
}

std::string CNodePort::GetDefaultDispName() const
{
  const std::string type = IntfTypeToString(Type);
  if ((Type == portmanager::eIntfUSB || Type == portmanager::eIntfVUSB) && PortNo != 0)
    return type;
  std::string text = type + std::to_string(PortNo);
  if (Channel != 0)
    text += "-" + std::to_string(Channel);
  return text;
}

void CNodePort::SetOnline(bool value) { CNodeNetwork::SetOnline(value); }

bool CNodePort::IsOnline() { return CNodeNetwork::IsOnline(); }

std::string CNodePort::GetCaption() const { return GetDefaultDispName() + " - " + Info; }

void CNodePort::SetProtocol(const std::string& protocolLibrary) { ProtocolDesc = CNodeProtocol(protocolLibrary); }

std::vector<CDevice*> CNodePort::GetDevices() const
{
  std::vector<CDevice*> devices;
  devices.reserve(Children.size());
  for (CNode* child : Children)
    if (auto* d = dynamic_cast<CDevice*>(child))
      devices.push_back(d);
  return devices;
}

bool CNodePort::SetupPort(IPortManager* portManager, int* status)
{
  std::vector<hlp::settings::SAdditionalDevice> additional;
  hlp::settings::GetAdditionalDevices(additional);
  return SetupPort(portManager, status, additional);
}

bool CNodePort::SetupPort(IPortManager* portManager, int* status,
                          const std::vector<hlp::settings::SAdditionalDevice>& additional)
{
  if (!portManager)
    return false;
  IProt* prot = portManager->SetupPort(Type, PortNo, Channel, InterfaceDesc.GetName(), ProtocolDesc.GetName(), status);
  if (*status != 0 || !prot)
    return false;
  ProtocolObject = prot;
  if (Baudrate != 0 && Baudrate != prot->GetBaudrate()) {
    SetBaudrate(Baudrate);
  } else {
    Baudrate = prot->GetBaudrate();
    if (Baudrate == 0)
      SetBaudrate(ProtocolDesc.GetDefBaudrate());
  }
  std::set<int32_t> vendors;
  for (const auto& d : additional)
    vendors.insert(d.VendorId);
  for (int32_t vendor : vendors)
    prot->NetworkService(4, vendor, 0, 0, 0);
  prot->SetupMessageFilter(-1, 0, {});
  return true;
}

bool CNodePort::Open()
{
  if (!ProtocolObject) {
    SetOnline(false);
    return false;
  }
  if (!ProtocolObject->IsOpen())
    ProtocolObject->OpenCom();
  SetOnline(ProtocolObject->IsOpen());
  return IsOnline();
}

void CNodePort::Close()
{
  ++*Disconnects;
  CloseConnection();
}

void CNodePort::CloseConnection()
{
  if (Closing || !ProtocolObject || !ProtocolObject->IsOpen())
    return;
  Closing = true;
  struct SEnd
  {
    bool& Flag;
    ~SEnd() { Flag = false; }
  } end{Closing};
  // The drives go first, while the connection still carries what their pages send as they stop
  // (the cockpit halts a drive it moved and switches its power stage off). A long upload of
  // another thread (a background read, a save) ends at its next segment, so that those halts
  // go out at once instead of after it.
  IProt* prot = ProtocolObject;
  prot->StopTransfers(true);
  struct SResume
  {
    IProt* Prot;
    ~SResume() { Prot->StopTransfers(false); }
  } resume{prot};
  for (CDevice* device : GetDevices())
    device->SetOnline(false);
  prot->CloseCom();
  SetOnline(false);
}

std::string CNodePort::GetDisplayText()
{
  if (Baudrate == 0)
    return GetDefaultDispName();
  const auto rate = static_cast<uint32_t>(Baudrate);
  const bool kilo = rate % 1000 == 0;
  return GetDefaultDispName() + ": " + std::to_string(kilo ? rate / 1000 : rate) + " " +
         LoadText(kilo ? 1602 : 1601);
}

void CNodePort::SetBaudrate(int32_t bitRate)
{
  Baudrate = bitRate;
  if (!ProtocolObject || ProtocolObject->GetBaudrate() == bitRate)
    return;
  const bool wasOnline = IsOnline();
  CloseConnection();  // no disconnect: an open port opens again at the new rate
  ProtocolObject->SetBaudrate(Baudrate);
  if (wasOnline)
    Open();
}

bool CNodePort::IsConnected(int32_t node, bool showMessage)
{
  if (!ProtocolObject)
    return false;
  if (ProtocolObject->IsConnected(node))
    return true;
  if (showMessage)
    GetSys().ShowMessage(LoadText(1540), eMsgError, eMsgOk);
  return false;
}

void CNodePort::PushHistory(const protocol::SHistoryRecord& record)
{
  if (History.size() >= kMaxHistory)
    History.pop_front();
  History.push_back(record);
}

bool CNodePort::GetHistoryRecord(uint32_t index, const protocol::SHistoryRecord** record)
{
  if (index >= History.size() || !record)
    return false;
  *record = &History[index];
  return true;
}

void CNodePort::ClearHistory() { std::deque<protocol::SHistoryRecord>().swap(History); }

int32_t CNodePort::GetHistoryCount(std::string& text)
{
  if (!History.empty())
    text = History.back().time;
  return static_cast<int32_t>(History.size());
}
