#pragma once
// The scripted drive with its trace recorder on a bus with a trace path, reached through ProtoCan
// from an always-open port: the drive object and its dictionary as a plug-in gets them. A fixture
// derives from it, calls OpenRig in SetUp (under ASSERT_NO_FATAL_FAILURE) and CloseRig in TearDown
// once its own users of the dictionary are gone.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "CObjDictn.h"
#include "DeviceStub.h"
#include "E2eVirtualDevice.h"
#include "IProt.h"
#include "ScriptedVX5.h"
#include "ScriptedVX5Trace.h"
#include "SharedLibrary.h"
#include "StaticPort.h"

class CTraceDriveRig
{
protected:
  void OpenRig(uint32_t serial, int node, ISys* sys)
  {
    e2e::ClearOfflineFolder();
    ASSERT_NO_FATAL_FAILURE(e2e::AddVirtualDevice({serial, node, "CAN", "VX5-CO"}));
    Library = platform::CSharedLibrary(std::string(KS_DIST_DIR) + "/Plugin/Protocol/CAN/ProtoCan.so");
    Destroy = Library.Function<ksDestroyProtFn>("ksDestroyProt");
    Drive = std::make_unique<e2e::CScriptedVX5>(serial, node);
    Recorder = std::make_unique<e2e::CScriptedVX5Trace>(*Drive);
    Bus = std::make_unique<e2e::CTraceBus>(Drive->Bus());
    Prot = Library.Function<ksCreateProtFn>("ksCreateProt")(7, Bus.get());
    ASSERT_NE(Prot, nullptr);
    ASSERT_TRUE(Prot->SetBaudrate(500000));
    ASSERT_EQ(Prot->OpenCom(), 0);
    Port = std::make_unique<CStaticPort>(Prot);
    Device = std::make_unique<CDeviceStub>(Port.get());
    Device->Node = node;
    Dictn = std::make_unique<CObjDictn>(Device.get(), sys);
  }
  // The bus stops before the protocol object goes, so no frame arrives on a half-gone stack.
  void CloseRig()
  {
    Dictn.reset();
    if (Bus) {
      Bus->Close();
      Bus->SetDataCallback(nullptr);
      Bus->SetTraceDataCallback(nullptr);
    }
    if (Prot != nullptr)
      Destroy(Prot);
    Prot = nullptr;
    Bus.reset();
    Recorder.reset();
    Drive.reset();
  }

  platform::CSharedLibrary Library;
  ksDestroyProtFn Destroy = nullptr;
  std::unique_ptr<e2e::CScriptedVX5> Drive;
  std::unique_ptr<e2e::CScriptedVX5Trace> Recorder;
  std::unique_ptr<e2e::CTraceBus> Bus;
  IProt* Prot = nullptr;
  std::unique_ptr<CStaticPort> Port;
  std::unique_ptr<CDeviceStub> Device;
  std::unique_ptr<CObjDictn> Dictn;
};
