#pragma once
// The trace configurations of a drive, child 0 of its settings tree ("TraceSettings"): which
// signals are recorded, how the drive recorder and the PC-side logger sample them, how the
// recorder triggers and how each curve is shown. The Trace plug-in builds its ITraceData
// requests from these nodes.
//
// Tree: CTraceSettings -> CTraceConfig (any number) -> CSettingsLog "Logger", CSettingsRec
// "Recorder", CMappingListTrace "MappingList" (in this order) -> CMappingTrace (0 the channels,
// 1 the trigger source) -> CTraceSource.
//
// Other names for the same things: CTriggerSet Mode -> TrigMode, Logic -> LogicTrigger;
// CTraceSource::GetSourceType -> GetSourceMode, IsChecked -> GetUseSourceMode.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CMapping.h"
#include "CNode.h"

class CTraceConfig;

// The recorder's trigger; one comma text ("Trig") in the file.
class __attribute__((visibility("default"))) CTriggerSet
{
public:
  virtual ~CTriggerSet() = default;

  std::string ToText() const;
  // Nothing changes unless the text has exactly seven items; an item that does not read gives 0.
  void FromText(const std::string& text);

  int TrigMode = 0;  // 0 disabled, 1 single shot, 2 repeating
  int Threshold = 0;
  int Edge = 0;  // 0 rising, 1 falling
  int Delay = 0;
  bool LogicTrigger = false;
  int AndMask = 0;
  int OrMask = 0;
};

class __attribute__((visibility("default"))) CSettingsLog : public CNode
{
public:
  explicit CSettingsLog(const std::string& name = "Logger");

  // The sample intervals the settings dialog offers (ms).
  static constexpr int kMinLogTs = 1;
  static constexpr int kMaxLogTs = 10000;

  void AddSubclassProperties() override;
  void Assign(const CNode* other) override;
  void SetSubclassProperty(const std::string& name, const std::string& value) override;

  int GetLogTs() const { return LogTs; }
  void SetLogTs(int value) { LogTs = value; }
  bool GetLogTimebasePC() const { return LogTimebasePC; }
  void SetLogTimebasePC(bool value) { LogTimebasePC = value; }

private:
  int LogTs = 10;  // ms
  bool LogTimebasePC = false;
};

class __attribute__((visibility("default"))) CSettingsRec : public CNode
{
public:
  explicit CSettingsRec(const std::string& name = "Recorder");

  // What the drive's recorder accepts: samples (0x2370.05) and interval in 0.1 ms (0x2370.06).
  static constexpr int kMinRecBuf = 1;
  static constexpr int kMaxRecBuf = 2048;
  static constexpr int kMinRecTs = 1;
  static constexpr int kMaxRecTs = 255;

  void AddSubclassProperties() override;
  void Assign(const CNode* other) override;
  void SetSubclassProperty(const std::string& name, const std::string& value) override;

  int GetRecBuf() const { return RecBuf; }
  void SetRecBuf(int value) { RecBuf = value; }
  bool GetUseMaxBuf() const { return UseMaxBuf; }
  void SetUseMaxBuf(bool value) { UseMaxBuf = value; }
  int GetRecTs() const { return RecTs; }
  void SetRecTs(int value) { RecTs = value; }
  CTriggerSet& GetTrigger() { return Trigger; }

private:
  int RecBuf = 512;
  bool UseMaxBuf = true;
  int RecTs = 1;  // units of 0.1 ms
  CTriggerSet Trigger;
};

class __attribute__((visibility("default"))) CTraceSource : public CMapEntry
{
public:
  explicit CTraceSource(const std::string& name);

  void AddSubclassProperties() override;
  void Assign(const CNode* other) override;
  void SetSubclassProperty(const std::string& name, const std::string& value) override;

  // "Ini": the eight fields joined by ","; nothing changes unless the text has eight items.
  virtual void SetIni(const std::string& text);
  virtual std::string GetIni() const;
  // The own unit text, else the embedded object entry's.
  virtual std::string GetUnitText() const;
  virtual int GetSourceMode() const { return SourceMode; }
  virtual std::string GetExtraText() const { return ExtraText; }
  virtual bool GetUseSourceMode() const { return UseSourceMode; }
  virtual int64_t GetYMin() const { return YMin; }
  virtual int64_t GetYMax() const { return YMax; }
  virtual bool GetYAuto() const { return YAuto; }
  virtual bool GetYSync() const { return YSync; }
  virtual void SetSourceMode(int value) { SourceMode = value; }
  virtual void SetExtraText(const std::string& value) { ExtraText = value; }
  virtual void SetUseSourceMode(bool value) { UseSourceMode = value; }
  virtual void SetYMin(int64_t value) { YMin = value; }
  virtual void SetYMax(int64_t value) { YMax = value; }
  virtual void SetYAuto(bool value) { YAuto = value; }
  virtual void SetYSync(bool value) { YSync = value; }

private:
  int SourceMode = 0;
  std::string ExtraText;
  bool UseSourceMode = true;
  int64_t YMin = 0;
  int64_t YMax = 3000;
  bool YAuto = true;
  std::string UnitText;
  bool YSync = false;
};

class __attribute__((visibility("default"))) CMappingTrace : public CMapping
{
public:
  CMappingTrace(const std::string& namePrefix, int nr, int maxEntries, int maxSize);

  CNode* CreateNode(const std::string& name) override;
  // Null when out of range or of another class.
  virtual CTraceSource* GetSource(unsigned index);
};

class __attribute__((visibility("default"))) CMappingListTrace : public CMappingList
{
public:
  explicit CMappingListTrace(const std::string& name = "MappingList", int maxCount = 2);

  CNode* CreateNode(const std::string& name) override;
  CMapping* CreateMapping(int nr, int maxEntries, int maxSize) override;
  // Null when out of range or of another class.
  virtual CMappingTrace* GetMappingTrace(unsigned index);
};

class __attribute__((visibility("default"))) CTraceConfig : public CNode
{
public:
  explicit CTraceConfig(const std::string& name);

  // The class of a new child follows the number of children: logger, recorder, mapping list.
  CNode* CreateNode(const std::string& name) override;
  void AddSubclassProperties() override;
  void Assign(const CNode* other) override;
  void SetSubclassProperty(const std::string& name, const std::string& value) override;

  // Each creates the children before its own, in order, when missing.
  virtual CSettingsLog* GetLogger();
  virtual CSettingsRec* GetRecorder();
  virtual CMappingListTrace* GetMappingList();
  // Null while the mapping list holds fewer mappings.
  virtual CMappingTrace* GetChannelMapping();
  virtual CMappingTrace* GetTriggerMapping();
  int GetMode() const { return Mode; }
  void SetMode(int value) { Mode = value; }
  // A time range the chart can show (ms; it widens one below 50 ms to 50 ms itself).
  static constexpr int kMinXRange = 1;
  static constexpr int kMaxXRange = 120000;
  int GetXRange() const { return XRange; }
  void SetXRange(int value) { XRange = value; }
  bool GetXAuto() const { return XAuto; }
  void SetXAuto(bool value) { XAuto = value; }

private:
  int Mode = 0;  // 0 logger, 1 recorder
  int XRange = 1000;
  bool XAuto = false;
};

class __attribute__((visibility("default"))) CTraceSettings : public CNode
{
public:
  using TBeforeSave = void (*)(void* context, int reserved);

  static constexpr int kCurrentVersion = 1;

  explicit CTraceSettings(const std::string& name = "TraceSettings");
  ~CTraceSettings() override;

  CNode* CreateNode(const std::string& name) override;
  void AddSubclassProperties() override;
  void Assign(const CNode* other) override;
  // A "TxPdos" item that does not read throws EConvertToNumError to the caller of the load.
  void SetSubclassProperty(const std::string& name, const std::string& value) override;

  // Version := current; appends "<prefix> <n>" up to count configurations; applies ActCfgIdx.
  virtual void EnsureConfigs(const std::string& prefix, int count);
  // Called as fn(context, 0) each time the properties are collected for saving.
  virtual void SetBeforeSaveHandler(TBeforeSave fn, void* context);
  virtual void SetRunState(int state) { RunState = state; }
  virtual int GetRunState() const { return RunState; }
  virtual bool IsRunning() const { return RunState > 0; }
  virtual int GetChannel() const { return Channel; }
  virtual void SetChannel(int channel) { Channel = channel; }
  virtual double GetFactor() const { return Factor; }
  virtual void SetFactor(double factor) { Factor = factor; }
  virtual int GetTotBufSize() const { return TotBufSize; }
  virtual void SetTotBufSize(int size) { TotBufSize = size; }
  virtual bool GetTotBufIsLin() const { return TotBufIsLin; }
  virtual void SetTotBufIsLin(bool linear) { TotBufIsLin = linear; }
  virtual int GetVersion() const { return Version; }
  virtual int GetCurrentVersion() const { return kCurrentVersion; }
  virtual std::vector<int>& GetTxPdos() { return TxPdos; }
  virtual void SetTxPdos(const std::vector<int>& pdos) { TxPdos = pdos; }
  virtual bool GetAuxFlag() const { return AuxFlag; }
  virtual void SetAuxFlag(bool flag) { AuxFlag = flag; }
  // The first configuration marked in use; configuration 0 is marked when none is.
  virtual CTraceConfig* GetActiveConfig();
  // Marks config, or configuration 0 when config is not a child.
  virtual void SetActiveConfig(CTraceConfig* config);
  virtual CTraceConfig* GetConfig(int index);
  virtual int GetConfigCount() const;
  // A new node named name + "Copy" with this node's values and configurations.
  virtual std::unique_ptr<CTraceSettings> Clone();

private:
  int RunState = 0;  // 1 start, 0 stop, 2 resume, -1 abort
  int Channel = 0;
  int TotBufSize = 60000;
  bool TotBufIsLin = false;
  double Factor = 1.0;
  TBeforeSave BeforeSave = nullptr;
  void* BeforeSaveContext = nullptr;
  int Version = 0;
  std::vector<int> TxPdos{3, 4};
  int ActCfgIdx = 0;
  bool AuxFlag = false;
};
