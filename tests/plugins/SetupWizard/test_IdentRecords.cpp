// The identification records: listings, header and value lines, enumeration texts.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "SIdentRecords.h"

namespace {

// Cuts a header or value line at its commas, so an item's index is its member's position in the
// record's listing. Empty items between two commas are kept, but an empty line gives no items and
// a trailing comma adds none.
std::vector<std::string> Split(const std::string& line)
{
  std::vector<std::string> items;
  std::stringstream in(line);
  std::string item;
  while (std::getline(in, item, ','))
    items.push_back(item);
  return items;
}

// Returns the bare member names in listing order, without the units that the header line appends.
std::vector<std::string> Names(const SValues& record)
{
  std::vector<std::string> names;
  for (const SValueEntry& e : record.GetValueList())
    names.push_back(e.name);
  return names;
}

// The order matters beyond this test: the tests below pick values by index, so a member inserted
// or moved in a listing shifts the indices they use.
TEST(IdentRecords, ListingsHoldEveryMemberInOrder)
{
  EXPECT_EQ(Names(SIdentSignalData{}),
            (std::vector<std::string>{"demand", "counter", "estKJ", "sMax_n", "displayFilterTime", "nLimit",
                                      "nLimitFW", "tLimit", "nIteration", "measFactor", "varPosLimit",
                                      "accRatio", "state", "increaseDemandTorque", "increasePosLimit"}));
  EXPECT_EQ(Names(SEstData{}),
            (std::vector<std::string>{"kj", "Load", "qualLoadEstimation", "statFr", "dynFr", "statFr_n",
                                      "dynFr_n", "qualFrEstimation", "suggestion", "suggestionState",
                                      "errorCode", "progress"}));
  EXPECT_EQ(Names(SClassData{}),
            (std::vector<std::string>{"demand_n", "posCorridor", "sMax", "vMax", "vMax_n", "estLoad_estFr",
                                      "loopCounter", "vStd_n", "detM", "tRatio", "nIteration"}));
  EXPECT_EQ(GetHeaderLine(SSysData{}),
            "J0 [kgm^2],km [N/A],M_rated [Nm],n_rated [rad/s],I_rated [A],velocityFilterTime [s],"
            "sampleTime [s],nMeasPoints,posCorridor [rad],commutationType,TorqueDemand_max,"
            "TorqueDemand_min,gearRatioNumerator,vMotor_max [rad/s]");
  // 19 characters cover the first two items with their commas: 11 for "demand [A]," and 8 for
  // "counter,". The second shows that a member without a unit gets no brackets.
  EXPECT_EQ(GetHeaderLine(SIdentSignalData{}).substr(0, 19), "demand [A],counter,");
}

// posCorridor and nIteration occur in several records at different positions, e.g. posCorridor is
// item 8 of SSysData but item 1 of SClassData.
TEST(IdentRecords, SharedNamesCarryTheirOwnRecordsValue)
{
  SSysData sys;
  sys.posCorridor = 62.5;
  SClassData cls;
  cls.posCorridor = -3.0;
  cls.nIteration = 7.0;
  SIdentSignalData sig;
  sig.nIteration = 4.0;
  EXPECT_EQ(Split(GetValueLine(sys))[8], "62.5");
  EXPECT_EQ(Split(GetValueLine(cls))[1], "-3");
  EXPECT_EQ(Split(GetValueLine(cls))[10], "7");
  EXPECT_EQ(Split(GetValueLine(sig))[8], "4");
}

TEST(IdentRecords, ValueTextsUseClassicShortestForm)
{
  // The cases sit on the edges of six significant digits: 123456 still fits, while 1234567 is
  // rounded and takes an exponent. On the small side 0.0001 stays fixed and 0.00001 becomes 1e-05.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1.0, "1"},          {0.0001, "0.0001"},       {0.00001, "1e-05"},           {123456.0, "123456"},
      {1234567.0, "1.23457e+06"}, {-0.5, "-0.5"},    {2.0 * std::numbers::pi, "6.28319"}, {0.0, "0"},
  };
  for (const auto& c : cases) {
    SSysData sys;
    sys.J0 = c.value;
    EXPECT_EQ(Split(GetValueLine(sys))[0], c.text) << c.value;
  }
}

TEST(IdentRecords, IntegerMembersKeepTheirSignedness)
{
  SIdentSignalData sig;
  sig.state = 4;
  sig.increasePosLimit = 1;
  SClassData cls;
  cls.loopCounter = -1;
  SEstData est;
  // Read as signed, this value would print as -1; unsigned it is 4294967295, shown with six digits
  // as 4.29497e+09. The suggestion's 0x80000001 is likewise 2147483649, not a negative number.
  est.progress = std::numeric_limits<uint32_t>::max();
  est.suggestion = static_cast<eSuggestion>(0x80000001u);
  EXPECT_EQ(Split(GetValueLine(sig))[12], "4");
  EXPECT_EQ(Split(GetValueLine(sig))[14], "1");
  EXPECT_EQ(Split(GetValueLine(cls))[6], "-1");
  EXPECT_EQ(Split(GetValueLine(est))[11], "4.29497e+09");
  EXPECT_EQ(Split(GetValueLine(est))[8], "2.14748e+09");
}

TEST(IdentRecords, ValueLineMatchesHeaderLineItemForItem)
{
  const SIdentSignalData sig;
  const SSysData sys;
  const SEstData est;
  const SClassData cls;
  for (const SValues* record : std::vector<const SValues*>{&sig, &sys, &est, &cls})
    EXPECT_EQ(Split(GetValueLine(*record)).size(), Split(GetHeaderLine(*record)).size());
  // The fixed counts catch a member missing from both lines, which the comparison above would
  // pass.
  EXPECT_EQ(Split(GetValueLine(sig)).size(), 15u);
  EXPECT_EQ(Split(GetValueLine(sys)).size(), 14u);
  EXPECT_EQ(Split(GetValueLine(est)).size(), 12u);
  EXPECT_EQ(Split(GetValueLine(cls)).size(), 11u);
}

// A user locale with "," as the decimal point and "." grouping.
struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The string holds the byte 3, not the digit character: groups of three digits, so 1234.5 would
  // print as "1.234,5" under this locale.
  std::string do_grouping() const override { return "\3"; }
};

TEST(IdentRecords, RegionalSettingsDoNotChangeTheDecimalPoint)
{
  // The new locale owns the facet and deletes it. A stream takes the global locale when it is
  // constructed, so the locale must be set before GetValueLine runs.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
  SSysData sys;
  sys.J0 = 1234.5;
  const std::string line = GetValueLine(sys);
  // The global locale is process-wide, so it is put back before anything else formats numbers.
  std::locale::global(previous);
  EXPECT_EQ(Split(line)[0], "1234.5");
}

TEST(IdentRecords, EnumerationTexts)
{
  EXPECT_EQ(ErrorCodeToString(eErrorCode_none), "eErrorCode_none");
  EXPECT_EQ(ErrorCodeToString(eErrorCode_MotorBlocked), "eErrorCode_MotorBlocked");
  EXPECT_EQ(ErrorCodeToString(eErrorCode_Estimator), "eErrorCode_Estimator");
  // A value without an enumerator gives an empty text.
  EXPECT_EQ(ErrorCodeToString(static_cast<eErrorCode>(3)), "");
  EXPECT_EQ(EstCategoryToString(eEstCategory_checkEstimation), "eEstCategory_checkEstimation");
  EXPECT_EQ(EstCategoryToString(eEstCategory_badEstimation), "eEstCategory_badEstimation");
  EXPECT_EQ(EstCategoryToString(static_cast<eEstCategory>(3)), "");

  const struct {
    uint32_t value;
    size_t texts;
  } suggestions[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {0x80000001u, 0}};
  for (const auto& s : suggestions)
    EXPECT_EQ(SuggestionsToStrings(static_cast<eSuggestion>(s.value)).size(), s.texts) << s.value;
  EXPECT_EQ(SuggestionsToStrings(eSuggestion_increasePosCorridor),
            std::vector<std::string>{"eSuggestion_increasePosCorridor"});
}

TEST(IdentRecords, CopyKeepsFieldsAndType)
{
  SEstData a;
  a.Load = 3e-4;
  a.errorCode = eErrorCode_Estimator;
  SEstData b;
  b = a;
  // The records are compared through their lines, so values count as equal when their printed six
  // digits agree.
  EXPECT_EQ(GetValueLine(b), GetValueLine(a));
  EXPECT_EQ(GetHeaderLine(b), GetHeaderLine(a));
}

}  // namespace
