#pragma once
// What the update dialog does apart from showing it: the start-up (settings,
// update folder, first log lines), the silent check with its registry values,
// the steps of the interactive check, closing the workbench, and the log with
// its three files. Widget-free; the dialog TFormMain drives it.
//
// Read at every start (machine hive, read only):
//   Software\Tervani\Kinetra Studio\7.0          InstallDir, AppDataDir
//   Software\Tervani\Kinetra Studio\7.0\Update   Hostname, PathToUpdateFiles,
//                                                CAFile (an extra trusted CA)
// Written by the checks (user hive, text values):
//   Software\Tervani\Kinetra Studio\7.0\Update   UpdateAvailable, ConnectionFailed
#include <functional>
#include <string>
#include <vector>

#include "TUpdater.h"

namespace updater {

// The update web host used when the machine names none (build setting).
std::string DefaultUpdateHost();
// Whether the command line asks for the silent check: only the first
// argument counts, "-check" in any case.
bool IsSilentCommandLine(const std::vector<std::string>& args);

class CUpdateLoader {
 public:
  // Refused: the version file was refused or the installed version is unknown (the reason in
  // Detail); NoUpdate: nothing newer.
  enum class eCheckOutcome { NoConnection, NoUpdate, Refused, DetailsFailed, Offer };
  struct SCheckResult {
    eCheckOutcome Outcome = eCheckOutcome::NoConnection;
    std::string Offer;   // the offer text (texts 22, 23 and 11)
    std::string Detail;  // why nothing is offered (Refused), why the server was not reached (NoConnection)
    bool IsError() const { return Outcome != eCheckOutcome::NoUpdate && Outcome != eCheckOutcome::Offer; }
  };

  explicit CUpdateLoader(std::string publicKeyPem);

  // Reads the settings and hands them to the updater; logs as it goes.
  void Startup(TObserverProgress* observer, const std::string& decimalPoint = ".");
  // The silent "-check": registry values and one log file.
  void SilentCheck();
  // Steps of the interactive check that talk to the server (off the GUI
  // thread); `step` gets the id of the text to show next.
  SCheckResult RunCheck(const std::function<void(int textId)>& step);
  // Ends the interactive check: the updater's log, then the fitting log file.
  void FinishCheck(const SCheckResult& result);

  bool MainProgramRunning() const;
  // Asks the running workbench to close and waits for it; false (logged)
  // when it still runs. Blocks; off the GUI thread.
  bool CloseMainProgram();

  void AddLog(const std::string& text);
  // Appends the updater's lines, after an empty line when asked.
  void TakeUpdaterLog(bool emptyLineFirst);
  void WriteLogUpdate();
  void WriteLogUpdateError();
  void WriteLogDaily();
  // UpdateAvailable below the user's update key ("1" or "0").
  static void WriteUpdateAvailable(bool available);

  TUpdater& Updater() { return Updater_; }
  const std::vector<std::string>& LogLines() const { return LogLines_; }
  const std::string& UpdatePath() const { return UpdatePath_; }
  const std::string& ProgramPath() const { return ProgramPath_; }
  const std::string& Host() const { return Host_; }
  const std::string& Path() const { return Path_; }

  // The workbench's program file (the updater's, so both look for the same).
  const std::string& MainProgram() const { return Updater_.MainProgram(); }
  void SetMainProgram(const std::string& exeName) { Updater_.SetMainProgram(exeName); }
  // How long to wait for the workbench (tests shorten them).
  int CloseAnswerTimeoutMs;
  int ProcessEndTimeoutMs;

 private:
  void SaveLog(const std::string& fileName);

  std::vector<std::string> LogLines_;
  TUpdater Updater_;
  std::string ProgramPath_;
  std::string UpdatePath_;
  std::string Host_;
  std::string Path_;
};

}  // namespace updater
