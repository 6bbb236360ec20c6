#include "TFrameCfgControl.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "CCfgControl.h"
#include "CCfgControlBinder.h"
#include "CCfgOperation.h"
#include "CfgNumberInput.h"
#include "COperationData.h"
#include "DriveDataTypes.h"
#include "HlpVcl.h"
#include "IVX.h"
#include "SObjEntry.h"
#include "TFrameSelConnector.h"
#include "TFrameValueList.h"
#include "TNumberBox.h"

namespace {

constexpr int kProfileDrive = 1;
constexpr int kProfileMaster = 2;
// Connector function whose connectors the frame starts with; replaced before the card is used.
constexpr int kInitialConnectorFunction = 7;
const SObjRef kInterpolationRate = {0x2332, 0, eObjDataTypeUnsigned16, 0, 65535};

// The card panel is as high as its active card, also to the stack that measures it.
class TCardPanel : public QStackedWidget
{
public:
  using QStackedWidget::QStackedWidget;
  QSize sizeHint() const override { return currentWidget() ? currentWidget()->sizeHint() : QSize(); }
  QSize minimumSizeHint() const override { return sizeHint(); }
};

// Painting of the page stops while a switch of cards and sections is under way.
class CDrawingLock
{
public:
  explicit CDrawingLock(QWidget* page) : m_page(page), m_was(page->updatesEnabled()) { page->setUpdatesEnabled(false); }
  ~CDrawingLock() { m_page->setUpdatesEnabled(m_was); }
  CDrawingLock(const CDrawingLock&) = delete;
  CDrawingLock& operator=(const CDrawingLock&) = delete;

private:
  QWidget* m_page;
  bool m_was;
};

QWidget* NewStack(QWidget* parent, const char* name, int spacing, bool horizontal = false)
{
  auto* panel = new QWidget(parent);
  panel->setObjectName(name);
  QBoxLayout* layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(panel)) : new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(ScaleToDpi(spacing));
  return panel;
}

QLabel* NewLabel(QWidget* parent, const QString& text, double scale = 1.0)
{
  auto* label = new QLabel(text, parent);
  if (scale != 1.0) {
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    label->setFont(font);
  }
  return label;
}

template <class T>
T* Named(T* control, const char* name, int width = 150)
{
  control->setObjectName(name);
  control->setFixedWidth(ScaleToFont(control, width));
  return control;
}

// A caption above one control, or above a row of controls.
QWidget* Labelled(QWidget* parent, const char* name, const QString& caption, std::initializer_list<QWidget*> controls)
{
  QWidget* panel = NewStack(parent, name, 5);
  QLabel* label = NewLabel(panel, caption);
  label->setBuddy(*controls.begin());
  panel->layout()->addWidget(label);
  auto* row = new QHBoxLayout;
  row->setSpacing(ScaleToDpi(5));
  for (QWidget* c : controls)
    row->addWidget(c);
  row->addStretch(1);
  static_cast<QVBoxLayout*>(panel->layout())->addLayout(row);
  return panel;
}

void Relayout(QWidget* panel)
{
  RealignStackPanel(panel);
  UpdateStackPanelHeight(panel);
}

// Numerator and denominator share one object: each gets half of its width.
void GainRanges(const SObjEntry& entry, int64_t& numMin, int64_t& numMax, int64_t& denMax)
{
  const int size = entry.Size > 0 ? entry.Size : ObjDataTypeSize(entry.DataType);
  switch (size / 2) {
    case 4:
      numMin = INT32_MIN, numMax = INT32_MAX, denMax = UINT32_MAX;
      break;
    case 2:
      numMin = INT16_MIN, numMax = INT16_MAX, denMax = UINT16_MAX;
      break;
    case 1:
      numMin = INT8_MIN, numMax = INT8_MAX, denMax = UINT8_MAX;
      break;
    default:
      numMin = numMax = denMax = 0;
  }
}

}  // namespace

TFrameCfgControl::TFrameCfgControl(QWidget* owner, CCfgOperation* group, CCfgControl* item)
  : TFrameCfgItem(owner, item), m_group(group), m_item(item)
{
  setObjectName("FrameCfgControl");
  BuildForm();

  m_connectorFrame = new TFrameSelConnector(this, m_group->GetDevice(), kInitialConnectorFunction);
  PlaceControl(m_connectorFrame, StackPanelSignalMain).SetIndex(0);
  m_connectorFrame->OnConnectorChange = [this](const SConnector& c) { OnConnectorChange(c); };

  m_valueList = new TFrameValueList(this);
  PlaceControl(m_valueList, StackPanelProfileParams);

  m_controlValues = std::make_unique<TComboVector<int>>(
    ComboBoxControlValue, [this](const int& v) { OnControlValueChange(v); },
    [](const int& v) { return CCfgControl::GetControlValueText(v); });
  m_controlValues->SetItems(m_item->GetControlValues());
  m_setpointSources = std::make_unique<TComboVector<int>>(
    ComboBoxSignal, [this](const int& s) { OnSetpointSourceChange(s); },
    [](const int& s) { return CCfgControl::GetSetpointSourceText(s); });
  m_profileSources = std::make_unique<TComboVector<int>>(
    ComboBoxProfileSource, [this](const int& p) { OnProfileSourceChange(p); },
    [](const int& p) { return CCfgControl::GetProfileSourceText(p); });
  m_profileSources->SetItems(m_item->GetProfileSources());

  const SSignalScaling scaling = m_group->GetOperationData().GetSignalScaling();
  m_encResInput = CreateNumberInputHandler(NumberBoxEncRes, [this] { OnEncResApply(); },
                                           m_group->GetParameterObject(eParamEncoderResolution), scaling.Resolution);
  m_gainNumInput = std::make_unique<CNumberInputHandler>(NumberBoxGainNum);
  m_gainDenInput = std::make_unique<CNumberInputHandler>(NumberBoxGainDen);
  if (const SObjEntry* gain = m_group->GetParameterObject(eParamSetpointScaling1)) {
    int64_t numMin = 0, numMax = 0, denMax = 0;
    GainRanges(*gain, numMin, numMax, denMax);
    m_gainNumInput->SetIntegerRange(scaling.GainNumerator, numMin, numMax);
    // A denominator of 0 would make the drive divide by it.
    m_gainDenInput->SetIntegerRange(scaling.GainDenominator, 1, denMax);
    m_gainNumInput->OnApply = [this] { OnGainNumApply(); };
    m_gainDenInput->OnApply = [this] { OnGainDenApply(); };
  }
  m_offsetInput = CreateNumberInputHandler(NumberBoxOffset, [this] { OnOffsetApply(); },
                                           m_group->GetParameterObject(eParamSetpointScaling2), scaling.Offset);
  m_lowerLimitInput = CreateNumberInputHandler(NumberBoxLowerLimit, [this] { OnLowerLimitApply(); },
                                               m_group->GetParameterObject(eParamSetpointScaling6), scaling.LowerLimit);
  m_upperLimitInput = CreateNumberInputHandler(NumberBoxUpperLimit, [this] { OnUpperLimitApply(); },
                                               m_group->GetParameterObject(eParamSetpointScaling7), scaling.UpperLimit);

  m_binder = CCfgControlBinder::Attach(m_group);
  if (SObjEntry* entry = m_binder->BindControl(NumberBoxInterpolationRate, kInterpolationRate))
    LabelInterpolationRateUnit->setText(QString::fromStdString(entry->Unit));

  // Construction works from one copy of the record, even where a step stores a new one.
  const SControl control = m_group->GetOperationData().GetControl();
  if (m_controlValues->Select(control.ControlValue)) {
    LoadSetpointSources();
    ShowSourceOptions(control.SetpointSource);
    m_profileSources->Select(control.ProfileSource);
    StackPanelInterpolationRate->setVisible(control.ProfileSource == kProfileMaster);
    ShowProfileParams(control.ProfileSource == kProfileMaster);
    Relayout(StackPanelComMain);
    m_setpointSources->Select(control.SetpointSource);
    m_connectorFrame->UpdateConnectors(control.SetpointSource);
    m_connectorFrame->SetConnector(control.SetpointConnector);
    ShowSignalInputs(control.SetpointSource);
    RelayoutSignalCard();
  } else {
    m_controlValues->SelectFirstAndNotify();
  }
  UpdateTabOrder();
}

TFrameCfgControl::~TFrameCfgControl()
{
  m_upperLimitInput.reset();
  m_lowerLimitInput.reset();
  m_offsetInput.reset();
  m_gainDenInput.reset();
  m_gainNumInput.reset();
  m_encResInput.reset();
  m_profileSources.reset();
  m_setpointSources.reset();
  m_controlValues.reset();
}

void TFrameCfgControl::BuildForm()
{
  auto* mainLayout = static_cast<QVBoxLayout*>(StackPanelMain->layout());

  StackPanel5 = NewStack(StackPanelMain, "StackPanel5", 5);
  ComboBoxControlValue = Named(new QComboBox(StackPanel5), "ComboBoxControlValue", 200);
  QLabel* label12 = NewLabel(StackPanel5, QStringLiteral("Zu regelnde Größe"));
  label12->setBuddy(ComboBoxControlValue);
  StackPanel5->layout()->addWidget(label12);
  StackPanel5->layout()->addWidget(ComboBoxControlValue);
  PlaceControl(StackPanel5, StackPanelMain);

  StackPanelSetpoint = NewStack(StackPanelMain, "StackPanelSetpoint", 5);
  ComboBoxSignal = Named(new QComboBox(StackPanelSetpoint), "ComboBoxSignal", 200);
  QLabel* label1 = NewLabel(StackPanelSetpoint, QStringLiteral("Sollwertvorgabe über"));
  label1->setBuddy(ComboBoxSignal);
  StackPanelSetpoint->layout()->addWidget(label1);
  StackPanelSetpoint->layout()->addWidget(ComboBoxSignal);
  PlaceControl(StackPanelSetpoint, StackPanelMain);

  CardPanelOptions = new TCardPanel(StackPanelMain);
  CardPanelOptions->setObjectName("CardPanelOptions");

  CardCommunicationOptions = new QWidget(CardPanelOptions);
  CardCommunicationOptions->setObjectName("CardCommunicationOptions");
  auto* comCard = new QVBoxLayout(CardCommunicationOptions);
  comCard->setContentsMargins(0, 0, 0, 0);
  StackPanelComMain = NewStack(CardCommunicationOptions, "StackPanelComMain", 12);
  comCard->addWidget(StackPanelComMain);
  comCard->addStretch(1);
  ComboBoxProfileSource = Named(new QComboBox(StackPanelComMain), "ComboBoxProfileSource", 200);
  StackPanelProfileSource = Labelled(StackPanelComMain, "StackPanelProfileSource",
                                     QStringLiteral("Berechnung von Bewegungsprofilen im"), {ComboBoxProfileSource});
  NumberBoxInterpolationRate = Named(new TNumberBox(StackPanelComMain), "NumberBoxInterpolationRate", 100);
  LabelInterpolationRateUnit = NewLabel(nullptr, QStringLiteral("-"));
  LabelInterpolationRateUnit->setTextFormat(Qt::PlainText);  // the unit of the device description
  LabelInterpolationRateUnit->setObjectName("LabelInterpolationRateUnit");
  StackPanelInterpolationRate = Labelled(StackPanelComMain, "StackPanelInterpolationRate", QStringLiteral("Interpolationsrate"),
                                         {NumberBoxInterpolationRate, LabelInterpolationRateUnit});
  StackPanelProfileParams = NewStack(StackPanelComMain, "StackPanelProfileParams", 5);
  LabelProfileParamsTitle = NewLabel(StackPanelProfileParams, QStringLiteral("Empfohlene Profilparameter"), 1.25);
  LabelProfileParamsTitle->setObjectName("LabelProfileParamsTitle");
  StackPanelProfileParams->layout()->addWidget(LabelProfileParamsTitle);
  for (QWidget* w : {StackPanelProfileSource, StackPanelInterpolationRate, StackPanelProfileParams})
    StackPanelComMain->layout()->addWidget(w);

  CardSignalOptions = new QWidget(CardPanelOptions);
  CardSignalOptions->setObjectName("CardSignalOptions");
  auto* signalCard = new QVBoxLayout(CardSignalOptions);
  signalCard->setContentsMargins(0, 0, 0, 0);
  StackPanelSignalMain = NewStack(CardSignalOptions, "StackPanelSignalMain", 12);
  signalCard->addWidget(StackPanelSignalMain);
  signalCard->addStretch(1);
  StackPanelSignalMain->layout()->addWidget(NewLabel(StackPanelSignalMain, QStringLiteral("Skalierung"), 1.25));
  NumberBoxEncRes = Named(new TNumberBox(StackPanelSignalMain), "NumberBoxEncRes", 100);
  StackPanelEncRes = Labelled(StackPanelSignalMain, "StackPanelEncRes", QStringLiteral("Auflösung des Inkrementalencoders"),
                              {NumberBoxEncRes, NewLabel(nullptr, QStringLiteral("Impulse/Umdrehung"))});
  NumberBoxGainNum = Named(new TNumberBox(StackPanelSignalMain), "NumberBoxGainNum", 100);
  NumberBoxGainDen = Named(new TNumberBox(StackPanelSignalMain), "NumberBoxGainDen", 100);
  StackPanelGain = Labelled(StackPanelSignalMain, "StackPanelGain", QStringLiteral("Verstärkung"),
                            {NumberBoxGainNum, NewLabel(nullptr, QStringLiteral("/")), NumberBoxGainDen});
  NumberBoxOffset = Named(new TNumberBox(StackPanelSignalMain), "NumberBoxOffset", 100);
  StackPanelOffset = Labelled(StackPanelSignalMain, "StackPanelOffset", QStringLiteral("Offset"), {NumberBoxOffset});
  NumberBoxLowerLimit = Named(new TNumberBox(StackPanelSignalMain), "NumberBoxLowerLimit", 100);
  StackPanelMin = Labelled(StackPanelSignalMain, "StackPanelMin", QStringLiteral("Untere Begrenzung des Eingangswerts"),
                           {NumberBoxLowerLimit});
  NumberBoxUpperLimit = Named(new TNumberBox(StackPanelSignalMain), "NumberBoxUpperLimit", 100);
  StackPanelMax = Labelled(StackPanelSignalMain, "StackPanelMax", QStringLiteral("Obere Begrenzung des Eingangswerts"),
                           {NumberBoxUpperLimit});
  for (QWidget* w : {StackPanelEncRes, StackPanelGain, StackPanelOffset, StackPanelMin, StackPanelMax})
    StackPanelSignalMain->layout()->addWidget(w);

  CardPanelOptions->addWidget(CardCommunicationOptions);
  CardPanelOptions->addWidget(CardSignalOptions);
  CardPanelOptions->setCurrentWidget(CardCommunicationOptions);
  connect(CardPanelOptions, &QStackedWidget::currentChanged, this, &TFrameCfgControl::CardPanelOptionsCardChange);
  mainLayout->addWidget(CardPanelOptions);
}

void TFrameCfgControl::CardPanelOptionsCardChange()
{
  if (QWidget* card = CardPanelOptions->currentWidget())
    RealignStackPanel(card);
  CardPanelOptions->updateGeometry();
  UpdateCardPanelHeight(CardPanelOptions);
}

void TFrameCfgControl::OnControlValueChange(int value)
{
  m_item->SetControlValue(value);
  LoadSetpointSources();
  m_setpointSources->SelectFirstAndNotify();
}

void TFrameCfgControl::LoadSetpointSources()
{
  m_setpointSources->SetItems(m_item->GetSetpointSources());
}

void TFrameCfgControl::OnSetpointSourceChange(int source)
{
  m_item->SetSetpointSource(source);
  ShowSourceOptions(source);
}

void TFrameCfgControl::ShowSourceOptions(int source)
{
  const CDrawingLock lock(this);
  if (source == kSetpointCommunication) {
    CardPanelOptions->setCurrentWidget(CardCommunicationOptions);
    UpdateProfileSourceChoice();
    if (m_group->GetOperationData().GetControl().ProfileSource == 0)
      m_profileSources->SelectFirstAndNotify();
    StackPanelInterpolationRate->setVisible(m_group->GetOperationData().GetControl().ProfileSource == kProfileMaster);
    Relayout(StackPanelComMain);
    CardPanelOptionsCardChange();
    return;
  }
  CardPanelOptions->setCurrentWidget(CardSignalOptions);
  m_connectorFrame->UpdateConnectors(source);
  const SConnector stored = m_group->GetOperationData().GetControl().SetpointConnector;
  m_connectorFrame->SetConnector(stored);
  // A stored connector the input does not offer is replaced by the one the frame shows, so the
  // page never shows another connector than the one applied.
  const SConnector shown = m_connectorFrame->GetConnector();
  if (!(shown == stored))
    m_item->SetSignalConnector(shown);
  ShowSignalInputs(source);
  RelayoutSignalCard();
}

void TFrameCfgControl::ShowSignalInputs(int source)
{
  const bool incremental = source == eConnectorQuadrature || source == eConnectorPulseDirection;
  StackPanelEncRes->setVisible(incremental);
  StackPanelOffset->setVisible(!incremental);
  StackPanelMin->setVisible(source == eConnectorAnalog);
  StackPanelMax->setVisible(!StackPanelMin->isHidden());
}

void TFrameCfgControl::RelayoutSignalCard()
{
  Relayout(StackPanelSignalMain);
  CardPanelOptionsCardChange();
}

void TFrameCfgControl::UpdateProfileSourceChoice()
{
  const CDrawingLock lock(this);
  const int controlValue = m_group->GetOperationData().GetControl().ControlValue;
  const bool drive = m_group->IsDriveProfileAllowed(controlValue);
  const bool master = m_group->IsMasterProfileAllowed(controlValue);
  StackPanelProfileSource->setVisible(drive && master);
  if (StackPanelProfileSource->isHidden()) {
    if (drive)
      m_profileSources->SelectAndNotify(kProfileDrive);
    else if (master)
      m_profileSources->SelectAndNotify(kProfileMaster);
  }
  ShowProfileParams(!StackPanelProfileSource->isHidden() &&
                    m_group->GetOperationData().GetControl().ProfileSource == kProfileMaster);
}

void TFrameCfgControl::OnProfileSourceChange(int source)
{
  StackPanelInterpolationRate->setVisible(source == kProfileMaster);
  ShowProfileParams(source == kProfileMaster);
  m_item->SetProfileSource(source);
}

void TFrameCfgControl::ShowProfileParams(bool show)
{
  if (show) {
    std::vector<SValueRow> rows;
    try {
      rows = m_item->GetRecommendedProfileParams();
    } catch (const std::exception&) {
      // The drive did not answer: no recommendation to show, and the page raises no message.
    }
    m_valueList->SetValues(rows);
  }
  StackPanelProfileParams->setVisible(show && !m_valueList->GetValues().empty());
  Relayout(StackPanelComMain);
  CardPanelOptionsCardChange();
}

void TFrameCfgControl::OnConnectorChange(const SConnector& connector)
{
  m_item->SetSignalConnector(connector);
  RelayoutSignalCard();
}

void TFrameCfgControl::OnEncResApply()
{
  m_item->SetEncoderResolution(static_cast<int>(m_encResInput->GetValueInt64()));
}

void TFrameCfgControl::OnGainNumApply()
{
  const SSignalScaling& stored = m_group->GetOperationData().GetSignalScaling();
  m_item->SetSignalGain(static_cast<int>(m_gainNumInput->GetValueInt64()), static_cast<int>(stored.GainDenominator));
}

void TFrameCfgControl::OnGainDenApply()
{
  const SSignalScaling& stored = m_group->GetOperationData().GetSignalScaling();
  m_item->SetSignalGain(static_cast<int>(stored.GainNumerator), static_cast<int>(m_gainDenInput->GetValueInt64()));
}

void TFrameCfgControl::OnOffsetApply()
{
  m_item->SetSignalOffset(static_cast<int>(m_offsetInput->GetValueInt64()));
}

void TFrameCfgControl::OnLowerLimitApply()
{
  m_item->SetSignalLowerLimit(static_cast<int>(m_lowerLimitInput->GetValueInt64()));
}

void TFrameCfgControl::OnUpperLimitApply()
{
  m_item->SetSignalUpperLimit(static_cast<int>(m_upperLimitInput->GetValueInt64()));
}
