#pragma once
// A drop-down list whose drop-down is a two-level tree (groups and their products)
// instead of a flat list. The box shows one text; the drop-down is a popup window
// holding the tree, which others may rearrange (the product search puts its search
// box above the tree). Choosing is left to the owner: moving through the tree
// changes nothing.

#include <QComboBox>

class QFrame;
class QTreeWidget;

class TTreeComboBox : public QComboBox
{
  Q_OBJECT
public:
  explicit TTreeComboBox(QWidget* parent = nullptr);
  ~TTreeComboBox() override;

  QTreeWidget* Tree() const { return m_tree; }
  // The popup window; its layout holds the tree until someone moves it.
  QFrame* DropDown() const { return m_dropDown; }

  void SetText(const QString& text);
  QString Text() const { return currentText(); }
  bool IsDroppedDown() const;
  // Clicks to the right of an item's text count as clicks on the item.
  bool RowSelect() const { return m_rowSelect; }
  void SetRowSelect(bool on) { m_rowSelect = on; }

  void showPopup() override;
  void hidePopup() override;

  // The box's own keys in the drop-down: Escape, F4 and Alt+Up close it and return the
  // tree to the item that was selected when it opened. True when the key was taken.
  bool HandleTreeKey(int key, Qt::KeyboardModifiers modifiers);
  static bool IsCloseKey(int key, Qt::KeyboardModifiers modifiers);

signals:
  void droppingDown();  // before the drop-down shows
  void droppedDown();   // after it shows
  void closedUp();      // after it closed, however that happened

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QFrame* m_dropDown;
  QTreeWidget* m_tree;
  bool m_rowSelect = true;
  QString m_selectedOnDrop;  // text of the tree's item when the drop-down opened
};
