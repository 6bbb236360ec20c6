#pragma once
// One long step per port at a time: an LSS sequence, a set-up or opening, a bit-rate switch.
// Every dialog takes the lock of the port it works on before its step starts; a second step
// while the first runs is refused, whichever window starts it, so that two LSS sequences never
// share a bus and one port is never set up on two threads. Ports are told apart as the port
// node compares them (kind, interface library, port number, channel). Any thread.

#include <string>

#include "CNodePort.h"

class CPortStepLock
{
public:
  // Tries to take the port's lock; Owns() says whether it did.
  explicit CPortStepLock(const CNodePort& port);
  ~CPortStepLock();
  CPortStepLock(const CPortStepLock&) = delete;
  CPortStepLock& operator=(const CPortStepLock&) = delete;

  bool Owns() const { return Owned; }
  // A step of the port runs.
  static bool IsBusy(const CNodePort& port);

private:
  std::string Key;
  bool Owned = false;
};
