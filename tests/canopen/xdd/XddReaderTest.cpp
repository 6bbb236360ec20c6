/*
 * Runs the XDD reader on sample files, on texts built in memory and on faulty input, and compares
 * the entries, the last error and the warnings it leaves. Parse takes a path and ParseText a text
 * with a name for messages; both append to the caller's list, where Find looks up an entry by
 * index and sub-index. kSample states the expected reading of the sample file and serves several
 * tests through ExpectEntry. Many expected messages carry a line of the XML text, so they depend
 * on how many lines Description puts before the objects.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <limits>

#include "TXDDParser.h"
#include "XddTestUtil.h"

using namespace xddtest;

namespace {

constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// What the reader must make of each object and sub-object of vx5_sample.xdd, in list order.
struct SExpected {
  int32_t Index;
  int32_t SubIndex;
  const char* Name;
  int32_t DataType;
  int32_t Size;
  // The tests below show "ro" read as 1 and "rw" as 3, while a text in another case, such as "RW",
  // gives 0.
  uint16_t Access;
  int64_t Low;
  int64_t High;
  int64_t Default;
  int64_t NewValue;
  // The pending value as text. A fresh entry has an empty text and the number 0, so it is the text
  // that tells "nothing pending" from a pending 0. A text type keeps its content here and leaves
  // NewValue at 0.
  const char* NewValueText;
  bool Hex;
  bool Pdo;
  int32_t ObjFlags;
  const char* UniqueIdRef;
};

// Rows are compared by position, so they must stand in the reader's order: an object first, then
// its sub-objects. Some rows with a UniqueIdRef expect kMin or kMax, the values of a fresh entry
// and not the limits of the type: 0x6040 is UNSIGNED16, whose own range would be 0 to 65535. For
// 0x2100, an INTEGER64, the same two numbers are the true range.
const SExpected kSample[] = {
    {0x1000, 0, "Device type", 7, 4, 17, 0, 4294967295LL, 0x20192, 0, "", true, false, 0, ""},
    {0x1008, 0, "Manufacturer device name", 9, 0, 17, 0, 0, 0, 0, "VX5 Servo", false, false, 0, ""},
    {0x1017, 0, "Producer heartbeat time", 6, 2, 3, 0, 65535, 0, 100, "100", false, false, 0, ""},
    {0x1018, 0, "Highest sub-index supported", 5, 1, 17, 0, 255, 4, 0, "", false, false, 0, ""},
    {0x1018, 1, "Vendor-ID", 7, 4, 1, 0, 4294967295LL, 0xABC, 0, "", true, false, 0, ""},
    {0x1018, 2, "Product code", 7, 4, 1, 0, 4294967295LL, 5, 0, "", true, false, 0, ""},
    {0x1018, 3, "Revision number", 7, 4, 1, 0, 4294967295LL, 0, 0, "", false, false, 0, ""},
    {0x1018, 4, "Serial number", 7, 4, 1, 0, 4294967295LL, 0, 0, "", false, false, 0, ""},
    {0x1A00, 0, "Number of mapped objects", 5, 1, 3, 0, 8, 2, 0, "", false, false, 2, ""},
    {0x1A00, 1, "Mapping entry 1", 7, 4, 3, 0, 4294967295LL, 0x60410010, 0, "", true, false, 2, ""},
    {0x1A00, 2, "Mapping entry 2", 7, 4, 3, 0, 4294967295LL, 0x60640020, 0, "", true, false, 1, ""},
    {0x2000, 0, "Brake", 5, 1, 17, 0, 255, 0, 0, "", true, false, 0, "PAR_Brake"},
    {0x2100, 0, "Position offset", 0x15, 8, 3, kMin, kMax, kMin, -1234567890123LL, "-1234567890123", false, false, 0, ""},
    {0x2110, 0, "Output filter", 2, 1, 3, -100, 100, -5, -56, "-56", false, false, 0, ""},
    {0x6040, 0, "Controlword", 6, 2, 3, kMin, kMax, 0, 0, "", true, true, 0, "PAR_Controlword"},
    {0x6060, 0, "Modes of operation", 2, 1, 3, -128, 127, 1, 3, "3", false, true, 0, "PAR_OperationMode"},
    {0x6064, 0, "Position actual value", 4, 4, 1, -2147483648LL, 2147483647LL, -2147483648LL, 0, "", false, true, 0, ""},
    {0x6073, 0, "Max current", 6, 2, 3, 0, 20000, 1500, 0, "", false, false, 0, "PAR_MaxCurrent"},
    {0x60FE, 0, "Number of entries", 5, 1, 17, 0, 255, 1, 0, "", false, false, 0, ""},
    {0x60FE, 1, "Physical outputs", 7, 4, 11, 0, 15, kMin, 5, "0x00000005", true, true, 0, "PAR_DigitalOutputs"},
};

// Uses EXPECT throughout, so one run shows every field that differs, and the trace adds the
// entry's name to each failure.
void ExpectEntry(const SObjEntry& e, const SExpected& x) {
  SCOPED_TRACE(x.Name);
  EXPECT_EQ(e.Index, x.Index);
  EXPECT_EQ(e.SubIndex, x.SubIndex);
  EXPECT_EQ(e.Name, x.Name);
  EXPECT_EQ(e.DataType, x.DataType);
  EXPECT_EQ(e.Size, x.Size);
  EXPECT_EQ(e.Access, x.Access);
  EXPECT_EQ(e.LowLimit, x.Low);
  EXPECT_EQ(e.HighLimit, x.High);
  EXPECT_EQ(e.DefaultValue, x.Default);
  EXPECT_EQ(e.NewValue, x.NewValue);
  EXPECT_EQ(e.NewValueText, x.NewValueText);
  EXPECT_EQ(e.Hex, x.Hex);
  EXPECT_EQ(e.PdoMapping, x.Pdo);
  EXPECT_EQ(e.ObjFlags, x.ObjFlags);
  EXPECT_EQ(e.UniqueIdRef, x.UniqueIdRef);
  // The reader leaves what the dictionary owns alone.
  EXPECT_EQ(e.Value, 0);
  EXPECT_TRUE(e.ValueText.empty());
  EXPECT_EQ(e.Flags, 0);
  EXPECT_TRUE(e.Unit.empty());
}

TEST(XddReader, SampleDescriptionGivesEveryObjectAndSubObject) {
  TXDDParser parser;
  COwnedEntries out;
  ASSERT_TRUE(parser.Parse(DataFile("vx5_sample.xdd"), out.Entries)) << parser.LastError();
  EXPECT_TRUE(parser.LastError().empty());
  // This must be an ASSERT: the loop below indexes the list by the size of kSample and would read
  // past the end of a shorter one.
  ASSERT_EQ(out.Entries.size(), std::size(kSample));
  for (size_t i = 0; i < std::size(kSample); ++i) ExpectEntry(*out.Entries[i], kSample[i]);

  const SObjEntry* identity = out.Find(0x1018, 0);
  EXPECT_EQ(identity->ObjectName, "Identity object");
  ASSERT_EQ(identity->SubEntries.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    // The sub-entries are the same objects as in the flat list, not copies. Sub-index 0 is missing
    // among them because the object's own entry stands for it, hence the step from i to i + 1.
    // Nesting ends there: a sub-object has no sub-entries.
    EXPECT_EQ(identity->SubEntries[i], out.Find(0x1018, i + 1));
    EXPECT_EQ(identity->SubEntries[i]->ObjectName, "Identity object");
    EXPECT_TRUE(identity->SubEntries[i]->SubEntries.empty());
  }
  EXPECT_EQ(out.Find(0x1000, 0)->ObjectName, "Device type");
  EXPECT_TRUE(out.Find(0x1000, 0)->SubEntries.empty());
}

TEST(XddReader, AllowedValuesKeepLabelsAndNumberTheRest) {
  TXDDParser parser;
  COwnedEntries out;
  ASSERT_TRUE(parser.Parse(DataFile("vx5_sample.xdd"), out.Entries)) << parser.LastError();

  // A value that is no number is left out; one without a label shows its number.
  const auto& modes = out.Find(0x6060, 0)->AllowedValues;
  ASSERT_EQ(modes.size(), 3u);
  EXPECT_EQ(modes[0].Value, 1);
  EXPECT_EQ(modes[0].Text, "Profile position");
  EXPECT_EQ(modes[1].Text, "Profile velocity");
  EXPECT_EQ(modes[2].Value, 6);
  EXPECT_EQ(modes[2].Text, "6");

  const auto& brake = out.Find(0x2000, 0)->AllowedValues;
  ASSERT_EQ(brake.size(), 3u);
  EXPECT_EQ(brake[0].Text, "off");
  EXPECT_EQ(brake[1].Text, "on");
  EXPECT_EQ(brake[2].Value, 2);
  // The number that replaces a missing label follows the style of its entry. This entry is
  // hexadecimal with a size of one byte, so 2 becomes "0x02", while the decimal entry above shows
  // 6 as "6".
  EXPECT_EQ(brake[2].Text, "0x02");
}

TEST(XddReader, ConfigurationFileGivesPendingValues) {
  TXDDParser parser;
  COwnedEntries out;
  ASSERT_TRUE(parser.Parse(DataFile("vx5_config.xdc"), out.Entries)) << parser.LastError();
  ASSERT_EQ(out.Entries.size(), 7u);
  // NewValue is an int64_t, so 18446744073709551615, which has all 64 bits set, is held as -1, and
  // just the text still tells it from a real -1. 0xFFFFFFFF gives -1 by the rule for signed types:
  // a hexadecimal text as wide as the type is its bit pattern.
  const struct {
    int Index, SubIndex;
    int64_t NewValue;
    const char* Text;
  } cases[] = {
      {0x1017, 0, 250, "250"},
      {0x1400, 0, 2, "2"},
      {0x1400, 1, 0x201, "0x00000201"},
      {0x1400, 2, 254, "0xFE"},
      {0x2200, 0, -1, "0xFFFFFFFF"},
      {0x2300, 0, -1, "18446744073709551615"},  // UNSIGNED64 keeps its bit pattern
      {0x60FF, 0, -2500, "-2500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    const SObjEntry* e = out.Find(c.Index, c.SubIndex);
    // Stops here when the entry is missing, since the next lines read through the pointer.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->NewValue, c.NewValue);
    EXPECT_EQ(e->NewValueText, c.Text);
  }
  // A default that is no number falls back to the low limit but still marks the entry as hex.
  EXPECT_EQ(out.Find(0x1400, 1)->DefaultValue, 0);
  EXPECT_EQ(out.Find(0x60FF, 0)->Access, 7);
}

// Parses one description held in memory; fails the test when it cannot.
void ParseOk(const std::string& xml, COwnedEntries& out) {
  // The parser is gone when this returns, while the caller goes on to read the entries, so an
  // entry must not refer to memory of the parser.
  TXDDParser parser;
  // A failed ASSERT leaves just this helper and the calling test runs on. Callers therefore assert
  // the number of entries before they use any.
  ASSERT_TRUE(parser.ParseText(xml, "case.xdd", out.Entries)) << parser.LastError();
}

TEST(XddReader, AttributeRules) {
  COwnedEntries out;
  ParseOk(Description(
              R"(<parameter uniqueID="P1" access="rw"><defaultValue value="7"/></parameter>)",
              R"(<CANopenObject index="0x1018" name="prefixed"/>
<CANopenObject index="2001" name="no type"/>
<CANopenObject index="2002" name="u16" dataType="0006"/>
<CANopenObject index="2003" name="last text decides" dataType="0005" lowLimit="0x00" highLimit="0xFF" defaultValue="5"/>
<CANopenObject index="2004" name="pdo No" dataType="0005" PDOmapping="No"/>
<CANopenObject index="2005" name="pdo no" dataType="0005" PDOmapping="no"/>
<CANopenObject index="2006" name="pdo empty" dataType="0005" PDOmapping=""/>
<CANopenObject index="2007" name="caps" dataType="0005" accessType="RW"/>
<CANopenObject index="2008" name="letters" dataType="0003" actualValue="abc"/>
<CANopenObject index="2009" name="text" dataType="0009" actualValue=" 12 abc "/>
<CANopenObject index="200A" name="first ref" dataType="0005" uniqueIDRef="P1"/>
<CANopenObject index="200B" name="second ref" dataType="0005" uniqueIDRef="P1" accessType="rw" actualValue="9"/>
<CANopenObject index="200C" name="bad limits" dataType="0002" lowLimit="low" highLimit="high" defaultValue="def"/>
<CANopenObject index="200D" name="flags" dataType="0005" objFlags="zz"/>
<CANopenObject index="200E" name="upper prefix" dataType="0006" defaultValue="0X10"/>)"),
          out);
  // There is one object for each rule, so the count also shows that an odd attribute value does
  // not cost the object its place in the list.
  ASSERT_EQ(out.Entries.size(), 15u);

  const SObjEntry* prefixed = out.Find(0x1018, 0);
  ASSERT_NE(prefixed, nullptr);
  // Without a sub-object 0 the object's name serves as the name of its entry too.
  EXPECT_EQ(prefixed->Name, prefixed->ObjectName);

  const SObjEntry* noType = out.Find(0x2001, 0);
  // DataType stays at -1 as in a fresh entry, but the limits and the default do not stay at kMin
  // and kMax: they become 0, the limits that an unknown type code has.
  EXPECT_EQ(noType->DataType, -1);
  EXPECT_EQ(noType->Size, 0);
  EXPECT_EQ(noType->LowLimit, 0);
  EXPECT_EQ(noType->HighLimit, 0);
  EXPECT_EQ(noType->DefaultValue, 0);

  const SObjEntry* u16 = out.Find(0x2002, 0);
  // Limits that are not given come from the type, and a default that is not given takes the low
  // limit, here 0.
  EXPECT_EQ(u16->LowLimit, 0);
  EXPECT_EQ(u16->HighLimit, 65535);
  EXPECT_EQ(u16->DefaultValue, 0);

  const SObjEntry* last = out.Find(0x2003, 0);
  // Both limits are written in hexadecimal, but the default "5" is read after them and is decimal,
  // so it switches Hex off again. The numbers are not touched by this: 0xFF is still 255.
  EXPECT_FALSE(last->Hex);
  EXPECT_EQ(last->HighLimit, 255);
  EXPECT_EQ(last->DefaultValue, 5);

  // The comparison with "no" minds the case, so "No" counts as mappable. An empty attribute does
  // not.
  EXPECT_TRUE(out.Find(0x2004, 0)->PdoMapping);
  EXPECT_FALSE(out.Find(0x2005, 0)->PdoMapping);
  EXPECT_FALSE(out.Find(0x2006, 0)->PdoMapping);
  EXPECT_EQ(out.Find(0x2007, 0)->Access, 0);

  // A text that is no number is kept word for word with the number 0. In a text type the blanks
  // stay as well, and the leading 12 is not picked out as a value.
  EXPECT_EQ(out.Find(0x2008, 0)->NewValueText, "abc");
  EXPECT_EQ(out.Find(0x2008, 0)->NewValue, 0);
  EXPECT_EQ(out.Find(0x2009, 0)->NewValueText, " 12 abc ");
  EXPECT_EQ(out.Find(0x2009, 0)->NewValue, 0);

  // A parameter serves one entry; the second reference finds nothing and ignores its own values.
  const SObjEntry* first = out.Find(0x200A, 0);
  // Access and default both come from the parameter: "rw" gives 3 and the value "7" gives 7, as
  // the object has neither attribute itself.
  EXPECT_EQ(first->Access, 3);
  EXPECT_EQ(first->DefaultValue, 7);
  EXPECT_EQ(first->UniqueIdRef, "P1");
  const SObjEntry* second = out.Find(0x200B, 0);
  EXPECT_EQ(second->Access, 0);
  // The limits are those of a fresh entry and not 0 to 255, although the object does give the type
  // 0005.
  EXPECT_EQ(second->LowLimit, kMin);
  EXPECT_EQ(second->HighLimit, kMax);
  EXPECT_EQ(second->DefaultValue, kMin);
  EXPECT_TRUE(second->NewValueText.empty());
  EXPECT_TRUE(second->UniqueIdRef.empty());

  const SObjEntry* bad = out.Find(0x200C, 0);
  // Each unreadable text falls back on its own: the limits go to those of INTEGER8, then the
  // default goes to the low limit, which is -128 by now.
  EXPECT_EQ(bad->LowLimit, -128);
  EXPECT_EQ(bad->HighLimit, 127);
  EXPECT_EQ(bad->DefaultValue, -128);
  EXPECT_EQ(out.Find(0x200D, 0)->ObjFlags, 0);
  EXPECT_EQ(out.Find(0x200E, 0)->DefaultValue, 16);
}

TEST(XddReader, SubIndexZeroDescribesTheObjectEntry) {
  COwnedEntries out;
  ParseOk(Description("", R"(<CANopenObject index="2000" name="Record" dataType="0005" lowLimit="1" highLimit="9" objFlags="0003">
  <CANopenSubObject subIndex="0" name="Count" dataType="0006" accessType="ro"/>
  <CANopenSubObject subIndex="1" name="A" dataType="0004" objFlags="0000"/>
  <CANopenSubObject subIndex="2" name="B" dataType="0005" objFlags="0001"/>
</CANopenObject>)"),
          out);
  // The object and its sub-object 0 share one entry, so one object with three sub-objects gives
  // three entries and not four.
  ASSERT_EQ(out.Entries.size(), 3u);
  const SObjEntry* object = out.Entries[0];
  EXPECT_EQ(object->SubIndex, 0);
  EXPECT_EQ(object->ObjectName, "Record");
  // Sub-index 0 overrides the name, type and access of the object, while ObjectName still holds
  // the object's own name.
  EXPECT_EQ(object->Name, "Count");
  EXPECT_EQ(object->DataType, 6);
  EXPECT_EQ(object->Size, 2);
  EXPECT_EQ(object->Access, 1);
  // Limits that sub-index 0 does not give fall back to its own type.
  EXPECT_EQ(object->LowLimit, 0);
  EXPECT_EQ(object->HighLimit, 65535);
  // Sub-index 0 gives no flags, so those of the object, 3, remain.
  EXPECT_EQ(object->ObjFlags, 3);
  ASSERT_EQ(object->SubEntries.size(), 2u);
  EXPECT_EQ(object->SubEntries[0], out.Entries[1]);
  EXPECT_EQ(object->SubEntries[1], out.Entries[2]);
  EXPECT_EQ(out.Entries[1]->ObjFlags, 3);  // "0000" takes the object's flags
  EXPECT_EQ(out.Entries[2]->ObjFlags, 1);
  EXPECT_EQ(out.Entries[1]->Name, "A");
  EXPECT_EQ(out.Entries[1]->ObjectName, "Record");
}

TEST(XddReader, IndexTextsWithAndWithoutPrefixAgree) {
  // An index is hexadecimal with or without a prefix, and blanks around it do not count. Read as
  // decimal, "1018" would become 0x3FA.
  for (const char* text : {"1018", "0x1018", "0X1018", " 1018 "}) {
    SCOPED_TRACE(text);
    COwnedEntries out;
    ParseOk(Description("", std::string("<CANopenObject index=\"") + text + "\" name=\"x\" dataType=\"0015\"/>"), out);
    ASSERT_EQ(out.Entries.size(), 1u);
    EXPECT_EQ(out.Entries[0]->Index, 0x1018);
    EXPECT_EQ(out.Entries[0]->DataType, 0x15);
  }
}

// Faults in a description: no entry reaches the caller, and the error names file, line and reason.
TEST(XddReader, FaultyDescriptionsAreRefusedWithTheReason) {
  const std::string goodObject = R"(<CANopenObject index="1000" name="ok" dataType="0007"/>)";
  struct SCase {
    const char* Name;
    std::string Content;
    const char* Reason;  // part of LastError(), with the line where one applies
  };
  const std::string full = Description("", goodObject);
  // The cases fail at successive stages: no element at all, broken XML, a wrong root, too few
  // profiles, then a missing element on the way down into the first or second profile. The line in
  // a reason is that of the element which lacks its child: ApplicationProcess stands on the third
  // line of its text, hence ":3:".
  const SCase cases[] = {
      {"empty", "", ": the file holds no XML element"},
      {"truncated", full.substr(0, full.size() / 2), "not well-formed XML"},
      {"not xml", "just some text", "not well-formed XML"},
      {"mismatched", "<ISO15745ProfileContainer><a></b></ISO15745ProfileContainer>", ":1: not well-formed XML"},
      {"wrong root", "<?xml version=\"1.0\"?>\n<Project/>", ":2: not a device description: root element is Project"},
      {"one profile",
       "<ISO15745ProfileContainer><ISO15745Profile><ProfileBody/></ISO15745Profile></ISO15745ProfileContainer>",
       "two ISO15745Profile elements"},
      {"no parameter list",
       "<ISO15745ProfileContainer>\n<ISO15745Profile><ProfileBody>\n<ApplicationProcess/></ProfileBody></ISO15745Profile>"
       "<ISO15745Profile/></ISO15745ProfileContainer>",
       ":3: device profile: element parameterList is missing in ApplicationProcess"},
      {"no object list",
       "<ISO15745ProfileContainer><ISO15745Profile><ProfileBody><ApplicationProcess><parameterList/>"
       "</ApplicationProcess></ProfileBody></ISO15745Profile>\n<ISO15745Profile/></ISO15745ProfileContainer>",
       ":2: communication network profile: element ProfileBody is missing in ISO15745Profile"},
  };
  CTempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto path = dir / (std::string(c.Name) + ".xdd");
    WriteFile(path, c.Content);
    TXDDParser parser;
    COwnedEntries out;
    // An entry already in the list shows that a failed parse neither adds to the list nor clears
    // it.
    auto* sentinel = new SObjEntry;
    out.Entries.push_back(sentinel);
    EXPECT_FALSE(parser.Parse(path.string(), out.Entries));
    ASSERT_EQ(out.Entries.size(), 1u);
    EXPECT_EQ(out.Entries[0], sentinel);
    // Searching backwards from position 0 can match just at the start, so this checks that the
    // message begins with the path.
    EXPECT_EQ(parser.LastError().rfind(path.string(), 0), 0u) << parser.LastError();
    EXPECT_NE(parser.LastError().find(c.Reason), std::string::npos) << parser.LastError();
  }
}

TEST(XddReader, DeepNestingIsRefused) {
  std::string deep = "<ISO15745ProfileContainer>";
  // The elements are never closed, so the text is also broken XML. The depth has to be noticed on
  // the way in, before the reader reaches the end and reports the missing closing tags instead.
  for (int i = 0; i < 1000; ++i) deep += "<a>";
  TXDDParser parser;
  COwnedEntries out;
  EXPECT_FALSE(parser.ParseText(deep, "deep.xdd", out.Entries));
  EXPECT_NE(parser.LastError().find("nested too deeply"), std::string::npos) << parser.LastError();
}

TEST(XddReader, MissingAndHugeFilesAreRefusedBeforeReading) {
  CTempDir dir;
  TXDDParser parser;
  COwnedEntries out;
  const auto missing = (dir / "missing.xdd").string();
  EXPECT_FALSE(parser.Parse(missing, out.Entries));
  EXPECT_EQ(parser.LastError(), missing + ": file not found");

  // A directory exists but holds no description, so it gets a reason of its own and not "file not
  // found".
  EXPECT_FALSE(parser.Parse(dir.Path.string(), out.Entries));
  EXPECT_NE(parser.LastError().find("not a regular file"), std::string::npos);

  const auto huge = dir / "huge.xdd";
  WriteFile(huge, "<ISO15745ProfileContainer>");
  // Growing the file by truncate sets its size to one byte over the bound without writing the
  // data. The beginning looks like a description, so the size alone must be the reason for the
  // refusal.
  ASSERT_EQ(truncate(huge.c_str(), static_cast<off_t>(TXDDParser::MaxFileSize + 1)), 0);  // sparse
  EXPECT_FALSE(parser.Parse(huge.string(), out.Entries));
  EXPECT_NE(parser.LastError().find("file too large"), std::string::npos) << parser.LastError();
  EXPECT_TRUE(out.Entries.empty());
}

// One element with very many attributes would keep the XML library busy for minutes: it is
// refused before, with its line. Quotes in comments, CDATA and text count for nothing, and an
// element at the bound reads as usual.
TEST(XddReader, ElementsWithTooManyAttributesAreRefusedFirst) {
  // Each attribute gets its own name, x0, x1 and so on, because a name given twice in one element
  // is not well-formed XML and would be refused for that instead.
  const auto attributes = [](size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += " x" + std::to_string(i) + "='" + std::to_string(i) + "'";
    return text;
  };
  const size_t max = TXDDParser::MaxAttributesPerElement;
  // An attribute value has two quotes, so with a bound of 64 these 192 quotes would pass for 96
  // attributes if quotes outside tags were counted.
  const std::string quotes(3 * max, '"');
  const std::string crowded = Description(
      "", "<CANopenObject index=\"1000\" name=\"ok\" dataType=\"0007\"/>\n<CANopenObject index=\"1001\"\n" +
              attributes(200000) + "/>");
  TXDDParser parser;
  COwnedEntries out;
  EXPECT_FALSE(parser.ParseText(crowded, "crowded.xdd", out.Entries));
  // The line is the one where the element opens, not the next one, where the many attributes
  // stand. The 64 is written out here and must change together with MaxAttributesPerElement.
  EXPECT_EQ(parser.LastError(), "crowded.xdd:17: an element has more than 64 attributes");
  EXPECT_TRUE(out.Entries.empty());

  const std::string fine = Description(
      "<!-- " + quotes + " -->",
      "<CANopenObject index=\"1000\"" + attributes(max - 1) + ">" + quotes + "<![CDATA[" + quotes +
          "]]></CANopenObject>");
  ASSERT_TRUE(parser.ParseText(fine, "fine.xdd", out.Entries)) << parser.LastError();
  ASSERT_EQ(out.Entries.size(), 1u);
  EXPECT_EQ(out.Entries[0]->Index, 0x1000);
}

// A FIFO or a device where the description should be is refused, not waited on.
TEST(XddReader, FifoIsRefusedWithoutWaiting) {
  CTempDir dir;
  const auto fifo = dir / "pipe.xdd";
  // A plain open of a FIFO for reading blocks until a writer comes, and none does here. A reader
  // that opened the path before checking its kind would hang the test run and not just fail the
  // test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  TXDDParser parser;
  COwnedEntries out;
  EXPECT_FALSE(parser.Parse(fifo.string(), out.Entries));
  EXPECT_EQ(parser.LastError(), fifo.string() + ": not a regular file");
  // Reading this device never reaches an end, so the kind of file has to be checked before any
  // content is read.
  EXPECT_FALSE(parser.Parse("/dev/zero", out.Entries));
  EXPECT_EQ(parser.LastError(), "/dev/zero: not a regular file");
}

TEST(XddReader, ParserRecoversAfterAFailure) {
  CTempDir dir;
  const auto bad = dir / "bad.xdd";
  const std::string full = Description("", R"(<CANopenObject index="1000" name="x" dataType="0007"/>)");
  // The cut falls behind the object, whose own text is complete, and still it must not reach the
  // list.
  WriteFile(bad, full.substr(0, full.size() - 10));  // truncated
  TXDDParser parser;
  COwnedEntries out;
  EXPECT_FALSE(parser.Parse(bad.string(), out.Entries));
  EXPECT_FALSE(parser.LastError().empty());
  ASSERT_TRUE(parser.Parse(DataFile("vx5_sample.xdd"), out.Entries)) << parser.LastError();
  EXPECT_TRUE(parser.LastError().empty());
  // The same parser and list are used again. The count equals that of the sample alone, so nothing
  // of the failed attempt is left.
  EXPECT_EQ(out.Entries.size(), std::size(kSample));
  // Parse appends: a second load adds a second set.
  ASSERT_TRUE(parser.Parse(DataFile("vx5_config.xdc"), out.Entries));
  EXPECT_EQ(out.Entries.size(), std::size(kSample) + 7);
}

// What a description leaves out or writes oddly is read with defaults, and each finding is a warning
// with file and line; an object or sub-object without a usable index of its own, or with one given
// before, is left out. The rest of the file is read as usual.
TEST(XddReader, PerObjectFindingsAreReadWithDefaultsAndWarned) {
  const std::string xml = Description("", R"(<CANopenObject index="1000" name="ok" dataType="0007"/>
<CANopenObject index="1001" dataType="0005"/>
<CANopenObject index="1002" name="odd type" dataType="000E"/>
<CANopenObject index="1003" name="type text" dataType="UINT"/>
<CANopenObject index="1004" name="record" dataType="0005">
<CANopenSubObject subIndex="1" dataType="0006"/>
<CANopenSubObject subIndex="2" name="no type"/>
<CANopenSubObject subIndex="1G" name="merged" dataType="0007"/>
<CANopenSubObject name="no sub-index" dataType="0004"/>
<CANopenSubObject subIndex="100" name="beyond a byte" dataType="0004"/>
<CANopenSubObject subIndex="01" name="again" dataType="0004"/>
</CANopenObject>
<CANopenObject index="zz" name="bad index" dataType="0005"/>
<CANopenObject index="10000" name="beyond" dataType="0005"/>
<CANopenObject index="-1" name="negative" dataType="0005"/>
<CANopenObject name="no index" dataType="0005"/>
<CANopenObject index="0x1000" name="twice" dataType="0005"/>
<CANopenObject index="1005" name="last" dataType="0006"/>)");
  TXDDParser parser;
  COwnedEntries out;
  ASSERT_TRUE(parser.ParseText(xml, "case.xdd", out.Entries)) << parser.LastError();
  EXPECT_TRUE(parser.LastError().empty());

  EXPECT_EQ(out.Find(0x1000, 0)->Name, "ok");
  EXPECT_EQ(out.Find(0x1001, 0)->Name, "");
  EXPECT_EQ(out.Find(0x1001, 0)->ObjectName, "");
  EXPECT_EQ(out.Find(0x1001, 0)->DataType, 5);
  // A reserved code is kept as read, with size 0, while a text that is no hexadecimal number, such
  // as "UINT", leaves the type at 0.
  EXPECT_EQ(out.Find(0x1002, 0)->DataType, 0x0E);
  EXPECT_EQ(out.Find(0x1002, 0)->Size, 0);
  EXPECT_EQ(out.Find(0x1003, 0)->DataType, 0);
  EXPECT_EQ(out.Find(0x1004, 1)->Name, "");
  EXPECT_EQ(out.Find(0x1004, 1)->DataType, 6);
  // A sub-object without a type ends with 0, unlike the object without a type in AttributeRules,
  // which keeps -1.
  EXPECT_EQ(out.Find(0x1004, 2)->DataType, 0);
  EXPECT_EQ(out.Find(0x1004, 2)->Size, 0);
  // Sub-objects without a usable sub-index never replace the object's own entry.
  const SObjEntry* record = out.Find(0x1004, 0);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Name, "record");
  EXPECT_EQ(record->DataType, 5);
  // Two of the six sub-objects are kept. "1G" must not be read as 1, nor "100" be cut to a byte,
  // which would make it sub-index 0.
  EXPECT_EQ(record->SubEntries.size(), 2u);
  // Nor does an object without a usable index become object 0000.
  EXPECT_EQ(out.Find(0, 0), nullptr);
  EXPECT_EQ(out.Find(0x1005, 0)->Name, "last");
  // Five objects with an index of their own, two sub-objects and the last object make eight.
  EXPECT_EQ(out.Entries.size(), 8u);

  const std::vector<std::string>& warnings = parser.Warnings();
  // The warnings come in the order of the text. Repeated indexes are recognised by their number
  // and not their spelling: "01" repeats "1" and "0x1000" repeats "1000". The first one stays, and
  // the warning names its line.
  const std::vector<std::string> expected = {
      "case.xdd:17: CANopenObject has no attribute \"name\"",
      "case.xdd:18: CANopenObject: unknown data type \"000E\"",
      "case.xdd:19: CANopenObject: data type \"UINT\" is not a hexadecimal number",
      "case.xdd:21: CANopenSubObject has no attribute \"name\"",
      "case.xdd:22: CANopenSubObject has no attribute \"dataType\"",
      "case.xdd:23: CANopenSubObject: subIndex \"1G\" is not a hexadecimal number from 0 to FF; left out",
      "case.xdd:24: CANopenSubObject has no attribute \"subIndex\"; left out",
      "case.xdd:25: CANopenSubObject: subIndex \"100\" is not a hexadecimal number from 0 to FF; left out",
      "case.xdd:26: CANopenSubObject: subIndex \"01\" was given before (line 21); left out",
      "case.xdd:28: CANopenObject: index \"zz\" is not a hexadecimal number from 0 to FFFF; left out",
      "case.xdd:29: CANopenObject: index \"10000\" is not a hexadecimal number from 0 to FFFF; left out",
      "case.xdd:30: CANopenObject: index \"-1\" is not a hexadecimal number from 0 to FFFF; left out",
      "case.xdd:31: CANopenObject has no attribute \"index\"; left out",
      "case.xdd:32: CANopenObject: index \"0x1000\" was given before (line 16); left out",
  };
  EXPECT_EQ(warnings.size(), expected.size());
  // The size check above does not stop the test, so the shorter list bounds the loop. Just the
  // beginning of each warning is compared, which lets a warning go on, for example with the value
  // used instead.
  for (size_t i = 0; i < std::min(expected.size(), warnings.size()); ++i)
    EXPECT_EQ(warnings[i].rfind(expected[i], 0), 0u) << warnings[i];

  // A clean file leaves no warning behind.
  COwnedEntries again;
  ASSERT_TRUE(parser.Parse(DataFile("vx5_sample.xdd"), again.Entries));
  EXPECT_TRUE(parser.Warnings().empty());
}

// Files of common CiA 311 tools put a namespace prefix on the elements below the
// profile bodies; both CiA 311 namespaces are in use.
std::string Prefixed(const std::string& xml, const char* ns) {
  std::string out = xml;
  // Prefixes the elements of the given names between <body> and </body>; the body element
  // itself declares the prefix.
  const auto prefix = [&](const std::string& body, const std::string& pre, std::initializer_list<const char*> names) {
    // The tag is searched with its closing bracket, so the body element must carry no attributes
    // in the source text.
    const std::string::size_type begin = out.find("<" + body + ">");
    std::string::size_type end = out.find("</" + body + ">");
    // The 3 counts the characters "</" and ">" around the name of the closing tag, so part runs
    // from the opening tag through the whole closing tag.
    std::string part = out.substr(begin, end + body.size() + 3 - begin);
    for (const std::string name : names) {
      for (const std::string open : {"<", "</"}) {
        std::string::size_type pos = 0;
        while ((pos = part.find(open + name, pos)) != std::string::npos) {
          const char next = part[pos + open.size() + name.size()];
          if (next == ' ' || next == '>' || next == '/') part.insert(pos + open.size(), pre + ":");
          // The search resumes just behind the start of this tag, so it cannot find the same place
          // again, whether or not a prefix went in.
          pos += open.size() + 1;
        }
      }
    }
    // By now part begins with the prefixed tag, for example "<q1:ApplicationProcess", and the
    // length covers exactly this without the closing bracket, which then ends the new tag. This
    // holds only if the body name is itself in the list of names.
    part.replace(0, body.size() + 1 + pre.size() + 1,
                 "<" + pre + ":" + body + " xmlns:" + pre + "=\"" + ns + "\"");
    // The loops changed part and not out, so begin and end still mark the old text, which is
    // replaced as a whole.
    out.replace(begin, end + body.size() + 3 - begin, part);
  };
  prefix("ApplicationProcess", "q1",
         {"ApplicationProcess", "parameterList", "parameter", "defaultValue", "allowedValues", "value", "label",
          "range", "minValue", "maxValue", "actualValue", "UINT", "UDINT", "dataTypeIDRef", "dataTypeList", "enum",
          "enumValue"});
  // This call searches the text anew, as the first one has moved everything behind its own
  // section.
  prefix("ApplicationLayers", "q2", {"ApplicationLayers", "CANopenObjectList", "CANopenObject", "CANopenSubObject"});
  return out;
}

TEST(XddReader, PrefixedElementsReadLikeUnprefixedOnes) {
  const std::string plain = ReadFile(DataFile("vx5_sample.xdd"));
  TXDDParser parser;
  COwnedEntries expected;
  ASSERT_TRUE(parser.ParseText(plain, "plain.xdd", expected.Entries)) << parser.LastError();
  for (const char* ns : {"http://www.canopen.org/xml/1.1", "http://www.canopen.org/xml/1.0"}) {
    SCOPED_TRACE(ns);
    const std::string prefixed = Prefixed(plain, ns);
    // These checks prove that the helper did its work. If it changed nothing, the parse below
    // would pass on the plain text and show nothing about prefixes.
    ASSERT_NE(prefixed.find("<q1:ApplicationProcess xmlns:q1="), std::string::npos);
    ASSERT_NE(prefixed.find("<q2:CANopenObject "), std::string::npos);
    ASSERT_NE(prefixed.find("<q1:parameter "), std::string::npos);
    COwnedEntries out;
    ASSERT_TRUE(parser.ParseText(prefixed, "prefixed.xdd", out.Entries)) << parser.LastError();
    ASSERT_EQ(out.Entries.size(), std::size(kSample));
    for (size_t i = 0; i < std::size(kSample); ++i) ExpectEntry(*out.Entries[i], kSample[i]);
  }
  // A prefix bound to another namespace is not CiA 311.
  std::string foreign = Prefixed(plain, "http://example.com/other");
  COwnedEntries none;
  // The prefix itself has no meaning; the namespace bound to it decides. An element of another
  // namespace therefore counts as missing, although its local name fits.
  EXPECT_FALSE(parser.ParseText(foreign, "foreign.xdd", none.Entries));
  EXPECT_NE(parser.LastError().find("element ApplicationProcess is missing in ProfileBody"), std::string::npos)
      << parser.LastError();
}

// An object or sub-object without "dataType" that refers to a parameter takes the
// parameter's data type element.
TEST(XddReader, TypeFromTheReferencedParameter) {
  COwnedEntries out;
  TXDDParser parser;
  ASSERT_TRUE(parser.ParseText(
      Description(R"(<parameter uniqueID="P_U16" access="readWrite"><label lang="en">x</label><UINT/>
  <allowedValues><range><minValue value="0x0010"/><maxValue value="0x0FFF"/></range></allowedValues></parameter>
<parameter uniqueID="P_I32" access="read"><DINT/><actualValue value="-7"/></parameter>
<parameter uniqueID="P_Text" access="read"><STRING/><actualValue value="VX5"/></parameter>
<parameter uniqueID="P_Enum" access="readWrite"><dataTypeIDRef uniqueIDRef="T_Mode"/><actualValue value="3"/></parameter>
<parameter uniqueID="P_None" access="readWrite"><actualValue value="3"/></parameter>)",
                  R"(<CANopenObject index="2000" name="u16" uniqueIDRef="P_U16"/>
<CANopenObject index="2001" name="record" dataType="0005">
  <CANopenSubObject subIndex="1" name="i32" uniqueIDRef="P_I32"/>
  <CANopenSubObject subIndex="2" name="text" uniqueIDRef="P_Text"/>
</CANopenObject>
<CANopenObject index="2002" name="own type wins" dataType="0005" uniqueIDRef="P_Enum"/>
<CANopenObject index="2003" name="no type anywhere" uniqueIDRef="P_None"/>)"),
      "case.xdd", out.Entries))
      << parser.LastError();
  const SObjEntry* u16 = out.Find(0x2000, 0);
  // The element UINT gives type 6, and with it the size of 2. The limits come from the range of
  // the same parameter, and their hexadecimal texts also set Hex.
  EXPECT_EQ(u16->DataType, 6);
  EXPECT_EQ(u16->Size, 2);
  EXPECT_EQ(u16->Access, 3);
  EXPECT_EQ(u16->LowLimit, 0x10);
  EXPECT_EQ(u16->HighLimit, 0xFFF);
  EXPECT_TRUE(u16->Hex);
  const SObjEntry* i32 = out.Find(0x2001, 1);
  EXPECT_EQ(i32->DataType, 4);
  EXPECT_EQ(i32->Size, 4);
  EXPECT_EQ(i32->NewValue, -7);
  EXPECT_EQ(i32->NewValueText, "-7");
  EXPECT_EQ(out.Find(0x2001, 2)->DataType, 9);
  EXPECT_EQ(out.Find(0x2001, 2)->NewValueText, "VX5");
  // The object's own type wins over the parameter's reference to T_Mode. That id is defined
  // nowhere, but it is not needed either, so it adds no warning to the count below.
  EXPECT_EQ(out.Find(0x2002, 0)->DataType, 5);
  EXPECT_EQ(out.Find(0x2003, 0)->DataType, -1);
  ASSERT_EQ(parser.Warnings().size(), 1u);
  EXPECT_NE(parser.Warnings()[0].find("P_None"), std::string::npos) << parser.Warnings()[0];
}

// Parameters name their types in the dataTypeList; every object finds its type, wherever in the
// list it stands, and of two types of one id the first decides.
TEST(XddReader, TypesOfTheDataTypeListFoundByTheirId) {
  std::string types = "<dataTypeList>\n";
  // The fillers are USINT, type 5, and stand before T_Last, a DINT. A search that ended too early
  // or hit the wrong id would show as 5 where 4 is expected.
  for (int i = 0; i < 300; ++i) types += "<enum uniqueID=\"T_" + std::to_string(i) + "\"><USINT/></enum>\n";
  types += "<struct uniqueID=\"T_Last\"><DINT/></struct>\n<enum uniqueID=\"T_Twice\"><UINT/></enum>\n"
           "<enum uniqueID=\"T_Twice\"><UDINT/></enum>\n<enum uniqueID=\"T_NoSimple\"><label>x</label></enum>\n"
           "</dataTypeList>\n";
  const std::string xml = Description(
      R"(<parameter uniqueID="P_Last"><dataTypeIDRef uniqueIDRef="T_Last"/></parameter>
<parameter uniqueID="P_First"><dataTypeIDRef uniqueIDRef="T_0"/></parameter>
<parameter uniqueID="P_Twice"><dataTypeIDRef uniqueIDRef="T_Twice"/></parameter>
<parameter uniqueID="P_NoSimple"><dataTypeIDRef uniqueIDRef="T_NoSimple"/></parameter>
<parameter uniqueID="P_Missing"><dataTypeIDRef uniqueIDRef="T_Missing"/></parameter>)",
      R"(<CANopenObject index="2000" name="last" uniqueIDRef="P_Last"/>
<CANopenObject index="2001" name="first" uniqueIDRef="P_First"/>
<CANopenObject index="2002" name="twice" uniqueIDRef="P_Twice"/>
<CANopenObject index="2003" name="no simple type" uniqueIDRef="P_NoSimple"/>
<CANopenObject index="2004" name="missing" uniqueIDRef="P_Missing"/>)");
  // The list sits in ApplicationProcess before the parameters.
  std::string withTypes = xml;
  // The search text includes the indentation that Description writes. If that no longer matches,
  // find returns npos and insert throws, so the test fails and does not run without the list.
  withTypes.insert(withTypes.find("        <parameterList>"), types);
  TXDDParser parser;
  COwnedEntries out;
  ASSERT_TRUE(parser.ParseText(withTypes, "types.xdd", out.Entries)) << parser.LastError();
  EXPECT_EQ(out.Find(0x2000, 0)->DataType, 4);
  EXPECT_EQ(out.Find(0x2001, 0)->DataType, 5);
  // The first T_Twice is UINT, type 6; the second, UDINT, would give 7.
  EXPECT_EQ(out.Find(0x2002, 0)->DataType, 6);
  EXPECT_EQ(out.Find(0x2003, 0)->DataType, -1);
  EXPECT_EQ(out.Find(0x2004, 0)->DataType, -1);
  // Two objects end without a type and two warnings are expected, so the id given twice passes
  // silently.
  EXPECT_EQ(parser.Warnings().size(), 2u);
}

}  // namespace

// A value that its type cannot hold is never cut to it: a default or limit outside the type is
// read as the text's fallback, an enumerated value is left out, an actual value stays pending
// as it is (the dictionary refuses to write it), and each is warned with its line. Hexadecimal
// texts of signed types up to the type's width are their bit pattern.
TEST(XddReader, ValuesOutsideTheirTypeAreWarnedNeverWrapped) {
  // Far more digits than 64 bits can hold. The expected warning quotes the first 40 characters and
  // states the full length, which keeps the message short whatever the input.
  const std::string nines(100000, '9');
  const std::string xml = Description(
      R"(<parameter uniqueID="P_Big" access="rw"><defaultValue value="300"/><allowedValues><value value="7"/><value value="256"/><range><minValue value="-1"/><maxValue value="0x20"/></range></allowedValues><actualValue value="999"/></parameter>)",
      R"(<CANopenObject index="2000" name="u32" dataType="0007" defaultValue="4294967296"/>
<CANopenObject index="2001" name="i16" dataType="0003" defaultValue="40000"/>
<CANopenObject index="2002" name="u8" dataType="0005" defaultValue="-1"/>
<CANopenObject index="2003" name="nines" dataType="0007" lowLimit="1" defaultValue=")" + nines + R"("/>
<CANopenObject index="2004" name="i16 bits" dataType="0003" defaultValue="0xFFFF" actualValue="0x8000"/>
<CANopenObject index="2005" name="i32 bits" dataType="0004" lowLimit="0x80000000" highLimit="0x7FFFFFFF" defaultValue="0x40004000"/>
<CANopenObject index="2006" name="i16 wide" dataType="0003" highLimit="0x1FFFF" defaultValue="-0x8001"/>
<CANopenObject index="2007" name="u8 actual" dataType="0005" actualValue="300"/>
<CANopenObject index="2008" name="by parameter" dataType="0005" uniqueIDRef="P_Big"/>
<CANopenObject index="2009" name="fits" dataType="0006" lowLimit="0" highLimit="65535" defaultValue="65535" actualValue="0"/>)");
  TXDDParser parser;
  COwnedEntries out;
  ASSERT_TRUE(parser.ParseText(xml, "case.xdd", out.Entries)) << parser.LastError();
  // Cutting to the type would give other numbers: 40000 in 16 bits is -25536, but the default must
  // be -32768, the low limit. Index 0x2003 shows that the fallback is the entry's own low limit,
  // 1, and not the 0 of its type. In 0x2006, -0x8001 is -32769, just one below the range.
  const struct {
    int Index;
    int64_t Low, High, Default;
  } limits[] = {
      {0x2000, 0, 4294967295LL, 0},
      {0x2001, -32768, 32767, -32768},
      {0x2002, 0, 255, 0},
      {0x2003, 1, 4294967295LL, 1},
      {0x2004, -32768, 32767, -1},
      {0x2005, INT32_MIN, INT32_MAX, 0x40004000},
      {0x2006, -32768, 32767, -32768},
      {0x2008, 0, 0x20, 0},
      {0x2009, 0, 65535, 65535},
  };
  for (const auto& c : limits) {
    SCOPED_TRACE(c.Index);
    const SObjEntry* e = out.Find(c.Index, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->LowLimit, c.Low);
    EXPECT_EQ(e->HighLimit, c.High);
    EXPECT_EQ(e->DefaultValue, c.Default);
  }
  // 0x8000 has as many bits as the type, so it is taken as the pattern of -32768 and brings no
  // warning.
  EXPECT_EQ(out.Find(0x2004, 0)->NewValue, -32768);
  EXPECT_EQ(out.Find(0x2007, 0)->NewValue, 300);
  EXPECT_EQ(out.Find(0x2007, 0)->NewValueText, "300");
  EXPECT_EQ(out.Find(0x2008, 0)->NewValue, 999);
  // The single value 256 is dropped and 7 stays. The range adds no value to this list; it sets the
  // limits checked above, where -1 fell back to 0 and 0x20 was kept.
  ASSERT_EQ(out.Find(0x2008, 0)->AllowedValues.size(), 1u);
  EXPECT_EQ(out.Find(0x2008, 0)->AllowedValues[0].Value, 7);

  const std::vector<std::string> expected = {
      "case.xdd:16: CANopenObject: defaultValue \"4294967296\" lies outside UNSIGNED32 (0 to 4294967295); read as 0",
      "case.xdd:17: CANopenObject: defaultValue \"40000\" lies outside INTEGER16 (-32768 to 32767); read as -32768",
      "case.xdd:18: CANopenObject: defaultValue \"-1\" lies outside UNSIGNED8 (0 to 255); read as 0",
      "case.xdd:19: CANopenObject: defaultValue \"" + std::string(40, '9') +
          "...\" (100000 characters) does not fit 64 bits; read as 1",
      "case.xdd:22: CANopenObject: highLimit \"0x1FFFF\" lies outside INTEGER16 (-32768 to 32767); read as 32767",
      "case.xdd:22: CANopenObject: defaultValue \"-0x8001\" lies outside INTEGER16 (-32768 to 32767); read as -32768",
      "case.xdd:23: CANopenObject: actualValue \"300\" lies outside UNSIGNED8 (0 to 255)",
      "case.xdd:7: CANopenObject: parameter \"P_Big\": defaultValue \"300\" lies outside UNSIGNED8 (0 to 255); read as 0",
      "case.xdd:7: CANopenObject: parameter \"P_Big\": minValue \"-1\" lies outside UNSIGNED8 (0 to 255); read as 0",
      "case.xdd:7: CANopenObject: parameter \"P_Big\": value \"256\" lies outside UNSIGNED8 (0 to 255); left out",
      "case.xdd:7: CANopenObject: parameter \"P_Big\": actualValue \"999\" lies outside UNSIGNED8 (0 to 255)",
  };
  // Compares the whole list with full texts, so an extra warning fails too, for instance one for
  // 0x2009, whose values lie exactly on the edges of UNSIGNED16.
  EXPECT_EQ(parser.Warnings(), expected);
}
