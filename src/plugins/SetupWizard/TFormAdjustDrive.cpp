#include "TFormAdjustDrive.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "HlpVcl.h"
#include "ISys.h"
#include "TNumberBox.h"

namespace {

// "0.#": at most one decimal, none when it would be 0.
QString FormatOneDecimal(double value)
{
  const double tenths = std::round(value * 10.0);
  if (std::fmod(tenths, 10.0) == 0.0)
    return QLocale().toString(static_cast<qlonglong>(tenths / 10.0));
  return QLocale().toString(tenths / 10.0, 'f', 1);
}

}  // namespace

TFormAdjustDrive::TFormAdjustDrive(QWidget* owner, IVX* controller) : QDialog(owner), Model(controller)
{
  setObjectName(QStringLiteral("FormAdjustDrive"));
  setWindowTitle(QStringLiteral("Antrieb ausrichten"));
  BuildForm();
  SliderHeld = [this] {
    return (QApplication::mouseButtons() & Qt::LeftButton) != 0 && IsMouseOverControl(PanelTrackBar);
  };
  Model.Begin();
  NumberBoxMaxVolt->SetMaxValue(Model.GetMaxVolt());
  NumberBoxMaxVolt->SetMinValue(1);
  NumberBoxMaxVolt->SetValue(Model.GetStartVolt());
  TrackBarVolt->setValue(0);
  UpdateVoltageLabels();
  TimerCheckTrackBar->start();
}

TFormAdjustDrive::~TFormAdjustDrive()
{
  FormClose();
}

void TFormAdjustDrive::BuildForm()
{
  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(QStringLiteral("Über den Schieberegler kann die Ausgabespannung gesteuert und der Antrieb somit "
                                     "in Bewegung versetzt werden. "),
                      this);
  Label1->setWordWrap(true);
  layout->addWidget(Label1);

  PanelTrackBar = new QWidget(this);
  auto* trackLayout = new QVBoxLayout(PanelTrackBar);
  TrackBarVolt = new QSlider(Qt::Horizontal, PanelTrackBar);
  TrackBarVolt->setRange(-CAdjustDrive::kSliderMax, CAdjustDrive::kSliderMax);
  TrackBarVolt->setSingleStep(1);
  TrackBarVolt->setPageStep(1);
  TrackBarVolt->setTickPosition(QSlider::TicksBelow);
  TrackBarVolt->setTickInterval(1);
  trackLayout->addWidget(TrackBarVolt);
  auto* labels = new QHBoxLayout();
  LabelMinVolt = new QLabel(QStringLiteral("Min"), PanelTrackBar);
  LabelMin2Volt = new QLabel(QStringLiteral("Min/2"), PanelTrackBar);
  Label7 = new QLabel(QStringLiteral("0 V"), PanelTrackBar);
  LabelMax2Volt = new QLabel(QStringLiteral("Max/2"), PanelTrackBar);
  LabelMaxVolt = new QLabel(QStringLiteral("Max"), PanelTrackBar);
  QFont bold = LabelMinVolt->font();
  bold.setBold(true);
  LabelMinVolt->setFont(bold);
  LabelMaxVolt->setFont(bold);
  for (QLabel* l : {LabelMinVolt, LabelMin2Volt, Label7, LabelMax2Volt, LabelMaxVolt}) {
    l->setAlignment(Qt::AlignCenter);
    labels->addWidget(l, 1);
  }
  trackLayout->addLayout(labels);
  layout->addWidget(PanelTrackBar);

  Label4 = new QLabel(QStringLiteral("Schieberegler loslassen, um Spannungsausgabe zu beenden."), this);
  Label4->setStyleSheet(QStringLiteral("color: grey"));
  layout->addWidget(Label4);

  layout->addWidget(new QLabel(QStringLiteral("Begrenzung des Schiebereglers"), this));
  auto* limitRow = new QHBoxLayout();
  limitRow->addWidget(new QLabel(QStringLiteral("±"), this));
  NumberBoxMaxVolt = new TNumberBox(this);
  NumberBoxMaxVolt->setObjectName(QStringLiteral("NumberBoxMaxVolt"));
  NumberBoxMaxVolt->SetMode(TNumberBox::nbmInteger);
  NumberBoxMaxVolt->SetSpinButtons(true);
  limitRow->addWidget(NumberBoxMaxVolt);
  limitRow->addWidget(new QLabel(QStringLiteral("V"), this));
  limitRow->addStretch(1);
  layout->addLayout(limitRow);

  LabelError = new QLabel(this);
  LabelError->setWordWrap(true);
  LabelError->setStyleSheet(QStringLiteral("color: red"));
  LabelError->hide();
  layout->addWidget(LabelError);

  auto* footer = new QHBoxLayout();
  footer->addStretch(1);
  ButtonFinished = new QPushButton(QStringLiteral("Schließen"), this);
  ButtonFinished->setDefault(true);
  footer->addWidget(ButtonFinished);
  layout->addLayout(footer);
  connect(ButtonFinished, &QPushButton::clicked, this, [this] { done(1); });
  connect(NumberBoxMaxVolt, &TNumberBox::ChangeValue, this, [this] { NumberBoxMaxVoltChangeValue(); });
  connect(NumberBoxMaxVolt, &TNumberBox::Stepped, this, [this] { NumberBoxMaxVoltChangeValue(); });
  connect(NumberBoxMaxVolt, &TNumberBox::TextEdited, this, [this] { NumberBoxMaxVoltChangeValue(); });

  TimerCheckTrackBar = new QTimer(this);
  TimerCheckTrackBar->setInterval(100);
  connect(TimerCheckTrackBar, &QTimer::timeout, this, [this] { TimerCheckTrackBarTimer(); });
}

void TFormAdjustDrive::UpdateVoltageLabels()
{
  const auto v = static_cast<int>(std::trunc(static_cast<double>(NumberBoxMaxVolt->Value())));
  const QString unit = QStringLiteral(" V");
  LabelMinVolt->setText(QString::asprintf("%i", -v) + unit);
  LabelMin2Volt->setText(FormatOneDecimal(-v * 0.5) + unit);
  LabelMaxVolt->setText(QString::asprintf("%i", v) + unit);
  LabelMax2Volt->setText(FormatOneDecimal(v * 0.5) + unit);
}

void TFormAdjustDrive::NumberBoxMaxVoltChangeValue() { UpdateVoltageLabels(); }

void TFormAdjustDrive::TimerCheckTrackBarTimer()
{
  if (!SliderHeld || !SliderHeld()) {
    TrackBarVolt->setValue(0);
    // Ends a drag in progress.
    TrackBarVolt->setEnabled(false);
    TrackBarVolt->setEnabled(!Model.IsStopped());
  }
  if (Model.IsStopped()) {
    ShowStopped();
    return;
  }
  const int position = TrackBarVolt->value();
  if (!Model.Send(position, static_cast<double>(NumberBoxMaxVolt->Value())))
    ShowStopped();
}

void TFormAdjustDrive::ShowStopped()
{
  TimerCheckTrackBar->stop();
  TrackBarVolt->setValue(0);
  TrackBarVolt->setEnabled(false);
  LabelError->setText(QString::fromStdString(Model.GetError()));
  LabelError->setVisible(!Model.GetError().empty());
}

void TFormAdjustDrive::FormClose()
{
  if (Closed)
    return;
  Closed = true;
  TimerCheckTrackBar->stop();
  if (Model.End())
    return;
  // The dialog is going: the program's services outlive it and tell what the drive kept.
  const std::string text = Model.GetError();
  const ISys* sys = &GetSys();
  sys->Queue([sys, text] { sys->ShowMessage(text, eMsgError, eMsgOk); });
}

void TFormAdjustDrive::closeEvent(QCloseEvent* event)
{
  FormClose();
  QDialog::closeEvent(event);
}

void TFormAdjustDrive::done(int result)
{
  FormClose();
  // The close box and Escape end with 1 as "Schließen" does.
  QDialog::done(result == QDialog::Rejected ? 1 : result);
}
