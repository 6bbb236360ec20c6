#include <gtest/gtest.h>

#include <functional>

#include "ModelFixture.h"

namespace {

using R = SFakeRequest;
R Set(int index, int sub, uint32_t value, int size) { return {R::Set, 5, index, sub, value, size, {}}; }

class Transfers : public CModelTest
{
protected:
  void Pending(SObjEntry* e, int64_t value)
  {
    e->NewValue = value;
    e->NewValueText = std::to_string(value);
  }
  std::vector<SFakeRequest> Reads()
  {
    std::vector<SFakeRequest> out;
    for (const auto& r : Drive.Prot.Requests())
      if (r.Op == R::Get || r.Op == R::GetStr)
        out.push_back(r);
    return out;
  }
};

std::vector<SXddObj> TenObjects()
{
  std::vector<SXddObj> v;
  for (int i = 0; i < 10; ++i)
    v.push_back({0x2100 + i, "O" + std::to_string(i), 0x07, "rw", "", "", {}, ""});
  return v;
}

}  // namespace

TEST_F(Transfers, UploadGivesUpAtTheFourthMissingAnswerInARow)
{
  ASSERT_TRUE(Load(TenObjects()));
  for (int i : {2, 3, 4, 5})
    Drive.Prot.Obj(0x2100 + i, 0).Silent = true;
  EXPECT_FALSE(Dictn->UploadAll(false));
  EXPECT_EQ(Reads().size(), 6u);

  Drive.Prot.Obj(0x2104, 0).Silent = false;
  Drive.Prot.Obj(0x2106, 0).Silent = true;
  Drive.Prot.ClearLog();
  EXPECT_TRUE(Dictn->UploadAll(false));
  EXPECT_EQ(Reads().size(), 10u);

  // Aborts never end a scan.
  for (int i = 0; i < 10; ++i)
    Drive.Prot.Obj(0x2100 + i, 0) = SFakeObj{0, "", 4, 0x06020000};
  EXPECT_TRUE(Dictn->UploadAll(false));
}

TEST_F(Transfers, UploadSkipsUnreadableAndScanRefusedButDescends)
{
  // Sub-objects take over the object's scan flag, so the object itself is left out by its access.
  SXddObj obj{0x2200, "Obj", 0x05, "wo", "", "", {}, ""};
  obj.Subs = {{0, "Count", 0x05, "wo"}, {1, "A", 0x07, "rw"}, {2, "B", 0x07, "ro", "", "2"}};
  ASSERT_TRUE(Load({obj, {0x2201, "Plain", 0x07, "rw", "", "", {}, ""}}));
  Drive.Prot.ClearLog();
  EXPECT_TRUE(Dictn->UploadObjects({Entry(0x2200), Entry(0x2201)}, true, false));
  const auto reads = Reads();
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_EQ(reads[0].Index, 0x2200);
  EXPECT_EQ(reads[0].Sub, 1);
  EXPECT_EQ(reads[1].Index, 0x2201);
  Drive.Prot.ClearLog();
  EXPECT_TRUE(Dictn->UploadAll(false));  // sub-entries are in the list themselves: read once
  EXPECT_EQ(Reads().size(), 2u);
}

TEST_F(Transfers, DownloadWritesOnlyDueChangedValues)
{
  SObjEntry* a = Entry(0x2005);
  SObjEntry* same = Entry(0x2004);
  SObjEntry* always = Entry(0x2003);
  SObjEntry* keep = Entry(0x2002);
  SObjEntry* noText = Entry(0x2001);
  SObjEntry* text = Entry(0x2006);
  Pending(a, 7);
  same->Value = 3;
  Pending(same, 3);
  always->Value = 4;
  Pending(always, 4);
  always->Flags = eObjEntryAlwaysDownload;
  Pending(keep, 5);
  keep->Flags = eObjEntryNoDownload;
  noText->NewValue = 9;
  text->ValueText = "Hello";
  text->NewValueText = "hello";
  Drive.Prot.ClearLog();
  EXPECT_TRUE(Dictn->DownloadObjects({a, same, always, keep, noText, text}, false, false));
  EXPECT_EQ(Drive.Prot.Writes(), (std::vector<R>{Set(0x2005, 0, 7, 4), Set(0x2003, 0, 4, 2)}));
  EXPECT_TRUE(same->NewValueText.empty());
  EXPECT_EQ(keep->NewValueText, "5");
  EXPECT_EQ(noText->NewValue, 0);
  EXPECT_TRUE(text->NewValueText.empty());
}

TEST_F(Transfers, RefuseWriteFlagNeedsForce)
{
  ASSERT_TRUE(Load({{0x2300, "Guarded", 0x07, "rw", "", "1", {}, ""}}));
  SObjEntry* e = Entry(0x2300);
  Pending(e, 1);
  Drive.Prot.ClearLog();
  EXPECT_TRUE(Dictn->DownloadObjects({e}, false, false));
  EXPECT_TRUE(Drive.Prot.Writes().empty());
  EXPECT_TRUE(e->NewValueText.empty());
  Pending(e, 1);
  EXPECT_TRUE(Dictn->DownloadObjects({e}, false, true));
  EXPECT_EQ(Drive.Prot.Writes().size(), 1u);
}

TEST_F(Transfers, CobIdsAreMadeInvalidBeforeTheyChange)
{
  int calls = 0;
  Dictn->RegisterObjectCallback([](void* c, SObjEntry*) { ++*static_cast<int*>(c); }, &calls);
  SObjEntry* cob = Entry(0x1800, 1);
  Pending(cob, 0x181);
  Drive.Prot.ClearLog();
  EXPECT_TRUE(Dictn->DownloadObjects({cob}, false, false));
  EXPECT_EQ(Drive.Prot.Writes(), (std::vector<R>{Set(0x1800, 1, 0x80000181, 4), Set(0x1800, 1, 0x181, 4)}));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(cob->Value, 0x181);
}

TEST_F(Transfers, ARefusedCobIdIsPutBackAsTheDriveHadIt)
{
  // The drive switched EMCY to 0x85; the value to write, 0x86, is refused after the object was
  // made invalid. The dictionary's own value is stale: the drive's counts.
  struct SCase {
    std::vector<std::pair<uint32_t, uint32_t>> Refused;
    uint32_t DriveAfter;
    size_t Messages;
  };
  const SCase cases[] = {
    {{{0x86, 0x06090030}}, 0x85, 0},
    {{{0x86, 0x06090030}, {0x85, 0x08000022}}, 0x80000086, 1},  // the user learns that EMCY is off
  };
  for (const SCase& c : cases) {
    Sys.Messages.clear();
    OnDrive(0x1014, 0, 0x85, 4);
    Drive.Prot.Obj(0x1014, 0).RefusedValues = c.Refused;
    SObjEntry* cob = Entry(0x1014);
    cob->Value = 0x81;
    Pending(cob, 0x86);
    EXPECT_FALSE(Dictn->DownloadObjects({cob}, false, false));
    EXPECT_EQ(Drive.Prot.Obj(0x1014, 0).Value, c.DriveAfter);
    EXPECT_EQ(Drive.Prot.Writes().back(), Set(0x1014, 0, 0x85, 4));  // the way back
    EXPECT_TRUE(cob->NewValueText.empty());
    Sys.RunQueued();
    ASSERT_EQ(Sys.Messages.size(), c.Messages);
    if (c.Messages > 0) {
      EXPECT_NE(Sys.Messages[0].Text.find("0x1014.00"), std::string::npos) << Sys.Messages[0].Text;
    }
  }
}

TEST_F(Transfers, ACobIdTypedTooNarrowForItsInvalidBitIsNotWritten)
{
  // The description gives the COB-ID two bytes, which cannot hold the invalid bit: the first
  // write would go out cut to 0x0181 and leave the PDO valid while its COB-ID changes. Nothing
  // is sent, and the download reports the failure.
  auto objects = PdoObjects(0x1800, 0x1A00, 0x185, 0, {});
  objects[0].Subs[1].DataType = 0x06;
  ASSERT_TRUE(Load(objects));
  Drive.Prot.Obj(0x1800, 1).RequiredSize = 4;
  Drive.Prot.Obj(0x1800, 1).Value = 0x185;
  SObjEntry* cob = Entry(0x1800, 1);
  Pending(cob, 0x181);
  Drive.Prot.ClearLog();
  EXPECT_FALSE(Dictn->DownloadObjects({cob}, false, false));
  EXPECT_TRUE(Drive.Prot.Writes().empty());
  EXPECT_EQ(Drive.Prot.Obj(0x1800, 1).Value, 0x185u);
  EXPECT_EQ(cob->Size, 2);
  EXPECT_EQ(cob->DataType, 6);
  EXPECT_TRUE(cob->NewValueText.empty());
}

TEST_F(Transfers, MappingValuesAreWrittenAsWholePdosAtTheEnd)
{
  DriveFromDescription();
  Dictn->UploadAll(false);
  SObjEntry* entry1 = Entry(0x1A00, 1);
  SObjEntry* other = Entry(0x2005);
  Pending(entry1, 0x60400010);
  Pending(other, 1);
  Drive.Prot.ClearLog();
  EXPECT_TRUE(Dictn->DownloadObjects({entry1, other}, false, false));
  const auto writes = Drive.Prot.Writes();
  ASSERT_GE(writes.size(), 2u);
  EXPECT_EQ(writes[0], Set(0x2005, 0, 1, 4));
  EXPECT_EQ(std::vector<R>(writes.begin() + 1, writes.end()),
            (std::vector<R>{Set(0x1800, 1, 0x80000185, 4), Set(0x1A00, 0, 0, 1), Set(0x1A00, 1, 0x60400010, 4),
                            Set(0x1A00, 0, 1, 1), Set(0x1800, 1, 0x185, 4), Set(0x1800, 2, 255, 1)}));
  EXPECT_EQ(Drive.Prot.Obj(0x1A00, 1).Value, 0x60400010u);
}

TEST_F(Transfers, APdoThatTheFileSwitchesOffStaysOff)
{
  DriveFromDescription();
  Dictn->UploadAll(false);
  SObjEntry* cob = Entry(0x1800, 1);
  SObjEntry* entry1 = Entry(0x1A00, 1);
  Pending(cob, 0x80000185);
  Pending(entry1, 0x60400010);
  Drive.Prot.ClearLog();
  EXPECT_TRUE(Dictn->DownloadObjects({cob, entry1}, false, false));
  EXPECT_EQ(Drive.Prot.Writes(),
            (std::vector<R>{Set(0x1800, 1, 0x80000185, 4), Set(0x1800, 1, 0x80000185, 4), Set(0x1800, 1, 0x80000185, 4),
                            Set(0x1A00, 0, 0, 1), Set(0x1A00, 1, 0x60400010, 4), Set(0x1A00, 0, 1, 1),
                            Set(0x1800, 1, 0x80000185, 4), Set(0x1800, 2, 255, 1)}));
  EXPECT_EQ(Drive.Prot.Obj(0x1800, 1).Value, 0x80000185u);
  EXPECT_EQ(cob->Value, 0x80000185);
}

TEST_F(Transfers, LengthRefusalsAreRetriedWider)
{
  SObjEntry* u8 = Entry(0x2001);
  Drive.Prot.Obj(0x2001, 0).RequiredSize = 2;  // the drive wants two bytes
  Pending(u8, 200);
  Drive.Prot.ClearLog();
  // The retry succeeded, and still the result is false: the caller learns that the
  // description's type does not match the drive.
  EXPECT_FALSE(Dictn->DownloadObjects({u8}, false, false));
  EXPECT_EQ(Drive.Prot.Writes(), (std::vector<R>{Set(0x2001, 0, 200, 1), Set(0x2001, 0, 200, 2)}));
  EXPECT_EQ(u8->Size, 1);
  EXPECT_EQ(u8->DataType, 5);
  EXPECT_TRUE(u8->NewValueText.empty());
  EXPECT_EQ(Drive.Prot.Obj(0x2001, 0).Value, 200u);

  Drive.Prot.Obj(0x2001, 0).RequiredSize = 3;  // no size fits
  Pending(u8, 201);
  Drive.Prot.ClearLog();
  EXPECT_FALSE(Dictn->DownloadObjects({u8}, false, false));
  EXPECT_EQ(Drive.Prot.Writes(),
            (std::vector<R>{Set(0x2001, 0, 201, 1), Set(0x2001, 0, 201, 2), Set(0x2001, 0, 201, 4)}));
  EXPECT_EQ(u8->Size, 1);
  EXPECT_EQ(u8->DataType, 5);
  EXPECT_TRUE(u8->NewValueText.empty());

  // Other refusals are not retried.
  Drive.Prot.Obj(0x2001, 0).WriteAbort = 0x06010002;
  Pending(u8, 202);
  Drive.Prot.ClearLog();
  EXPECT_FALSE(Dictn->DownloadObjects({u8}, false, false));
  EXPECT_EQ(Drive.Prot.Writes().size(), 1u);
}

TEST_F(Transfers, DownloadAllWritesSubEntriesRightAfterTheirObject)
{
  Dictn->TakeOverValues(Dictn->GetObjects());  // the description's values are the drive's
  Pending(Entry(0x1400, 1), 0x206);
  Pending(Entry(0x1400, 2), 1);
  Pending(Entry(0x2005), 3);
  Drive.Prot.ClearLog();
  EXPECT_TRUE(Dictn->DownloadAll());
  EXPECT_EQ(Drive.Prot.Writes(), (std::vector<R>{Set(0x1400, 1, 0x80000206, 4), Set(0x1400, 1, 0x206, 4),
                                                 Set(0x1400, 2, 1, 1), Set(0x2005, 0, 3, 4)}));
}

// A drive that stops answering ends a download after four writes in a row without an answer,
// the sub-entries of an object counted with the objects: what is left stays pending. Refusals
// are answers and never end it.
TEST_F(Transfers, DownloadGivesUpAtTheFourthUnansweredWriteInARow)
{
  SXddObj obj{0x2200, "Obj", 0x05, "ro", "", "", {}, ""};
  obj.Subs = {{0, "Count", 0x05, "ro", "3"}, {1, "A", 0x07, "rw"}, {2, "B", 0x07, "rw"}, {3, "C", 0x07, "rw"}};
  std::vector<SXddObj> objects = TenObjects();
  objects.push_back(obj);
  objects.push_back({0x2201, "Silent", 0x07, "rw", "", "", {}, ""});
  objects.push_back({0x2202, "Last", 0x07, "rw", "", "", {}, ""});
  ASSERT_TRUE(Load(objects));
  const auto pendAll = [&] {
    for (SObjEntry* e : Dictn->GetObjects())
      if (e->Access & eObjAccessWrite)
        Pending(e, 7);
  };
  const auto written = [&] {
    std::vector<std::pair<int, int>> out;
    for (const auto& r : Drive.Prot.Writes())
      out.emplace_back(r.Index, r.Sub);
    return out;
  };

  pendAll();
  for (int i : {2, 3, 4, 5})
    Drive.Prot.Obj(0x2100 + i, 0).Silent = true;
  Drive.Prot.ClearLog();
  EXPECT_FALSE(Dictn->DownloadAll());
  using TWrites = std::vector<std::pair<int, int>>;
  EXPECT_EQ(written(), (TWrites{{0x2100, 0}, {0x2101, 0}, {0x2102, 0}, {0x2103, 0}, {0x2104, 0}, {0x2105, 0}}));
  EXPECT_EQ(Entry(0x2106)->NewValueText, "7") << "not tried, still pending";
  EXPECT_EQ(Entry(0x2202)->NewValueText, "7");

  // Three silent sub-entries and the silent object after them make four.
  for (int i : {2, 3, 4, 5})
    Drive.Prot.Obj(0x2100 + i, 0).Silent = false;
  for (int sub : {1, 2, 3})
    Drive.Prot.Obj(0x2200, sub).Silent = true;
  Drive.Prot.Obj(0x2201, 0).Silent = true;
  pendAll();
  Drive.Prot.ClearLog();
  EXPECT_FALSE(Dictn->DownloadAll());
  const auto tried = written();
  ASSERT_GE(tried.size(), 4u);
  EXPECT_EQ(TWrites(tried.end() - 4, tried.end()), (TWrites{{0x2200, 1}, {0x2200, 2}, {0x2200, 3}, {0x2201, 0}}));
  EXPECT_EQ(Entry(0x2202)->NewValueText, "7");

  // Every write refused: all are tried.
  for (SObjEntry* e : Dictn->GetObjects())
    Drive.Prot.Obj(e->Index, e->SubIndex) = SFakeObj{0, "", e->Size, 0, 0x06090030};
  pendAll();
  Drive.Prot.ClearLog();
  EXPECT_FALSE(Dictn->DownloadAll());
  const auto refused = written();
  EXPECT_NE(std::find(refused.begin(), refused.end(), std::make_pair(0x2202, 0)), refused.end());
}

namespace {

// A bulk download of mapping values on a dictionary whose PDO objects were never read since the
// description was loaded (a configuration file without them, or one whose COB-ID is no number).
class PdoRewrite : public Transfers
{
protected:
  // A dictionary fresh from its description, and a drive that holds its values but for TxPDO1.
  void Prepare()
  {
    Dictn.reset();
    Dictn = std::make_unique<CObjDictn>(&Drive.Device, &Sys);
    ASSERT_TRUE(Load(StandardObjects()));
    for (int index : {0x1800, 0x1A00})
      for (const SObjEntry* e : Dictn->GetObjectsInRange(index, index, false))
        Drive.Prot.Obj(e->Index, e->SubIndex) = SFakeObj{0, "", e->Size};
    DriveFromDescription();
    for (SObjEntry* e : Dictn->GetObjects()) {
      e->NewValue = 0;
      e->NewValueText.clear();
    }
    // The drive holds TxPDO1 switched off, with a transmission type of its own.
    OnDrive(0x1800, 1, 0x80000185, 4);
    OnDrive(0x1800, 2, 254, 1);
    OnDrive(0x1A00, 0, 1, 1);
    OnDrive(0x1A00, 1, 0x60410010, 4);
  }
};

}  // namespace

TEST_F(PdoRewrite, APdoEndsOnTheDrivesCommunicationParametersWithItsCountReadFirst)
{
  struct SCase {
    const char* Name;
    std::vector<std::pair<std::pair<int, int>, std::string>> Pending;  // (index, sub), text
    std::function<void()> Drive;  // further changes on the drive
    bool Result;
    uint32_t Cob;  // on the drive afterwards
    uint32_t Count;
    uint32_t Entry1;
    uint32_t Entry2;
  };
  const SCase cases[] = {
    {"count and entry pending, the COB-ID not in the download",
     {{{0x1A00, 0}, "2"}, {{0x1A00, 1}, "0x60400010"}, {{0x1A00, 2}, "0x607A0020"}}, nullptr, true, 0x80000185, 2,
     0x60400010, 0x607A0020},
    {"a COB-ID that is no number", {{{0x1800, 1}, "$NODEID+0x180"}, {{0x1A00, 1}, "0x60400010"}}, nullptr, false,
     0x80000185, 1, 0x60400010, 0},
    {"only entry 1 pending: the count is the drive's", {{{0x1A00, 1}, "0x60400010"}},
     [this] { OnDrive(0x1800, 1, 0x185, 4); }, true, 0x185, 1, 0x60400010, 0},
    {"an entry past the drive's count is no success", {{{0x1A00, 2}, "0x60400010"}}, nullptr, false, 0x80000185, 1,
     0x60410010, 0},
    {"an unreadable count writes nothing", {{{0x1A00, 1}, "0x60400010"}},
     [this] { Drive.Prot.Obj(0x1A00, 0).ReadAbort = 0x08000000; }, false, 0x80000185, 1, 0x60410010, 0},
    {"a COB-ID of the same download is the one the PDO ends on",
     {{{0x1800, 1}, "0x181"}, {{0x1A00, 0}, "1"}, {{0x1A00, 1}, "0x60400010"}}, nullptr, true, 0x181, 1, 0x60400010, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Prepare();
    if (c.Drive)
      c.Drive();
    std::vector<SObjEntry*> entries;
    for (const auto& [key, text] : c.Pending) {
      SObjEntry* e = Entry(key.first, key.second);
      e->NewValueText = text;
      e->NewValue = IsObjNumberText(text, e->DataType) ? std::stoll(text, nullptr, 0) : 0;
      entries.push_back(e);
    }
    Drive.Prot.ClearLog();
    EXPECT_EQ(Dictn->DownloadObjects(entries, false, false), c.Result);
    EXPECT_EQ(Drive.Prot.Obj(0x1800, 1).Value, c.Cob) << std::hex << Drive.Prot.Obj(0x1800, 1).Value;
    EXPECT_EQ(Drive.Prot.Obj(0x1800, 2).Value, 254u) << "transmission type";
    EXPECT_EQ(Drive.Prot.Obj(0x1A00, 0).Value, c.Count);
    EXPECT_EQ(Drive.Prot.Obj(0x1A00, 1).Value, c.Entry1);
    if (c.Count > 1) {
      EXPECT_EQ(Drive.Prot.Obj(0x1A00, 2).Value, c.Entry2);
    }
    // No write ever switched the PDO on at a COB-ID that was neither the drive's nor given.
    for (const SFakeRequest& w : Drive.Prot.Writes()) {
      if (w.Index == 0x1800 && w.Sub == 1) {
        EXPECT_TRUE((w.Value & 0x80000000u) || w.Value == c.Cob) << std::hex << w.Value;
      }
    }
  }
}

TEST_F(Transfers, ACobIdWhoseDriveValueCannotBeReadIsNeitherWrittenNorGuessedBack)
{
  // The dictionary's value (0x81) was never the drive's (0x85).
  struct SCase {
    const char* Name;
    bool Readable;  // the description lets it be read
    uint32_t DriveAfter;
    size_t Messages;
  };
  const SCase cases[] = {
    {"the read of the drive's COB-ID fails: nothing is written", true, 0x85, 0},
    {"a write-only COB-ID refused after it was switched off stays off", false, 0x80000086, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(Load(StandardObjects()));
    Sys.Messages.clear();
    OnDrive(0x1014, 0, 0x85, 4);
    SFakeObj& drive = Drive.Prot.Obj(0x1014, 0);
    drive.RefusedValues = {{0x86, 0x06090030}};
    drive.ReadAbort = c.Readable ? 0x08000000 : 0;
    SObjEntry* cob = Entry(0x1014);
    if (!c.Readable)
      cob->Access &= static_cast<uint16_t>(~eObjAccessRead);
    cob->Value = 0x81;
    Pending(cob, 0x86);
    Drive.Prot.ClearLog();
    EXPECT_FALSE(Dictn->DownloadObjects({cob}, false, false));
    EXPECT_EQ(Drive.Prot.Obj(0x1014, 0).Value, c.DriveAfter) << std::hex << Drive.Prot.Obj(0x1014, 0).Value;
    for (const SFakeRequest& w : Drive.Prot.Writes())
      EXPECT_NE(w.Value, 0x81u) << "a COB-ID the drive never had";
    Sys.RunQueued();
    EXPECT_EQ(Sys.Messages.size(), c.Messages);
  }
}
