/*
 * Edits the load-side encoder of the system group: type, input, and the values that the type and
 * the kind of system call for. The constructor builds a row for each value and ties its control to
 * a setter of m_item, which writes to the system data. RefreshContent goes the other way, reading
 * the record, filling the controls and hiding the rows that do not apply. A change of type runs
 * through OnTypeChange, which also looks for a fitting input and then refreshes the page, since
 * the type decides which rows are seen.
 */
#include "TFrameCfgExtEncoder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <algorithm>
#include <vector>

#include "CCfgExtEncoder.h"
#include "CCfgSystem.h"
#include "CNumberInputHandler.h"
#include "CParameter.h"
#include "ISys.h"
#include "IVX.h"
#include "TFrameSelConnector.h"
#include "TNumberBox.h"

namespace {

constexpr int kTextType = 15604;
constexpr int kTextResolution = 15605;
constexpr int kTextIndex = 15606;
constexpr int kTextProtocol = 15607;
constexpr int kTextSingleturn = 15608;
constexpr int kTextMultiturn = 15609;
constexpr int kTextBits = 15610;
constexpr int kTextStep = 15611;
constexpr int kTextLinearResolution = 15612;
constexpr int kTextLinesUnit = 2572;
constexpr int kTextMicrometre = 1605;
// The drive counts four increments per line, at most 4194304 per revolution.
constexpr int64_t kMaxLines = 4194304 / 4;
constexpr int kStepDecimals = 3;
constexpr double kMinStep = 0.001;
constexpr double kMaxStep = 1000000.0;

int ConnectorRequest(int type)
{
  switch (type) {
    case eEncoderIncremental: return eConnectorEncoder31;
    case eEncoderIncrementalIndex: return eConnectorEncoder32;
    case eEncoderAbsolute: return eConnectorEncoder33;
    default: return 0;
  }
}

}  // namespace

TFrameCfgExtEncoder::TFrameCfgExtEncoder(QWidget* owner, CCfgSystem* group, CCfgExtEncoder* item)
  : TFrameCfgPage(owner, item, &group->GetSysData()), m_group(group), m_item(item)
{
  setObjectName("FrameCfgExtEncoder");
  ComboBoxType = NewCombo("ComboBoxType");
  AddRow("StackPanelType", Q(LoadText(kTextType)), ComboBoxType);
  FrameSelConnector = new TFrameSelConnector(StackPanelMain, m_group->GetDevice(), 0);
  FrameSelConnector->setObjectName("FrameSelConnector");
  PlaceControl(FrameSelConnector, StackPanelMain);
  NumberBoxLines = NewNumberBox("NumberBoxLines");
  auto* linesUnit = NewUnit("LabelLinesUnit");
  linesUnit->setText(Q(LoadText(kTextLinesUnit)));
  StackPanelLines = AddRow("StackPanelLines", Q(LoadText(kTextResolution)), NumberBoxLines, linesUnit);
  ComboBoxIndex = NewCombo("ComboBoxIndex");
  StackPanelIndex = AddRow("StackPanelIndex", Q(LoadText(kTextIndex)), ComboBoxIndex);
  ComboBoxProtocol = NewCombo("ComboBoxProtocol");
  StackPanelProtocol = AddRow("StackPanelProtocol", Q(LoadText(kTextProtocol)), ComboBoxProtocol);
  NumberBoxSingleturn = NewNumberBox("NumberBoxSingleturn");
  auto* singleturnUnit = NewUnit("LabelSingleturnUnit");
  singleturnUnit->setText(Q(LoadText(kTextBits)));
  // The caption stays empty here, because RefreshContent chooses it by the kind of system.
  StackPanelSingleturn = AddRow("StackPanelSingleturn", QString(), NumberBoxSingleturn, singleturnUnit);
  NumberBoxMultiturn = NewNumberBox("NumberBoxMultiturn");
  auto* multiturnUnit = NewUnit("LabelMultiturnUnit");
  multiturnUnit->setText(Q(LoadText(kTextBits)));
  StackPanelMultiturn = AddRow("StackPanelMultiturn", Q(LoadText(kTextMultiturn)), NumberBoxMultiturn, multiturnUnit);
  NumberBoxStep = NewNumberBox("NumberBoxStep");
  auto* stepUnit = NewUnit("LabelStepUnit");
  stepUnit->setText(Q(LoadText(kTextMicrometre)));
  StackPanelStep = AddRow("StackPanelStep", Q(LoadText(kTextStep)), NumberBoxStep, stepUnit);

  m_types = std::make_unique<TComboVector<int>>(
    ComboBoxType, [this](const int& type) { OnTypeChange(type); },
    [this](const int& type) { return m_item->GetTypeText(type); });
  m_types->SetItemsFromKeys(m_item->GetTypes());
  // The keys of this list are 0 for the rising edge and anything else for the other one.
  // RefreshContent maps the flag back in the same way, true to 0 and false to 1, so both places
  // must agree.
  m_index = std::make_unique<TComboVector<int>>(
    ComboBoxIndex, [this](const int& processing) { m_item->SetIndexProcessing(processing == 0); },
    [](const int& processing) { return CCfgExtEncoder::GetIndexProcessingText(processing); });
  m_index->SetItemsFromKeys(CCfgExtEncoder::GetIndexProcessingTexts());
  m_protocols = std::make_unique<TComboVector<int>>(
    ComboBoxProtocol, [this](const int& protocol) { m_item->SetProtocol(protocol); },
    [](const int& protocol) { return CCfgExtEncoder::GetProtocolText(protocol); });
  m_protocols->SetItemsFromKeys(CCfgExtEncoder::GetProtocolTexts());
  FrameSelConnector->OnConnectorChange = [this](const SConnector& connector) {
    Store([&] { m_item->SetConnector(connector); });
  };
  m_lines = IntegerInput(NumberBoxLines, [this](int64_t v) { m_item->SetLinesPerRevolution(int(v)); });
  m_singleturn = IntegerInput(NumberBoxSingleturn, [this](int64_t v) {
    // The singleturn bits take their share of the total, so the range left for the multiturn bits
    // has to be worked out again after each entry.
    m_item->SetSingleturnBits(int(v));
    ShowBitRanges();
  });
  m_multiturn = IntegerInput(NumberBoxMultiturn, [this](int64_t v) { m_item->SetMultiturnBits(int(v)); });
  m_step = DecimalInput(NumberBoxStep, kStepDecimals, [this](double v) { m_item->SetStepSize(v); });
  UpdateTabOrder();
}

TFrameCfgExtEncoder::~TFrameCfgExtEncoder()
{
  // The lambda holds this and must not be called once the page is being destroyed.
  FrameSelConnector->OnConnectorChange = nullptr;
}

void TFrameCfgExtEncoder::RefreshContent()
{
  // Works on a copy, so the rows are all filled from one state of the record.
  const SExtEncoder encoder = m_group->GetSysData().GetExtEncoder();
  const bool rotary = m_group->IsRotarySystem();
  const int type = encoder.Type;
  const bool incremental = type == eEncoderIncremental || type == eEncoderIncrementalIndex;
  const bool absolute = type == eEncoderAbsolute;
  ToggleSwitch1->setChecked(type != eEncoderNone);
  m_types->Select(type);
  // The inputs on offer are renewed for the type first, so that the stored one is looked up in the
  // right list.
  FrameSelConnector->UpdateConnectors(ConnectorRequest(type));
  FrameSelConnector->SetConnector(encoder.Connector);

  // Lines apply to both incremental types, but on a rotary system only; a linear one shows the
  // step size instead. The upper limit is 4194304 / 4 = 1048576 lines.
  StackPanelLines->setVisible(rotary && incremental);
  m_lines->SetIntegerRange(encoder.LinesPerRevolution, 1, kMaxLines);
  StackPanelIndex->setVisible(type == eEncoderIncrementalIndex);
  m_index->Select(encoder.IndexRisingEdge ? 0 : 1);
  StackPanelProtocol->setVisible(absolute);
  m_protocols->Select(encoder.Protocol);
  StackPanelSingleturn->setVisible(absolute);
  // An absolute encoder on a linear system has no multiturn row, and its single bit count is
  // captioned as the resolution.
  CaptionOf(StackPanelSingleturn)->setText(Q(LoadText(rotary ? kTextSingleturn : kTextLinearResolution)));
  StackPanelMultiturn->setVisible(absolute && rotary);
  ShowBitRanges();
  StackPanelStep->setVisible(!rotary);
  // The step is stored as a fraction: 5 over 2 is shown as 2.5. A denominator of 0 would make the
  // division meaningless, so 1.0 is shown in that case.
  const double step = encoder.StepDenominator == 0 ? 1.0
                                                   : double(encoder.StepNumerator) / double(encoder.StepDenominator);
  m_step->SetParameter(CParameter(step, kMinStep, kMaxStep, kStepDecimals));
  m_step->SetValueDouble(step);
}

// Shares the drive's bit limit between the two boxes. With a limit of 32 and 20 singleturn bits,
// multiturn may run from 0 to 12. On a linear system singleturn may use the whole limit.
void TFrameCfgExtEncoder::ShowBitRanges()
{
  const SExtEncoder& encoder = m_group->GetSysData().GetExtEncoder();
  const int maxBits = m_group->GetMaxEncoderBits();
  const int maxSingleturn = m_group->IsRotarySystem() ? m_group->GetMaxSingleturnBits() : maxBits;
  m_singleturn->SetIntegerRange(encoder.SingleturnBits, 1, maxSingleturn);
  // A singleturn count above the limit would give a negative upper bound; it is held at 0, which
  // leaves 0 as the one value allowed.
  m_multiturn->SetIntegerRange(encoder.MultiturnBits, 0, std::max(0, maxBits - encoder.SingleturnBits));
}

void TFrameCfgExtEncoder::OnTypeChange(int type)
{
  // Copied before SetType runs, so the search below looks for the input the old type had, whatever
  // happens to the record meanwhile.
  const SConnector previous = m_group->GetSysData().GetExtEncoder().Connector;
  Store([&] {
    m_item->SetType(type);
    // The input stays where the new kind can use it, else the first one that can take it.
    IVX* device = m_group->GetDevice();
    const std::vector<SConnector> offered = device ? device->GetConnectors(ConnectorRequest(type)) : std::vector<SConnector>{};
    // With inputs A and B on offer, an old input C is replaced by A, while an old B causes no
    // write. Without a device or an offer nothing is written either.
    if (!offered.empty() && std::find(offered.begin(), offered.end(), previous) == offered.end())
      m_item->SetConnector(offered.front());
  });
  // Runs after Store has finished, because the new type changes which rows are visible, the inputs
  // on offer and the bit ranges.
  Refresh();
}

void TFrameCfgExtEncoder::OnSwitch(bool on)
{
  // A switch position that already matches the record does nothing, so setting it in
  // RefreshContent cannot activate or reset the encoder.
  if (on == (m_group->GetSysData().GetExtEncoder().Type != eEncoderNone))
    return;
  if (on)
    m_item->Activate();
  else
    m_item->SetDefaults();
}
