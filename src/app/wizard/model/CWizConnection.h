#pragma once
// The connection wizard without its window: the search options (interface type, port,
// protocol, network switch, bit rate, node range), the chain by which a change of one option
// refills the next and restarts the search, the found-drive list, virtual drives and the
// closing rules. One object owns all of it; the window only shows SWizView and the lists and
// hands the user's actions in. Main thread only: the drive search runs in the node finder,
// which queues its results here.
//
// Every public operation ends with one OnChanged call (nested operations call it once, at
// the end of the outermost), and so do the finder's reports and the delayed search.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CNodeFinder.h"
#include "CTableController.h"
#include "SFoundNode.h"

class CDevice;
class CNodeExplorer;
class ITimer;
class QIcon;

// Which action the device panel's main button runs.
enum eWizSearchButton : int
{
  eWizButtonStart = 0,       // "Aktualisieren"
  eWizButtonStop = 1,        // "Anhalten"
  eWizButtonAddVirtual = 2,  // "Hinzufügen"
};

// One row of the found-drive list; row i belongs to GetFoundNodes()[i].
struct SFoundItem
{
  std::string Caption;  // "Node 3"
  std::string Name;     // the device name, or "Unknown Device"
  std::string Serial;   // "SNR 999900001"; empty for serial number 0
  int32_t Image = 0;    // index into the drive pictures
  std::string Group;    // list group header
  bool Checked = false;
  bool Known = false;   // the project holds this drive already
};

// What the window shows besides the lists.
struct SWizView
{
  std::string Caption;
  std::string AddText;
  bool Reconnect = false;  // no check boxes; one selected entry is taken
  // search options
  bool PortOptionsVisible = true;
  bool NetworkType = false;  // add/edit/delete port shown; refresh, port help, switch and rate hidden
  bool PortComboEnabled = false;
  std::string PortPlaceholder;  // shown in place of ports when there are none
  bool EditDeleteEnabled = false;
  bool ProtocolVisible = false;
  bool ProtocolEnabled = false;
  std::string ProtocolPlaceholder;
  bool SearchOptionsVisible = false;
  bool NetworkOptionVisible = true;
  bool Network = false;
  bool BaudrateVisible = false;
  bool ScanRangeVisible = false;
  // found drives
  std::string FoundTitle;
  bool SearchButtonVisible = false;
  eWizSearchButton SearchButton = eWizButtonStart;
  bool VirtualView = false;  // the list offers deleting virtual drives
  bool Searching = false;    // activity indicator and state line
  std::string StateText;
  bool PortErrorVisible = false;
  std::string PortErrorText;
  bool HelpDevVisible = false;
  bool InfoVisible = false;
  std::string InfoText;
  bool UnconfiguredLssVisible = false;
  bool AddEnabled = false;
  bool GroupView = false;
};

class CWizConnection
{
public:
  static constexpr const char* kSection = "FormWizConnection";
  static constexpr int kDelayedSearchMs = 500;
  // Shown when listed virtual drives have equal node numbers.
  static constexpr int kTextVirtualPortsOwnNodes = 15597;

  // device null: drives are added; else that drive is reconnected. Nothing runs before Start.
  CWizConnection(CNodeExplorer* explorer, CDevice* device);
  // Remembers the interface type; waits for the finder's scans to end.
  ~CWizConnection();
  CWizConnection(const CWizConnection&) = delete;
  CWizConnection& operator=(const CWizConnection&) = delete;

  // Lists the interface types, selects the remembered one (or the drive's) and starts the
  // first search.
  void Start();

  // The user's choices (indices into the lists below).
  void SelectIntfType(int32_t type);
  void SelectPort(int index);
  void SelectProtocol(int index);
  void SelectBaudrate(int index);
  void SetNetwork(bool on);
  // The search restarts kDelayedSearchMs after the last change.
  void SetScanRange(int32_t start, int32_t end);
  // "Aktualisieren"; "Anhalten"; the refresh button.
  void RefreshSearch();
  void StopSearch();
  void RefreshPorts();
  void StartSearch();

  // Found-drive list. Known rows stay checked; in the reconnect use the selected row counts.
  void SetChecked(int index, bool checked);
  void SetSelected(int index, bool selected);
  std::vector<SFoundNode> GetCheckedNodes() const;

  // Virtual drives: the emulator's dialog with the drive pictures, then the ports again; a drive
  // made there is listed ticked. A row whose drive the project holds, or a row outside the
  // virtual view, is never deleted.
  void AddVirtualDevice(const QIcon* images, int32_t imageCount);
  bool CanDeleteVirtualDevice(int index) const;
  void DeleteVirtualDevice(int index);

  // Network connections, after the editor closed: the new connection's name; the combo
  // index to select after an edit; a delete the editor reported.
  void PortAdded(const std::string& connectionName);
  void PortEdited(int index);
  void BeginDeletePort();
  void PortDeleted(bool deleted);
  // Opens a copy of the selected port for the LSS dialog; false when it did not open.
  bool OpenPortForLss(CNodePort& port);

  // The window closes: the search stops; without accepted the project ports get their bit
  // rates back.
  void Close(bool accepted);

  const SWizView& View() const { return ViewState; }
  const std::vector<int32_t>& GetIntfTypes() const { return IntfTypes; }
  int32_t GetIntfType() const { return IntfType; }
  const std::vector<CNodePort>& GetPorts() const { return Ports; }
  int GetPortIndex() const { return PortIndex; }
  std::string GetSelectedPortCaption() const;
  const std::vector<CNodeProtocol>& GetProtocols() const { return Protocols; }
  int GetProtocolIndex() const { return ProtocolIndex; }
  const std::vector<int32_t>& GetBaudrates() const { return Baudrates; }
  int GetBaudrateIndex() const { return BaudrateIndex; }
  int32_t GetScanStart() const { return ScanStart; }
  int32_t GetScanEnd() const { return ScanEnd; }
  int32_t GetScanMin() const { return ScanMin; }
  int32_t GetScanMax() const { return ScanMax; }
  bool IsScanAllPorts() const { return ScanAllPorts; }
  bool IsDelayedSearchPending() const;
  const std::vector<SFoundItem>& GetItems() const { return Items; }
  const std::vector<SFoundNode>& GetFoundNodes() const { return FoundNodes; }
  // Counts every refill of the option lists, so the window rebuilds its boxes only then.
  uint64_t GetListsRevision() const { return ListsRevision; }
  CNodeFinder& GetFinder() { return *Finder; }

  std::function<void()> OnChanged;

private:
  class CChange;

  void OnIntfTypeChanged(int32_t type);
  void UpdatePorts(int32_t type, int portIndex);
  void OnPortChanged(int index);
  void UpdateProtocols();
  void OnProtocolChanged(int index);
  void UpdateSearchOptions();
  void ShowSearching();
  void ShowIdle();
  void ClearFound();
  void SaveSearchSettings();
  void RestartDelayedSearch();
  static void DelayedSearchTimer(void* context);
  bool IsVirtualView() const;
  std::string TypeSection(int32_t type) const;
  CNodePort* SelectedPort();

  void OnNodeFound(CNodePort port, protocol::SNode node);
  void OnScanFinished(CNodePort port, eOpenPortResult result);
  void OnScanState(std::string text);
  bool AcceptFoundNode(const protocol::SNode& node);
  void ShowPortError(const CNodePort& port, eOpenPortResult result);
  // The port lists of UpdatePorts; libraries whose listing failed add their reason.
  void FillPorts(int32_t type, int portIndex, std::vector<std::string>& listingErrors);
  // A failed listing shown where a port error shows, not as an empty list.
  void ShowListingErrors(const std::vector<std::string>& errors);
  void UpdateAddEnabled();

  // Declared first, destroyed last: its destructor waits for the scans, whose queued reports
  // it drops.
  std::unique_ptr<CNodeFinder> Finder;
  CNodeExplorer* Explorer;  // not owned
  CDevice* Device;          // not owned; null when drives are added
  TTableControllerCsv ProductTable;
  std::vector<SFoundNode> FoundNodes;  // parallel to Items
  std::vector<SFoundItem> Items;
  int SelectedIndex = -1;  // reconnect use
  bool ScanAllPorts = false;
  bool IsNetworkType = false;
  std::vector<int32_t> IntfTypes;
  int32_t IntfType = -1;
  std::vector<CNodePort> Ports;
  int PortIndex = -1;
  std::vector<CNodeProtocol> Protocols;
  int ProtocolIndex = -1;
  std::vector<int32_t> Baudrates;
  int BaudrateIndex = -1;
  int32_t ScanStart = 0;
  int32_t ScanEnd = 0;
  int32_t ScanMin = 0;
  int32_t ScanMax = 0;
  // The ports of the virtual drives made in this wizard: their drives are found ticked.
  std::vector<CNodePort> AddedVirtualPorts;
  // Project ports whose rate the options changed, with the rate before.
  std::map<CNodePort*, int32_t> OriginalBaudrates;
  std::unique_ptr<ITimer> DelayTimer;
  std::string ReconnectInfoText;
  SWizView ViewState;
  uint64_t ListsRevision = 0;
  int ChangeDepth = 0;
};
