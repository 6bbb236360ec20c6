// The terminal's command language: the parser and the execution of object commands against the
// in-memory drive.
#include <gtest/gtest.h>

#include "CCommandInterpreter.h"
#include "CDeviceControl.h"
#include "PluginFixture.h"
#include "SecretObjects.h"
#include "TestCANopen.h"

namespace {

TEST(CommandParse, LinesSplitIntoNodeNameValueAndArguments)
{
  struct SCase
  {
    const char* Line;
    int Node;
    const char* Name;
    int Value;
    const char* Args;
  };
  const SCase cases[] = {
    {"5 SPOS 1000", 5, "SPOS", 1000, "1000"},
    {"spos -2000", -1, "SPOS", -2000, "2000"},
    {"OPMOD 1 ; profile position", -1, "OPMOD", 1, "1"},
    {"GOBJ 0x1018 4", -1, "GOBJ", 10184, "0x10184"},
    {"TRANSMIT 000 01 05", -1, "TRANSMIT", 105, "0000105"},
    {"x 12-3", -1, "X", 12, "123"},
    {"x --5", -1, "X", 0, "5"},
    {"42", 42, "", 0, ""},
    {"disable_operation", -1, "DISABLE_OPERATION", 0, ""},
  };
  for (const SCase& c : cases) {
    SCommand command;
    CCommandInterpreter::Parse(c.Line, command);
    EXPECT_EQ(command.Node, c.Node) << c.Line;
    EXPECT_EQ(command.Name, c.Name) << c.Line;
    EXPECT_EQ(command.Value, c.Value) << c.Line;
    EXPECT_EQ(command.Args, c.Args) << c.Line;
  }
  SCommand big;
  CCommandInterpreter::Parse("SPOS 99999999999", big);
  EXPECT_TRUE(big.ValueTooLarge);
}

TEST(CommandParse, TelegramsTakeThreeHexDigitsAndBoundedData)
{
  SCmdTelegram t;
  ASSERT_TRUE(CCommandInterpreter::ParseTelegram("0000105", t));
  EXPECT_EQ(t.Id, 0);
  ASSERT_EQ(t.Length, 2u);
  EXPECT_EQ(t.Data[0], 1);
  EXPECT_EQ(t.Data[1], 5);
  ASSERT_TRUE(CCommandInterpreter::ParseTelegram("701request", t));
  EXPECT_EQ(t.Id, 0x701);
  EXPECT_EQ(t.Length, 255u);
  ASSERT_TRUE(CCommandInterpreter::ParseTelegram("80", t));
  EXPECT_EQ(t.Id, 0x80);
  EXPECT_EQ(t.Length, 0u);
  ASSERT_TRUE(CCommandInterpreter::ParseTelegram("181" + std::string(128, 'A'), t));
  EXPECT_EQ(t.Length, 64u);
  EXPECT_FALSE(CCommandInterpreter::ParseTelegram("181" + std::string(130, 'A'), t));
}

TEST(CommandParse, ObjectValuesUpTo32BitsWithTheirWrittenWidth)
{
  struct SCase
  {
    const char* Text;
    bool Ok;
    int64_t Value;
    int Size;
  };
  // An empty value is a read; a value that cannot be written is refused, never read instead.
  const SCase cases[] = {{"01", true, 1, 1},
                         {"000003E8", true, 1000, 4},
                         {"3E8", true, 1000, 2},
                         {"80000000", true, 0x80000000LL, 4},
                         {"FFFFFFFF", true, 0xFFFFFFFFLL, 4},
                         {"", true, 0, 0},
                         {"XY", false, 0, 0},
                         {"12G4", false, 0, 0},
                         {"100000000", false, 0, 0},
                         {"000000001", false, 0, 0}};
  for (const SCase& c : cases) {
    int64_t value = -1;
    int size = -1;
    EXPECT_EQ(CCommandInterpreter::ParseObjectValue(c.Text, value, size), c.Ok) << c.Text;
    EXPECT_EQ(value, c.Value) << c.Text;
    EXPECT_EQ(size, c.Size) << c.Text;
  }
  SObjAccess access;
  std::string valueText;
  EXPECT_FALSE(CCommandInterpreter::ParseObjectArgs("606", access, valueText));
  ASSERT_TRUE(CCommandInterpreter::ParseObjectArgs("0x60600001", access, valueText));
  EXPECT_EQ(access.Index, 0x6060);
  EXPECT_EQ(valueText, "01");
  CCommandInterpreter::ParseObjectAddress("0x10180x04", access);
  EXPECT_EQ(access.Index, 0x1018);
  EXPECT_EQ(access.SubIndex, 4);
}

TEST(CommandParse, SecretWritesAreMaskedForTheLog)
{
  EXPECT_EQ(CCommandInterpreter::MaskSecrets("SOBJ 2410 01 12345678"), std::string("SOBJ 2410 01 ") + kMaskedValue);
  EXPECT_EQ(CCommandInterpreter::MaskSecrets("3 sobj 3003 00 0000BEEF"), std::string("3 SOBJ 3003 00 ") + kMaskedValue);
  EXPECT_EQ(CCommandInterpreter::MaskSecrets("SOBJ 6060 00 01"), "SOBJ 6060 00 01");
}

// A port without its protocol object: a command that needs it fails and says why, a secret is
// not written on the own node either (its value would reach the history), and nothing throws.
TEST(CommandsWithoutProtocol, FailWithTheirReasonAndWriteNoSecret)
{
  SFakeDrive drive;
  CTestSys sys;
  auto canopen = std::make_unique<CTestCANopen>(&drive.Device, &sys);
  drive.Port.Prot = nullptr;
  CCommandInterpreter interpreter(&drive.Device, canopen.get(), &sys);
  struct SCase
  {
    const char* Line;
    const char* Answer;
  };
  const SCase cases[] = {
    {"SOBJ 2410 01 12345678", "geheimer Wert"},
    {"3 SOBJ 2410 01 12345678", "geheimer Wert"},
    {"3 GOBJ 1018 04", "nicht eingerichtet"},
    {"3 SHUTDOWN", "nicht eingerichtet"},
    {"TRANSMIT 000 01 05", "nicht eingerichtet"},
    {"3 SLOBJ 1008 00 x", "nicht eingerichtet"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Line);
    std::string answer;
    std::string info;
    uint32_t abortCode = 0;
    int result = -1;
    EXPECT_NO_THROW(result = interpreter.Execute(c.Line, answer, abortCode, info));
    EXPECT_EQ(result, eCommandFailed);
    EXPECT_NE(answer.find(c.Answer), std::string::npos) << answer;
  }
  EXPECT_TRUE(drive.Prot.Writes().empty());
}

// The terminal's writing commands on the own drive, the object refused and then never answered:
// each fails with a reason and none answers "OK".
class InterpreterWrites : public CPluginTest
{
};

TEST_F(InterpreterWrites, ARefusedOrUnansweredWriteFailsWithItsReason)
{
  auto canopen = std::make_unique<CTestCANopen>(&Drive.Device, &Sys);
  CCommandInterpreter interpreter(&Drive.Device, canopen.get(), &Sys);
  struct SCase
  {
    const char* Line;
    int Index;
  };
  const SCase cases[] = {
    {"SOBJ 2003 00 0005", 0x2003}, {"SPOS 100", 0x607A}, {"OPMOD 1", 0x6060},
    {"ENOP", 0x6040},              {"SHUTDOWN", 0x6040}, {"SLOBJ 2006 00 abc", 0x2006},
  };
  for (const SCase& c : cases) {
    for (const bool silent : {false, true}) {
      SCOPED_TRACE(std::string(c.Line) + (silent ? " never answered" : " refused"));
      SFakeObj& o = Drive.Prot.Obj(c.Index, 0);
      o.Silent = silent;
      o.WriteAbort = silent ? 0 : 0x08000022;
      std::string answer;
      std::string info;
      uint32_t abortCode = 0;
      EXPECT_EQ(interpreter.Execute(c.Line, answer, abortCode, info), eCommandFailed);
      EXPECT_FALSE(answer.empty());
      EXPECT_NE(answer, "OK");
      o.Silent = false;
      o.WriteAbort = 0;
    }
  }
}

}  // namespace

namespace {

// The controlword commands of the terminal: on the own drive one write through its device
// control (the fault reset its rising edge), whose answer is the command's; on another node the
// bare value once. A second write of the bare value after the device control's would drop what
// the drive holds (a halt) and leave the device control a controlword that is not the drive's.
TEST_F(InterpreterWrites, AControlwordCommandWritesTheControlwordOnce)
{
  const int own = Drive.Device.GetNodeNumber();
  struct SCase
  {
    const char* Line;
    std::vector<uint32_t> Writes;
  };
  const SCase cases[] = {
    {"SHUTDOWN", {0x06}},   {"SWITCHON", {0x07}}, {"DISABLE", {0x00}},         {"QUICKSTOP", {0x02}},
    {"DIOP", {0x07}},       {"ENOP", {0x0F}},     {"FAULTRESET", {0x00, 0x80}}, {"MA", {0x3F}},
    {"HS", {0x1F}},
  };
  for (const SCase& c : cases) {
    for (const bool otherNode : {false, true}) {
      const std::string line = (otherNode ? "3 " : "") + std::string(c.Line);
      SCOPED_TRACE(line);
      auto canopen = std::make_unique<CTestCANopen>(&Drive.Device, &Sys);
      CCommandInterpreter interpreter(&Drive.Device, canopen.get(), &Sys);
      Drive.Prot.ClearLog();
      std::string answer;
      std::string info;
      uint32_t abortCode = 0;
      EXPECT_EQ(interpreter.Execute(line, answer, abortCode, info), eCommandDone) << answer;
      EXPECT_EQ(answer, "OK");
      std::vector<uint32_t> values;
      for (const SFakeRequest& r : Drive.Prot.Writes()) {
        EXPECT_EQ(r.Index, 0x6040);
        EXPECT_EQ(r.Node, otherNode ? 3 : own);
        values.push_back(r.Value);
      }
      EXPECT_EQ(values, otherNode ? std::vector<uint32_t>{c.Writes.back()} : c.Writes);
    }
  }

  // A halt the drive holds stays when the own drive is enabled from the terminal, and the
  // device control knows what the drive has.
  auto canopen = std::make_unique<CTestCANopen>(&Drive.Device, &Sys);
  CCommandInterpreter interpreter(&Drive.Device, canopen.get(), &Sys);
  CDeviceControl* control = canopen->GetCDeviceControl();
  ASSERT_TRUE(control->WriteCommand(0x010F));
  Drive.Prot.ClearLog();
  std::string answer;
  std::string info;
  uint32_t abortCode = 0;
  EXPECT_EQ(interpreter.Execute("SWITCHON", answer, abortCode, info), eCommandDone);
  EXPECT_EQ(WritesTo(0x6040), std::vector<uint32_t>{0x0107});
  EXPECT_EQ(control->GetControlword(), 0x0107);

  // The fault reset's first write refused: no rising edge follows, and the drive's words are told.
  SFakeObj& cw = Drive.Prot.Obj(0x6040, 0);
  cw.RefusedValues = {{0x0107 & 0xFF7F, 0x08000022}};
  Drive.Prot.ClearLog();
  EXPECT_EQ(interpreter.Execute("FAULTRESET", answer, abortCode, info), eCommandFailed);
  EXPECT_EQ(abortCode, 0x08000022u);
  EXPECT_FALSE(answer.empty());
  for (const uint32_t v : WritesTo(0x6040))
    EXPECT_EQ(v & 0x80, 0u) << "an edge after a refused first write";
  cw.RefusedValues.clear();
}

}  // namespace
