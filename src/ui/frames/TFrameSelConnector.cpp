#include "TFrameSelConnector.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include "HlpVcl.h"
#include "IVX.h"

namespace {
int g_instances = 0;  // frames are named uniquely on their owner
constexpr int kHostActionManual = 2;
constexpr int kHostActionIoSettings = 11;
}  // namespace

TFrameSelConnector::TFrameSelConnector(QWidget* parent, IVX* device, int request)
  : QWidget(parent),
    LabelConnectedTo(new QLabel(QStringLiteral("Angeschlossen an"), this)),
    ComboBoxConnector(new QComboBox(this)),
    LinkLabelPinAssignment(new QLabel(this)),
    LinkLabelConfiguration(new QLabel(this)),
    StackPanelMain(new QVBoxLayout(this)),
    Device(device)
{
  setObjectName(QString("FrameSelConnector%1").arg(++g_instances));
  ComboBoxConnector->setObjectName("ComboBoxConnector");
  LinkLabelPinAssignment->setObjectName("LinkLabelPinAssignment");
  LinkLabelConfiguration->setObjectName("LinkLabelConfiguration");
  LabelConnectedTo->setBuddy(ComboBoxConnector);
  ComboBoxConnector->setMaximumWidth(ScaleToDpi(200));
  SetLinkText(LinkLabelPinAssignment, QStringLiteral("Pin-Belegung"));
  SetLinkText(LinkLabelConfiguration, QStringLiteral("I/O-Einstellungen"));
  for (QLabel* link : {LinkLabelPinAssignment, LinkLabelConfiguration})
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  StackPanelMain->setObjectName("StackPanelMain");
  StackPanelMain->setContentsMargins(0, 0, 0, 0);
  StackPanelMain->setSpacing(5);
  StackPanelMain->addWidget(LabelConnectedTo);
  StackPanelMain->addWidget(ComboBoxConnector);
  StackPanelMain->addWidget(LinkLabelPinAssignment);
  StackPanelMain->addWidget(LinkLabelConfiguration);
  StackPanelMain->addStretch(1);
  connect(LinkLabelPinAssignment, &QLabel::linkActivated, this, &TFrameSelConnector::LinkLabelPinAssignmentLinkClick);
  connect(LinkLabelConfiguration, &QLabel::linkActivated, this, &TFrameSelConnector::LinkLabelConfigurationLinkClick);

  Connectors = std::make_unique<TComboVector<SConnector>>(
    ComboBoxConnector,
    // Picks arrive from the event loop (TComboVector), so the callback may remove this frame.
    [this](const SConnector& c) {
      if (OnConnectorChange) {
        // The page may wait for the drive meanwhile and remove this frame: call a copy.
        const auto callback = OnConnectorChange;
        callback(c);
      }
    },
    [](const SConnector& c) { return c.name; });
  UpdateConnectors(request);
}

TFrameSelConnector::~TFrameSelConnector() = default;

void TFrameSelConnector::UpdateConnectors(int request)
{
  Connectors->SetItems(Device->GetConnectors(request));
  ComboBoxConnector->setEnabled(Connectors->Items().size() >= 2);
  LinkLabelConfiguration->hide();
}

SConnector TFrameSelConnector::GetConnector() const
{
  SConnector c;
  Connectors->GetSelected(c);
  return c;
}

void TFrameSelConnector::SetConnector(const SConnector& connector)
{
  Connectors->Select(connector);
}

void TFrameSelConnector::LinkLabelPinAssignmentLinkClick()
{
  IVX* device = Device;
  device->SetModelKey(GetConnector().type < 4 ? 1 : 2);
  device->ExecuteHostAction(kHostActionManual);
}

void TFrameSelConnector::LinkLabelConfigurationLinkClick()
{
  Device->ExecuteHostAction(kHostActionIoSettings);
}

TFrameSelDigIn::TFrameSelDigIn(QWidget* parent, IVX* device)
  : TFrameSelConnector(parent, device, eConnectorDigIn),
    Label1(new QLabel(QStringLiteral("Polarität"), this)),
    ComboBoxLevel(new QComboBox(this))
{
  ComboBoxLevel->setObjectName("ComboBoxLevel");
  ComboBoxLevel->setMaximumWidth(ScaleToDpi(200));
  Label1->setBuddy(ComboBoxLevel);
  Label1->setContentsMargins(0, 7, 0, 0);
  const int at = StackPanelMain->indexOf(LinkLabelPinAssignment) + 1;
  StackPanelMain->insertWidget(at, Label1);
  StackPanelMain->insertWidget(at + 1, ComboBoxLevel);
  setTabOrder(ComboBoxConnector, ComboBoxLevel);

  Levels = std::make_unique<TComboVector<SDigInPolarity>>(
    ComboBoxLevel,
    [this](const SDigInPolarity& p) {
      Polarity = p;
      if (OnDigInChange) {
        const auto callback = OnDigInChange;
        callback(SDigIn{GetConnector(), Polarity});
      }
    },
    [](const SDigInPolarity& p) { return p.text; });
  OnConnectorChange = [this](const SConnector& c) {
    if (OnDigInChange) {
      const auto callback = OnDigInChange;
      callback(SDigIn{c, Polarity});
    }
  };
  std::vector<SDigInPolarity> levels;
  for (const auto& [level, text] : GetDigInPolarityTexts())
    levels.push_back({level, text});
  Levels->SetItems(levels);
  if (!levels.empty())
    Polarity = levels.front();
}

TFrameSelDigIn::~TFrameSelDigIn() = default;

SDigIn TFrameSelDigIn::GetDigIn() const
{
  return {GetConnector(), Polarity};
}

void TFrameSelDigIn::SetDigIn(const SDigIn& digIn)
{
  SetConnector(digIn.connector);
  Polarity = digIn.polarity;
  Levels->Select(digIn.polarity);
}
