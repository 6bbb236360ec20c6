#include "TTreeComboBox.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "HlpVcl.h"

namespace {

constexpr int kDropDownWidth = 200;
constexpr int kDropDownHeight = 200;

}  // namespace

TTreeComboBox::TTreeComboBox(QWidget* parent)
  : QComboBox(parent), m_dropDown(new QFrame(this, Qt::Popup)), m_tree(new QTreeWidget(m_dropDown))
{
  setEditable(false);
  addItem(QString());
  m_dropDown->setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(m_dropDown);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_tree);
  m_tree->setHeaderHidden(true);
  m_tree->setRootIsDecorated(true);
  m_tree->setIndentation(19);
  m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
  m_tree->setFrameShape(QFrame::NoFrame);
  m_dropDown->installEventFilter(this);
  m_tree->installEventFilter(this);
}

TTreeComboBox::~TTreeComboBox() = default;

void TTreeComboBox::SetText(const QString& text)
{
  setItemText(0, text);
  setCurrentIndex(0);
}

bool TTreeComboBox::IsDroppedDown() const
{
  return m_dropDown->isVisible();
}

void TTreeComboBox::showPopup()
{
  if (IsDroppedDown())
    return;
  // Every drop-down starts with the groups closed; the owner opens the one of the chosen item.
  m_tree->collapseAll();
  emit droppingDown();
  QTreeWidgetItem* selected = m_tree->currentItem();
  m_selectedOnDrop = selected ? selected->text(0) : QString();
  const QSize size(std::max(width(), ScaleToDpi(kDropDownWidth)), ScaleToDpi(kDropDownHeight));
  QPoint at = mapToGlobal(QPoint(0, height()));
  if (const QScreen* s = screen()) {
    const QRect area = s->availableGeometry();
    if (at.y() + size.height() > area.bottom())
      at.setY(mapToGlobal(QPoint(0, 0)).y() - size.height());
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - size.width())));
  }
  m_dropDown->resize(size);
  m_dropDown->move(at);
  m_dropDown->show();
  m_tree->setFocus();
  emit droppedDown();
}

void TTreeComboBox::hidePopup()
{
  m_dropDown->hide();
}

bool TTreeComboBox::IsCloseKey(int key, Qt::KeyboardModifiers modifiers)
{
  return key == Qt::Key_Escape || key == Qt::Key_F4 || (key == Qt::Key_Up && (modifiers & Qt::AltModifier));
}

bool TTreeComboBox::HandleTreeKey(int key, Qt::KeyboardModifiers modifiers)
{
  if (!IsCloseKey(key, modifiers))
    return false;
  // Back to what was selected when the drop-down opened.
  for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
    if ((*it)->parent() && (*it)->text(0) == m_selectedOnDrop) {
      m_tree->setCurrentItem(*it);
      break;
    }
  hidePopup();
  return true;
}

bool TTreeComboBox::eventFilter(QObject* watched, QEvent* event)
{
  const bool inDropDown = (watched == m_dropDown || watched == m_tree) && IsDroppedDown();
  if (watched == m_dropDown && event->type() == QEvent::Hide) {
    emit closedUp();
    setFocus();
  } else if (inDropDown && event->type() == QEvent::ShortcutOverride) {
    // The page's shortcuts count the drop-down among its children (Escape leaves the
    // configuration group): the keys that close the drop-down are its own while it is open.
    // The override reaches the drop-down from whichever of its controls has the focus.
    auto* key = static_cast<QKeyEvent*>(event);
    if (IsCloseKey(key->key(), key->modifiers())) {
      key->accept();
      return true;
    }
  } else if (inDropDown && event->type() == QEvent::KeyPress) {
    // The tree's keys, and those that no control of the drop-down took.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (HandleTreeKey(key->key(), key->modifiers()))
      return true;
  }
  return QComboBox::eventFilter(watched, event);
}
