#pragma once
// "Antrieb ausrichten": the user moves the drive by hand with a slider that sets the motor
// voltage while it is held; released, the voltage goes back to 0 V within one timer period.
// The drive work lives in CAdjustDrive; the window only watches the slider.

#include <QDialog>

#include <functional>
#include <memory>

#include "CAdjustDrive.h"

class IVX;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;
class TNumberBox;

class TFormAdjustDrive final : public QDialog
{
  Q_OBJECT

public:
  // Prepares the drive; throws the dictionary's error when that fails (no dialog then).
  TFormAdjustDrive(QWidget* owner, IVX* controller);
  ~TFormAdjustDrive() override;

  void TimerCheckTrackBarTimer();
  void NumberBoxMaxVoltChangeValue();
  void UpdateVoltageLabels();
  void FormClose();

  CAdjustDrive& GetModel() { return Model; }
  // Whether the user holds the slider (left button down over its panel); tests replace it.
  std::function<bool()> SliderHeld;

  QLabel* Label1 = nullptr;
  QWidget* PanelTrackBar = nullptr;
  QSlider* TrackBarVolt = nullptr;
  QLabel* LabelMinVolt = nullptr;
  QLabel* LabelMin2Volt = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* LabelMax2Volt = nullptr;
  QLabel* LabelMaxVolt = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* LabelError = nullptr;
  TNumberBox* NumberBoxMaxVolt = nullptr;
  QPushButton* ButtonFinished = nullptr;
  QTimer* TimerCheckTrackBar = nullptr;

  void done(int result) override;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void BuildForm();
  void ShowStopped();

  CAdjustDrive Model;
  bool Closed = false;
};
