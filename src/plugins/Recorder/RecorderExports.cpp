// The exports of the Recorder library: one recording engine for the process and one recorder
// frame per owner. No exception leaves them.
#include <QWidget>

#include <cstdio>
#include <exception>
#include <memory>

#include "CRecorderLibrary.h"
#include "IGUI.h"
#include "ISys.h"
#include "InstallSysWin.h"
#include "KsPluginApi.h"
#include "TFrameRecorder.h"

namespace {

// The library's state; its end is the library's unload.
struct SLibraryState
{
  std::unique_ptr<CRecorderLibrary> Library;

  ~SLibraryState()
  {
    try
    {
      if (Library)
        Library->Unload();
    }
    catch (...)
    {
    }
  }
};

SLibraryState g_state;

void* Create(QObject* owner, void* host)
{
  if (!g_state.Library || !g_state.Library->IsInitialised())
  {
    GetSys().ShowMessage("Recorder.dll not initialized!", eMsgInformation, eMsgOk);
    return nullptr;
  }
  auto* parent = qobject_cast<QWidget*>(owner);
  if (!parent)
    return nullptr;
  IRecorderFrame* frame = g_state.Library->Create4(
    owner, host, [](void* o, void* h, IRecorder& engine) -> IRecorderFrame* {
      auto* made = new TFrameRecorder(static_cast<QWidget*>(static_cast<QObject*>(o)), static_cast<IGUI*>(h), engine);
      const IRecorderFrame* key = made;
      // An owner that deletes its children before ksDeInitLib leaves no dead frame behind.
      QObject::connect(made, &QObject::destroyed, [key] {
        if (g_state.Library)
          g_state.Library->Forget(key);
      });
      return made;
    });
  return frame ? static_cast<IFrameRecorder*>(static_cast<TFrameRecorder*>(frame)) : nullptr;
}

}  // namespace

KS_PLUGIN_EXPORT void ksInitLib()
{
  try
  {
    if (!g_state.Library)
    {
      // The engine's watchdog and the frames' messages belong to the GUI thread.
      InstallSysWin();
      g_state.Library = std::make_unique<CRecorderLibrary>(GetSys());
    }
    g_state.Library->InitLib();
  }
  catch (const std::exception& e)
  {
    std::fprintf(stderr, "Recorder: not initialised: %s\n", e.what());
  }
}

KS_PLUGIN_EXPORT void* ksCreate4(QObject* owner, void* host)
{
  try
  {
    return Create(owner, host);
  }
  catch (const std::exception& e)
  {
    std::fprintf(stderr, "Recorder: no frame: %s\n", e.what());
    return nullptr;
  }
}

KS_PLUGIN_EXPORT void* ksCreate(QObject* owner)
{
  return ksCreate4(owner, nullptr);
}

KS_PLUGIN_EXPORT void ksDeInitLib(void* owner)
{
  try
  {
    if (!g_state.Library)
      return;
    g_state.Library->DeInitLib(owner);
    if (!g_state.Library->IsInitialised())
    {
      g_state.Library.reset();
      UninstallSysWin();
    }
  }
  catch (const std::exception& e)
  {
    std::fprintf(stderr, "Recorder: %s\n", e.what());
  }
}
