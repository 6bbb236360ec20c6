#include "TFormDeviceState.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "IObjUpdater.h"
#include "ISys.h"
#include "IVX.h"
#include "Settings.h"

namespace {

constexpr SObjRef kStatusword{0x6041, 0, 6, 0, 65535};
constexpr SObjRef kDeviceStatus{0x2324, 1, 7, 0, 4294967295};
constexpr SObjRef kModeDisplay{0x6061, 0, 2, -128, 127};
constexpr SObjRef kInputs{0x2311, 1, 5, 0, 255};
constexpr SObjRef kOutputs{0x2311, 3, 5, 0, 255};

const char* const kStatuswordBits[16] = {
  "Ready to switch on", "Switched on", "Operation enabled", "Fault", "Voltage enabled", "Quick stop",
  "Switch on disabled", "Warning", "Herstellerspezifisch", "Remote", "Target reached", "Internal limit active",
  "Operation mode specific (12)", "Operation mode specific (13)", "Herstellerspezifisch (14)",
  "Herstellerspezifisch (15)"};

QString Bits(int64_t value, int count)
{
  QString text;
  for (int i = 0; i < count; ++i)
    text += ((value >> i) & 1) ? QChar(0x25CF) : QChar(0x25CB);
  return text;
}

}  // namespace

TFormDeviceState::TFormDeviceState(QWidget* owner, IVX* controller) : TFormDockable(owner, 6), Controller(controller)
{
  setObjectName("FormDeviceState");
  setWindowTitle("Statusanzeige");
  auto* layout = new QVBoxLayout(this);
  ComboBoxStatusword = new QComboBox;
  ComboBoxStatusword->addItems({"Statusword (0x6041)", "Device status (0x2324.01)"});
  layout->addWidget(ComboBoxStatusword);
  CardPanelStatus = new QStackedWidget;
  auto newList = [](const QString& name) {
    auto* list = new QTreeWidget;
    list->setObjectName(name);
    list->setColumnCount(2);
    list->setHeaderLabels({"Bit", "Funktion"});
    list->setRootIsDecorated(false);
    return list;
  };
  ListStatusword = newList("ListStatusword");
  for (int bit = 0; bit < 16; ++bit)
    new QTreeWidgetItem(ListStatusword, {QString::number(bit), QString::fromUtf8(kStatuswordBits[bit])});
  ListDeviceStatus = newList("ListDeviceStatus");
  for (int bit = 0; bit < 32; ++bit) {
    std::string text = GetSys().LoadText(4701 + bit);
    if (text.empty())
      text = "-";
    new QTreeWidgetItem(ListDeviceStatus, {QString::number(bit), QString::fromStdString(text)});
  }
  // The bit column follows its text (LED and number) at any font, so the number is never cut.
  for (QTreeWidget* list : {ListStatusword, ListDeviceStatus}) {
    list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    list->header()->setStretchLastSection(true);
  }
  CardPanelStatus->addWidget(ListStatusword);
  CardPanelStatus->addWidget(ListDeviceStatus);
  layout->addWidget(CardPanelStatus, 1);

  auto* form = new QFormLayout;
  LabelMode = new QLabel("-");
  LabelInputs = new QLabel("-");
  LabelOutputs = new QLabel("-");
  form->addRow("Betriebsart:", LabelMode);
  form->addRow(QString::fromUtf8("Digitale Eingänge:"), LabelInputs);
  form->addRow(QString::fromUtf8("Digitale Ausgänge:"), LabelOutputs);
  layout->addLayout(form);

  const int stored = hlp::settings::ReadInteger("DeviceState", "StatuswordIdx", 0);
  ComboBoxStatusword->setCurrentIndex(stored == 1 ? 1 : 0);
  CardPanelStatus->setCurrentIndex(ComboBoxStatusword->currentIndex());
  connect(ComboBoxStatusword, &QComboBox::currentIndexChanged, this, [this](int index) {
    CardPanelStatus->setCurrentIndex(index);
    hlp::settings::WriteInteger("DeviceState", "StatuswordIdx", index);
  });
}

TFormDeviceState::~TFormDeviceState()
{
  if (Subscription)
    Controller->Unsubscribe(Subscription);
}

void TFormDeviceState::Subscribe()
{
  if (!Subscription)
    Subscription = Controller->SubscribeObjects(&TFormDeviceState::OnValue, this,
                                                {kStatusword, kDeviceStatus, kModeDisplay, kInputs, kOutputs});
  if (Subscription) {
    Subscription->SetEnabled(true);
    Subscription->Update(false);
  }
}

void TFormDeviceState::showEvent(QShowEvent* event)
{
  TFormDockable::showEvent(event);
  Statusword = DeviceStatus = Mode = Inputs = Outputs = -1;
  Subscribe();
}

void TFormDeviceState::hideEvent(QHideEvent* event)
{
  if (Subscription)
    Subscription->SetEnabled(false);
  TFormDockable::hideEvent(event);
}

void TFormDeviceState::OnValue(void* context, SObjEntry* entry)
{
  if (entry)
    static_cast<TFormDeviceState*>(context)->Value(entry);
}

void TFormDeviceState::Value(SObjEntry* entry)
{
  const int64_t value = entry->Value;
  auto changed = [value](int64_t& cache) {
    if (cache == value)
      return false;
    cache = value;
    return true;
  };
  switch (entry->Index * 256 + entry->SubIndex) {
  case 0x604100:
    if (changed(Statusword))
      ShowBits(ListStatusword, value);
    break;
  case 0x232401:
    if (changed(DeviceStatus))
      ShowBits(ListDeviceStatus, value);
    break;
  case 0x606100:
    if (changed(Mode))
      LabelMode->setText(QString::fromStdString(Controller->GetOperatingModeName(Controller->FromDeviceMode(int(value)))));
    break;
  case 0x231101:
    if (changed(Inputs))
      LabelInputs->setText(Bits(value, Controller->GetDigitalInputCount()));
    break;
  case 0x231103:
    if (changed(Outputs))
      LabelOutputs->setText(Bits(value, Controller->GetDigitalOutputCount()));
    break;
  default:
    break;
  }
}

void TFormDeviceState::ShowBits(QTreeWidget* list, int64_t value)
{
  for (int bit = 0; bit < list->topLevelItemCount(); ++bit) {
    QTreeWidgetItem* item = list->topLevelItem(bit);
    const bool lit = (value >> bit) & 1;
    item->setData(0, Qt::UserRole, lit);
    item->setForeground(1, lit ? QBrush(Qt::black) : QBrush(Qt::gray));
    item->setText(0, QString("%1 %2").arg(lit ? QChar(0x25CF) : QChar(0x25CB)).arg(bit));
  }
}

bool TFormDeviceState::IsBitLit(QTreeWidget* list, int bit) const
{
  QTreeWidgetItem* item = list->topLevelItem(bit);
  return item && item->data(0, Qt::UserRole).toBool();
}
