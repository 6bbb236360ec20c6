// The drive properties dialog and its value list under the offscreen platform, over a real
// project folder: node-number choices per port, names that become folders, renames and node
// changes through the node explorer and the controller page, the datasheet link.
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "DriveFixture.h"
#include "HlpVcl.h"
#include "TFormDriveSettings.h"
#include "TFrameValueList.h"

namespace {

// Records the addresses that reach the desktop instead of opening them.
class CUrlRecorder : public QObject
{
  Q_OBJECT
public:
  std::vector<std::string> Opened;
public slots:
  void Open(const QUrl& url) { Opened.push_back(url.toString().toStdString()); }
};

template <class F>
int RunModal(QDialog& dialog, F user)
{
  QTimer::singleShot(0, &dialog, [&] { user(); });
  return dialog.exec();
}

TEST(ValueList, HeightAndNameColumnFollowTheRows)
{
  QWidget parent;
  TFrameValueList list(&parent);
  list.SetValues({});
  EXPECT_EQ(list.height(), 0);
  EXPECT_EQ(list.NameColumnWidth(), ScaleToDpi(25));

  list.SetValues({{"Gerätename", "VX5-CO", ""}, {"Seriennummer", "11", ""}, {"Strom", "1.5", "A"}});
  EXPECT_EQ(list.height(), 3 * list.ItemHeight());
  const int shortColumn = list.NameColumnWidth();
  EXPECT_EQ(shortColumn, GetTextWidth(list.font(), "Seriennummer") + ScaleToDpi(25));
  EXPECT_EQ(list.RowLabel(2, 2)->text(), "A");
  EXPECT_EQ(list.RowLabel(0, 2)->text(), "");

  // A long name widens the column of every row: the values stay in one column.
  list.SetValues({{"Sehr lange Bezeichnung eines Wertes", "1", ""}, {"x", "2", ""}});
  EXPECT_GT(list.NameColumnWidth(), shortColumn);
  EXPECT_EQ(list.RowLabel(0, 0)->width(), list.RowLabel(1, 0)->width());
  EXPECT_EQ(list.RowLabel(1, 1)->text(), "2");
  EXPECT_EQ(list.RowLabel(2, 0), nullptr);
  EXPECT_EQ(list.focusPolicy(), Qt::NoFocus);
}

using DriveSettings = DriveFixture;

TEST_F(DriveSettings, NodeNumberChoicesFollowThePort)
{
  struct SCase
  {
    std::string port;
    int32_t node;
    bool shown;
    int count;      // items in the box
    int last;       // the last item
  };
  const std::vector<SCase> cases = {
    {"CAN1-0", 5, true, 128, 255},
    {"COM3-0", 5, true, 127, 127},
    {"USB1-0", 127, true, 127, 127},
    // Outside the list: shown as it is, not as 1.
    {"COM4-0", 255, true, 128, 255},
    {"CAN2-0", 0, true, 129, 255},
    {"NET1-0", 5, false, 0, 0},
  };
  uint32_t serial = 100;
  for (const SCase& c : cases) {
    CTestDevice* drive = AddDrive(c.port, "Antrieb " + c.port, c.node, ++serial, "0100020V12", true);
    TFormDriveSettings dialog(nullptr, drive->GetPortNode(), drive, Win.get());
    EXPECT_EQ(dialog.StackPanelNodeNo->isVisibleTo(&dialog), c.shown) << c.port;
    if (!c.shown)
      continue;
    EXPECT_EQ(dialog.ComboBoxNodeNo->count(), c.count) << c.port;
    EXPECT_EQ(dialog.ComboBoxNodeNo->itemText(c.count - 1).toInt(), c.last) << c.port;
    EXPECT_EQ(dialog.ComboBoxNodeNo->currentText().toInt(), c.node) << c.port;
    // OK without a change closes with Cancel and asks the drive for nothing.
    EXPECT_EQ(RunModal(dialog, [&] { QTest::keyClick(dialog.ButtonOk, Qt::Key_Return); }), QDialog::Rejected);
    EXPECT_EQ(drive->GetNodeNumber(), c.node);
  }
  EXPECT_TRUE(Win->Log.Calls.empty()) << Win->Log.Calls.front();
}

TEST_F(DriveSettings, OfflineDriveKeepsItsNumberUnlessUnconfigured)
{
  CTestDevice* offline = AddDrive("CAN1-0", "A", 5, 11);
  CTestDevice* unconfigured = AddDrive("CAN1-0", "B", 255, 12);
  CTestDevice* online = AddDrive("CAN1-0", "C", 6, 13, "0100020V12", true);
  TFormDriveSettings a(nullptr, offline->GetPortNode(), offline, Win.get());
  EXPECT_FALSE(a.ComboBoxNodeNo->isEnabled());
  EXPECT_EQ(a.ComboBoxNodeNo->currentText(), "5");
  TFormDriveSettings b(nullptr, unconfigured->GetPortNode(), unconfigured, Win.get());
  EXPECT_TRUE(b.ComboBoxNodeNo->isEnabled());
  EXPECT_EQ(b.ComboBoxNodeNo->currentText(), "255");
  TFormDriveSettings c(nullptr, online->GetPortNode(), online, Win.get());
  EXPECT_TRUE(c.ComboBoxNodeNo->isEnabled());
}

// The rows show the drive as the presence check made while the dialog opens left it.
TEST_F(DriveSettings, InfoRowsAfterThePresenceCheck)
{
  CTestDevice* drive = AddDrive("CAN1-0", "A", 5, 4000000001u);
  drive->Present = true;
  TFormDriveSettings dialog(nullptr, drive->GetPortNode(), drive, Win.get());
  EXPECT_TRUE(drive->IsOnline());
  EXPECT_TRUE(dialog.ComboBoxNodeNo->isEnabled());
  const auto& rows = dialog.InfoList->GetValues();
  ASSERT_EQ(rows.size(), 3U);
  EXPECT_EQ(rows[0].Name, "Gerätename");
  EXPECT_EQ(rows[0].Value, "VX5-CO");
  EXPECT_EQ(rows[1].Name, "Seriennummer");
  EXPECT_EQ(rows[1].Value, "4000000001");
  EXPECT_EQ(rows[2].Name, "Firmware");
  EXPECT_EQ(rows[2].Value, "0100020V12");
}

TEST_F(DriveSettings, NamesThatCannotNameAFolderAreRefusedAsTyped)
{
  CTestDevice* drive = AddDrive("CAN1-0", "A", 5, 11, "0100020V12", true);
  TFormDriveSettings dialog(nullptr, drive->GetPortNode(), drive, Win.get());
  EXPECT_TRUE(dialog.ButtonOk->isEnabled());
  EXPECT_FALSE(dialog.LabelError->isVisibleTo(&dialog));
  // The message under the field names the character or the rule.
  const struct {
    const char* Name;
    const char* Message;
  } cases[] = {
    {"", "Bitte geben Sie einen Namen ein."},
    {"..", "„..“ ist als Name nicht erlaubt."},
    {"a/b", "Das Zeichen „/“ ist in Namen nicht erlaubt."},
    {"..\\x", "Das Zeichen „\\“ ist in Namen nicht erlaubt."},
    {"a:b", "Das Zeichen „:“ ist in Namen nicht erlaubt."},
    {"CON", "„CON“ ist ein reservierter Gerätename und als Name nicht erlaubt."},
    {"x?", "Das Zeichen „?“ ist in Namen nicht erlaubt."},
    {"Achse.", "Ein Name darf nicht mit einem Punkt enden."},
  };
  dialog.show();
  for (const auto& c : cases) {
    dialog.EditDriveName->setText(QString::fromUtf8(c.Name));
    EXPECT_FALSE(dialog.ButtonOk->isEnabled()) << c.Name;
    EXPECT_TRUE(dialog.LabelError->isVisibleTo(&dialog)) << c.Name;
    EXPECT_EQ(dialog.LabelError->text(), QString::fromUtf8(c.Message)) << c.Name;
    // Shown whole, on as many lines as it needs.
    QApplication::processEvents();
    EXPECT_GE(dialog.LabelError->height(), dialog.LabelError->heightForWidth(dialog.LabelError->width())) << c.Name;
  }
  dialog.EditDriveName->setText("Achse Z");
  EXPECT_TRUE(dialog.ButtonOk->isEnabled());
  EXPECT_FALSE(dialog.LabelError->isVisibleTo(&dialog));
}

// A name another drive has keeps the dialog open and asks the drive for no node change; a
// good name with a new node number renames the folder and changes the number.
TEST_F(DriveSettings, RenameAndNodeChange)
{
  CTestDevice* drive = AddDrive("CAN1-0", "A", 5, 11, "0100020V12", true);
  AddDrive("COM1-0", "B", 7, 12);
  std::ofstream(drive->GetDriveFolder() + "DriveSettings.xml") << "<Settings/>";
  TFormDriveSettings dialog(nullptr, drive->GetPortNode(), drive, Win.get());
  const int result = RunModal(dialog, [&] {
    dialog.EditDriveName->setText("B");
    dialog.ComboBoxNodeNo->setCurrentIndex(dialog.ComboBoxNodeNo->findText("9"));
    dialog.ButtonOk->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.LabelError->text(), "Antriebsname bereits im Projekt vorhanden");
    EXPECT_TRUE(dialog.LabelError->isVisible());
    EXPECT_TRUE(Win->Log.Calls.empty());
    // Typing again hides the text until the next check.
    QTest::keyClicks(dialog.EditDriveName, "x");
    EXPECT_FALSE(dialog.LabelError->isVisible());
    dialog.EditDriveName->setText("Achse X");
    QTest::keyClick(dialog.EditDriveName, Qt::Key_Return);
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_TRUE(dialog.IsRenamed());
  EXPECT_TRUE(dialog.IsNodeNumberChanged());
  EXPECT_EQ(drive->GetDriveName(), "Achse X");
  EXPECT_EQ(drive->GetNodeNumber(), 9);
  EXPECT_TRUE(fs::is_regular_file(Projects + "P/Drives/Achse X/DriveSettings.xml"));
  EXPECT_FALSE(fs::exists(Projects + "P/Drives/A"));
  EXPECT_EQ(Win->Log.Calls, (std::vector<std::string>{"folder " + Projects + "P/Drives/Achse X/", "node 9"}));
}

// A drive that has no folder yet is not renamed to a name whose folder a former drive left with
// its files: the dialog stays open, and the files stay theirs.
TEST_F(DriveSettings, ANameWhoseFolderAnotherDriveLeftIsRefused)
{
  CTestDevice* drive = AddDrive("CAN1-0", "A", 5, 11, "0100020V12", true);
  fs::remove_all(drive->GetDriveFolder());
  fs::create_directories(Projects + "P/Drives/Alt");
  std::ofstream(Projects + "P/Drives/Alt/DriveSettings.xml") << "<Settings of=\"a former drive\"/>";
  TFormDriveSettings dialog(nullptr, drive->GetPortNode(), drive, Win.get());
  const int result = RunModal(dialog, [&] {
    dialog.EditDriveName->setText("Alt");
    dialog.ButtonOk->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.LabelError->isVisible());
    // An empty folder of that name gives way.
    fs::remove(Projects + "P/Drives/Alt/DriveSettings.xml");
    dialog.ButtonOk->click();
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(drive->GetDriveName(), "Alt");
}

// A node number the drive refuses: message, the box back at the drive's number, the dialog
// open; a rename done before still counts as a change when the user then cancels.
TEST_F(DriveSettings, RefusedNodeNumberKeepsTheDialogOpen)
{
  CTestDevice* drive = AddDrive("CAN1-0", "A", 5, 11, "0100020V12", true);
  Page(drive)->NodeAnswer = false;
  TFormDriveSettings dialog(nullptr, drive->GetPortNode(), drive, Win.get());
  const int result = RunModal(dialog, [&] {
    dialog.EditDriveName->setText("Neu");
    dialog.ComboBoxNodeNo->setCurrentIndex(dialog.ComboBoxNodeNo->findText("20"));
    dialog.ButtonOk->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.ComboBoxNodeNo->currentText(), "5");
    QTest::keyClick(dialog.ButtonOk, Qt::Key_Escape);
  });
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_EQ(Sys.Messages, std::vector<std::string>{"Angegebene Knotennummer kann nicht eingestellt werden!"});
  EXPECT_TRUE(dialog.IsRenamed());
  EXPECT_FALSE(dialog.IsNodeNumberChanged());
  EXPECT_EQ(drive->GetNodeNumber(), 5);

  // Without a controller page the number cannot change and nothing is said.
  Win->WithPages = false;
  CTestDevice* bare = AddDrive("CAN1-0", "Bare", 6, 12, "0100020V12", true);
  TFormDriveSettings second(nullptr, bare->GetPortNode(), bare, Win.get());
  second.ComboBoxNodeNo->setCurrentIndex(second.ComboBoxNodeNo->findText("30"));
  second.ButtonOk->click();
  EXPECT_EQ(second.ComboBoxNodeNo->currentText(), "6");
  EXPECT_EQ(Sys.Messages.size(), 1U);
}

TEST_F(DriveSettings, DatasheetOpensOnlyWebAddresses)
{
  CUrlRecorder recorder;
  for (const char* scheme : {"http", "https", "file", "javascript", "ftp"})
    QDesktopServices::setUrlHandler(scheme, &recorder, "Open");
  CTestDevice* drive = AddDrive("CAN1-0", "A", 5, 11, "0100020V12", true);
  TFormDriveSettings dialog(nullptr, drive->GetPortNode(), drive, Win.get());
  for (const char* link : {"https://example.com/vx5.pdf", "", "file:///etc/passwd", "javascript:alert(1)",
                           "ftp://example.com/x", "http:///nohost", "HTTP://example.com/a.pdf"}) {
    Page(drive)->Link = link;
    emit dialog.LinkLabelDatasheet->linkActivated("datasheet");
  }
  for (const char* scheme : {"http", "https", "file", "javascript", "ftp"})
    QDesktopServices::unsetUrlHandler(scheme);
  EXPECT_EQ(recorder.Opened, (std::vector<std::string>{"https://example.com/vx5.pdf", "http://example.com/a.pdf"}));
  EXPECT_EQ(Win->Log.Calls.front(), "link VX5-CO");
}

TEST_F(DriveSettings, FocusStartsOnOkAndTabWalksTheFields)
{
  CTestDevice* drive = AddDrive("CAN1-0", "A", 5, 11, "0100020V12", true);
  TFormDriveSettings dialog(nullptr, drive->GetPortNode(), drive, Win.get());
  const int result = RunModal(dialog, [&] {
    EXPECT_EQ(dialog.focusWidget(), dialog.ButtonOk);
    QTest::keyClick(dialog.ButtonOk, Qt::Key_Tab);
    EXPECT_EQ(dialog.focusWidget(), dialog.ButtonCancel);
    QTest::keyClick(dialog.ButtonCancel, Qt::Key_Tab);
    EXPECT_EQ(dialog.focusWidget(), dialog.EditDriveName);
    QTest::keyClick(dialog.EditDriveName, Qt::Key_Tab);
    EXPECT_EQ(dialog.focusWidget(), dialog.ComboBoxNodeNo);
    QTest::keyClick(dialog.ComboBoxNodeNo, Qt::Key_Escape);
  });
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_FALSE(dialog.IsRenamed());
}

}  // namespace

#include "test_drive_settings.moc"
