// Refused input says so where it is typed: the field turns light red on screen (also under
// the program's application style sheet) and a tool tip names the reason and the allowed
// range; nothing refused is staged or written to the drive.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CNumberInputHandler.h"
#include "CObjDictn.h"
#include "CParameter.h"
#include "FakeDrive.h"
#include "FraObj.h"
#include "HangGuard.h"
#include "InputColours.h"
#include "TNumberBox.h"
#include "TObjHandlerWin.h"

namespace {

const SObjRef kFilter{0x2110, 0, eObjDataTypeInteger8, -100, 100};  // on the drive: -56

// True when the field's text area is painted mostly in the colour: what the user sees, not
// what a palette says. Text and frame take many shades, the background one.
bool PaintedIn(QWidget* field, const QColor& colour)
{
  QWidget* area = field;
  if (!qobject_cast<QLineEdit*>(field))
    if (auto* edit = field->findChild<QLineEdit*>())
      area = edit;
  const QImage image = area->grab().toImage();
  std::map<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      ++counts[image.pixel(x, y)];
  const auto most = std::max_element(counts.begin(), counts.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  return most != counts.end() && QColor(most->first) == colour;
}

std::string OpenTip() { return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string(); }
// A tip fades out for a moment after it is told to close.
bool TipClosed()
{
  return QTest::qWaitFor([] { return !QToolTip::isVisible(); }, ks::test::kHangGuardMs);
}
std::string S(const QString& text) { return text.toStdString(); }

// A page of bound frames over the VX5 sample description on the in-memory drive, under an
// application style sheet as the program has one.
class RefusedInput : public ::testing::Test
{
protected:
  void SetUp() override
  {
    qApp->setStyleSheet(QStringLiteral("QMainWindow::separator { width: 3px; }"));
    Dictn = std::make_unique<CObjDictn>(&Drive.Device);
    ASSERT_TRUE(Dictn->LoadDescription(KS_TEST_DATA_DIR "/xdd/vx5_sample.xdd"));
    for (const SObjEntry* e : Dictn->GetObjects())
      Drive.Prot.Obj(e->Index, e->SubIndex).RequiredSize = e->Size;
    auto* layout = new QVBoxLayout(&Page);
    UpDown = new TFrameObjUpDown;
    EditFrame = new TFrameObjEdit;
    Other = new QLineEdit;
    layout->addWidget(UpDown);
    layout->addWidget(EditFrame);
    layout->addWidget(Other);
    Drive.Prot.Obj(kFilter.Index, kFilter.SubIndex).Value = static_cast<uint32_t>(-56);
    Binder = std::make_unique<TObjHandlerWin>(Dictn.get(), 0);
    Entry = Binder->AddFrame(UpDown, kFilter, true);
    Binder->AddFrame(EditFrame, kFilter, false);
    Binder->UpdateControls(true);
    Page.show();
    Entry->NewValue = 42;
  }
  void TearDown() override
  {
    QToolTip::hideText();
    Binder.reset();
    qApp->setStyleSheet(QString());
  }
  void Focus(QWidget* w)
  {
    Page.activateWindow();
    w->setFocus();
    QApplication::processEvents();
  }
  // Replaces the field's text by typing, as a user does.
  void Type(QWidget* field, QLineEdit* edit, const QString& text)
  {
    Focus(field);
    edit->selectAll();
    if (text.isEmpty())
      QTest::keyClick(field, Qt::Key_Backspace);
    else
      QTest::keyClicks(field, text);
  }

  SFakeDrive Drive;
  std::unique_ptr<CObjDictn> Dictn;
  QWidget Page;
  TFrameObjUpDown* UpDown = nullptr;
  TFrameObjEdit* EditFrame = nullptr;
  QLineEdit* Other = nullptr;
  std::unique_ptr<TObjHandlerWin> Binder;
  SObjEntry* Entry = nullptr;
};

struct SRefusal
{
  const char* typed;
  const char* reason;
};

const SRefusal kRefusals[] = {
  {"abc", "Keine gültige Zahl (erlaubt: -100...100)."},
  {"101", "Wert außerhalb des Bereichs (erlaubt: -100...100)."},
  {"-101", "Wert außerhalb des Bereichs (erlaubt: -100...100)."},
  {"0x65", "Wert außerhalb des Bereichs (erlaubt: -100...100)."},
  {"99999999999", "Wert außerhalb des Bereichs (erlaubt: -100...100)."},
  {"99999999999999999999999", "Wert außerhalb des Bereichs (erlaubt: -100...100)."},  // past 64 bits
  {"1,5", "Nur ganze Zahlen (erlaubt: -100...100)."},
  {"1.5", "Nur ganze Zahlen (erlaubt: -100...100)."},
  {"", "Bitte einen Wert eingeben (erlaubt: -100...100)."},
};

// The write-through number box: the refusal shows while typing and after Enter, nothing
// reaches the drive, and leaving the box puts the drive's value back.
TEST_F(RefusedInput, NumberBoxShowsTheReasonAndWritesNothing)
{
  TNumberBox* box = UpDown->NumberBox1;
  for (const SRefusal& c : kRefusals) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    Type(box, box->Edit(), QString::fromUtf8(c.typed));
    EXPECT_EQ(S(box->Text()), c.typed);
    EXPECT_TRUE(PaintedIn(box, kInputInvalidColour));
    EXPECT_EQ(OpenTip(), c.reason);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(S(box->Text()), c.typed);
    box->Edit()->end(false);  // Enter selected the text: its highlight would hide the field
    EXPECT_TRUE(PaintedIn(box, kInputInvalidColour));
    EXPECT_EQ(OpenTip(), c.reason);
    EXPECT_EQ(S(box->toolTip()), c.reason);  // also on hovering
    EXPECT_TRUE(Drive.Prot.Writes().empty());
    EXPECT_EQ(Entry->NewValue, 42);
    Focus(Other);
    EXPECT_EQ(S(box->Text()), "-56");
    EXPECT_FALSE(PaintedIn(box, kInputInvalidColour));
    EXPECT_TRUE(TipClosed());
    EXPECT_EQ(S(box->toolTip()), "-100...100");
  }
  // Correcting the text takes the refusal away at once; Enter writes the value.
  Type(box, box->Edit(), "abc");
  Type(box, box->Edit(), "-0x10");
  EXPECT_TRUE(TipClosed());
  EXPECT_TRUE(PaintedIn(box, kInputPendingColour));
  QTest::keyClick(box, Qt::Key_Return);
  const std::vector<SFakeRequest> writes = Drive.Prot.Writes();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(static_cast<int8_t>(writes[0].Value), -16);
  EXPECT_FALSE(PaintedIn(box, kInputInvalidColour));
}

// A bound edit keeps refused text after Enter (red, with the reason) instead of silently
// putting the old value back; leaving it does put the value back.
TEST_F(RefusedInput, EditKeepsRefusedTextOnEnter)
{
  QLineEdit* edit = EditFrame->Edit1;
  for (const SRefusal& c : kRefusals) {
    const QString typed = QString::fromUtf8(c.typed);
    // The edit's key filter lets only a sign and digits through.
    if (typed.contains(QRegularExpression(QStringLiteral("[^-0-9]"))))
      continue;
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    Type(edit, edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), typed) << S(edit->text());
    EXPECT_TRUE(PaintedIn(edit, kInputInvalidColour));
    EXPECT_EQ(OpenTip(), c.reason);
    EXPECT_EQ(Entry->NewValue, 42);
    Focus(Other);
    EXPECT_EQ(S(edit->text()), "-56");
    EXPECT_TRUE(TipClosed());
    EXPECT_EQ(S(edit->toolTip()), "-100...100");
  }
  EXPECT_TRUE(Drive.Prot.Writes().empty());
}

// A number box with decimals over a CParameter: either decimal separator is a number, and a
// refusal names the range with the box's decimals.
TEST_F(RefusedInput, DecimalBoxTakesBothSeparators)
{
  SetDecimalSeparator(',');
  auto* box = new TNumberBox;
  Page.layout()->addWidget(box);
  box->show();
  CNumberInputHandler handler(box, CParameter(0.0, -10.0, 10.0, 2), 0, false);
  int applies = 0;
  handler.OnApply = [&] { ++applies; };
  for (const char* typed : {"1,5", "1.5"}) {
    Type(box, box->Edit(), QString::fromLatin1(typed));
    EXPECT_TRUE(TipClosed()) << typed;
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(handler.GetValueDouble(), 1.5) << typed;
  }
  EXPECT_EQ(applies, 2);
  Type(box, box->Edit(), "10,01");
  EXPECT_EQ(OpenTip(), "Wert außerhalb des Bereichs (erlaubt: -10...10).");
  Type(box, box->Edit(), "1,5x");
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(OpenTip(), "Keine gültige Zahl (erlaubt: -10...10).");
  EXPECT_TRUE(PaintedIn(box, kInputInvalidColour));
  EXPECT_EQ(applies, 2);
  SetDecimalSeparator('\0');
}

// A number box that no checker took over tests its text against its own limits: refused
// text is marked and explained, Value() keeps the last acceptable number instead of reading
// it as 0, and leaving the box puts that number back.
TEST_F(RefusedInput, UncheckedBoxKeepsItsLastValue)
{
  struct SCase
  {
    const char* typed;
    const char* reason;
  };
  const SCase cases[] = {
    {"abc", "Keine gültige Zahl (erlaubt: 1...24)."},
    {"25", "Wert außerhalb des Bereichs (erlaubt: 1...24)."},
    {"0", "Wert außerhalb des Bereichs (erlaubt: 1...24)."},
    {"99999999999999999999999", "Wert außerhalb des Bereichs (erlaubt: 1...24)."},
    {"1,5", "Nur ganze Zahlen (erlaubt: 1...24)."},
    {"", "Bitte einen Wert eingeben (erlaubt: 1...24)."},
  };
  auto* box = new TNumberBox;
  Page.layout()->addWidget(box);
  box->SetMode(TNumberBox::nbmInteger);
  box->SetMinValue(1);
  box->SetMaxValue(24);
  box->SetValue(6);
  box->setToolTip("Spannung");
  box->show();
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    Type(box, box->Edit(), QString::fromUtf8(c.typed));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(OpenTip(), c.reason);
    box->Edit()->end(false);
    EXPECT_TRUE(PaintedIn(box, kInputInvalidColour));
    EXPECT_EQ(static_cast<double>(box->Value()), 6.0);
    Focus(Other);
    EXPECT_EQ(S(box->Text()), "6");
    EXPECT_TRUE(TipClosed());
    EXPECT_EQ(S(box->toolTip()), "Spannung");
  }
  Type(box, box->Edit(), "12");
  EXPECT_FALSE(PaintedIn(box, kInputInvalidColour));
  EXPECT_EQ(static_cast<double>(box->Value()), 12.0);
  // Escape takes refused typing back to the last settled value; typing alone settles none.
  Type(box, box->Edit(), "x");
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_EQ(S(box->Text()), "6");
  Type(box, box->Edit(), "12");
  QTest::keyClick(box, Qt::Key_Return);
  Type(box, box->Edit(), "x");
  EXPECT_EQ(static_cast<double>(box->Value()), 12.0);

  // Without limits only the reason is named.
  auto* free = new TNumberBox;
  Page.layout()->addWidget(free);
  free->show();
  Type(free, free->Edit(), "1.5.");
  EXPECT_EQ(OpenTip(), "Keine gültige Zahl.");
  EXPECT_EQ(static_cast<double>(free->Value()), 0.0);
}

// A spin step stops at the range instead of stepping to a value that would be refused.
TEST_F(RefusedInput, StepsStopAtTheRange)
{
  TNumberBox* box = UpDown->NumberBox1;
  Type(box, box->Edit(), "95");
  QTest::keyClick(box, Qt::Key_Return);
  ASSERT_EQ(Drive.Prot.Writes().size(), 1u);
  QTest::keyClick(box, Qt::Key_PageUp);
  EXPECT_EQ(S(box->Text()), "100");
  const std::vector<SFakeRequest> writes = Drive.Prot.Writes();
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[1].Value, 100u);
  EXPECT_TRUE(TipClosed());
}

}  // namespace
