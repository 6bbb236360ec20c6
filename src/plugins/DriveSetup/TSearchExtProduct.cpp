/*
 * Fills the product tree and narrows it while the user types in a search box placed above it in
 * the drop-down. A search filters a copy of the groups and rebuilds the tree from it; ending the
 * search rebuilds it from the full list. An event filter links the keyboard handling of box and
 * tree, and a product chosen by key goes to the callback given at construction.
 */
#include "TSearchExtProduct.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "HandlerGuard.h"
#include "HlpVcl.h"
#include "SearchExtProduct.h"
#include "TFrameSearchExt.h"
#include "TTreeComboBox.h"

// Deletes all nodes and builds new ones, so no node pointer may be kept across a call. Groups
// become top-level items and products their children, which is how other code tells them apart.
void FillProductTree(QTreeWidget* tree, const std::vector<SProductGroup>& groups)
{
  QWidget* parent = tree->parentWidget();
  // Updates are turned on again only if they were on before, so a caller that had switched them
  // off keeps them off.
  const bool drawing = parent && parent->updatesEnabled();
  if (drawing)
    parent->setUpdatesEnabled(false);
  {
    // Listeners get no signals about a tree that is half built.
    const QSignalBlocker blocker(tree);
    tree->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(groups.size()));
    for (const SProductGroup& g : groups) {
      auto* group = new QTreeWidgetItem(QStringList(QString::fromStdString(g.Name)));
      for (const SProductEntry& e : g.Entries)
        group->addChild(new QTreeWidgetItem(QStringList(QString::fromStdString(e.Name))));
      items.push_back(group);
    }
    tree->addTopLevelItems(items);
  }
  if (drawing)
    parent->setUpdatesEnabled(true);
}

// The groups are borrowed and read again at each search, so the list must stay at this address as
// long as the object lives.
TSearchExtProduct::TSearchExtProduct(TTreeComboBox* combo, const std::vector<SProductGroup>* groups,
                                     TChooseCallback onChoose)
  : m_combo(combo), m_groups(groups), m_onChoose(std::move(onChoose)),
    m_panel(new QWidget(combo->DropDown())), m_searchFrame(new TFrameSearchExt(m_panel))
{
  m_panel->setObjectName("PanelSearchExtProduct");
  m_panel->setAutoFillBackground(true);
  m_panel->setBackgroundRole(QPalette::Base);
  auto* layout = new QVBoxLayout(m_panel);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  layout->addWidget(m_searchFrame);
  m_searchFrame->SetSearchExt(this);
  m_searchFrame->EditSearch->installEventFilter(this);

  // The tree moves below the search box; the panel takes its place in the drop-down.
  QLayout* dropDownLayout = combo->DropDown()->layout();
  dropDownLayout->removeWidget(combo->Tree());
  layout->addWidget(combo->Tree(), 1);
  dropDownLayout->addWidget(m_panel);
  // Installed after the box's own filter, so it sees the keys first.
  combo->Tree()->installEventFilter(this);

  connect(combo, &TTreeComboBox::droppedDown, this, &TSearchExtProduct::DropDownShow);
  connect(combo, &TTreeComboBox::closedUp, this, &TSearchExtProduct::DropDownClosed);
}

TSearchExtProduct::~TSearchExtProduct()
{
  // The search frame belongs to the drop-down and can outlive this object, so its pointer back to
  // here is removed.
  if (m_searchFrame)
    m_searchFrame->SetSearchExt(nullptr);
}

void TSearchExtProduct::Search(const std::string& text)
{
  // Filtering removes entries, so it works on a copy and leaves the full list for EndSearch.
  std::vector<SProductGroup> found = *m_groups;
  FilterProductGroups(found, text);
  FillProductTree(m_combo->Tree(), found);
  // A group kept for the products it holds is open: they are what the user looked for.
  QTreeWidget* tree = m_combo->Tree();
  // Tree and list have the same order, so one index serves both. For the text "10" a group "Series
  // 10" stays closed, while a group "Motors" kept for its product "M-10" is opened.
  for (int i = 0; i < tree->topLevelItemCount() && i < static_cast<int>(found.size()); ++i)
    if (!GroupNameContains(found[static_cast<size_t>(i)], text, false))
      tree->topLevelItem(i)->setExpanded(true);
}

void TSearchExtProduct::EndSearch()
{
  FillProductTree(m_combo->Tree(), *m_groups);
}

bool TSearchExtProduct::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() != QEvent::KeyPress)
    return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  bool taken = false;
  if (watched == m_searchFrame->EditSearch)
    RunGuarded([&] { taken = EditSearchKeyDown(key->key()); });
  else if (watched == m_combo->Tree())
    RunGuarded([&] { taken = TreeKeyDown(key->key(), key->modifiers()); });
  // A key that was taken goes no further, neither to the combo box's filter nor to the widget
  // itself.
  return taken || QObject::eventFilter(watched, event);
}

bool TSearchExtProduct::EditSearchKeyDown(int key)
{
  QLineEdit* edit = m_searchFrame->EditSearch;
  // The focus is in the search box, so these keys are passed by hand to the combo box's own key
  // handling.
  if (key == Qt::Key_Escape || key == Qt::Key_F4)
    return m_combo->HandleTreeKey(key, Qt::NoModifier);
  // Down leaves the box only from the end of the text: in "abc" at position 3, not at 1. With an
  // empty tree the focus stays here.
  if (key == Qt::Key_Down && edit->cursorPosition() == edit->text().size() && m_combo->Tree()->topLevelItemCount() > 0) {
    QTreeWidget* tree = m_combo->Tree();
    if (!tree->currentItem())
      tree->setCurrentItem(tree->topLevelItem(0));
    tree->setFocus();
    return true;
  }
  return false;
}

bool TSearchExtProduct::TreeKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
  QTreeWidget* tree = m_combo->Tree();
  QTreeWidgetItem* node = tree->currentItem();
  if (!node)
    return false;  // the box's own handling
  const bool group = node->parent() == nullptr;
  switch (key) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
  case Qt::Key_Space:
    if (!group) {
      // Copies: choosing may rebuild the tree and this object's owner.
      const TChooseCallback choose = m_onChoose;
      choose(node);
    } else {
      node->setExpanded(!node->isExpanded());
    }
    return true;
  case Qt::Key_Up:
    // Alt+Up is left to the combo box.
    if (modifiers & Qt::AltModifier)
      return false;
    if (group && tree->indexOfTopLevelItem(node) == 0) {
      m_searchFrame->EditSearch->setFocus();
      return true;
    }
    return false;  // the tree moves on its own
  case Qt::Key_Down:
    // The last group is opened first and the key then left to the tree, which can now move on to
    // the group's first product instead of stopping.
    if (group && tree->indexOfTopLevelItem(node) == tree->topLevelItemCount() - 1)
      node->setExpanded(true);
    return false;
  default:
    return false;
  }
}

void TSearchExtProduct::DropDownShow()
{
  m_searchFrame->SetPlaceholder(false);
  m_searchFrame->EditSearch->setFocus();
}

void TSearchExtProduct::DropDownClosed()
{
  m_searchFrame->ClearSearch();
}
