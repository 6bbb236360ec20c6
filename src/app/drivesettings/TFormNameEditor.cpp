#include "TFormNameEditor.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "HandlerGuard.h"
#include "HlpVcl.h"
#include "ProjectStore.h"
#include "StringTable.h"

namespace {

constexpr int kTextCancel = 13253;

}  // namespace

TFormNameEditor::TFormNameEditor(QWidget* owner, const std::string& caption, const std::string& label,
                                 const std::string& name, TValidator validator)
  : QDialog(owner), Validator(std::move(validator))
{
  setObjectName("FormNameEditor");
  setWindowTitle(QString::fromStdString(caption));

  auto* main = new QVBoxLayout(this);
  main->setSpacing(5);
  LabelName = new QLabel(QString::fromStdString(label), this);
  EditName = new QLineEdit(this);
  EditName->setObjectName("EditName");
  LabelName->setBuddy(EditName);
  LabelError = new QLabel(this);
  LabelError->setObjectName("LabelError");
  LabelError->setWordWrap(true);
  LabelError->setTextFormat(Qt::PlainText);  // quotes the typed name
  LabelError->setStyleSheet(QStringLiteral("color: rgb(240, 55, 9);"));
  LabelError->hide();
  main->addWidget(LabelName);
  main->addWidget(EditName);
  main->addWidget(LabelError);
  main->addStretch(1);

  auto* footer = new QHBoxLayout();
  footer->setSpacing(8);
  footer->addStretch(1);
  ButtonOk = new QPushButton(QStringLiteral("OK"), this);
  ButtonOk->setObjectName("ButtonOk");
  ButtonCancel = new QPushButton(QString::fromStdString(platform::LoadString(kTextCancel)), this);
  ButtonCancel->setObjectName("ButtonCancel");
  // Only OK takes Enter, and only while it is enabled; a focused Cancel does not become default.
  ButtonCancel->setAutoDefault(false);
  ButtonOk->setAutoDefault(false);
  ButtonOk->setDefault(true);
  footer->addWidget(ButtonOk);
  footer->addWidget(ButtonCancel);
  main->addLayout(footer);

  // Room for the caption in the title bar (with the program's name the platform adds) and for
  // the longer error texts on one or two lines.
  const QFontMetrics metrics = fontMetrics();
  QFont titleFont = font();
  titleFont.setBold(true);
  const QString title = windowTitle() + QStringLiteral(" \u2014 ") + QGuiApplication::applicationDisplayName();
  setMinimumWidth(std::max(metrics.averageCharWidth() * 48,
                           QFontMetrics(titleFont).horizontalAdvance(title) + metrics.lineSpacing() * 6));

  connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(EditName, &QLineEdit::textChanged, this, [this] { EditNameChange(); });

  // The check runs for the initial name too, before the dialog is shown.
  const QString initial = QString::fromStdString(name);
  if (initial.isEmpty())
    EditNameChange();
  else
    EditName->setText(initial);
  EditName->selectAll();
}

void TFormNameEditor::EditNameChange()
{
  RunGuarded([this] {
    Name = EditName->text().toStdString();
    const std::string error = Validator(Name);
    LabelError->setText(QString::fromStdString(error));
    LabelError->setVisible(!error.empty());
    ButtonOk->setEnabled(error.empty());
    // A message on two lines makes the dialog taller instead of being cut off.
    FitWindowHeight(this);
  });
}

bool TFormNameEditor::Execute(QWidget* owner, const std::string& caption, const std::string& label,
                              std::string& name, TValidator validator)
{
  TFormNameEditor dialog(owner, caption, label, name, std::move(validator));
  if (dialog.exec() != QDialog::Accepted)
    return false;
  name = dialog.GetName();
  return true;
}

void InstallProjectNameDialog()
{
  SetProjectNameDialog([](const std::string& caption, const std::string& label, std::string& name,
                          const TProjectNameValidator& validator) {
    return TFormNameEditor::Execute(QApplication::activeWindow(), caption, label, name,
                                    [validator](std::string& typed) { return validator(typed); });
  });
}
