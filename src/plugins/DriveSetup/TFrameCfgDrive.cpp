/*
 * Fills the container with the items and pages of the drive group and watches the group's data for
 * a change of motor. The constructor titles the items, chooses those that get a page and registers
 * a callback, which the destructor takes back. The callback builds no pages: it renews titles and
 * icons and raises m_motorChanged, which NeedsFollowingRefresh reports until CreateItemFrames
 * clears it. The constructor and CreateItemFrames test the same features in the same order, so a
 * change to one list of pages must be made in the other too.
 */
#include "TFrameCfgDrive.h"

#include "CCfgDrive.h"
#include "CDriveData.h"
#include "ISys.h"
#include "TFrameCfgCommutation.h"
#include "TFrameCfgEncoder.h"
#include "TFrameCfgGear.h"
#include "TFrameCfgMotor.h"
#include "TFrameCfgSensor.h"
#include "TFrameCfgSignalSource.h"

namespace {

// Icons of the overview's image collection.
constexpr int kIconMotor = 0, kIconLinearMotor = 1, kIconGear = 2, kIconSensor = 3, kIconLinearSensor = 4,
              kIconEncoder = 5, kIconSignalSource = 6, kIconCommutation = 7;
// The features a page needs (CCfgDrive::IsFeatureAvailable).
constexpr int kFeatureGear = 0, kFeatureHallSensors = 2, kFeatureEncoder = 4;

bool IsLinearMotor(CCfgDrive* group) { return group->GetDriveData().GetMotor().Data.Type == eMotorLinear; }

}  // namespace

TFrameCfgDrive::TFrameCfgDrive(QWidget* owner, CCfgDrive* group, TDriveSystemsDB* database)
  : TFrameCfgContainer(owner, group), m_driveGroup(group), m_database(database), m_motor(database, group),
    m_gear(database, group), m_sensor(group), m_encoder(database, group), m_signalSource(group),
    m_commutation(group)
{
  setObjectName("FrameCfgDrive");
  m_gear.SetInfo({kIconGear, LoadText(2702)});
  m_encoder.SetInfo({kIconEncoder, LoadText(2703)});
  m_signalSource.SetInfo({kIconSignalSource, LoadText(2705)});
  m_commutation.SetInfo({kIconCommutation, LoadText(2706)});
  UpdateItemInfo();
  // Holds the six items whatever the drive offers, while m_pagedItems leaves out those whose
  // feature is missing. Both store addresses of members, which stay valid as long as this object.
  m_items = {&m_motor, &m_gear, &m_sensor, &m_encoder, &m_signalSource, &m_commutation};
  m_pagedItems = {&m_motor};
  if (m_driveGroup->IsFeatureAvailable(kFeatureGear))
    m_pagedItems.push_back(&m_gear);
  if (m_driveGroup->IsFeatureAvailable(kFeatureHallSensors))
    m_pagedItems.push_back(&m_sensor);
  if (m_driveGroup->IsFeatureAvailable(kFeatureEncoder))
    m_pagedItems.push_back(&m_encoder);
  m_pagedItems.push_back(&m_signalSource);
  m_pagedItems.push_back(&m_commutation);
  // The callback gets this as its context, so the destructor has to unregister the same pair of
  // function and context before the object goes.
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
    // The new motor may be linear where the old one was not, or the reverse, so the two icons that
    // depend on it follow at once.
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
  // These three items are the ones constructed with the database; the others have no catalogue
  // data to renew.
  m_motor.UpdateFromProductDatabase();
  m_gear.UpdateFromProductDatabase();
  m_encoder.UpdateFromProductDatabase();
}

void TFrameCfgDrive::CreateItemFrames()
{
  // Cleared before the pages are built, so that a motor change reported during or after building
  // counts as a new one.
  m_motorChanged = false;
  AddItemFrame(new TFrameCfgMotor(this, &m_motor, m_driveGroup, m_database));
  // Gear, Hall sensors and encoder can be switched off on their pages.
  if (m_driveGroup->IsFeatureAvailable(kFeatureGear))
    AddItemFrame(new TFrameCfgGear(this, &m_gear, m_driveGroup, m_database), true);
  if (m_driveGroup->IsFeatureAvailable(kFeatureHallSensors))
    AddItemFrame(new TFrameCfgSensor(this, &m_sensor, m_driveGroup), true);
  if (m_driveGroup->IsFeatureAvailable(kFeatureEncoder))
    AddItemFrame(new TFrameCfgEncoder(this, &m_encoder, m_driveGroup, m_database), true);
  AddItemFrame(new TFrameCfgSignalSource(this, &m_signalSource, m_driveGroup));
  AddItemFrame(new TFrameCfgCommutation(this, m_driveGroup, &m_commutation));
}
