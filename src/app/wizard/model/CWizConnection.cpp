/*
 * Drives the dialog that finds drives and adds or reconnects them, as plain state without widgets.
 * A choice runs down a chain: interface type, ports, port, protocols, protocol, search options,
 * search; each step refills the next list and the last one starts the finder. The finder answers
 * through callbacks that fill FoundNodes and Items, two lists in which the same index means the
 * same drive. Public operations and callbacks hold a CChange, so a whole chain ends in one
 * OnChanged. Start comes first and Close last; Close puts back baud rates unless the result was
 * accepted.
 */
#include "CWizConnection.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "CDevice.h"
#include "CEmulatorLibrary.h"
#include "CNodeExplorer.h"
#include "ISys.h"
#include "Settings.h"

namespace {

constexpr int32_t kNetworkType = portmanager::eIntfNET;
constexpr int32_t kDefaultIntfType = portmanager::eIntfUSB;

// Replaces the first "%s" only; a text without one comes back unchanged.
std::string Format(std::string text, const std::string& value)
{
  if (const size_t at = text.find("%s"); at != std::string::npos)
    text.replace(at, 2, value);
  return text;
}

// The whole text must be a number: "125000" gives 125000, while "", "125k" or a number too large
// for 32 bits gives the fallback.
int32_t ParseRate(const std::string& text, int32_t fallback)
{
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

// -1 stands for "nothing selected" in the index members, so it fails here just as an index beyond
// a list that has become shorter does.
template <class T>
bool ValidIndex(const std::vector<T>& values, int index)
{
  return index >= 0 && static_cast<size_t>(index) < values.size();
}

}  // namespace

// Ends every public operation with one OnChanged, at the outermost level only.
class CWizConnection::CChange
{
public:
  explicit CChange(CWizConnection& owner) : Owner(owner) { ++Owner.ChangeDepth; }
  ~CChange()
  {
    // Runs on early returns and exceptions too. The depth is already 0 when OnChanged is called,
    // so an operation started by the handler reports a change of its own. The handler must not
    // throw, since a destructor ends the program then.
    if (--Owner.ChangeDepth == 0 && Owner.OnChanged)
      Owner.OnChanged();
  }
  CChange(const CChange&) = delete;
  CChange& operator=(const CChange&) = delete;

private:
  CWizConnection& Owner;
};

CWizConnection::CWizConnection(CNodeExplorer* explorer, CDevice* device)
  : Explorer(explorer), Device(device)
{
  // The callbacks capture `this`, so the finder must not outlive this object or the members they
  // write to. Without an explorer it works without a port manager.
  Finder = std::make_unique<CNodeFinder>(
    explorer ? explorer->PortManager : nullptr,
    [this](CNodePort port, protocol::SNode node) { OnNodeFound(std::move(port), std::move(node)); },
    [this](CNodePort port, eOpenPortResult result) { OnScanFinished(std::move(port), result); },
    [this](std::string text) { OnScanState(std::move(text)); });
  ViewState.Caption = "Antrieb hinzufügen";
  ViewState.AddText = "Übernehmen";
}

CWizConnection::~CWizConnection()
{
  // The timer goes first, because its callback uses the finder; the finder goes while the members
  // its callbacks write to still exist.
  DelayTimer.reset();
  // Without offered types there is no meaningful choice to store, for instance when Start was not
  // called.
  if (!IntfTypes.empty()) {
    try {
      hlp::settings::WriteInteger(kSection, "LastIntfType", IntfType);
    } catch (...) {
      // the type is a convenience for the next opening
    }
  }
  Finder.reset();
}

std::string CWizConnection::TypeSection(int32_t type) const
{
  // Gives each interface type a settings section of its own, so that port, rate and scan range are
  // remembered per type.
  return std::string(kSection) + "\\" + IntfTypeToString(type);
}

// The pointer leads into Ports and is void as soon as that list is filled again.
CNodePort* CWizConnection::SelectedPort() { return ValidIndex(Ports, PortIndex) ? &Ports[PortIndex] : nullptr; }

std::string CWizConnection::GetSelectedPortCaption() const
{
  return ValidIndex(Ports, PortIndex) ? Ports[PortIndex].GetCaption() : std::string();
}

bool CWizConnection::IsVirtualView() const { return CNodeFinder::IsVirtualInterfaceType(IntfType); }

bool CWizConnection::IsDelayedSearchPending() const { return DelayTimer && DelayTimer->IsEnabled(); }

// Sets up one of two modes. With a device the wizard reconnects it: its port is preselected and
// ticks have no effect. Without one it adds drives, beginning with the interface type used last if
// that is still offered.
void CWizConnection::Start()
{
  CChange change(*this);
  IntfTypes = CNodeFinder::GetInterfaceTypes();
  IntfType = IntfTypes.empty() ? -1 : IntfTypes.front();
  // The counter goes up here and whenever ports, protocols or rates are listed anew, also when
  // ShowPortError moves the selection.
  ++ListsRevision;
  const auto offered = [this](int32_t type) {
    return std::find(IntfTypes.begin(), IntfTypes.end(), type) != IntfTypes.end();
  };
  if (Device) {
    CNodePort* port = Device->GetPortNode();
    if (port) {
      const int32_t type = port->GetType();
      if (offered(type))
        IntfType = type;
      // Stored before the ports are listed: with no port selected yet, FillPorts takes "LastPort"
      // from the settings and so lands on the device's own port.
      hlp::settings::WriteStringUtf8(TypeSection(type), "LastPort", port->GetCaption());
      UpdatePorts(type, -1);
    }
    ViewState.Reconnect = true;
    ViewState.Caption = Format(LoadText(1047), Device->GetDriveName());
    ReconnectInfoText = Format(LoadText(1048), Device->GetDriveName());
    ViewState.AddText = LoadText(1046);
  } else if (!IntfTypes.empty()) {
    const int32_t last = hlp::settings::ReadInteger(kSection, "LastIntfType", -1);
    if (offered(last)) {
      OnIntfTypeChanged(last);
    } else {
      OnIntfTypeChanged(offered(kDefaultIntfType) ? kDefaultIntfType : IntfTypes.front());
      // A first use without hardware on the default interface (no USB device, or no vendor id
      // set) opens where the user can go on at once: the virtual drives.
      if (Ports.empty() && IntfType != portmanager::eIntfVUSB && offered(portmanager::eIntfVUSB))
        OnIntfTypeChanged(portmanager::eIntfVUSB);
    }
  }
  ViewState.UnconfiguredLssVisible = false;
  ViewState.StateText.clear();
}

void CWizConnection::SelectIntfType(int32_t type)
{
  CChange change(*this);
  if (std::find(IntfTypes.begin(), IntfTypes.end(), type) != IntfTypes.end())
    OnIntfTypeChanged(type);
}

void CWizConnection::OnIntfTypeChanged(int32_t type)
{
  // Must be set before the search is stopped, because ShowIdle asks IsVirtualView, which goes by
  // this type.
  IntfType = type;
  StopSearch();
  UpdatePorts(type, -1);
}

// Lists the ports of a type anew and runs the rest of the chain, which normally ends in a new
// search. `portIndex` proposes an entry, -1 none.
void CWizConnection::UpdatePorts(int32_t type, int portIndex)
{
  CChange change(*this);
  // FillPorts and UpdateSearchOptions read this flag further down the chain, so it has to be right
  // before they run.
  IsNetworkType = type == kNetworkType;
  ViewState.NetworkType = IsNetworkType;
  ViewState.NetworkOptionVisible = !IsNetworkType;
  if (IsNetworkType)
    ViewState.BaudrateVisible = false;
  ViewState.FoundTitle = LoadText(IsVirtualView() ? 1073 : 1072);
  // Types without network support are searched on all their ports at once; the others on the one
  // port selected.
  ScanAllPorts = CNodeFinder::HasNoNetworkSupport(type);
  ++ListsRevision;
  // What another interface could not list is no reason shown for this one.
  ViewState.PortErrorVisible = false;
  // Asked at every listing: a library that cannot list its ports says why each time.
  std::vector<std::string> listingErrors;
  FillPorts(type, portIndex, listingErrors);
  // Comes after FillPorts, because a search started there, or an empty list, hides the port error
  // again.
  ShowListingErrors(listingErrors);
}

void CWizConnection::FillPorts(int32_t type, int portIndex, std::vector<std::string>& listingErrors)
{
  if (ScanAllPorts) {
    Ports = Finder->EnumeratePorts(type, &listingErrors);
    PortIndex = Ports.empty() ? -1 : 0;
    // Here the port choice is skipped altogether: one search covers the whole list, provided that
    // default protocols could be assigned.
    if (CNodeFinder::AssignDefaultProtocols(Ports)) {
      ViewState.PortOptionsVisible = false;
      StartSearch();
    }
    return;
  }
  // Read before Ports is replaced, since the caption comes from the old list.
  const std::string remembered = GetSelectedPortCaption();
  Ports = Finder->EnumeratePorts(type, &listingErrors);
  PortIndex = -1;
  std::string caption;
  // With nothing selected the stored port counts. For the network type a valid `portIndex` wins,
  // as an edited connection may have a new caption. Otherwise the selected port is kept by its
  // caption, whatever its new position.
  if (remembered.empty())
    caption = hlp::settings::ReadString(TypeSection(type), "LastPort", "");
  else if (portIndex >= 0 && IsNetworkType && static_cast<size_t>(portIndex) < Ports.size())
    caption = Ports[portIndex].GetCaption();
  else
    caption = remembered;
  const bool any = !Ports.empty();
  ViewState.PortComboEnabled = any;
  ViewState.SearchButtonVisible = any;
  ViewState.EditDeleteEnabled = any;
  ViewState.PortOptionsVisible = true;
  ViewState.PortPlaceholder.clear();
  if (any) {
    // A port that has gone leaves 0, the first entry.
    int index = 0;
    for (size_t i = 0; i < Ports.size(); ++i)
      if (Ports[i].GetCaption() == caption) {
        index = static_cast<int>(i);
        break;
      }
    // Carries on with protocols, options and the search, so nothing may be set after this that the
    // chain has decided.
    OnPortChanged(index);
    return;
  }
  // No port: everything that depends on one is hidden or emptied, so that no protocol or drive of
  // the earlier list stays on show.
  ViewState.PortPlaceholder = LoadText(1027);
  ViewState.ProtocolVisible = false;
  ViewState.SearchOptionsVisible = false;
  ViewState.SearchButtonVisible = false;
  ViewState.PortErrorVisible = false;
  ViewState.HelpDevVisible = false;
  ViewState.InfoVisible = false;
  Protocols.clear();
  ProtocolIndex = -1;
  ClearFound();
}

void CWizConnection::SelectPort(int index)
{
  CChange change(*this);
  if (ValidIndex(Ports, index))
    OnPortChanged(index);
}

void CWizConnection::OnPortChanged(int index)
{
  PortIndex = index;
  StopSearch();
  UpdateProtocols();
}

void CWizConnection::UpdateProtocols()
{
  // Kept by name, because another port may list the same protocol at another index. It has to be
  // read before the list is replaced.
  const std::string remembered = ValidIndex(Protocols, ProtocolIndex) ? Protocols[ProtocolIndex].GetName() : "";
  CNodePort* port = SelectedPort();
  Protocols = port ? CNodeFinder::GetPortProtocols(*port) : std::vector<CNodeProtocol>{};
  ProtocolIndex = -1;
  ++ListsRevision;
  ViewState.ProtocolPlaceholder.clear();
  if (!Protocols.empty()) {
    // A single protocol is no choice and stays hidden; from two on the user may pick.
    ViewState.ProtocolVisible = Protocols.size() >= 2;
    ViewState.ProtocolEnabled = Protocols.size() >= 2;
    int index = 0;
    for (size_t i = 0; i < Protocols.size(); ++i)
      if (Protocols[i].GetName() == remembered) {
        index = static_cast<int>(i);
        break;
      }
    OnProtocolChanged(index);
    return;
  }
  // A port without protocols cannot be searched: the empty, disabled protocol box shows the
  // placeholder instead.
  ViewState.ProtocolPlaceholder = LoadText(1028);
  ViewState.ProtocolEnabled = false;
  ViewState.PortOptionsVisible = true;
  ViewState.ProtocolVisible = true;
  ViewState.SearchOptionsVisible = false;
  ViewState.SearchButtonVisible = false;
  ViewState.PortErrorVisible = false;
  ViewState.HelpDevVisible = false;
  ViewState.InfoVisible = false;
  ClearFound();
}

void CWizConnection::SelectProtocol(int index)
{
  CChange change(*this);
  if (ValidIndex(Protocols, index))
    OnProtocolChanged(index);
}

void CWizConnection::OnProtocolChanged(int index)
{
  ProtocolIndex = index;
  StopSearch();
  try {
    CNodePort* port = SelectedPort();
    if (!port)
      return;
    // The protocol comes first: the description, rates and scan limits read by UpdateSearchOptions
    // are those of the protocol set on the port.
    port->SetProtocol(Protocols[index].GetName());
    UpdateSearchOptions();
  } catch (...) {
    // a protocol whose description or object fails leaves the wizard idle; the user picks again
  }
}

// Loads the options stored for the interface type, fitted to what the protocol allows, and starts
// the search. A protocol without network support skips the options and goes straight to the
// search.
void CWizConnection::UpdateSearchOptions()
{
  CNodePort* port = SelectedPort();
  if (!port)
    return;
  ViewState.SearchOptionsVisible = port->GetProtocolDesc().HasNetworkSupport();
  if (ViewState.SearchOptionsVisible) {
    const std::string section = TypeSection(IntfType);
    ViewState.Network = hlp::settings::ReadInteger(section, "Network", 0) != 0;
    // A network interface is searched as a network whatever the settings say, and its connection
    // cannot be edited or deleted while SetupPort reports it open.
    if (IsNetworkType) {
      ViewState.Network = true;
      const bool open = Finder->SetupPort(*port);
      ViewState.EditDeleteEnabled = !open;
    }
    ViewState.BaudrateVisible = ViewState.Network && !IsNetworkType;
    Baudrates = port->GetProtocolDesc().GetBaudrates();
    ++ListsRevision;
    if (Explorer) {
      for (CNodePort* projectPort : Explorer->GetPorts()) {
        if (projectPort->GetName() == port->GetName()) {
          // Close puts these rates back when the wizard is cancelled, so they are noted before the
          // search below can change the rate. The pointers must stay valid until then.
          OriginalBaudrates.emplace(projectPort, projectPort->GetBaudrate());
          break;
        }
      }
    }
    const int32_t rate = ParseRate(hlp::settings::ReadString(section, "Baudrate", ""), port->GetBaudrate());
    const auto at = std::find(Baudrates.begin(), Baudrates.end(), rate);
    // With rates 125000, 250000 and 500000, a stored "250000" selects index 1; a rate not in the
    // list selects 0, and an empty list gives -1.
    BaudrateIndex = Baudrates.empty() ? -1 : at == Baudrates.end() ? 0 : static_cast<int>(at - Baudrates.begin());
    int32_t defStart = 0, defEnd = 0;
    port->GetInterface().GetDefScanRange(defStart, defEnd);
    ViewState.ScanRangeVisible = ViewState.Network;
    ScanMin = port->GetProtocolDesc().GetScanMin();
    ScanMax = port->GetProtocolDesc().GetScanMax();
    if (ScanMin < 0 || ScanMax < ScanMin) {
      // a description without limits: any CANopen node number
      ScanMin = 1;
      ScanMax = 127;
    }
    // The end is held against the start just found: with limits 1 to 127, a stored 40 to 20
    // becomes 40 to 40. The check above keeps the lower bound from exceeding the upper one, which
    // std::clamp requires.
    ScanStart = std::clamp(hlp::settings::ReadInteger(section, "ScanStart", defStart), ScanMin, ScanMax);
    ScanEnd = std::clamp(hlp::settings::ReadInteger(section, "ScanEnd", defEnd), ScanStart, ScanMax);
  }
  StartSearch();
}

void CWizConnection::SelectBaudrate(int index)
{
  CChange change(*this);
  if (!ValidIndex(Baudrates, index))
    return;
  BaudrateIndex = index;
  // The running search is stopped before its port gets another rate.
  StopSearch();
  try {
    if (CNodePort* port = SelectedPort())
      port->SetBaudrate(Baudrates[index]);
    StartSearch();
  } catch (...) {
    // a rate the port's protocol object refuses: the search stays stopped
  }
}

void CWizConnection::SetNetwork(bool on)
{
  CChange change(*this);
  StopSearch();
  ViewState.Network = on;
  ViewState.BaudrateVisible = on && !IsNetworkType;
  ViewState.ScanRangeVisible = on;
  // The new setting reaches the stored settings through StartSearch, so it is not saved when no
  // port is selected.
  StartSearch();
}

void CWizConnection::SetScanRange(int32_t start, int32_t end)
{
  CChange change(*this);
  ScanStart = std::clamp(start, ScanMin, ScanMax);
  // Limited by the new start, so the range holds at least one node: 50 to 10 becomes 50 to 50.
  ScanEnd = std::clamp(end, ScanStart, ScanMax);
  StopSearch();
  // Each call restarts the delay, so a row of quick changes ends in one search after the last of
  // them.
  RestartDelayedSearch();
}

void CWizConnection::RestartDelayedSearch()
{
  // Created at the first use and kept for later ones.
  if (!DelayTimer)
    DelayTimer = GetSys().CreateTimer(&CWizConnection::DelayedSearchTimer, this, kDelayedSearchMs);
  DelayTimer->Restart();
}

void CWizConnection::DelayedSearchTimer(void* context)
{
  auto* self = static_cast<CWizConnection*>(context);
  CChange change(*self);
  // Switched off so that one delay gives one search.
  self->DelayTimer->SetEnabled(false);
  self->StartSearch();
}

void CWizConnection::RefreshSearch()
{
  CChange change(*this);
  try {
    // A search over all ports lists them again first, so a port that has appeared since is
    // included; otherwise the selected port is searched again as it is.
    if (ScanAllPorts)
      UpdatePorts(IntfType, -1);
    else
      StartSearch();
  } catch (...) {
    // the search simply does not start
  }
}

void CWizConnection::RefreshPorts()
{
  CChange change(*this);
  try {
    UpdatePorts(IntfType, -1);
  } catch (...) {
    // the old list stays
  }
}

// Starts the search for the current choice, replacing one that is running or waiting for its
// delay. Results of the earlier search are dropped, and the options are saved once the search has
// been started.
void CWizConnection::StartSearch()
{
  CChange change(*this);
  if (DelayTimer)
    DelayTimer->SetEnabled(false);
  // Stopped before the results are cleared, so that the old search does not add to the new list.
  Finder->StopScan();
  ClearFound();
  // The search shares the connection of a port the project holds open; at another rate the
  // project's drives go offline first, told as by a disconnect.
  const auto release = [this](const CNodePort& port) {
    if (Explorer)
      Explorer->ReleasePortForSearch(port);
  };
  if (ScanAllPorts) {
    for (const CNodePort& port : Ports)
      release(port);
    Finder->StartBroadcastScan(Ports);
  } else {
    CNodePort* port = SelectedPort();
    if (!port)
      return;  // nothing to search: no port listed
    if (ViewState.Network) {
      // The rate is set before the port is released, because the explorer is to judge by the rate
      // the search will use.
      if (ValidIndex(Baudrates, BaudrateIndex))
        port->SetBaudrate(Baudrates[BaudrateIndex]);
      release(*port);
      // A network is searched node by node within the scan range; the other case asks the port by
      // broadcast and needs neither rate nor range.
      Finder->StartRangeScan(*port, ScanStart, ScanEnd);
    } else {
      release(*port);
      Finder->StartBroadcastScan(*port);
    }
  }
  ShowSearching();
  SaveSearchSettings();
}

void CWizConnection::ShowSearching()
{
  ViewState.SearchButtonVisible = true;
  ViewState.AddEnabled = false;
  ViewState.PortErrorVisible = false;
  ViewState.UnconfiguredLssVisible = false;
  ViewState.VirtualView = IsVirtualView();
  // For virtual drives the button adds a drive instead of stopping the search, and ShowIdle leaves
  // it that way.
  ViewState.SearchButton = ViewState.VirtualView ? eWizButtonAddVirtual : eWizButtonStop;
  // A search of virtual ports takes time as well: it shows as one.
  ViewState.Searching = true;
  ViewState.StateText.clear();
  ViewState.HelpDevVisible = false;
  ViewState.InfoVisible = false;
  ViewState.GroupView = false;
}

void CWizConnection::StopSearch()
{
  CChange change(*this);
  Finder->StopScan();
  ShowIdle();
}

void CWizConnection::ShowIdle()
{
  ViewState.Searching = false;
  // The virtual view keeps its add button and gets no help on missing devices.
  if (!IsVirtualView()) {
    ViewState.HelpDevVisible = true;
    ViewState.SearchButton = eWizButtonStart;
  }
}

void CWizConnection::ClearFound()
{
  // Both lists are cleared together, as an index into one is used for the other.
  FoundNodes.clear();
  Items.clear();
  SelectedIndex = -1;
  ViewState.GroupView = false;
  UpdateAddEnabled();
}

void CWizConnection::SaveSearchSettings()
{
  const std::string section = TypeSection(IntfType);
  hlp::settings::WriteStringUtf8(section, "LastPort", GetSelectedPortCaption());
  hlp::settings::WriteInteger(section, "Network", ViewState.Network ? 1 : 0);
  // Without a valid rate an empty text is stored; ParseRate later turns it into the port's own
  // rate.
  hlp::settings::WriteString(section, "Baudrate",
                             ValidIndex(Baudrates, BaudrateIndex) ? std::to_string(Baudrates[BaudrateIndex]) : "");
  hlp::settings::WriteInteger(section, "ScanStart", ScanStart);
  hlp::settings::WriteInteger(section, "ScanEnd", ScanEnd);
}

// Decides whether an answer becomes a row. Modes 0 to 2 do if the product table has the device
// name, and otherwise the name is shown as information. Mode 5 just raises the notice about an
// unconfigured drive; other modes are ignored.
bool CWizConnection::AcceptFoundNode(const protocol::SNode& node)
{
  switch (node.deviceMode) {
    case 0:
    case 1:
    case 2:
      if (ProductTable.Contains(node.deviceName))
        return true;
      ViewState.InfoText = LoadText(1069) + ": " + node.deviceName;
      ViewState.InfoVisible = true;
      return false;
    case 5:
      ViewState.UnconfiguredLssVisible = true;
      return false;
    default:
      return false;
  }
}

void CWizConnection::OnNodeFound(CNodePort port, protocol::SNode node)
{
  CChange change(*this);
  if (!AcceptFoundNode(node))
    return;
  // The rate belongs to the port that answered, which need not be the selected one.
  for (CNodePort& listed : Ports)
    if (listed == port) {
      try {
        listed.SetBaudrate(port.GetBaudrate());
      } catch (...) {
        // the entry keeps the rate; the listed port keeps its own
      }
      break;
    }
  SFoundItem item;
  item.Caption = LoadText(1502) + " " + std::to_string(node.nodeId);
  item.Name = node.deviceName.empty() ? LoadText(1032) : node.deviceName;
  // Serial number 0 counts as none: the row shows no number and is not matched with the project's
  // drives.
  if (node.serialNumber != 0) {
    item.Serial = LoadText(1033) + " " + std::to_string(node.serialNumber);
    item.Known = Explorer && Explorer->HasDevice(node);
    // A drive already in the project shows as ticked, yet UpdateAddEnabled does not count it as
    // something to add.
    item.Checked = item.Known;
  }
  // A virtual drive the user has just made is the one to take over.
  if (!ViewState.Reconnect &&
      std::find(AddedVirtualPorts.begin(), AddedVirtualPorts.end(), port) != AddedVirtualPorts.end())
    item.Checked = true;
  SProductRow row;
  item.Image = LookUpProduct(ProductTable, node.deviceName, row) == 2 ? 0 : row.Picture;
  // With network support each port forms its own group; without it, all ports of the interface
  // share one named after the interface.
  item.Group = port.GetProtocolDesc().HasNetworkSupport() ? port.GetCaption() : port.GetInterface().GetDispName();
  // Virtual drives are all made with node number 1, each on a port of its own, and the project
  // shows them under one header: the user reads why equal numbers there are no clash.
  if (IsVirtualView() && !ViewState.Reconnect &&
      std::any_of(FoundNodes.begin(), FoundNodes.end(), [&](const SFoundNode& f) { return f.Node.nodeId == node.nodeId; })) {
    ViewState.InfoText = LoadText(kTextVirtualPortsOwnNodes);
    ViewState.InfoVisible = true;
  }
  // Appended after the test for equal node numbers above, which would otherwise find this very
  // node.
  FoundNodes.push_back(SFoundNode{port, node});
  Items.push_back(item);
  std::set<std::string> groups;
  for (const SFoundItem& i : Items)
    groups.insert(i.Group);
  // Group headers appear from two different groups on: five drives on one network port stay a
  // plain list.
  ViewState.GroupView = groups.size() >= 2;
  UpdateAddEnabled();
}

void CWizConnection::OnScanFinished(CNodePort port, eOpenPortResult result)
{
  CChange change(*this);
  // The error is set before the view goes idle; ShowIdle leaves the error fields alone.
  if (result != OpenOk)
    ShowPortError(port, result);
  ShowIdle();
}

void CWizConnection::OnScanState(std::string text)
{
  CChange change(*this);
  ViewState.StateText = std::move(text);
}

void CWizConnection::ShowPortError(const CNodePort& port, eOpenPortResult result)
{
  for (size_t i = 0; i < Ports.size(); ++i)
    if (Ports[i] == port) {
      // Selects the failing port directly. OnPortChanged would start another search, which hides
      // the error.
      PortIndex = static_cast<int>(i);
      ++ListsRevision;
      break;
    }
  ViewState.PortOptionsVisible = true;
  ViewState.ProtocolVisible = Protocols.size() > 1;
  ViewState.SearchOptionsVisible = const_cast<CNodePort&>(port).GetProtocolDesc().HasNetworkSupport();
  ViewState.PortErrorVisible = true;
  ViewState.PortErrorText = LoadText(1034) + " " + LoadText(1023);
  if (result == OpenAccessDenied)
    ViewState.PortErrorText += " - " + LoadText(1024);
}

void CWizConnection::ShowListingErrors(const std::vector<std::string>& errors)
{
  // Returns without hiding anything, so an error set during the listing stays visible.
  if (errors.empty())
    return;
  ViewState.PortOptionsVisible = true;
  ViewState.PortErrorVisible = true;
  ViewState.PortErrorText = CNodeFinder::ListingErrorText(errors);
}

void CWizConnection::UpdateAddEnabled()
{
  // When reconnecting, ticks mean nothing; SetSelected enables the button instead.
  if (ViewState.Reconnect) {
    ViewState.AddEnabled = false;
    return;
  }
  ViewState.AddEnabled =
    std::any_of(Items.begin(), Items.end(), [](const SFoundItem& i) { return i.Checked && !i.Known; });
}

void CWizConnection::SetChecked(int index, bool checked)
{
  CChange change(*this);
  if (ViewState.Reconnect || !ValidIndex(Items, index))
    return;
  SFoundItem& item = Items[index];
  item.Checked = checked || item.Known;  // a drive of the project stays ticked
  UpdateAddEnabled();
}

// Chooses the drive that takes the device's place. With a device of serial 1234, a project drive
// with 1235 disables the button, the one with 1234 leaves it enabled, and a drive unknown to the
// project may be chosen and brings up the reconnect notice.
void CWizConnection::SetSelected(int index, bool selected)
{
  CChange change(*this);
  if (!Device || !ValidIndex(Items, index))
    return;
  SelectedIndex = selected ? index : -1;
  ViewState.AddEnabled = selected;
  if (Items[index].Known) {
    ViewState.InfoVisible = false;
    // Only the drive being reconnected may take its own place: the whole number, not a part.
    if (FoundNodes[index].Node.serialNumber != Device->GetSerialNumber())
      ViewState.AddEnabled = false;
  } else {
    ViewState.InfoVisible = true;
    ViewState.InfoText = ReconnectInfoText;
  }
}

std::vector<SFoundNode> CWizConnection::GetCheckedNodes() const
{
  std::vector<SFoundNode> nodes;
  for (size_t i = 0; i < FoundNodes.size(); ++i) {
    // Reconnecting yields the selected drive or nothing. Adding yields all ticked ones, including
    // drives of the project, since those stay ticked.
    const bool taken = ViewState.Reconnect ? static_cast<int>(i) == SelectedIndex : Items[i].Checked;
    if (taken)
      nodes.push_back(FoundNodes[i]);
  }
  return nodes;
}

void CWizConnection::AddVirtualDevice(const QIcon* images, int32_t imageCount)
{
  CChange change(*this);
  CEmulatorLibrary library;
  if (!library.Load())
    return;
  try {
    // Each virtual drive answers on a port of its own: the new drive's port is the one the
    // list did not have before.
    const std::vector<CNodePort> before = Finder->EnumeratePorts(IntfType);
    // A failure was shown by the emulator's dialog with its reason.
    const int32_t result = library.ShowEmuEditor(images, imageCount);
    if (result == kEmuEditorAdded) {
      for (const CNodePort& port : Finder->EnumeratePorts(IntfType))
        if (std::find(before.begin(), before.end(), port) == before.end())
          AddedVirtualPorts.push_back(port);
      // Comes after the new ports are noted: the search started here reports the drive to
      // OnNodeFound, which ticks it by its port.
      UpdatePorts(IntfType, -1);
    }
  } catch (...) {
    // a library without the export: nothing was added
  }
}

bool CWizConnection::CanDeleteVirtualDevice(int index) const
{
  return ViewState.VirtualView && ValidIndex(Items, index) && !Items[index].Known;
}

void CWizConnection::DeleteVirtualDevice(int index)
{
  CChange change(*this);
  // The Delete key reaches here from anywhere in the window: a drive of the project, or a row
  // that is no virtual drive, is never deleted.
  if (!CanDeleteVirtualDevice(index))
    return;
  if (!GetSys().ShowMessage(LoadText(1075), eMsgConfirmation, eMsgYesNo))
    return;
  // Copied out, because listing the ports again empties FoundNodes.
  const uint32_t serial = FoundNodes[index].Node.serialNumber;
  CEmulatorLibrary library;
  if (!library.Load())
    return;
  try {
    library.DeleteEmu(serial);
    UpdatePorts(IntfType, -1);
  } catch (...) {
    // a library without the export: nothing was deleted
  }
}

void CWizConnection::PortAdded(const std::string& connectionName)
{
  CChange change(*this);
  try {
    const int count = static_cast<int>(Ports.size());
    const std::vector<CNodePort> ports = Finder->EnumeratePorts(IntfType);
    // The old count is the index an appended entry would get: with three ports before, the new one
    // is expected at 3. It serves when no caption matches.
    int index = count;
    for (size_t i = 0; i < ports.size(); ++i) {
      const std::string caption = ports[i].GetCaption();
      const size_t at = connectionName.empty() ? std::string::npos : caption.find(connectionName);
      // The caption must end with the name: "Lab 2" matches "Net Lab 2" but not "Lab 20".
      if (at != std::string::npos && caption.compare(at, std::string::npos, connectionName) == 0) {
        index = static_cast<int>(i);
        break;
      }
    }
    UpdatePorts(IntfType, index);
  } catch (...) {
    // the list stays as it was
  }
}

void CWizConnection::PortEdited(int index)
{
  CChange change(*this);
  try {
    // The index is passed on because an edited network connection may no longer be found by its
    // old caption.
    UpdatePorts(IntfType, index);
  } catch (...) {
  }
}

// Comes before the deletion, PortDeleted after it. If nothing was deleted, the search stays
// stopped.
void CWizConnection::BeginDeletePort()
{
  CChange change(*this);
  StopSearch();
}

void CWizConnection::PortDeleted(bool deleted)
{
  CChange change(*this);
  if (!deleted)
    return;
  try {
    UpdatePorts(IntfType, -1);
  } catch (...) {
  }
}

bool CWizConnection::OpenPortForLss(CNodePort& port)
{
  CChange change(*this);
  const CNodePort* selected = SelectedPort();
  if (!selected)
    return false;
  // The caller gets a copy of the selected port, also when opening it fails afterwards; without a
  // selection its port stays untouched.
  port = *selected;
  // The set-up switches the shared connection to the chosen rate: a project port on it goes
  // offline first, as for a search.
  if (Explorer)
    Explorer->ReleasePortForSearch(port);
  return Finder->OpenPort(port) == OpenOk;
}

void CWizConnection::Close(bool accepted)
{
  CChange change(*this);
  if (DelayTimer)
    DelayTimer->SetEnabled(false);
  // The search ends before the rates are put back, so that it does not run on a port whose rate
  // changes.
  StopSearch();
  if (accepted)
    return;
  for (auto& [port, rate] : OriginalBaudrates) {
    try {
      port->SetBaudrate(rate);
    } catch (...) {
      // the next ports still get theirs
    }
  }
}
