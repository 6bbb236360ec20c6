#pragma once
// The encoder page of the Drive group: whether the motor has an encoder (the page's switch),
// which one, from the catalogue or entered by hand, and the input it is wired to. A new encoder
// keeps its input where the new kind can use it, else takes the first input that can.

#include "TFrameCfgProduct.h"

class CCfgEncoder;
class TFrameSelConnector;
struct SConnector;

class TFrameCfgEncoder : public TFrameCfgProduct
{
  Q_OBJECT
public:
  // item, group and database are borrowed and outlive the page.
  TFrameCfgEncoder(QWidget* owner, CCfgEncoder* item, CCfgDrive* group, TDriveSystemsDB* database);
  ~TFrameCfgEncoder() override;

  void RefreshContent() override;
  void OnSwitch(bool on) override;

  TFrameSelConnector* FrameSelConnector;

  // The connector request of an encoder type (31, 32, 33); 0 for none.
  static int ConnectorRequest(int encoderType);

protected:
  bool HasProduct() override;
  int GetProductId() override;
  bool IsPartOfMotor() override;
  CProduct CreateProductData() override;
  void ApplyProduct(const CProduct& product) override;
  bool IsRefreshEvent(eNotify event) override;

private:
  // The record's input when its kind can use it, else the first one that can.
  SConnector UsableConnector(int encoderType, const SConnector& wanted) const;
  void ShowConnector();
  void OnConnectorChange(const SConnector& connector);
  static void OnDriveDataEvent(void* context, eNotify event);

  CCfgEncoder* m_item;  // not owned
};
