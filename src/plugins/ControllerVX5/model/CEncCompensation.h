#pragma once
// Encoder compensation: the motor turns freely at constant voltage (open loop), three speeds
// forwards and then backwards, three recordings of the feedback angle each; the angle error over
// one turn becomes a table of 64 corrections in the drive (0x2506 sub 1 to 64) and the drive's
// compensation is switched on (bit 15 of 0x2315 sub 1). Also the table operations of its page.

#include <vector>

#include "CAlgProc.h"
#include "CEncCompLib.h"
#include "CEncCompRecorder.h"

class IRecorder;

class CEncCompensation : public CAlgProcVX
{
public:
  static const SObjRef ControlRef, ModeRef, ModeDisplayRef, Ref2331, VoltageRef, ResolutionRef;
  static constexpr int kTableIndex = 0x2506;

  // Both borrowed; they outlive the procedure.
  CEncCompensation(IVX* controller, IRecorder* recorder);

  bool EnableCompensation();
  bool DisableCompensation();
  int GetTableSize() const { return enccomp::kTableSize; }
  // Read, write and clear show a dictionary error and answer false.
  bool ReadTable(std::vector<int>& table);
  // Exactly 64 values, else nothing is written. An active compensation is switched off before
  // the entries are written; a write the drive refuses leaves the table cleared.
  bool WriteTable(const std::vector<int>& table);
  bool ClearTable();
  // Compensation switched on and at least one entry that is not 0.
  bool HasActiveTable();

protected:
  void ReadConfiguration() override;
  void Initialize() override;
  void RestoreConfiguration() override;
  bool Process() override;
  // The 64 corrections from the recordings; error 0 when they are usable.
  virtual void CalcTable(const CEncCompRecordList& list, std::vector<double>& table, int& error) const;

private:
  bool RunDirection(CEncCompRecordList& list, int direction);
  bool RecordRun(double voltage, int period, CEncCompRecordList& list);
  // 0 when the table is in the drive, else the status text saying what the drive was left with.
  // Anything but 64 entries writes nothing. An active compensation is switched off first; a
  // refused entry leaves the table cleared.
  int SendTable(const std::vector<double>& table);
  bool SetControlBit(bool on);

  CEncCompLib Lib;
  CEncCompRecorder Recorder;
  int SavedMode = 0;
  int Saved2331 = 0;
};
