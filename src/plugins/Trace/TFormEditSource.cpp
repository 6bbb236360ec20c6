#include "TFormEditSource.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ISys.h"
#include "SObjEntry.h"
#include "UserTraceSources.h"

TFormEditSource::TFormEditSource(QWidget* owner, SObjEntry* source) : QDialog(owner), Source(source)
{
  setObjectName(QStringLiteral("FormEditSource"));
  setWindowTitle(QStringLiteral("Quelle eingeben"));
  auto* layout = new QVBoxLayout(this);
  auto* general = new QFormLayout;
  ComboBoxSourceType = new QComboBox(this);
  ComboBoxSourceType->addItems({QStringLiteral("Objekt-Verzeichnis"), QStringLiteral("Festwert/Adresse")});
  general->addRow(QStringLiteral("Datenquelle:"), ComboBoxSourceType);
  EditName = new QLineEdit(QString::fromStdString(source->Name), this);
  general->addRow(QStringLiteral("Name:"), EditName);
  ComboBoxDataType = new QComboBox(this);
  for (int code = 2; code <= 7; ++code)
    ComboBoxDataType->addItem(QString::fromStdString(SourceTypeName(code)));
  const int typeItem = ComboBoxDataType->findText(QString::fromStdString(SourceTypeName(source->DataType)));
  ComboBoxDataType->setCurrentIndex(typeItem >= 0 ? typeItem : 0);
  general->addRow(QStringLiteral("Datentyp:"), ComboBoxDataType);
  layout->addLayout(general);

  PanelObject = new QWidget(this);
  auto* object = new QFormLayout(PanelObject);
  object->setContentsMargins(0, 0, 0, 0);
  EditIndex = new QLineEdit(QStringLiteral("%1").arg(static_cast<uint32_t>(source->Index), 4, 16, QLatin1Char('0')).toUpper(), PanelObject);
  EditSubIndex = new QLineEdit(QStringLiteral("%1").arg(static_cast<uint32_t>(source->SubIndex), 2, 16, QLatin1Char('0')).toUpper(), PanelObject);
  object->addRow(QStringLiteral("Index (hex):"), EditIndex);
  object->addRow(QStringLiteral("Sub-Index (hex):"), EditSubIndex);
  layout->addWidget(PanelObject);
  PanelFixVal = new QWidget(this);
  auto* fix = new QFormLayout(PanelFixVal);
  fix->setContentsMargins(0, 0, 0, 0);
  EditFixVal = new QLineEdit(QString::number(source->Index), PanelFixVal);
  fix->addRow(QStringLiteral("Festwert:"), EditFixVal);
  layout->addWidget(PanelFixVal);
  layout->addStretch(1);

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &TFormEditSource::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TFormEditSource::reject);
  layout->addWidget(buttons);

  ComboBoxSourceType->setCurrentIndex((source->Flags & 1) != 0 ? 1 : 0);
  connect(ComboBoxSourceType, qOverload<int>(&QComboBox::activated), this, [this] { ComboBoxSourceTypeSelect(); });
  ComboBoxSourceTypeSelect();
}

void TFormEditSource::ComboBoxSourceTypeSelect()
{
  const bool object = ComboBoxSourceType->currentIndex() == 0;
  PanelObject->setVisible(object);
  PanelFixVal->setVisible(!object);
}

void TFormEditSource::accept()
{
  SSourceEdit edit;
  edit.Name = EditName->text().toStdString();
  edit.FixedValue = ComboBoxSourceType->currentIndex() == 1;
  edit.IndexHex = EditIndex->text().trimmed().toStdString();
  edit.SubIndexHex = EditSubIndex->text().trimmed().toStdString();
  edit.FixVal = EditFixVal->text().trimmed().toStdString();
  edit.TypeName = ComboBoxDataType->currentText().toStdString();
  if (!ApplySourceEdit(edit, *Source)) {
    GetSys().ShowMessage("Ungültige Eingabe!", eMsgError, eMsgOk);
    return;  // stays open, nothing written
  }
  QDialog::accept();
}
