/*
 * Lets the user choose between a temperature sensor and the thermal model, and edit the model's
 * ambient temperature and mounting. Each input writes its value straight to the item, while
 * RefreshContent reads the thermal record from the group's system data and decides which rows are
 * visible.
 */
#include "TFrameCfgThermal.h"

#include <QLabel>

#include "CCfgSystem.h"
#include "CCfgThermalConditions.h"
#include "CNumberInputHandler.h"
#include "ISys.h"
#include "IVX.h"

namespace {

constexpr int kTextMode = 15618;
constexpr int kTextAmbient = 15619;
constexpr int kTextMounting = 15620;
constexpr int kTextCelsius = 1610;
constexpr int kModeSensor = 1;

}  // namespace

TFrameCfgThermal::TFrameCfgThermal(QWidget* owner, CCfgSystem* group, CCfgThermalConditions* item)
  : TFrameCfgPage(owner, item, &group->GetSysData()), m_group(group), m_item(item)
{
  setObjectName("FrameCfgThermal");
  ComboBoxMode = NewCombo("ComboBoxMode");
  StackPanelMode = AddRow("StackPanelMode", Q(LoadText(kTextMode)), ComboBoxMode);
  // The ambient and mounting rows are put into this section, so hiding it hides both.
  StackPanelModel = AddSection("StackPanelModel");
  NumberBoxAmbient = NewNumberBox("NumberBoxAmbient");
  auto* celsius = NewUnit("LabelAmbientUnit");
  celsius->setText(Q(LoadText(kTextCelsius)));
  AddRow("StackPanelAmbient", Q(LoadText(kTextAmbient)), NumberBoxAmbient, celsius, StackPanelModel);
  ComboBoxMounting = NewCombo("ComboBoxMounting");
  AddRow("StackPanelMounting", Q(LoadText(kTextMounting)), ComboBoxMounting, nullptr, StackPanelModel);

  m_modes = std::make_unique<TComboVector<int>>(
    ComboBoxMode, [this](const int& mode) { m_item->SetUseTemperatureSensor(mode == kModeSensor); },
    [](const int& mode) { return CCfgThermalConditions::GetTemperatureModeText(mode); });
  // The modes and mountings do not depend on the drive, so they are filled once here and a refresh
  // just selects.
  m_modes->SetItems(CCfgThermalConditions::GetTemperatureModes());
  m_mountings = std::make_unique<TComboVector<int>>(
    ComboBoxMounting, [this](const int& mounting) { m_item->SetMounting(mounting); },
    [](const int& mounting) { return CCfgThermalConditions::GetMountingText(mounting); });
  m_mountings->SetItems(CCfgThermalConditions::GetMountings());
  // The cast to int relies on the range that RefreshContent sets.
  m_ambient = IntegerInput(NumberBoxAmbient, [this](int64_t v) { m_item->SetAmbientTemperature(int(v)); });
  UpdateTabOrder();
}

TFrameCfgThermal::~TFrameCfgThermal() = default;

void TFrameCfgThermal::RefreshContent()
{
  const SThermal thermal = m_group->GetSysData().GetThermal();
  // Without a sensor the drive can read, the thermal model is all there is.
  StackPanelMode->setVisible(thermal.SensorSelectable);
  // A stored wish for the sensor counts only while one is selectable. With UseTemperatureSensor
  // true and SensorSelectable false, the mode row is hidden and the model's inputs are shown.
  const bool sensor = thermal.SensorSelectable && thermal.UseTemperatureSensor;
  m_modes->Select(sensor ? kModeSensor : 0);
  StackPanelModel->setVisible(!sensor);
  const auto [low, high] = ParameterRange(m_group->GetParameterInfo(eParamMotorTemperature), -1000, 1000);
  m_ambient->SetIntegerRange(thermal.AmbientTemperature, low, high);
  m_mountings->Select(thermal.Mounting);
}
