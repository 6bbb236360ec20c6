#pragma once
// The modal dialog "Quelle eingeben": one user trace source, an object of the dictionary or a
// fixed value or address, with its name and data type. Writes the record only on a valid OK.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QWidget;
struct SObjEntry;

class TFormEditSource : public QDialog
{
  Q_OBJECT

public:
  // The record is borrowed and changed in place on OK.
  TFormEditSource(QWidget* owner, SObjEntry* source);

  QLineEdit* EditName = nullptr;
  QLineEdit* EditIndex = nullptr;
  QLineEdit* EditSubIndex = nullptr;
  QLineEdit* EditFixVal = nullptr;
  QComboBox* ComboBoxSourceType = nullptr;
  QComboBox* ComboBoxDataType = nullptr;

  void accept() override;

private:
  void ComboBoxSourceTypeSelect();

  QWidget* PanelObject = nullptr;
  QWidget* PanelFixVal = nullptr;
  SObjEntry* Source;
};
