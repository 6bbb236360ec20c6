// The settings import dialog and the drive list's settings actions over a real project folder,
// real settings files and the drives' real dictionaries: drive mode and file mode, the order
// and conditions of the transfer steps, the messages, the "Import" folder's life, export,
// import round trip, and the removal with its questions.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

#include "DriveFixture.h"
#include "DriveSettingsActions.h"
#include "FileDialogInput.h"
#include "FakeDrive.h"
#include "FolderArchive.h"
#include "ForwardingProt.h"
#include "HangGuard.h"
#include "IPortManager.h"
#include "KnownFolders.h"
#include "StringTable.h"
#include "TestCANopen.h"
#include "TFormImportSettings.h"

namespace {

const std::string kFirmware = "0150001-0100";  // the firmware of the shipped configuration file
const std::string kXdc = KS_SOURCE_DIR "/data/devices/605.0150001-0100.xdc";

std::string ReadFile(const std::string& file)
{
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Answers the modal windows that open while `run` runs, one answer per window, in order.
class CModalAnswers
{
public:
  using TAnswer = std::function<void(QWidget*)>;
  explicit CModalAnswers(std::vector<TAnswer> answers) : Answers(std::move(answers))
  {
    QObject::connect(&Timer, &QTimer::timeout, &Timer, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal == Last || Next >= Answers.size())
        return;
      Last = modal;
      Answers[Next++](modal);
    });
    Timer.start(10);
  }
  size_t Answered() const { return Next; }

private:
  std::vector<TAnswer> Answers;
  size_t Next = 0;
  QPointer<QWidget> Last;
  QTimer Timer;
};

CModalAnswers::TAnswer Click(QMessageBox::StandardButton button)
{
  return [button](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr) << w->metaObject()->className();
    box->button(button)->click();
  };
}

CModalAnswers::TAnswer SaveAs(std::string file, std::string* proposed = nullptr)
{
  return [file, proposed](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
    if (proposed && !dialog->selectedFiles().isEmpty())
      *proposed = dialog->selectedFiles().front().toStdString();
    if (file.empty()) {
      dialog->reject();
      return;
    }
    ASSERT_TRUE(EnterFileName(dialog, QString::fromStdString(file)));
  };
}

class ImportSettings : public DriveFixture
{
protected:
  // A drive with a CANopen page over its real CANopen object, its description loaded.
  CTestDevice* AddDriveWithDictionary(const std::string& port, const std::string& name, int32_t node, uint32_t serial,
                                      const std::string& firmware = kFirmware)
  {
    CTestDevice* drive = AddDrive(port, name, node, serial, firmware);
    CANopens.push_back(std::make_unique<CTestCANopen>(drive));
    EXPECT_TRUE(CANopens.back()->GetObjDictn()->LoadDescription(kXdc));
    Win->CANopenPages[drive] = std::make_unique<CFakeCANopenPage>(CANopens.back().get());
    Win->LoadDevicePlugins(drive);
    return drive;
  }
  // The drive-mode dialog after its 100 ms check.
  static void WaitForCheck(TFormImportSettings& dialog)
  {
    QTest::qWait(10);
    EXPECT_FALSE(dialog.ButtonOk->isEnabled() && dialog.TimerGUIUpdate->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.TimerGUIUpdate->isActive(); }, ks::test::kHangGuardMs));
  }
  void TearDown() override
  {
    // A CANopen object lets go of its drive when it goes: before the drives.
    CANopens.clear();
    Win.reset();
    DriveFixture::TearDown();
  }

  std::vector<std::unique_ptr<CCANopen>> CANopens;
};

TEST_F(ImportSettings, OnlyTheTargetDriveGivesNoSource)
{
  CTestDevice* target = AddDrive("CAN1-0", "T", 5, 11);
  TFormImportSettings dialog(nullptr, target, Win.get());
  EXPECT_EQ(dialog.ComboBox1->count(), 0);
  QTest::qWait(200);
  EXPECT_FALSE(dialog.ButtonOk->isEnabled());
  EXPECT_FALSE(dialog.LabelImportFile->isVisibleTo(&dialog));
}

// An offline source gives the values its project file keeps; then programs and node number.
TEST_F(ImportSettings, DriveModeTakesEverythingOverInOrder)
{
  CTestDevice* target = AddDrive("CAN1-0", "T", 5, 11, "0150001-0099");
  AddDrive("CAN1-0", "Other", 3, 12);
  CTestDevice* source = AddDriveWithDictionary("COM1-0", "S", 7, 13);
  ASSERT_TRUE(CANopens.back()->GetObjDictn()->WriteXdc(source->GetDriveFolder() + "DriveConfiguration.xdc"));
  const size_t objects = CANopens.back()->GetObjDictn()->GetObjects().size();

  TFormImportSettings dialog(nullptr, target, Win.get());
  std::vector<CDevice*> others = Win->GetDevices();
  others.erase(std::find(others.begin(), others.end(), target));
  ASSERT_EQ(dialog.GetSources(), others);
  ASSERT_EQ(others.back(), source);
  EXPECT_EQ(dialog.ComboBox1->itemText(1), "S");
  EXPECT_FALSE(dialog.ButtonOk->isEnabled());
  WaitForCheck(dialog);
  EXPECT_TRUE(dialog.ButtonOk->isEnabled());
  // Selecting disables OK until the check has run again.
  dialog.ComboBox1->setCurrentIndex(1);
  emit dialog.ComboBox1->activated(1);
  EXPECT_FALSE(dialog.ButtonOk->isEnabled());
  WaitForCheck(dialog);
  EXPECT_TRUE(dialog.PanelNodeNr->isVisibleTo(&dialog));
  EXPECT_EQ(dialog.LabelNodeNr->text(), "7") << "the number is shown before it is set";
  EXPECT_TRUE(dialog.LabelMessage->isVisibleTo(&dialog));
  EXPECT_EQ(dialog.LabelMessage->text().toStdString(),
            "Die Firmware-Versionen von Quell-Antriebs und Ziel-Antrieb sind unterschiedlich!\n"
            "(Firmware Quelle: 0150001-0100, Firmware Ziel: 0150001-0099)\n\n"
            "Es wird empfohlen zuerst ein Firmware-Update durchzuführen!");

  dialog.ToggleSwitchProgSeq->setChecked(true);
  dialog.ToggleSwitchNodeNr->setChecked(true);
  EXPECT_EQ(dialog.ToggleSwitchNodeNr->text(), "Ja");
  const int result = [&] {
    QTimer::singleShot(0, &dialog, [&] { dialog.ButtonOk->click(); });
    return dialog.exec();
  }();
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(Win->Log.Calls, (std::vector<std::string>{"take over " + std::to_string(objects),
                                                       "import programs " + source->GetDriveFolder(), "node 7"}));
  EXPECT_TRUE(Sys.Messages.empty());
  EXPECT_EQ(target->GetNodeNumber(), 7);
  EXPECT_NE(ReadFile(Projects + "P/DriveList.xml").find("NodeNumber=\"7\""), std::string::npos);
}

TEST_F(ImportSettings, DriveModeFailuresStopTheTransferAndKeepTheDialogOpen)
{
  struct SCase
  {
    const char* what;
    bool sourceFile;  // a good project file of the source; else a broken one
    bool takeOver;
    bool programs;
    std::vector<std::string> messages;
    size_t calls;  // of the target's page
  };
  const std::vector<SCase> cases = {
    {"no values", false, true, true, {"Fehler beim Laden der Einstellungen!"}, 0},
    {"take over", true, false, true, {"Fehler bei Übertragung der Einstellungen!"}, 1},
    {"programs", true, true, false,
     {"Übertragung der Einstellungen erfolgreich,\nFehler bei Übertragung der Ablaufprogramme!"}, 2},
  };
  uint32_t serial = 100;
  for (const SCase& c : cases) {
    CTestDevice* target = AddDrive("CAN1-0", std::string("T ") + c.what, 5, ++serial);
    CTestDevice* source = AddDriveWithDictionary("CAN1-0", std::string("S ") + c.what, 7, ++serial);
    if (c.sourceFile) {
      ASSERT_TRUE(CANopens.back()->GetObjDictn()->WriteXdc(source->GetDriveFolder() + "DriveConfiguration.xdc"));
    } else {
      std::ofstream(source->GetDriveFolder() + "DriveConfiguration.xdc") << "<ISO15745ProfileContainer";
    }
    Page(target)->TakeOverAnswer = c.takeOver;
    Page(target)->ProgramsAnswer = c.programs;
    Win->Log.Calls.clear();
    Sys.Messages.clear();
    TFormImportSettings dialog(nullptr, target, Win.get());
    dialog.ComboBox1->setCurrentIndex(static_cast<int>(dialog.GetSources().size()) - 1);
    WaitForCheck(dialog);
    dialog.ToggleSwitchProgSeq->setChecked(true);
    dialog.ToggleSwitchNodeNr->setChecked(true);
    dialog.ButtonOk->click();
    EXPECT_EQ(Sys.Messages, c.messages) << c.what;
    EXPECT_EQ(Win->Log.Calls.size(), c.calls) << c.what;
    EXPECT_TRUE(dialog.ButtonOk->isEnabled()) << c.what;
    EXPECT_EQ(dialog.result(), 0) << c.what;
    EXPECT_EQ(target->GetNodeNumber(), 5) << c.what;
  }
}

// A round trip: one drive's settings exported, read into another drive through the dialog.
TEST_F(ImportSettings, ExportAndImportRoundTrip)
{
  CTestDevice* source = AddDrive("CAN1-0", "Quelle", 9, 11);
  CTestDevice* target = AddDriveWithDictionary("CAN1-0", "Ziel", 5, 12);
  std::ofstream(source->GetDriveFolder() + "DriveSettings.xml") << "<Settings/>";
  fs::create_directories(source->GetDriveFolder() + "ProgSeq");
  std::ofstream(source->GetDriveFolder() + "ProgSeq/Main.bas") << "code";
  const std::string file = Projects + "../Quelle.dcx";
  std::string proposed;
  {
    CModalAnswers answers({SaveAs(file, &proposed)});
    drivesettings::ExportSettings(nullptr, source, Win.get());
    EXPECT_EQ(answers.Answered(), 1U);
  }
  EXPECT_EQ(fs::path(proposed).filename(), "Quelle.dcx");
  ASSERT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(Win->Log.Calls, std::vector<std::string>{"save configuration Quelle"});

  Win->Log.Calls.clear();
  const std::string import = target->GetDriveFolder() + "Import/";
  {
    TFormImportSettings dialog(nullptr, target, Win.get(), file);
    EXPECT_FALSE(dialog.ComboBox1->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.LabelImportFile->text().toStdString(), file);
    EXPECT_TRUE(dialog.ButtonOk->isEnabled());
    EXPECT_TRUE(dialog.PanelNodeNr->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.GetImportConfigFile(), import + "DriveConfiguration.xdc");
    EXPECT_EQ(dialog.GetImportNodeNumber(), 9);
    EXPECT_EQ(dialog.LabelNodeNr->text(), "9");
    // Same firmware in file and drive: no remark.
    EXPECT_FALSE(dialog.LabelMessage->isVisibleTo(&dialog));
    EXPECT_EQ(ReadFile(import + "ProgSeq/Main.bas"), "code");
    dialog.ToggleSwitchProgSeq->setChecked(true);
    dialog.ToggleSwitchNodeNr->setChecked(true);
    QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(dialog.ButtonOk, Qt::Key_Return); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // Closing removes the extracted folder.
    EXPECT_FALSE(fs::exists(import));
  }
  EXPECT_EQ(Win->Log.Calls, (std::vector<std::string>{"import file " + import + "DriveConfiguration.xdc",
                                                       "import programs " + import, "node 9"}));
  EXPECT_EQ(target->GetNodeNumber(), 9);
}

// The file dialogs open in the user's documents with the drive's name proposed there, never in
// the folder the program was started in; each export and import says when it is done.
TEST_F(ImportSettings, FileDialogsStartInTheDocumentsAndEachStepSaysWhenDone)
{
  const std::string documents = platform::DocumentsPath();
  fs::create_directories(documents);
  CTestDevice* source = AddDrive("CAN1-0", "Quelle", 9, 11);
  CTestDevice* target = AddDriveWithDictionary("CAN1-0", "Ziel", 5, 12);
  fs::create_directories(source->GetDriveFolder() + "ProgSeq");
  std::ofstream(source->GetDriveFolder() + "ProgSeq/Main.bas") << "code";
  Sys.Messages.clear();

  const std::string dcx = documents + "/Quelle.dcx";
  std::string proposed;
  {
    CModalAnswers answers({SaveAs(dcx, &proposed)});
    drivesettings::ExportSettings(nullptr, source, Win.get());
    EXPECT_EQ(answers.Answered(), 1U);
  }
  EXPECT_EQ(proposed, dcx);
  EXPECT_EQ(Sys.Messages, std::vector<std::string>{platform::LoadString(16708, {"Quelle", dcx})});

  std::string directory;
  {
    CModalAnswers answers({[&](QWidget* w) {
                             auto* dialog = qobject_cast<QFileDialog*>(w);
                             ASSERT_NE(dialog, nullptr);
                             directory = dialog->directory().absolutePath().toStdString();
                             ASSERT_TRUE(EnterFileName(dialog, QString::fromStdString(dcx)));
                           },
                           [&](QWidget* w) {
                             auto* dialog = dynamic_cast<TFormImportSettings*>(w);
                             ASSERT_NE(dialog, nullptr);
                             dialog->ButtonOk->click();
                           }});
    drivesettings::ImportSettings(nullptr, target, Win.get());
    EXPECT_EQ(answers.Answered(), 2U);
  }
  EXPECT_EQ(directory, documents);
  ASSERT_EQ(Sys.Messages.size(), 2U);
  EXPECT_EQ(Sys.Messages[1], platform::LoadString(16709, {dcx, "Ziel"}));

  const std::string zip = documents + "/Quelle.zip";
  {
    CModalAnswers answers({SaveAs(zip, &proposed)});
    EXPECT_TRUE(drivesettings::SaveProgramFiles(nullptr, source, Win.get()));
  }
  EXPECT_EQ(proposed, zip);
  ASSERT_EQ(Sys.Messages.size(), 3U);
  EXPECT_EQ(Sys.Messages[2], platform::LoadString(16710, {"Quelle", zip}));
}

// The import action: a cancelled file dialog does nothing; a chosen file opens the dialog over it.
TEST_F(ImportSettings, ImportActionAsksForTheFileFirst)
{
  CTestDevice* source = AddDrive("CAN1-0", "Quelle", 9, 11);
  CTestDevice* target = AddDriveWithDictionary("CAN1-0", "Ziel", 5, 12);
  const std::string file = Projects + "../Quelle.dcx";
  ASSERT_TRUE(drivesettings::ExportSettingsTo(source, Win.get(), file));
  Win->Log.Calls.clear();
  {
    CModalAnswers answers({SaveAs("")});
    drivesettings::ImportSettings(nullptr, target, Win.get());
    EXPECT_EQ(answers.Answered(), 1U);
  }
  EXPECT_TRUE(Win->Log.Calls.empty());
  std::string shownFile;
  {
    CModalAnswers answers({SaveAs(file), [&](QWidget* w) {
                             auto* dialog = dynamic_cast<TFormImportSettings*>(w);
                             ASSERT_NE(dialog, nullptr);
                             shownFile = dialog->LabelImportFile->text().toStdString();
                             dialog->ButtonOk->click();
                           }});
    drivesettings::ImportSettings(nullptr, target, Win.get());
    EXPECT_EQ(answers.Answered(), 2U);
  }
  EXPECT_EQ(fs::weakly_canonical(shownFile), fs::weakly_canonical(file));
  EXPECT_EQ(Win->Log.Calls.size(), 1U);
  EXPECT_FALSE(fs::exists(target->GetDriveFolder() + "Import"));
}

// A firmware text of the drive that looks like markup is shown as written.
TEST_F(ImportSettings, DriveTextsAreShownAsWritten)
{
  CTestDevice* target = AddDrive("CAN1-0", "T", 5, 11, "<b>0150001-0099</b>");
  CTestDevice* source = AddDriveWithDictionary("COM1-0", "S", 7, 13);
  ASSERT_TRUE(CANopens.back()->GetObjDictn()->WriteXdc(source->GetDriveFolder() + "DriveConfiguration.xdc"));
  TFormImportSettings dialog(nullptr, target, Win.get());
  WaitForCheck(dialog);
  ASSERT_TRUE(dialog.LabelMessage->text().contains("Firmware Ziel: <b>0150001-0099</b>"))
    << dialog.LabelMessage->text().toStdString();
  EXPECT_EQ(dialog.LabelMessage->textFormat(), Qt::PlainText);
  EXPECT_EQ(dialog.LabelImportFile->textFormat(), Qt::PlainText);
}

TEST_F(ImportSettings, FileModeEdgeCases)
{
  CTestDevice* target = AddDriveWithDictionary("CAN1-0", "Ziel", 5, 12, "0150001-0200");
  const std::string import = target->GetDriveFolder() + "Import/";
  const std::string dir = Projects + "../";
  // Neither a configuration file nor a node number: the transfer fails with 1545.
  fs::create_directories(dir + "plain");
  std::ofstream(dir + "plain/readme.txt") << "x";
  ASSERT_TRUE(WriteFolderArchive(dir + "plain", dir + "plain.dcx", ""));
  {
    TFormImportSettings dialog(nullptr, target, Win.get(), dir + "plain.dcx");
    EXPECT_EQ(dialog.GetImportNodeNumber(), -1);
    EXPECT_EQ(dialog.LabelMessage->text().toStdString(),
              "Ausgewählte Konfigurationsdatei passt nicht zu aktivem Antrieb!\n"
              "(Firmware Datei: , Firmware Antrieb: 0150001-0200)\n\n"
              "Es können nicht alle Einstellungen übernommen werden!");
    dialog.ButtonOk->click();
    EXPECT_EQ(Sys.Messages, std::vector<std::string>{"Fehler bei Übertragung der Einstellungen!"});
    EXPECT_TRUE(dialog.ButtonOk->isEnabled());
    EXPECT_TRUE(fs::exists(import + "readme.txt"));
    // Escape cancels and takes the folder along.
    QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(dialog.ButtonOk, Qt::Key_Escape); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_FALSE(fs::exists(import));
  }
  // A configuration file in capitals and no "NodeNr" line: the node step does nothing.
  fs::create_directories(dir + "caps");
  fs::copy_file(kXdc, dir + "caps/CONFIG.XDC");
  ASSERT_TRUE(WriteFolderArchive(dir + "caps", dir + "caps.dcx", ""));
  Sys.Messages.clear();
  Win->Log.Calls.clear();
  {
    TFormImportSettings dialog(nullptr, target, Win.get(), dir + "caps.dcx");
    EXPECT_EQ(dialog.GetImportConfigFile(), import + "CONFIG.XDC");
    EXPECT_TRUE(dialog.LabelMessage->text().startsWith("Die Firmware-Versionen von Konfigurationsdatei"));
    EXPECT_FALSE(dialog.LabelMessage->text().contains("Firmware-Update"));
    dialog.ToggleSwitchNodeNr->setChecked(true);
    dialog.ButtonOk->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_EQ(Win->Log.Calls, std::vector<std::string>{"import file " + import + "CONFIG.XDC"});
  EXPECT_TRUE(Sys.Messages.empty());
  EXPECT_FALSE(fs::exists(import));  // also a dialog destroyed without being closed
  // An unreadable file is reported and leaves nothing on disk.
  std::ofstream(dir + "broken.dcx") << "PK no archive";
  const auto before = fs::exists(target->GetDriveFolder()) ? std::distance(fs::directory_iterator(target->GetDriveFolder()), {}) : 0;
  EXPECT_FALSE(TFormImportSettings::ExecuteFromFile(nullptr, target, Win.get(), dir + "broken.dcx"));
  ASSERT_EQ(Sys.Messages.size(), 1U);
  EXPECT_EQ(Sys.Messages[0].rfind("Die Einstellungsdatei kann nicht gelesen werden!\n", 0), 0U) << Sys.Messages[0];
  EXPECT_EQ(std::distance(fs::directory_iterator(target->GetDriveFolder()), {}), before);
}

// A settings file from elsewhere may name any number: one that no drive can have is not offered
// and never reaches the drive.
TEST_F(ImportSettings, AFileNodeNumberNoDriveCanHaveIsNotOffered)
{
  CTestDevice* target = AddDriveWithDictionary("CAN1-0", "Ziel", 5, 12);
  const std::string dir = Projects + "../";
  fs::create_directories(dir + "wild");
  fs::copy_file(kXdc, dir + "wild/DriveConfiguration.xdc");
  for (const char* comment : {"NodeNr=383", "NodeNr=0", "NodeNr=255"}) {
    ASSERT_TRUE(WriteFolderArchive(dir + "wild", dir + "wild.dcx", comment));
    Win->Log.Calls.clear();
    TFormImportSettings dialog(nullptr, target, Win.get(), dir + "wild.dcx");
    EXPECT_EQ(dialog.GetImportNodeNumber(), -1) << comment;
    EXPECT_FALSE(dialog.PanelNodeNr->isVisibleTo(&dialog)) << comment;
    EXPECT_FALSE(dialog.ToggleSwitchNodeNr->isChecked()) << comment;
    dialog.ButtonOk->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << comment;
    EXPECT_EQ(Win->Log.Calls.size(), 1U) << comment << ": only the configuration file";
    EXPECT_EQ(target->GetNodeNumber(), 5) << comment;
  }
}

TEST_F(ImportSettings, ExportFailuresAreShownAndWriteNothing)
{
  CTestDevice* drive = AddDrive("CAN1-0", "A", 5, 11);
  const std::string file = Projects + "../A.dcx";
  Page(drive)->SaveConfigurationAnswer = false;
  EXPECT_FALSE(drivesettings::ExportSettingsTo(drive, Win.get(), file));
  Win->WithPages = false;
  CTestDevice* bare = AddDrive("CAN1-0", "B", 6, 12);
  EXPECT_FALSE(drivesettings::ExportSettingsTo(bare, Win.get(), file));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(Sys.Messages, std::vector<std::string>(2, "Geräte-Konfiguration kann nicht abgespeichert werden!"));
  // The archive itself cannot be written: said, not swallowed.
  Page(drive)->SaveConfigurationAnswer = true;
  EXPECT_FALSE(drivesettings::ExportSettingsTo(drive, Win.get(), Projects + "../no/such/A.dcx"));
  ASSERT_EQ(Sys.Messages.size(), 3U);
  EXPECT_EQ(Sys.Messages[2].rfind("Fehler beim Exportieren der Einstellungen!\n", 0), 0U) << Sys.Messages[2];
}

TEST_F(ImportSettings, RemovalAsksAndSavesTheProgramsFirst)
{
  CTestDevice* plain = AddDrive("CAN1-0", "Ohne", 5, 11);
  EXPECT_TRUE(drivesettings::QueryRemoveDrive(nullptr, plain, Win.get()));
  EXPECT_EQ(Sys.Messages, std::vector<std::string>{"\"Ohne\" aus Projekt entfernen?"});

  CTestDevice* drive = AddDrive("CAN1-0", "Mit", 6, 12);
  fs::create_directories(drive->GetDriveFolder() + "ProgSeq");
  std::ofstream(drive->GetDriveFolder() + "ProgSeq/Main.bas") << "code";
  const std::string zip = Projects + "../Mit.zip";
  struct SCase
  {
    std::vector<CModalAnswers::TAnswer> answers;
    bool remove;
    bool written;
  };
  std::string proposed;
  const std::vector<SCase> cases = {
    {{Click(QMessageBox::Cancel)}, false, false},
    {{Click(QMessageBox::No)}, true, false},
    {{Click(QMessageBox::Yes), SaveAs("")}, false, false},
    {{Click(QMessageBox::Yes), SaveAs(zip, &proposed)}, true, true},
  };
  for (const SCase& c : cases) {
    CModalAnswers answers(c.answers);
    EXPECT_EQ(drivesettings::QueryRemoveDrive(nullptr, drive, Win.get()), c.remove);
    EXPECT_EQ(answers.Answered(), c.answers.size());
    EXPECT_EQ(fs::exists(zip), c.written);
  }
  EXPECT_EQ(fs::path(proposed).filename(), "Mit.zip");

  // The removal runs from the queue, after the handler that asked for it.
  drivesettings::RemoveDriveLater(Win.get(), drive);
  EXPECT_EQ(Win->GetDevices().size(), 2U);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Win->GetDevices().size() == 1; }, ks::test::kHangGuardMs));
  EXPECT_EQ(Win->GetDevices().size(), 1U);
  EXPECT_FALSE(fs::exists(Projects + "P/Drives/Mit"));
  EXPECT_TRUE(fs::exists(Projects + "P/Drives/Ohne"));
  // A drive that has left meanwhile is not touched again.
  drivesettings::RemoveDriveLater(Win.get(), plain);
  Win->RemoveDevice(plain);
  QTest::qWait(50);
  EXPECT_TRUE(Win->GetDevices().empty());
}

// A removal asked for during a wait for a drive is held until the wait ends; the program may
// close meanwhile (its explorer goes), and the held removal then touches nothing.
TEST_F(ImportSettings, ARemovalHeldBehindAWaitOutlivesNothing)
{
  CTestDevice* drive = AddDrive("CAN1-0", "Mit", 6, 12);
  {
    const CWaitScope wait;
    drivesettings::RemoveDriveLater(Win.get(), drive);
    QTest::qWait(50);
    EXPECT_EQ(Win->GetDevices().size(), 1U) << "removed during the wait";
    Win.reset();
  }
  QTest::qWait(50);  // the wait has ended: the held removal runs
}

// "Programmdateien exportieren" of the drive menu: only a drive with programs asks for a file.
TEST_F(ImportSettings, ProgramFilesAreExportedIntoTheChosenArchive)
{
  CTestDevice* plain = AddDrive("CAN1-0", "Ohne", 5, 11);
  EXPECT_FALSE(drivesettings::SaveProgramFiles(nullptr, plain, Win.get()));
  EXPECT_TRUE(Sys.Messages.empty());

  CTestDevice* drive = AddDrive("CAN1-0", "Mit", 6, 12);
  fs::create_directories(drive->GetDriveFolder() + "ProgSeq");
  std::ofstream(drive->GetDriveFolder() + "ProgSeq/Main.bas") << "code";
  const std::string zip = Projects + "../Programme.zip";
  {
    CModalAnswers answers({SaveAs("")});
    EXPECT_FALSE(drivesettings::SaveProgramFiles(nullptr, drive, Win.get()));
    EXPECT_EQ(answers.Answered(), 1U);
  }
  EXPECT_FALSE(fs::exists(zip));
  std::string proposed;
  {
    CModalAnswers answers({SaveAs(zip, &proposed)});
    EXPECT_TRUE(drivesettings::SaveProgramFiles(nullptr, drive, Win.get()));
  }
  EXPECT_TRUE(fs::exists(zip));
  EXPECT_EQ(fs::path(proposed).filename(), "Mit.zip");
}

}  // namespace

namespace {
// The node number the user switched on is refused by the drive: the error box says so, and no
// information follows that the settings were imported, as if every chosen part had been taken.
TEST_F(ImportSettings, ARefusedNodeNumberIsFollowedByNoSuccess)
{
  CTestDevice* source = AddDrive("CAN1-0", "Quelle", 9, 11);
  CTestDevice* target = AddDriveWithDictionary("CAN1-0", "Ziel", 5, 12);
  const std::string file = Projects + "../Quelle.dcx";
  ASSERT_TRUE(drivesettings::ExportSettingsTo(source, Win.get(), file));
  Page(target)->NodeAnswer = false;
  Sys.Messages.clear();
  {
    CModalAnswers answers({SaveAs(file), [&](QWidget* w) {
                             auto* dialog = dynamic_cast<TFormImportSettings*>(w);
                             ASSERT_NE(dialog, nullptr);
                             dialog->ToggleSwitchNodeNr->setChecked(true);
                             dialog->ButtonOk->click();
                           }});
    drivesettings::ImportSettings(nullptr, target, Win.get());
  }
  EXPECT_EQ(target->GetNodeNumber(), 5);
  ASSERT_FALSE(Sys.Messages.empty());
  EXPECT_EQ(Sys.Messages.back(), "Angegebene Knotennummer kann nicht eingestellt werden!")
    << "success told after the node number was refused";
}

// A CAN bus on which a node answers at 9: the number the settings file brings is taken there.
class CBusWithNode9 final : public CForwardingProt
{
public:
  CBusWithNode9() : CForwardingProt(&Inner) {}
  bool IsOpen() override { return true; }
  int32_t GetBaudrate() override { return 500000; }
  bool SetBaudrate(int32_t) override { return true; }
  int32_t NetworkService(int32_t, int32_t, int32_t, int32_t, int32_t) override { return 0; }
  void SetupMessageFilter(int32_t, int32_t, const std::vector<int32_t>&) override {}
  bool IsConnected(int32_t node) override { return node == 9 || node == -1; }
  CFakeProt Inner;
};

class CBusManager final : public IPortManager
{
public:
  int EnumeratePorts(int, const std::string&, std::vector<PortInfo>*) override { return 0; }
  int FindPorts(int, const std::string&, std::vector<FoundPort>*) override { return 0; }
  bool IsPortAvailable(int, int, int, const std::string&) override { return false; }
  IProt* SetupPort(int, int, int, const std::string&, const std::string&, int* status) override
  {
    *status = 0;
    return &Bus;
  }
  void FreePort(IProt*) override {}
  CBusWithNode9 Bus;
};

// The node number the user switched on is taken on the target's port by another node: nothing
// changes, the user is told so, and no information follows that everything was imported.
TEST_F(ImportSettings, ANodeNumberTakenOnThePortIsToldAndNoSuccess)
{
  static CBusManager manager;  // the port keeps the bus until the explorer goes
  CTestDevice* source = AddDrive("CAN1-0", "Quelle", 9, 11);
  CTestDevice* target = AddDriveWithDictionary("CAN2-0", "Ziel", 5, 12);
  int status = 7;
  ASSERT_TRUE(target->GetPortNode()->SetupPort(&manager, &status, {}));
  const std::string file = Projects + "../Quelle.dcx";
  ASSERT_TRUE(drivesettings::ExportSettingsTo(source, Win.get(), file));
  Sys.Messages.clear();
  {
    CModalAnswers answers({SaveAs(file), [&](QWidget* w) {
                             auto* dialog = dynamic_cast<TFormImportSettings*>(w);
                             ASSERT_NE(dialog, nullptr);
                             dialog->ToggleSwitchNodeNr->setChecked(true);
                             dialog->ButtonOk->click();
                           }});
    drivesettings::ImportSettings(nullptr, target, Win.get());
  }
  EXPECT_EQ(target->GetNodeNumber(), 5);
  EXPECT_EQ(std::find(Win->Log.Calls.begin(), Win->Log.Calls.end(), "node 9"), Win->Log.Calls.end());
  ASSERT_EQ(Sys.Messages.size(), 1U);
  EXPECT_EQ(Sys.Messages.back().rfind("Die Knotennummer 9 ist am Port schon vergeben", 0), 0U) << Sys.Messages.back();
}

// A folder left in "Drives" (its drive removed while the folder could not be deleted, or copied
// in) is no new drive's: its files would mix with the old drive's.
TEST_F(ImportSettings, ANewDriveTakesNoFolderLeftByAnother)
{
  fs::create_directories(Projects + "P/Drives/Antrieb 1");
  std::ofstream(Projects + "P/Drives/Antrieb 1/DriveSettings.xml") << "<Settings of=\"a drive no longer in the project\"/>";
  CNodePort can("CAN1-0");
  protocol::SNode node{3, 4711, "VX5-CO", "0100020V12", "A", 0};
  CDevice* added = Win->AddDevice(&can, node);
  EXPECT_EQ(added->GetDriveName(), "Antrieb 2");
  EXPECT_FALSE(fs::exists(added->GetDriveFolder() + "DriveSettings.xml")) << "the new drive owns the old drive's files";
}
}  // namespace
