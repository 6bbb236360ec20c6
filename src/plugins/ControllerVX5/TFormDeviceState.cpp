/*
 * Shows a drive's live state in a dockable window with tabs for status bits, inputs and outputs,
 * voltages and temperatures, and safety functions where the drive has them. The constructor builds
 * the controls first, then creates a handler per usable tab and binds labels to dictionary
 * objects. Values from these handlers and from one separate subscription meet in OnObjectValue,
 * and ObjectValue picks the controls to redraw by index and subindex. Showing, hiding and changing
 * tabs switch the handlers, so that the current tab's handler polls, and only once the drive has
 * answered.
 */
#include "TFormDeviceState.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

#include "CParameter.h"
#include "DeviceState.h"
#include "EObjError.h"
#include "HandlerGuard.h"
#include "IObjUpdater.h"
#include "ISys.h"
#include "IVX.h"
#include "Settings.h"
#include "TFlowLayout.h"
#include "TFrameDevStateOst.h"
#include "TGridPanel.h"
#include "TObjHandlerWin.h"
#include "WaitCursor.h"

namespace {

// Each reference holds index, subindex, CANopen data type code, and the lowest and highest value.
// The code and the range must agree: 5 is unsigned 8-bit (0 to 255), 6 unsigned 16-bit, 7 unsigned
// 32-bit, and 2, 3 and 4 are signed 8, 16 and 32-bit.
constexpr SObjRef kSafetyPresent{0x2390, 0, 5, 0, 255};
constexpr SObjRef kModeDisplay{0x6061, 0, 2, -128, 127};
constexpr SObjRef kModes{0x6060, 0, 2, -6, 10};
constexpr SObjRef kAnalogAsDigital{0x2300, 4, 5, 0, 2};
constexpr SObjRef kInputEnableMask{0x2310, 0x0F, 5, 0, 255};
constexpr SObjRef kStatusword{0x6041, 0, 6, 0, 65535};
constexpr SObjRef kDeviceStatus{0x2324, 1, 7, 0, 4294967295};
constexpr SObjRef kInputsLogical{0x2311, 1, 5, 0, 255};
constexpr SObjRef kInputsPhysical{0x2311, 2, 5, 0, 255};
// Outputs are read here but switched through the next object, subindex 4, which takes a toggle
// command instead of a state.
constexpr SObjRef kOutputs{0x2311, 3, 5, 0, 255};
constexpr SObjRef kOutputCommand{0x2311, 4, 6, 0, 65535};
constexpr SObjRef kAnalogInput1{0x2313, 0x04, 4, -2147483648LL, 2147483647};
constexpr SObjRef kAnalogInput2{0x2313, 0x14, 4, -2147483648LL, 2147483647};
constexpr SObjRef kElectronicsVoltage{0x2325, 6, 6, 0, 65535};
constexpr SObjRef kMotorVoltage{0x2325, 7, 6, 0, 65535};
constexpr SObjRef kTempProcessor{0x2326, 1, 3, -32768, 32767};
constexpr SObjRef kTempPowerStage{0x2326, 2, 3, -32768, 32767};
constexpr SObjRef kTempWinding{0x2326, 3, 3, -32768, 32767};
constexpr SObjRef kStoState{0x2390, 1, 5, 0, 255};
constexpr SObjRef kStoReset{0x2390, 2, 5, 0, 255};

// Text numbers for the captions of columns added at run time; the first input and output columns
// carry fixed texts from BuildIOTab.
constexpr int kTextDigIn = 2152;
constexpr int kTextDigOut = 2153;
constexpr int kTextAnIn = 2154;

// Packs index and subindex into one integer usable as a case label: 0x2311 with subindex 3 gives
// 0x231103. It stays unique while the subindex is below 256. ObjectValue computes its key with the
// same formula, so both must change together.
constexpr int KeyOf(const SObjRef& ref) { return ref.Index * 256 + ref.SubIndex; }

// The position in the array is the bit number. Bits 10, 12 and 13 start with a placeholder, which
// ShowModeTexts replaces once the operating mode is known.
const char* const kStatuswordBitTexts[16] = {
  "Ready to Switch On", "Switched On",  "Operation enabled", "Fault", "Voltage Enabled", "Quick Stop",
  "Switch on Disabled", "Warning",      "-",                 "-",     devicestate::kModeSpecificText,
  "Internal Limit Active", devicestate::kModeSpecificText, devicestate::kModeSpecificText, "User Specific",
  "User Specific"};

QString Q(const std::string& text) { return QString::fromStdString(text); }

QLabel* BoldLabel(const QString& text)
{
  auto* label = new QLabel(text);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

QLabel* NamedLabel(const char* name, const QString& text = QStringLiteral("-"))
{
  auto* label = new QLabel(text);
  label->setObjectName(name);
  return label;
}

TLedImage* NamedLed(const char* name)
{
  auto* led = new TLedImage;
  led->setObjectName(name);
  return led;
}

// A tab's page: its groups side by side where the width allows, scrolling where the window is
// smaller than its content.
QWidget* FlowPage(QWidget* tab, QLayout*& flow)
{
  // All distances derive from the font height, so the page scales with the font: at a height of 16
  // the margins are 12 (16 * 3 / 4) and the gaps 32 and 16. The caller adds its groups to the
  // layout handed back through flow.
  auto* outer = new QVBoxLayout(tab);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* page = new QWidget;
  const int line = page->fontMetrics().height();
  flow = new TFlowLayout(page, 2 * line, line);
  flow->setContentsMargins(line * 3 / 4, line * 3 / 4, line * 3 / 4, line * 3 / 4);
  scroll->setWidget(page);
  outer->addWidget(scroll);
  return page;
}

// A titled group as in the controller parameters window: a bold heading over its table.
QWidget* Group(const char* title, QWidget* content)
{
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(box->fontMetrics().height() / 3);
  layout->addWidget(BoldLabel(QString::fromUtf8(title)));
  layout->addWidget(content);
  return box;
}

// The bit tables of the statusword card: a header row, then one row per bit.
TGridPanel* StatuswordGrid(const char* name, int firstBit, std::vector<QLabel*>& texts)
{
  // Nine rows are one header and eight bits, so bit b sits in row b - firstBit + 1; bit 12 in the
  // grid starting at 8 is in row 5. ShowBitLeds reads the bit from the number label in column 0
  // and lights column 1, so these two columns must keep their places.
  auto* grid = new TGridPanel(9);
  grid->setObjectName(name);
  std::vector<QWidget*> numbers{BoldLabel("Bit")};
  std::vector<QWidget*> leds{nullptr};
  std::vector<QWidget*> labels{BoldLabel("Funktion")};
  for (int bit = firstBit; bit < firstBit + 8; ++bit) {
    numbers.push_back(new QLabel(QString::number(bit)));
    leds.push_back(new TLedImage);
    auto* text = new QLabel(QString::fromUtf8(kStatuswordBitTexts[bit]));
    text->setObjectName(QString("LabelStatuswordBit%1").arg(bit));
    labels.push_back(text);
    // Appended, not replaced: the caller passes the same vector for both grids and later indexes
    // it by bit number.
    texts.push_back(text);
  }
  grid->InsertColumn(0, numbers, Qt::AlignRight | Qt::AlignVCenter);
  grid->InsertColumn(1, leds);
  grid->InsertColumn(2, labels, Qt::AlignLeft | Qt::AlignVCenter);
  return grid;
}

QWidget* ScrollCard(QWidget* card)
{
  // The scroll area takes ownership of the card. In the stacked widget the page is therefore the
  // scroll area and not the card itself, which is why cards are selected by index.
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(card);
  return scroll;
}

}  // namespace

// The order of the steps matters: tabs before the status register frame that sits on one of their
// cards, handlers before the Bind methods that look them up, and signals connected last.
TFormDeviceState::TFormDeviceState(QWidget* owner, IVX* controller) : TFormDockable(owner, 6), Controller(controller)
{
  setObjectName("FormDeviceState");
  setWindowTitle("Statusanzeige");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  PageControlMain = new QTabWidget;
  PageControlMain->setObjectName("PageControlMain");
  PageControlMain->setDocumentMode(true);
  // A narrow dock shortens the tab texts instead of hiding tabs behind scroll buttons.
  PageControlMain->setElideMode(Qt::ElideRight);
  PageControlMain->setUsesScrollButtons(false);
  layout->addWidget(PageControlMain);
  BuildStatuswordTab();
  BuildIOTab();
  BuildMonitorTab();
  BuildSafetyTab();

  // The status register frame on the second card.
  FrameDevStateOst = new TFrameDevStateOst(CardStatuswordTvn);
  auto* tvnLayout = new QVBoxLayout(CardStatuswordTvn);
  const int line = fontMetrics().height();
  tvnLayout->setContentsMargins(line * 3 / 4, line / 2, line * 3 / 4, line / 2);
  tvnLayout->addWidget(FrameDevStateOst);
  tvnLayout->addStretch(1);
  FrameDevStateOst->show();

  IObjDictn* dictn = Controller->GetObjDictn();
  // One handler per tab, keyed by the tab's page, lets a tab be polled alone. The context pointer
  // is cast straight back to TFormDeviceState in OnObjectValue, so it must be passed as exactly
  // that type.
  for (QWidget* tab : {TabSheetStatusword, TabSheetIO, TabSheetMonitor})
    Handlers[tab] = std::make_unique<TObjHandlerWin>(dictn, 1, &TFormDeviceState::OnObjectValue, this, false);
  BindStatuswordTab();
  BindIOTab();
  BindMonitorTab();
  // A drive without this object gets neither a visible safety tab nor a handler for it.
  // GetTabHandler then returns null for that page, and its users have to check.
  const bool safety = dictn && dictn->ObjectExistsByRef(kSafetyPresent);
  PageControlMain->setTabVisible(PageControlMain->indexOf(TabSheetSafety), safety);
  if (safety) {
    Handlers[TabSheetSafety] = std::make_unique<TObjHandlerWin>(dictn, 1, &TFormDeviceState::OnObjectValue, this, false);
    BindSafetyTab();
  }

  // These values shape the window (mode texts, analog columns, enabled inputs) whichever tab is
  // open, so they come through a subscription and not through a tab's handler. The enable mask is
  // requested only from drives that have it.
  std::vector<SObjRef> refs{kModeDisplay, kModes, kAnalogAsDigital};
  if (dictn && dictn->ObjectExistsByRef(kInputEnableMask))
    refs.push_back(kInputEnableMask);
  Subscription = Controller->SubscribeObjects(&TFormDeviceState::OnObjectValue, this, refs);
  // Read once when the updater runs next; afterwards these values arrive with other reads.
  if (Subscription)
    Subscription->Update(false);

  int page = devicestate::ClampIndex(hlp::settings::ReadInteger("DeviceState", "ActivePageIdx", 0),
                                     PageControlMain->count());
  // The remembered page may be the safety tab, hidden for this drive: index 3 then falls back to
  // 2. The loop stops at page 0 at the latest.
  while (page > 0 && !PageControlMain->isTabVisible(page))
    --page;
  PageControlMain->setCurrentIndex(page);
  // Set by hand because currentChanged is not connected yet. Connecting after the restore keeps
  // PageControlMainChange from running while the window is still being made.
  ShownTab = page;
  connect(PageControlMain, &QTabWidget::currentChanged, this,
          [this](int index) { RunGuarded([&] { PageControlMainChange(index); }); });
  connect(ComboBoxStatusword, &QComboBox::activated, this,
          [this](int index) { RunGuarded([&] { ComboBoxStatuswordSelect(index); }); });
  connect(ButtonStoReset, &QPushButton::clicked, this, [this] { RunGuarded([&] { ButtonStoResetClick(); }); });
}

TFormDeviceState::~TFormDeviceState()
{
  // First the subscription ends, so that it delivers no more values to a window being taken apart.
  if (Subscription)
    Controller->Unsubscribe(Subscription);
  hlp::settings::WriteInteger("DeviceState", "ActivePageIdx", PageControlMain->currentIndex());
  hlp::settings::WriteInteger("DeviceState", "StatuswordIdx", ComboBoxStatusword->currentIndex());
  // The binders go before the controls they show values in.
  Handlers.clear();
}

// ---- building ------------------------------------------------------------------------

void TFormDeviceState::BuildStatuswordTab()
{
  TabSheetStatusword = new QWidget;
  TabSheetStatusword->setObjectName("TabSheetStatusword");
  PageControlMain->addTab(TabSheetStatusword, QString::fromUtf8("Gerätestatus"));
  auto* layout = new QVBoxLayout(TabSheetStatusword);
  const int line = fontMetrics().height();
  layout->setContentsMargins(0, line / 2, 0, 0);
  auto* selector = new QHBoxLayout;
  selector->setContentsMargins(line * 3 / 4, 0, line * 3 / 4, 0);
  ComboBoxStatusword = new QComboBox;
  ComboBoxStatusword->setObjectName("ComboBoxStatusword");
  // The items must stand in the order of the cards added below, since the combo box index is used
  // directly as the card index.
  ComboBoxStatusword->addItems({"Statusword (0x6041.00)", "Device status (0x2324.01)"});
  LabelStatusword = NamedLabel("LabelStatusword");
  selector->addWidget(ComboBoxStatusword);
  selector->addSpacing(line);
  selector->addWidget(LabelStatusword);
  selector->addStretch(1);
  layout->addLayout(selector);

  CardPanelStatusword = new QStackedWidget;
  CardPanelStatusword->setObjectName("CardPanelStatusword");
  CardStatuswordCiA = new QWidget;
  CardStatuswordCiA->setObjectName("CardStatuswordCiA");
  auto* flow = new TFlowLayout(CardStatuswordCiA, 2 * line, line);
  flow->setContentsMargins(line * 3 / 4, line / 2, line * 3 / 4, line / 2);
  std::vector<QLabel*> texts;
  // Both calls fill the same vector, low byte first, so texts[n] is the label of bit n. Swapping
  // the calls would give the three mode-dependent labels below the wrong bits.
  GridPanelStatusword1 = StatuswordGrid("GridPanelStatusword1", 0, texts);
  GridPanelStatusword2 = StatuswordGrid("GridPanelStatusword2", 8, texts);
  flow->addWidget(GridPanelStatusword1);
  flow->addWidget(GridPanelStatusword2);
  LabelStatuswordBit10 = texts[10];
  LabelStatuswordBit12 = texts[12];
  LabelStatuswordBit13 = texts[13];
  CardStatuswordTvn = new QWidget;
  CardStatuswordTvn->setObjectName("CardStatuswordTvn");
  CardPanelStatusword->addWidget(ScrollCard(CardStatuswordCiA));
  CardPanelStatusword->addWidget(ScrollCard(CardStatuswordTvn));
  layout->addWidget(CardPanelStatusword, 1);
}

void TFormDeviceState::BuildIOTab()
{
  TabSheetIO = new QWidget;
  TabSheetIO->setObjectName("TabSheetIO");
  PageControlMain->addTab(TabSheetIO, "I/O-Status");
  QLayout* flow = nullptr;
  FlowPage(TabSheetIO, flow);

  // Row 0 holds captions, row 1 logical and row 2 physical states. Column 0 holds titles, the last
  // column the raw values, and input n sits in column n between them. ShowBitsAlongRow,
  // ApplyEnableMask and AddGridColumns all count on this layout.
  GridPanelDigIn = new TGridPanel(3);
  GridPanelDigIn->setObjectName("GridPanelDigIn");
  LabelLogStateVal = NamedLabel("LabelLogStateVal");
  LabelPhyStateVal = NamedLabel("LabelPhyStateVal");
  GridPanelDigIn->InsertColumn(0, {nullptr, new QLabel("Logisch"), new QLabel("Physikalisch")},
                               Qt::AlignLeft | Qt::AlignVCenter);
  GridPanelDigIn->InsertColumn(1, {new QLabel("DigIn 1"), NamedLed("Image1LedDigIn1"), NamedLed("Image2LedDigIn1")});
  GridPanelDigIn->InsertColumn(2, {new QLabel("Wert"), LabelLogStateVal, LabelPhyStateVal});
  // The value column stays hidden, but its labels are still needed: they are what BindIOTab binds,
  // and the values read for them drive the LEDs.
  GridPanelDigIn->SetColumnVisible(2, false);
  flow->addWidget(Group("Digitale Eingänge", GridPanelDigIn));

  GridPanelDigOut = new TGridPanel(2);
  GridPanelDigOut->setObjectName("GridPanelDigOut");
  ButtonDigOut1 = new QToolButton;
  ButtonDigOut1->setObjectName("ButtonDigOut1");
  // The tag is the output number that ButtonDigOutClick sends. Output 1 is in column 1, and
  // AddGridColumns keeps this match by using the column as the tag.
  ButtonDigOut1->setProperty("Tag", 1);
  ButtonDigOut1->setToolTip("Ausgang toggeln");
  ButtonDigOut1->setAutoRaise(true);
  SetLed(ButtonDigOut1, false);
  connect(ButtonDigOut1, &QToolButton::clicked, this, [this] { RunGuarded([&] { ButtonDigOutClick(ButtonDigOut1); }); });
  LabelOutState = NamedLabel("LabelOutState");
  GridPanelDigOut->InsertColumn(0, {nullptr, new QLabel("Physikalisch")}, Qt::AlignLeft | Qt::AlignVCenter);
  GridPanelDigOut->InsertColumn(1, {new QLabel("DigOut 1"), ButtonDigOut1});
  GridPanelDigOut->InsertColumn(2, {new QLabel("Wert"), LabelOutState});
  GridPanelDigOut->SetColumnVisible(2, false);
  flow->addWidget(Group("Digitale Ausgänge", GridPanelDigOut));

  GridPanelAnIn = new TGridPanel(2);
  GridPanelAnIn->setObjectName("GridPanelAnIn");
  LabelAnIn1Value = NamedLabel("LabelAnIn1Value");
  LabelAnIn2Value = NamedLabel("LabelAnIn2Value");
  GridPanelAnIn->InsertColumn(0, {nullptr, new QLabel("Skaliert")}, Qt::AlignLeft | Qt::AlignVCenter);
  GridPanelAnIn->InsertColumn(1, {new QLabel("AnIn 1"), LabelAnIn1Value}, Qt::AlignRight | Qt::AlignVCenter);
  GridPanelAnIn->InsertColumn(2, {new QLabel("AnIn 2"), LabelAnIn2Value}, Qt::AlignRight | Qt::AlignVCenter);
  flow->addWidget(Group("Analoge Eingänge", GridPanelAnIn));
}

void TFormDeviceState::BuildMonitorTab()
{
  TabSheetMonitor = new QWidget;
  TabSheetMonitor->setObjectName("TabSheetMonitor");
  PageControlMain->addTab(TabSheetMonitor, QString::fromUtf8("Überwachung"));
  QLayout* flow = nullptr;
  FlowPage(TabSheetMonitor, flow);

  auto* voltages = new TGridPanel(2);
  voltages->setObjectName("GridPanelVoltage");
  LabelVoltMotor = NamedLabel("LabelVoltMotor");
  LabelVoltDevice = NamedLabel("LabelVoltDevice");
  LabelVoltMotorRaw = NamedLabel("LabelVoltMotorRaw");
  LabelVoltDeviceRaw = NamedLabel("LabelVoltDeviceRaw");
  voltages->InsertColumn(0, {new QLabel("Motor"), new QLabel("Elektronik")}, Qt::AlignLeft | Qt::AlignVCenter);
  voltages->InsertColumn(1, {LabelVoltMotor, LabelVoltDevice}, Qt::AlignRight | Qt::AlignVCenter);
  voltages->InsertColumn(2, {new QLabel("V"), new QLabel("V")}, Qt::AlignLeft | Qt::AlignVCenter);
  voltages->InsertColumn(3, {LabelVoltMotorRaw, LabelVoltDeviceRaw});
  // Hidden raw values serve only the binding; the visible labels get their formatted text from
  // ObjectValue through VoltageText.
  voltages->SetColumnVisible(3, false);
  flow->addWidget(Group("Versorgungsspannung", voltages));

  auto* temperatures = new TGridPanel(3);
  temperatures->setObjectName("GridPanelTemperature");
  LabelTempCPU = NamedLabel("LabelTempCPU");
  LabelTempPowerStage = NamedLabel("LabelTempPowerStage");
  LabelTempWinding = NamedLabel("LabelTempWinding");
  LabelTempCPUUnit = NamedLabel("LabelTempCPUUnit", QString());
  LabelTempPowerStageUnit = NamedLabel("LabelTempPowerStageUnit", QString());
  LabelTempWindingUnit = NamedLabel("LabelTempWindingUnit", QString());
  temperatures->InsertColumn(0, {new QLabel("Prozessor"), new QLabel("Endstufe"), new QLabel("Motorwicklung")},
                             Qt::AlignLeft | Qt::AlignVCenter);
  temperatures->InsertColumn(1, {LabelTempCPU, LabelTempPowerStage, LabelTempWinding}, Qt::AlignRight | Qt::AlignVCenter);
  temperatures->InsertColumn(2, {LabelTempCPUUnit, LabelTempPowerStageUnit, LabelTempWindingUnit},
                             Qt::AlignLeft | Qt::AlignVCenter);
  flow->addWidget(Group("Temperatur", temperatures));
}

void TFormDeviceState::BuildSafetyTab()
{
  TabSheetSafety = new QWidget;
  TabSheetSafety->setObjectName("TabSheetSafety");
  PageControlMain->addTab(TabSheetSafety, "Sicherheitsfunktionen");
  QLayout* flow = nullptr;
  FlowPage(TabSheetSafety, flow);

  auto* grid = new TGridPanel(2);
  grid->setObjectName("GridPanelSafety");
  LabelStoStateName = NamedLabel("LabelStoStateName", "STO status");
  ImageLedStoNoError = NamedLed("ImageLedStoNoError");
  ImageLedStoStatus = NamedLed("ImageLedStoStatus");
  LabelStoStatus = NamedLabel("LabelStoStatus");
  LabelStoValue = NamedLabel("LabelStoValue");
  ButtonStoReset = new QPushButton("STO reset");
  ButtonStoReset->setObjectName("ButtonStoReset");
  ButtonStoReset->setEnabled(false);
  grid->InsertColumn(0, {nullptr, LabelStoStateName}, Qt::AlignLeft | Qt::AlignVCenter);
  grid->InsertColumn(1, {new QLabel("No-Error"), ImageLedStoNoError});
  grid->InsertColumn(2, {new QLabel("Status"), ImageLedStoStatus});
  grid->InsertColumn(3, {nullptr, LabelStoStatus}, Qt::AlignLeft | Qt::AlignVCenter);
  grid->InsertColumn(4, {nullptr, LabelStoValue});
  grid->InsertColumn(5, {nullptr, ButtonStoReset});
  // As with the inputs, the bound raw value stays out of sight, and ShowStoState turns it into
  // LEDs, text and button state.
  grid->SetColumnVisible(4, false);
  flow->addWidget(grid);
}

// ---- binding -------------------------------------------------------------------------

void TFormDeviceState::BindStatuswordTab()
{
  // Puts the LEDs of both cards into the off state before any value has arrived. The frame's grids
  // also carry their LEDs in column 1, as ShowBitLeds expects.
  for (TGridPanel* grid : {GridPanelStatusword1, GridPanelStatusword2, FrameDevStateOst->GridPanel1,
                           FrameDevStateOst->GridPanel2, FrameDevStateOst->GridPanel3, FrameDevStateOst->GridPanel4})
    for (int row = 0; row < grid->RowCount(); ++row)
      SetLed(grid->ControlAt(1, row), false);
  const int item = devicestate::ClampIndex(hlp::settings::ReadInteger("DeviceState", "StatuswordIdx", 0),
                                           ComboBoxStatusword->count());
  // Setting the index from code does not emit activated, so the matching card is selected here
  // too. The label is bound last because BindStatuswordLabel takes its object from the current
  // card.
  ComboBoxStatusword->setCurrentIndex(item);
  CardPanelStatusword->setCurrentIndex(item);
  BindStatuswordLabel();
}

void TFormDeviceState::BindStatuswordLabel()
{
  // Just the object of the visible card is bound, so the other one is not read. Whoever switches
  // cards must clear the old binding first and call this after the switch.
  const SObjRef& ref = CardPanelStatusword->currentIndex() == 0 ? kStatusword : kDeviceStatus;
  Handlers.at(TabSheetStatusword)->AddControl(LabelStatusword, Controller->GetObject(ref), false);
}

void TFormDeviceState::BindIOTab()
{
  TObjHandlerWin* handler = Handlers.at(TabSheetIO).get();
  SetLed(GridPanelDigIn->ControlAt(1, 1), false);
  SetLed(GridPanelDigIn->ControlAt(1, 2), false);
  DigitalInputs = Controller->GetDigitalInputCount();
  // The first input's column already exists, so one less is added, numbered from 2. With 4 inputs,
  // columns 2 to 4 are new and the value column moves to 5. A count of zero or less adds nothing.
  AddGridColumns(GridPanelDigIn, DigitalInputs - 1, Q(GetSys().LoadText(kTextDigIn)), 2);
  const int analogAsDigital = Controller->GetAnalogInputsAsDigital();
  // Analog inputs used as digital ones follow the digital columns, numbered from 1. This must come
  // after the digital columns, because new columns go in just before the value column.
  if (devicestate::AnalogColumnsFit(DigitalInputs, analogAsDigital)) {
    AddGridColumns(GridPanelDigIn, analogAsDigital, Q(GetSys().LoadText(kTextAnIn)), 1);
    // A negative count added no columns, so it is remembered as 0 and stays comparable with the
    // value the drive reports later.
    AnalogInputColumns = std::max(analogAsDigital, 0);
  }
  handler->AddControl(LabelOutState, Controller->GetObject(kOutputs), false);
  AddGridColumns(GridPanelDigOut, Controller->GetDigitalOutputCount() - 1, Q(GetSys().LoadText(kTextDigOut)), 2);
  handler->AddControl(LabelLogStateVal, Controller->GetObject(kInputsLogical), false);
  handler->AddControl(LabelPhyStateVal, Controller->GetObject(kInputsPhysical), false);
  handler->AddControl(LabelAnIn1Value, Controller->GetObject(kAnalogInput1), false);
  if (Controller->GetAnalogInputCount() < 2)
    GridPanelAnIn->SetColumnVisible(2, false);
  else
    handler->AddControl(LabelAnIn2Value, Controller->GetObject(kAnalogInput2), false);
}

void TFormDeviceState::BindMonitorTab()
{
  TObjHandlerWin* handler = Handlers.at(TabSheetMonitor).get();
  handler->AddControl(LabelVoltDeviceRaw, Controller->GetObject(kElectronicsVoltage), false);
  handler->AddControl(LabelVoltMotorRaw, Controller->GetObject(kMotorVoltage), false);
  const std::pair<QLabel*, QLabel*> temperatures[] = {
    {LabelTempCPU, LabelTempCPUUnit}, {LabelTempPowerStage, LabelTempPowerStageUnit}, {LabelTempWinding, LabelTempWindingUnit}};
  const SObjRef refs[] = {kTempProcessor, kTempPowerStage, kTempWinding};
  for (int i = 0; i < 3; ++i) {
    SObjEntry* entry = Controller->GetObject(refs[i]);
    handler->AddControl(temperatures[i].first, entry, false);
    // The unit comes from the dictionary entry; without an entry the unit label stays empty. The
    // temperatures need no case in ObjectValue, as their visible labels are bound directly.
    if (entry)
      temperatures[i].second->setText(Q(entry->Unit));
  }
}

void TFormDeviceState::BindSafetyTab()
{
  SObjEntry* state = Controller->GetObject(kStoState);
  Handlers.at(TabSheetSafety)->AddControl(LabelStoValue, state, false);
  if (state)
    LabelStoStateName->setText(Q(state->Name));
  if (SObjEntry* reset = Controller->GetObject(kStoReset))
    ButtonStoReset->setText(Q(reset->Name));
}

void TFormDeviceState::AddGridColumns(TGridPanel* grid, int count, const QString& baseText, int firstNumber)
{
  // The template: the last data column before the trailing value column.
  const int templateColumn = grid->ColumnCount() - 2;
  if (templateColumn < 1)
    return;
  auto* header = qobject_cast<QLabel*>(grid->ControlAt(templateColumn, 0));
  QWidget* cell = grid->ControlAt(templateColumn, grid->RowCount() - 1);
  auto* image = qobject_cast<TLedImage*>(cell);
  auto* button = qobject_cast<QToolButton*>(cell);
  if (!header || (!image && !button))
    return;
  for (int i = 0; i < count; ++i) {
    // Recomputed on each pass because the grid grows: the new column takes the value column's
    // index and pushes it one to the right.
    const int column = grid->ColumnCount() - 1;
    auto* caption = new QLabel(QString("%1 %2").arg(baseText).arg(firstNumber + i));
    caption->setFont(header->font());
    caption->setAlignment(header->alignment());
    std::vector<QWidget*> cells{caption};
    for (int row = 1; row < grid->RowCount(); ++row) {
      const QString name = QString("%1%2%3").arg(cell->objectName()).arg(row).arg(column);
      if (image) {
        auto* led = new TLedImage;
        led->setObjectName(name);
        cells.push_back(led);
      } else {
        auto* clone = new QToolButton;
        clone->setObjectName(name);
        clone->setAutoRaise(button->autoRaise());
        clone->setToolTip(button->toolTip());
        // The column index equals the output number, as column 1 belongs to output 1. The button
        // hands this tag to ButtonDigOutClick.
        clone->setProperty("Tag", column);
        SetLed(clone, false);
        connect(clone, &QToolButton::clicked, this, [this, clone] { RunGuarded([&] { ButtonDigOutClick(clone); }); });
        cells.push_back(clone);
      }
    }
    grid->InsertColumn(column, cells);
  }
}

// ---- showing values ------------------------------------------------------------------

void TFormDeviceState::OnObjectValue(void* context, SObjEntry* entry)
{
  if (entry)
    RunGuarded([&] { static_cast<TFormDeviceState*>(context)->ObjectValue(entry); });
}

void TFormDeviceState::ObjectValue(SObjEntry* entry)
{
  // Handlers and subscription share this path, so a value updates its controls whichever of them
  // delivered it. Objects without a case, such as temperatures and analog inputs, need nothing
  // beyond their bound label.
  const int64_t value = entry->Value;
  const int key = entry->Index * 256 + entry->SubIndex;
  switch (key) {
  case KeyOf(kStatusword):
    ShowBitLeds(GridPanelStatusword1, value);
    ShowBitLeds(GridPanelStatusword2, value);
    break;
  case KeyOf(kDeviceStatus):
    for (TGridPanel* grid : FrameDevStateOst->Grids)
      ShowBitLeds(grid, value);
    break;
  case KeyOf(kModes):
  case KeyOf(kModeDisplay):
    // Compared in the drive's own numbering, so the three texts are rewritten only when the mode
    // changes. Both mode objects lead here.
    if (value != Controller->ToDeviceMode(StoredMode)) {
      StoredMode = Controller->FromDeviceMode(int(value));
      ModeKnown = true;
      ShowModeTexts();
    }
    break;
  case KeyOf(kAnalogAsDigital):
    // The count read at construction usually needs no change; the grid is rebuilt only for a
    // different count that fits beside the digital inputs.
    if (devicestate::AnalogColumnsFit(DigitalInputs, int(value)) && value != AnalogInputColumns)
      RebuildAnalogInputColumns(int(value));
    break;
  case KeyOf(kInputEnableMask):
    // Kept because RebuildAnalogInputColumns makes new cells and has to apply the mask to them
    // again.
    EnableMask = int32_t(value);
    ApplyEnableMask(GridPanelDigIn, value);
    RedrawInputRows();
    break;
  case KeyOf(kInputsLogical):
    // An unchanged state is not drawn again. The cache starts over at -1, which no value of this 0
    // to 255 object can equal, so the first value after a reset is drawn.
    if (value != LogicalCache) {
      LogicalCache = int32_t(value);
      ShowBitsAlongRow(GridPanelDigIn, 1, value);
    }
    break;
  case KeyOf(kInputsPhysical):
    if (value != PhysicalCache) {
      PhysicalCache = int32_t(value);
      ShowBitsAlongRow(GridPanelDigIn, 2, value);
    }
    break;
  case KeyOf(kOutputs):
    ShowBitsAlongRow(GridPanelDigOut, 1, value);
    break;
  case KeyOf(kElectronicsVoltage):
    LabelVoltDevice->setText(Q(devicestate::VoltageText(value, GetDecimalSeparator())));
    break;
  case KeyOf(kMotorVoltage):
    LabelVoltMotor->setText(Q(devicestate::VoltageText(value, GetDecimalSeparator())));
    break;
  case KeyOf(kStoState):
    ShowStoState(value);
    break;
  default:
    break;
  }
}

// The LED of every row whose number label names a bit: the numbers come from the labels, not
// from the row's position.
void TFormDeviceState::ShowBitLeds(TGridPanel* grid, int64_t value)
{
  for (int row = 0; row < grid->RowCount(); ++row) {
    auto* number = qobject_cast<QLabel*>(grid->ControlAt(0, row));
    bool ok = false;
    // The header \"Bit\" does not parse as a number, so its row is skipped. The upper limit of 63
    // keeps the shift within 64 bits. For value 0x27 the LEDs of bits 0, 1, 2 and 5 are lit.
    const int bit = number ? number->text().toInt(&ok) : -1;
    if (ok && bit >= 0 && bit < 64)
      SetLed(grid->ControlAt(1, row), (uint64_t(value) >> bit) & 1);
  }
}

// Column c shows bit c - 1; the first column holds the row titles, the last the values.
void TFormDeviceState::ShowBitsAlongRow(TGridPanel* grid, int row, int64_t value)
{
  // Fewer than three columns means there is no data column between titles and values.
  if (grid->ColumnCount() < 3)
    return;
  // With 4 inputs the grid has 6 columns, so c runs from 1 to 4. A value of 5 (binary 0101) lights
  // columns 1 and 3. The limit of 64 keeps the shift defined.
  for (int c = 1; c <= grid->ColumnCount() - 2 && c <= 64; ++c)
    if (QWidget* control = grid->ControlAt(c, row))
      SetLed(control, (uint64_t(value) >> (c - 1)) & 1);
}

void TFormDeviceState::ApplyEnableMask(TGridPanel* grid, int64_t mask)
{
  // Uses the same column-to-bit mapping as ShowBitsAlongRow, but starts at row 0 so that the
  // caption is greyed together with its LEDs.
  for (int c = 1; c <= grid->ColumnCount() - 2 && c <= 64; ++c) {
    const bool enabled = (uint64_t(mask) >> (c - 1)) & 1;
    for (int row = 0; row < grid->RowCount(); ++row)
      if (QWidget* control = grid->ControlAt(c, row))
        control->setEnabled(enabled);
  }
}

// Only states that arrived: before the first value the LEDs stay off.
void TFormDeviceState::RedrawInputRows()
{
  if (LogicalCache >= 0)
    ShowBitsAlongRow(GridPanelDigIn, 1, LogicalCache);
  else
    for (int c = 1; c <= GridPanelDigIn->ColumnCount() - 2; ++c)
      SetLed(GridPanelDigIn->ControlAt(c, 1), false);
  if (PhysicalCache >= 0)
    ShowBitsAlongRow(GridPanelDigIn, 2, PhysicalCache);
  else
    for (int c = 1; c <= GridPanelDigIn->ColumnCount() - 2; ++c)
      SetLed(GridPanelDigIn->ControlAt(c, 2), false);
}

void TFormDeviceState::RebuildAnalogInputColumns(int count)
{
  // Painting is held back while columns go and come, so that the half-built grid does not show.
  GridPanelDigIn->setUpdatesEnabled(false);
  // Column 1 exists even on a drive reporting no digital inputs, so at least one column is kept.
  // With 4 inputs and 2 analog columns the grid has 8 columns: removal starts at 5 and takes 8 - 4
  // - 2 = 2, sparing the value column.
  const int digitalColumns = std::max(DigitalInputs, 1);
  GridPanelDigIn->RemoveColumns(digitalColumns + 1, GridPanelDigIn->ColumnCount() - digitalColumns - 2);
  AddGridColumns(GridPanelDigIn, count, Q(GetSys().LoadText(kTextAnIn)), 1);
  AnalogInputColumns = count;
  // The new cells know neither mask nor states. Mask and cached bits are applied again here, since
  // an unchanged input value would not trigger a redraw by itself.
  ApplyEnableMask(GridPanelDigIn, EnableMask);
  RedrawInputRows();
  GridPanelDigIn->setUpdatesEnabled(true);
}

void TFormDeviceState::ShowStoState(int64_t value)
{
  if (value == StoCache)
    return;
  StoCache = int32_t(value);
  const devicestate::SStoDisplay display = devicestate::StoDisplay(value);
  LabelStoStatus->setText(Q(display.Text));
  SetLed(ImageLedStoNoError, display.NoErrorLed);
  SetLed(ImageLedStoStatus, display.StatusLed);
  ButtonStoReset->setEnabled(display.ResetEnabled);
}

void TFormDeviceState::ShowModeTexts()
{
  const devicestate::SModeBitTexts texts = devicestate::ModeBitTexts(StoredMode);
  LabelStatuswordBit10->setText(Q(texts.Bit10));
  LabelStatuswordBit12->setText(Q(texts.Bit12));
  LabelStatuswordBit13->setText(Q(texts.Bit13));
}

// ---- showing the window and its tabs -------------------------------------------------

TObjHandlerWin* TFormDeviceState::GetTabHandler(QWidget* tab) const
{
  const auto found = Handlers.find(tab);
  return found == Handlers.end() ? nullptr : found->second.get();
}

void TFormDeviceState::ResetTabCaches()
{
  // -1 stands for \"nothing received\". The next value then differs from the cache and is drawn
  // even if it is the same as before, and RedrawInputRows shows the LEDs as off until it comes.
  StoCache = LogicalCache = PhysicalCache = -1;
}

void TFormDeviceState::showEvent(QShowEvent* event)
{
  TFormDockable::showEvent(event);
  RunGuarded([&] {
    // The current tab is refreshed with empty caches, and its handler follows Polling. On the
    // first show after a hide Polling is still false, so reading starts only if the online check
    // below succeeds.
    const CWaitCursor wait;
    TObjHandlerWin* handler = GetTabHandler(PageControlMain->currentWidget());
    if (handler) {
      ResetTabCaches();
      if (Polling)
        handler->UpdateControls(true);
      handler->SetActive(Polling);
    }
    // The drive is asked once per opening of the window; while it does not answer nothing reads.
    if (FirstShowPending && Controller->CheckOnline(false)) {
      Polling = true;
      if (handler) {
        handler->SetActive(true);
        handler->UpdateControls(true);
      }
    }
    // Cleared even when the drive did not answer, so another show event does not ask again;
    // hideEvent arms it for the next opening.
    FirstShowPending = false;
  });
}

void TFormDeviceState::hideEvent(QHideEvent* event)
{
  // Reading stops with the window, and the next show has to ask the drive again before Polling
  // returns.
  Polling = false;
  if (TObjHandlerWin* handler = GetTabHandler(PageControlMain->currentWidget()))
    handler->SetActive(false);
  FirstShowPending = true;
  TFormDockable::hideEvent(event);
}

void TFormDeviceState::PageControlMainChange(int index)
{
  // The signal carries just the new index, so the tab being left is known from ShownTab. It is
  // stopped before the new one starts.
  if (TObjHandlerWin* left = GetTabHandler(PageControlMain->widget(ShownTab)))
    left->SetActive(false);
  ShownTab = index;
  TObjHandlerWin* handler = GetTabHandler(PageControlMain->widget(index));
  // Covers a page without a handler as well as index -1, for which the tab widget returns no page.
  if (!handler)
    return;
  ResetTabCaches();
  if (Polling) {
    const CWaitCursor wait;
    // One immediate read fills the new tab before regular polling takes over; without an online
    // drive the tab keeps what it last showed.
    handler->UpdateControls(true);
  }
  handler->SetActive(Polling);
}

void TFormDeviceState::ComboBoxStatuswordSelect(int index)
{
  // The combo box also reports picking the item already shown; the existing binding then stays.
  if (CardPanelStatusword->currentIndex() == index)
    return;
  TObjHandlerWin* handler = Handlers.at(TabSheetStatusword).get();
  // The old object must be unbound before the card changes, and the card must change before the
  // new binding, because BindStatuswordLabel chooses between 0x6041 and 0x2324 by the current
  // card.
  handler->ClearBindings();
  CardPanelStatusword->setCurrentIndex(index);
  BindStatuswordLabel();
  if (index == 0 && ModeKnown)
    ShowModeTexts();
  // Reads only while the drive answered when the window was shown.
  handler->SetActive(Polling);
}

// ---- user actions --------------------------------------------------------------------

void TFormDeviceState::ButtonDigOutClick(QToolButton* button)
{
  IObjDictn* dictn = Controller->GetObjDictn();
  if (!dictn)
    return;
  const int output = button->property("Tag").toInt();
  try {
    // Lives inside the try block, so the wait cursor is gone before an error message opens in the
    // handler.
    const CWaitCursor wait;
    dictn->SetObjectByRef(kOutputCommand, devicestate::OutputToggleCommand(output));
    // The new state reaches the buttons through the tab's binder.
    dictn->GetObjectByRef(kOutputs);
  } catch (const EObjError& error) {
    dictn->ShowError(error);
  }
}

void TFormDeviceState::ButtonStoResetClick()
{
  IObjDictn* dictn = Controller->GetObjDictn();
  if (!dictn)
    return;
  try {
    const CWaitCursor wait;
    // Only the request is written here. LEDs, text and the button's enabled state follow when the
    // tab's handler next delivers the STO state to ShowStoState.
    dictn->SetObjectByRef(kStoReset, 1);
  } catch (const EObjError& error) {
    dictn->ShowError(error);
  }
}
