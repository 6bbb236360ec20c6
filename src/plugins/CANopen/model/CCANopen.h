#pragma once
// The CANopen object of one drive: composes the terminal, the command interpreter, NMT, the
// object dictionary, the CiA 402 device control, the PDO mapping and the factor group, and
// keeps them in step with the drive's protocol events. Main thread, except the protocol
// handlers, which only queue their event to it.

#include <atomic>
#include <cstdint>
#include <string>

#include "CCommandInterpreter.h"
#include "CDeviceControl.h"
#include "CFactorGroup.h"
#include "CNMT.h"
#include "CObjDictn.h"
#include "CPDOMapping.h"
#include "CTerminal.h"
#include "ICANopen.h"

class IDevice;
class IProt;
class ISys;
class IUpdateElement;

class __attribute__((visibility("default"))) CCANopen : public ICANopen
{
public:
  static const SObjRef StatuswordRef, HeartbeatTimeRef;

  // sys: the main-thread hand-off, texts and timers; null takes the module's GetSys().
  explicit CCANopen(IDevice* device, ISys* sys = nullptr);
  ~CCANopen() override;
  CCANopen(const CCANopen&) = delete;
  CCANopen& operator=(const CCANopen&) = delete;

  IObjDictn* GetObjDictn() override { return &Dictn; }
  IDeviceControl* GetDeviceControl() override { return &DeviceControl; }
  INMT* GetNMT() override { return &Nmt; }
  CPDOMapping* GetPDOMapping() override { return &PDOMapping; }
  CFactorGroup* GetFactorGroup() override { return &FactorGroup; }
  CTerminal* GetTerminal() override { return &Terminal; }
  void SetActive(bool on) override;
  bool IsActive() override { return Active; }
  void UpdateStatusword() override;
  void SetObjectLogging(bool on) override { ObjectLogging = on; }
  std::string GetFirmwareVersion(const std::string& descriptionFile) override;
  CObjDictn* GetCObjDictn() override { return &Dictn; }
  CDeviceControl* GetCDeviceControl() override { return &DeviceControl; }

  // Starts the cyclic statusword and heartbeat-time reading once a description is loaded.
  void StartUpdates();
  // Moves the protocol handlers to the port's current protocol object when it was replaced.
  void FollowProtocol();

  bool IsHeartbeatKnown() const { return HeartbeatKnown; }
  int GetAwaitedAnswer() const { return AwaitedAnswer; }
  // Whether node guarding runs (its observer is registered with the updater).
  bool IsGuarding() const { return Guarding; }

protected:
  IDevice* GetDevice() { return Device; }

  ISys* Sys;  // not owned

private:
  static void OnHotPlug(void* context, bool arrived, int32_t serial);
  static void OnBootup(void* context, int32_t node, const char* text);
  static void OnNMT(void* context, int32_t node, int32_t state, const char* text);
  static void OnAsync(void* context, int32_t node, const char* text);
  static void OnDeviceNotify(void* context, eNotify event);
  static void OnGuardingTick(void* context, SObjEntry* entry);
  static void OnHeartbeatTime(void* context, SObjEntry* entry);
  static void OnObjectWritten(void* context, SObjEntry* entry);
  void OnTelegramSent(int identifier);

  // Runs call on the main thread of the object context when it still lives by then; reads
  // nothing of it on the calling thread.
  static void QueueToMain(void* context, std::function<void(CCANopen&)> call);
  void BootupEvent(int node);
  void NmtEvent(int node, int state, const std::string& text);
  void AsyncEvent(int node, const std::string& text);
  void RegisterGuarding();
  void RestartStatusword();
  void AttachProtocol(IProt* prot);
  void DetachProtocol();
  bool ReachedOverCan();

  IUpdateElement* StatusElement = nullptr;     // owned by the updater
  IUpdateElement* HeartbeatElement = nullptr;  // owned by the updater
  bool HeartbeatKnown = false;
  bool Active = false;
  int AwaitedAnswer = 0;
  bool Guarding = false;
  IDevice* Device;  // not owned
  CTerminal Terminal;
  CCommandInterpreter Interpreter;
  CNMT Nmt;
  CObjDictn Dictn;
  CDeviceControl DeviceControl;
  CPDOMapping PDOMapping;
  CFactorGroup FactorGroup;
  std::atomic<bool> ObjectLogging{true};  // also read on the thread that wrote an object
  uint64_t LiveId = 0;
  IProt* Registered = nullptr;  // the protocol object the handlers are registered with
};
