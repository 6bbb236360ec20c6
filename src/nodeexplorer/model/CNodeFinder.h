#pragma once
// What a connection dialog needs before and while it searches for drives: the installed port
// types, interface and protocol libraries, the ports they report, the protocols that fit a
// port; and the drive search itself, which runs on a thread of its own and hands every result
// to the main thread (queued, never waited for). Main thread, except the scan workers.
//
// Every start or stop begins a new scan generation. A scan works for its own generation only:
// it ends at its next check once a newer one began, and what it queued for the main thread is
// dropped there when it arrives after the generation changed. So the results of a stopped or
// earlier scan never reach the callbacks, and starting a scan never waits for the old one: the
// new scan's worker waits for it instead.

#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "CLifeGuard.h"
#include "CNodePort.h"
#include "ProtRecords.h"
#include "TSettingsData.h"

class IPortManager;

enum eOpenPortResult : int32_t
{
  OpenOk = 0,
  OpenAccessDenied = 1,
  OpenFailed = 2,
};

class CNodeFinder
{
public:
  using TOnNodeFound = std::function<void(CNodePort, protocol::SNode)>;
  using TOnScanFinished = std::function<void(CNodePort, eOpenPortResult)>;
  using TOnScanState = std::function<void(std::string)>;

  CNodeFinder(IPortManager* portManager, TOnNodeFound onNodeFound, TOnScanFinished onScanFinished,
              TOnScanState onScanState);
  // Waits for a running scan; nothing it queued runs afterwards.
  virtual ~CNodeFinder();
  CNodeFinder(const CNodeFinder&) = delete;
  CNodeFinder& operator=(const CNodeFinder&) = delete;

  // Discovery. A library whose listing fails adds "<library>: <reason>" to `errors` (when given):
  // a failed listing is no empty one.
  std::vector<CNodePort> EnumeratePorts(int32_t type, std::vector<std::string>* errors = nullptr);
  // What the user reads about those errors: "" for none, else the heading and one line each.
  static std::string ListingErrorText(const std::vector<std::string>& errors);
  eOpenPortResult OpenPort(CNodePort& port);
  static std::vector<int32_t> GetInterfaceTypes();
  static std::vector<std::string> GetInterfaceLibraries(int32_t type);
  static bool IsVirtualInterfaceType(int32_t type);
  static std::vector<CNodeProtocol> GetProtocolLibraries(int32_t type);
  static std::vector<CNodeProtocol> GetProtocols(int32_t type, const std::string& interfaceLibrary);
  static std::vector<CNodeProtocol> GetPortProtocols(const CNodePort& port);
  static bool HasNoNetworkSupport(int32_t type);
  static bool AssignDefaultProtocols(std::vector<CNodePort>& ports);

  // Search. A list is searched port after port and ends with one scan-finished report (the
  // last port that failed, else OpenOk), so one port's end never ends the others' search.
  // A found node's port copy carries the bit rate at which the node answered.
  void StartBroadcastScan(const std::vector<CNodePort>& ports);
  void StartBroadcastScan(const CNodePort& port);
  void StartRangeScan(const CNodePort& port, int first, int last);
  void StopScan() { ++Generation; }
  // The generation of the latest start or stop.
  uint64_t GetGeneration() const { return Generation; }
  bool SetupPort(CNodePort& port);
  // Waits for every scan started so far; the exception of the latest reaches the caller.
  void WaitForScan();

  static bool GetUnconfiguredNode(IProt* prot, protocol::SNode& node);

private:
  eOpenPortResult BroadcastScan(CNodePort& port, uint64_t generation);
  eOpenPortResult RangeScan(CNodePort& port, int first, int last, uint64_t generation);
  eOpenPortResult OpenPort(CNodePort& port, uint64_t generation);
  // Per node of first .. last what a probe of them all at once found (eProbeAnswer); empty
  // when the protocol object offers no probe or the probe failed: every node is queried.
  std::vector<int32_t> ProbeRange(IProt* prot, int first, int last, uint64_t generation) const;
  bool Stopped(uint64_t generation) const { return generation != Generation; }
  void SignalNodeFound(uint64_t generation, CNodePort port, protocol::SNode node);
  void SignalScanFinished(uint64_t generation, CNodePort port, eOpenPortResult result);
  void SignalScanState(uint64_t generation, std::string text);
  void Start(std::function<void(uint64_t generation)> scan);
  std::vector<hlp::settings::SAdditionalDevice> AdditionalDevices() const;

  IPortManager* PortManager;
  TOnNodeFound OnNodeFound;
  TOnScanFinished OnScanFinished;
  TOnScanState OnScanState;
  std::atomic<uint64_t> Generation{0};
  // main thread; at most one: each scan's task owns the one before it and waits for it first
  std::vector<std::future<bool>> ScanTasks;
  // Written by Start on the main thread, copied by the scans' workers.
  mutable std::mutex AdditionalLock;
  std::vector<hlp::settings::SAdditionalDevice> Additional;  // guarded by AdditionalLock
  CLifeGuard Guard;
};
