#pragma once
// The encoder compensation page in the procedure dialog: the run's conditions, the run itself
// (the procedure frame's), and the drive's table: import from a table file, export to one,
// reset.

#include <functional>
#include <vector>

#include "TFrameAlgProc.h"

class CEncCompensation;
class QLabel;

class TFrameEncComp : public TFrameAlgProc
{
  Q_OBJECT
public:
  // procedure is borrowed: it must outlive the frame.
  TFrameEncComp(QWidget* owner, CEncCompensation* procedure);
  ~TFrameEncComp() override;

  void ButtonResetTableClick();
  void ButtonExportClick();
  void ButtonLoadFromFileClick();
  // The file chosen in the dialogs.
  void FileSaveAs1Accept(const QString& fileName);
  void FileOpen1Accept(const QString& fileName);

  QLabel* Label2;
  QPushButton* ButtonLoadFromFile;
  QPushButton* ButtonExport;
  QPushButton* ButtonResetTable;
  QAction* FileOpen1;
  QAction* FileSaveAs1;
  // Asks for a file (save: for writing); empty when the user cancelled. A file dialog unless
  // replaced.
  std::function<QString(bool save)> ChooseFile;

protected:
  void BeforeRun() override;
  void AfterRun(eAlgProcState state) override;

private:
  void ShowTableButtons(bool show);
  void SetTableButtonsEnabled(bool enabled);

  CEncCompensation* Procedure;  // not owned
  std::vector<int> Table;
};
