#include <gtest/gtest.h>

#include <thread>

#include "CObjUpdater.h"
#include "ModelFixture.h"

namespace {

struct SCalls {
  std::vector<SObjEntry*> Entries;
  static void Record(void* ctx, SObjEntry* e) { static_cast<SCalls*>(ctx)->Entries.push_back(e); }
};

class Updater : public CModelTest
{
protected:
  CObjUpdater* U() { return static_cast<CObjUpdater*>(Dictn->GetObjUpdater()); }
  std::vector<SFakeRequest> AsyncRequests()
  {
    std::vector<SFakeRequest> out;
    for (const auto& r : Drive.Prot.Requests())
      if (r.Op == SFakeRequest::Async)
        out.push_back(r);
    return out;
  }
  // One answer for the drive's node, as the request worker delivers it, applied on the main thread.
  void Answer(int index, int sub, std::vector<uint8_t> data, int length, int dataRead = 0, uint32_t abort = 0,
              bool failed = false, int node = 5)
  {
    protocol::SSdoio a{};
    a.node = node;
    a.index = index;
    a.subIndex = sub;
    std::copy(data.begin(), data.end(), a.data);
    a.length = length;
    a.dataRead = dataRead;
    Drive.Prot.Answer(a, abort, failed);
    Sys.RunQueued();
  }
  IUpdateElement* Watch(std::vector<SObjEntry*> entries, bool option = false)
  {
    return U()->AddElementEx(SCalls::Record, &Calls, entries, option);
  }
  SCalls Calls;
};

}  // namespace

TEST_F(Updater, ConstructionStartsTheTimerAndRegistersTheHandler)
{
  ASSERT_NE(Timer(), nullptr);
  EXPECT_TRUE(Timer()->Enabled);
  EXPECT_EQ(Timer()->Interval, 1500);
  EXPECT_EQ(Drive.Prot.HandlerCount(), 1u);
  Dictn.reset();
  EXPECT_EQ(Drive.Prot.HandlerCount(), 0u);
  EXPECT_TRUE(Sys.Timers.empty());
}

TEST_F(Updater, SendingCycleQueuesOneBatchAndAnswersReachTheElements)
{
  SObjEntry* status = Entry(0x6041);
  SObjEntry* text = Entry(0x2006);
  IUpdateElement* el = Watch({status, text, status});
  EXPECT_EQ(U()->GetWatchCount(), 2u);
  el->SetEnabled(true);
  EXPECT_TRUE(el->IsActive());
  EXPECT_EQ(Timer()->Restarts, 1);

  Timer()->Fire();
  using R = SFakeRequest;
  EXPECT_EQ(AsyncRequests(), (std::vector<R>{{R::Async, 5, 0x6041, 0, 0, 0, {}}, {R::Async, 5, 0x2006, 0, 0, 1, {}}}));
  EXPECT_FALSE(U()->IsArmed());
  Drive.Device.Online = false;
  Drive.Device.ReconnectResult = false;
  Timer()->Fire();  // not armed: no second batch while the first is under way
  EXPECT_EQ(AsyncRequests().size(), 2u);
  EXPECT_EQ(Timer()->Interval, CObjUpdater::SlowPeriodMs);
  Drive.Device.Online = true;

  OnDrive(0x6041, 0, 0x0237, 2);
  Drive.Prot.Obj(0x2006, 0).Text = "ready";
  Drive.Prot.DeliverSDO();
  EXPECT_EQ(status->Value, 0);  // nothing before the main thread runs the hand-over
  Sys.RunQueued();
  EXPECT_EQ(status->Value, 0x237);
  EXPECT_EQ(text->ValueText, "ready");
  EXPECT_EQ(Calls.Entries, (std::vector<SObjEntry*>{status, text}));
  EXPECT_TRUE(U()->IsArmed());
  EXPECT_EQ(Timer()->Interval, 1500);
}

TEST_F(Updater, NullEntriesInAWatchListAreLeftOut)
{
  // Lists are often built from lookups, which give null for objects the description lacks.
  IUpdateElement* el = Watch({nullptr, Entry(0x6041), nullptr});
  EXPECT_EQ(U()->GetWatchCount(), 1u);
  el->SetEnabled(true);
  Timer()->Fire();
  EXPECT_EQ(AsyncRequests().size(), 1u);
  U()->RemoveElement(el);
  EXPECT_EQ(U()->GetWatchCount(), 0u);
}

TEST_F(Updater, AnswersOfOtherNodesAndUnwatchedObjectsChangeNothing)
{
  SObjEntry* status = Entry(0x6041);
  Watch({status});
  Answer(0x6041, 0, {1, 0}, 2, 0, 0, false, 9);
  EXPECT_EQ(Sys.QueuedCount(), 0u);
  EXPECT_EQ(status->Value, 0);
  SObjEntry* control = Entry(0x6040);
  Answer(0x6040, 0, {1, 0}, 2);
  EXPECT_EQ(control->Value, 0);
  EXPECT_TRUE(Calls.Entries.empty());
}

TEST_F(Updater, AnswerQueuedBeforeDestructionIsDropped)
{
  Watch({Entry(0x6041)});
  protocol::SSdoio a{};
  a.node = 5;
  a.index = 0x6041;
  a.length = 2;
  Drive.Prot.Answer(a, 0, false);
  EXPECT_EQ(Sys.QueuedCount(), 1u);
  Dictn.reset();
  EXPECT_EQ(Sys.RunQueued(), 1);  // runs, finds its updater gone, does nothing
  EXPECT_TRUE(Calls.Entries.empty());
}

TEST_F(Updater, ValueTextsAreCutToTheDataType)
{
  struct Case {
    int index;
    std::string text;
    int64_t value;
    std::string valueText;
    bool calledWithOption;   // an element with the option set is called
    bool calledWithout;      // an element without the option is called
  } cases[] = {
    {0x2008, "0x1A", 26, "0x1A", true, true},       // Hex entry, size 1
    {0x2001, "0x1A", 26, "26", true, true},
    {0x2001, "017", 17, "17", true, true},
    {0x2000, "255", -1, "-1", true, true},
    {0x2005, "-1", 4294967295LL, "4294967295", true, true},
    {0x2002, "12abc", 0, "", false, true},         // not a number: unchanged, reported as unchanged
    {0x2002, "", 0, "", false, true},
    {0x2002, "0X1A", 0, "", false, false},          // ParseInt64 refuses it: nobody is called
    {0x2002, "99999999999999999999", 0, "", false, false},
  };
  for (const Case& c : cases) {
    SCalls with, without;
    SObjEntry* e = Entry(c.index);
    e->Value = 0;
    e->ValueText.clear();
    IUpdateElement* a = U()->AddElementEx(SCalls::Record, &with, {e}, true);
    IUpdateElement* b = U()->AddElementEx(SCalls::Record, &without, {e}, false);
    U()->SetValueText(c.index, 0, c.text);
    EXPECT_EQ(e->Value, c.value) << c.text;
    EXPECT_EQ(e->ValueText, c.valueText) << c.text;
    EXPECT_EQ(!with.Entries.empty(), c.calledWithOption) << c.text;
    EXPECT_EQ(!without.Entries.empty(), c.calledWithout) << c.text;
    U()->RemoveElement(a);
    U()->RemoveElement(b);
  }
}

TEST_F(Updater, ByteAnswersAreLittleEndianAndLongTextsAreCutToTheRecord)
{
  SObjEntry* i8 = Entry(0x2000);
  SObjEntry* u32 = Entry(0x2005);
  SObjEntry* text = Entry(0x2006);
  Watch({i8, u32, text});
  Answer(0x2000, 0, {0xFF}, 1);
  EXPECT_EQ(i8->Value, -1);
  Answer(0x2005, 0, {0xFF, 0xFF, 0xFF, 0xFF}, 4);
  EXPECT_EQ(u32->Value, 4294967295LL);
  Answer(0x2005, 0, {1, 2, 3, 4, 5}, 5);  // more than 4 bytes of a number: applied as empty text
  EXPECT_EQ(u32->Value, 4294967295LL);

  // A 40-byte text arrives with only its first 32 bytes in the record.
  std::vector<uint8_t> bytes(32, 'x');
  Answer(0x2006, 0, bytes, 40, 1);
  EXPECT_EQ(text->ValueText, std::string(32, 'x'));

  // An equal text sets Value 0 and reaches only elements without the option.
  SCalls optioned;
  U()->AddElementEx(SCalls::Record, &optioned, {text}, true);
  Calls.Entries.clear();
  text->Value = 5;
  Answer(0x2006, 0, bytes, 32, 1);
  EXPECT_EQ(text->Value, 0);
  EXPECT_TRUE(optioned.Entries.empty());
  EXPECT_EQ(Calls.Entries.size(), 1u);
}

TEST_F(Updater, PausedUpdaterStoresButCallsNoneAndSendsNothing)
{
  SObjEntry* status = Entry(0x6041);
  IUpdateElement* el = Watch({status});
  el->SetActive(true);
  U()->SetPaused(true);
  Answer(0x6041, 0, {7, 0}, 2);
  EXPECT_EQ(status->Value, 7);
  EXPECT_TRUE(Calls.Entries.empty());
  U()->RequestAll();
  EXPECT_EQ(U()->GetQueueLength(), 1u);
  EXPECT_TRUE(AsyncRequests().empty());
  el->Update(true);
  EXPECT_TRUE(Drive.Prot.Requests().empty());
  Timer()->Fire();
  EXPECT_EQ(Timer()->Interval, CObjUpdater::SlowPeriodMs);
  EXPECT_EQ(U()->GetRetries(), 0);
}

TEST_F(Updater, ObserverPairsAndForeignElements)
{
  int calls = 0;
  auto observer = [](void* ctx, SObjEntry* e) {
    EXPECT_EQ(e, nullptr);
    ++*static_cast<int*>(ctx);
  };
  U()->RegisterObserver(observer, &calls);
  U()->RegisterObserver(observer, &calls);
  Timer()->Fire();
  EXPECT_EQ(calls, 1);

  CObjUpdater other(1500, &Drive.Device, &Sys);
  IUpdateElement* foreign = other.AddElement(SCalls::Record, &Calls, {Entry(0x6041)});
  U()->RemoveElement(foreign);  // not ours: not deleted
  U()->RemoveElement(nullptr);
  EXPECT_FALSE(foreign->IsActive());
  other.RemoveElement(foreign);
  EXPECT_EQ(other.GetWatchCount(), 0u);
}

TEST_F(Updater, ThrowingAndSelfRemovingObserversDoNotStopTheCycle)
{
  struct SCtx {
    CObjUpdater* U;
    int Calls = 0;
  };
  SCtx quiet{U()}, thrower{U()}, leaver{U()};
  auto count = [](void* c, SObjEntry*) { ++static_cast<SCtx*>(c)->Calls; };
  auto raise = [](void* c, SObjEntry*) {
    ++static_cast<SCtx*>(c)->Calls;
    throw std::runtime_error("observer failed");
  };
  static TUpdateCallback leave;
  leave = [](void* c, SObjEntry*) {
    auto* ctx = static_cast<SCtx*>(c);
    ++ctx->Calls;
    ctx->U->UnregisterObserver(leave, c);
  };
  U()->RegisterObserver(count, &quiet);
  U()->RegisterObserver(raise, &thrower);
  U()->RegisterObserver(leave, &leaver);
  Timer()->Fire();
  EXPECT_EQ(quiet.Calls + thrower.Calls + leaver.Calls, 3);
  U()->SetPaused(false);
  Timer()->Fire();  // not armed? nothing was queued, so the cycle stays armed
  EXPECT_EQ(quiet.Calls, 2);
  EXPECT_EQ(thrower.Calls, 1);
  EXPECT_EQ(leaver.Calls, 1);
}

// An observer that removes another during its call: the others are each called once, the removed
// one not at all.
TEST_F(Updater, AnObserverRemovingAnotherLeavesEachOfTheRestCalledOnce)
{
  struct SCtx {
    CObjUpdater* U;
    int Calls = 0;
    void* Remove = nullptr;
  };
  static TUpdateCallback call;
  call = [](void* c, SObjEntry*) {
    auto* ctx = static_cast<SCtx*>(c);
    ++ctx->Calls;
    if (ctx->Remove)
      ctx->U->UnregisterObserver(call, ctx->Remove);
  };
  SCtx first{U()}, second{U()}, third{U()};
  third.Remove = &first;
  U()->RegisterObserver(call, &first);
  U()->RegisterObserver(call, &second);
  U()->RegisterObserver(call, &third);
  Timer()->Fire();
  EXPECT_EQ(third.Calls, 1);
  EXPECT_EQ(second.Calls, 1);
  EXPECT_EQ(first.Calls, 0);
}

TEST_F(Updater, UpdateWithoutImmediatelyReadsInExactlyOneCycle)
{
  SObjEntry* status = Entry(0x6041);
  IUpdateElement* el = Watch({status});
  el->Update(false);
  EXPECT_TRUE(el->IsActive());
  EXPECT_TRUE(el->IsUpdating());  // until the end of the next sending cycle
  Timer()->Fire();
  EXPECT_EQ(AsyncRequests().size(), 1u);
  EXPECT_FALSE(el->IsUpdating());
  Answer(0x6041, 0, {1, 0}, 2);
  Drive.Prot.ClearLog();
  Timer()->Fire();
  EXPECT_TRUE(AsyncRequests().empty());
}

TEST_F(Updater, SecondSetEnabledWaitsForTheEndOfTheNextCycle)
{
  IUpdateElement* el = Watch({Entry(0x6041)});
  el->SetEnabled(true);
  el->SetEnabled(false);
  EXPECT_TRUE(el->IsUpdating());
  Timer()->Fire();
  EXPECT_FALSE(el->IsUpdating());
}

TEST_F(Updater, SilentDriveSlowsTheTimerAndProbesTheNode)
{
  IUpdateElement* el = Watch({Entry(0x6041)});
  el->SetEnabled(true);
  Timer()->Fire();  // batch out, no answer comes
  Timer()->Fire();  // not ready: slow down, probe, node connected and online: re-armed
  EXPECT_EQ(Drive.Port.Probes, std::vector<int>{5});
  EXPECT_EQ(Timer()->Interval, 1500);
  EXPECT_TRUE(U()->IsArmed());

  Drive.Port.Connected = false;
  Timer()->Fire();  // second batch
  Timer()->Fire();
  EXPECT_EQ(Drive.Device.OnlineCalls, std::vector<bool>{false});
  EXPECT_EQ(Timer()->Interval, CObjUpdater::SlowPeriodMs);
  for (int i = 0; i < 6; ++i)
    Timer()->Fire();
  EXPECT_EQ(Drive.Port.Probes.size(), 6u);  // probed at most five times in a row
  EXPECT_EQ(U()->GetRetries(), 5);
  Drive.Device.Online = true;
  Timer()->Fire();
  EXPECT_TRUE(U()->IsArmed());
  EXPECT_EQ(Timer()->Interval, 1500);
}

TEST_F(Updater, RequestAllWhileClosedKeepsItsQueueForTheFirstOpenCycle)
{
  SObjEntry* status = Entry(0x6041);
  SObjEntry* control = Entry(0x6040);
  IUpdateElement* el = Watch({status});
  Watch({control});
  el->SetActive(true);
  Drive.Port.OpenFlag = false;
  U()->RequestAll();
  EXPECT_EQ(U()->GetQueueLength(), 1u);
  EXPECT_TRUE(AsyncRequests().empty());
  Drive.Port.OpenFlag = true;
  Timer()->Fire();
  ASSERT_EQ(AsyncRequests().size(), 1u);
  EXPECT_EQ(AsyncRequests()[0].Index, 0x6041);
}

TEST_F(Updater, AbortedObjectsLeaveTheCycleUntilAValueArrives)
{
  SObjEntry* status = Entry(0x6041);
  IUpdateElement* el = Watch({status});
  el->SetEnabled(true);
  Answer(0x6041, 0, {}, 0, 0, 0x06020000, true);
  Timer()->Fire();
  EXPECT_TRUE(AsyncRequests().empty());
  Dictn->UploadObject(status, true);  // the dictionary's own read makes it valid again
  Drive.Prot.ClearLog();
  Timer()->Fire();
  EXPECT_EQ(AsyncRequests().size(), 1u);
}

TEST_F(Updater, ReadNowReadsSynchronouslyAndGoesOfflineAtTheFirstSilence)
{
  SObjEntry* status = Entry(0x6041);
  SObjEntry* control = Entry(0x6040);
  IUpdateElement* el = Watch({status, control});
  OnDrive(0x6041, 0, 0x40, 2);
  el->Update(true);
  EXPECT_EQ(status->Value, 0x40);
  EXPECT_EQ(Calls.Entries.size(), 2u);

  Drive.Prot.Obj(0x6041, 0).Silent = true;
  Drive.Prot.ClearLog();
  el->Update(true);
  EXPECT_EQ(Drive.Prot.Requests().size(), 1u);
  EXPECT_EQ(Drive.Device.OnlineCalls, std::vector<bool>{false});
}

TEST_F(Updater, DictionaryReadsReachWatchersAndReloadRepointsWatchEntries)
{
  SObjEntry* status = Entry(0x6041);
  Watch({status, Entry(0x2000)});
  OnDrive(0x6041, 0, 3, 2);
  EXPECT_EQ(Dictn->GetObject(0x6041, 0), 3);
  EXPECT_EQ(Calls.Entries, std::vector<SObjEntry*>{status});

  ASSERT_TRUE(Load({{0x6041, "Statusword", 0x06, "ro", "", "", {}, ""}}));
  EXPECT_EQ(U()->GetWatchCount(), 1u);
  Calls.Entries.clear();
  Answer(0x6041, 0, {9, 0}, 2);
  ASSERT_EQ(Calls.Entries.size(), 1u);
  EXPECT_EQ(Calls.Entries[0], Dictn->FindObject(0x6041, 0));
  EXPECT_EQ(Calls.Entries[0]->Value, 9);
}

TEST_F(Updater, CallbacksMayRemoveElementsWhileAValueIsDelivered)
{
  SObjEntry* status = Entry(0x6041);
  struct SCtx {
    CObjUpdater* U;
    IUpdateElement* Other = nullptr;
    int Calls = 0;
  } ctx{U()};
  auto remover = [](void* c, SObjEntry*) {
    auto* x = static_cast<SCtx*>(c);
    ++x->Calls;
    x->U->RemoveElement(x->Other);
  };
  U()->AddElement(remover, &ctx, {status});
  ctx.Other = Watch({status});
  U()->SetValue(0x6041, 0, 1);
  EXPECT_EQ(ctx.Calls, 1);
  EXPECT_TRUE(Calls.Entries.empty());  // removed before its turn: not called
}

TEST_F(Updater, ValuesFromAWorkerThreadAreAppliedOnTheMainThread)
{
  SObjEntry* status = Entry(0x6041);
  Watch({status});
  OnDrive(0x6041, 0, 11, 2);
  std::thread worker([&] { Dictn->UploadObject(status, true); });
  worker.join();
  Calls.Entries.clear();
  EXPECT_EQ(Sys.RunQueued(), 1);
  EXPECT_EQ(Calls.Entries, std::vector<SObjEntry*>{status});
  auto lock = Dictn->LockValues();
  EXPECT_EQ(status->Value, 11);
}

// A watched value wider than four bytes is asked for as a data block and taken whole, by the
// cycle and by a read now; one of three bytes keeps its sign.
TEST_F(Updater, WideAndThreeByteValuesArriveWhole)
{
  auto objects = StandardObjects();
  objects.push_back({0x2020, "Int64", 0x15, "rw", "", "", {}, ""});
  objects.push_back({0x2023, "Int24", 0x10, "rw", "", "", {}, ""});
  ASSERT_TRUE(Load(objects));
  SObjEntry* wide = Entry(0x2020);
  SObjEntry* int24 = Entry(0x2023);
  IUpdateElement* el = Watch({wide, int24});
  el->SetEnabled(true);
  Drive.Prot.ClearLog();
  Timer()->Fire();
  const auto requests = AsyncRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Size, 1) << "the wide value as a data block";
  EXPECT_EQ(requests[1].Size, 0);

  Answer(0x2020, 0, {0x9A, 0x78, 0x56, 0x34, 0x12, 0, 0, 0}, 8, 1);
  EXPECT_EQ(wide->Value, 0x123456789ALL);
  Answer(0x2020, 0, {1, 2, 3, 4}, 4, 1);  // another length: no value of the type
  EXPECT_EQ(wide->Value, 0x123456789ALL);
  Answer(0x2023, 0, {0xFF, 0xFF, 0xFF}, 3);
  EXPECT_EQ(int24->Value, -1);

  Drive.Prot.Obj(0x2020, 0).Bytes = {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  Drive.Prot.Obj(0x2020, 0).Value = 0xFFFFFFFE;
  OnDrive(0x2023, 0, 0xFFFFFE, 3);
  el->Update(true);
  EXPECT_EQ(wide->Value, -2);
  EXPECT_EQ(wide->ValueText, "-2");
  EXPECT_EQ(int24->Value, -2);
}
