#include "EmuTestDictn.h"

#include "TXDDParser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

const fs::path DeviceXdc = fs::path(KS_SOURCE_DIR) / "data" / "devices" / "605.0150001-0100.xdc";

TEST(VirtualObjDictnTest, BuiltFromTheFamilyDescription)
{
    TXDDParser parser;
    CVirtualObjDictn dictn(parser, DeviceXdc.string());
    ASSERT_GT(dictn.GetEntries().size(), 500u);
    // Every entry is reachable: the description lists objects in key order.
    for (const SObjEntry* entry : dictn.GetEntries())
        ASSERT_EQ(dictn.FindObject(entry->Index, entry->SubIndex), entry) << std::hex << entry->Index;
    // Values start as the file's actual values.
    EXPECT_EQ(dictn.FindObject(0x1000, 0)->Value, 0x00020192);
    EXPECT_EQ(dictn.FindObject(0x1000, 0)->ValueText, "0x00020192");
    EXPECT_EQ(dictn.FindObject(0x1008, 0)->ValueText, "VX5");
    EXPECT_EQ(dictn.FindObject(0x1018, 0)->Value, 4);
    EXPECT_EQ(dictn.FindObject(0x2400, 3)->Value, 1);
    EXPECT_EQ(dictn.FindObject(0x1234, 0), nullptr);
    EXPECT_NE(dictn.FindObject(0x608F, 1), nullptr);
    EXPECT_NE(dictn.FindObject(0x6090, 1), nullptr);
    for (const uint16_t index : {0x1010, 0x1011, 0x1018, 0x233F, 0x2313, 0x2315, 0x2316, 0x2317, 0x2329, 0x2330,
                                 0x2400, 0x3001, 0x6040, 0x6041, 0x6060})
        EXPECT_NE(dictn.FindObject(index, index == 0x233F || index >= 0x6000 ? 0 : 1), nullptr) << std::hex << index;
}

TEST(VirtualObjDictnTest, FileWithoutObjectsIsInvalid)
{
    const fs::path file = fs::temp_directory_path() / "ks_emu_empty.xdc";
    std::ofstream(file) << "<ISO15745ProfileContainer/>";
    TXDDParser parser;
    try {
        CVirtualObjDictn dictn(parser, file.string());
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Invalid File!");
    }
    fs::remove(file);
}

struct SChange
{
    int index, subIndex;
    int64_t value;
    bool operator==(const SChange&) const = default;
};

TEST(VirtualObjDictnTest, SetValueCallsBackOnChangesOnly)
{
    CVirtualObjDictn dictn;
    FillDictn(dictn, {{0x2000, 0, I8, RW, 5}, {0x2001, 0, U16, RW, 16, "", true}, {0x2002, 0, STR, RW, 0, "abc"}});
    EXPECT_TRUE(dictn.SetValue(0x2000, 0, 7)) << "silent without a callback";
    std::vector<SChange> changes;
    dictn.SetChangeCallback(
        [](void* c, int i, int s, int64_t v) {
            static_cast<std::vector<SChange>*>(c)->push_back({i, s, v});
            return uint32_t{0};
        },
        &changes);
    EXPECT_TRUE(dictn.SetValue(0x2000, 0, 7));
    EXPECT_TRUE(dictn.SetValue(0x2000, 0, 255));
    EXPECT_FALSE(dictn.SetValue(0x2003, 0, 1));
    EXPECT_EQ(changes, (std::vector<SChange>{{0x2000, 0, 255}}));
    EXPECT_EQ(dictn.FindObject(0x2000, 0)->ValueText, "-1");
    EXPECT_EQ(dictn.FindObject(0x2001, 0)->ValueText, "16") << "the file's text until a value is set";
    EXPECT_TRUE(dictn.SetValue(0x2001, 0, 16));
    EXPECT_EQ(dictn.FindObject(0x2001, 0)->ValueText, "0x0010");

    EXPECT_TRUE(dictn.SetText(EmuRef(0x2001, 0), "text"));
    EXPECT_EQ(dictn.FindObject(0x2001, 0)->Value, 0);
    EXPECT_EQ(dictn.FindObject(0x2001, 0)->ValueText, "text");
    EXPECT_EQ(changes.size(), 1u) << "SetText does not call back";
    int64_t value = 0;
    EXPECT_TRUE(dictn.GetValue(EmuRef(0x2000, 0), value));
    EXPECT_EQ(value, 255);
    EXPECT_FALSE(dictn.GetValue(EmuRef(0x2004, 0), value));
}

TEST(VirtualObjDictnTest, OutOfOrderEntriesAreNotReordered)
{
    CVirtualObjDictn dictn;
    FillDictn(dictn, {{0x2000, 0, U8, RW}, {0x3000, 0, U8, RW}, {0x1000, 0, U8, RW}, {0x4000, 0, U8, RW},
                      {0x5000, 0, U8, RW}});
    // The search trusts the order: 0x3000 lies left of the middle entry 0x1000.
    EXPECT_EQ(dictn.FindObject(0x3000, 0), nullptr);
    EXPECT_NE(dictn.FindObject(0x5000, 0), nullptr);
}

TEST(VirtualObjDictnTest, CopyOfEmptyDictionaryIsEmpty)
{
    const CVirtualObjDictn empty;
    const CVirtualObjDictn copy(empty);
    EXPECT_TRUE(copy.GetEntries().empty());
}

} // namespace
