// The Recorder library as its clients load it: through the plug-in loader, ksInitLib, one frame
// per owner from ksCreate4 / ksCreate, ksDeInitLib per owner, unload.
#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <string>

#include "IFrameRecorder.h"
#include "KsPluginApi.h"
#include "PluginLoader.h"

namespace {

const std::string kPath = std::string(KS_DIST_DIR) + "/Plugin/Recorder.so";

TEST(RecorderModule, OneFramePerOwnerSharingOneEngineUntilTheLastOwnerLeaves)
{
  QWidget ownerA;
  new QVBoxLayout(&ownerA);
  auto ownerB = std::make_unique<QWidget>();
  TPluginModule module = nullptr;
  void* object = CreatePluginObject4(kPath, module, &ownerA, nullptr);
  ASSERT_NE(object, nullptr);
  auto* frameA = static_cast<IFrameRecorder*>(object);
  EXPECT_EQ(frameA->parentWidget(), &ownerA);
  IRecorder* engine = frameA->GetRecorder();
  ASSERT_NE(engine, nullptr);

  const auto create4 = GetPluginProc<TKsCreate4>(module, kKsCreate4);
  const auto create = GetPluginProc<TKsCreate>(module, kKsCreate);
  const auto deInit = GetPluginProc<TKsDeInitLib>(module, kKsDeInitLib);

  // A frame that records is stopped by any later factory call, its own owner's included.
  frameA->SetChannelCount(1);
  frameA->AddCurve(0, 4, 1.0);
  frameA->StartRecording(10, 1, eRecPassive, false);
  ASSERT_TRUE(engine->IsRunning());
  EXPECT_EQ(create4(&ownerA, nullptr), object);
  EXPECT_FALSE(engine->IsRunning());

  auto* frameB = static_cast<IFrameRecorder*>(create(ownerB.get()));
  ASSERT_NE(frameB, nullptr);
  EXPECT_NE(static_cast<void*>(frameB), object);
  EXPECT_EQ(frameB->GetRecorder(), engine);

  // An owner that frees its children first leaves no dead frame in the library.
  ownerB.reset();
  deInit(nullptr);  // an owner without a frame changes nothing while others remain
  EXPECT_EQ(create4(&ownerA, nullptr), object);

  UnloadPlugin(module, nullptr, &ownerA);  // ksDeInitLib(A): frame and engine end
  EXPECT_EQ(module, nullptr);
  EXPECT_TRUE(ownerA.findChildren<QWidget*>("FrameRecorder").isEmpty());
}

TEST(RecorderModule, FactoryBeforeInitGivesNoFrame)
{
  TPluginModule module = LoadPlugin(kPath);
  ASSERT_NE(module, nullptr);
  QWidget owner;
  const auto create = GetPluginProc<TKsCreate>(module, kKsCreate);
  EXPECT_EQ(create(&owner), nullptr);
  const auto init = GetPluginProc<TKsInitLib>(module, kKsInitLib);
  init();
  const auto deInit = GetPluginProc<TKsDeInitLib>(module, kKsDeInitLib);
  deInit(&owner);  // no frame: the engine ends with the empty registry
  EXPECT_EQ(create(&owner), nullptr);
  FreePlugin(module);
}

}  // namespace
