// The trace controller through the real stack: ProtoCan from the installation, the scripted VX5
// drive's recorder, its emulated dictionary for the TxPDOs, and a bus with the adapter's trace
// path for the logger.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "CObjDictn.h"
#include "CPDOMapping.h"
#include "CRecorder.h"
#include "CSysHeadless.h"
#include "CTrace.h"
#include "CTraceDataVX5.h"
#include "CTraceSettings.h"
#include "E2eVirtualDevice.h"
#include "FakeDrive.h"
#include "IDevice.h"
#include "IPort.h"
#include "ScriptedVX5.h"
#include "ScriptedVX5Trace.h"
#include "SharedLibrary.h"
#include "TestSys.h"
#include "TraceSink.h"
#include "TraceDriveRig.h"

namespace {

using namespace e2e;

constexpr uint32_t kSerial = 999900094;
constexpr int kNode = 7;
constexpr int64_t kCobIdInvalid = 0x80000000;

SObjEntry Entry(const char* name, int index, int sub, int type)
{
  SObjEntry e;
  e.Name = name;
  e.Index = index;
  e.SubIndex = sub;
  e.DataType = type;
  e.Size = ObjDataTypeSize(type);
  e.PdoMapping = true;
  return e;
}

class TraceController : public ::testing::Test, protected CTraceDriveRig
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(OpenRig(kSerial, kNode, &Sys));
    Data = std::make_unique<CTraceDataVX5>(Dictn.get(), Device.get());
    Data->AddListener(&CTraceSink::Listener, &Sink);
    Settings.EnsureConfigs("Trace", 1);
    Config = Settings.GetActiveConfig();
    Config->GetMappingList()->AddNewMapping(0, 4, 16);
    Config->GetMappingList()->AddNewMapping(1, 1, 4);
    Trace = std::make_unique<CTrace>(STraceDrive{Device.get(), Dictn.get(), &Settings, Data.get(),
                                                 &TraceController::Logging, this});
  }
  void TearDown() override
  {
    Trace.reset();
    Data.reset();
    CloseRig();
  }
  // The logger's tests need the drive's PDO objects in the dictionary.
  void LoadDescription() { ASSERT_TRUE(Dictn->LoadDescription(DefaultXdc().string())); }
  int32_t CobId(int pdo) { return static_cast<int32_t>(Dictn->FindObject(0x1800 + pdo - 1, 1)->Value & 0x7FFFFFFF); }
  // The drive's TxPDO mapping entries as read back from it.
  std::vector<std::vector<int32_t>> DriveTxMapping()
  {
    CPDOMapping probe(Dictn.get());
    CPDOList* tx = probe.ReadTxPDOs(true);
    std::vector<std::vector<int32_t>> out;
    for (unsigned p = 0; p < tx->GetMappingCount(); ++p) {
      out.emplace_back();
      for (unsigned e = 0; e < tx->GetPDO(p)->GetEntryCount(); ++e)
        out.back().push_back(ObjEntryKey(tx->GetPDO(p)->GetEntry(e)->GetObjEntry()));
    }
    return out;
  }
  static void Logging(void* self, bool on) { static_cast<TraceController*>(self)->LoggingCalls.push_back(on); }
  void AddChannel(const SObjEntry& e) { Config->GetChannelMapping()->AddEntry(&e, -1); }
  // Writes to objects of the range since the last call, as (index, sub, value).
  std::vector<std::tuple<int, int, int64_t>> WritesTo(int first, int last)
  {
    std::vector<std::tuple<int, int, int64_t>> out;
    for (const auto& [index, sub, value] : Drive->Writes())
      if (index >= first && index <= last)
        out.emplace_back(index, sub, value);
    return out;
  }

  CTestSys Sys;
  std::unique_ptr<CTraceDataVX5> Data;
  CTraceSink Sink;
  CTraceSettings Settings;
  CTraceConfig* Config = nullptr;
  std::unique_ptr<CTrace> Trace;
  std::vector<bool> LoggingCalls;
};

TEST_F(TraceController, RecorderWithTriggerRecordsAndDeliversTheCurves)
{
  Config->SetMode(1);
  AddChannel(Entry("Torque", 0x6077, 0, 3));
  AddChannel(Entry("Velocity", 0x606C, 0, 4));
  const SObjEntry status = Entry("Statusword", 0x6041, 0, 6);
  Config->GetTriggerMapping()->AddEntry(&status, -1);
  CTriggerSet& trig = Config->GetRecorder()->GetTrigger();
  trig.TrigMode = 1;
  trig.Threshold = 100;
  trig.Delay = 10;
  Config->GetRecorder()->SetRecBuf(512);
  Recorder->SetSampleSize(1, 4);

  ASSERT_EQ(Trace->Start(), eTraceStarted);
  EXPECT_TRUE(Settings.IsRunning());
  const STraceRequest& r = Trace->LastRequest();
  EXPECT_EQ(r.Id, kNode);
  EXPECT_EQ(r.Mode, 1);
  EXPECT_EQ(r.Key[0], 0x607700);
  EXPECT_EQ(r.Key[1], 0x606C00);
  EXPECT_EQ(r.Size[0], 2);
  EXPECT_EQ(r.Size[1], 4);
  EXPECT_EQ(r.Size[2], 0);
  EXPECT_EQ(r.Tag[0], 0);  // checked object sources
  EXPECT_EQ(r.Tag[2], -1);
  EXPECT_EQ(r.Samples, 512);
  EXPECT_EQ(Trace->LastTrigger().SourceKey, 0x604100);
  EXPECT_EQ(Trace->LastTrigger().Threshold, 100);
  EXPECT_EQ(Recorder->State(), 1);
  using W = std::tuple<int, int, int64_t>;
  const auto writes = WritesTo(0x2370, 0x2370);
  EXPECT_NE(std::find(writes.begin(), writes.end(), W{0x2370, 1, 0x604100}), writes.end());

  Recorder->Trigger();
  Recorder->Complete(0);
  EXPECT_EQ(Data->Poll(2), eTracePollBufferRead);
  const auto samples = Sink.Samples();
  ASSERT_EQ(samples.size(), 512u);
  EXPECT_EQ(samples[5].Values[0], CScriptedVX5Trace::SampleValue(0, 5));
  EXPECT_EQ(samples[5].Values[1], CScriptedVX5Trace::SampleValue(1, 5));

  EXPECT_TRUE(Trace->Stop());
  EXPECT_EQ(Settings.GetRunState(), -1);
  EXPECT_EQ(Recorder->State(), 0);
  EXPECT_TRUE(LoggingCalls.empty());  // the recorder touches no PDO
}

TEST_F(TraceController, DetachKeepsTheRecordingThatResumeTakesOverAgain)
{
  Config->SetMode(1);
  AddChannel(Entry("Torque", 0x6077, 0, 3));
  Config->GetRecorder()->GetTrigger().TrigMode = 1;
  ASSERT_EQ(Trace->Start(), eTraceStarted);
  EXPECT_TRUE(Trace->Detach());
  EXPECT_EQ(Settings.GetRunState(), 0);
  EXPECT_EQ(Recorder->State(), 1);  // still armed
  EXPECT_TRUE(Trace->Resume());
  EXPECT_EQ(Settings.GetRunState(), 2);
  Trace->Detach();
  // Another configuration is not taken over.
  Config->GetRecorder()->GetTrigger().Threshold = 7;
  EXPECT_FALSE(Trace->Resume());
  EXPECT_EQ(Settings.GetRunState(), 0);
}

// The drive's full description holds the recorder objects with their own types: a start arms
// the recorder with the trigger source in 0x2370 sub 1 and a detached window takes it over again.
TEST_F(TraceController, RecorderStartWithTheDrivesDescriptionWritesTheTriggerSource)
{
  LoadDescription();
  Config->SetMode(1);
  AddChannel(Entry("Velocity", 0x606C, 0, 4));
  const SObjEntry status = Entry("Statusword", 0x6041, 0, 6);
  Config->GetTriggerMapping()->AddEntry(&status, -1);
  CTriggerSet& trig = Config->GetRecorder()->GetTrigger();
  trig.TrigMode = 1;
  trig.Threshold = 100;
  trig.Delay = 10;
  Config->GetRecorder()->SetRecBuf(512);
  Drive->ClearRequests();
  ASSERT_EQ(Trace->Start(), eTraceStarted);
  using W = std::tuple<int, int, int64_t>;
  const auto writes = WritesTo(0x2370, 0x2372);
  for (const W& w : {W{0x2370, 1, 0x604100}, W{0x2370, 2, 100}, W{0x2370, 3, 10}, W{0x2370, 5, 512}, W{0x2370, 4, 0x41}})
    EXPECT_NE(std::find(writes.begin(), writes.end(), w), writes.end())
      << std::hex << std::get<0>(w) << "." << std::get<1>(w) << " = " << std::dec << std::get<2>(w);
  EXPECT_EQ(Recorder->State(), 1);
  Trace->Detach();
  EXPECT_TRUE(Trace->Resume());
  EXPECT_EQ(Settings.GetRunState(), 2);
}

TEST_F(TraceController, LoggerPacksChannelsIntoReleasedTxPdosAndStopRestoresThem)
{
  LoadDescription();
  for (const auto& [name, index] : {std::pair{"A", 0x6064}, {"B", 0x606C}, {"C", 0x6077}, {"D", 0x60FF}})
    AddChannel(Entry(name, index, 0, 4));
  Settings.SetTxPdos({1, 2});
  const auto before = DriveTxMapping();
  Drive->ClearRequests();
  ASSERT_EQ(Trace->Start(), eTraceStarted);
  const STraceRequest& r = Trace->LastRequest();
  EXPECT_EQ(r.UsePdos, 1);
  EXPECT_EQ(r.Tag[3], CobId(1));  // TxPDO 1 carries the last two channels
  EXPECT_EQ(r.Tag[2], CobId(1));
  EXPECT_EQ(r.Tag[1], CobId(2));
  EXPECT_EQ(r.Tag[0], CobId(2));
  using W = std::tuple<int, int, int64_t>;
  const auto mapped = WritesTo(0x1800, 0x1A03);
  EXPECT_NE(std::find(mapped.begin(), mapped.end(), W{0x1A00, 1, 0x60770020}), mapped.end());
  EXPECT_NE(std::find(mapped.begin(), mapped.end(), W{0x1A00, 2, 0x60FF0020}), mapped.end());
  EXPECT_NE(std::find(mapped.begin(), mapped.end(), W{0x1A01, 2, 0x606C0020}), mapped.end());
  for (const auto& [index, sub, value] : mapped) {
    EXPECT_TRUE(index == 0x1800 || index == 0x1801 || index == 0x1A00 || index == 0x1A01) << std::hex << index;
    if (sub == 2 && (index == 0x1800 || index == 0x1801)) {
      EXPECT_EQ(static_cast<uint8_t>(value), 253);
    }
  }
  auto traced = Bus->Traced();
  std::sort(traced.begin(), traced.end());
  EXPECT_EQ(traced, (std::vector<int>{CobId(1), CobId(2)}));
  EXPECT_EQ(LoggingCalls, (std::vector<bool>{false, true}));
  EXPECT_NE(DriveTxMapping(), before);

  Drive->ClearRequests();
  EXPECT_TRUE(Trace->Stop());
  for (const auto& [index, sub, value] : WritesTo(0x1800, 0x1A03))
    EXPECT_TRUE(index == 0x1800 || index == 0x1801 || index == 0x1A00 || index == 0x1A01) << std::hex << index;
  EXPECT_EQ(DriveTxMapping(), before);
  EXPECT_TRUE(Bus->Traced().empty()) << "the traced TxPDOs stay on the adapter";
}

// The logger switches its TxPDOs on, whatever the drive held; the drive gets its own COB-IDs
// and mapping back on every road: a stop, a start that fails half-way, and a stop whose restore
// fails, after which the next start must not take the half-restored state as the drive's own.
TEST_F(TraceController, LoggerPdosGetTheirValidBitBackOnEveryRoad)
{
  LoadDescription();
  for (const auto& [name, index] : {std::pair{"A", 0x6064}, {"B", 0x606C}, {"C", 0x6077}, {"D", 0x60FF}})
    AddChannel(Entry(name, index, 0, 4));
  Settings.SetTxPdos({1, 2});
  const auto cobIds = [this] {
    return std::vector<int64_t>{Dictn->GetObject(0x1800, 1), Dictn->GetObject(0x1801, 1)};
  };
  const auto refuse = [](uint32_t value) {
    return [value](const std::vector<uint8_t>& data) {
      return value == 0 || CScriptedVX5::Unsigned(data) == value ? SSdoReply::Refused(kAbortValueRange)
                                                                  : SSdoReply::Passed();
    };
  };
  const auto mapping = DriveTxMapping();
  const auto cobs = cobIds();
  ASSERT_EQ(cobs[0] & kCobIdInvalid, 0);
  ASSERT_NE(cobs[1] & kCobIdInvalid, 0) << "the drive holds TxPDO 2 switched off";

  ASSERT_EQ(Trace->Start(), eTraceStarted);
  EXPECT_EQ(cobIds(), (std::vector<int64_t>{cobs[0], cobs[1] & ~kCobIdInvalid})) << "both carry the logger";
  EXPECT_TRUE(Trace->Stop());
  EXPECT_EQ(cobIds(), cobs);
  EXPECT_EQ(DriveTxMapping(), mapping);

  // TxPDO 2 refuses its first logger entry after TxPDO 1 was written.
  Drive->OnWrite(0x1A01, 1, refuse(0x60640020));
  EXPECT_EQ(Trace->Start(), eTracePdoMapFailed);
  EXPECT_TRUE(Trace->LastRestoreSucceeded());
  EXPECT_EQ(cobIds(), cobs);
  EXPECT_EQ(DriveTxMapping(), mapping);
  Drive->RemoveHooks(0x1A01, 1);

  // The restore fails: the stop says so, and the next logger run still ends with the drive's own.
  ASSERT_EQ(Trace->Start(), eTraceStarted);
  Drive->OnWrite(0x1A01, 1, refuse(0));
  EXPECT_FALSE(Trace->Stop());
  Drive->RemoveHooks(0x1A01, 1);
  ASSERT_EQ(Trace->Start(), eTraceStarted);
  EXPECT_TRUE(Trace->Stop());
  EXPECT_EQ(cobIds(), cobs);
  EXPECT_EQ(DriveTxMapping(), mapping);
}

TEST_F(TraceController, AMappingThatCouldNotBePutBackIsNeverTakenForTheDrivesOwn)
{
  LoadDescription();
  AddChannel(Entry("A", 0x6064, 0, 4));
  AddChannel(Entry("B", 0x606C, 0, 4));
  Settings.SetTxPdos({1});
  const auto before = DriveTxMapping();
  // The drive refuses the mapping's first entry, and again on the way back.
  Drive->OnWrite(0x1A00, 1, [](const std::vector<uint8_t>&) { return SSdoReply::Refused(0x06010000); });
  EXPECT_EQ(Trace->Start(), eTracePdoMapFailed);
  EXPECT_FALSE(Trace->LastRestoreSucceeded());
  EXPECT_NE(DriveTxMapping(), before);
  Drive->RemoveHooks(0x1A00, 1);
  // The next start takes the drive's mapping of before the first one as its own.
  ASSERT_EQ(Trace->Start(), eTraceStarted);
  EXPECT_TRUE(Trace->Stop());
  EXPECT_EQ(DriveTxMapping(), before);
}

TEST_F(TraceController, TooFewReleasedPdosWriteNothing)
{
  LoadDescription();
  for (const auto& [name, index] : {std::pair{"A", 0x6064}, {"B", 0x606C}, {"C", 0x6077}, {"D", 0x60FF}})
    AddChannel(Entry(name, index, 0, 4));
  Settings.SetTxPdos({1, 9});  // 9: not offered by the drive
  Drive->ClearRequests();
  EXPECT_EQ(Trace->Start(), eTraceTooFewPdos);
  EXPECT_EQ(Settings.GetRunState(), 0);
  EXPECT_TRUE(WritesTo(0x1800, 0x1A03).empty());
  EXPECT_TRUE(WritesTo(0x2370, 0x2372).empty());
  AddChannel(Entry("E", 0x6041, 0, 6));
  EXPECT_EQ(Trace->Start(), eTracePdoMapFailed);  // five channels
}

// Logger samples arrive on the port's receive thread and go straight into the recording engine,
// whose worker requests them from the drive, while the main thread takes them out.
TEST_F(TraceController, LoggerStreamsIntoTheRecordingEngineAcrossThreads)
{
  LoadDescription();
  AddChannel(Entry("A", 0x6064, 0, 4));
  AddChannel(Entry("B", 0x606C, 0, 4));
  Settings.SetTxPdos({1});
  CSysHeadless engineSys;
  CRecorder engine(engineSys);
  struct SPush
  {
    static void Listener(void* rec, int32_t id, const int32_t* values, int32_t counter)
    {
      static_cast<IRecorder*>(rec)->PushSample(id, values, counter);
    }
  };
  Data->AddListener(&SPush::Listener, static_cast<IRecorder*>(&engine));
  ASSERT_EQ(Trace->Start(), eTraceStarted);
  Bus->SetPdo(static_cast<uint32_t>(CobId(1)), {1, 0, 0, 0, 2, 0, 0, 0});
  engine.SetSampleCallback(&TraceDataPoll, Data.get());
  engine.Start(1, 0, 1.0, eRecRequest, false);
  constexpr int kSamples = 300;
  int taken = 0;
  int32_t values[4] = {};
  int step = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (taken < kSamples && std::chrono::steady_clock::now() < deadline) {
    if (!engine.PopSample(values, step)) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      continue;
    }
    ++taken;
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], 2);
  }
  engine.Stop();
  EXPECT_EQ(taken, kSamples);
  EXPECT_TRUE(Trace->Stop());
  Data->RemoveListener(&SPush::Listener, static_cast<IRecorder*>(&engine));
  Bus->Drain();
}

}  // namespace
