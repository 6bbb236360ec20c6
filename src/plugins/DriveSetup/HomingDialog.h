#pragma once
// What the homing page's button "Homing durchführen" does: homing with the chosen method in the
// procedure dialog, modal, on the controller of the Limits group.

#include <QString>

class CCfgGroup;
class QWidget;

// Returns once the dialog is closed; the procedure has then restored the drive.
void RunHomingDialog(QWidget* owner, CCfgGroup* limitsGroup, int method, const QString& caption);
