#include "TFrameBaudrateSelector.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "HandlerGuard.h"

namespace {
int g_instances = 0;  // frames are named uniquely on their owner
}

TFrameBaudrateSelector::TFrameBaudrateSelector(QWidget* parent, const std::vector<unsigned>& rates, bool withAutoBaud,
                                               TOnBaudrateChange onBaudrateChange)
  : QWidget(parent),
    ComboBoxBaudrate(new QComboBox(this)),
    Label1(new QLabel(QStringLiteral("Übertragungsrate"), this)),
    LabelBaud(new QLabel(this)),
    Rates(std::make_unique<CBaudrateList>(rates, withAutoBaud)),
    OnBaudrateChange(std::move(onBaudrateChange))
{
  setObjectName(QString("FrameBaudrateSelector%1").arg(++g_instances));
  ComboBoxBaudrate->setObjectName("ComboBoxBaudrate");
  LabelBaud->setObjectName("LabelBaud");
  Label1->setBuddy(ComboBoxBaudrate);

  auto* stack = new QVBoxLayout(this);
  stack->setObjectName("StackPanelBaudrate");
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(5);
  stack->addWidget(Label1);
  auto* value = new QHBoxLayout;
  value->setObjectName("StackPanelBaudrateValue");
  value->setSpacing(5);
  value->addWidget(ComboBoxBaudrate);
  value->addWidget(LabelBaud);
  value->addStretch(1);
  stack->addLayout(value);
  // 150 px designed at the standard font; grows with it.
  ComboBoxBaudrate->setMinimumWidth(fontMetrics().averageCharWidth() * 20);

  LabelBaud->setText(QString::fromStdString(Rates->GetUnitText()));
  for (const std::string& text : Rates->GetTexts())
    ComboBoxBaudrate->addItem(QString::fromStdString(text));
  ComboBoxBaudrate->setCurrentIndex(-1);
  connect(ComboBoxBaudrate, &QComboBox::activated, this, &TFrameBaudrateSelector::ComboBoxBaudrateChange);
}

TFrameBaudrateSelector::~TFrameBaudrateSelector() = default;

void TFrameBaudrateSelector::SetItemIndex(int index)
{
  ComboBoxBaudrate->setCurrentIndex(index);
}

void TFrameBaudrateSelector::ComboBoxBaudrateChange(int index)
{
  // Reported once the combo box has finished with the key or click: the page may ask the
  // user or wait for the drive in its callback and remove this frame meanwhile, and the combo
  // box still reads itself after its activated signal. A frame gone by then reports nothing.
  const int rate = Rates->RateOfText(ComboBoxBaudrate->itemText(index).toStdString());
  QMetaObject::invokeMethod(
    this,
    [this, rate, index] {
      if (!OnBaudrateChange)
        return;
      const TOnBaudrateChange callback = OnBaudrateChange;  // the frame may go inside it
      RunGuarded([&] { callback(rate, index); });
    },
    Qt::QueuedConnection);
}
