// The dialog module's one export, called through DriveEmulator's ShowEmuEditor.
#include "EmuApi.h"
#include "EmuFiles.h"
#include "ISys.h"
#include "TFormEmuEditor.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include <exception>
#include <string>

namespace {

constexpr int kTextNotCreated = 1079;

// The one message of a failed creation: what failed and why, on the user's screen (this
// module's messages would otherwise reach the error output only).
void ShowCreationFailed(const std::string& reason)
{
    const QString text = QString::fromStdString(LoadText(kTextNotCreated) + (reason.empty() ? "" : "\n\n" + reason));
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Virtuelles Gerät hinzufügen"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("EmuEditorFailed"));
    box.exec();
}

} // namespace

extern "C" {

KS_EMU_EXPORT int32_t ShowEmuEditorWin(const QIcon* images, int32_t imageCount)
{
    try {
        // Callers without windows (the "V-USB" library's hosts, tests) get a code, not a crash.
        const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (app == nullptr || QThread::currentThread() != app->thread())
            return kEmuEditorNoWindow;
        CEmuData record;
        int code = QDialog::Rejected;
        {
            TFormEmuEditor form(nullptr, &record, images, images != nullptr ? imageCount : 0);
            code = form.exec();
        }
        if (code != QDialog::Accepted)
            return kEmuEditorCancelled;
        std::string reason;
        if (CreateVirtualDevice(record, reason))
            return kEmuEditorAdded;
        ShowCreationFailed(reason);
        return kEmuEditorFailed;
    } catch (const std::exception& e) {
        try {
            ShowCreationFailed(e.what());
        } catch (...) {
        }
        return kEmuEditorFailed;
    } catch (...) {
        try {
            ShowCreationFailed({});
        } catch (...) {
        }
        return kEmuEditorFailed;
    }
}
}
