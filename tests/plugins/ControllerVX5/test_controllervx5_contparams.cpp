// The controller parameters window over the VX5 description on the in-memory drive: every
// field can be seen at the sizes a dock gives it (the rest of a tab scrolls, sizes follow the
// font), a refused value says why where it is typed and never reaches the drive, values are
// read once per opening, objects the description lacks are made from the window's records,
// the velocity units follow the scaling and the tab shown last comes back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CConfig.h"
#include "CObjDictn.h"
#include "IObjUpdater.h"
#include "FakeDrive.h"
#include "FraObj.h"
#include "InputColours.h"
#include "Settings.h"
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
  SObjEntry* GetObject(const SObjRef& ref) override { return m_dictn->GetOrAddObject(ref); }
  bool CheckOnline(bool) override { return Online; }
  void Register(TNotifyCallback callback, void* context) override { Observers.Register(callback, context); }
  void Unregister(TNotifyCallback callback, void* context) override { Observers.Unregister(callback, context); }

  bool Online = true;
  CNotifier Observers;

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
  Drive.Prot.Obj(0x2348, 1).Value = 20;  // the drive's value: the window reads it when shown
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

// Values come from the drive when the window opens, once: not again while it stays open, not
// cyclically, and not from a drive that does not answer (the values the dictionary knows stay).
TEST_F(ContParamsWindow, ValuesAreReadOncePerOpening)
{
  auto reads = [&] {
    const std::vector<SFakeRequest> all = Drive.Prot.Requests();
    return std::count_if(all.begin(), all.end(), [](const SFakeRequest& r) {
      return r.Op == SFakeRequest::Get && r.Index == 0x2348 && r.Sub == 1;
    });
  };
  Drive.Prot.Obj(0x2348, 1).Value = 21;
  ShowAt(QSize(400, 600));
  EXPECT_EQ(reads(), 1);
  EXPECT_EQ(S(Window->FrameObjUpDownPosKp->NumberBox1->Text()), "21");
  ASSERT_NE(Window->GetBindings(), nullptr);
  ASSERT_NE(Window->GetBindings()->GetUpdateElement(), nullptr);
  EXPECT_FALSE(Window->GetBindings()->GetUpdateElement()->IsUpdating());
  Window->PageControl1->setCurrentIndex(1);
  QApplication::processEvents();
  EXPECT_EQ(reads(), 1) << "a tab change reads nothing";

  Window->hide();
  Drive.Prot.Obj(0x2348, 1).Value = 22;
  ShowAt(QSize(400, 600));
  EXPECT_EQ(reads(), 2);
  EXPECT_EQ(S(Window->FrameObjUpDownPosKp->NumberBox1->Text()), "22");

  Window->hide();
  Vx->Online = false;
  Drive.Prot.Obj(0x2348, 1).Value = 23;
  ShowAt(QSize(400, 600));
  EXPECT_EQ(reads(), 2);
  EXPECT_EQ(S(Window->FrameObjUpDownPosKp->NumberBox1->Text()), "22");
}

// A description without an object of the window: the entry is made from the window's record,
// so the field takes every value of the record's type and range and writes it in that size.
TEST_F(ContParamsWindow, MissingObjectsAreMadeFromTheirRecords)
{
  // The description without 0x2343.01 and 0x2344.02; the drive has them.
  const std::filesystem::path source = KS_DIST_DIR "/share/Preset/Default/605.0150001-0100.xdc";
  std::ifstream in(source, std::ios::binary);
  std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const auto& [object, sub] : {std::pair{"index=\"2343\"", "subIndex=\"01\""}, {"index=\"2344\"", "subIndex=\"02\""}}) {
    const size_t at = xml.find(sub, xml.find(object));
    ASSERT_NE(at, std::string::npos);
    const size_t begin = xml.rfind('<', at);
    xml.erase(begin, xml.find("/>", at) + 2 - begin);
  }
  const std::filesystem::path edited =
    std::filesystem::temp_directory_path() / ("contparams_" + std::to_string(::getpid()) + ".xdc");
  std::ofstream(edited, std::ios::binary) << xml;
  Window.reset();
  Dictn = std::make_unique<CObjDictn>(&Drive.Device);
  ASSERT_TRUE(Dictn->LoadDescription(edited.string()));
  std::filesystem::remove(edited);
  ASSERT_EQ(Dictn->FindObject(0x2343, 1), nullptr);
  ASSERT_EQ(Dictn->FindObject(0x2344, 2), nullptr);
  Drive.Prot.Obj(0x2343, 1) = {70000, {}, 4};
  Drive.Prot.Obj(0x2344, 2) = {200, {}, 2};
  Vx = std::make_unique<CDictnVX>(Dictn.get());
  Window = std::make_unique<TFormContParams>(nullptr, Vx.get());
  ShowAt(QSize(400, 600));

  struct SCase
  {
    TFrameObjUpDown* frame;
    int tab;
    const char* shown;  // read from the drive
    const char* refused;
    const char* taken;
    uint32_t written;
    int size;
  };
  const SCase cases[] = {
    {Window->FrameObjUpDownFluxKp, 2, "70000", "4294967296", "4294967295", 4294967295u, 4},
    {Window->FrameObjUpDownVelTn, 1, "200", "19", "1000", 1000, 2},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(S(c.frame->objectName()));
    Window->PageControl1->setCurrentIndex(c.tab);
    QApplication::processEvents();
    TNumberBox* box = c.frame->NumberBox1;
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(S(box->Text()), c.shown);
    box->setFocus();
    box->Edit()->selectAll();
    QTest::keyClicks(box, c.refused);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->Edit()->palette().color(QPalette::Base), kInputInvalidColour);
    box->Edit()->selectAll();
    QTest::keyClicks(box, c.taken);
    QTest::keyClick(box, Qt::Key_Return);
    const std::vector<SFakeRequest> writes = Drive.Prot.Writes();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back().Value, c.written);
    EXPECT_EQ(writes.back().Size, c.size);
  }
  EXPECT_EQ(Drive.Prot.Writes().size(), 2u);
}

// The drive's scaling changed: the unit labels of the profile velocity and the maximum speed
// show the new velocity unit; other events and a closed window change nothing.
TEST_F(ContParamsWindow, VelocityUnitsFollowTheScaling)
{
  ShowAt(QSize(500, 600));
  Window->PageControl1->setCurrentIndex(3);
  QApplication::processEvents();
  for (const auto& [index, unit] : {std::pair{0x6081, "U/s"}, {0x6080, "U/s"}, {0x6083, "U/s2"}})
    Dictn->FindObject(index, 0)->Unit = unit;
  Vx->Observers.Notify(eNotifyStateChanged);
  EXPECT_NE(S(Window->FrameObjUpDownProfVel->LabelUnit->text()), "U/s");
  Vx->Observers.Notify(eNotifyValuesChanged);
  EXPECT_EQ(S(Window->FrameObjUpDownProfVel->LabelUnit->text()), "U/s");
  EXPECT_EQ(S(Window->FrameObjUpDownProfMaxSpeed->LabelUnit->text()), "U/s");
  EXPECT_NE(S(Window->FrameObjUpDownProfAcc->LabelUnit->text()), "U/s2");
  Window.reset();
  Vx->Observers.Notify(eNotifyValuesChanged);  // no observer is left behind
}

// Each group stands under its own name with its controls in the form's order, which differs from
// the order they are bound in.
TEST_F(ContParamsWindow, GroupsShowTheirControlsInTheFormsOrder)
{
  struct SGroup
  {
    const char* name;
    std::vector<QWidget*> controls;  // top to bottom
  };
  TFormContParams& w = *Window;
  const SGroup groups[] = {
    {"StackPanelContPos", {w.LabelContPos, w.FrameObjUpDownPosKp}},
    {"StackPanelFFPos", {w.LabelFFPos, w.FrameObjUpDownPosFeedFwdDelay, w.FrameObjUpDownPosFeedFwdFac}},
    {"StackPanelGainSched", {w.LabelGainSched, w.FrameObjUpDownGainSchedKv, w.FrameObjUpDownPosGainSchedFac}},
    {"StackPanelContVel", {w.LabelContVel, w.FrameObjUpDownVelKp, w.FrameObjUpDownVelTn, w.FrameObjComboTnOption}},
    {"StackPanelFilterTarget", {w.LabelFilterTarget, w.FrameObjUpDownVelFilterTarget, w.CheckBoxFilterTarget}},
    {"StackPanelContTorque", {w.LabelContTorque, w.FrameObjUpDownTorqueKp, w.FrameObjUpDownTorqueTn}},
    {"StackPanelContFlux", {w.LabelContFlux, w.FrameObjUpDownFluxKp, w.FrameObjUpDownFluxTn}},
    {"StackPanel1",
     {w.FrameObjComboProfType, w.FrameObjUpDownProfAcc, w.FrameObjUpDownProfDec, w.FrameObjUpDownProfVel,
      w.FrameObjUpDownProfMaxSpeed, w.FrameObjUpDownProfQSDec}},
  };
  for (const SGroup& group : groups) {
    SCOPED_TRACE(group.name);
    auto* box = Window->findChild<QWidget*>(group.name);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->layout()->count(), int(group.controls.size()));
    for (int i = 0; i < int(group.controls.size()); ++i) {
      ASSERT_NE(group.controls[size_t(i)], nullptr) << i;
      EXPECT_EQ(box->layout()->indexOf(group.controls[size_t(i)]), i) << S(group.controls[size_t(i)]->objectName());
    }
  }
}

// On the drive's shipped description the window reads German: the headings are its objects'
// names, the rows their parameters' names.
TEST_F(ContParamsWindow, TheNamesOfTheShippedDescriptionReadGerman)
{
  ShowAt(Window->minimumSizeHint());
  TFormContParams& w = *Window;
  const std::pair<QLabel*, const char*> texts[] = {
    {w.LabelContPos, "Positionsregler"},         {w.FrameObjUpDownPosKp->Label1, "Verstärkung"},
    {w.LabelFFPos, "Geschwindigkeitsvorsteuerung"}, {w.FrameObjUpDownPosFeedFwdDelay->Label1, "Verzögerung"},
    {w.LabelGainSched, "Verstärkungsanpassung"},  {w.LabelContVel, "Geschwindigkeitsregler"},
    {w.FrameObjUpDownVelTn->Label1, "Nachstellzeit"}, {w.LabelContTorque, "Stromregler"},
    {w.LabelContFlux, "Flussregler"},             {w.FrameObjUpDownProfMaxSpeed->Label1, "Maximale Motordrehzahl"},
    {w.FrameObjUpDownProfVel->Label1, "Profilgeschwindigkeit"},
  };
  for (const auto& [label, text] : texts)
    EXPECT_EQ(S(label->text()), text);
  EXPECT_EQ(S(w.CheckBoxFilterTarget->text()), "Sollwert vom Eingang");
}

// The tab shown last comes back, limited to the tabs there are.
TEST_F(ContParamsWindow, TheTabShownLastComesBack)
{
  const std::pair<int, int> cases[] = {{7, 3}, {-1, 0}, {2, 2}};
  for (const auto& [stored, shown] : cases) {
    hlp::settings::WriteInteger("ContParams", "ActivePageIdx", stored);
    EXPECT_EQ(TFormContParams(nullptr, Vx.get()).PageControl1->currentIndex(), shown) << stored;
  }
  Window->PageControl1->setCurrentIndex(1);
  Window.reset();
  EXPECT_EQ(hlp::settings::ReadInteger("ContParams", "ActivePageIdx", -1), 1);
}

}  // namespace
