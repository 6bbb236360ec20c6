#pragma once
// Moving the drive by hand in the voltage mode before an identification: what the alignment
// dialog does to the drive, without the dialog. Begin keeps the drive's device state, operating
// mode and set-point setting, switches to the voltage mode at 0 V and the power stage on; Send
// turns a slider position into a voltage; End puts everything back.
//
// A voltage that cannot be written (the drive may go on turning with the last one) halts the
// drive and switches its power stage off at once, and the error is kept for the window. The
// same happens when the drive goes away or the dialog ends while a voltage other than 0 V is
// out. Main thread only.

#include <cstdint>
#include <string>

#include "CNotifier.h"

class IVX;

class CAdjustDrive
{
public:
  static constexpr int kSliderMax = 10;

  explicit CAdjustDrive(IVX* controller);
  ~CAdjustDrive();
  CAdjustDrive(const CAdjustDrive&) = delete;
  CAdjustDrive& operator=(const CAdjustDrive&) = delete;

  // Prepares the drive. Throws the dictionary's error when a read or write fails, and a text
  // when the drive does not take the voltage mode or does not confirm its power stage on;
  // what was changed by then is put back first (the text says when the drive kept some).
  void Begin();
  // The limit's upper bound in volts and its start value.
  int GetMaxVolt() const { return MaxVolt; }
  int GetStartVolt() const { return StartVolt; }
  // 0.01 V for a slider position with the limit in volts.
  static int32_t VoltageFor(double limitVolts, int position);
  // Sends the voltage of the position when it differs from the last one sent. False when the
  // write failed: the drive is then halted and powered off, GetError says why, and nothing
  // more is sent.
  bool Send(int position, double limitVolts);
  // Puts the drive back; stops it first unless 0 V was the last thing it got. Once only.
  // False when the drive kept some of it (or its power stage may be on): GetError says so.
  bool End();

  bool IsStopped() const { return Stopped; }
  const std::string& GetError() const { return Error; }
  int GetLastPosition() const { return LastPosition; }

private:
  static void OnControllerEvent(void* context, eNotify event);
  void Stop(const std::string& reason);
  // Power stage (off, or as the user had it), mode and set-point setting back, each tried;
  // false, with the error text set, when the drive kept any of them.
  bool RestoreDrive();

  IVX* Controller;  // not owned
  int SavedMode = 0;  // the drive's value of 0x6061
  uint32_t SavedStatusword = 0;
  uint32_t SavedSetting = 0;
  int LastPosition = 0;
  int MaxVolt = 1;
  int StartVolt = 1;
  bool Begun = false;
  bool Ended = false;
  bool ModeChanged = false;
  // Something other than 0 V may be out (a non-zero position was sent or a write failed).
  bool Moving = false;
  bool Stopped = false;
  std::string Error;
};
