// The communication, commutation and set-point pages offscreen over the real VX5 groups on the
// scripted drive: the page shows the working copy, a user's choice reaches the group at once,
// applying the group writes it to the drive, and input out of range never reaches the group.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStackedWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <memory>

#include "CCfgCommParams.h"
#include "CCfgCommutation.h"
#include "CCfgControl.h"
#include "CCfgDriveVX5.h"
#include "CCfgLimitsVX5.h"
#include "CCfgOperationVX5.h"
#include "CCfgOptionalVX5.h"
#include "CDeviceSettings.h"
#include "COperationData.h"
#include "COptionalData.h"
#include "GroupsFixture.h"
#include "HangGuard.h"
#include "HomingDialog.h"
#include "ISys.h"
#include "ObjValue.h"
#include "TFrameBaudrateSelector.h"
#include "TFrameCfgCommParams.h"
#include "TFrameCfgCommutation.h"
#include "TFrameCfgControl.h"
#include "TFrameHoming.h"
#include "TFormAlgProc.h"
#include "TFrameSelConnector.h"
#include "TFrameValueList.h"
#include "TNumberBox.h"

namespace groupstest {
namespace {

// Events of one notifier, in order.
class CEventLog
{
public:
  // Registers with the notifier for exactly the life of the log. The raw this pointer goes in as
  // the context, so a log must not be copied or moved and must be destroyed before the notifier it
  // listens to. The tests keep it as a local, which ends before TearDown deletes the group.
  explicit CEventLog(CNotifier& notifier) : m_notifier(notifier) { notifier.Register(&CEventLog::On, this); }
  ~CEventLog() { m_notifier.Unregister(&CEventLog::On, this); }
  // Static because the notifier takes a plain function with a context pointer. The cast turns that
  // context back into the log that registered itself.
  static void On(void* context, eNotify event) { static_cast<CEventLog*>(context)->Events.push_back(event); }
  // Counts from the moment of registration, not since the last check. A test interested in one
  // step takes the count before it and compares with before + 1.
  int Count(eNotify event) const { return static_cast<int>(std::count(Events.begin(), Events.end(), event)); }
  std::vector<eNotify> Events;

private:
  CNotifier& m_notifier;
};

class Pages : public GroupsOnScriptedDrive
{
protected:
  void SetUp() override
  {
    // The base fixture comes first. The current system object is remembered before SetSys replaces
    // it, so that TearDown can put the same one back.
    GroupsOnScriptedDrive::SetUp();
    Previous = &GetSys();
    SetSys(&Sys);
  }
  void TearDown() override
  {
    // The global system object is restored before the base fixture is taken down, so code running
    // after this test no longer reaches the test's own Sys.
    SetSys(Previous);
    GroupsOnScriptedDrive::TearDown();
  }
  // A choice from the drop-down list: the entry becomes current and is reported as the user's,
  // from the event loop once the pick's handling is over.
  static void Pick(QComboBox* box, int index)
  {
    // Setting the index by code does not emit activated, which Qt keeps for user interaction, so
    // it is emitted by hand. Events posted meanwhile are then delivered, and the caller can check
    // the outcome right after Pick returns. Picking the current index again still emits activated.
    box->setCurrentIndex(index);
    emit box->activated(index);
    QCoreApplication::sendPostedEvents();
  }
  static void PickText(QComboBox* box, const QString& text)
  {
    // findText gives -1 for a text that is not in the list. The assertion then leaves only this
    // helper: the calling test goes on with the selection unchanged and is marked as failed.
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    Pick(box, index);
  }
  static void Type(TNumberBox* box, const char* text)
  {
    box->setFocus();
    // With everything selected, the typed keys replace the old text instead of being added to it.
    // Return then ends the entry, so the caller sees either the stored value or the refusal.
    box->Edit()->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
  }
  // The control Tab moves to: the next one in the chain that takes focus by Tab and can now.
  static QWidget* NextTabStop(QWidget* from)
  {
    // The focus chain is a ring, so the walk ends when it comes back to its start. The policy is
    // tested as a bit mask: StrongFocus contains TabFocus and passes, ClickFocus does not. Widgets
    // with a focus proxy are skipped because another widget takes the focus for them.
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
      if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && !w->focusProxy())
        return w;
    // Reached when no other control in the ring can take the focus by Tab.
    return nullptr;
  }
  static QStringList Texts(const QComboBox* box)
  {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
      out << box->itemText(i);
    return out;
  }
  // The page in a shown window, so focus and keys work as for a user.
  template <class TPage>
  void Show(TPage* page)
  {
    // The page has no parent here and so is a window of its own. It has to be shown and activated
    // before setFocus has any effect, and processing the events lets the first layout and the
    // activation happen before the test continues.
    page->resize(600, 400);
    page->show();
    page->activateWindow();
    QApplication::processEvents();
  }

  ISys* Previous = nullptr;
};

// ---- communication page

class CommPage : public Pages
{
protected:
  void SetUp() override
  {
    // The rates and the variant are set before the controller, the group and the page item are
    // built on the device. The item works on the group and the group on the controller, so they
    // are made in that order.
    Pages::SetUp();
    Device->CanRates = {125000, 250000, 500000, 1000000};
    Device->SerialRates = {9600, 19200, 57600, 115200};
    Device->Row.Variant = true;
    Controller = std::make_unique<CController>(Device.get(), CANopen.get(), &Sys);
    Group = std::make_unique<CCfgOptionalVX5>(Controller.get(), Controller.get());
    Item = std::make_unique<CCfgCommParams>(Group.get());
  }
  void TearDown() override
  {
    // The page was given raw pointers to the group and the item, so it goes first, then the item,
    // then the group. Deleting a null Page is fine for a test that made none.
    delete Page;
    Item.reset();
    Group.reset();
    Pages::TearDown();
  }
  TFrameCfgCommParams* MakePage()
  {
    // Without a parent, the page belongs to the fixture. A second call only overwrites the
    // pointer, so a test that wants a new page deletes the old one first.
    Page = new TFrameCfgCommParams(nullptr, Group.get(), Item.get());
    Show(Page);
    return Page;
  }
  COptionalData& Data() { return Group->GetOptionalData(); }
  bool Bound(uint16_t index, uint8_t sub)
  {
    // Looks through the binder's write list, which holds what an apply may write. The page makes
    // the bindings while it is built, so the answer means something only after MakePage.
    for (const SObjEntry* e : Group->GetBinder().GetWriteList())
      if (e->Index == index && e->SubIndex == sub)
        return true;
    return false;
  }

  std::unique_ptr<CCfgOptionalVX5> Group;
  std::unique_ptr<CCfgCommParams> Item;
  TFrameCfgCommParams* Page = nullptr;
};

TEST_F(CommPage, ShowsTheWorkingCopyWithoutWritingAnything)
{
  Data().SetCanBaudrate(250000, 1);
  Data().SetRs232Baudrate(57600, 2);
  // NMT, USB emergency, USB boot-up off, RS232 asynchronous, RS232 network mode.
  Data().SetInterfaceFlags(true, false, true, false, true, false, true, false, true);
  // The log starts after the values above are stored, so every event in it comes from building the
  // page.
  CEventLog log(Data());
  MakePage();

  EXPECT_TRUE(log.Events.empty()) << "building the page stores nothing";
  // One entry for each CANopen node number, 1 to 127.
  EXPECT_EQ(Page->ComboBoxNodeNr->count(), 127);
  EXPECT_EQ(Page->ComboBoxNodeNr->currentText(), QString::number(kNode));
  ASSERT_NE(Page->GetCanSelector(), nullptr);
  EXPECT_EQ(Page->GetCanSelector()->ComboBoxBaudrate->currentIndex(), 1);
  EXPECT_EQ(Page->GetCanSelector()->ComboBoxBaudrate->count(), 5) << "four rates and AutoBaud";
  ASSERT_NE(Page->GetRs232Selector(), nullptr);
  EXPECT_EQ(Page->GetRs232Selector()->ComboBoxBaudrate->currentIndex(), 2);
  EXPECT_EQ(Page->GetRs232Selector()->ComboBoxBaudrate->count(), 4) << "no AutoBaud on RS232";

  // Ten boxes are checked against nine flags, since the NMT flag is shown in both the CAN and the
  // EtherCAT section.
  const struct {
    QCheckBox* Box;
    bool Checked;
  } boxes[] = {{Page->CheckBoxCAN_NMT, true},        {Page->CheckBoxET_NMT, true},
               {Page->CheckBoxCAN_Async, false},     {Page->CheckBoxUSB_Emcy, true},
               {Page->CheckBoxUSB_Async, false},     {Page->CheckBoxUSB_BootupMsg, true},
               {Page->CheckBoxRS232_Emcy, false},    {Page->CheckBoxRS232_Async, true},
               {Page->CheckBoxRS232_IgnoreCRC, false}, {Page->CheckBoxRS232_NetMode, true}};
  for (const auto& b : boxes)
    EXPECT_EQ(b.Box->isChecked(), b.Checked) << b.Box->objectName().toStdString();

  // The selector sits right after the section caption.
  EXPECT_EQ(Page->StackPanelCAN->layout()->indexOf(Page->GetCanSelector()), 1);
  EXPECT_EQ(Page->StackPanelRS232->layout()->indexOf(Page->GetRs232Selector()), 1);
}

// Each row changes the port and the device, builds a new group and page and checks which sections
// appear. The node number depends on the port type, the CAN and RS232 sections on their rate
// lists, and the EtherCAT section on the variant.
TEST_F(CommPage, SectionsFollowTheDeviceAndPort)
{
  const struct {
    const char* Name;
    int PortType;
    bool CanRates, SerialRates, EtherCAT;
    bool Node, Can, Et, Rs232;
  } cases[] = {
    {"CAN port, all interfaces", 0, true, true, true, true, true, true, true},
    {"network port", 3, true, true, true, false, true, true, true},
    {"no CAN rates", 0, false, true, false, true, false, false, true},
    {"no serial rates", 0, true, false, false, true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Port->Type = c.PortType;
    if (!c.CanRates)
      Device->CanRates.clear();
    if (!c.SerialRates)
      Device->SerialRates.clear();
    Device->Row.Variant = c.EtherCAT;
    // Pages go before their group.
    delete Page;
    Page = nullptr;
    // The item goes before the group it was made from. The new group starts with its own binder,
    // so the checks with Bound further down see only what this row's page has bound.
    Item.reset();
    Group = std::make_unique<CCfgOptionalVX5>(Controller.get(), Controller.get());
    Item = std::make_unique<CCfgCommParams>(Group.get());
    MakePage();
    // isHidden tells whether the section itself was hidden, whatever the state of the window
    // around it, which isVisible would mix in.
    EXPECT_EQ(!Page->StackPanelNodeId->isHidden(), c.Node);
    EXPECT_EQ(!Page->StackPanelCAN->isHidden(), c.Can);
    EXPECT_EQ(!Page->StackPanelET->isHidden(), c.Et);
    EXPECT_EQ(!Page->StackPanelRS232->isHidden(), c.Rs232);
    EXPECT_FALSE(Page->StackPanelUSB->isHidden());
    EXPECT_EQ(Page->GetCanSelector() != nullptr, c.Can);
    // The CAN objects are bound only with their section, the explicit ID only with EtherCAT.
    for (auto [index, sub] : {SKey{0x1005, 0}, SKey{0x1014, 0}, SKey{0x100C, 0}, SKey{0x100D, 0}, SKey{0x1016, 1},
                              SKey{0x1017, 0}})
      EXPECT_EQ(Bound(index, sub), c.Can) << std::hex << index;
    // The EtherCAT object follows its own section and not the CAN one: it is bound in the first
    // two rows and in neither of the last two.
    EXPECT_EQ(Bound(0x2400, 8), c.Et);
    // A row may have cleared these lists, so both are filled again for the next one. Otherwise the
    // row without serial rates would also have no CAN rates left.
    Device->CanRates = {125000, 250000, 500000, 1000000};
    Device->SerialRates = {9600, 19200, 57600, 115200};
  }
}

TEST_F(CommPage, NodeNumberIsStoredAndTheEmergencyIdentifierFollows)
{
  MakePage();
  CEventLog log(Data());
  // The emergency identifier is 0x80 plus the node number, so node 5 gives 0x85, shown with eight
  // hexadecimal digits.
  PickText(Page->ComboBoxNodeNr, "5");
  EXPECT_EQ(Data().GetCommSettings().NodeNumber, 5);
  EXPECT_EQ(Page->EditCobIdEmcy->text(), "0x00000085");
  // Compares the whole list, so a repeated event, an additional one or the other order fails as
  // well.
  EXPECT_EQ(log.Events, (std::vector<eNotify>{eNotifyConfigChanged, eNotifySettingsChanged}));
  // Applying the group would write the identifier that follows the node.
  Group->GetBinder().ReadControls();
  // ReadControls takes what the controls show into the bound objects without an apply. NewValue is
  // the value waiting to be written.
  EXPECT_EQ(Group->GetObject({0x1014, 0, eObjDataTypeUnsigned32, 0, 0xFFFFFFFF})->NewValue, 0x85);
}

// A node number the list does not hold is not shown as another one: the list shows none until
// the user picks one, and nothing is stored meanwhile.
TEST_F(CommPage, ANodeNumberOutsideTheListShowsNoneUntilOneIsPicked)
{
  // The two numbers next to the list's ends: 0 lies just below 1 and 128 just above 127.
  for (int node : {0, 128}) {
    SCOPED_TRACE(node);
    delete Page;
    Page = nullptr;
    Device->Node = node;
    // The pass before has stored node 1 in the working copy. It is set back here, ahead of the
    // log, so that the reset is not counted as an event of the page.
    Data().SetNodeNumber(0);
    CEventLog log(Data());
    MakePage();
    EXPECT_EQ(Page->ComboBoxNodeNr->currentIndex(), -1);
    EXPECT_EQ(Page->ComboBoxNodeNr->currentText(), QString());
    EXPECT_TRUE(log.Events.empty());
    PickText(Page->ComboBoxNodeNr, "1");
    EXPECT_EQ(Data().GetCommSettings().NodeNumber, 1);
  }
}

TEST_F(CommPage, ChangingTheRateOfTheActivePortAsksFirst)
{
  const int present = Link.Prot->GetBaudrate();
  // The first rate is the one the link runs at now, the second is sure to differ from it: 250000
  // when the link runs at 500000, else 500000. AutoBaud follows the two rates and so has index 2.
  Device->CanRates = {present, present == 500000 ? 250000 : 500000};
  Data().SetCanBaudrate(present, 0);
  MakePage();
  QComboBox* rates = Page->GetCanSelector()->ComboBoxBaudrate;

  // The system double answers No to the question and keeps its text, so the test can check both
  // that it was asked and what the refusal leaves behind.
  Sys.Inner.MessageAnswer = false;
  Pick(rates, 1);
  ASSERT_EQ(Sys.Inner.Messages.size(), 1u);
  EXPECT_EQ(Sys.Inner.Messages[0].Text, LoadText(2642));
  // The paragraph break has to arrive as two real line feeds, not as an escape sequence left in
  // the text.
  EXPECT_NE(Sys.Inner.Messages[0].Text.find("\n\n(Verwenden Sie"), std::string::npos);
  EXPECT_EQ(rates->currentIndex(), 0) << "No puts the stored rate back";
  EXPECT_EQ(Data().GetCommSettings().CanBaudrate, present);

  // With Yes the same pick goes through: the question comes a second time, and both the rate and
  // its index are stored.
  Sys.Inner.MessageAnswer = true;
  Pick(rates, 1);
  EXPECT_EQ(Sys.Inner.Messages.size(), 2u);
  EXPECT_EQ(Data().GetCommSettings().CanBaudrateIndex, 1);
  EXPECT_EQ(Data().GetCommSettings().CanBaudrate, Device->CanRates[1]);

  Pick(rates, 2);  // AutoBaud
  EXPECT_EQ(Sys.Inner.Messages.size(), 2u) << "AutoBaud never asks";
  // AutoBaud is stored as rate 0 with the index after the last real rate.
  EXPECT_EQ(Data().GetCommSettings().CanBaudrate, 0);
  EXPECT_EQ(Data().GetCommSettings().CanBaudrateIndex, 2);

  // Through another kind of port nothing is asked.
  Port->Type = 1;
  Pick(rates, 0);
  EXPECT_EQ(Sys.Inner.Messages.size(), 2u);
  EXPECT_EQ(Data().GetCommSettings().CanBaudrateIndex, 0);
}

TEST_F(CommPage, EveryDifferentSerialRateOfTheActivePortAsks)
{
  // The port is now the serial one, so the RS232 list is the one that asks.
  Port->Type = 1;
  MakePage();
  QComboBox* rates = Page->GetRs232Selector()->ComboBoxBaudrate;
  Sys.Inner.MessageAnswer = true;
  // The two picks give two questions: a Yes to 19200 does not cover the later change to 115200.
  Pick(rates, 1);
  Pick(rates, 3);
  EXPECT_EQ(Sys.Inner.Messages.size(), 2u);
  EXPECT_EQ(Data().GetCommSettings().Rs232Baudrate, 115200);
  EXPECT_EQ(Data().GetCommSettings().Rs232BaudrateIndex, 3);
}

TEST_F(CommPage, EachCheckBoxStoresItsFlag)
{
  MakePage();
  // Pairs each box with its field through a pointer to member, so one loop can set a flag and
  // compare all the others. The EtherCAT NMT box is left out because it shares its flag with the
  // CAN one.
  const struct {
    QCheckBox* Box;
    bool SCommSettings::*Flag;
  } cases[] = {{Page->CheckBoxCAN_NMT, &SCommSettings::NmtRequired},
               {Page->CheckBoxCAN_Async, &SCommSettings::CanAsync},
               {Page->CheckBoxUSB_Emcy, &SCommSettings::UsbEmcy},
               {Page->CheckBoxUSB_Async, &SCommSettings::UsbAsync},
               {Page->CheckBoxUSB_BootupMsg, &SCommSettings::UsbBootupOff},
               {Page->CheckBoxRS232_Emcy, &SCommSettings::Rs232Emcy},
               {Page->CheckBoxRS232_Async, &SCommSettings::Rs232Async},
               {Page->CheckBoxRS232_IgnoreCRC, &SCommSettings::Rs232IgnoreCrc},
               {Page->CheckBoxRS232_NetMode, &SCommSettings::Rs232NetMode}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Box->objectName().toStdString());
    // A copy, since the click changes the record behind the reference. Flags set by earlier passes
    // are in it too, so each pass expects those plus its own: after the third click, the first
    // three flags are set.
    const SCommSettings before = Data().GetCommSettings();
    c.Box->click();
    SCommSettings expected = before;
    expected.*c.Flag = true;
    const SCommSettings& after = Data().GetCommSettings();
    EXPECT_TRUE(after.FlagsChanged);
    for (const auto& other : cases)
      EXPECT_EQ(after.*other.Flag, expected.*other.Flag) << other.Box->objectName().toStdString();
  }
}

TEST_F(CommPage, BothNmtBoxesShareOneFlag)
{
  MakePage();
  Page->CheckBoxET_NMT->click();
  EXPECT_TRUE(Data().GetCommSettings().NmtRequired);
  EXPECT_FALSE(Page->CheckBoxCAN_NMT->isChecked()) << "the other box shows it when the page is built again";
  // This box was still unchecked, so the click checks it and stores true again. The flag takes the
  // state of the clicked box and is not simply inverted, which would have cleared it here.
  Page->CheckBoxCAN_NMT->click();
  EXPECT_TRUE(Data().GetCommSettings().NmtRequired);
  // The page reads the flag when it is built, so a new page is needed to see both boxes agree.
  delete Page;
  MakePage();
  EXPECT_TRUE(Page->CheckBoxCAN_NMT->isChecked());
  EXPECT_TRUE(Page->CheckBoxET_NMT->isChecked());
}

TEST_F(CommPage, BoundIdentifiersAreShownOnOpenAndWrittenOnApply)
{
  // The scripted drive keeps the SYNC identifier, so that the test can change it behind the page.
  Drive().OnWrite(0x1005, 0, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
  Drive().Store(0x1005, 0, CScriptedVX5::Bytes(0x80, 4));
  MakePage();
  // Opening the group fills the controls bound to it from the drive, so the page has to exist by
  // then.
  Group->Open();
  // Shown as the description writes identifiers: hexadecimal.
  EXPECT_EQ(Page->EditCobIdSync->text().toStdString(), "0x00000080");
  Page->EditCobIdSync->setFocus();
  Page->EditCobIdSync->selectAll();
  // Decimal input is accepted although the field shows hexadecimal: 129 is 0x81.
  QTest::keyClicks(Page->EditCobIdSync, "129");
  // Taking the focus away ends the edit, as it does when a user moves on to another field.
  Page->CheckBoxUSB_Emcy->setFocus();
  // Forgets the reads and writes so far, so that LastWrite reports only what the apply sends.
  Drive().ClearRequests();
  ASSERT_TRUE(Group->Apply()) << Group->GetError().Text;
  EXPECT_EQ(LastWrite(0x1005, 0), 129);

  // Reloading from the drive shows what the drive holds now.
  Drive().Store(0x1005, 0, CScriptedVX5::Bytes(0x82, 4));
  // The group is closed while its page still exists, and only then is the page replaced. Opening
  // it again reads the drive anew, so the field shows 0x82 and not the 129 typed before.
  Group->Close();
  delete Page;
  MakePage();
  Group->Open();
  EXPECT_EQ(Page->EditCobIdSync->text().toStdString(), "0x00000082");
}

TEST_F(CommPage, AnApplyWhileTheEditStillHoldsRefusedTextWritesNothing)
{
  // The apply comes by shortcut while the focus is still in the edit: the refused text is not
  // read as the drive's value, the group writes nothing (not even its own flags), the apply
  // names the field and why, and the user's text stays to be corrected.
  Drive().OnWrite(0x1005, 0, [](const std::vector<uint8_t>&) { return SSdoReply::Accepted(); });
  Drive().Store(0x1005, 0, CScriptedVX5::Bytes(0x80, 4));
  MakePage();
  Group->Open();
  // Gives the group a change of its own to write. Without it, an empty list of writes would not
  // show that the refused text held back the whole apply.
  Page->CheckBoxUSB_Emcy->click();
  ASSERT_TRUE(Data().GetCommSettings().FlagsChanged);
  QLineEdit* edit = Page->EditCobIdSync;
  edit->setFocus();
  edit->selectAll();
  // This is 2 to the power of 32, one more than the largest value of a 32-bit object, 0xFFFFFFFF.
  QTest::keyClicks(edit, "0x100000000");
  // The edit must still have the focus here, because losing it would end the input before the
  // apply gets to see the refused text.
  ASSERT_TRUE(edit->hasFocus());
  Drive().ClearRequests();
  EXPECT_FALSE(Group->Apply());
  // The dictionary entry is needed to build the expected reason with the same function that words
  // refusals, so the test does not repeat the text.
  const SObjEntry* entry = Dictn()->FindObject(0x1005, 0);
  ASSERT_NE(entry, nullptr);
  const std::string error = Group->GetError().Text;
  EXPECT_NE(error.find("0x1005"), std::string::npos) << error;
  EXPECT_NE(error.find(GetRefusalText(*entry, "0x100000000")), std::string::npos) << error;
  EXPECT_EQ(WrittenKeys(), std::vector<SKey>{});
  EXPECT_EQ(edit->text(), "0x100000000");

  // Corrected, the same apply goes through.
  edit->selectAll();
  QTest::keyClicks(edit, "0x81");
  ASSERT_TRUE(Group->Apply()) << Group->GetError().Text;
  EXPECT_EQ(LastWrite(0x1005, 0), 0x81);
}

TEST_F(CommPage, InvalidIdentifierIsRefusedAndNeverWritten)
{
  // A valid value is on the drive before the group opens, so there is something to fall back to
  // when the input is refused.
  Put(0x100C, 0, 100, 6);
  MakePage();
  Group->Open();
  const QString shown = Page->NumberBoxGuardTime->Text();
  EXPECT_NE(Page->NumberBoxGuardTime->toolTip().toStdString().find("65535"), std::string::npos)
    << "the range is named where the value is typed";
  // 70000 is above 65535, the highest value of the 16-bit guard time. Return ends the entry here,
  // so the box is back at its former text before the apply, and the apply succeeds, unlike one
  // made while refused text is still being edited.
  Type(Page->NumberBoxGuardTime, "70000");
  Page->CheckBoxUSB_Emcy->setFocus();
  Drive().ClearRequests();
  ASSERT_TRUE(Group->Apply()) << Group->GetError().Text;
  // LastWrite gives -1 when the object was not written since ClearRequests.
  EXPECT_EQ(LastWrite(0x100C, 0), -1) << "a value out of range never reaches the drive";
  EXPECT_EQ(Page->NumberBoxGuardTime->Text(), shown);
}

TEST_F(CommPage, TabWalksTheSectionsTopToBottom)
{
  MakePage();
  // The bit-rate boxes are made after the rest of their section but sit right below the caption.
  const std::vector<QWidget*> order = {Page->ComboBoxNodeNr, Page->GetCanSelector()->ComboBoxBaudrate,
                                       Page->CheckBoxCAN_NMT, Page->CheckBoxCAN_Async, Page->EditCobIdSync};
  // Compares each control with the one before it. Qt puts a widget at the end of the focus chain
  // when it is created, so a box made late comes in its visual place only if the order is set
  // explicitly.
  for (size_t i = 1; i < order.size(); ++i)
    EXPECT_EQ(NextTabStop(order[i - 1]), order[i]) << i;
  // The same for the second bit-rate box: Tab goes to it from the NMT box of the EtherCAT section.
  EXPECT_EQ(NextTabStop(Page->CheckBoxET_NMT), Page->GetRs232Selector()->ComboBoxBaudrate);
}

// ---- commutation page

class CommutationPage : public Pages
{
protected:
  void SetUp() override
  {
    Pages::SetUp();
    Controller = std::make_unique<CController>(Device.get(), CANopen.get(), &Sys);
    Group = std::make_unique<CCfgDriveVX5>(Controller.get(), Controller.get());
    Item = std::make_unique<CCfgCommutation>(Group.get());
    // The drive system is set before the page is built, so every test starts with Hall sensors and
    // no encoder, where block commutation is the only type.
    SetDrive(eMotorBrushless, eSensorDigital, eEncoderNone);
    Page = new TFrameCfgCommutation(nullptr, Group.get(), Item.get());
    Show(Page);
  }
  void TearDown() override
  {
    delete Page;
    Item.reset();
    Group.reset();
    Pages::TearDown();
  }
  CDriveData& Data() { return Group->GetDriveData(); }
  // Sensor and encoder first, the motor last: the page follows every one of them.
  void SetDrive(int motorType, int sensorType, int encoderType)
  {
    // Sensor, encoder and motor are each read, changed in a few fields and stored whole, which
    // keeps the fields not named here.
    SSensor sensor = Data().GetSensor();
    sensor.Type = sensorType;
    Data().SetSensor(sensor);
    SEncoder encoder = Data().GetEncoder();
    encoder.Type = encoderType;
    // The connector goes with the encoder: type 0 when there is none, another type when there is
    // one.
    encoder.Connector.type = encoderType == eEncoderNone ? 0 : 3;
    Data().SetEncoder(encoder);
    SMotor motor = Data().GetMotor();
    motor.Name = "M";
    motor.Data.Type = motorType;
    // Storing the motor comes last because the page reacts to each change: by now it can judge the
    // new motor with the new sensor and encoder, and the type it leaves stored fits all three.
    Data().SetMotor(motor);
  }

  std::unique_ptr<CCfgDriveVX5> Group;
  std::unique_ptr<CCfgCommutation> Item;
  TFrameCfgCommutation* Page = nullptr;
};

TEST_F(CommutationPage, MotorAndSensorChangesResetTheType)
{
  // A single allowed type is shown in a disabled list, since there is nothing to choose. With no
  // allowed type the page hides and the stored type becomes none.
  const struct {
    const char* Name;
    int Motor, Sensor, Encoder;
    QStringList Types;
    bool Enabled, Visible;
    int Stored;
  } cases[] = {
    {"Hall sensors only", eMotorBrushless, eSensorDigital, eEncoderNone, {"Block"}, false, true, eCommutationBlock},
    {"Hall sensors and encoder", eMotorBrushless, eSensorDigital, eEncoderIncremental, {"Sinus", "Block"}, true, true,
     eCommutationSine},
    {"DC motor", eMotorDc, eSensorDigital, eEncoderIncremental, {}, false, false, eCommutationNone},
    {"nothing to commutate with", eMotorBrushless, eSensorNone, eEncoderNone, {}, false, false, eCommutationNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A type chosen before is replaced even when it is still allowed.
    Data().SetCommutation(eCommutationBlock);
    SetDrive(c.Motor, c.Sensor, c.Encoder);
    EXPECT_EQ(!Page->isHidden(), c.Visible);
    // A hidden page keeps whatever list it had.
    if (c.Visible) {
      EXPECT_EQ(Texts(Page->ComboBoxCommutationType), c.Types);
      EXPECT_EQ(Page->ComboBoxCommutationType->isEnabled(), c.Enabled);
    }
    // Checked for hidden pages too: the data has to follow even when the list is not shown.
    EXPECT_EQ(Data().GetCommutation(), c.Stored);
  }
}

TEST_F(CommutationPage, PickIsStoredOnceAndRefreshReloads)
{
  SetDrive(eMotorBrushless, eSensorDigital, eEncoderIncremental);
  CEventLog log(Data());
  // Index 1 is block, since the list reads sine, block with an encoder present.
  Pick(Page->ComboBoxCommutationType, 1);
  EXPECT_EQ(Data().GetCommutation(), eCommutationBlock);
  EXPECT_EQ(log.Count(eNotifySettingsChanged), 1) << "the page's own write does not loop";
  // Picking the entry already selected writes nothing.
  Page->ComboBoxCommutationType->activated(1);
  EXPECT_EQ(log.Count(eNotifySettingsChanged), 1);

  Data().SetCommutation(eCommutationSine);
  Page->Refresh();
  EXPECT_EQ(Page->ComboBoxCommutationType->currentText(), "Sinus");

  // A stored type the drive system does not allow shows the first allowed one, and the data
  // takes it: page and data agree, and the group sees a change to apply.
  SetDrive(eMotorBrushless, eSensorDigital, eEncoderNone);
  Data().SetCommutation(eCommutationSine);
  // Taken after the type was stored by the test, so the count that follows holds only what Refresh
  // writes.
  const int before = log.Count(eNotifySettingsChanged);
  Page->Refresh();
  EXPECT_EQ(Page->ComboBoxCommutationType->currentText(), "Block");
  EXPECT_EQ(Data().GetCommutation(), eCommutationBlock);
  EXPECT_EQ(log.Count(eNotifySettingsChanged), before + 1);
  // An allowed type stays as it is, and nothing is written again.
  Page->Refresh();
  EXPECT_EQ(log.Count(eNotifySettingsChanged), before + 1);
}

TEST_F(CommutationPage, RefreshHidesThePageOfADcMotor)
{
  SMotor motor = Data().GetMotor();
  motor.Data.Type = eMotorDc;
  // Straight into the record, as a reload from the drive would leave it, without the event.
  Group->GetDriveData().SetMotor(motor);
  // Makes the page visible whatever storing the motor has done, so it can only be Refresh that
  // hides it.
  Page->show();
  Page->Refresh();
  EXPECT_TRUE(Page->isHidden());
}

// ---- set-point page

class ControlPage : public Pages
{
protected:
  void SetUp() override
  {
    Pages::SetUp();
    Controller = std::make_unique<CController>(Device.get(), CANopen.get(), &Sys);
    // No page is made here. Each test first stores the set-point record it wants to open on and
    // then calls MakePage, so it also covers how the page handles stored values.
    Group = std::make_unique<CCfgOperationVX5>(Controller.get(), Controller.get());
    Item = std::make_unique<CCfgControl>(Group.get());
  }
  void TearDown() override
  {
    delete Page;
    Item.reset();
    Group.reset();
    Pages::TearDown();
  }
  void MakePage()
  {
    Page = new TFrameCfgControl(nullptr, Group.get(), Item.get());
    Show(Page);
  }
  void Store(int controlValue, int source, int profile, SConnector connector = {})
  {
    // Changes four fields of the stored record and keeps the others. Without a connector argument
    // the stored connector is replaced by an empty one.
    SControl control = Data().GetControl();
    control.ControlValue = controlValue;
    control.SetpointSource = source;
    control.ProfileSource = profile;
    control.SetpointConnector = connector;
    Data().SetControl(control);
  }
  COperationData& Data() { return Group->GetOperationData(); }
  // Asks for the panel's own state, so a panel on a card that is not in front still counts as
  // shown if it was not hidden itself.
  bool Shown(QWidget* w) { return !w->isHidden(); }

  std::unique_ptr<CCfgOperationVX5> Group;
  std::unique_ptr<CCfgControl> Item;
  TFrameCfgControl* Page = nullptr;
};

TEST_F(ControlPage, TorqueOffersCommunicationAndMasterOnly)
{
  // Starts from position control with the drive's own profile, the opposite of what torque allows,
  // so every check after the pick shows a real change.
  Store(1, kSetpointCommunication, 1);
  MakePage();
  EXPECT_EQ(Texts(Page->ComboBoxSignal),
            (QStringList{"Kommunikation", "Analoges Signal", "PWM-Signal", "Quadratursignal", "Puls/Dir-Signal"}));
  EXPECT_TRUE(Shown(Page->StackPanelProfileSource));
  EXPECT_FALSE(Shown(Page->StackPanelInterpolationRate));

  PickText(Page->ComboBoxControlValue, "Drehmoment");
  // Torque drops the quadrature and the pulse and direction inputs, leaving three of the five
  // sources.
  EXPECT_EQ(Texts(Page->ComboBoxSignal), (QStringList{"Kommunikation", "Analoges Signal", "PWM-Signal"}));
  const SControl& control = Data().GetControl();
  EXPECT_EQ(control.ControlValue, 3);
  EXPECT_EQ(control.SetpointSource, kSetpointCommunication);
  EXPECT_EQ(control.ProfileSource, 2) << "Master is the only choice";
  EXPECT_FALSE(Shown(Page->StackPanelProfileSource));
  EXPECT_TRUE(Shown(Page->StackPanelInterpolationRate));
  EXPECT_FALSE(Shown(Page->StackPanelProfileParams)) << "hidden while the choice is hidden";
  EXPECT_EQ(Page->CardPanelOptions->currentWidget(), Page->CardCommunicationOptions);
}

TEST_F(ControlPage, ChangingTheControlledVariableResetsTheSource)
{
  // Opens on an analog input with profile source 0, a value that neither choice of the list stands
  // for: the drive is 1 and the master is 2.
  Store(1, eConnectorAnalog, 0, {7, 1, "", true});
  MakePage();
  EXPECT_EQ(Page->CardPanelOptions->currentWidget(), Page->CardSignalOptions);
  PickText(Page->ComboBoxControlValue, "Geschwindigkeit");
  EXPECT_EQ(Data().GetControl().SetpointSource, kSetpointCommunication) << "even though analog is still offered";
  EXPECT_EQ(Data().GetControl().ProfileSource, 1) << "a stored profile source 0 becomes Antrieb";
  EXPECT_TRUE(Shown(Page->StackPanelProfileSource));
  EXPECT_EQ(Page->ComboBoxProfileSource->currentText(), "Antrieb");
}

TEST_F(ControlPage, SignalInputsShowTheirScaling)
{
  Store(2, kSetpointCommunication, 1);
  MakePage();
  // What each input needs: analog and PWM have an offset, quadrature and pulse and direction have
  // a resolution, and only analog has limits. The gain and the connector go with all four.
  const struct {
    const char* Source;
    int Function;
    bool Resolution, Offset, Limits;
  } cases[] = {
    {"Analoges Signal", eConnectorAnalog, false, true, true},
    {"PWM-Signal", eConnectorPwm, false, true, false},
    {"Quadratursignal", eConnectorQuadrature, true, false, false},
    {"Puls/Dir-Signal", eConnectorPulseDirection, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Source);
    PickText(Page->ComboBoxSignal, c.Source);
    EXPECT_EQ(Data().GetControl().SetpointSource, c.Function);
    EXPECT_EQ(Page->CardPanelOptions->currentWidget(), Page->CardSignalOptions);
    EXPECT_TRUE(Shown(Page->GetConnectorFrame()));
    EXPECT_TRUE(Shown(Page->StackPanelGain));
    // Since the rows run on one page, each pick must also hide what the input before it has shown:
    // the resolution appears at the third row, where the offset goes.
    EXPECT_EQ(Shown(Page->StackPanelEncRes), c.Resolution);
    EXPECT_EQ(Shown(Page->StackPanelOffset), c.Offset);
    EXPECT_EQ(Shown(Page->StackPanelMin), c.Limits);
    EXPECT_EQ(Shown(Page->StackPanelMax), c.Limits);
    // The connector stored is one the input offers, the one the frame shows.
    const std::vector<SConnector> offered = Controller->GetConnectors(c.Function);
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(Data().GetControl().SetpointConnector, Page->GetConnectorFrame()->GetConnector());
    EXPECT_NE(std::find(offered.begin(), offered.end(), Data().GetControl().SetpointConnector), offered.end());
    // The card is as high as what it shows.
    EXPECT_EQ(Page->CardPanelOptions->height(), Page->CardSignalOptions->sizeHint().height());
  }
  PickText(Page->ComboBoxSignal, "Kommunikation");
  EXPECT_EQ(Page->CardPanelOptions->currentWidget(), Page->CardCommunicationOptions);
}

// Every row the page shows is whole: a caption with its controls beside each other takes the
// height of the controls, on both cards.
TEST_F(ControlPage, EveryShownRowIsWhole)
{
  // Waits until the page has settled and then checks its controls. A failed assertion in here
  // leaves only the lambda, so the remaining cards are still checked.
  const auto expectWhole = [this](const char* card) {
    // Shown, and laid out: the page follows its content's height after a short pause.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Page->window(), ks::test::kHangGuardMs)) << card;
    EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        // The height follows after a delay, so events are processed until no update is pending.
        // The limit turns an update that does not come into a failure instead of an endless wait.
        QApplication::processEvents();
        return !Page->IsHeightUpdatePending();
      },
      ks::test::kHangGuardMs));
    QApplication::processEvents();
    EXPECT_EQ(Page->height(), Page->sizeHint().height()) << card;
    for (QWidget* w : Page->findChildren<QWidget*>()) {
      if (!w->isVisible() || (!qobject_cast<QComboBox*>(w) && !qobject_cast<TNumberBox*>(w) && !qobject_cast<QLabel*>(w)))
        continue;
      // The text property tells labels apart in a failure message. A widget without such a
      // property gives an empty string.
      const std::string name = w->objectName().toStdString() + " " + w->property("text").toString().toStdString();
      // Two ways of being cut off: a row squeezed below its minimum height fails here, and a
      // control clipped by a panel around it has a visible region smaller than its own rectangle
      // and fails in the next check.
      EXPECT_GE(w->height(), w->minimumSizeHint().height()) << card << ": " << name;
      EXPECT_EQ(w->visibleRegion().boundingRect(), w->rect()) << card << ": " << name;
    }
  };
  Store(2, kSetpointCommunication, 2);  // drive or master: the choice and the interpolation rate
  MakePage();
  ASSERT_TRUE(Shown(Page->StackPanelProfileSource));
  ASSERT_TRUE(Shown(Page->StackPanelInterpolationRate));
  expectWhole("communication");
  // Analog shows offset and limits, quadrature the resolution instead, so between them the two
  // picks lay out every kind of row on the signal card.
  PickText(Page->ComboBoxSignal, "Analoges Signal");
  expectWhole("analog signal");
  PickText(Page->ComboBoxSignal, "Quadratursignal");
  expectWhole("quadrature signal");
}

TEST_F(ControlPage, AnOfferedConnectorIsKeptAndAnotherReplaced)
{
  const std::vector<SConnector> analog = Controller->GetConnectors(eConnectorAnalog);
  // Two connectors are needed: the second one is stored, and keeping it can be told apart from
  // falling back to the first.
  ASSERT_GE(analog.size(), 2u);
  Store(2, eConnectorAnalog, 1, analog[1]);
  CEventLog log(Data());
  MakePage();
  EXPECT_EQ(Page->GetConnectorFrame()->GetConnector(), analog[1]);
  EXPECT_EQ(log.Count(eNotifyConfigChanged), 0) << "a connector still offered is not written again";

  // A connector the input does not have (a second analog input's number beyond the list).
  delete Page;
  Page = nullptr;
  // The type is right but number 99 is not offered, so the page has to compare the whole
  // connector, and the first one offered takes its place.
  Store(2, eConnectorAnalog, 1, {analog[0].type, 99, "", true});
  MakePage();
  EXPECT_EQ(Data().GetControl().SetpointConnector, analog[0]);
  EXPECT_EQ(Page->GetConnectorFrame()->GetConnector(), analog[0]);
}

TEST_F(ControlPage, TabReachesTheConnectorBeforeTheScaling)
{
  Store(2, eConnectorAnalog, 1, Controller->GetConnectors(eConnectorAnalog).front());
  MakePage();
  // The scaling fields come after the connector in the Tab order, and controls on hidden panels
  // are passed over.
  EXPECT_EQ(NextTabStop(Page->ComboBoxSignal), Page->GetConnectorFrame()->ComboBoxConnector);
}

TEST_F(ControlPage, GainHalvesAreWrittenWithTheStoredOtherHalf)
{
  Store(2, eConnectorAnalog, 1, Controller->GetConnectors(eConnectorAnalog).front());
  // Both halves start with values of their own, 3 and 2, so a write of one half that lost or reset
  // the other would be noticed.
  SSignalScaling scaling = Data().GetSignalScaling();
  scaling.GainNumerator = 3;
  scaling.GainDenominator = 2;
  Data().SetSignalScaling(scaling);
  MakePage();
  EXPECT_EQ(Page->NumberBoxGainNum->Text(), "3");
  Type(Page->NumberBoxGainNum, "-7");
  EXPECT_EQ(Data().GetSignalScaling().GainNumerator, -7);
  EXPECT_EQ(Data().GetSignalScaling().GainDenominator, 2);
  Type(Page->NumberBoxGainDen, "5");
  EXPECT_EQ(Data().GetSignalScaling().GainNumerator, -7);
  EXPECT_EQ(Data().GetSignalScaling().GainDenominator, 5);
  // A 32-bit object packs two 16-bit halves.
  Type(Page->NumberBoxGainNum, "40000");
  EXPECT_EQ(Data().GetSignalScaling().GainNumerator, -7) << "out of range is refused";
  EXPECT_NE(Page->NumberBoxGainNum->toolTip().toStdString().find("32767"), std::string::npos);

  Type(Page->NumberBoxOffset, "12");
  Type(Page->NumberBoxLowerLimit, "-500");
  Type(Page->NumberBoxUpperLimit, "600");
  EXPECT_EQ(Data().GetSignalScaling().Offset, 12);
  EXPECT_EQ(Data().GetSignalScaling().LowerLimit, -500);
  EXPECT_EQ(Data().GetSignalScaling().UpperLimit, 600);

  Group->Open();
  // Only the writes of the apply count from here on.
  Drive().ClearRequests();
  ASSERT_TRUE(Group->Apply()) << Group->GetError().Text;
  // Analog input 1 keeps its gain in 0x2313 sub 1.
  EXPECT_EQ(LastWrite(0x2313, 1), ((-7 & 0xFFFF) << 16) | 5);
}

TEST_F(ControlPage, ResolutionOutOfRangeNeverReachesTheGroup)
{
  Store(2, eConnectorQuadrature, 1, Controller->GetConnectors(eConnectorQuadrature).front());
  MakePage();
  ASSERT_TRUE(Shown(Page->StackPanelEncRes));
  Type(Page->NumberBoxEncRes, "2048");
  EXPECT_EQ(Data().GetSignalScaling().Resolution, 2048);
  // The range is the one of the drive's object behind the resolution.
  const SObjEntry* entry = Group->GetParameterObject(eParamEncoderResolution);
  ASSERT_NE(entry, nullptr);
  // One above the entry's own limit, so the test follows the object dictionary and needs no number
  // of its own.
  const std::string beyond = std::to_string(entry->HighLimit + 1);
  Type(Page->NumberBoxEncRes, beyond.c_str());
  // The refused input leaves the 2048 accepted before, and the tooltip names the limit it went
  // over.
  EXPECT_EQ(Data().GetSignalScaling().Resolution, 2048);
  EXPECT_NE(Page->NumberBoxEncRes->toolTip().toStdString().find(std::to_string(entry->HighLimit)), std::string::npos);
}

TEST_F(ControlPage, MasterShowsTheInterpolationRateAndRecommendedParameters)
{
  Store(2, kSetpointCommunication, 1);
  MakePage();
  EXPECT_FALSE(Shown(Page->StackPanelInterpolationRate));
  EXPECT_FALSE(Shown(Page->StackPanelProfileParams));
  // The master as profile source brings in both the interpolation rate and the recommended
  // parameters, and going back to the drive has to hide both again.
  PickText(Page->ComboBoxProfileSource, "Master");
  EXPECT_EQ(Data().GetControl().ProfileSource, 2);
  EXPECT_TRUE(Shown(Page->StackPanelInterpolationRate));
  const bool rows = !Item->GetRecommendedProfileParams().empty();
  EXPECT_TRUE(rows) << "the scripted drive answers the profile objects";
  EXPECT_EQ(Shown(Page->StackPanelProfileParams), rows);
  // The list holds four values once the drive has answered for them.
  EXPECT_EQ(Page->GetValueList()->GetValues().size(), 4u);
  PickText(Page->ComboBoxProfileSource, "Antrieb");
  EXPECT_FALSE(Shown(Page->StackPanelInterpolationRate));
  EXPECT_FALSE(Shown(Page->StackPanelProfileParams));
}

TEST_F(ControlPage, RecommendedParametersTheDriveRefusesAreLeftOut)
{
  // The refusal is set up before the page exists, so it is in force when the choice of master asks
  // for the parameters. One refused object is enough to leave out the whole panel, not just its
  // own row.
  Drive().OnRead(0x6084, 0, [] { return SSdoReply::Refused(0x06020000); });
  Store(2, kSetpointCommunication, 1);
  MakePage();
  PickText(Page->ComboBoxProfileSource, "Master");
  EXPECT_EQ(Data().GetControl().ProfileSource, 2) << "the choice is stored all the same";
  EXPECT_TRUE(Shown(Page->StackPanelInterpolationRate));
  EXPECT_FALSE(Shown(Page->StackPanelProfileParams));
  // A drive without these objects is no error for the user: the panel stays away and no message
  // appears.
  EXPECT_TRUE(Sys.Inner.Messages.empty());
}

TEST_F(ControlPage, OpeningOnStoredTorqueAndMasterShowsTheParameters)
{
  // No pick is made here: the page has to reach this state from the stored record alone. Torque
  // hides the choice of profile source, but the parameters of the master are still shown.
  Store(3, kSetpointCommunication, 2);
  CEventLog log(Data());
  MakePage();
  EXPECT_FALSE(Shown(Page->StackPanelProfileSource));
  EXPECT_TRUE(Shown(Page->StackPanelInterpolationRate));
  EXPECT_TRUE(Shown(Page->StackPanelProfileParams));
}

TEST_F(ControlPage, StoredControlledVariableNotOfferedIsReplaced)
{
  // 7 is not among the controlled variables. The page falls back to position, and PWM goes with
  // it, although position does offer PWM, because a new controlled variable resets the source to
  // communication.
  Store(7, eConnectorPwm, 2);
  MakePage();
  EXPECT_EQ(Data().GetControl().ControlValue, 1);
  EXPECT_EQ(Data().GetControl().SetpointSource, kSetpointCommunication);
  EXPECT_EQ(Page->ComboBoxControlValue->currentText(), "Position");
}

TEST_F(ControlPage, InterpolationRateIsBoundToItsObject)
{
  // Puts the value on the drive before the group opens, so the field has to get its 4 from the
  // object it is bound to.
  Put(0x2332, 0, 4, 6);
  Store(2, kSetpointCommunication, 2);
  MakePage();
  Group->Open();
  EXPECT_EQ(Page->NumberBoxInterpolationRate->Text(), "4");
  Type(Page->NumberBoxInterpolationRate, "8");
  // Moves the focus out of the number box, so no edit is in progress when the group applies.
  Page->ComboBoxSignal->setFocus();
  Drive().ClearRequests();
  ASSERT_TRUE(Group->Apply()) << Group->GetError().Text;
  EXPECT_EQ(LastWrite(0x2332, 0), 8);
}

// Pages built under a font twice as large take about twice the room: no fixed pixels.
TEST_F(Pages, PagesFollowTheFont)
{
  CController& controller = MakeController();
  Device->CanRates = {125000, 1000000};
  // Each item is declared after the group it uses, so it is destroyed before that group when the
  // test ends.
  CCfgOptionalVX5 optional(&controller, &controller);
  CCfgCommParams comm(&optional);
  CCfgOperationVX5 operation(&controller, &controller);
  CCfgControl control(&operation);
  CCfgDriveVX5 drive(&controller, &controller);
  CCfgCommutation commutation(&drive);
  // Builds new pages on every call, because it is the sizes taken while a page is built that are
  // under test. The pages are gone when the call returns, and only the six numbers remain.
  auto sizes = [&] {
    TFrameCfgCommParams commPage(nullptr, &optional, &comm);
    TFrameCfgControl controlPage(nullptr, &operation, &control);
    TFrameCfgCommutation commutationPage(nullptr, &drive, &commutation);
    // Fields take the width their texts need at the font, the pages the height.
    return std::array<int, 6>{commPage.EditCobIdEmcy->width(),
                              commPage.sizeHint().height(),
                              controlPage.NumberBoxGainNum->width(),
                              controlPage.sizeHint().height(),
                              commutationPage.ComboBoxCommutationType->minimumWidth(),
                              commutationPage.sizeHint().height()};
  };
  const QFont normal = QApplication::font();
  const auto small = sizes();
  QFont big = normal;
  big.setPointSizeF(normal.pointSizeF() * 2);
  QApplication::setFont(big);
  const auto large = sizes();
  // The font belongs to the whole application, so it is put back before the checks and the tests
  // that follow run with the usual one.
  QApplication::setFont(normal);
  // Asks for more than one and a half times the size, not for exactly twice, since margins and
  // rounding need not grow with the text. A field 100 wide has to become at least 151, while one
  // of fixed width fails.
  for (std::size_t i = 0; i < small.size(); ++i)
    EXPECT_GT(large[i], small[i] * 3 / 2) << i;
}

// ---- the homing page's button

TEST_F(Pages, HomingButtonRunsTheChosenMethodInTheProcedureDialog)
{
  CController& controller = MakeController();
  SetUpDriveSystem();
  // Gives the drive a known operating mode, 1, which the end of the test expects to find again.
  ASSERT_TRUE(controller.ActivateOperatingMode(1));
  CCfgLimitsVX5 limits(&controller, &controller);
  Drive().ClearRequests();
  QString title, status;
  // RunHomingDialog blocks in the dialog's own event loop, so the clicks are queued beforehand and
  // run from inside it. The captured locals stay valid, since the call returns only after the
  // dialog is closed.
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TFormAlgProc*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    title = form->windowTitle();
    auto* frame = form->findChild<TFrameHoming*>();
    ASSERT_NE(frame, nullptr);
    frame->ButtonStartStop->click();
    // Read straight after the click: the scripted run has ended by the time click returns.
    status = frame->LabelStatusOpt->text();
    // Closes the dialog, which lets RunHomingDialog return to the test.
    form->ButtonCancel->click();
  });
  RunHomingDialog(nullptr, &limits, 35, QStringLiteral("Homing durchführen"));
  EXPECT_EQ(title, "Homing durchführen");
  EXPECT_EQ(status, "Der Vorgang wurde erfolgreich beendet.");
  // The method passed to the dialog is the one that reaches the drive.
  EXPECT_EQ(LastWrite(0x6098, 0), 35);
  // Homing changes the operating mode, so the last write to this object has to be the one that
  // restores mode 1.
  EXPECT_EQ(LastWrite(0x6060, 0), 1) << "the previous mode comes back";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace groupstest
