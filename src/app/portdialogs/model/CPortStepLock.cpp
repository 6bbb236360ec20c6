#include "CPortStepLock.h"

#include <mutex>
#include <set>

namespace {

std::mutex g_lock;
std::set<std::string> g_busy;  // guarded by g_lock: the keys of the ports whose step runs

std::string KeyOf(const CNodePort& port)
{
  // The port's kind and interface have no const accessors; both only read.
  auto& node = const_cast<CNodePort&>(port);
  return std::to_string(node.GetType()) + '/' + node.GetInterface().GetName() + '/' +
         std::to_string(port.GetPortNo()) + '/' + std::to_string(port.GetChannel());
}

}  // namespace

CPortStepLock::CPortStepLock(const CNodePort& port) : Key(KeyOf(port))
{
  const std::lock_guard<std::mutex> lock(g_lock);
  Owned = g_busy.insert(Key).second;
}

CPortStepLock::~CPortStepLock()
{
  if (!Owned)
    return;
  const std::lock_guard<std::mutex> lock(g_lock);
  g_busy.erase(Key);
}

bool CPortStepLock::IsBusy(const CNodePort& port)
{
  const std::lock_guard<std::mutex> lock(g_lock);
  return g_busy.count(KeyOf(port)) != 0;
}
