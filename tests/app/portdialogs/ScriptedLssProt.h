#pragma once
// One drive's LSS slave and SDO server in memory, behind the protocol calls the LSS sequence
// makes: its node number, whether it is in configuration state, and its objects. A test fails
// one call in turn (refused: nothing happens; unanswered: a write the drive took whose answer
// never came) or holds a call on its thread until the test lets it go. Every other call goes to
// the inner protocol object.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "ForwardingProt.h"

class CScriptedLssProt final : public CForwardingProt
{
public:
  enum class eCall
  {
    Switch,      // NetworkService
    ChangeNode,  // LSSChangeNodeNr
    Read,        // GetObj
    Write,       // SetObj
  };
  struct SCall
  {
    eCall Kind;
    int32_t Argument;  // the service, the node, or the object's index
    int32_t SubIndex;
  };
  enum class eFault
  {
    None,
    Refuse,
    Unanswered,
  };

  explicit CScriptedLssProt(IProt* inner, int node) : CForwardingProt(inner), Node(node) {}

  int32_t NetworkService(int32_t service, int32_t, int32_t, int32_t, int32_t serialNumber) override
  {
    if (Enter({eCall::Switch, service, 0}) != eFault::None)
      return 1;
    const std::lock_guard<std::mutex> lock(Lock);
    if (service == 0) {
      Configuring = false;
    } else if (service == 1 || (service == 2 && uint32_t(serialNumber) == Serial)) {
      Configuring = true;
    } else {
      return 1;
    }
    return 0;
  }
  bool LSSChangeNodeNr(int32_t node) override
  {
    if (Enter({eCall::ChangeNode, node, 0}) != eFault::None)
      return false;
    const std::lock_guard<std::mutex> lock(Lock);
    if (!Configuring || node == Node)
      return false;
    Node = node;
    return true;
  }
  int32_t GetObj(int32_t node, int32_t index, int32_t subIndex, uint32_t* value, uint32_t* abortCode) override
  {
    if (Enter({eCall::Read, index, subIndex}) != eFault::None)
      return -1;
    const std::lock_guard<std::mutex> lock(Lock);
    if (ReadRefused.count({index, subIndex}))
      return -1;
    if (node != Node || !Objects.count({index, subIndex}))
      return -1;
    *value = Objects[{index, subIndex}];
    *abortCode = 0;
    return 0;
  }
  int32_t SetObj(int32_t node, int32_t index, int32_t subIndex, uint32_t value, int32_t, uint32_t*) override
  {
    eFault fault = Enter({eCall::Write, index, subIndex});
    const std::lock_guard<std::mutex> lock(Lock);
    if (auto it = WriteFaults.find({index, subIndex}); it != WriteFaults.end() && !it->second.empty()) {
      if (fault == eFault::None)
        fault = it->second.front();
      it->second.erase(it->second.begin());
    }
    if (fault == eFault::Refuse)
      return -1;
    if (node != Node || !Objects.count({index, subIndex}))
      return -1;
    Objects[{index, subIndex}] = value;
    return fault == eFault::None ? 0 : -1;
  }

  // The drive's state; read by the test once the sequence has ended.
  std::vector<SCall> GetCalls()
  {
    const std::lock_guard<std::mutex> lock(Lock);
    return Calls;
  }
  uint32_t Object(int index, int subIndex)
  {
    const std::lock_guard<std::mutex> lock(Lock);
    return Objects[{index, subIndex}];
  }

  // Set before the sequence starts.
  int Node;
  uint32_t Serial = 0;
  bool Configuring = false;
  std::map<std::pair<int, int>, uint32_t> Objects;
  size_t FailAt = SIZE_MAX;  // the call, counted from 0, that fails
  eFault Fault = eFault::Refuse;
  // The writes of an object, in turn, from its first: what becomes of each.
  std::map<std::pair<int, int>, std::vector<eFault>> WriteFaults;
  std::set<std::pair<int, int>> ReadRefused;
  // Runs on the calling thread at every call before it is answered: a test's latch.
  std::function<void(const SCall&)> OnCall;

private:
  eFault Enter(const SCall& call)
  {
    size_t number = 0;
    {
      const std::lock_guard<std::mutex> lock(Lock);
      number = Calls.size();
      Calls.push_back(call);
    }
    if (OnCall)
      OnCall(call);
    return number == FailAt ? Fault : eFault::None;
  }

  std::mutex Lock;
  std::vector<SCall> Calls;  // guarded by Lock
};
