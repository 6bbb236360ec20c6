// The controller parameters window over the VX5 description on the in-memory drive: every
// field can be seen at the sizes a dock gives it (the rest of a tab scrolls, sizes follow the
// font), and a refused value says why where it is typed and never reaches the drive.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CObjDictn.h"
#include "FakeDrive.h"
#include "FraObj.h"
#include "InputColours.h"
#include "TFormContParams.h"
#include "TNumberBox.h"
#include "VXStub.h"

namespace {

// The controller as the window sees it: its dictionary, and a drive that answers.
class CDictnVX final : public CVXStub
{
public:
  explicit CDictnVX(IObjDictn* dictn) : m_dictn(dictn) {}
  IObjDictn* GetObjDictn() override { return m_dictn; }
  bool CheckOnline(bool) override { return true; }

private:
  IObjDictn* m_dictn;
};

std::string S(const QString& text) { return text.toStdString(); }
std::string OpenTip() { return QToolTip::isVisible() ? S(QToolTip::text()) : std::string(); }

class ContParamsWindow : public ::testing::Test
{
protected:
  void SetUp() override
  {
    qApp->setStyleSheet(QStringLiteral("QMainWindow::separator { width: 3px; }"));
    Dictn = std::make_unique<CObjDictn>(&Drive.Device);
    ASSERT_TRUE(Dictn->LoadDescription(KS_DIST_DIR "/share/Preset/Default/605.0150001-0100.xdc"));
    for (const SObjEntry* e : Dictn->GetObjects())
      Drive.Prot.Obj(e->Index, e->SubIndex).RequiredSize = e->Size;
    Vx = std::make_unique<CDictnVX>(Dictn.get());
    Window = std::make_unique<TFormContParams>(nullptr, Vx.get());
  }
  void TearDown() override
  {
    QToolTip::hideText();
    Window.reset();
    Dictn.reset();
    qApp->setStyleSheet(QString());
  }
  QScrollArea* Scroll(int tab) const { return qobject_cast<QScrollArea*>(Window->PageControl1->widget(tab)); }
  std::vector<TFrameObjUpDown*> Frames(int tab) const
  {
    const QList<TFrameObjUpDown*> found = Scroll(tab)->widget()->findChildren<TFrameObjUpDown*>();
    return {found.begin(), found.end()};
  }
  // Whether the whole widget lies inside the visible part of its tab.
  bool Visible(int tab, const QWidget* w) const
  {
    const QWidget* viewport = Scroll(tab)->viewport();
    const QRect shown(w->mapTo(viewport, QPoint(0, 0)), w->size());
    return viewport->rect().contains(shown);
  }
  // Shows the window at that size and every tab once, as the user clicks through them.
  void ShowAt(const QSize& size)
  {
    Window->resize(size);
    Window->show();
    for (int tab = Window->PageControl1->count() - 1; tab >= 0; --tab) {
      Window->PageControl1->setCurrentIndex(tab);
      QApplication::processEvents();
    }
  }

  SFakeDrive Drive;
  std::unique_ptr<CObjDictn> Dictn;
  std::unique_ptr<CDictnVX> Vx;
  std::unique_ptr<TFormContParams> Window;
};

// At the smallest size the window accepts, each tab shows its first group whole and scrolls
// to the rest; at the size of a dock on a 1600x1000 screen every field shows at once.
TEST_F(ContParamsWindow, FieldsShowAndTheRestScrolls)
{
  const QSize smallest = Window->minimumSizeHint();
  ShowAt(smallest);
  for (int tab = 0; tab < Window->PageControl1->count(); ++tab) {
    SCOPED_TRACE("tab " + std::to_string(tab));
    Window->PageControl1->setCurrentIndex(tab);
    QApplication::processEvents();
    const std::vector<TFrameObjUpDown*> frames = Frames(tab);
    ASSERT_FALSE(frames.empty());
    EXPECT_TRUE(Visible(tab, frames.front()));
    // More than one field fits: the one-field dock is gone.
    EXPECT_GE(std::count_if(frames.begin(), frames.end(), [&](auto* f) { return Visible(tab, f); }), 2);
    // The last one is reached by scrolling.
    Scroll(tab)->ensureWidgetVisible(frames.back());
    EXPECT_TRUE(Visible(tab, frames.back()));
    for (TFrameObjUpDown* f : frames)  // names are whole, never cut to their first letters
      EXPECT_FALSE(f->Label1->text().contains("...")) << S(f->Label1->text());
  }
  // All four tabs can be picked without scrolling the tab row.
  const QTabBar* bar = Window->PageControl1->tabBar();
  for (int tab = 0; tab < bar->count(); ++tab)
    EXPECT_TRUE(bar->rect().contains(bar->tabRect(tab))) << tab;

  ShowAt(QSize(Window->minimumSizeHint().width(), 700));
  for (int tab = 0; tab < Window->PageControl1->count(); ++tab) {
    Window->PageControl1->setCurrentIndex(tab);
    QApplication::processEvents();
    EXPECT_FALSE(Scroll(tab)->verticalScrollBar()->isVisible()) << tab;
    for (TFrameObjUpDown* f : Frames(tab))
      EXPECT_TRUE(Visible(tab, f)) << tab << " " << S(f->objectName());
  }
}

// A larger desktop font gives a larger window: the sizes follow the font, not fixed pixels.
TEST_F(ContParamsWindow, SizesFollowTheFont)
{
  const QSize normal = Window->minimumSizeHint();
  const QFont previous = QApplication::font();
  QFont large = previous;
  large.setPointSizeF(previous.pointSizeF() * 1.5);
  QApplication::setFont(large);
  const QSize bigger = TFormContParams(nullptr, Vx.get()).minimumSizeHint();
  QApplication::setFont(previous);
  EXPECT_GT(bigger.height(), normal.height() * 5 / 4);
  EXPECT_GT(bigger.width(), normal.width() * 5 / 4);
}

struct SRefusal
{
  const char* typed;
  const char* reason;
};

const SRefusal kRefusals[] = {
  {"abc", "Keine gültige Zahl (erlaubt: 0...255)."},
  {"99999999999", "Wert außerhalb des Bereichs (erlaubt: 0...255)."},
  {"256", "Wert außerhalb des Bereichs (erlaubt: 0...255)."},
  {"0x100", "Wert außerhalb des Bereichs (erlaubt: 0...255)."},
  {"1,5", "Nur ganze Zahlen (erlaubt: 0...255)."},
  {"1.5", "Nur ganze Zahlen (erlaubt: 0...255)."},
  {"", "Bitte einen Wert eingeben (erlaubt: 0...255)."},
};

// Typed into the position controller's gain and confirmed with Enter: light red on screen,
// the reason with the range in a tip, nothing written; Escape puts the drive's value back.
TEST_F(ContParamsWindow, RefusedValueSaysWhyAndIsNotWritten)
{
  SObjEntry* entry = Dictn->FindObject(0x2348, 1);
  ASSERT_NE(entry, nullptr);
  entry->Value = 20;  // the value the dictionary knows: the window shows it
  ShowAt(QSize(400, 600));
  Window->PageControl1->setCurrentIndex(0);
  QApplication::processEvents();
  TNumberBox* box = Window->FrameObjUpDownPosKp->NumberBox1;
  ASSERT_EQ(entry->LowLimit, 0);
  ASSERT_EQ(entry->HighLimit, 255);
  Window->activateWindow();
  box->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(S(box->Text()), "20");
  for (const SRefusal& c : kRefusals) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    box->Edit()->selectAll();
    if (*c.typed == '\0')
      QTest::keyClick(box, Qt::Key_Delete);
    else
      QTest::keyClicks(box, QString::fromUtf8(c.typed));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(S(box->Text()), c.typed);
    EXPECT_EQ(box->Edit()->palette().color(QPalette::Base), kInputInvalidColour);
    EXPECT_EQ(OpenTip(), c.reason);
    EXPECT_EQ(S(box->toolTip()), c.reason);
    EXPECT_TRUE(Drive.Prot.Writes().empty());
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(S(box->Text()), "20");
    EXPECT_NE(box->Edit()->palette().color(QPalette::Base), kInputInvalidColour);
  }
  box->Edit()->selectAll();
  QTest::keyClicks(box, "0x20");
  QTest::keyClick(box, Qt::Key_Return);
  const std::vector<SFakeRequest> writes = Drive.Prot.Writes();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].Index, 0x2348);
  EXPECT_EQ(writes[0].Value, 32u);
}

}  // namespace
