#include "TFormEmuEditor.h"

#include "CTableController.h"
#include "EmuEditor.h"
#include "EmuEditorImages.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFormEmuEditor::TFormEmuEditor(QWidget* parent, CEmuData* result, const QIcon* images, int32_t imageCount)
    : QDialog(parent),
      ControlListDevices(new QListWidget(this)),
      ButtonOk(new QPushButton(QStringLiteral("OK"), this)),
      ButtonCancel(new QPushButton(QStringLiteral("Abbrechen"), this)),
      Result(result)
{
    setObjectName("FormEmuEditor");
    setWindowTitle(QStringLiteral("Virtuelles Gerät hinzufügen"));

    LoadDeviceTypes(Devices);
    AssignImageIndexes(Devices, TTableControllerCsv());

    // Sizes in units of the font's line height: a 56 px item, a 46 x 48 picture
    // and a 459 x 361 client area, laid out for a font with a 20 px line.
    const int line = fontMetrics().height();
    ControlListDevices->setObjectName("ControlListDevices");
    ControlListDevices->setSelectionMode(QAbstractItemView::SingleSelection);
    ControlListDevices->setIconSize(QSize(line * 46 / 20, line * 48 / 20));
    ControlListDevices->setUniformItemSizes(true);
    for (const CEmuData& type : Devices) {
        auto* item = new QListWidgetItem(QString::fromStdString(type.DeviceName), ControlListDevices);
        item->setSizeHint(QSize(0, line * 56 / 20));
        if (images != nullptr && type.ImageIndex >= 0 && type.ImageIndex < imageCount)
            item->setIcon(images[type.ImageIndex]);
    }
    connect(ControlListDevices, &QListWidget::itemSelectionChanged, this,
            &TFormEmuEditor::ControlListDevicesAfterDrawItems);

    ButtonOk->setObjectName("ButtonOk");
    ButtonCancel->setObjectName("ButtonCancel");
    ButtonOk->setDefault(true);
    ButtonOk->setAutoDefault(true);
    ButtonCancel->setAutoDefault(false);
    const QSize buttonSize(line * 100 / 20, line * 32 / 20);
    ButtonOk->setMinimumSize(buttonSize);
    ButtonCancel->setMinimumSize(buttonSize);
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName("Panel1");
    buttons->addStretch(1);
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(ControlListDevices, 1);
    main->addLayout(buttons);

    setTabOrder(ControlListDevices, ButtonOk);
    setTabOrder(ButtonOk, ButtonCancel);
    resize(line * 459 / 20, line * 361 / 20);
    ControlListDevicesAfterDrawItems();
}

TFormEmuEditor::~TFormEmuEditor() = default;

void TFormEmuEditor::ControlListDevicesAfterDrawItems()
{
    ButtonOk->setEnabled(!ControlListDevices->selectedItems().isEmpty());
}

void TFormEmuEditor::done(int code)
{
    if (code == QDialog::Accepted) {
        const QList<QListWidgetItem*> selected = ControlListDevices->selectedItems();
        const int row = selected.isEmpty() ? -1 : ControlListDevices->row(selected.front());
        if (!TakeDeviceType(Devices, row, *Result))
            code = QDialog::Rejected;
    }
    QDialog::done(code);
}
