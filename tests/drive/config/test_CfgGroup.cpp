// The group base: edit cycle, apply with its error record, reload, event routing and the object
// helpers, on a real dictionary and the in-memory drive.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "CCfgGroup.h"
#include "CfgFixture.h"
#include "EObjError.h"

using namespace cfg_test;

namespace {

// A group whose virtual operations log themselves and may throw.
class CLoggingGroup final : public CCfgGroup
{
public:
  CLoggingGroup(IVX* device, ICfgDeviceAccess* access, SCallLog& log) : CCfgGroup(device, access), Log(log) {}
  void UpdateFromDevice() override
  {
    // The call is logged before the throw, so a step that fails still shows up in the expected
    // sequence.
    Log.Calls.push_back("UpdateFromDevice");
    if (Throw)
      Throw();
  }
  void OnDataChanged(int event) override { Log.Calls.push_back("OnDataChanged " + std::to_string(event)); }
  void BeginApply() override
  {
    Log.Calls.push_back("BeginApply");
    if (ThrowOnBegin)
      ThrowOnBegin();
  }
  void BeginEdit() override { Log.Calls.push_back("BeginEdit"); }
  void WriteToDevice() override
  {
    Log.Calls.push_back("WriteToDevice");
    if (Throw)
      Throw();
  }
  void EndApply() override { Log.Calls.push_back("EndApply"); }
  void DiscardChanges() override {}

  // Held by reference, so the log has to outlive the group.
  SCallLog& Log;
  // Called by UpdateFromDevice and by WriteToDevice, so one setting serves the Reload tests as
  // well as the Apply tests. Left empty, neither throws.
  std::function<void()> Throw;
  // Kept apart from Throw so that a test can make the apply fail before WriteToDevice is reached.
  std::function<void()> ThrowOnBegin;
};

// The page's control binder as far as the group drives it.
class CLoggingControls final : public ICfgControls
{
public:
  explicit CLoggingControls(SCallLog& log) : Log(log) {}
  void SetActive(bool active) override { Log.Calls.push_back(active ? "SetActive 1" : "SetActive 0"); }
  void UpdateControls(bool read) override { Log.Calls.push_back(read ? "UpdateControls 1" : "UpdateControls 0"); }
  bool ReadControls() override
  {
    // The result is constant, so the tests steer a refusal through the Refusal text alone.
    Log.Calls.push_back("ReadControls");
    return true;
  }
  void ClearBindings() override { Log.Calls.push_back("ClearBindings"); }
  std::string GetInputRefusal() const override { return Refusal; }
  SCallLog& Log;
  std::string Refusal;  // a control holding refused input
};

// Logs the event by its number into the same list as the virtual calls, so a test can compare the
// order of notifications and calls in one sequence.
void RecordModified(void* context, eNotify event)
{
  // The context must be the SCallLog pointer given to Register, since the cast from void* checks
  // nothing.
  auto* log = static_cast<SCallLog*>(context);
  log->Calls.push_back("event " + std::to_string(event));
}

// Group, controls and callback share one log. Tests that make calls before the step under test
// clear it first, because they compare the whole list.
class CfgGroup : public CCfgFixture
{
protected:
  void SetUp() override
  {
    CCfgFixture::SetUp();
    Group = std::make_unique<CLoggingGroup>(&Controller, &Controller, Log);
    Group->Register(&RecordModified, &Log);
    Group->GetBinder().SetControls(&Controls);
  }
  void TearDown() override
  {
    // A group takes its observer off the controller when it is destroyed, so it has to go while
    // the controller is still usable, before the base TearDown.
    Group.reset();
    CCfgFixture::TearDown();
  }

  // Declared first because Controls binds to it in its initializer. Members are destroyed in
  // reverse order, so the log also outlives both of its users.
  SCallLog Log;
  CLoggingControls Controls{Log};
  std::unique_ptr<CLoggingGroup> Group;
};

}  // namespace

// Opening deactivates the controls, fills them and activates them again, in that order.
TEST_F(CfgGroup, OpenStartsAnEditCycleAndCloseDropsTheBindings)
{
  // Set beforehand, so the check below shows that Open clears the flag and not merely that it
  // started out false.
  Controller.ConfigModified = true;
  Group->Open();
  EXPECT_FALSE(Controller.ConfigModified);
  // The controller's own 31 reaches the group's handler too.
  EXPECT_EQ(Log.Calls, (std::vector<std::string>{"BeginEdit", "OnDataChanged 31", "event 31", "SetActive 0",
                                                 "UpdateControls 1", "SetActive 1"}));
  Log.Calls.clear();
  Group->Close();
  EXPECT_EQ(Log.Calls, std::vector<std::string>{"ClearBindings"});
}

TEST_F(CfgGroup, ApplyWritesTheBoundObjectsAndClearsAnOldError)
{
  Device.Online = true;
  // Differs from the pending 250, so the value found afterwards can only come from the write.
  Prot.Obj(0x2341, 0).Value = 1;
  SObjEntry* entry = Group->GetBinder().BindObjectAt(0x2341, 0, 3);
  entry->NewValue = 250;
  entry->NewValueText = "250";
  // The record starts with ApplyAllowed false, and the apply runs all the same: Apply does not
  // consult the flag, it resets it.
  Group->SetError({"old", false});
  // SetError sends event 34 itself, which would otherwise head the sequence expected below.
  Log.Calls.clear();

  EXPECT_TRUE(Group->Apply());
  EXPECT_EQ(Prot.Obj(0x2341, 0).Value, 250u);
  EXPECT_EQ(Group->GetError().Text, "");
  EXPECT_TRUE(Group->GetError().ApplyAllowed);
  EXPECT_FALSE(Controller.ConfigModified);
  // The group's own writes come before the controls are read. The error notification, 34, is sent
  // last, when the apply has ended and the record is up to date.
  EXPECT_EQ(Log.Calls, (std::vector<std::string>{"BeginApply", "WriteToDevice", "ReadControls", "EndApply",
                                                 "OnDataChanged 31", "event 34"}));
}

TEST_F(CfgGroup, ApplyFailuresGoIntoTheErrorRecord)
{
  Device.Online = true;
  SObjEntry* voltage = Dictn->FindObject(0x2341, 0);
  // An empty Text means that the dictionary supplies the expected message. The other two rows give
  // it literally: the what() of a standard exception, and a fixed text for a thrown value of any
  // other type.
  const struct {
    const char* Name;
    std::function<void()> Throw;
    std::string Text;
  } cases[] = {
    {"object error", [voltage] { throw ESetObjError(voltage, eObjErrorNoAnswer, 0); }, ""},
    {"runtime error", [] { throw std::runtime_error("Motor fehlt"); }, "Motor fehlt"},
    {"anything else", [] { throw 42; }, "Unerwarteter Fehler!"},
  };
  for (const auto& c : cases) {
    Group->Throw = c.Throw;
    // Reset in each round, so that the true expected below comes from this failure and not from
    // the previous one.
    Controller.ConfigModified = false;
    Log.Calls.clear();
    EXPECT_FALSE(Group->Apply()) << c.Name;
    // Neither the controls nor the bound objects are touched after the failure.
    EXPECT_EQ(Log.Calls, (std::vector<std::string>{"BeginApply", "WriteToDevice", "EndApply", "OnDataChanged 31",
                                                   "event 34"}))
      << c.Name;
    EXPECT_TRUE(Controller.ConfigModified) << c.Name;
    const std::string expected =
      c.Text.empty() ? Dictn->GetErrorText(ESetObjError(voltage, eObjErrorNoAnswer, 0)) : c.Text;
    EXPECT_EQ(Group->GetError().Text, expected) << c.Name;
    // Guards the comparison above, which two empty texts would pass without any message for the
    // user.
    EXPECT_FALSE(expected.empty());
    // A failed write leaves the apply allowed, so the user can simply try again.
    EXPECT_TRUE(Group->GetError().ApplyAllowed) << c.Name;
  }
}

// Switching the power stage off is part of the apply: when it fails nothing is written, and
// EndApply still runs.
TEST_F(CfgGroup, AFailedBeginApplyEndsTheApply)
{
  Device.Online = true;
  Group->ThrowOnBegin = [] { throw std::runtime_error("Endstufe bleibt an"); };
  Log.Calls.clear();
  EXPECT_FALSE(Group->Apply());
  // BeginApply is in the list because it logs before it throws. WriteToDevice and ReadControls are
  // not reached.
  EXPECT_EQ(Log.Calls, (std::vector<std::string>{"BeginApply", "EndApply", "OnDataChanged 31", "event 34"}));
  EXPECT_EQ(Group->GetError().Text, "Endstufe bleibt an");
  EXPECT_TRUE(Controller.ConfigModified);
}

// Apply asks the controls for a refusal before it calls BeginApply, and any text ends it there,
// even though a valid value is pending for the bound object.
TEST_F(CfgGroup, InputAControlRefusesEndsTheApplyBeforeAnythingIsSwitchedOrWritten)
{
  Device.Online = true;
  Prot.Obj(0x2341, 0).Value = 1;
  SObjEntry* entry = Group->GetBinder().BindObjectAt(0x2341, 0, 3);
  entry->NewValue = 250;
  entry->NewValueText = "250";
  Controls.Refusal = "\"Voltage (0x2341.00)\": not a number.";
  // Set beforehand: a refused apply must leave the flag standing, because the changes are still
  // not in the drive.
  Controller.ConfigModified = true;
  Log.Calls.clear();

  EXPECT_FALSE(Group->Apply());
  EXPECT_EQ(Group->GetError().Text, Controls.Refusal);
  EXPECT_TRUE(Group->GetError().ApplyAllowed) << "corrected, the input may be applied";
  EXPECT_TRUE(Controller.ConfigModified);
  EXPECT_EQ(Prot.Obj(0x2341, 0).Value, 1u);
  EXPECT_TRUE(Group->GetWrittenObjects().empty());
  // Neither the power stage step nor the group's own writes ran.
  EXPECT_EQ(Log.Calls, (std::vector<std::string>{"OnDataChanged 31", "event 34"}));
}

TEST_F(CfgGroup, AWriteTheDriveRefusesFailsTheApply)
{
  Device.Online = true;
  Prot.Obj(0x2341, 0).WriteAbort = 0x06090030;
  SObjEntry* entry = Group->GetBinder().BindObjectAt(0x2341, 0, 3);
  entry->NewValue = 9;
  entry->NewValueText = "9";
  EXPECT_FALSE(Group->Apply());
  // Only the object's index is looked for, so the wording of the message may change without
  // breaking the test.
  EXPECT_NE(Group->GetError().Text.find("0x2341"), std::string::npos) << Group->GetError().Text;
  EXPECT_TRUE(Controller.ConfigModified);
}

// A new description (the object browser's import, a firmware update) replaces every dictionary
// entry: the group's bound objects are looked up again, so the next apply writes the new
// entries and never touches the old ones.
TEST_F(CfgGroup, BoundObjectsFollowANewDescription)
{
  Device.Online = true;
  // The returned pointer is not kept, because loading the description below replaces the entry it
  // refers to.
  Group->GetBinder().BindObjectAt(0x2341, 0, 3);
  SObjEntry* made = Group->GetBinder().BindObjectAt(0x2399, 1, 7);  // not described: the binder's own
  ASSERT_TRUE(Dictn->LoadDescription(Dir.WriteXdd("drive.xdd", DriveObjects())));
  SObjEntry* fresh = Dictn->FindObject(0x2341, 0);
  ASSERT_NE(fresh, nullptr);
  // The pending value goes into the new entry without binding it again, so it can reach the drive
  // only if the binder has looked the object up anew.
  fresh->NewValue = 77;
  fresh->NewValueText = "77";
  EXPECT_TRUE(Group->Apply()) << Group->GetError().Text;
  EXPECT_EQ(Prot.Obj(0x2341, 0).Value, 77u);
  // The order of binding survives the reload, and the binder's own entry keeps its address.
  EXPECT_EQ(Group->GetBinder().GetWriteList(), (std::vector<SObjEntry*>{fresh, made}));
  // Bound after the new description too.
  SObjEntry* later = Group->GetBinder().BindObjectAt(0x6081, 0, 7);
  EXPECT_EQ(later, Dictn->FindObject(0x6081, 0));
  EXPECT_EQ(Group->GetBinder().GetWriteList().size(), 3u);
}

TEST_F(CfgGroup, ErrorRecordEvents)
{
  EXPECT_EQ(Group->GetError().Text, "");
  EXPECT_FALSE(Group->GetError().ApplyAllowed);
  // Clearing a record that holds no text does nothing: no event is sent and ApplyAllowed stays
  // false.
  Group->ClearError();
  EXPECT_TRUE(Log.Calls.empty());
  EXPECT_FALSE(Group->GetError().ApplyAllowed);

  Group->SetError({"Min > Max", false});
  // An unchanged record is notified as well, hence two events below for the same content.
  Group->SetError(Group->GetError());
  EXPECT_EQ(Log.Calls, (std::vector<std::string>{"event 34", "event 34"}));
  Group->ClearError();
  EXPECT_EQ(Group->GetError().Text, "");
  EXPECT_TRUE(Group->GetError().ApplyAllowed);
  EXPECT_EQ(Log.Calls.size(), 3u);
}

// A refresh reaches the registered callback first and the group's handler second. A modification,
// 31, takes the opposite order, and the 30 that follows it goes to the handler alone.
TEST_F(CfgGroup, EventRouting)
{
  Controller.NotifyRefresh();
  EXPECT_EQ(Log.Calls, (std::vector<std::string>{"event 35", "OnDataChanged 35"}));
  Log.Calls.clear();
  // A data node change while no page is open still marks the configuration modified.
  Group->GetBinder().Notify(eNotifySettingsChanged);
  EXPECT_TRUE(Controller.ConfigModified);
  EXPECT_EQ(Log.Calls, (std::vector<std::string>{"OnDataChanged 31", "event 31", "OnDataChanged 30"}));
}

TEST_F(CfgGroup, DestroyedGroupsLeaveNoCallbackBehind)
{
  // The fixture's own group is already registered, so the test compares differences and not
  // absolute counts.
  const size_t before = Controller.ObserverCount();
  {
    CTestDrive drive(&Controller, &Controller);
    CTestSystem system(&Controller, &Controller);
    CTestOptional optional(&Controller, &Controller);
    // Each of the three groups adds exactly one observer, and leaving the block destroys them.
    EXPECT_EQ(Controller.ObserverCount(), before + 3);
  }
  EXPECT_EQ(Controller.ObserverCount(), before);
}

// Unlike Apply, which turns every exception into an error record, Reload catches object errors
// only and lets others through to the caller.
TEST_F(CfgGroup, ReloadReportsObjectErrorsOnly)
{
  EXPECT_TRUE(Group->Reload());
  Group->Throw = [] { throw EGetObjError(nullptr, eObjErrorNoAnswer, 0); };
  EXPECT_FALSE(Group->Reload());
  Group->Throw = [] { throw std::runtime_error("other"); };
  EXPECT_THROW(Group->Reload(), std::runtime_error);
}

TEST_F(CfgGroup, ObjectReadsOnlineAndOffline)
{
  const SObjRef missing{0x2500, 3, 7, 0, 100};
  Prot.Obj(0x2500, 3).Value = 77;
  Device.Online = false;
  Prot.ClearLog();
  // Offline the result is 0 although the drive holds 77, and no request is sent. The dictionary
  // has an entry for the object afterwards all the same.
  EXPECT_EQ(Group->ReadObjectValue(missing), 0);
  ASSERT_NE(Dictn->FindObject(0x2500, 3), nullptr);
  EXPECT_TRUE(Prot.Requests().empty());

  Device.Online = true;
  EXPECT_EQ(Group->ReadObjectValue(missing), 77);
  // The value read a moment ago is not used as a fallback: without an answer the read throws.
  Prot.Obj(0x2500, 3).Silent = true;
  EXPECT_THROW(Group->ReadObjectValue(missing), EGetObjError);
}

TEST_F(CfgGroup, ParameterInfoAndConnectorNames)
{
  // An id without a table entry gives an empty range, a scale of 1 and no object, not an error.
  SDriveParameterInfo info = Group->GetParameterInfo(26);
  EXPECT_EQ(info.Minimum, 0);
  EXPECT_EQ(info.Maximum, 0);
  EXPECT_EQ(info.Scale, 1.0);
  EXPECT_EQ(Group->GetParameterObject(26), nullptr);

  // The table allows the whole int32 range, yet the info reports -1000 to 1000, so the narrower
  // limits do not come from the table.
  Controller.Parameters[26] = {0x607D, 1, 4, INT32_MIN, INT32_MAX};
  info = Group->GetParameterInfo(26);
  EXPECT_EQ(info.Minimum, -1000);
  EXPECT_EQ(info.Maximum, 1000);
  EXPECT_EQ(info.Default, -500);
  EXPECT_EQ(info.Scale, 1.0);
  EXPECT_EQ(Group->GetParameterObject(26), Dictn->FindObject(0x607D, 1));

  const std::vector<SConnector> inputs = Controller.GetConnectors(eConnectorDigIn);
  ASSERT_FALSE(inputs.empty());
  EXPECT_EQ(GetConnectorName(inputs.back(), eConnectorDigIn, &Controller), inputs.back().name);
  // A connector that the controller does not list has an empty name.
  EXPECT_EQ(GetConnectorName({5, 99, "", false}, eConnectorDigIn, &Controller), "");
}

TEST_F(CfgGroup, DriveSystemIsSetWhenAMotorIsStored)
{
  EXPECT_FALSE(Group->IsDriveSystemSet());
  SetStoredMotor("2232S024SR", eMotorDc);
  EXPECT_TRUE(Group->IsDriveSystemSet());
}
