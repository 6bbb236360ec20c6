#include "TValueEditorForm.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "InputColours.h"
#include "ObjValue.h"
#include "SObjEntry.h"
#include "TObjHandlerWin.h"

namespace {
QString Q(const std::string& text) { return QString::fromStdString(text); }
// The text colour of error hints.
const QColor kErrorTextColour(250, 82, 82);
}  // namespace

TValueEditorForm::TValueEditorForm(QWidget* owner, SObjEntry* entry, IObjDictn* dictn)
  : QDialog(owner), Entry(entry)
{
  setObjectName(QStringLiteral("ValueEditorForm"));
  setWindowTitle(Q(entry->ObjectName));
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Names and units come from the device description: shown as written, never as markup.
  Label1 = new QLabel(Q(entry->Name), this);
  Label1->setTextFormat(Qt::PlainText);
  layout->addWidget(Label1);
  auto* valueRow = new QHBoxLayout;
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  LabelUnit = new QLabel(Q(entry->Unit), this);
  LabelUnit->setTextFormat(Qt::PlainText);
  const int width = fontMetrics().averageCharWidth() * 20;
  ComboBox1->setMinimumWidth(width);
  Edit1->setMinimumWidth(width);
  valueRow->addWidget(ComboBox1);
  valueRow->addWidget(Edit1);
  valueRow->addWidget(LabelUnit);
  valueRow->addStretch();
  layout->addLayout(valueRow);
  // Why the input is refused, under the field while it is typed; its line is kept free while
  // the input is acceptable, so the dialog does not jump.
  LabelError = new QLabel(this);
  LabelError->setTextFormat(Qt::PlainText);
  LabelError->setObjectName(QStringLiteral("LabelError"));
  QPalette errorPalette = LabelError->palette();
  errorPalette.setColor(QPalette::WindowText, kErrorTextColour);
  LabelError->setPalette(errorPalette);
  LabelError->setMinimumHeight(LabelError->fontMetrics().height());
  layout->addWidget(LabelError);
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
  // The reason follows the typing in the line under the field, which says it instead of a tip.
  ShowRefusalsInline(Edit1);
  ShowRefusalsInline(ComboBox1);
  const auto recheck = [this] { ShowRefusal(Q(GetRefusalText(*Entry, InputText()))); };
  connect(Edit1, &QLineEdit::textEdited, this, recheck);
  connect(ComboBox1, &QComboBox::editTextChanged, this, recheck);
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

std::string TValueEditorForm::InputText() const
{
  if (!Edit1->isHidden())
    return Edit1->text().toStdString();
  // A label stands for its value; the value itself is checked like typed text.
  const std::string text = ComboBox1->currentText().toStdString();
  for (const SAllowedValue& item : Entry->AllowedValues)
    if (item.Text == text)
      return std::to_string(item.Value);
  return text;
}

QWidget* TValueEditorForm::InputField() const
{
  return Edit1->isHidden() ? static_cast<QWidget*>(ComboBox1) : Edit1;
}

bool TValueEditorForm::TakeInput()
{
  // A refused text stays as typed, marked and explained: turning it into the drive's value
  // (or 0) would let the next OK write a value the user never chose.
  const std::string text = InputText();
  if (SetNewValueFromText(*Entry, text))
    return true;
  ShowRefusal(Q(GetRefusalText(*Entry, text)));
  // Back to the field, ready to type over.
  InputField()->setFocus();
  if (!Edit1->isHidden())
    Edit1->selectAll();
  return false;
}

void TValueEditorForm::ShowRefusal(const QString& reason)
{
  QWidget* field = InputField();
  LabelError->setText(reason);
  SetInputColour(field, reason.isEmpty() ? QColor() : kInputInvalidColour);
  ShowRefusalTip(field, reason, Q(GetRangeHint(*Entry)));
}

void TValueEditorForm::done(int result)
{
  if (result == QDialog::Accepted && !TakeInput())
    return;
  QDialog::done(result);
}
