#pragma once
// Automatic sending of a cockpit page: the first and the second set-point in turn, with a
// chosen delay, once or repeatedly, paced by a 100 ms tick of the page's timer. Every end
// halts the drive. Widget-free so the page's timer and buttons only drive it.
//
// A send and the stop's halt wait for the drive with events let through, so a tick or a
// click can arrive inside them: a tick during a send or a stop sends nothing, and the
// sending counts as running until its stop has ended, so a click meanwhile starts nothing.

#include <functional>

class IVX;

class CCockpitSequence
{
public:
  static constexpr int kTickMs = 100;
  // Sends set-point 0 or 1 (the page clicks the box's send button).
  using TSend = std::function<void(int box)>;
  // Called after a stop, to give the controls back.
  using TStopped = std::function<void()>;

  CCockpitSequence(IVX* controller, TSend send, TStopped stopped);

  // Starts with the first step at once; nothing while it runs or its stop is under way.
  void Start(int delayMs, bool once);
  // One tick of the timer.
  void Tick();
  // Ends the sending and halts the drive; nothing when it does not run or already stops.
  void Stop();
  // From the start until a stop has halted the drive.
  bool IsRunning() const { return Running; }
  bool IsStopping() const { return Stopping; }
  int GetStep() const { return Step; }

private:
  IVX* Controller;
  TSend Send;
  TStopped Stopped;
  bool Running = false;
  bool Stopping = false;  // inside Stop's halt
  bool Sending = false;   // inside a send
  bool Once = false;
  int Step = 0;  // 0 first set-point next, 1 second next, 2 end next
  int DelayMs = 0;
  int ElapsedMs = 0;
};
