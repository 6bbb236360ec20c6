// The question for the program-memory key: what it lets through, what it answers, and the page
// locking and unlocking the scripted drive's program memory with it. The key is never on view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "PageFixture.h"
#include "TFormProgramMemoryAccess.h"

namespace {

using namespace pagetest;

class ProgramMemoryAccess : public PageOnScriptedDrive
{
protected:
  // Answers the next modal key question with fill, on the event loop the question runs.
  void Answer(std::function<void(TFormProgramMemoryAccess&)> fill)
  {
    QTimer::singleShot(0, [fill] {
      auto* window = qobject_cast<TFormProgramMemoryAccess*>(QApplication::activeModalWidget());
      ASSERT_NE(window, nullptr);
      fill(*window);
    });
  }
};

TEST_F(ProgramMemoryAccess, TheKeyFieldTakesOnlyAnUnsignedNumber)
{
  TFormProgramMemoryAccess window(nullptr, true);
  EXPECT_EQ(window.EditKey->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(window.ButtonOk->isEnabled());
  QTest::keyClicks(window.EditKey, "4a7-1 1");
  EXPECT_EQ(window.EditKey->text(), "4711");
  EXPECT_TRUE(window.ButtonOk->isEnabled());
  EXPECT_EQ(window.GetKey(), 4711u);
  struct SCase {
    const char* Text;
    bool Ok;
    uint32_t Key;
  } cases[] = {
    {"", false, 0},           {"0", false, 0},       {"000", false, 0},
    {"12ab", false, 0},       {"-5", false, 0},      {"4294967295", true, 4294967295u},
    {"4294967296", false, 0}, {"99999999999999999999", false, 0}, {"007", true, 7},
  };
  for (const SCase& c : cases) {
    window.EditKey->setText(c.Text);  // as pasted: the key filter sees no single keys
    EXPECT_EQ(window.ButtonOk->isEnabled(), c.Ok) << c.Text;
    EXPECT_EQ(window.GetKey(), c.Key) << c.Text;
  }
}

TEST_F(ProgramMemoryAccess, LockAndUnlockModes)
{
  TFormProgramMemoryAccess lock(nullptr, true);
  EXPECT_EQ(lock.windowTitle(), "Zugriff auf Ablaufprogramme im Gerätespeicher sperren");
  EXPECT_EQ(lock.LabelInfo->text(), "Die Sperre wird nach Speichern der Änderung und Neustart der Steuerung aktiv");
  EXPECT_FALSE(lock.LabelInfo->isHidden());
  EXPECT_TRUE(lock.ButtonReset->isHidden());
  EXPECT_TRUE(lock.CheckBoxResetKey->isHidden());
  EXPECT_FALSE(lock.IsKeyReset());

  TFormProgramMemoryAccess unlock(nullptr, false);
  EXPECT_EQ(unlock.windowTitle(), "Zugriff auf Ablaufprogramme im Gerätespeicher freigeben");
  EXPECT_TRUE(unlock.LabelInfo->isHidden());
  EXPECT_FALSE(unlock.ButtonReset->isHidden());
  unlock.CheckBoxResetKey->click();
  EXPECT_FALSE(unlock.LabelInfo->isHidden());
  EXPECT_TRUE(unlock.IsKeyReset());
  unlock.CheckBoxResetKey->click();
  EXPECT_TRUE(unlock.LabelInfo->isHidden());
  EXPECT_FALSE(unlock.IsKeyReset());

  // "Schlüssel zurücksetzen": only after yes to the question, and then with key 0.
  unlock.EditKey->setText("123");
  Sys.Inner.MessageAnswer = false;
  unlock.ButtonReset->click();
  EXPECT_EQ(unlock.result(), 0);
  EXPECT_EQ(unlock.EditKey->text(), "123");
  EXPECT_FALSE(unlock.IsKeyReset());
  Sys.Inner.MessageAnswer = true;
  const size_t asked = Sys.Inner.Messages.size();
  unlock.ButtonReset->click();
  ASSERT_EQ(Sys.Inner.Messages.size(), asked + 1);
  EXPECT_NE(Sys.Inner.Messages.back().Text.find("Der Gerätespeicher wird hierdurch geleert."), std::string::npos);
  EXPECT_EQ(unlock.result(), QDialog::Accepted);
  EXPECT_EQ(unlock.GetKey(), 0u);
  EXPECT_TRUE(unlock.IsKeyReset());
}

TEST_F(ProgramMemoryAccess, ThePageLocksAndUnlocksTheDrivesProgramMemory)
{
  auto controller = std::make_shared<CController>(Device.get(), CANopen.get(), &Sys);
  TFormController page(nullptr, controller, nullptr);
  CProgSeqVX5& seq = *controller->GetProgSeq();

  // Cancelled: nothing reaches the drive.
  Answer([](TFormProgramMemoryAccess& w) {
    w.EditKey->setText("4711");
    w.ButtonCancel->click();
  });
  EXPECT_FALSE(seq.LockProgramMemory());
  EXPECT_FALSE(Program->Locked());

  Answer([](TFormProgramMemoryAccess& w) {
    EXPECT_TRUE(w.ButtonReset->isHidden());
    QTest::keyClicks(w.EditKey, "4711");
    // Typed blind: no text of the window shows the key.
    EXPECT_NE(w.EditKey->displayText(), "4711");
    for (const QLabel* label : w.findChildren<QLabel*>())
      EXPECT_FALSE(label->text().contains("4711"));
    w.ButtonOk->click();
  });
  EXPECT_TRUE(seq.LockProgramMemory());
  EXPECT_TRUE(Program->Locked());
  EXPECT_EQ(Program->Key(), 4711u);
  // Past the dictionary: neither the object browser nor an exported file can show it.
  const SObjEntry* entry = CANopen->GetObjDictn()->FindObject(0x3003, 0);
  ASSERT_NE(entry, nullptr);
  EXPECT_NE(entry->Value, 4711);
  EXPECT_EQ(entry->ValueText.find("4711"), std::string::npos);

  // The same key unlocks.
  Answer([](TFormProgramMemoryAccess& w) {
    QTest::keyClicks(w.EditKey, "4711");
    w.ButtonOk->click();
  });
  seq.UnlockProgramMemory();
  EXPECT_FALSE(Program->Locked());

  // Locked again, then the key reset: the drive's memory is cleared, the lock gone.
  Program->Preload(1, 0, "REM <File: A.bas,1>\nA=1\n");
  Answer([](TFormProgramMemoryAccess& w) {
    QTest::keyClicks(w.EditKey, "99");
    w.ButtonOk->click();
  });
  ASSERT_TRUE(seq.LockProgramMemory());
  Sys.Inner.MessageAnswer = true;
  Answer([](TFormProgramMemoryAccess& w) { w.ButtonReset->click(); });
  seq.UnlockProgramMemory();
  EXPECT_FALSE(Program->Locked());
  EXPECT_EQ(Program->Slot(1).Start, 0xFFFF);
}

}  // namespace
