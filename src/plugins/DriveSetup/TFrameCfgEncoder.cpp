/*
 * Shows the encoder of the drive group, switches it on and off, and keeps the input it is wired to
 * in line with its type. The base page deals with the product; this class tells it what the record
 * holds and adds the connector selector. UsableConnector decides which input fits, both when a
 * product is applied here and when a new motor brings its own encoder. Changes go through m_item
 * into the drive data, and ShowConnector brings the selector up to date from there.
 */
#include "TFrameCfgEncoder.h"

#include <QCheckBox>

#include <algorithm>

#include "CCfgDrive.h"
#include "CCfgEncoder.h"
#include "IVX.h"
#include "TFrameProductSelector.h"
#include "TFrameSelConnector.h"

TFrameCfgEncoder::TFrameCfgEncoder(QWidget* owner, CCfgEncoder* item, CCfgDrive* group, TDriveSystemsDB* database)
  : TFrameCfgProduct(owner, group, item, database, group->GetEncoderTypes()), m_item(item)
{
  setObjectName("FrameCfgEncoder");
  FrameSelConnector = new TFrameSelConnector(StackPanelMain, m_group->GetDevice(), 0);
  FrameSelConnector->setObjectName("FrameSelConnector");
  PlaceControl(FrameSelConnector, StackPanelMain);
  FrameSelConnector->OnConnectorChange = [this](const SConnector& connector) { OnConnectorChange(connector); };
  // Registered after the base: the input is put right before the page shows the record again.
  m_group->GetDriveData().Register(&TFrameCfgEncoder::OnDriveDataEvent, this);
  UpdateTabOrder();
}

TFrameCfgEncoder::~TFrameCfgEncoder()
{
  m_group->GetDriveData().Unregister(&TFrameCfgEncoder::OnDriveDataEvent, this);
  // The lambda holds this, so it is taken away before the page's own part is destroyed.
  FrameSelConnector->OnConnectorChange = nullptr;
}

int TFrameCfgEncoder::ConnectorRequest(int encoderType)
{
  switch (encoderType) {
    case eEncoderIncremental:
      return eConnectorEncoder31;
    case eEncoderIncrementalIndex:
      return eConnectorEncoder32;
    case eEncoderAbsolute:
      return eConnectorEncoder33;
    default:
      return 0;
  }
}

bool TFrameCfgEncoder::HasProduct()
{
  // Judged by the type and not by the Id, so a record with Id 0 still counts as an encoder if it
  // has a type.
  return m_group->GetDriveData().GetEncoder().Type != eEncoderNone;
}

int TFrameCfgEncoder::GetProductId()
{
  return m_group->GetDriveData().GetEncoder().Id;
}

bool TFrameCfgEncoder::IsPartOfMotor()
{
  return m_group->GetDriveData().GetEncoder().PartOfMotor;
}

CProduct TFrameCfgEncoder::CreateProductData()
{
  return m_item->CreateProduct(m_group->GetDriveData().GetEncoder());
}

bool TFrameCfgEncoder::IsRefreshEvent(eNotify event)
{
  return event == eNotifyFeedbackChanged || event == eNotifyMotorChanged;
}

// If the device offers inputs A and B, a wanted B is returned as it is, while a wanted C gives A.
// Without a device, a request or an offer the result is an empty connector.
SConnector TFrameCfgEncoder::UsableConnector(int encoderType, const SConnector& wanted) const
{
  IVX* device = m_group->GetDevice();
  const int request = ConnectorRequest(encoderType);
  if (!device || request == 0)
    return {};
  const std::vector<SConnector> offered = device->GetConnectors(request);
  if (std::find(offered.begin(), offered.end(), wanted) != offered.end())
    return wanted;
  return offered.empty() ? SConnector{} : offered.front();
}

void TFrameCfgEncoder::ApplyProduct(const CProduct& product)
{
  // Taken as a copy, because applying the product overwrites the record. The type is then read
  // again afterwards, so the old input is judged against the new encoder.
  const SConnector previous = m_group->GetDriveData().GetEncoder().Connector;
  m_item->ApplyProduct(product);
  // The item leaves the input empty: the page puts it back.
  m_item->SetConnector(UsableConnector(m_group->GetDriveData().GetEncoder().Type, previous));
  ShowConnector();
}

void TFrameCfgEncoder::OnDriveDataEvent(void* context, eNotify event)
{
  auto* page = static_cast<TFrameCfgEncoder*>(context);
  // An encoder that came with a new motor keeps the input it had, or takes the first usable.
  if (event != eNotifyMotorChanged || page->m_updating)
    return;
  const SEncoder& encoder = page->m_group->GetDriveData().GetEncoder();
  // The comparison below makes sure the record is written only if the input really changes;
  // without an encoder it is left alone.
  const SConnector usable = page->UsableConnector(encoder.Type, encoder.Connector);
  if (encoder.Type != eEncoderNone && !(usable == encoder.Connector))
    page->m_item->SetConnector(usable);
}

void TFrameCfgEncoder::ShowConnector()
{
  const SEncoder& encoder = m_group->GetDriveData().GetEncoder();
  FrameSelConnector->setVisible(encoder.Type != eEncoderNone);
  FrameSelConnector->UpdateConnectors(ConnectorRequest(encoder.Type));
  FrameSelConnector->SetConnector(encoder.Connector);
}

void TFrameCfgEncoder::OnConnectorChange(const SConnector& connector)
{
  // The old value is put back rather than false, so that a call from within another update does
  // not end that update's guard early.
  const bool wasUpdating = m_updating;
  m_updating = true;
  m_item->SetConnector(connector);
  m_updating = wasUpdating;
}

void TFrameCfgEncoder::RefreshContent()
{
  ToggleSwitch1->setChecked(HasProduct());
  // An encoder that belongs to the motor cannot be switched off here. Without an encoder the
  // switch stays usable, whatever PartOfMotor says.
  ToggleSwitch1->setEnabled(!(HasProduct() && IsPartOfMotor()));
  TFrameCfgProduct::RefreshContent();
  ShowConnector();
}

void TFrameCfgEncoder::OnSwitch(bool on)
{
  // Setting the switch from the record, as RefreshContent does, ends here and changes nothing.
  if (on == HasProduct())
    return;
  if (!on) {
    m_item->ResetEncoder();
    return;
  }
  // Id 0 means that no catalogue entry is shown; the selector then picks its first one.
  if (GetShownProduct().Entry.Id != 0)
    ApplyProduct(GetShownProduct());
  else
    FrameProductSelector->SelectFirstProduct();
}
