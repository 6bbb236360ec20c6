#pragma once
// A procedure that runs on the drive (homing, encoder compensation, Hall adaptation,
// identification). It runs synchronously on the main thread; a derived DoExecute that waits
// lets window messages run (ISys Delay without sleep), so a cancel click calls Cancel nested
// inside Execute and DoExecute sees IsRunning turn false. Observers get eNotifyProcChanged (36)
// on every change of progress, state or status text.

#include <functional>
#include <memory>
#include <string>

#include "CNotifier.h"

class IVX;

// What procedure frames report to their hosts.
enum eAlgProcState : int
{
  eAlgProcStarted = 0,
  eAlgProcSucceeded = 1,
  eAlgProcFailed = 2,
  eAlgProcCancelled = 3,
};

class __attribute__((visibility("default"))) CAlgProc : public CNotifier
{
public:
  CAlgProc();
  ~CAlgProc() override = default;

  // Resets, runs DoExecute and finishes; the success of this run. False at once while a run is
  // under way.
  virtual bool Execute();
  // While running: ends the run as cancelled; nothing when idle.
  void Cancel();
  void Reset();
  // Taken only while running, or when 0 or 100; event 36 in every case.
  void SetProgress(int percent);
  // Added only while running, never clamped; event 36 in every case.
  void AddProgress(int step);
  void SetStatusText(const std::string& text);

  int GetProgress() const { return Progress; }
  bool IsRunning() const { return Running; }
  bool IsSuccessful() const { return Success; }
  const std::string& GetStatusText() const { return StatusText; }

protected:
  // For a finishing step found failed after the work succeeded: the run is no success.
  void FailRun() { Success = false; }
  // Clean-up after the work ended or was cancelled; may run twice for a cancelled run.
  virtual void OnFinished() {}
  // The procedure's own work; true for success.
  virtual bool DoExecute() { return true; }

private:
  int Progress = 0;
  bool Running = false;
  bool Success = false;
  std::string StatusText;
};

// A procedure of the controller family that changes the drive's configuration for the time of
// a run: check the drive, keep what the run changes, power stage off, prepare, power stage on,
// work, power stage off and put everything back. Every run ends with the power stage off, and
// once the preparation has begun the settings are put back on every path (failure, exception,
// cancel), so a partly prepared drive is never left behind; a run whose settings could not be
// put back fails with the text that says so.
class __attribute__((visibility("default"))) CAlgProcVX : public CAlgProc
{
public:
  // What keeps the controller (and what the run works on) alive for a run: taken when a run
  // starts, let go when it has ended.
  using THold = std::function<std::shared_ptr<void>()>;

  explicit CAlgProcVX(IVX* controller) : Controller(controller) {}
  IVX* GetController() const { return Controller; }
  void SetRunHold(THold hold) { RunHold = std::move(hold); }
  bool Execute() override;

protected:
  void OnFinished() override;
  bool DoExecute() override;

  // A derived procedure's own readiness test; it sets its own text when it answers false.
  virtual bool CanRun() { return true; }
  // Reads and keeps what the run will change; throws on failure.
  virtual void ReadConfiguration() = 0;
  // Prepares the drive, power stage off; throws on failure.
  virtual void Initialize() = 0;
  // Writes back what ReadConfiguration kept, power stage off; throws on failure.
  virtual void RestoreConfiguration() = 0;
  // The work, power stage on; waits pump events and stop once IsRunning is false.
  virtual bool Process() = 0;
  virtual void OnBeforeFinish() {}
  virtual void OnAfterFinish() {}

  IVX* Controller;  // not owned

private:
  bool CheckReady();
  // Power stage off, then RestoreConfiguration; text 1572 and false when either fails.
  bool Restore();

  THold RunHold;
  bool FinishFailed = false;  // a finishing hook threw during this run
  bool PowerOffFailed = false;  // the drive did not confirm its power stage off at the end
};
