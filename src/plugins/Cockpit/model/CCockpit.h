#pragma once
// The model behind one cockpit window: the selected operating-mode row, the watched actual
// value and the drive's mode through IVX subscriptions, activation of the mode and sending of
// set-points. It also keeps the cockpit's safety rule: once the cockpit has moved the drive
// or switched its power stage on, every way out (window closed, connection lost, a failed
// set-point, the cockpit destroyed with its drive or the program) halts the drive and
// switches its power stage off. Main thread only; no lock.

#include <cstdint>
#include <string>
#include <vector>

#include "CNotifier.h"
#include "IVX.h"
#include "OperatingModes.h"

class CCockpit : public CNotifier
{
public:
  explicit CCockpit(IVX* controller);
  ~CCockpit() override;
  CCockpit(const CCockpit&) = delete;
  CCockpit& operator=(const CCockpit&) = delete;

  void GetOperatingModes(std::vector<SOperatingMode>& modes);
  void SetOperatingMode(const SOperatingMode& mode);
  const SOperatingMode& GetSelectedMode() const { return Selected; }
  // False when the drive did not take the mode: GetLastFailure says why.
  bool ActivateOperatingMode();
  bool IsOperatingModeActive() const { return Active; }
  void EnableUpdates(bool on);
  bool IsSetpointFromCommunication();
  int32_t GetActualValue() const { return ActualValue; }
  // A failed send stops the drive (halt, power stage off) before it answers false;
  // GetLastFailure then says why, IsStoppedAfterFailure whether the drive confirmed the stop.
  bool SetTargetValue(int32_t value, bool absolute, bool immediately);
  // The drive's reason for the last refused mode or set-point; empty when it gave none.
  const std::string& GetLastFailure() const { return LastFailure; }
  bool IsStoppedAfterFailure() const { return StoppedAfterFailure; }

  // The power stage as the window switches it; switching on engages the safety rule. A stop
  // or a power-off asked for while the power-on waits for the drive (the window going, F5)
  // switches the drive off again once the power-on has returned, which then answers false;
  // a second power-on meanwhile is refused.
  bool EnablePowerStage();
  bool DisablePowerStage();
  // Halts the drive (IVX::Halt); true when the drive is seen standing afterwards or its power
  // stage off, false while it may still move (the halt refused, the drive not answering).
  bool Halt();
  // Halts the drive and switches its power stage off when the cockpit engaged it; each
  // step is tried even when the one before failed (the drive may be gone). False while the
  // drive has not confirmed its power stage off: the cockpit stays engaged and tries again.
  bool StopDrive();
  // Whether the cockpit moved the drive (a set-point, an activated mode) or switched it on
  // since the last stop.
  bool IsEngaged() const { return Engaged; }

  static void OnParameterValue(void* context, int parameter, int64_t value);

private:
  static void OnControllerEvent(void* context, eNotify event);

  IVX* Controller;
  SOperatingMode Selected;
  bool Active = false;
  IUpdateElement* ActualSubscription = nullptr;
  IUpdateElement* ModeSubscription = nullptr;
  int32_t ActualValue = 0;
  bool Engaged = false;
  bool Stopping = false;  // a stop's own waits may deliver events that ask for a stop
  bool PoweringOn = false;
  bool OffAsked = false;  // during the power-on
  std::string LastFailure;
  bool StoppedAfterFailure = false;
};
