#include "HlpVcl.h"

#include "InputColours.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QTableView>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <vector>

#include "CParameter.h"
#include "ISys.h"
#include "KeyFilter.h"
#include "TNumberBox.h"
#include "TextFit.h"

void SetControlsEnabled(QWidget* control, bool enabled)
{
  if (!control) return;
  control->setEnabled(enabled);
  for (QWidget* child : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    SetControlsEnabled(child, enabled);
}

// ---- key filters ----------------------------------------------------------------

namespace {

const char* const kKeyFilterProperty = "ksKeyFilter";

QString TextOf(const QObject* control)
{
  if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
  if (const auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentText();
  return {};
}

// One filter object per widget, found by its object name so a second install replaces it.
class CKeyFilter final : public QObject
{
public:
  CKeyFilter(QObject* parent, eKeyFilter filter, QString refusal)
    : QObject(parent), m_filter(filter), m_refusal(std::move(refusal))
  {
    setObjectName(kKeyFilterProperty);
  }
  eKeyFilter Filter() const { return m_filter; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Control keys and shortcuts are the widget's and the dialog's business.
    if (text.isEmpty() || !text.at(0).isPrint()) return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    for (const char32_t c : text.toUcs4()) {
      char32_t k = c;
      switch (m_filter) {
        case eKeyFilter::SignedInt: FilterSignedIntKey(k); break;
        case eKeyFilter::UnsignedInt: FilterUnsignedIntKey(k); break;
        case eKeyFilter::Hex: FilterHexKey(k); break;
        case eKeyFilter::Decimal: {
          QString current = TextOf(watched);
          if (const auto* edit = qobject_cast<const QLineEdit*>(watched); edit && edit->hasSelectedText())
            current.remove(edit->selectionStart(), edit->selectedText().size());
          FilterDecimalKey(k, current.toUtf8().constData(), GetDecimalSeparator());
          break;
        }
        case eKeyFilter::None: break;
      }
      if (k == 0) {
        SayWhy(watched, QString::fromUcs4(&c, 1));
        return true;
      }
    }
    SayWhy(watched, QString());
    return false;
  }

private:
  // A swallowed key is named where it was typed, when the control asked for it; the next
  // accepted key closes the tip.
  void SayWhy(QObject* watched, const QString& key) const
  {
    auto* control = qobject_cast<QWidget*>(watched);
    if (!control || m_refusal.isEmpty()) return;
    ShowRefusalTip(control, key.isEmpty() ? QString() : m_refusal.arg(key), QString());
  }

  eKeyFilter m_filter;
  QString m_refusal;  // "%1" the refused key; empty: swallowed without a word
};

CKeyFilter* FindKeyFilter(const QWidget* control)
{
  return control->findChild<CKeyFilter*>(kKeyFilterProperty, Qt::FindDirectChildrenOnly);
}

}  // namespace

void InstallKeyFilter(QWidget* control, eKeyFilter filter, const QString& refusal)
{
  if (!control) return;
  if (CKeyFilter* old = FindKeyFilter(control)) {
    control->removeEventFilter(old);
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
      combo->lineEdit()->removeEventFilter(old);
    delete old;
  }
  if (filter == eKeyFilter::None) return;
  auto* f = new CKeyFilter(control, filter, refusal);
  control->installEventFilter(f);
  // An editable combo box takes its keys in its line edit.
  if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
    combo->lineEdit()->installEventFilter(f);
}

eKeyFilter GetKeyFilter(const QWidget* control)
{
  const CKeyFilter* f = control ? FindKeyFilter(control) : nullptr;
  return f ? f->Filter() : eKeyFilter::None;
}

// ---- texts ----------------------------------------------------------------------

void SetLinkText(QLabel* label, const QString& text)
{
  label->setTextFormat(Qt::RichText);
  label->setText(QStringLiteral("<a href=\"#\">") + text.toHtmlEscaped() + QStringLiteral("</a>"));
}

int GetTextWidth(const QFont& font, const QString& text)
{
  return QFontMetrics(font).horizontalAdvance(text);
}

int GetControlTextWidth(const QWidget* control)
{
  QString text;
  if (const auto* label = qobject_cast<const QLabel*>(control)) text = label->text();
  else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) text = button->text();
  else text = TextOf(control);
  return GetTextWidth(control->font(), text);
}

QString TruncateText(const QFont& font, const QString& text, int availableWidth)
{
  const QString suffix = QStringLiteral("...");
  return QString::fromStdString(TruncateTextToWidth(text.toStdString(), GetTextWidth(font, text), availableWidth,
                                                    suffix.toStdString(), GetTextWidth(font, suffix)));
}

void SetTruncatedText(QLabel* label, const QString& text)
{
  label->setTextFormat(Qt::PlainText);
  label->setText(TruncateText(label->font(), text, label->width()));
  label->setToolTip(PlainToolTip(text));
}

QString PlainToolTip(const QString& text)
{
  // A tool tip takes text that looks like markup as markup; only such text is escaped, so
  // every other text stays exactly as given.
  return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

namespace {

double LogicalDpi()
{
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInch() : 96.0;
}

}  // namespace

int ScaleToDpi(int value)
{
  return static_cast<int>(std::lround(value * LogicalDpi() / 96.0));
}

int ScaleFromDpi(int value)
{
  return static_cast<int>(std::lround(value * 96.0 / LogicalDpi()));
}

bool IsMouseOverControl(const QWidget* control)
{
  return control->rect().contains(control->mapFromGlobal(QCursor::pos()));
}

// ---- item views -----------------------------------------------------------------

namespace {

int ColumnCount(const QAbstractItemView* view)
{
  return view->model() ? view->model()->columnCount(view->rootIndex()) : 0;
}

QHeaderView* Header(QAbstractItemView* view)
{
  if (auto* tree = qobject_cast<QTreeView*>(view)) return tree->header();
  if (auto* table = qobject_cast<QTableView*>(view)) return table->horizontalHeader();
  return nullptr;
}

int ContentWidth(QAbstractItemView* view, int column)
{
  if (auto* tree = qobject_cast<QTreeView*>(view)) {
    // QTreeView's hint of the first column leaves out the indentation it draws.
    int w = 0;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
      w = std::max(w, view->sizeHintForIndex(model->index(row, column, view->rootIndex())).width());
    return w + (column == 0 ? tree->indentation() * (tree->rootIsDecorated() ? 1 : 0) : 0);
  }
  return view->sizeHintForColumn(column);
}

}  // namespace

void AutoSizeListViewColumns(QAbstractItemView* view)
{
  QHeaderView* header = Header(view);
  const int count = ColumnCount(view);
  if (!header || count == 0) return;
  for (int c = 0; c + 1 < count; ++c)
    header->resizeSection(c, std::max(ContentWidth(view, c), header->sectionSizeHint(c)));
  header->resizeSection(count - 1, ContentWidth(view, count - 1));
}

void SpreadListViewColumns(QAbstractItemView* view, int extra)
{
  AutoSizeListViewColumns(view);
  QHeaderView* header = Header(view);
  const int count = ColumnCount(view);
  if (!header || count == 0) return;
  for (int c = 0; c + 1 < count; ++c) header->resizeSection(c, header->sectionSize(c) + extra);
  header->resizeSection(count - 1, std::max(0, header->sectionSize(count - 1) - extra * (count - 1)));
}

namespace {

void CopyViewBasics(QTreeWidget* target, const QTreeWidget* source)
{
  target->clear();
  target->setFrameShape(source->frameShape());
  target->setFont(source->font());
  target->setEditTriggers(source->editTriggers());
  target->setSelectionBehavior(source->selectionBehavior());
  target->setSelectionMode(source->selectionMode());
  target->setDragDropMode(source->dragDropMode());
  target->setRootIsDecorated(source->rootIsDecorated());
  target->setToolTipDuration(source->toolTipDuration());
}

}  // namespace

void CopyListViewSettings(QTreeWidget* target, const QTreeWidget* source)
{
  CopyViewBasics(target, source);
  target->setAlternatingRowColors(source->alternatingRowColors());
  target->setSortingEnabled(source->isSortingEnabled());
  target->setHeaderHidden(source->isHeaderHidden());
  const int count = source->columnCount();
  target->setColumnCount(count);
  QStringList captions;
  for (int c = 0; c < count; ++c) captions << source->headerItem()->text(c);
  target->setHeaderLabels(captions);
  for (int c = 0; c < count; ++c) target->setColumnWidth(c, source->columnWidth(c));
}

void CopyTreeViewSettings(QTreeWidget* target, const QTreeWidget* source)
{
  CopyViewBasics(target, source);
}

QTreeWidgetItem* GetListGroup(QTreeWidget* view, int groupId)
{
  for (int i = 0; i < view->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = view->topLevelItem(i);
    if (item->data(0, Qt::UserRole).toInt() == groupId && item->data(0, Qt::UserRole).isValid()) return item;
  }
  return nullptr;
}

QTreeWidgetItem* FindOrAddListGroup(QTreeWidget* view, const QString& header)
{
  for (int i = 0; i < view->topLevelItemCount(); ++i)
    if (view->topLevelItem(i)->text(0) == header) return view->topLevelItem(i);
  auto* group = new QTreeWidgetItem(view, QStringList{header});
  group->setFirstColumnSpanned(true);
  return group;
}

QTreeWidgetItem* GetLastRootNode(QTreeWidget* tree)
{
  const int count = tree->topLevelItemCount();
  return count == 0 ? nullptr : tree->topLevelItem(count - 1);
}

// ---- clipboard copy manager -------------------------------------------------------

namespace {

const char* const kCopyMgrName = "ksCopyMgrListView";

// Lives as a child of its view: it goes with the view, and RemoveCopyMgr finds it by name.
class TCopyMgrListView final : public QObject
{
public:
  explicit TCopyMgrListView(QAbstractItemView* view)
    : QObject(view), m_view(view), m_oldPolicy(view->contextMenuPolicy()), m_oldMode(view->selectionMode())
  {
    setObjectName(kCopyMgrName);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    if (m_oldMode != QAbstractItemView::MultiSelection) view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_connection = connect(view, &QWidget::customContextMenuRequested, this, &TCopyMgrListView::ShowMenu);
    view->installEventFilter(this);
  }

  // Puts the view back as it was; not from the destructor, which may run inside the
  // view's own destruction.
  void Detach()
  {
    disconnect(m_connection);
    m_view->removeEventFilter(this);
    m_view->setContextMenuPolicy(m_oldPolicy);
    m_view->setSelectionMode(m_oldMode);
  }

  // Rows of the selection in view order, each cell trimmed, tab-separated, CR LF after each.
  QString SelectionText() const
  {
    QString text;
    const QAbstractItemModel* model = m_view->model();
    const int columns = ColumnCount(m_view);
    for (const QModelIndex& row : SelectedRows()) {
      for (int c = 0; c < columns; ++c) {
        if (c > 0) text += QLatin1Char('\t');
        text += model->index(row.row(), c, row.parent()).data().toString().trimmed();
      }
      text += QStringLiteral("\r\n");
    }
    return text;
  }

  QString ColumnText(int column) const
  {
    QStringList values;
    const QAbstractItemModel* model = m_view->model();
    for (const QModelIndex& row : SelectedRows()) {
      const QModelIndex cell = model->index(row.row(), column, row.parent());
      const QVariant value = cell.data();
      if (value.isValid()) values << value.toString();  // a row without that cell gives nothing
    }
    return values.join(QStringLiteral("\r\n"));
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (watched != m_view || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy)) {
      CopySelection();
      return true;
    }
    if (key->matches(QKeySequence::SelectAll)) {
      m_view->selectAll();
      return true;
    }
    return false;
  }

private:
  QModelIndexList SelectedRows() const
  {
    if (!m_view->selectionModel()) return {};
    QModelIndexList rows = m_view->selectionModel()->selectedRows(0);
    if (rows.isEmpty()) {
      // Cell selection: one entry per row that has a selected cell.
      for (const QModelIndex& i : m_view->selectionModel()->selectedIndexes()) {
        const QModelIndex first = i.siblingAtColumn(0);
        if (!rows.contains(first)) rows << first;
      }
    }
    std::sort(rows.begin(), rows.end(), [this](const QModelIndex& a, const QModelIndex& b) {
      return m_view->visualRect(a).top() < m_view->visualRect(b).top() ||
             (m_view->visualRect(a).top() == m_view->visualRect(b).top() && a.row() < b.row());
    });
    return rows;
  }

  void CopySelection() const
  {
    const QString text = SelectionText();
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
  }

  void ShowMenu(const QPoint& pos)
  {
    if (!m_view->selectionModel() || !m_view->selectionModel()->hasSelection()) return;
    QMenu menu(m_view);
    connect(menu.addAction(QString::fromStdString(LoadText(1504))), &QAction::triggered, this,
            &TCopyMgrListView::CopySelection);
    const QHeaderView* header = Header(m_view);
    if (header && !header->isHidden()) {
      QMenu* columns = menu.addMenu(QString::fromStdString(LoadText(1505)));
      const QAbstractItemModel* model = m_view->model();
      for (int c = 0; c < ColumnCount(m_view); ++c) {
        QAction* action = columns->addAction(model->headerData(c, Qt::Horizontal).toString());
        connect(action, &QAction::triggered, this, [this, c] {
          const QString text = ColumnText(c);
          if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
        });
      }
    }
    menu.exec(m_view->viewport()->mapToGlobal(pos));
  }

  QAbstractItemView* m_view;  // the parent
  Qt::ContextMenuPolicy m_oldPolicy;
  QAbstractItemView::SelectionMode m_oldMode;
  QMetaObject::Connection m_connection;
};

TCopyMgrListView* FindCopyMgr(const QAbstractItemView* view)
{
  return view ? view->findChild<TCopyMgrListView*>(kCopyMgrName, Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace

void AddCopyMgr(QAbstractItemView* view)
{
  if (view && !FindCopyMgr(view)) new TCopyMgrListView(view);
}

void RemoveCopyMgr(QAbstractItemView* view)
{
  if (TCopyMgrListView* mgr = FindCopyMgr(view)) {
    mgr->Detach();
    delete mgr;
  }
}

bool HasCopyMgr(const QAbstractItemView* view)
{
  return FindCopyMgr(view) != nullptr;
}

// ---- silent setters -------------------------------------------------------------

void SetEditTextSilent(QLineEdit* edit, const QString& text)
{
  const QSignalBlocker blocker(edit);
  edit->setText(text);
}

void SetNumberBoxValueSilent(TNumberBox* box, long double value)
{
  const QSignalBlocker blocker(box);
  box->SetValue(value);
}

void SetCheckedSilent(QAbstractButton* box, bool checked)
{
  const QSignalBlocker blocker(box);
  box->setChecked(checked);
}

void SetItemIndexSilent(QAbstractItemView* list, int row)
{
  if (!list->model() || !list->selectionModel()) return;
  const QSignalBlocker blocker(list->selectionModel());
  const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
  list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  list->viewport()->update();
}

// ---- panels ---------------------------------------------------------------------

int GetStackPanelHeight(const QWidget* panel)
{
  const auto* layout = qobject_cast<const QBoxLayout*>(panel->layout());
  if (!layout || layout->direction() == QBoxLayout::LeftToRight || layout->direction() == QBoxLayout::RightToLeft)
    return panel->height();
  const QMargins m = layout->contentsMargins();
  int height = m.top() + m.bottom();
  int count = 0;
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (QWidget* w = item->widget()) {
      if (w->isHidden()) continue;
      height += qobject_cast<const QBoxLayout*>(w->layout()) ? GetStackPanelHeight(w) : w->sizeHint().height();
    } else if (QLayout* row = item->layout()) {
      // Controls side by side in a layout of their own (a caption's row): as high as they need.
      if (row->isEmpty()) continue;
      height += row->sizeHint().height();
    } else {
      continue;  // stretch and spacing items take no height of their own
    }
    ++count;
  }
  if (count > 0) height += (count - 1) * std::max(0, layout->spacing());
  return height;
}

void UpdateStackPanelHeight(QWidget* panel)
{
  panel->setFixedHeight(GetStackPanelHeight(panel));
  const QLayout* layout = panel->layout();
  if (!layout) return;
  for (int i = 0; i < layout->count(); ++i) {
    QWidget* w = layout->itemAt(i)->widget();
    if (w && !w->isHidden() && qobject_cast<const QBoxLayout*>(w->layout())) UpdateStackPanelHeight(w);
  }
}

void UpdateCardPanelHeight(QStackedWidget* panel)
{
  QWidget* card = panel->currentWidget();
  if (!card) return;
  const int height = card->sizeHint().height();
  if (panel->height() != height) panel->setFixedHeight(height);
}

void RealignStackPanel(QWidget* panel)
{
  RealignStackPanels(panel);
  if (QLayout* layout = panel->layout()) {
    layout->invalidate();
    layout->activate();
  }
}

void RealignStackPanels(QWidget* control)
{
  for (QWidget* child : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) RealignStackPanel(child);
}

void FitWindowHeight(QWidget* window)
{
  QLayout* layout = window->layout();
  if (!window->isVisible() || !layout) return;
  layout->activate();
  const int needed = layout->hasHeightForWidth() ? layout->totalHeightForWidth(window->width())
                                                 : layout->totalSizeHint().height();
  if (window->height() < needed) window->resize(window->width(), needed);
}

void ScrollByWheelDelta(QScrollArea* box, int wheelDelta)
{
  QScrollBar* bar = box->verticalScrollBar();
  bar->setValue(static_cast<int>(bar->value() + wheelDelta * -0.25));
}

namespace {

QWidget* FindParentByName(QWidget* frame, const QString& name)
{
  for (QWidget* p = frame ? frame->parentWidget() : nullptr; p; p = p->parentWidget())
    if (p->objectName() == name) return p;
  return nullptr;
}

}  // namespace

// Locks nest: frames inside one card lock it in turn, and the card draws again after the last unlock.
constexpr const char* kDrawingLocks = "ksDrawingLocks";

void LockParentDrawing(QWidget* frame, const QString& name)
{
  QWidget* p = FindParentByName(frame, name);
  if (!p) return;
  const int locks = p->property(kDrawingLocks).toInt() + 1;
  p->setProperty(kDrawingLocks, locks);
  if (locks == 1) p->setUpdatesEnabled(false);
}

void UnlockParentDrawing(QWidget* frame, const QString& name)
{
  QWidget* p = FindParentByName(frame, name);
  if (!p) return;
  const int locks = std::max(0, p->property(kDrawingLocks).toInt() - 1);
  p->setProperty(kDrawingLocks, locks);
  if (locks == 0) p->setUpdatesEnabled(true);
}

int GetDrawingLocks(const QWidget* control)
{
  return control ? control->property(kDrawingLocks).toInt() : 0;
}

bool CloseDropDowns(QWidget* control)
{
  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    if (combo->isVisible() && combo->view() && combo->view()->isVisible()) {
      combo->hidePopup();
      return true;
    }
    return false;
  }
  for (QWidget* child : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (CloseDropDowns(child)) return true;
  return false;
}

void FitToolBarButtons(QToolBar* bar)
{
  const int side = bar->height();
  bar->setIconSize(QSize(side, side));
  for (QToolButton* b : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) b->setFixedSize(side, side);
}

int CountVisibleToolButtons(const QToolBar* bar)
{
  int n = 0;
  for (const QAction* a : bar->actions())
    if (a->isVisible() && !a->isSeparator()) ++n;
  return n;
}

void PopupBelowControlListItem(QMenu* menu, const QWidget* button)
{
  menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}
