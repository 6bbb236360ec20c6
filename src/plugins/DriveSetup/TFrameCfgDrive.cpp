#include "TFrameCfgDrive.h"

#include "CCfgDrive.h"
#include "CDriveData.h"
#include "ISys.h"
#include "TFrameCfgCommutation.h"

namespace {

// Icons of the overview's image collection.
constexpr int kIconMotor = 0, kIconLinearMotor = 1, kIconGear = 2, kIconSensor = 3, kIconLinearSensor = 4,
              kIconEncoder = 5, kIconSignalSource = 6, kIconCommutation = 7;

bool IsLinearMotor(CCfgDrive* group) { return group->GetDriveData().GetMotor().Data.Type == eMotorLinear; }

}  // namespace

TFrameCfgDrive::TFrameCfgDrive(QWidget* owner, CCfgDrive* group, TDriveSystemsDB* database)
  : TFrameCfgContainer(owner, group), m_driveGroup(group), m_motor(database, group),
    m_gear(database, group), m_sensor(group), m_encoder(database, group), m_signalSource(group),
    m_commutation(group)
{
  setObjectName("FrameCfgDrive");
  m_gear.SetInfo({kIconGear, LoadText(2702)});
  m_encoder.SetInfo({kIconEncoder, LoadText(2703)});
  m_signalSource.SetInfo({kIconSignalSource, LoadText(2705)});
  m_commutation.SetInfo({kIconCommutation, LoadText(2706)});
  UpdateItemInfo();
  m_items = {&m_motor, &m_gear, &m_sensor, &m_encoder, &m_signalSource, &m_commutation};
  m_pagedItems = {&m_commutation};
  m_driveGroup->GetDriveData().Register(&TFrameCfgDrive::OnDriveDataEventCallback, this);
}

TFrameCfgDrive::~TFrameCfgDrive()
{
  m_driveGroup->GetDriveData().Unregister(&TFrameCfgDrive::OnDriveDataEventCallback, this);
}

void TFrameCfgDrive::OnDriveDataEventCallback(void* context, eNotify event)
{
  auto* self = static_cast<TFrameCfgDrive*>(context);
  if (event == eNotifyMotorChanged) {
    self->UpdateItemInfo();
    self->m_motorChanged = true;
  }
}

void TFrameCfgDrive::UpdateItemInfo()
{
  const bool linear = IsLinearMotor(m_driveGroup);
  m_motor.SetInfo({linear ? kIconLinearMotor : kIconMotor, LoadText(2701)});
  m_sensor.SetInfo({linear ? kIconLinearSensor : kIconSensor, LoadText(2704)});
}

void TFrameCfgDrive::UpdateItems()
{
  UpdateItemInfo();
  m_motor.UpdateFromProductDatabase();
  m_gear.UpdateFromProductDatabase();
  m_encoder.UpdateFromProductDatabase();
}

void TFrameCfgDrive::CreateItemFrames()
{
  m_motorChanged = false;
  // The motor, gear, Hall sensor, encoder and signal assignment pages are not built here; the
  // overview lists those items with their values.
  AddItemFrame(new TFrameCfgCommutation(this, m_driveGroup, &m_commutation));
}
