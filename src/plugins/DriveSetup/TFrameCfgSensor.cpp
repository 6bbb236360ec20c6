/*
 * Shows the drive data's Hall sensor record and writes the user's changes back through the sensor
 * item. RefreshContent reads the record and sets the switch, the signal form box, the button and
 * the hint from it; OnSwitch and OnSensorTypeChange go the other way and store a whole new sensor.
 * Drive data events lead back to a refresh, so the stored record, not the widgets, decides what is
 * shown. The page is registered for these events from the end of its constructor to the start of
 * its destructor.
 */
#include "TFrameCfgSensor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "CCfgDrive.h"
#include "CCfgSensor.h"
#include "CDriveData.h"
#include "HandlerGuard.h"
#include "HlpVcl.h"
#include "IVX.h"

namespace {
constexpr int kHostActionHallAdapt = 0;  // the controller page's "Sensorsignale optimieren"
}  // namespace

TFrameCfgSensor::TFrameCfgSensor(QWidget* owner, CCfgSensor* item, CCfgDrive* group)
  : TFrameCfgItem(owner, item), m_item(item), m_group(group)
{
  setObjectName("FrameCfgSensor");
  auto* panel = new QWidget(StackPanelMain);
  panel->setObjectName("StackPanelSensorType");
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(ScaleToDpi(5));
  LabelSensorType = new QLabel(QStringLiteral("Signalform"), panel);
  ComboBoxSensorType = new QComboBox(panel);
  ComboBoxSensorType->setObjectName("ComboBoxSensorType");
  ComboBoxSensorType->setMinimumWidth(ScaleToFont(ComboBoxSensorType, 200));
  LabelSensorType->setBuddy(ComboBoxSensorType);
  layout->addWidget(LabelSensorType);
  layout->addWidget(ComboBoxSensorType, 0, Qt::AlignLeft);
  PlaceControl(panel, StackPanelMain);

  ButtonOptimization = new QPushButton(QStringLiteral("Sensorsignale optimieren"), StackPanelMain);
  ButtonOptimization->setObjectName("ButtonOptimization");
  // In a dialog Qt makes push buttons auto-default, and Enter could then start the adaptation.
  ButtonOptimization->setAutoDefault(false);
  connect(ButtonOptimization, &QPushButton::clicked, this, [this] { ButtonOptimizationClick(); });
  PlaceControl(ButtonOptimization, StackPanelMain);

  LabelOptimization = new QLabel(StackPanelMain);
  LabelOptimization->setObjectName("LabelOptimization");
  LabelOptimization->setWordWrap(true);
  QPalette palette = LabelOptimization->palette();
  palette.setColor(QPalette::WindowText, QColor(202, 80, 16));
  LabelOptimization->setPalette(palette);
  PlaceControl(LabelOptimization, StackPanelMain);

  m_sensorTypes = std::make_unique<TComboVector<int>>(
    ComboBoxSensorType, [this](const int& type) { OnSensorTypeChange(type); },
    [](const int& type) { return CCfgSensor::GetSensorTypeText(type); });
  // Registered after the widgets and m_sensorTypes exist, because an event leads to a refresh that
  // uses them.
  m_group->GetDriveData().Register(&TFrameCfgSensor::OnDriveDataNotify, this);
  UpdateTabOrder();
}

TFrameCfgSensor::~TFrameCfgSensor()
{
  // Unregistered first, with the same function and context as in the constructor, so that no event
  // reaches a page being taken apart. The combo box itself is a child widget and goes later, in
  // the base destructor.
  m_group->GetDriveData().Unregister(&TFrameCfgSensor::OnDriveDataNotify, this);
  m_sensorTypes.reset();
}

void TFrameCfgSensor::RefreshContent()
{
  const SSensor& sensor = m_group->GetDriveData().GetSensor();
  ToggleSwitch1->setChecked(sensor.Type != eSensorNone);
  m_sensorTypes->SetItems(m_group->GetSensorTypes());
  // SetItems enables the box only for a choice; the page's switch decides here.
  ComboBoxSensorType->setEnabled(!m_sensorTypes->Items().empty());
  m_sensorTypes->Select(sensor.Type);
  // Without a sensor the state counts as 0 and the item is not asked. State 0 hides button and
  // hint, 2 shows both, and any other value, such as 1, shows the button alone.
  const int state = sensor.Type != eSensorNone ? m_item->GetOptimizationState() : 0;
  ButtonOptimization->setVisible(state != 0);
  LabelOptimization->setText(QString::fromStdString(CCfgSensor::GetOptimizationHint()));
  LabelOptimization->setVisible(state == 2);
}

void TFrameCfgSensor::ButtonOptimizationClick()
{
  // The adaptation runs modally on the controller page; the overview, and this page with it,
  // may go meanwhile.
  const QPointer<TFrameCfgSensor> self(this);
  // Fetched before the call, so that the guarded function holds just the device pointer and does
  // not touch the page while it runs.
  IVX* device = m_group->GetDevice();
  RunGuarded([device] { device->ExecuteHostAction(kHostActionHallAdapt); });
  if (self)
    Refresh();
}

void TFrameCfgSensor::OnSwitch(bool on)
{
  const bool present = m_group->GetDriveData().GetSensor().Type != eSensorNone;
  // A switch position that matches the stored record writes nothing. Without this, switching on
  // where a sensor is present would store it again as not optimised.
  if (on == present)
    return;
  if (!on) {
    m_item->ClearSensor();
    return;
  }
  int type = eSensorNone;
  // Switching on takes the form selected in the box, or the first one offered when none is
  // selected.
  if (!m_sensorTypes->GetSelected(type) && !m_sensorTypes->Items().empty())
    type = m_sensorTypes->Items().front();
  m_item->SetSensor({type, false});
}

void TFrameCfgSensor::OnSensorTypeChange(const int& type)
{
  // The old value is put back rather than false, so a call made while the flag is already set
  // leaves it set.
  const bool wasUpdating = m_updating;
  m_updating = true;
  // Another signal form is another sensor: its optimisation is not done yet.
  m_item->SetSensor({type, false});
  m_updating = wasUpdating;
  RefreshContent();
}

void TFrameCfgSensor::OnDriveDataNotify(void* context, eNotify event)
{
  auto* page = static_cast<TFrameCfgSensor*>(context);
  // A motor event clears a finished optimisation before the refresh below, which then shows the
  // button and hint for the reset state. Events raised while the page stores its own signal form
  // skip the reset.
  if (event == eNotifyMotorChanged && !page->m_updating && page->m_group->GetDriveData().GetSensor().Optimized)
    page->m_item->ResetOptimized();
  if (event == eNotifyMotorChanged || event == eNotifyFeedbackChanged)
    page->Refresh();
}
