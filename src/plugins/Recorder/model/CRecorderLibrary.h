#pragma once
// The process-wide state behind the Recorder library's exports: the one recording engine and the
// registry of frames handed out, one per owner, in creation order. The exports run on the
// clients' main thread; nothing here is locked.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "CRecorder.h"
#include "IRecorder.h"
#include "ISys.h"

// What the registry needs of a recorder frame. The frame is also a child of its owner, so it
// dies with the owner when a client never calls ksDeInitLib.
class KS_RECORDER_API IRecorderFrame
{
public:
  virtual ~IRecorderFrame() = default;
  // Ends the frame's recording as its stop action does.
  virtual void Stop() = 0;
  // Its destructor runs (the owner is deleting its children).
  virtual bool IsDestroying() const = 0;
};

class KS_RECORDER_API CRecorderLibrary
{
public:
  // Builds the frame of an owner with the host pointer and the engine; null on failure.
  using TFrameFactory = std::function<IRecorderFrame*(void* owner, void* host, IRecorder& engine)>;

  explicit CRecorderLibrary(ISys& sys = GetSys());
  // The library's unload (see Unload).
  ~CRecorderLibrary();
  CRecorderLibrary(const CRecorderLibrary&) = delete;
  CRecorderLibrary& operator=(const CRecorderLibrary&) = delete;

  // Creates the registry and the engine when missing; further calls are harmless.
  void InitLib();
  // Stops every frame's recording, then returns the owner's frame, made by `make` when the
  // owner has none yet. Null, with the message "Recorder.dll not initialized!", before InitLib.
  IRecorderFrame* Create4(void* owner, void* host, const TFrameFactory& make);
  // Deletes the owner's frame (unless it is being destroyed already) and drops its entry; the
  // last entry going ends the engine and the registry.
  void DeInitLib(void* owner);
  // The frame was destroyed by its owner before ksDeInitLib: only its entry goes, so that the
  // registry never holds a dead frame; the engine stays until ksDeInitLib.
  void Forget(const IRecorderFrame* frame);
  // Unloading with the engine alive is a client's fault: the engine ends and a line is logged,
  // nothing escapes. Otherwise the registry is freed.
  void Unload();

  IRecorder* GetEngine() const { return m_engine.get(); }
  bool IsInitialised() const { return m_registry.has_value(); }
  size_t GetFrameCount() const { return m_registry ? m_registry->size() : 0; }

private:
  struct SEntry
  {
    IRecorderFrame* Frame;  // deleted through the registry or by its owner
    void* Owner;
  };

  ISys& m_sys;
  std::unique_ptr<CRecorder> m_engine;
  std::optional<std::vector<SEntry>> m_registry;
};
