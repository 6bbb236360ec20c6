#pragma once
// Choice of the connector (or the numbered input/output) a drive function is wired to, and,
// in TFrameSelDigIn, of a digital input with its active level. The lists come from the
// controller (IVX::GetConnectors); only the user's picks reach the callbacks, from the event
// loop right after the key or click that made them, so a callback may remove the frame.

#include <QWidget>

#include <functional>
#include <memory>

#include "SConnector.h"
#include "TComboVector.h"

class IVX;
class QComboBox;
class QLabel;
class QVBoxLayout;

class TFrameSelConnector : public QWidget
{
  Q_OBJECT
public:
  // device is borrowed and must outlive the frame; request is an eConnectorFunction.
  TFrameSelConnector(QWidget* parent, IVX* device, int request);
  ~TFrameSelConnector() override;

  void UpdateConnectors(int request);
  // The selected entry; a default SConnector when none is selected.
  SConnector GetConnector() const;
  // Selects the equal entry (type and number) without calling back; nothing when none is.
  void SetConnector(const SConnector& connector);

  std::function<void(const SConnector&)> OnConnectorChange;

  QLabel* LabelConnectedTo;
  QComboBox* ComboBoxConnector;
  QLabel* LinkLabelPinAssignment;
  QLabel* LinkLabelConfiguration;

protected:
  QVBoxLayout* StackPanelMain;
  IVX* Device;  // not owned

private:
  void LinkLabelPinAssignmentLinkClick();
  void LinkLabelConfigurationLinkClick();

  std::unique_ptr<TComboVector<SConnector>> Connectors;
};

class TFrameSelDigIn : public TFrameSelConnector
{
  Q_OBJECT
public:
  TFrameSelDigIn(QWidget* parent, IVX* device);
  ~TFrameSelDigIn() override;

  SDigIn GetDigIn() const;
  // Selects connector and level without calling back; a level the list lacks still becomes
  // the current one while the level box keeps its entry.
  void SetDigIn(const SDigIn& digIn);

  std::function<void(const SDigIn&)> OnDigInChange;

  QLabel* Label1;
  QComboBox* ComboBoxLevel;

private:
  std::unique_ptr<TComboVector<SDigInPolarity>> Levels;
  SDigInPolarity Polarity;
};
