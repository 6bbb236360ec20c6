#include "TFrameTools.h"

#include <QAction>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "HandlerGuard.h"
#include "ShellColours.h"

namespace {

int g_toolGroupCounter = 0;
constexpr int kIconSize = 48;
constexpr int kCaptionPixelSize = 16;
constexpr int kGroupGap = 12;

}  // namespace

TFrameToolGroup::TFrameToolGroup(QWidget* owner) : QWidget(owner), m_list(new QListWidget(this))
{
  setObjectName(QStringLiteral("FrameToolGroup%1").arg(g_toolGroupCounter++));
  m_list->setObjectName(QStringLiteral("ControlList1"));
  m_list->setFrameShape(QFrame::NoFrame);
  m_list->setIconSize(QSize(kIconSize, kIconSize));
  m_list->setUniformItemSizes(true);
  m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QFont caption = m_list->font();
  caption.setPixelSize(kCaptionPixelSize);
  m_list->setFont(caption);
  m_list->setStyleSheet(QStringLiteral("QListWidget { background: %1; }"
                                       "QListWidget::item:hover { background: rgb(235, 235, 235); }")
                          .arg(shell::kPaneColour.name()));
  // A group is exactly as high as its tiles: no empty space above, between or below them.
  m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, kGroupGap);
  layout->addWidget(m_list);
  // A click or Enter on a tile runs its action, once. The list's own "activated" is not used: it
  // follows a double click as well as its first click, and on styles that activate on a single
  // click it comes with every click.
  connect(m_list, &QListWidget::itemClicked, this, &TFrameToolGroup::ItemActivated);
  m_list->installEventFilter(this);
  Rebuild();
}

void TFrameToolGroup::AddAction(QAction* action)
{
  m_actions.push_back(action);
  // An action that goes away leaves the page with it.
  connect(action, &QObject::destroyed, this, [this, action] { RemoveAction(action); });
  connect(action, &QAction::changed, this, &TFrameToolGroup::Rebuild, Qt::UniqueConnection);
  Rebuild();
}

void TFrameToolGroup::RemoveAction(QAction* action)
{
  const auto end = std::remove(m_actions.begin(), m_actions.end(), action);
  if (end == m_actions.end())
    return;
  m_actions.erase(end, m_actions.end());
  disconnect(action, nullptr, this, nullptr);
  Rebuild();
}

void TFrameToolGroup::Rebuild()
{
  // A tool that adds or removes tools when it runs must not pull the tile from under the click.
  if (m_activating)
  {
    m_rebuildPending = true;
    return;
  }
  m_rebuildPending = false;
  m_list->clear();
  for (QAction* action : m_actions)
  {
    auto* item = new QListWidgetItem(action->icon(), action->text(), m_list);
    item->setToolTip(action->toolTip().isEmpty() ? action->text() : action->toolTip());
    item->setSizeHint(QSize(0, TileHeight()));
    if (!action->isEnabled())
      item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
  }
  m_list->setFixedHeight(static_cast<int>(m_actions.size()) * TileHeight());
}

int TFrameToolGroup::TileHeight() const
{
  // The icon's height, or two lines of the caption's font when that is larger.
  return std::max(kIconSize, m_list->fontMetrics().lineSpacing() * 2);
}

bool TFrameToolGroup::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == m_list && event->type() == QEvent::KeyPress)
  {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
    {
      if (QListWidgetItem* item = m_list->currentItem(); item != nullptr && (item->flags() & Qt::ItemIsEnabled))
        ItemActivated(item);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TFrameToolGroup::ItemActivated(QListWidgetItem* item)
{
  const int row = m_list->row(item);
  if (row < 0 || row >= static_cast<int>(m_actions.size()))
    return;
  QPointer<TFrameToolGroup> self(this);
  m_activating = true;
  // A failing tool leaves the page usable, and the user learns what went wrong.
  QAction* action = m_actions[static_cast<size_t>(row)];
  RunGuarded([action] { action->trigger(); });
  if (self == nullptr)
    return;
  m_activating = false;
  m_list->clearSelection();
  if (m_rebuildPending)
    QTimer::singleShot(0, this, &TFrameToolGroup::Rebuild);
}

TFrameTools::TFrameTools(QWidget* owner) : QWidget(owner), m_groups{}
{
  setObjectName(QStringLiteral("FrameTools"));
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("ScrollBox1"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* inner = new QWidget;
  auto* innerLayout = new QVBoxLayout(inner);
  innerLayout->setContentsMargins(0, 0, 0, 0);
  innerLayout->setSpacing(0);
  const char* names[] = {"FrameToolGroupControl", "FrameToolGroupAnalyze", "FrameToolGroupAdvanced"};
  for (int i = 0; i < 3; ++i)
  {
    m_groups[i] = new TFrameToolGroup(inner);
    m_groups[i]->setAccessibleName(QString::fromLatin1(names[i]));
    innerLayout->addWidget(m_groups[i]);
  }
  innerLayout->addStretch();
  scroll->setWidget(inner);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
}

void TFrameTools::AddTool(QAction* action, int group)
{
  if (group >= eToolGroupControl && group <= eToolGroupAdvanced && action != nullptr)
    m_groups[group]->AddAction(action);
}

void TFrameTools::RemoveTool(QAction* action)
{
  for (TFrameToolGroup* group : m_groups)
    group->RemoveAction(action);
}

TFrameToolGroup* TFrameTools::GetGroup(int group) const
{
  return group >= 0 && group <= 2 ? m_groups[group] : nullptr;
}
