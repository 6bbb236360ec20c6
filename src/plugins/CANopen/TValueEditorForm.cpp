#include "TValueEditorForm.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

#include "InputColours.h"
#include "ObjValue.h"
#include "SObjEntry.h"
#include "TObjHandlerWin.h"

namespace {
QString Q(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

TValueEditorForm::TValueEditorForm(QWidget* owner, SObjEntry* entry, IObjDictn* dictn)
  : QDialog(owner), Entry(entry)
{
  setObjectName(QStringLiteral("ValueEditorForm"));
  setWindowTitle(Q(entry->ObjectName));
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  Label1 = new QLabel(Q(entry->Name), this);
  layout->addWidget(Label1);
  auto* valueRow = new QHBoxLayout;
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  LabelUnit = new QLabel(Q(entry->Unit), this);
  const int width = fontMetrics().averageCharWidth() * 20;
  ComboBox1->setMinimumWidth(width);
  Edit1->setMinimumWidth(width);
  valueRow->addWidget(ComboBox1);
  valueRow->addWidget(Edit1);
  valueRow->addWidget(LabelUnit);
  valueRow->addStretch();
  layout->addLayout(valueRow);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ButtonOK = new QPushButton(QStringLiteral("OK"), this);
  ButtonAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  ButtonOK->setDefault(true);
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonAbbrechen);
  layout->addLayout(buttons);
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

  const bool list = !entry->AllowedValues.empty();
  ComboBox1->setVisible(list);
  Edit1->setVisible(!list);
  Binder = std::make_unique<TObjHandlerWin>(dictn, 0);
  if (list) {
    Binder->AddControl(ComboBox1, entry, false);
    // Wide enough for the longest label.
    int widest = 0;
    for (int i = 0; i < ComboBox1->count(); ++i)
      widest = std::max(widest, ComboBox1->fontMetrics().horizontalAdvance(ComboBox1->itemText(i)));
    ComboBox1->setMinimumWidth(std::max(ComboBox1->minimumWidth(), widest + 50));
  } else {
    Binder->AddControl(Edit1, entry, false);
  }
  Binder->UpdateControls(false);
  Binder->SetActive(false);
}

TValueEditorForm::~TValueEditorForm() = default;

void TValueEditorForm::showEvent(QShowEvent* event)
{
  QDialog::showEvent(event);
  if (Edit1->isVisible()) {
    Edit1->setFocus();
    Edit1->selectAll();
  }
}

bool TValueEditorForm::TakeInput()
{
  if (Edit1->isVisible()) {
    if (SetNewValueFromText(*Entry, Edit1->text().toStdString()))
      return true;
    // The drive's value goes back into the box, marked when even that is not acceptable.
    const QString shown = Q(ShownValueText(*Entry));
    {
      const QSignalBlocker blocker(Edit1);
      Edit1->setText(shown);
    }
    const bool valid = !shown.isEmpty() && IsTextInLimits(*Entry, shown.toStdString());
    SetInputColour(Edit1, valid ? palette().color(QPalette::Base) : kInputInvalidColour);
    return false;
  }
  // A label stands for its value; the value itself is checked like typed text.
  const std::string text = ComboBox1->currentText().toStdString();
  for (const SAllowedValue& item : Entry->AllowedValues)
    if (item.Text == text)
      return SetNewValueFromText(*Entry, std::to_string(item.Value));
  return SetNewValueFromText(*Entry, text);
}

void TValueEditorForm::done(int result)
{
  if (result == QDialog::Accepted && !TakeInput())
    return;
  QDialog::done(result);
}
