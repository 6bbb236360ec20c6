#pragma once
// The event numbers of every observer in the system. One numbering for all
// deliverables: plug-ins and the main program exchange these values, so a
// value never changes once given. 12, 25, 26 and 39 are in use by no one here.
// Where two subsystems call one value by two names, both names are kept.

#include <cstdint>

enum eNotify : int32_t
{
  eNotifyActualValueChanged = 0,  // cockpit model; search providers: match state changed
  eNotifyStateChanged = 1,
  eNotifyTreeCleared = 2,
  eNotifyBeginChange = 3,
  eNotifyEndChange = 4,
  eNotifyProjectLoaded = 5,
  eNotifyStateOn = 6,   // eNotifyStateOff must stay eNotifyStateOn + 1
  eNotifyStateOff = 7,
  eNotifyValuesChanged = 8,
  eNotifyProgramStarted = 9,
  eNotifyProgramStopped = 10,
  eNotifyProgramError = 11,
  eNotifyProgramSelected = 13,
  eNotifyStateValue = 14,
  eNotifyProgramPosition = 15,
  eNotifyDescriptionLoaded = 16,
  eNotifyModified = 17,  // eNotifyUnmodified must stay eNotifyModified + 1
  eNotifyUnmodified = 18,
  eNotifyMappingWritten = 19,
  eNotifyOperationLocked = 20,
  eNotifyOperationUnlocked = 21,
  eNotifyActiveChanged = 22,
  eNotifyOnline = 23,  // eNotifyOffline must stay eNotifyOnline + 1
  eNotifyOffline = 24,
  eNotifyMotorChanged = 27,
  eNotifyGearChanged = 28,
  eNotifyFeedbackChanged = 29,
  eNotifySettingsChanged = 30,
  eNotifyDataChanged = eNotifySettingsChanged,
  eNotifyConfigChanged = 31,
  eNotifyCfgModified = eNotifyConfigChanged,
  eNotifyLoadTransmissionChanged = 32,
  eNotifyLoadTransmissionTypeChanged = 33,
  eNotifyErrorChanged = 34,
  eNotifyCfgError = eNotifyErrorChanged,
  eNotifyRefresh = 35,
  eNotifyCfgRefresh = eNotifyRefresh,
  eNotifyProcChanged = 36,
  eNotifySwitchesChanged = 37,
  eNotifyControlChanged = 38,
  eNotifyTuningWrite = 40,
  eNotifyProgFilesChanged = 41,
};

static_assert(sizeof(eNotify) == 4);
static_assert(eNotifyStateOff == eNotifyStateOn + 1);
static_assert(eNotifyUnmodified == eNotifyModified + 1);
static_assert(eNotifyOffline == eNotifyOnline + 1);
