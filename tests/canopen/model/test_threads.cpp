// The lifetime rule of entries under threads (also run under ThreadSanitizer).

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <vector>
#include <thread>
#include <utility>

#include "CObjUpdater.h"
#include "ModelFixture.h"

namespace {

// One-shot gate between two threads.
struct SGate {
  std::mutex M;
  std::condition_variable C;
  bool Open = false;
  void Set()
  {
    std::lock_guard<std::mutex> l(M);
    Open = true;
    C.notify_all();
  }
  void Wait()
  {
    std::unique_lock<std::mutex> l(M);
    C.wait(l, [&] { return Open; });
  }
};

class Threads : public CModelTest
{
protected:
  // An UploadAll on a worker that stops inside its first read until EndHeldWalk; later reads
  // pass.
  void StartHeldWalk()
  {
    Drive.Prot.OnGet = [this] {
      if (Gets++ == 0) {
        Started.Set();
        Released.Wait();
      }
    };
    Walker = std::thread([this] { Dictn->UploadAll(false); });
    Started.Wait();
  }
  void EndHeldWalk()
  {
    Released.Set();
    Walker.join();
  }

  SGate Started, Released;
  std::atomic<int> Gets{0};
  std::thread Walker;
};

}  // namespace

TEST_F(Threads, ReloadWaitsUntilAWorkerTransferHasEnded)
{
  StartHeldWalk();

  std::atomic<bool> loaded{false};
  const std::string file = Dir.WriteXdd("next.xdd", {{0x2000, "Int8", 0x02, "rw", "", "", {}, ""}});
  std::thread reloader([&] {
    EXPECT_TRUE(Dictn->LoadDescription(file));
    loaded = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(loaded);  // the worker still walks the old entries
  EndHeldWalk();
  reloader.join();
  EXPECT_TRUE(loaded);
  EXPECT_EQ(Dictn->GetObjects().size(), 1u);
}

TEST_F(Threads, ValuesWrittenByAWorkerAreReadUnderTheLock)
{
  SObjEntry* e = Entry(0x2005);
  std::thread worker([&] {
    for (uint32_t i = 1; i <= 200; ++i) {
      OnDrive(0x2005, 0, i, 4);
      Dictn->UploadObject(e, false);
    }
  });
  int64_t last = 0;
  for (int i = 0; i < 200; ++i) {
    auto lock = Dictn->LockValues();
    EXPECT_GE(e->Value, last);
    last = e->Value;
  }
  worker.join();
  auto lock = Dictn->LockValues();
  EXPECT_EQ(e->Value, 200);
}

TEST_F(Threads, AnswersDeliveredWhileTheUpdaterGoesAwayAreHarmless)
{
  static_cast<CObjUpdater*>(Dictn->GetObjUpdater())->AddElement([](void*, SObjEntry*) {}, nullptr, {Entry(0x6041)});
  std::atomic<bool> stop{false};
  std::thread worker([&] {
    protocol::SSdoio a{};
    a.node = 5;
    a.index = 0x6041;
    a.length = 2;
    for (int i = 0; i < 5000 && !stop; ++i)
      Drive.Prot.Answer(a, 0, false);
  });
  while (Sys.QueuedCount() == 0)
    std::this_thread::yield();
  Dictn.reset();
  stop = true;
  worker.join();
  Sys.RunQueued();  // every hand-over finds its updater gone
}

TEST_F(Threads, AnObjectAddedByReferenceWaitsForAWorkerWalkingTheList)
{
  // The browser's background read walks the entries on its worker; a read or write by reference
  // of an object the description lacks adds an entry, which must wait until that walk has ended.
  StartHeldWalk();
  const size_t before = Dictn->GetObjects().size();
  const SObjRef missing{0x2ABC, 1, eObjDataTypeUnsigned16, 0, 0xFFFF};
  struct SCase
  {
    const char* Name;
    std::function<void()> Call;
  };
  const SCase cases[] = {
    {"read", [&] { Dictn->GetObjectByRef(missing); }},
    {"text", [&] { Dictn->GetObjectTextByRef({0x2ABD, 0, eObjDataTypeVisibleString, 0, 0}); }},
    {"write", [&] { Dictn->SetObjectByRef({0x2ABE, 0, eObjDataTypeUnsigned16, 0, 0xFFFF}, 3); }},
  };
  std::vector<std::thread> callers;
  std::atomic<int> done{0};
  for (const SCase& c : cases)
    callers.emplace_back([&] {
      try {
        c.Call();
      } catch (...) {
      }
      ++done;
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(done.load(), 0) << "an entry was added while the worker walked the list";
  EXPECT_EQ(Dictn->GetObjects().size(), before);
  EndHeldWalk();
  for (std::thread& t : callers)
    t.join();
  EXPECT_EQ(done.load(), 3);
  EXPECT_NE(Dictn->FindObject(0x2ABC, 1), nullptr);
}

TEST_F(Threads, AnObjectAddedFromInsideATransferStillWaitsForOtherThreads)
{
  // An object callback runs inside the write's transfer; adding an entry from there must wait
  // for a walk on another thread as well, and must not wait for its own transfer.
  struct SNested
  {
    CObjDictn* Dictn;
    std::atomic<bool> Added{false};
    static void OnWritten(void* context, SObjEntry* entry)
    {
      auto* self = static_cast<SNested*>(context);
      if (entry->Index == 0x2005)
        self->Added = self->Dictn->GetOrAddObject({0x2ABF, 0, eObjDataTypeUnsigned8, 0, 255}) != nullptr;
    }
  } nested{Dictn.get()};
  Dictn->RegisterObjectCallback(&SNested::OnWritten, &nested);
  StartHeldWalk();
  std::thread writer([&] { Dictn->SetObject(0x2005, 0, 4, 7); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(nested.Added.load());
  EndHeldWalk();
  writer.join();
  EXPECT_TRUE(nested.Added.load());
  Dictn->UnregisterObjectCallback(&SNested::OnWritten, &nested);
}

namespace {

// A dictionary that runs a step of the test between the lookup of an access by reference and the
// access itself: the place where a reload on another thread would free the entry.
class CLookupHookDictn final : public CObjDictn
{
public:
  using CObjDictn::CObjDictn;
  SObjEntry* GetOrAddObject(const SObjRef& ref) override
  {
    SObjEntry* entry = CObjDictn::GetOrAddObject(ref);
    if (AfterLookup)
      std::exchange(AfterLookup, nullptr)();
    return entry;
  }
  std::function<void()> AfterLookup;
};

}  // namespace

TEST_F(Threads, AnAccessByReferenceKeepsItsEntryFromLookupToTransfer)
{
  // The object browser and the firmware loader reload descriptions while other threads read and
  // write by reference. Between the lookup and the transfer no reload may take the entry away:
  // the reload that the hook tries there must wait for the access (from the access's own thread
  // it is refused), and the transfer goes to the object that was looked up.
  auto hooked = std::make_unique<CLookupHookDictn>(&Drive.Device, &Sys);
  CLookupHookDictn* dictn = hooked.get();
  Dictn = std::move(hooked);
  ASSERT_TRUE(Load(StandardObjects()));
  const std::string next = Dir.WriteXdd("next.xdd", StandardObjects());
  OnDrive(0x2005, 0, 0x1234, 4);
  Drive.Prot.Obj(0x2006, 0).Text = "abc";
  using R = SFakeRequest;
  struct SCase
  {
    const char* Name;
    std::function<void()> Access;
    R Expected;
  };
  const SCase cases[] = {
    {"read", [&] { EXPECT_EQ(dictn->GetObjectByRef({0x2005, 0, 7, 0, 0xFFFFFFFF}), 0x1234); },
     {R::Get, 5, 0x2005, 0, 0, 0, {}}},
    {"text", [&] { EXPECT_EQ(dictn->GetObjectTextByRef({0x2006, 0, 9, 0, 0}), "abc"); },
     {R::GetStr, 5, 0x2006, 0, 0, 0, {}}},
    {"write", [&] { dictn->SetObjectByRef({0x2005, 0, 7, 0, 0xFFFFFFFF}, 0x55); },
     {R::Set, 5, 0x2005, 0, 0x55, 4, {}}},
    {"text write", [&] { dictn->SetObjectTextByRef({0x2006, 0, 9, 0, 0}, "xyz"); },
     {R::SetStr, 5, 0x2006, 0, 0, 0, "xyz"}},
  };
  for (const SCase& c : cases) {
    bool reloaded = true;
    dictn->AfterLookup = [&] { reloaded = dictn->LoadDescription(next); };
    Drive.Prot.ClearLog();
    c.Access();
    EXPECT_FALSE(reloaded) << c.Name << ": the entry was replaced between lookup and transfer";
    EXPECT_EQ(Transfers(), std::vector<R>{c.Expected}) << c.Name;
    EXPECT_TRUE(dictn->LoadDescription(next)) << c.Name << ": a reload after the access goes ahead";
  }
}

namespace {

// Objects the description lacks, enough that a list growing by them needs new storage.
SObjRef Missing(int i) { return {static_cast<uint16_t>(0x2A00 + i), 0, eObjDataTypeUnsigned16, 0, 0xFFFF}; }
constexpr int kMissing = 64;

}  // namespace

TEST_F(Threads, ABulkDownloadGoesOnWhenAnObjectCallbackAddsEntries)
{
  // An object callback runs inside the write's transfer, while DownloadAll walks the list.
  struct SAdd
  {
    CObjDictn* Dictn;
    int Calls = 0;
    static void OnWritten(void* context, SObjEntry*)
    {
      auto* self = static_cast<SAdd*>(context);
      if (self->Calls++ == 0)
        for (int i = 0; i < kMissing; ++i)
          self->Dictn->GetOrAddObject(Missing(i));
    }
  } add{Dictn.get()};
  Dictn->RegisterObjectCallback(&SAdd::OnWritten, &add);
  for (SObjEntry* e : Dictn->GetObjects()) {
    e->NewValue = 0;
    e->NewValueText.clear();
  }
  SObjEntry* first = Entry(0x2001);
  SObjEntry* later = Entry(0x6040);
  first->NewValue = 3;
  first->NewValueText = "3";
  later->NewValue = 6;
  later->NewValueText = "6";
  Drive.Prot.ClearLog();
  EXPECT_TRUE(Dictn->DownloadAll());
  Dictn->UnregisterObjectCallback(&SAdd::OnWritten, &add);
  EXPECT_EQ(add.Calls, 2);
  EXPECT_EQ(Drive.Prot.Obj(0x6040, 0).Value, 6u) << "the walk went on after the entries were added";
  EXPECT_NE(Dictn->FindObject(0x2A00 + kMissing - 1, 0), nullptr);
}

TEST_F(Threads, EntriesAddedOnAWorkerLeaveTheListsAWindowWalksAlive)
{
  // A window on the main thread walks the list and a group, outside any transfer; meanwhile a
  // worker writes by reference objects that the description lacks.
  const std::vector<SObjEntry*>& list = Dictn->GetObjects();
  const std::vector<SObjEntry*>& range = Dictn->GetObjectsInRange(0x2000, 0x2FFF, false);
  EXPECT_TRUE(Dictn->GetObjectsInRange(0x2A00, 0x2AFF, false).empty());
  const size_t before = list.size();
  auto it = list.begin();
  std::advance(it, before / 2);
  auto inRange = range.begin();
  for (int i = 0; i < kMissing; ++i)
    Drive.Prot.Obj(0x2A00 + i, 0);
  std::thread worker([&] {
    for (int i = 0; i < kMissing; ++i)
      Dictn->SetObjectByRef(Missing(i), 1);
  });
  worker.join();
  size_t walked = before / 2;
  for (; it != list.end(); ++it, ++walked)
    EXPECT_GE((*it)->Index, 0x1000);
  EXPECT_EQ(walked, before);
  for (; inRange != range.end(); ++inRange)
    EXPECT_GE((*inRange)->Index, 0x2000);
  // Asked anew, the list and the groups hold the added entries.
  EXPECT_EQ(Dictn->GetObjects().size(), before + kMissing);
  EXPECT_EQ(Dictn->GetObjectsInRange(0x2A00, 0x2AFF, false).size(), static_cast<size_t>(kMissing));
  EXPECT_TRUE(std::is_sorted(Dictn->GetObjects().begin(), Dictn->GetObjects().end(), CompareObjEntries));
}

// The two below report through ThreadSanitizer: the threads do not synchronise with each other
// between their start and their end.
TEST_F(Threads, GroupsAskedOnTwoThreadsAtOnce)
{
  DriveFromDescription();
  Dictn->UploadAll(false);
  SObjEntry* mapped = Entry(0x1A00, 1);
  mapped->NewValue = 0x60400010;
  mapped->NewValueText = "0x60400010";
  std::thread worker([&] { EXPECT_TRUE(Dictn->DownloadObjects({mapped}, false, false)); });
  for (int i = 0; i < 16; ++i)
    Dictn->GetObjectsByArea(std::to_string(i));
  worker.join();
  EXPECT_EQ(Drive.Prot.Obj(0x1A00, 1).Value, 0x60400010u);
}

TEST_F(Threads, AnXdcWrittenWhileABackgroundReadAssignsValues)
{
  DriveFromDescription();
  std::thread worker([&] { Dictn->UploadAll(false); });
  EXPECT_TRUE(Dictn->WriteXdc((Dir.Path / "values.xdc").string()));
  worker.join();
}

namespace {

// An object callback that the test can hold inside its call, on whichever thread writes.
struct SHeldListener {
  SGate Inside, Release;
  std::atomic<int> Calls{0};
  bool Hold = true;  // the first call stops until Release
  int Touched = 0;   // what the owner's object holds; read inside every call
  static void OnWritten(void* context, SObjEntry*)
  {
    auto* self = static_cast<SHeldListener*>(context);
    if (self->Calls++ == 0 && self->Hold) {
      self->Inside.Set();
      self->Release.Wait();
    }
    ++self->Touched;
  }
};

// A counting callback that unregisters itself from inside its call.
struct SSelfRemover {
  CObjDictn* Dictn;
  int Calls = 0;
  static void OnWritten(void* context, SObjEntry*)
  {
    auto* self = static_cast<SSelfRemover*>(context);
    ++self->Calls;
    self->Dictn->UnregisterObjectCallback(&SSelfRemover::OnWritten, self);
  }
};

}  // namespace

TEST_F(Threads, AnUnregisterReturnsOnlyWhenTheCallOnAWritingThreadHasEnded)
{
  // A window frees its object once it has unregistered: the call a worker's write is making must
  // have ended by then.
  SHeldListener held;
  Dictn->RegisterObjectCallback(&SHeldListener::OnWritten, &held);
  SObjEntry* e = Entry(0x2005);
  e->NewValue = 7;
  e->NewValueText = "7";
  std::thread writer([&] { Dictn->DownloadObject(e); });
  held.Inside.Wait();
  std::atomic<bool> returned{false};
  std::thread remover([&] {
    Dictn->UnregisterObjectCallback(&SHeldListener::OnWritten, &held);
    returned = true;
  });
  while (!returned && Dictn->GetWaitingUnregisters() == 0)
    std::this_thread::yield();
  EXPECT_FALSE(returned) << "the unregister returned while the callback was still running";
  held.Release.Set();
  remover.join();
  writer.join();
  EXPECT_TRUE(returned);
  EXPECT_EQ(held.Touched, 1);
  EXPECT_EQ(Dictn->GetWaitingUnregisters(), 0);
}

TEST_F(Threads, ACallbackUnregisteredDuringAWriteIsNotCalledByIt)
{
  // The write is inside the first callback when the second one goes: the write must skip it.
  SHeldListener first, second;
  second.Hold = false;
  Dictn->RegisterObjectCallback(&SHeldListener::OnWritten, &first);
  Dictn->RegisterObjectCallback(&SHeldListener::OnWritten, &second);
  SObjEntry* e = Entry(0x2005);
  e->NewValue = 7;
  e->NewValueText = "7";
  std::thread writer([&] { Dictn->DownloadObject(e); });
  first.Inside.Wait();
  Dictn->UnregisterObjectCallback(&SHeldListener::OnWritten, &second);
  first.Release.Set();
  writer.join();
  EXPECT_EQ(first.Calls, 1);
  EXPECT_EQ(second.Calls, 0) << "called after its unregister had returned";
  Dictn->UnregisterObjectCallback(&SHeldListener::OnWritten, &first);
}

TEST_F(Threads, ACallbackUnregistersItselfOnTheWritingThread)
{
  // From inside its own call the unregister has nothing to wait for; on the main thread and on
  // a worker alike, and the next write calls the callback no more.
  SObjEntry* e = Entry(0x2005);
  for (const bool onWorker : {false, true}) {
    SSelfRemover remover{Dictn.get()};
    Dictn->RegisterObjectCallback(&SSelfRemover::OnWritten, &remover);
    const auto write = [&] {
      e->NewValue = 7;
      e->NewValueText = "7";
      Dictn->DownloadObject(e);
    };
    if (onWorker)
      std::thread(write).join();
    else
      write();
    write();
    EXPECT_EQ(remover.Calls, 1) << (onWorker ? "worker" : "main");
  }
}

TEST_F(Threads, AnOwnerFreesItsCallbackObjectRightAfterUnregistering)
{
  // As the owners' destructors do. Under ThreadSanitizer the free must come after the call on the
  // worker in every order of the threads (before, it raced with the call's access).
  auto held = std::make_unique<SHeldListener>();
  Dictn->RegisterObjectCallback(&SHeldListener::OnWritten, held.get());
  SObjEntry* e = Entry(0x2005);
  e->NewValue = 7;
  e->NewValueText = "7";
  std::thread writer([&] { Dictn->DownloadObject(e); });
  held->Inside.Wait();
  SHeldListener* listener = held.get();
  std::thread owner([&] {
    Dictn->UnregisterObjectCallback(&SHeldListener::OnWritten, listener);
    held.reset();
  });
  listener->Release.Set();
  owner.join();
  writer.join();
  EXPECT_EQ(held, nullptr);
}
