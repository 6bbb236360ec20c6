#pragma once
// The search box at the top of the product drop-down: while the user types, only the
// groups whose name holds the text stay in the tree. It also takes over the keys of
// the drop-down, so that a product can be found and chosen without the mouse.

#include <QObject>

#include <functional>
#include <vector>

#include "ISearchExt.h"
#include "ProductTypes.h"

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TFrameSearchExt;
class TTreeComboBox;

// Rebuilds the tree: one top-level item per group, one child per product (display names).
void FillProductTree(QTreeWidget* tree, const std::vector<SProductGroup>& groups);

class TSearchExtProduct : public QObject, public ISearchExt
{
  Q_OBJECT
public:
  using TChooseCallback = std::function<void(QTreeWidgetItem* const)>;

  // combo and groups are borrowed: the groups are the selector's, read at every search.
  TSearchExtProduct(TTreeComboBox* combo, const std::vector<SProductGroup>* groups, TChooseCallback onChoose);
  ~TSearchExtProduct() override;

  void Search(const std::string& text) override;
  void EndSearch() override;

  TFrameSearchExt* SearchFrame() const { return m_searchFrame; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool EditSearchKeyDown(int key);
  bool TreeKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void DropDownShow();
  void DropDownClosed();

  TTreeComboBox* m_combo;                       // not owned
  const std::vector<SProductGroup>* m_groups;  // not owned
  TChooseCallback m_onChoose;
  QWidget* m_panel;                   // owned by the drop-down
  TFrameSearchExt* m_searchFrame;     // owned by the panel
};
