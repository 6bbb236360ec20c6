#pragma once
// One channel's entry in the trace window's curve panel: a check box and the channel's name in
// its curve colour. A click on the name toggles the box as a click on the box would.

#include <QWidget>

class QCheckBox;
class QLabel;

class TFrameCurve : public QWidget
{
  Q_OBJECT

public:
  // Setting the check state here runs no handler of the owner (it connects afterwards).
  TFrameCurve(QWidget* owner, bool checked, const QColor& colour, const QString& caption);

  void LabelCurveClick();

  QWidget* PanelCurve = nullptr;
  QLabel* LabelCurve = nullptr;
  QCheckBox* CheckBoxCurve = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
