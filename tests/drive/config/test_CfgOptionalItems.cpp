// Communication, error-handling, I/O and process-data items of the Optional group.
#include <gtest/gtest.h>

#include "CCfgCommParams.h"
#include "CCfgProcessData.h"
#include "CfgFixture.h"

using namespace cfg_test;

class CfgOptionalItems : public CCfgFixture
{
};

TEST_F(CfgOptionalItems, BlankSummariesAndAvailability)
{
  CTestOptional group(&Controller, &Controller);
  CCfgCommParams comm(&group);
  CCfgErrorHandling errors(&group);
  CCfgIO io(&group);
  CCfgProcessData pdo(&group);
  for (CCfgItem* item : std::vector<CCfgItem*>{&comm, &errors, &io, &pdo}) {
    EXPECT_FALSE(item->IsAvailable());
    EXPECT_EQ(item->GetValueTextOrDash(), " ");
  }
  SetStoredMotor("2250B024BX4", eMotorBrushless);
  for (CCfgItem* item : std::vector<CCfgItem*>{&comm, &errors, &io, &pdo})
    EXPECT_TRUE(item->IsAvailable());
}

TEST_F(CfgOptionalItems, DeviceFactsForTheCommunicationPage)
{
  CTestOptional group(&Controller, &Controller);
  CCfgCommParams comm(&group);
  EXPECT_EQ(comm.GetDevice(), &Controller);
  EXPECT_TRUE(comm.GetCanBaudrates().empty());
  EXPECT_FALSE(group.HasCanBaudrates());
  Device.CanRates = {125000, 500000, 1000000};
  Device.SerialRates = {9600, 115200};
  EXPECT_EQ(comm.GetCanBaudrates(), (std::vector<int>{125000, 500000, 1000000}));
  EXPECT_EQ(comm.GetRs232Baudrates(), (std::vector<int>{9600, 115200}));
  EXPECT_TRUE(group.HasCanBaudrates());
  Device.Node = 12;
  EXPECT_EQ(comm.GetNodeId(), 12);
  EXPECT_EQ(CCfgCommParams::GetEmcyCobId(127), 255);
  EXPECT_EQ(CCfgCommParams::GetEmcyCobId(1), 129);
  EXPECT_EQ(comm.GetCommSettings(), &group.GetOptionalData().GetCommSettings());

  // The in-memory protocol runs at 500000.
  const struct {
    int PortType;
    int Rate;
    bool Can;
    bool Rs232;
  } cases[] = {
    {kPortCan, 250000, true, false}, {kPortCan, 500000, false, false}, {kPortCan, 0, false, false},
    {kPortRs232, 0, false, true},    {kPortRs232, 500000, false, false}, {kPortRs232, 9600, false, true},
    {kPortUsb, 250000, false, false}, {kPortUsb, 0, false, false},
  };
  for (const auto& c : cases) {
    Port.Type = c.PortType;
    EXPECT_EQ(comm.IsActiveCanBaudrateChange(c.Rate), c.Can) << c.PortType << " " << c.Rate;
    EXPECT_EQ(comm.IsActiveRs232BaudrateChange(c.Rate), c.Rs232) << c.PortType << " " << c.Rate;
  }
}

TEST_F(CfgOptionalItems, DummyObjectsLiveWithTheItem)
{
  CTestOptional group(&Controller, &Controller);
  CPDOMapping& mapping = CANopen->Mapping;
  {
    CCfgProcessData item(&group);
    EXPECT_EQ(item.GetMappings()->first, nullptr);
    EXPECT_EQ(item.GetMappings()->second, nullptr);
    EXPECT_TRUE(item.GetDummyObjects().empty());
  }
  CCfgProcessData item(&group);
  EXPECT_EQ(item.LoadMapping(), &mapping);
  ASSERT_EQ(item.GetDummyObjects().size(), 6u);
  const SObjEntry* u16 = item.GetDummyObjects()[4];
  EXPECT_EQ(u16->Index, 6);
  EXPECT_EQ(u16->DataType, 6);
  EXPECT_EQ(u16->Size, 2);
  EXPECT_EQ(u16->Name, "Dummy object U16");
  EXPECT_EQ(u16->Access, eObjAccessWrite | eObjAccessInput);
  EXPECT_TRUE(u16->PdoMapping);
  EXPECT_EQ(u16->Flags & eObjEntryAddedAtRunTime, eObjEntryAddedAtRunTime);
  EXPECT_NE(item.GetMappings()->first, nullptr);
  EXPECT_NE(item.GetMappings()->second, nullptr);
  // Loaded again, as each new page does: the dummies stay the six they were.
  item.LoadMapping();
  ASSERT_EQ(item.GetDummyObjects().size(), 6u);
  EXPECT_EQ(item.GetDummyObjects()[4], u16);
  EXPECT_EQ(CCfgProcessData::GetShortDataTypeText(9), "Str");
  EXPECT_EQ(CCfgProcessData::GetShortDataTypeText(8), "");
}

namespace {

std::vector<int> MappedIndexes(CPDOList* list, unsigned nr)
{
  std::vector<int> indexes;
  CPDO* pdo = list->GetPDO(nr);
  for (unsigned i = 0; pdo && i < pdo->GetEntryCount(); ++i)
    indexes.push_back(pdo->GetEntry(i)->GetObjEntry().Index);
  return indexes;
}

}  // namespace

TEST_F(CfgOptionalItems, DefaultMappingOncePerDrive)
{
  Device.Online = true;
  CTestOptional group(&Controller, &Controller);
  CCfgProcessData item(&group);
  item.LoadMapping();
  EXPECT_FALSE(group.GetOptionalData().IsPdoMappingSet());  // from DriveSettings.xml

  group.BuildDefaultMapping();
  EXPECT_TRUE(group.GetOptionalData().IsPdoMappingSet());
  CPDOList* rx = item.GetMappings()->first;
  CPDOList* tx = item.GetMappings()->second;
  EXPECT_EQ(MappedIndexes(rx, 0), (std::vector<int>{0x60FF, 0x6081}));
  EXPECT_EQ(MappedIndexes(rx, 1), (std::vector<int>{0x6060, 0x607A, 0x6040}));
  EXPECT_EQ(MappedIndexes(rx, 2), std::vector<int>{});
  EXPECT_EQ(MappedIndexes(tx, 0), (std::vector<int>{0x6041, 0x6061}));
  EXPECT_EQ(MappedIndexes(tx, 1), (std::vector<int>{0x6064, 0x606C}));
  for (unsigned nr = 0; nr < 4; ++nr) {
    EXPECT_TRUE(rx->GetPDO(nr)->IsModified()) << nr;
    EXPECT_TRUE(tx->GetPDO(nr)->IsModified()) << nr;
  }

  // Set already: no default again; after an apply both trees are read again from the drive.
  Prot.ClearLog();
  EXPECT_FALSE(item.SetDefaultMapping());
  EXPECT_TRUE(Prot.Requests().empty());
  item.ReloadMapping();
  EXPECT_FALSE(Prot.Requests().empty());
  EXPECT_EQ(item.GetMappings()->first, CANopen->Mapping.ReadRxPDOs(false));
}

TEST_F(CfgOptionalItems, TheDefaultMappingTheItemMakesStaysForTheUserToApply)
{
  Device.Online = true;
  CTestOptional group(&Controller, &Controller);
  CCfgProcessData item(&group);
  item.LoadMapping();
  ASSERT_FALSE(group.GetOptionalData().IsPdoMappingSet());
  EXPECT_TRUE(item.SetDefaultMapping());
  EXPECT_TRUE(group.GetOptionalData().IsPdoMappingSet());
  CPDOList* rx = item.GetMappings()->first;
  CPDOList* tx = item.GetMappings()->second;
  ASSERT_NE(rx, nullptr);
  ASSERT_NE(tx, nullptr);
  EXPECT_EQ(MappedIndexes(rx, 1), (std::vector<int>{0x6060, 0x607A, 0x6040}));
  EXPECT_EQ(MappedIndexes(tx, 1), (std::vector<int>{0x6064, 0x606C}));
  EXPECT_TRUE(rx->GetPDO(0)->IsModified());
}
