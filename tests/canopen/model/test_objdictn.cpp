#include <gtest/gtest.h>

#include "CObjDictn.h"
#include "ModelFixture.h"

namespace {

using ObjDictn = CModelTest;

void CountCallback(void* context, SObjEntry*) { ++*static_cast<int*>(context); }

}  // namespace

TEST_F(ObjDictn, GetOrAddObjectCreatesANamedRunTimeEntryOnce)
{
  auto& byAccess = Dictn->GetObjectsByAccess(eObjAccessWrite);  // cached before the entry exists
  const SObjRef ref{0x1010, 1, 7, 0, 4294967295LL};
  ASSERT_FALSE(Dictn->ObjectExistsByRef(ref));
  SObjEntry* e = Dictn->GetOrAddObject(ref);
  EXPECT_EQ(e->Name, "0x1010.01");
  EXPECT_EQ(e->ObjectName, "0x1010.01");
  EXPECT_EQ(e->Access, eObjAccessRead | eObjAccessWrite);
  EXPECT_EQ(e->DataType, 7);
  EXPECT_EQ(e->Size, 4);
  EXPECT_EQ(e->HighLimit, 4294967295LL);
  EXPECT_TRUE(e->Flags & eObjEntryAddedAtRunTime);
  EXPECT_EQ(Dictn->GetOrAddObject(ref), e);
  EXPECT_EQ(Dictn->FindObject(0x1010, 1), e);  // the bisection search needs the list sorted
  const auto& all = Dictn->GetObjects();
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), CompareObjEntries));
  EXPECT_EQ(std::count(byAccess.begin(), byAccess.end(), e), 0);
  EXPECT_EQ(std::count(Dictn->GetObjectsByAccess(eObjAccessRead).begin(),
                       Dictn->GetObjectsByAccess(eObjAccessRead).end(), e), 1);

  EXPECT_EQ(Dictn->GetOrAddObject({0x3000, 0, 9, 0, 0})->Size, 0);
  EXPECT_EQ(Dictn->GetOrAddObject({0x3001, 0, 8, 0, 0})->Size, 4);  // REAL32 has its true size
  // An existing entry keeps its own type.
  EXPECT_EQ(Dictn->GetOrAddObject({0x2000, 0, 7, 0, 1})->DataType, 2);
}

TEST_F(ObjDictn, UploadWidensTheRawValueByDataType)
{
  struct Case {
    int index;
    uint32_t raw;
    int64_t value;
    const char* text;
  } cases[] = {
    {0x2000, 0xFF, -1, "-1"},           {0x2001, 0x1FF, 255, "255"},
    {0x2002, 0x18000, -32768, "-32768"}, {0x2003, 0xFFFFFFFF, 65535, "65535"},
    {0x2004, 0xFFFFFFFF, -1, "-1"},      {0x2005, 0xFFFFFFFF, 4294967295LL, "4294967295"},
  };
  for (const Case& c : cases) {
    OnDrive(c.index, 0, c.raw);
    SObjEntry* e = Entry(c.index);
    Dictn->UploadObject(e, false);
    EXPECT_EQ(e->Value, c.value) << std::hex << c.index;
    EXPECT_EQ(e->ValueText, c.text) << std::hex << c.index;
  }
  Drive.Prot.Obj(0x2006, 0).Text = "hello";
  Entry(0x2006)->Value = 7;
  Dictn->UploadObject(Entry(0x2006), false);
  EXPECT_EQ(Entry(0x2006)->ValueText, "hello");
  EXPECT_EQ(Entry(0x2006)->Value, 7);
  EXPECT_THROW(Dictn->UploadObject(nullptr, false), const char*);
}

// Types of three and of more than four bytes: the wide ones come whole as a data block (the
// drive's expedited answer would hold their low four bytes only), the 24-bit ones sign-extended.
TEST_F(ObjDictn, UploadReadsTypesWiderThanFourBytesWhole)
{
  auto objects = StandardObjects();
  const std::vector<SXddObj> wide = {
    {0x2020, "Int64", 0x15, "rw", "", "", {}, ""},      {0x2021, "Unsigned40", 0x18, "rw", "", "", {}, ""},
    {0x2022, "Int40", 0x12, "rw", "", "", {}, ""},      {0x2023, "Int24", 0x10, "rw", "", "", {}, ""},
    {0x2024, "Unsigned64", 0x1B, "rw", "", "", {}, ""}, {0x2025, "Unsigned48", 0x19, "rw", "", "", {}, ""},
  };
  objects.insert(objects.end(), wide.begin(), wide.end());
  ASSERT_TRUE(Load(objects));
  struct Case {
    int Index;
    std::vector<uint8_t> Bytes;  // the object whole; an expedited read brings the first four
    int64_t Value;
  } cases[] = {
    {0x2020, {0x9A, 0x78, 0x56, 0x34, 0x12, 0, 0, 0}, 0x123456789ALL},
    {0x2020, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, -2},
    {0x2021, {0x01, 0, 0, 0, 0xFF}, 0xFF00000001LL},
    {0x2022, {0, 0, 0, 0, 0xFF}, -0x100000000LL},
    {0x2023, {0xFF, 0xFF, 0xFF}, -1},
    {0x2024, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, 0x7FFFFFFFFFFFFFFFLL},
    {0x2025, {0, 0, 0, 0x80, 0x01, 0}, 0x180000000LL},
  };
  for (const Case& c : cases) {
    SFakeObj& o = Drive.Prot.Obj(c.Index, 0);
    o.Bytes = c.Bytes;
    o.Value = c.Bytes[0] | c.Bytes[1] << 8 | c.Bytes[2] << 16 | (c.Bytes.size() > 3 ? uint32_t{c.Bytes[3]} << 24 : 0);
    SObjEntry* e = Entry(c.Index);
    Dictn->UploadObject(e, false);
    EXPECT_EQ(e->Value, c.Value) << std::hex << c.Index;
    EXPECT_EQ(e->ValueText, std::to_string(c.Value)) << std::hex << c.Index;
  }
  // The same value pending is no change: nothing is written (the protocol takes no value of eight
  // bytes, so a write would fail).
  SObjEntry* int64 = Entry(0x2020);
  int64->NewValue = -2;
  int64->NewValueText = "-2";
  Drive.Prot.ClearLog();
  EXPECT_TRUE(Dictn->DownloadObjects({int64}, false, false));
  EXPECT_TRUE(Drive.Prot.Writes().empty());
  // A block of another length holds no value of the type: the read fails, the value stays.
  Drive.Prot.Obj(0x2020, 0).Bytes = {1, 2, 3, 4};
  EXPECT_THROW(Dictn->UploadObject(int64, false), EGetObjError);
  EXPECT_EQ(int64->Value, -2);
}

TEST_F(ObjDictn, GetObjectOfAnUnlistedObjectDoesNotKnowItsType)
{
  OnDrive(0x2002, 0, 0xFFFF, 2);
  OnDrive(0x5000, 0, 0xFFFF, 2);
  EXPECT_EQ(Dictn->GetObject(0x2002, 0), -1);
  EXPECT_EQ(Dictn->GetObject(0x5000, 0), 65535);
}

TEST_F(ObjDictn, FailedReadsThrowTheRightClassAndKeepTheValue)
{
  SObjEntry* e = Entry(0x2005);
  e->Value = 42;
  Drive.Prot.Obj(0x2005, 0).Silent = true;
  try {
    Dictn->GetObject(0x2005, 0);
    FAIL();
  } catch (const EGetObjError& err) {
    EXPECT_EQ(err.Entry, e);
    EXPECT_EQ(err.Reason, eObjErrorNoAnswer);
  }
  EXPECT_EQ(e->Value, 42);

  // An unlisted object's read failure is an EObjError but not an EGetObjError.
  bool asGet = false;
  bool asBase = false;
  try {
    try {
      Dictn->GetObject(0x5555, 0);
    } catch (const EGetObjError&) {
      asGet = true;
    }
  } catch (const EObjError& err) {
    asBase = true;
    EXPECT_EQ(err.Kind, eObjErrorKindRead);
    EXPECT_EQ(err.Entry, nullptr);
    EXPECT_EQ(err.Reason, eObjErrorSdoAbort);
    EXPECT_EQ(err.AbortCode, 0x06020000u);
    EXPECT_STREQ(err.what(), "");
  }
  EXPECT_FALSE(asGet);
  EXPECT_TRUE(asBase);
  EXPECT_THROW(Dictn->SetObject(0x5555, 0, 2, 1), ESetObjError);
}

TEST_F(ObjDictn, DownloadWritesWithTheEntrysSizeAndTimeOutThenCallsBack)
{
  int calls = 0;
  Dictn->RegisterObjectCallback(CountCallback, &calls);
  SObjEntry* e = Entry(0x2003);
  Dictn->SetObject(0x2003, 0, 4, 0x1234);  // the size argument is ignored for a listed entry
  using R = SFakeRequest;
  EXPECT_EQ(Drive.Prot.Requests(), (std::vector<R>{{R::Timeout, 0, 0, 0, 500, 0, {}},
                                                   {R::Set, 5, 0x2003, 0, 0x1234, 2, {}},
                                                   {R::Timeout, 0, 0, 0, 0, 0, {}}}));
  EXPECT_EQ(e->Value, 0x1234);
  EXPECT_EQ(e->ValueText, "4660");
  EXPECT_TRUE(e->NewValueText.empty());
  EXPECT_EQ(e->NewValue, 0);
  EXPECT_EQ(calls, 1);

  // A write-only entry keeps its old value.
  SObjEntry* cmd = Entry(0x2007);
  cmd->Value = 9;
  cmd->ValueText = "9";
  Dictn->SetObject(0x2007, 0, 4, 5);
  EXPECT_EQ(cmd->Value, 9);

  // The drive's save command on 0x3001.01 takes the long time-out, other values do not.
  Drive.Prot.Obj(0x3001, 1);
  Drive.Prot.ClearLog();
  Dictn->SetObjectByRef({0x3001, 1, 7, 0, 4294967295LL}, 6);
  EXPECT_EQ(Drive.Prot.Requests()[0].Value, 3000u);
  Drive.Prot.ClearLog();
  Dictn->SetObjectByRef({0x3001, 1, 7, 0, 4294967295LL}, 7);
  EXPECT_EQ(Drive.Prot.Requests()[0].Value, 500u);
}

TEST_F(ObjDictn, FailedWriteThrowsAndChangesNothing)
{
  int calls = 0;
  Dictn->RegisterObjectCallback(CountCallback, &calls);
  SObjEntry* e = Entry(0x2005);
  e->Value = 1;
  e->ValueText = "1";
  e->NewValue = 2;
  e->NewValueText = "2";
  Drive.Prot.Obj(0x2005, 0).WriteAbort = 0x06010002;
  try {
    Dictn->DownloadObject(e);
    FAIL();
  } catch (const ESetObjError& err) {
    EXPECT_EQ(err.Reason, eObjErrorSdoAbort);
    EXPECT_EQ(err.AbortCode, 0x06010002u);
  }
  EXPECT_EQ(Dictn->GetLastAbortCode(), 0x06010002u);
  EXPECT_EQ(e->Value, 1);
  EXPECT_EQ(e->NewValueText, "2");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Drive.Prot.TimeoutMs(), 500);  // reset whatever the result
}

TEST_F(ObjDictn, TextObjectsTravelAsText)
{
  Dictn->SetObjectText(0x2006, 0, "abc");
  EXPECT_EQ(Drive.Prot.Obj(0x2006, 0).Text, "abc");
  EXPECT_EQ(Entry(0x2006)->ValueText, "abc");
  Drive.Prot.Obj(0x2006, 0).Text = "xyz";
  EXPECT_EQ(Dictn->GetObjectText(0x2006, 0), "xyz");
  // For a numeric entry the pending number is what gets written.
  Entry(0x2005)->NewValue = 77;
  Dictn->SetObjectText(0x2005, 0, "12");
  EXPECT_EQ(Drive.Prot.Obj(0x2005, 0).Value, 77u);
  // A text meant for a string object that the description types as a number is refused, not
  // sent as that pending number.
  const size_t requests = Drive.Prot.Requests().size();
  try {
    Dictn->SetObjectTextByRef({0x2005, 0, eObjDataTypeVisibleString, 0, 0}, "REM program");
    ADD_FAILURE() << "no error";
  } catch (const ESetObjError& e) {
    EXPECT_EQ(e.Reason, eObjErrorValueNotAllowed);
    EXPECT_EQ(e.Entry, Entry(0x2005));
  }
  EXPECT_EQ(Drive.Prot.Requests().size(), requests);
  EXPECT_EQ(Drive.Prot.Obj(0x2005, 0).Value, 77u);
  Dictn->SetObjectTextByRef({0x2006, 0, eObjDataTypeVisibleString, 0, 0}, "by reference");
  EXPECT_EQ(Drive.Prot.Obj(0x2006, 0).Text, "by reference");
}

TEST_F(ObjDictn, StoreAndRestoreWriteTheirSignatures)
{
  Drive.Prot.Obj(0x1010, 2);
  Drive.Device.Modified = true;
  EXPECT_TRUE(Dictn->StoreParameters(1));
  const auto req = Drive.Prot.Requests();
  ASSERT_EQ(req.size(), 3u);
  EXPECT_EQ(req[0].Value, 3000u);
  EXPECT_EQ(req[1].Index, 0x1010);
  EXPECT_EQ(req[1].Sub, 2);
  EXPECT_EQ(req[1].Value, 0x65766173u);
  EXPECT_FALSE(Drive.Device.Modified);

  Drive.Device.Modified = true;
  Drive.Prot.Obj(0x1010, 1).Silent = true;
  EXPECT_FALSE(Dictn->StoreParameters(0));
  EXPECT_TRUE(Drive.Device.Modified);

  const std::pair<int, int> restores[] = {{0, 1}, {7, 1}, {1, 2}, {5, 6}};
  for (auto [group, sub] : restores) {
    Drive.Prot.Obj(0x1011, sub);
    Drive.Prot.ClearLog();
    EXPECT_TRUE(Dictn->RestoreParameters(group));
    EXPECT_EQ(Drive.Prot.Writes().at(0).Sub, sub) << group;
    EXPECT_EQ(Drive.Prot.Writes().at(0).Value, 0x64616F6Cu);
  }
}

TEST_F(ObjDictn, ObjectCallbacksKeepDuplicates)
{
  int calls = 0;
  Dictn->RegisterObjectCallback(CountCallback, &calls);
  Dictn->RegisterObjectCallback(CountCallback, &calls);
  Dictn->SetObject(0x2005, 0, 4, 1);
  EXPECT_EQ(calls, 2);
  Dictn->UnregisterObjectCallback(CountCallback, &calls);
  Dictn->SetObject(0x2005, 0, 4, 2);
  EXPECT_EQ(calls, 3);
  Dictn->UnregisterObjectCallback(CountCallback, &calls);
  Dictn->UnregisterObjectCallback(CountCallback, &calls);
}

TEST(ObjErrorReason, ProtocolResultsMapThroughOneTable)
{
  const std::pair<int, int> cases[] = {{-5, 1}, {-4, 2}, {-3, 4}, {-2, 3}, {-1, 0}, {-6, 0}, {1, 0}, {0, 0}};
  for (auto [result, reason] : cases)
    EXPECT_EQ(ObjErrorReasonOf(result), reason) << result;
}

TEST_F(ObjDictn, ErrorTextsAreOneLine)
{
  SObjEntry status;
  status.Name = "Statusword";
  status.Index = 0x6041;
  SObjEntry sub;
  sub.Name = "X";
  sub.Index = 0x1A00;
  sub.SubIndex = 0x0A;
  struct Case {
    EObjError error;
    std::string text;
  } cases[] = {
    {EGetObjError(&status, 3, 0), "Fehler beim Lesen des Objekts \"Statusword (0x6041.00)\": Das Gerät antwortet nicht!"},
    {ESetObjError(&sub, 4, 0x06010002),
     "Fehler beim Senden des Objekts \"X (0x1A00.0A)\": Attempt to write a read only object."},
    {ESetObjError(nullptr, 3, 0), "Fehler beim Senden des Objekts : Das Gerät antwortet nicht!"},
    {EGetObjError(&status, 0, 0), "Fehler beim Lesen des Objekts \"Statusword (0x6041.00)\""},
    {EGetObjError(nullptr, 0, 0), "Fehler beim Lesen des Objekts "},
    {ESetObjError(&status, 1, 0), "Fehler beim Senden des Objekts \"Statusword (0x6041.00)\": Zugriff verweigert!"},
    {ESetObjError(&status, 2, 0),
     "Fehler beim Senden des Objekts \"Statusword (0x6041.00)\": Der neue Wert ist nicht zulässig!"},
    {EObjError(nullptr, 7, 3, 0), "Das Gerät antwortet nicht!"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Dictn->GetErrorText(c.error), c.text);

  Dictn->ShowError(cases[0].error);
  ASSERT_EQ(Sys.Messages.size(), 1u);
  EXPECT_EQ(Sys.Messages[0].Text, cases[0].text);
  EXPECT_EQ(Sys.Messages[0].Type, 2u);
  EXPECT_EQ(Sys.Messages[0].Buttons, 0u);
}

TEST_F(ObjDictn, FailedLoadKeepsEverythingAndSuccessNotifies)
{
  int events = 0;
  auto observer = [](void* ctx, eNotify e) {
    if (e == eNotifyDescriptionLoaded)
      ++*static_cast<int*>(ctx);
  };
  Dictn->Register(observer, &events);
  SObjEntry* before = Entry(0x2000);
  EXPECT_FALSE(Dictn->LoadDescription((Dir.Path / "missing.xdd").string()));
  EXPECT_FALSE(Dictn->LoadDescription(Dir.Write("broken.xdd", "<ISO15745ProfileContainer>")));
  EXPECT_EQ(Dictn->FindObject(0x2000, 0), before);
  EXPECT_EQ(events, 0);

  ASSERT_TRUE(Load({{0x2000, "Int8", 0x02, "rw", "", "", {}, ""}}));
  EXPECT_EQ(events, 1);
  EXPECT_EQ(Dictn->GetObjects().size(), 1u);
  Dictn->Unregister(observer, &events);
}

TEST_F(ObjDictn, CobIdObjects)
{
  EXPECT_TRUE(Dictn->IsCobIdObject(0x1014, 0));
  EXPECT_TRUE(Dictn->IsCobIdObject(0x1403, 1));
  EXPECT_TRUE(Dictn->IsCobIdObject(0x1800, 1));
  EXPECT_FALSE(Dictn->IsCobIdObject(0x1404, 1));
  EXPECT_FALSE(Dictn->IsCobIdObject(0x1400, 2));
  EXPECT_FALSE(Dictn->IsCobIdObject(0x1014, 1));
}

TEST_F(ObjDictn, ShippedFamilyDescriptionLoads)
{
  const std::string file = std::string(KS_SOURCE_DIR) + "/data/devices/605.0150001-0100.xdd";
  ASSERT_TRUE(Dictn->LoadDescription(file));
  EXPECT_GT(Dictn->GetObjects().size(), 500u);
  const SObjEntry* name = Dictn->FindObject(0x1008, 0);
  ASSERT_NE(name, nullptr);
  EXPECT_NE(Dictn->FindObject(0x6041, 0), nullptr);
  EXPECT_NE(Dictn->FindObject(0x2400, 3), nullptr);
}

TEST_F(ObjDictn, WritesRefuseValuesTheObjectCannotHoldBeforeSendingAnything)
{
  std::vector<SXddObj> objects = StandardObjects();
  objects.push_back({0x2010, "Limited", 0x06, "rw", "", "", {}, "lowLimit=\"10\" highLimit=\"1000\""});
  objects.push_back({0x2012, "Real", 0x08, "rw", "", "", {}, ""});
  ASSERT_TRUE(Load(objects));
  // A value goes out when the object's size carries it: a number of its type, or the bit
  // pattern of one (recorded as the number the drive then holds). Anything wider is refused.
  struct SCase
  {
    int Index;
    int64_t Value;
    bool Sent;
    int64_t Recorded = 0;       // when sent
    int64_t Low = 0, High = 0;  // when refused: the range the error names
  };
  const SCase cases[] = {
    {0x2000, 127, true, 127},  {0x2000, 0xC8, true, -56},  {0x2000, 256, false, 0, -128, 127},
    {0x2000, -129, false, 0, -128, 127},
    {0x2001, 255, true, 255},  {0x2001, -1, true, 255},    {0x2001, 256, false, 0, 0, 255},
    {0x2003, 65535, true, 65535}, {0x2003, -1000, true, 64536},
    {0x2003, 100000, false, 0, 0, 65535},  // a motor's 100000 µH would arrive as 34464
    {0x2004, INT32_MIN, true, INT32_MIN}, {0x2004, 0x80000000LL, true, INT32_MIN},
    {0x2004, 0x100000000LL, false, 0, INT32_MIN, INT32_MAX},
    {0x2005, 4294967295LL, true, 4294967295LL}, {0x2005, -1, true, 4294967295LL},
    {0x2005, 4294967296LL, false, 0, 0, 4294967295LL}, {0x2005, -2147483649LL, false, 0, 0, 4294967295LL},
    // The description's limits are the drive's to enforce.
    {0x2010, 1001, true, 1001},
    // A REAL32 travels as its bit pattern: every 32-bit value, nothing wider.
    {0x2012, -1, true, -1},    {0x2012, 0xFFFFFFFFLL, true, 0xFFFFFFFFLL},
    {0x2012, 0x100000000LL, false, 0, -2147483648LL, 4294967295LL},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.Index << " " << std::dec << c.Value);
    SObjEntry* e = Entry(c.Index);
    e->Value = 3;
    e->ValueText = "3";
    Drive.Prot.Obj(c.Index, 0).Value = 3;
    Drive.Prot.ClearLog();
    try {
      Dictn->SetObject(c.Index, 0, 4, c.Value);
      EXPECT_TRUE(c.Sent) << "sent";
      ASSERT_EQ(Drive.Prot.Writes().size(), 1u);
      EXPECT_EQ(Drive.Prot.Writes()[0].Value, static_cast<uint32_t>(c.Value));
      EXPECT_EQ(e->Value, c.Recorded);
    } catch (const ESetObjError& error) {
      EXPECT_FALSE(c.Sent) << "refused";
      EXPECT_EQ(error.Entry, e);
      EXPECT_EQ(error.Reason, eObjErrorValueNotAllowed);
      EXPECT_TRUE(error.HasRange);
      EXPECT_EQ(error.RefusedValue, c.Value);
      EXPECT_EQ(error.RangeLow, c.Low);
      EXPECT_EQ(error.RangeHigh, c.High);
      EXPECT_TRUE(Drive.Prot.Requests().empty()) << "nothing goes out, not even a time-out";
      EXPECT_EQ(Drive.Prot.Obj(c.Index, 0).Value, 3u);
      EXPECT_EQ(e->Value, 3) << "the drive's value stays what it was";
      EXPECT_EQ(e->ValueText, "3");
    }
  }

  // The text names the object and the range.
  try {
    Dictn->SetObjectByRef({0x2003, 0, 6, 0, 65535}, 100000);
    ADD_FAILURE() << "100000 µH reached a 16-bit object";
  } catch (const ESetObjError& error) {
    EXPECT_EQ(Dictn->GetErrorText(error),
              "Fehler beim Senden des Objekts \"Unsigned16 (0x2003.00)\": Der neue Wert ist nicht zulässig! "
              "Der Wert 100000 liegt außerhalb des Bereichs 0 bis 65535.");
  }
  // Without an entry the size tells the width, and the message names the object all the same.
  Drive.Prot.Obj(0x5000, 0);
  Drive.Prot.ClearLog();
  try {
    Dictn->SetObject(0x5000, 0, 2, 70000);
    ADD_FAILURE() << "70000 went out in two bytes";
  } catch (const ESetObjError& error) {
    EXPECT_EQ(error.Entry, nullptr);
    EXPECT_STREQ(error.what(), "0x5000.00");
    EXPECT_EQ(error.RangeLow, -32768);
    EXPECT_EQ(error.RangeHigh, 65535);
  }
  EXPECT_TRUE(Drive.Prot.Requests().empty());
  Dictn->SetObject(0x5000, 0, 2, 0xFFFF);
  EXPECT_EQ(Drive.Prot.Writes().size(), 1u);
}

// A configuration file's actual value that is no number keeps its text as the pending value with
// the number 0 (the reader's rule): the bulk download sends no 0 the file never gave, leaves it
// pending and fails; a number text beside it is written.
TEST_F(ObjDictn, BulkDownloadSendsNoNumberForAPendingTextThatIsNone)
{
  SObjEntry* letters = Entry(0x2005);
  letters->Value = 5;
  letters->NewValue = 0;
  letters->NewValueText = "abc";
  SObjEntry* hex = Entry(0x2003);
  hex->NewValue = 16;
  hex->NewValueText = "0x10";
  Drive.Prot.ClearLog();
  EXPECT_FALSE(Dictn->DownloadObjects({letters, hex}, false, false));
  ASSERT_EQ(Drive.Prot.Writes().size(), 1u);
  EXPECT_EQ(Drive.Prot.Writes()[0].Index, 0x2003);
  EXPECT_EQ(Drive.Prot.Writes()[0].Value, 16u);
  EXPECT_EQ(letters->NewValueText, "abc") << "still pending, unsent";
  EXPECT_EQ(letters->Value, 5);
}

TEST_F(ObjDictn, BulkDownloadReportsARefusedValueAndWritesTheRest)
{
  // A length refusal just before must not make the refusal look like one: no wider retry.
  SObjEntry* wide = Entry(0x2003);
  Drive.Prot.Obj(0x2003, 0).WriteAbort = 0x06070010;
  EXPECT_THROW(Dictn->SetObject(0x2003, 0, 2, 1), ESetObjError);
  Drive.Prot.Obj(0x2003, 0).WriteAbort = 0;
  ASSERT_EQ(Dictn->GetLastAbortCode(), 0x06070010u);
  SObjEntry* small = Entry(0x2001);
  small->NewValue = 300;  // 0x2001 is UNSIGNED8
  small->NewValueText = "300";
  SObjEntry* next = Entry(0x2005);
  next->NewValue = 7;
  next->NewValueText = "7";
  Drive.Prot.ClearLog();
  EXPECT_FALSE(Dictn->DownloadObjects({small, next, wide}, false, false));
  EXPECT_EQ(Drive.Prot.Writes(), (std::vector<SFakeRequest>{{SFakeRequest::Set, 5, 0x2005, 0, 7, 4, {}}}));
  EXPECT_EQ(small->Value, 0);
  EXPECT_EQ(Dictn->GetLastAbortCode(), 0u);
}
