/*
 * Edits one product as a name, a type and a table of parameter values, and hands the built product
 * to OnProductSelected after a short delay. Name and value changes share one timer: their handlers
 * check what is on the page and start it, and its timeout asks the model before CommitProduct
 * runs. The rows live in m_model; the table is refilled from them and read back as texts, with
 * m_rebuilding set while the code itself writes cells. A change of type comes in through the
 * combo's callback and rebuilds the rows. Import, export and delete go straight to the database.
 */
#include "TFrameProductEditor.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "HandlerGuard.h"
#include "HlpVcl.h"
#include "ISys.h"
#include "InputColours.h"
#include "TDriveSystemsDB.h"
#include "WaitCursor.h"

namespace {

// A name changes with each key and gets the longer wait; a value cell reports its text once its
// editor is done, so a short wait will do.
constexpr int kNameQuietMs = 2000;
constexpr int kValueQuietMs = 250;
constexpr int kTextImportFailed = 2546;
constexpr int kTextImportWrongCategory = 2545;
constexpr int kTextImportedUnreadable = 18760;
constexpr int kTextImportedRowUnreadable = 18761;
constexpr int kTextExportFailed = 15309;
constexpr int kTextDeleteFailed = 2547;
constexpr int kTextKeyRefused = 15502;
// The value cell carries its parameter id under this role, and the delegate looks up the pick list
// with it.
constexpr int kParameterRole = Qt::UserRole;
constexpr const char* kFileFilter = "XML-Datei (*.xml);;Alle Dateien (*)";

QString Q(const std::string& text)
{
  return QString::fromStdString(text);
}

// KeyText wants a definition, so one is made up that holds just the row's name and unit.
std::string KeyOf(const SParameterRow& row)
{
  SProductParameter definition;
  definition.Name = row.Name;
  definition.CatalogUnit = row.Unit;
  return CProductEditor::KeyText(definition);
}

// Pick-list rows get a drop-down list, all others an edit that takes digits and one
// decimal separator only.
class CValueDelegate : public QStyledItemDelegate
{
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
  {
    const std::vector<std::string> choices = CProductEditor::PickList(index.data(kParameterRole).toInt());
    if (!choices.empty()) {
      auto* combo = new QComboBox(parent);
      combo->setEditable(false);
      for (const std::string& c : choices)
        combo->addItem(Q(c));
      return combo;
    }
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    // The loaded text marks its gap with %s; the filter gets it as %1, the mark that QString::arg
    // fills.
    InstallKeyFilter(edit, eKeyFilter::Decimal, Q(LoadText(kTextKeyRefused)).replace(QStringLiteral("%s"), QStringLiteral("%1")));
    return edit;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override
  {
    // findText gives -1 for a text that is not in the list, which leaves the combo without a
    // selection instead of on a wrong entry.
    if (auto* combo = qobject_cast<QComboBox*>(editor))
      combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
    else
      QStyledItemDelegate::setEditorData(editor, index);
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
  {
    if (auto* combo = qobject_cast<QComboBox*>(editor))
      model->setData(index, combo->currentText(), Qt::EditRole);
    else
      QStyledItemDelegate::setModelData(editor, model, index);
  }
};

}  // namespace

TFrameProductEditor::TFrameProductEditor(QWidget* owner, const SProductCategory& category, TDriveSystemsDB* database)
  : QWidget(owner), StackPanelProductEditMain(new QWidget(this)), StackPanelProductEditName(new QWidget(StackPanelProductEditMain)),
    Label2(new QLabel(QStringLiteral("Bezeichnung"), StackPanelProductEditName)),
    EditProductName(new QLineEdit(StackPanelProductEditName)), StackPanelProductType(new QWidget(StackPanelProductEditMain)),
    Label3(new QLabel(QStringLiteral("Typ"), StackPanelProductType)), ComboBoxProductType(new QComboBox(StackPanelProductType)),
    TimerSetProduct(new QTimer(this)), PopupMenu1(new QMenu(this)),
    ActionImport(new QAction(style()->standardIcon(QStyle::SP_DialogOpenButton), QStringLiteral("Importieren"), this)),
    ActionExport(new QAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Exportieren"), this)),
    ActionDelete(new QAction(style()->standardIcon(QStyle::SP_TrashIcon), QStringLiteral("Löschen"), this)),
    ActionNew(new QAction(style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("Neu"), this)),
    ValueListEditor1(new QTableWidget(StackPanelProductEditMain)), LabelMissing(new QLabel(StackPanelProductEditMain)),
    m_database(database)
{
  setObjectName("FrameProductEditor");
  EditProductName->setObjectName("EditProductName");
  ComboBoxProductType->setObjectName("ComboBoxProductType");
  ValueListEditor1->setObjectName("ValueListEditor1");
  StackPanelProductType->setObjectName("StackPanelProductType");
  StackPanelProductEditName->setObjectName("StackPanelProductEditName");

  auto* frameLayout = new QVBoxLayout(this);
  frameLayout->setContentsMargins(0, 0, 0, 0);
  frameLayout->addWidget(StackPanelProductEditMain);
  frameLayout->addStretch();
  auto* main = new QVBoxLayout(StackPanelProductEditMain);
  main->setContentsMargins(0, 0, 0, 12);
  main->setSpacing(12);
  for (auto [panel, label, control] : {std::tuple<QWidget*, QLabel*, QWidget*>{StackPanelProductEditName, Label2, EditProductName},
                                       {StackPanelProductType, Label3, ComboBoxProductType}}) {
    auto* l = new QVBoxLayout(panel);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(5);
    l->addWidget(label);
    l->addWidget(control);
    control->setFixedWidth(ScaleToDpi(200));
    label->setBuddy(control);
    main->addWidget(panel, 0, Qt::AlignLeft);
  }
  main->addWidget(ValueListEditor1, 0, Qt::AlignLeft);
  // A product begun but not complete is not taken over: the page says so, and what is missing.
  LabelMissing->setObjectName("LabelMissing");
  LabelMissing->setWordWrap(true);
  LabelMissing->hide();
  main->addWidget(LabelMissing);

  ValueListEditor1->setColumnCount(2);
  ValueListEditor1->setHorizontalHeaderLabels({QStringLiteral("Parameter"), QStringLiteral("Wert")});
  ValueListEditor1->verticalHeader()->hide();
  ValueListEditor1->verticalHeader()->setDefaultSectionSize(ScaleToDpi(24));
  ValueListEditor1->horizontalHeader()->setStretchLastSection(true);
  ValueListEditor1->setSelectionMode(QAbstractItemView::SingleSelection);
  ValueListEditor1->setEditTriggers(QAbstractItemView::AllEditTriggers);
  // Tab leaves the table for the next control instead of walking through its cells.
  ValueListEditor1->setTabKeyNavigation(false);
  // No scroll bars are needed because UpdateSize makes the table as tall as its rows.
  ValueListEditor1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ValueListEditor1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ValueListEditor1->setItemDelegateForColumn(1, new CValueDelegate(ValueListEditor1));
  ValueListEditor1->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scroll area reports this point in viewport coordinates, so the viewport has to map it, not
  // the table.
  connect(ValueListEditor1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(ValueListEditor1->viewport()->mapToGlobal(at)); });
  // The signal comes for cells written by the code as well as for edits. Without the m_rebuilding
  // check the handler would run on a half-filled table, and again from within itself when it
  // restores a refused text.
  connect(ValueListEditor1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (!m_rebuilding && item->column() == 1)
      RunGuarded([this] { ValueListEditor1StringsChange(); });
  });

  PopupMenu1->addAction(ActionNew);
  PopupMenu1->addAction(ActionImport);
  PopupMenu1->addAction(ActionExport);
  PopupMenu1->addAction(ActionDelete);
  ActionImport->setToolTip(QStringLiteral("Vorhandene Datei öffnen"));
  ActionExport->setToolTip(QStringLiteral("Aktive Datei unter einem neuen Namen speichern"));
  connect(ActionNew, &QAction::triggered, this, [this] { RunGuarded([this] { ActionNewExecute(); }); });
  connect(ActionDelete, &QAction::triggered, this, [this] { RunGuarded([this] { ActionDeleteExecute(); }); });
  connect(ActionImport, &QAction::triggered, this, [this] { RunGuarded([this] { ActionImportExecute(); }); });
  connect(ActionExport, &QAction::triggered, this, [this] { RunGuarded([this] { ActionExportExecute(); }); });

  TimerSetProduct->setSingleShot(true);
  connect(TimerSetProduct, &QTimer::timeout, this, [this] { RunGuarded([this] { TimerSetProductTimer(); }); });
  // textChanged also reports texts set by the code, such as clear(); where the handler must not
  // run, the name is set through SetEditTextSilent.
  connect(EditProductName, &QLineEdit::textChanged, this, [this] { RunGuarded([this] { EditProductNameChange(); }); });

  // The model is made before the type combo, whose text callback asks it. Selecting the first type
  // comes after both, because ProductTypeChanged fills the table through the model.
  m_model = std::make_unique<CProductEditor>(database, category);
  m_typeCombo = std::make_unique<TComboVector<SProductType>>(
    ComboBoxProductType, [this](const SProductType& type) { ProductTypeChanged(type); },
    [this](const SProductType& type) { return m_model->GetTypeText(type); });
  m_typeCombo->SetItems(category.Types);
  // With one type or none there is nothing to choose. ShowProductValues and ActionImportAccept
  // later read this flag with isHidden, which holds even before the page is on screen, where
  // isVisible would be false for every panel.
  StackPanelProductType->setHidden(category.Types.size() <= 1);
  m_typeCombo->SelectFirstAndNotify();

  // These stay out of the menu until edit mode: import appears with SetEditMode(true), export and
  // delete once a product has been shown or committed in that mode.
  ActionImport->setVisible(false);
  ActionExport->setVisible(false);
  ActionDelete->setVisible(false);
}

TFrameProductEditor::~TFrameProductEditor()
{
  // Cleared before the members and child widgets go, so that a type change or commit during
  // teardown no longer reaches the host.
  OnProductSelected = nullptr;
  OnTypeChanged = nullptr;
}

void TFrameProductEditor::SetEditMode(bool on)
{
  m_model->SetEditMode(on);
  if (on)
    ActionImport->setVisible(true);
}

// True while a change waits out its delay. False does not mean that all is stored: a refused name
// or an empty value stops the timer too.
bool TFrameProductEditor::IsCommitPending() const
{
  return TimerSetProduct->isActive();
}

std::string TFrameProductEditor::Name() const
{
  return EditProductName->text().toStdString();
}

// Gives one text per table row, in row order and with an empty string for a missing cell, so that
// an index here is also an index into the model's rows.
std::vector<std::string> TFrameProductEditor::ValueTexts() const
{
  std::vector<std::string> texts;
  for (int r = 0; r < ValueListEditor1->rowCount(); ++r) {
    const QTableWidgetItem* item = ValueListEditor1->item(r, 1);
    texts.push_back(item ? item->text().toStdString() : std::string());
  }
  return texts;
}

void TFrameProductEditor::ShowError(const std::string& text) const
{
  GetSys().ShowMessage(text, eMsgError, eMsgOk);
}

void TFrameProductEditor::ProductTypeChanged(const SProductType& type)
{
  QWidget* parent = parentWidget();
  // Painting is paused on the parent while rows and sizes change, which hides the steps in
  // between. A parent that is already paused stays so: updates are turned on again just where this
  // method turned them off.
  const bool drawing = parent && parent->updatesEnabled();
  if (drawing)
    parent->setUpdatesEnabled(false);
  m_model->ShowType(type);
  ShowRows();
  if (OnTypeChanged)
    OnTypeChanged(static_cast<products::eProductCategory>(type.Id));
  UpdateSize();
  if (drawing)
    parent->setUpdatesEnabled(true);
}

void TFrameProductEditor::ShowRows()
{
  const std::vector<SParameterRow>& rows = m_model->GetRows();
  // Covers the whole refill, so the change handler runs once at the end, over a complete table.
  m_rebuilding = true;
  ValueListEditor1->clearContents();
  ValueListEditor1->setRowCount(static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    auto* key = new QTableWidgetItem(Q(KeyOf(rows[i])));
    // Enabled but not editable: the table's edit triggers would otherwise open an editor on the
    // key column as well.
    key->setFlags(Qt::ItemIsEnabled);
    auto* value = new QTableWidgetItem(Q(rows[i].ValueText));
    value->setData(kParameterRole, rows[i].ParameterId);
    ValueListEditor1->setItem(static_cast<int>(i), 0, key);
    ValueListEditor1->setItem(static_cast<int>(i), 1, value);
  }
  m_rebuilding = false;
  // A rebuilt list is a change of the list as well: it cancels a pending commit of the name.
  ValueListEditor1StringsChange();
}

void TFrameProductEditor::ShowProduct(const CProduct& product)
{
  // Set silently, because EditProductNameChange would start the commit delay for a product that
  // has merely been loaded.
  SetEditTextSilent(EditProductName, Q(product.Entry.Name));
  if (m_model->GetEditMode()) {
    m_model->TakeProductName(product.Entry.Name);
    ActionExport->setVisible(true);
    ActionDelete->setVisible(true);
  }
  ShowProductValues(product);
}

// Takes over the values without the identity: the name is emptied and the current id dropped. With
// no name, no commit starts until one is typed.
void TFrameProductEditor::ShowValuesOf(const CProduct& product)
{
  EditProductName->clear();
  m_model->ClearCurrentId();
  ShowProductValues(product);
}

void TFrameProductEditor::ShowProductValues(const CProduct& product)
{
  // Where types can be chosen, the product's subcategory picks one. Selecting it rebuilds the rows
  // for that type through ProductTypeChanged, and the product's values are put in afterwards.
  if (!StackPanelProductType->isHidden()) {
    for (const SProductType& type : m_typeCombo->GetItems())
      if (type.Id == product.Row.SubCategory) {
        m_typeCombo->SelectAndNotify(type);
        m_model->SetCurrentType(type);
        break;
      }
    // A subcategory that matches no type leaves the current type in place; an Id of 0 is taken as
    // no type at all, and the values are then not shown.
    if (m_model->GetCurrentType().Id == 0)
      return;
  }
  m_model->ShowProductValues(product);
  ShowRows();
  UpdateSize();
}

std::string TFrameProductEditor::GetSelectedTypeText() const
{
  SProductType type;
  return m_typeCombo->GetSelected(type) ? m_model->GetTypeText(type) : std::string();
}

void TFrameProductEditor::ShowState()
{
  const std::string missing = m_model->MissingText(Name(), ValueTexts());
  LabelMissing->setText(Q(missing));
  LabelMissing->setVisible(!missing.empty());
  // m_incomplete still holds the previous state, so the host is told when it flips and not at each
  // key. If one missing entry gives way to another, the label changes but the callback stays
  // quiet.
  if (m_incomplete == !missing.empty())
    return;
  m_incomplete = !missing.empty();
  // The call goes through a copy, so a host that replaces OnIncompleteChanged inside it does not
  // destroy the function that is running.
  if (auto callback = OnIncompleteChanged)
    callback();
}

void TFrameProductEditor::EditProductNameChange()
{
  // Setting what the timer already has must not restart a running delay.
  if (TimerSetProduct->interval() != kNameQuietMs)
    TimerSetProduct->setInterval(kNameQuietMs);
  // A name that cannot name the product is refused where it is typed.
  const QString refusal = Q(CProductEditor::NameRefusal(Name()));
  SetInputColour(EditProductName, refusal.isEmpty() ? QColor() : kInputInvalidColour);
  ShowRefusalTip(EditProductName, refusal, QString());
  ShowState();
  // A delay runs only for an accepted, non-empty name with no empty value; anything less cancels
  // it. A name delay already running is left alone, so it counts from the first change: keys at 0,
  // 500 and 1500 ms lead to one check at 2000 ms.
  const bool enabled = refusal.isEmpty() && !Name().empty() && !CProductEditor::HasEmptyValue(ValueTexts());
  if (!enabled)
    TimerSetProduct->stop();
  else if (!TimerSetProduct->isActive())
    TimerSetProduct->start();
}

void TFrameProductEditor::ValueListEditor1StringsChange()
{
  TimerSetProduct->stop();
  int refused = -1;
  std::string message;
  // refused comes back as the row whose text was not accepted, or negative when there is none; the
  // loop below ends on that.
  bool changed = m_model->ReadValues(ValueTexts(), refused, message);
  if (refused >= 0) {
    // A refused text goes back to the row's last value, so that what is shown is what is kept.
    const std::string first = message;
    // Each pass restores one row and reads the table again. Two refused rows thus take three reads
    // in all, and the user sees one message, the first.
    while (refused >= 0) {
      m_rebuilding = true;
      ValueListEditor1->item(refused, 1)->setText(Q(m_model->GetRows()[static_cast<size_t>(refused)].ValueText));
      m_rebuilding = false;
      // ReadValues must stand to the left of the ||: behind a changed that is already true it
      // would be skipped, refused would keep its row and the loop would not end.
      changed = m_model->ReadValues(ValueTexts(), refused, message) || changed;
    }
    ShowError(first);
  }
  ShowState();
  if (changed && !Name().empty()) {
    // Unlike typing in the name, each value change starts its 250 ms anew, since the timer was
    // stopped on entry.
    TimerSetProduct->setInterval(kValueQuietMs);
    TimerSetProduct->start();
  }
}

void TFrameProductEditor::TimerSetProductTimer()
{
  TimerSetProduct->stop();
  std::string message;
  // The page may have changed since the timer was started, so name and values are read afresh
  // here. A taken name and an invalid value bring up a message; an invalid name and an unready
  // page wait quietly for the next edit.
  switch (m_model->CheckCommit(Name(), ValueTexts(), message)) {
  case CProductEditor::eCommit::Commit:
    CommitProduct();
    break;
  case CProductEditor::eCommit::NameTaken:
  case CProductEditor::eCommit::InvalidValue:
    ShowError(message);
    break;
  case CProductEditor::eCommit::InvalidName:  // its field says why
  case CProductEditor::eCommit::NotReady:
    break;
  }
}

void TFrameProductEditor::CommitProduct()
{
  if (!OnProductSelected)
    return;
  // Kept before the host is called, so that AfterCommit gets the name that was handed over even if
  // the field has changed meanwhile.
  const std::string name = Name();
  const CProduct product = m_model->BuildProduct(name, GetSelectedTypeText());
  // The host may pump events while it stores the product; this frame may be gone afterwards.
  const auto callback = OnProductSelected;
  // The copied callback stays valid even if the frame is deleted within the call. The pointer
  // turns null in that case, and no member may be touched after it.
  const QPointer<TFrameProductEditor> alive(this);
  callback(product);
  if (!alive || !m_model->GetEditMode())
    return;
  m_model->AfterCommit(name);
  ActionExport->setVisible(true);
  ActionDelete->setVisible(true);
}

void TFrameProductEditor::ActionNewExecute()
{
  // Clearing raises textChanged, whose handler finds no name and stops a pending commit. The
  // rebuild for the first type then starts none either, as the name is still empty.
  EditProductName->clear();
  m_model->ClearCurrentId();
  m_typeCombo->SelectFirstAndNotify();
}

void TFrameProductEditor::ActionDeleteExecute()
{
  // The delete asks nothing: it takes the user product shown, never the one a name typed over
  // it (refused by the commit as another's) or typed after "Neu" would name.
  std::string name = Name();
  products::SProduct shown;
  const int id = m_model->GetCurrentId();
  // User products go by negative ids here. An id of zero or above skips the delete and ends in the
  // failure text, with the typed name in it.
  if (id < 0 && m_database->GetProduct(id, shown)) {
    name = shown.Name;
    if (m_database->DeleteUserProduct(name)) {
      // The page is emptied at once: left standing, the deleted product could be handed to the
      // host again by the next edit.
      ActionNewExecute();
      return;
    }
  }
  std::string text = LoadText(kTextDeleteFailed);
  if (const size_t at = text.find("%s"); at != std::string::npos)
    text.replace(at, 2, name);
  ShowError(text);
}

void TFrameProductEditor::ActionImportExecute()
{
  const QString file = QFileDialog::getOpenFileName(this, ActionImport->text(), QString(), QString::fromUtf8(kFileFilter));
  if (!file.isEmpty())
    ActionImportAccept(file);
}

void TFrameProductEditor::ActionImportAccept(const QString& fileName)
{
  // A result below 1 means failure. A success gives a positive id, and the product is then read
  // under its negative: an import that returns 7 is looked up as -7.
  const int id = m_database->ImportUserProduct(fileName.toStdString());
  if (id < 1) {
    ShowError(LoadText(kTextImportFailed));
    return;
  }
  // From here on the product is in the database, so a failure to read it gets a text of its own
  // that carries the reason, not the one for a failed import.
  const auto unreadable = [this](const std::string& reason) {
    std::string text = LoadText(kTextImportedUnreadable);
    if (const size_t at = text.find("%s"); at != std::string::npos)
      text.replace(at, 2, reason);
    ShowError(text);
  };
  products::SProduct row;
  if (!m_database->GetProduct(-id, row)) {
    unreadable(LoadText(kTextImportedRowUnreadable));
    return;
  }
  // Starts from the first type as a known state; the loop then moves to the product's own type if
  // this page offers it.
  m_typeCombo->SelectFirstAndNotify();
  int found = 0;
  bool hasType = false;
  for (const SProductType& type : m_typeCombo->GetItems())
    if (type.Id == row.SubCategory) {
      m_typeCombo->SelectAndNotify(type);
      found = type.Id;
      hasType = true;
      break;
    }
  const bool typeChoice = !StackPanelProductType->isHidden();
  // With a type choice, one of the types must match. Without one, found must equal the
  // subcategory: 12 on a page that offers just 11 leaves found at 0 and is refused, while a
  // subcategory of 0 passes.
  const bool accepted = typeChoice ? hasType : found == row.SubCategory;
  if (!accepted) {
    // An import this page cannot show is taken out again, so that it does not stay behind in the
    // database.
    m_database->DeleteUserProduct(row.Name);
    ShowError(LoadText(kTextImportWrongCategory));
    return;
  }
  // Shown without its values, the product would be stored so by the user's next save.
  std::vector<SProductValue> values;
  if (std::string reason; !m_database->ReadProductData(-id, values, reason)) {
    unreadable(reason.empty() ? LoadText(kTextImportedRowUnreadable) : reason);
    return;
  }
  SProductEntry entry;
  entry.Name = row.Name;
  entry.Type.Text = m_database->GetCategoryName(row.SubCategory);
  ShowProduct(CProduct(entry, row, values));
  // ShowProduct set the name silently, so its handler is run by hand: it checks the imported name
  // and, if nothing is missing, starts the delay that leads to the commit.
  EditProductNameChange();
}

void TFrameProductEditor::ActionExportExecute()
{
  QFileDialog dialog(this, ActionExport->text(), QString(), QString::fromUtf8(kFileFilter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("xml"));
  dialog.selectFile(EditProductName->text());
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    ActionExportAccept(dialog.selectedFiles().front());
}

void TFrameProductEditor::ActionExportAccept(const QString& fileName)
{
  bool written = false;
  {
    // The inner block ends the wait cursor before a message can come up. An exception leaves
    // written at false and so ends in the same failure text.
    const CWaitCursor wait;
    try {
      written = m_database->ExportUserProduct(Name(), fileName.toStdString());
    } catch (const std::exception&) {
      // The user database could not be opened: nothing was written, as below.
    }
  }
  if (written)
    return;
  std::string text = LoadText(kTextExportFailed);
  // Each pass fills the first %s still left: the product name goes into the first, the file name
  // into the second.
  for (const std::string& value : {Name(), fileName.toStdString()})
    if (const size_t at = text.find("%s"); at != std::string::npos)
      text.replace(at, 2, value);
  ShowError(text);
}

void TFrameProductEditor::UpdateSize()
{
  const int rows = ValueListEditor1->rowCount();
  const int rowHeight = ValueListEditor1->verticalHeader()->defaultSectionSize();
  const int header = ValueListEditor1->horizontalHeader()->sizeHint().height();
  // Each row is counted one pixel taller than its section, so 5 rows of 24 take 5 * 25 = 125
  // pixels, before the header, both frame edges and a small margin. Without scroll bars, a height
  // too small would cut off the last row.
  ValueListEditor1->setFixedHeight(header + rows * (rowHeight + 1) + 2 * ValueListEditor1->frameWidth() + ScaleToDpi(3));
  int widest = 0;
  for (int r = 0; r < rows; ++r)
    if (const QTableWidgetItem* key = ValueListEditor1->item(r, 0))
      widest = std::max(widest, GetTextWidth(ValueListEditor1->font(), key->text()));
  // The key column fits its widest text but does not fall below a fixed minimum, so short keys do
  // not make the table narrower. The stretched last section takes what remains of the fixed width
  // set below.
  const int keyWidth = std::max(widest + ScaleToDpi(24), ScaleToDpi(225));
  ValueListEditor1->setColumnWidth(0, keyWidth);
  ValueListEditor1->setFixedWidth(keyWidth + ScaleToDpi(150) + 2 * ValueListEditor1->frameWidth());
  RealignStackPanel(StackPanelProductEditMain);
  adjustSize();
  // On a card of a stacked widget, the frame's parent is the card and the card's parent the stack,
  // whose height must follow the new size. Anywhere else the cast gives null and nothing more is
  // done.
  if (QWidget* card = parentWidget())
    if (auto* cards = qobject_cast<QStackedWidget*>(card->parentWidget()))
      UpdateCardPanelHeight(cards);
}

// A resize from outside does not pass through UpdateSize, so the panel is realigned here as well.
void TFrameProductEditor::resizeEvent(QResizeEvent* event)
{
  QWidget::resizeEvent(event);
  RealignStackPanel(StackPanelProductEditMain);
}
