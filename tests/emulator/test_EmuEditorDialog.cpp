// The add-virtual-device dialog driven by keys under the offscreen platform,
// against the installed device list and real files in the test home.
#include "EmuTestEnv.h"

#include "EmuApi.h"
#include "EmuFiles.h"
#include "IniFile.h"
#include "SharedLibrary.h"
#include "TFormEmuEditor.h"
#include "UiTestSys.h"

#include <QApplication>
#include <QIcon>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

KS_EMU_TEST_ENVIRONMENT();

// The dialog module's export, linked in here.
extern "C" int32_t ShowEmuEditorWin(const QIcon* images, int32_t imageCount);

namespace {

using namespace emutest;

class EmuEditorDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearFolders();
        fs::copy_file(fs::path(KS_SOURCE_DIR) / "data" / "devices" / "DeviceListVX5.ini",
                      PresetFolder() / "DeviceListVX5.ini");
        fs::copy_file(DeviceXdc(), PresetFolder() / "Default" / DeviceXdc().filename());
        const fs::path database = hlp::settings::GetPaths()->Machine.Database;
        fs::create_directories(database);
        fs::copy_file(fs::path(KS_SOURCE_DIR) / "data" / "database" / "MotionControllers.tab",
                      database / "MotionControllers.tab", fs::copy_options::overwrite_existing);
    }

    // Runs the export; user acts on the dialog once it is shown.
    // The form is taken as a plain dialog: the module's copy of the form class
    // has its own meta object.
    static int32_t RunExport(const std::function<void(QDialog&)>& user, EmuShowEditorFunc show = &ShowEmuEditorWin)
    {
        bool reached = false;
        QTimer::singleShot(0, qApp, [&] {
            auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (form == nullptr || form->objectName() != "FormEmuEditor")
                return;
            reached = true;
            user(*form);
            if (form->isVisible())
                form->reject(); // never leave the test hanging
        });
        QTimer::singleShot(5000, qApp, [] {
            if (auto* stuck = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                stuck->reject();
        });
        const int32_t code = show(nullptr, 0);
        EXPECT_TRUE(reached) << "the dialog was not shown modally";
        return code;
    }

    static QListWidget* List(QDialog& form) { return form.findChild<QListWidget*>("ControlListDevices"); }
    static QPushButton* Button(QDialog& form, const char* name) { return form.findChild<QPushButton*>(name); }

    static std::vector<fs::path> OfflineFiles()
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(OfflineFolder()))
            files.push_back(entry.path().filename());
        return files;
    }
};

TEST_F(EmuEditorDialogTest, ListsTheDeviceTypesWithPicturesAndKeyboardOrder)
{
    CEmuData result;
    const QIcon images[3] = {QIcon(), QIcon(), QIcon(QPixmap(8, 8))};
    TFormEmuEditor form(nullptr, &result, images, 3);
    QStringList names;
    for (int i = 0; i < form.ControlListDevices->count(); ++i)
        names << form.ControlListDevices->item(i)->text();
    EXPECT_EQ(names, (QStringList{"VX5-CO", "VX5-RS", "VX5-CORS"}));
    // The installed catalogue's "VX5*" row gives every type picture 2.
    EXPECT_FALSE(form.ControlListDevices->item(0)->icon().isNull());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Virtuelles Gerät hinzufügen"));

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.ControlListDevices->setFocus();
    EXPECT_FALSE(form.ButtonOk->isEnabled()) << "nothing selected yet";
    QTest::keyClick(form.ControlListDevices, Qt::Key_Down);
    if (form.ControlListDevices->selectedItems().isEmpty())
        QTest::keyClick(form.ControlListDevices, Qt::Key_Space);
    EXPECT_TRUE(form.ButtonOk->isEnabled());
    QTest::keyClick(form.ControlListDevices, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.ButtonOk);
    QTest::keyClick(form.ButtonOk, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.ButtonCancel);
}

TEST_F(EmuEditorDialogTest, PicturesOutsideTheCallersCollectionAreLeftOut)
{
    CEmuData result;
    const QIcon one[1] = {QIcon(QPixmap(8, 8))};
    TFormEmuEditor form(nullptr, &result, one, 1); // picture 2 is not there
    ASSERT_GT(form.ControlListDevices->count(), 0);
    EXPECT_TRUE(form.ControlListDevices->item(0)->icon().isNull());
}

TEST_F(EmuEditorDialogTest, EnterOnASelectedTypeMakesTheDevicesFiles)
{
    const int32_t code = RunExport([](QDialog& form) {
        List(form)->setFocus();
        List(form)->setCurrentRow(2); // VX5-CORS
        QTest::keyClick(List(form), Qt::Key_Return);
    });
    EXPECT_EQ(code, kEmuEditorAdded);
    EXPECT_TRUE(fs::exists(OfflineFolder() / "999900001.xdc"));
    CEmuData made;
    ASSERT_TRUE(FindVirtualDevice(999900001, made));
    EXPECT_EQ(made.DeviceName, "VX5-CORS");
    EXPECT_EQ(made.NodeId, 1);
    EXPECT_EQ(made.Family, 0);
    EXPECT_EQ(made.Interfaces, (std::vector<std::string>{"USB", "COM", "CAN"}));
    EXPECT_EQ(fs::path(made.FilePath), OfflineFolder() / "999900001.xdc");
    // The new device is reachable at once.
    uint32_t* ports = nullptr;
    ASSERT_EQ(GetEmuPorts("CAN", &ports), 1);
    EXPECT_EQ(ports[0], 999900001u);
}

TEST_F(EmuEditorDialogTest, TheLibrarysExportLoadsTheDialogModule)
{
    const platform::CSharedLibrary library((fs::path(KS_DIST_DIR) / "DriveEmulator.so").string());
    const auto show = library.Function<EmuShowEditorFunc>("ShowEmuEditor");
    EXPECT_EQ(RunExport([](QDialog& form) { form.reject(); }, show), kEmuEditorCancelled);
    const int32_t code = RunExport(
        [](QDialog& form) {
            List(form)->setCurrentRow(1);
            Button(form, "ButtonOk")->click();
        },
        show);
    EXPECT_EQ(code, kEmuEditorAdded);
    CEmuData made;
    ASSERT_TRUE(FindVirtualDevice(999900001, made));
    EXPECT_EQ(made.DeviceName, "VX5-RS");
    EXPECT_EQ(made.NodeId, 1);
}

TEST_F(EmuEditorDialogTest, CancelledDialogsWriteNothing)
{
    struct SCase {
        const char* what;
        std::function<void(QDialog&)> user;
    };
    const SCase cases[] = {
        {"Escape with a type selected",
         [](QDialog& form) {
             List(form)->setCurrentRow(0);
             QTest::keyClick(List(form), Qt::Key_Escape);
         }},
        {"Cancel button",
         [](QDialog& form) {
             List(form)->setCurrentRow(1);
             QTest::mouseClick(Button(form, "ButtonCancel"), Qt::LeftButton);
         }},
        {"Enter with nothing selected",
         [](QDialog& form) {
             List(form)->setFocus();
             QTest::keyClick(List(form), Qt::Key_Return);
         }},
        {"OK forced without a selection", [](QDialog& form) { form.accept(); }},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(RunExport(c.user), kEmuEditorCancelled) << c.what;
        EXPECT_TRUE(OfflineFiles().empty()) << c.what;
    }
    EXPECT_EQ(NextVirtualSerialNumber(), 999900001u) << "no serial number was used";
}

// Through the real module, whose messages would otherwise reach only the error output: one box
// on the screen says that the device was not made and why.
TEST_F(EmuEditorDialogTest, AFailedCopyIsShownWithItsReasonAndTheNumberUsed)
{
    const CUiTestSys messages;
    const platform::CSharedLibrary library((fs::path(KS_DIST_DIR) / "DriveEmulator.so").string());
    QStringList shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown << box->text();
            box->accept();
        }
    });
    watch.start(20);
    const int32_t code = RunExport(
        [](QDialog& form) {
            List(form)->setCurrentRow(0);
            // The device type's file goes while the dialog is open: the copy fails.
            fs::remove(PresetFolder() / "Default" / DeviceXdc().filename());
            Button(form, "ButtonOk")->click();
        },
        library.Function<EmuShowEditorFunc>("ShowEmuEditor"));
    watch.stop();
    EXPECT_EQ(code, kEmuEditorFailed);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Das virtuelle Gerät konnte nicht angelegt werden.\n\nFehler beim Kopieren von '")))
        << shown[0].toStdString();
    EXPECT_TRUE(messages.Messages.empty());
    EXPECT_FALSE(fs::exists(OfflineFolder() / "DeviceInfo.ini"));
    EXPECT_EQ(NextVirtualSerialNumber(), 999900002u);
}

TEST_F(EmuEditorDialogTest, AnEmptyDeviceListLeavesOnlyCancel)
{
    fs::remove(PresetFolder() / "DeviceListVX5.ini");
    const int32_t code = RunExport([](QDialog& form) {
        EXPECT_EQ(List(form)->count(), 0);
        EXPECT_FALSE(Button(form, "ButtonOk")->isEnabled());
        QTest::keyClick(&form, Qt::Key_Return);
        EXPECT_TRUE(form.isVisible()) << "Enter does nothing without a type";
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    EXPECT_EQ(code, kEmuEditorCancelled);
    EXPECT_TRUE(OfflineFiles().empty());
}

} // namespace
