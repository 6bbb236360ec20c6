// The rules of the trace settings dialog without widgets: the recorder buffer, number texts,
// the logger's intervals, storing pages into a configuration and the number fields' checks.
#include <gtest/gtest.h>

#include "CTraceSettings.h"
#include "TraceConfigEdit.h"

namespace {

using namespace traceconfig;

// Small configurations built in memory take the place of the dialog. Entry supplies sources whose
// size follows from their type, and the largest size in the channel mapping then decides how many
// values a recording may hold. The page tests go round in a circle: LoadPages turns a
// configuration into texts and indexes, the test edits them, and StorePages writes back what can
// be read. CFieldCheck is tried alone, with the last accepted text as its state.
SObjEntry Entry(int index, int type)
{
  SObjEntry e;
  e.Name = "Source";
  e.Index = index;
  e.DataType = type;
  e.Size = ObjDataTypeSize(type);
  e.PdoMapping = true;
  return e;
}

TEST(TraceConfigRules, RecorderBufferFollowsTheLargestSource)
{
  struct SCase
  {
    std::vector<int> Types;
    int64_t Values;
    bool Fits;
    // Zero means no limit: without channels the largest size is 0, and even 100000 values fit.
    int Max;
  };
  // The limit is 2048 divided by the largest source size: 2048 for one byte, 1024 for two, 512 for
  // four. The four-byte source stands between two single bytes, so taking the first, the last or
  // the sum of the sizes would give another result.
  const SCase cases[] = {
    {{}, 100000, true, 0},
    {{eObjDataTypeUnsigned8, eObjDataTypeInteger8}, 2048, true, 2048},
    {{eObjDataTypeUnsigned8, eObjDataTypeInteger8}, 2049, false, 2048},
    {{eObjDataTypeUnsigned8, eObjDataTypeInteger32, eObjDataTypeUnsigned8}, 512, true, 512},
    {{eObjDataTypeUnsigned8, eObjDataTypeInteger32, eObjDataTypeUnsigned8}, 513, false, 512},
    {{eObjDataTypeInteger16}, 1025, false, 1024},
  };
  for (const SCase& c : cases) {
    CTraceConfig config("Config");
    config.GetMappingList()->AddNewMapping(1, 4, 16);
    for (int type : c.Types) {
      const SObjEntry e = Entry(0x6064, type);
      config.GetChannelMapping()->AddEntry(&e, -1);
    }
    const int largest = LargestSampleSize(config.GetChannelMapping());
    EXPECT_EQ(BufferFits(c.Values, largest), c.Fits) << c.Values << " of " << largest;
    EXPECT_EQ(MaxRecorderBuffer(largest), c.Max);
  }
  EXPECT_EQ(LargestSampleSize(nullptr), 0);
}

TEST(TraceConfigRules, NumberTextsAndLoggerIntervals)
{
  int64_t v = 7;
  EXPECT_TRUE(ReadInt("-120", v));
  EXPECT_EQ(v, -120);
  EXPECT_TRUE(ReadInt("0xFF00", v));
  EXPECT_EQ(v, 0xFF00);
  // Refused texts must leave the output alone, hence the 7 set anew before every call. A prefix
  // without digits, a sign behind the prefix and a number beyond 64 bits are refused too.
  for (const char* bad : {"", "12a", "0x", "0x-1", " 5", "1e3", "99999999999999999999"}) {
    v = 7;
    EXPECT_FALSE(ReadInt(bad, v)) << bad;
    EXPECT_EQ(v, 7);
  }
  // The checked points fit steps of 1 up to 100, of 10 up to 1000 and of 100 up to 10000, which
  // makes 100 + 90 + 90 = 280 entries.
  const auto& times = LogSampleTimes();
  ASSERT_EQ(times.size(), 280u);
  EXPECT_EQ(times.front(), 1);
  EXPECT_EQ(times[99], 100);
  EXPECT_EQ(times[189], 1000);
  EXPECT_EQ(times.back(), 10000);
}

TEST(TraceConfigRules, PagesStoreBackAndKeepWhatDoesNotRead)
{
  CTraceConfig config("Config");
  config.GetMappingList()->AddNewMapping(1, 4, 16);
  config.GetMappingList()->AddNewMapping(2, 1, 4);
  config.GetRecorder()->SetRecBuf(300);
  config.GetRecorder()->GetTrigger().TrigMode = 2;
  config.GetRecorder()->GetTrigger().Threshold = 55;
  config.GetLogger()->SetLogTs(105);  // not offered: shown as the first interval
  config.GetRecorder()->GetTrigger().AndMask = 0x00FF;
  config.GetRecorder()->GetTrigger().OrMask = 0x0F00;

  SConfigPages pages = LoadPages(config);
  EXPECT_EQ(pages.Buffer, "300");
  EXPECT_EQ(pages.LogSampleTimeIndex, 0);
  EXPECT_EQ(pages.AndMask, "0x00FF");
  EXPECT_EQ(pages.OrMask, "0x0F00");
  // One unreadable text does not stop the store: the threshold stays 55 while the buffer beside it
  // becomes 0x100 = 256.
  pages.Threshold = "abc";
  pages.Buffer = "0x100";
  pages.TriggerMode = 1;
  pages.AndMask = "0x0001";
  StorePages(pages, config, true);
  EXPECT_EQ(config.GetRecorder()->GetRecBuf(), 256);
  EXPECT_EQ(config.GetRecorder()->GetTrigger().Threshold, 55);
  // Index 0 stands for interval 1, so storing replaces the 105 although the page was not edited
  // there.
  EXPECT_EQ(config.GetLogger()->GetLogTs(), 1);
  EXPECT_EQ(config.GetRecorder()->GetTrigger().AndMask, 1);
  EXPECT_EQ(config.GetRecorder()->GetTrigger().OrMask, 0x0F00);
  EXPECT_TRUE(config.GetRecorder()->GetTrigger().LogicTrigger);
  EXPECT_EQ(config.GetRecorder()->GetTrigger().TrigMode, 0) << "no trigger source: trigger off";

  const SObjEntry status = Entry(0x6041, eObjDataTypeUnsigned16);
  config.GetTriggerMapping()->AddEntry(&status, -1);
  // The store above switched the trigger off, so the mode is set again. With a source mapped, the
  // round trip must keep it.
  config.GetRecorder()->GetTrigger().TrigMode = 2;
  StorePages(LoadPages(config), config, true);
  EXPECT_EQ(config.GetRecorder()->GetTrigger().TrigMode, 2);
}

// Without the logic trigger the masks cannot be edited: whatever their fields hold, the stored
// masks stay.
TEST(TraceConfigRules, WithoutTheLogicTriggerTheMasksAreKept)
{
  CTraceConfig config("Config");
  config.GetMappingList()->AddNewMapping(1, 4, 16);
  config.GetMappingList()->AddNewMapping(2, 1, 4);
  CTriggerSet& trig = config.GetRecorder()->GetTrigger();
  trig.AndMask = 0x00FF;
  trig.OrMask = 0x0F00;
  trig.LogicTrigger = true;
  SConfigPages pages = LoadPages(config);
  // These texts are readable, so only the false passed to StorePages can be what keeps the old
  // masks.
  pages.AndMask = "0x0000";
  pages.OrMask = "0x0000";
  StorePages(pages, config, false);
  EXPECT_EQ(trig.AndMask, 0x00FF);
  EXPECT_EQ(trig.OrMask, 0x0F00);
  EXPECT_TRUE(trig.LogicTrigger);
}

TEST(TraceConfigRules, FieldsPutTheLastValidTextBack)
{
  CFieldCheck delay(nullptr, kRefDelay);
  delay.Show("10");
  EXPECT_EQ(delay.Leave("-32768"), "-32768");
  // An accepted text becomes the new fallback: -32768 replaced the 10, so 32768, one above the
  // range, brings back -32768.
  EXPECT_EQ(delay.Leave("32768"), "-32768");
  EXPECT_EQ(delay.Leave("x"), "-32768");
  CFieldCheck buffer(nullptr, kRefBuffer);
  buffer.Show("100");
  EXPECT_EQ(buffer.Leave("0"), "100");
  EXPECT_EQ(buffer.Leave("2048"), "2048");
  EXPECT_EQ(buffer.Leave("2049"), "2048");
  CFieldCheck mask(nullptr, kRefAndMask);
  EXPECT_TRUE(mask.Accepts("0xFFFFFFFF"));
  EXPECT_FALSE(mask.Accepts("0x100000000"));
  EXPECT_FALSE(mask.Accepts("-1"));
}

}  // namespace
