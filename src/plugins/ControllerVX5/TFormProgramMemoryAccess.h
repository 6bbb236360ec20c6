#pragma once
// The question for the key that locks or unlocks the program sequences in the drive's memory.
// It only collects the input; the page writes the key. The key is typed blind and never shown.

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormProgramMemoryAccess : public QDialog
{
  Q_OBJECT

public:
  // lock: true asks for the key that locks, false for the one that unlocks.
  TFormProgramMemoryAccess(QWidget* owner, bool lock);

  // The key as an unsigned decimal number; 0 when empty, no number or above 32 bits.
  uint32_t GetKey() const;
  bool IsKeyReset() const { return keyReset; }

  QLabel* Label1;
  QLineEdit* EditKey;
  QCheckBox* CheckBoxResetKey;
  QLabel* LabelInfo;
  QPushButton* ButtonOk;
  QPushButton* ButtonCancel;
  QPushButton* ButtonReset;

private:
  void EditKeyChange();
  void CheckBoxResetKeyClick();
  void ButtonResetClick();

  bool keyReset = false;
};
