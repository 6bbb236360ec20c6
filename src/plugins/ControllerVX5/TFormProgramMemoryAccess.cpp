/*
 * Builds a key dialog in one of two shapes and turns the typed text into a 32-bit number. Each
 * edit of the key sets the OK button anew, so OK accepts only a key that GetKey reads as non-zero.
 * The reset button is a second way to acceptance, without a key. After acceptance a caller
 * therefore needs both results: IsKeyReset with a key of 0 comes from the button, with another key
 * from the check box.
 */
#include "TFormProgramMemoryAccess.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>
#include <string>

#include "HlpVcl.h"
#include "ISys.h"

namespace {

constexpr int kTextLockCaption = 2201;
constexpr int kTextLockInfo = 2202;
constexpr int kTextUnlockCaption = 2203;
constexpr int kTextUnlockInfo = 2204;
constexpr int kTextResetQuestion = 2205;

QString Text(int id)
{
  return QString::fromStdString(GetSys().LoadText(id));
}

}  // namespace

TFormProgramMemoryAccess::TFormProgramMemoryAccess(QWidget* owner, bool lock) : QDialog(owner)
{
  setObjectName("FormProgramMemoryAccess");
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(12, 6, 12, 0);
  main->setSpacing(12);

  auto* keyRow = new QVBoxLayout;
  keyRow->setSpacing(5);
  Label1 = new QLabel("Schlüssel");
  EditKey = new QLineEdit;
  EditKey->setObjectName("EditKey");
  // The key opens the drive's programs: typed blind, never on view.
  EditKey->setEchoMode(QLineEdit::Password);
  EditKey->setMinimumWidth(200);
  Label1->setBuddy(EditKey);
  InstallKeyFilter(EditKey, eKeyFilter::UnsignedInt);
  keyRow->addWidget(Label1);
  keyRow->addWidget(EditKey);
  main->addLayout(keyRow);

  CheckBoxResetKey = new QCheckBox("Dauerhaft entsperren");
  CheckBoxResetKey->setObjectName("CheckBoxResetKey");
  main->addWidget(CheckBoxResetKey);
  LabelInfo = new QLabel;
  LabelInfo->setObjectName("LabelInfo");
  LabelInfo->setWordWrap(true);
  main->addWidget(LabelInfo);
  main->addStretch(1);

  auto* footer = new QHBoxLayout;
  footer->setContentsMargins(0, 8, 0, 8);
  footer->setSpacing(8);
  ButtonReset = new QPushButton("Schlüssel zurücksetzen");
  ButtonReset->setObjectName("ButtonReset");
  // Push buttons in a dialog are auto-default, so with the focus this one would take the Enter key
  // from OK.
  ButtonReset->setAutoDefault(false);
  ButtonOk = new QPushButton("OK");
  ButtonOk->setObjectName("ButtonOk");
  ButtonOk->setDefault(true);
  // The field starts empty and textChanged has not fired yet, so the disabled state must be set by
  // hand.
  ButtonOk->setEnabled(false);
  ButtonCancel = new QPushButton("Abbrechen");
  ButtonCancel->setObjectName("ButtonCancel");
  ButtonCancel->setAutoDefault(false);
  footer->addWidget(ButtonReset);
  footer->addStretch(1);
  footer->addWidget(ButtonOk);
  footer->addWidget(ButtonCancel);
  main->addLayout(footer);

  connect(EditKey, &QLineEdit::textChanged, this, &TFormProgramMemoryAccess::EditKeyChange);
  connect(CheckBoxResetKey, &QCheckBox::toggled, this, &TFormProgramMemoryAccess::CheckBoxResetKeyClick);
  connect(ButtonReset, &QPushButton::clicked, this, &TFormProgramMemoryAccess::ButtonResetClick);
  connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

  // When locking, both controls that can set keyReset are hidden, so it stays false and the info
  // text shows from the start. When unlocking, the text belongs to the check box and appears once
  // that is ticked.
  if (lock) {
    setWindowTitle(Text(kTextLockCaption));
    LabelInfo->setText(Text(kTextLockInfo));
    ButtonReset->hide();
    CheckBoxResetKey->hide();
  } else {
    setWindowTitle(Text(kTextUnlockCaption));
    LabelInfo->setText(Text(kTextUnlockInfo));
    LabelInfo->hide();
  }
  EditKey->setFocus();
}

uint32_t TFormProgramMemoryAccess::GetKey() const
{
  const std::string text = EditKey->text().toStdString();
  uint32_t key = 0;
  // from_chars reports overflow but stops quietly at the first foreign character, hence the check
  // of end: "12a" and 4294967296 both give 0, while 4294967295 passes.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), key);
  if (error != std::errc() || end != text.data() + text.size())
    return 0;
  return key;
}

void TFormProgramMemoryAccess::EditKeyChange()
{
  // A typed 0 or 000 is refused as well, since 0 is what GetKey returns for no valid key.
  ButtonOk->setEnabled(!EditKey->text().isEmpty() && GetKey() != 0);
}

void TFormProgramMemoryAccess::CheckBoxResetKeyClick()
{
  LabelInfo->setVisible(CheckBoxResetKey->isChecked());
  // Follows the box both ways, so unticking it withdraws the request.
  keyReset = CheckBoxResetKey->isChecked();
}

void TFormProgramMemoryAccess::ButtonResetClick()
{
  if (!GetSys().ShowMessage(GetSys().LoadText(kTextResetQuestion), eMsgConfirmation, eMsgYesNo))
    return;
  // Clearing fires textChanged and so disables OK, but accept() below does not go through that
  // button.
  EditKey->clear();
  keyReset = true;
  accept();
}
