#include "CRecorderLibrary.h"

#include <algorithm>
#include <cstdio>
#include <exception>

CRecorderLibrary::CRecorderLibrary(ISys& sys) : m_sys(sys)
{
}

CRecorderLibrary::~CRecorderLibrary()
{
  Unload();
}

void CRecorderLibrary::InitLib()
{
  if (!m_registry)
    m_registry.emplace();
  if (!m_engine)
    m_engine = std::make_unique<CRecorder>(m_sys);
}

IRecorderFrame* CRecorderLibrary::Create4(void* owner, void* host, const TFrameFactory& make)
{
  if (!m_engine || !m_registry)
  {
    m_sys.ShowMessage("Recorder.dll not initialized!", eMsgInformation, eMsgOk);
    return nullptr;
  }
  // Only one recording runs in the process: a new or returning client ends all others.
  IRecorderFrame* found = nullptr;
  for (const SEntry& entry : *m_registry)
  {
    entry.Frame->Stop();
    if (entry.Owner == owner)
      found = entry.Frame;
  }
  if (found)
    return found;
  IRecorderFrame* frame = make(owner, host, *m_engine);
  if (frame)
    m_registry->push_back({frame, owner});
  return frame;
}

void CRecorderLibrary::DeInitLib(void* owner)
{
  if (!m_registry)
    return;
  const auto it = std::find_if(m_registry->begin(), m_registry->end(),
                               [owner](const SEntry& entry) { return entry.Owner == owner; });
  if (it != m_registry->end())
  {
    IRecorderFrame* frame = it->Frame;
    m_registry->erase(it);
    try
    {
      if (!frame->IsDestroying())
        delete frame;
    }
    catch (const std::exception& e)
    {
      std::fprintf(stderr, "Recorder: frame not deleted: %s\n", e.what());
    }
    catch (...)
    {
      std::fprintf(stderr, "Recorder: frame not deleted\n");
    }
  }
  if (m_registry->empty())
  {
    m_engine.reset();
    m_registry.reset();
  }
}

void CRecorderLibrary::Forget(const IRecorderFrame* frame)
{
  if (!m_registry)
    return;
  m_registry->erase(std::remove_if(m_registry->begin(), m_registry->end(),
                                   [frame](const SEntry& entry) { return entry.Frame == frame; }),
                    m_registry->end());
}

void CRecorderLibrary::Unload()
{
  if (m_engine)
  {
    m_engine.reset();
    std::fprintf(stderr, "Recorder.dll should be deinitialized!\n");
    return;
  }
  m_registry.reset();
}
