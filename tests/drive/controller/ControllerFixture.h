#pragma once
// The VX5 controller against the scripted drive: ProtoCan from the installation, the CANopen
// plug-in's object (dictionary, device control, NMT) on a test device and port, and an ISys
// whose waits let drive time pass: every Delay runs the queued main-thread calls, moves the
// clock and ticks the scripted drive's motor by the same span.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CController.h"
#include "CDriveData.h"
#include "DeviceStub.h"
#include "ForwardingSys.h"
#include "HangGuard.h"
#include "IPort.h"
#include "ScriptedVX5Link.h"
#include "TestCANopen.h"
#include "TestSys.h"

namespace ctrltest {

using namespace e2e;

inline constexpr uint32_t kSerial = 999900091;
inline constexpr int kNode = 3;

class CDriveSys final : public TForwardingSys<CTestSys>
{
public:
  void Delay(unsigned ms, bool sleep) const override
  {
    Delays.push_back({ms, sleep});
    Inner.RunQueued();
    Clock += ms;
    if (Drive != nullptr)
      Drive->Tick(int(ms));
    if (OnDelay)
      OnDelay(ms);
  }
  std::string LoadText(int id) const override { return Inner.LoadText(id); }
  std::string LoadTextFmt1(int id, int a) const override { return ISys::LoadTextFmt1(id, a); }
  std::string LoadTextFmt2(int id, int a, int b) const override { return ISys::LoadTextFmt2(id, a, b); }
  bool ShowMessage(const std::string& text, unsigned type, unsigned buttons) const override
  {
    const bool answer = Inner.ShowMessage(text, type, buttons);
    // What the user does while a message box waits.
    if (OnMessage)
      OnMessage(text);
    return answer;
  }
  double GetTimeMs() const override { return Clock; }

  mutable double Clock = 1000;
  CScriptedVX5* Drive = nullptr;
  std::function<void(unsigned)> OnDelay;
  std::function<void(const std::string&)> OnMessage;
  mutable std::vector<std::pair<unsigned, bool>> Delays;
};

class CTestPort final : public IPort
{
public:
  explicit CTestPort(IProt* prot) : Prot(prot) {}
  bool Open() override { return true; }
  void Close() override {}
  bool IsOpen() override { return true; }
  IProt* GetProtocol() override { return Prot; }
  std::string GetDisplayText() override { return "CAN1"; }
  int32_t GetType() override { return Type; }
  void SetBaudrate(int32_t rate) override { Rates.push_back(rate); }
  bool IsConnected(int32_t node, bool show) override
  {
    Asked.push_back({node, show});
    if (Answers)
      return Answers(node);
    return Prot->IsConnected(node);
  }
  void PushHistory(const protocol::SHistoryRecord&) override {}
  bool GetHistoryRecord(uint32_t, const protocol::SHistoryRecord**) override { return false; }
  void ClearHistory() override {}
  int32_t GetHistoryCount(std::string&) override { return 0; }

  IProt* Prot;
  int32_t Type = 0;
  std::function<bool(int)> Answers;  // empty: the protocol asks the bus
  std::vector<int32_t> Rates;
  std::vector<std::pair<int, bool>> Asked;
};

class CTestDevice final : public CDeviceStub
{
public:
  explicit CTestDevice(IPort* port) : CDeviceStub(port)
  {
    Node = kNode;
    Serial = kSerial;
  }
  void SetOnline(bool online) override
  {
    Online = online;
    Observers.Notify(online ? eNotifyOnline : eNotifyOffline);
  }
  int32_t GetConnectionKind() override { return ConnectionKind; }
  SProductRow* GetProductRow() override { return &Row; }
  void SetStateValue(int32_t value) override { StateValues.push_back(value); }
  int32_t GetStateValue() override { return StateValues.empty() ? 0 : StateValues.back(); }
  bool GetFlag() override { return Fault; }
  void SetStateFlag(bool state) override { StateFlag = state; }
  bool GetStateFlag() override { return StateFlag; }
  void Reconnect() override
  {
    ++Reconnects;
    if (OnReconnect)
      OnReconnect();
  }
  // As the node explorer's device: a locked flag stays, a change is notified.
  void SetModified(bool modified) override
  {
    if (modified == Modified || ModifiedLocked)
      return;
    Modified = modified;
    Observers.Notify(modified ? eNotifyModified : eNotifyUnmodified);
  }
  bool IsModified() override { return Modified; }
  void LockModified(bool locked) override { ModifiedLocked = locked; }
  void Register(TNotifyCallback fn, void* context) override { Observers.Register(fn, context); }
  void Unregister(TNotifyCallback fn, void* context) override { Observers.Unregister(fn, context); }

  int32_t ConnectionKind = 0;
  SProductRow Row;
  bool StateFlag = false;
  bool Fault = false;  // the drive's fault flag, as the node explorer keeps it
  int Reconnects = 0;
  std::function<void()> OnReconnect;  // as the node explorer's device: online again when found
  bool Modified = false;
  bool ModifiedLocked = false;
  std::vector<int32_t> StateValues;
  CNotifier Observers;
};

// The drive, the stack and the CANopen object; the controller is made by each test (MakeController)
// so that a test can prepare the drive its construction reads.
class ControllerOnScriptedDrive : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(Link.Open(kSerial, kNode, [this](const fs::path& xdc) { EditDescription(xdc); }));
    Sys.Drive = Link.Drive.get();
    Port = std::make_unique<CTestPort>(Link.Prot);
    Device = std::make_unique<CTestDevice>(Port.get());
    Device->Row.Default1 = 4;
    Device->Row.Default2 = 3;
    Device->Row.Default3 = 2;
    CANopen = std::make_unique<CTestCANopen>(Device.get(), &Sys);
    ASSERT_TRUE(CANopen->GetObjDictn()->LoadDescription(Link.Description().string()));
  }
  void TearDown() override
  {
    Controller.reset();
    CANopen.reset();
    Link.Close();
  }

  // More of the family's objects in the drive's description, before the drive starts.
  virtual void EditDescription(const fs::path& xdc) {}

  CController& MakeController()
  {
    Controller = std::make_unique<CController>(Device.get(), CANopen.get(), &Sys);
    Controller->Register(&ControllerOnScriptedDrive::OnEvent, this);
    return *Controller;
  }
  static void OnEvent(void* context, eNotify event) { static_cast<ControllerOnScriptedDrive*>(context)->Events.push_back(event); }

  CScriptedVX5& Drive() { return *Link.Drive; }
  // The last value written to the object, or -1.
  int64_t LastWrite(uint16_t index, uint8_t sub)
  {
    int64_t last = -1;
    for (const auto& [i, s, v] : Drive().Writes())
      if (i == index && s == sub)
        last = v;
    return last;
  }
  // Every value written to the object (any subindex), oldest first.
  std::vector<int64_t> WrittenValues(uint16_t index)
  {
    std::vector<int64_t> values;
    for (const auto& [i, s, v] : Drive().Writes())
      if (i == index)
        values.push_back(v);
    return values;
  }
  std::vector<int64_t> Controlwords() { return WrittenValues(0x6040); }
  // A drive system that passes the controller's check.
  void SetUpDriveSystem(int32_t motorType = eMotorBrushless) { SetUpDriveSystem(*Controller, motorType); }
  static void SetUpDriveSystem(CController& controller, int32_t motorType = eMotorBrushless)
  {
    CDriveData* data = controller.GetDeviceSettings()->GetDriveData();
    SMotor motor = data->GetMotor();
    motor.Name = "Motor";
    motor.Data.Type = motorType;
    data->SetMotor(motor);
  }
  // Pumps the main thread's queue until cond holds; false only at the guard (by default the
  // hang guard; a pause in which nothing may come gives its own).
  bool WaitFor(const std::function<bool()>& cond, std::chrono::milliseconds guard = ks::test::kHangGuard)
  {
    return ks::test::PumpUntil(
      cond,
      [this] {
        Sys.Inner.RunQueued();
        ks::test::Pause();
      },
      guard);
  }
  // One round of the cyclic reader: the first tick arms it after a check of the drive, the
  // second sends the requests.
  void FireTimers()
  {
    for (int round = 0; round < 2; ++round)
      for (auto* timer : std::vector<CTestSys::CTimer*>(Sys.Inner.Timers))
        timer->Fire();
  }

  CScriptedVX5Link Link;
  CDriveSys Sys;
  std::unique_ptr<CTestPort> Port;
  std::unique_ptr<CTestDevice> Device;
  std::unique_ptr<CTestCANopen> CANopen;
  std::unique_ptr<CController> Controller;
  std::vector<eNotify> Events;
};

using SWrite = std::tuple<uint16_t, uint8_t, int64_t>;

}  // namespace ctrltest
