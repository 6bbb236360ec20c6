#pragma once
// The tools pane: plug-ins put their tools on it as actions in three groups (IGUI::AddTool);
// each action is a 48-px tile with its icon and caption, and activating the tile triggers it.

#include <QWidget>

#include <vector>

#include "ePageId.h"

class QAction;
class QListWidget;
class QListWidgetItem;

class TFrameToolGroup final : public QWidget
{
  Q_OBJECT

public:
  explicit TFrameToolGroup(QWidget* owner);

  void AddAction(QAction* action);
  void RemoveAction(QAction* action);
  const std::vector<QAction*>& GetActions() const { return m_actions; }
  QListWidget* GetList() const { return m_list; }
  // One tile: the icon's 48 px, more when the caption's font needs it.
  int TileHeight() const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Rebuild();
  void ItemActivated(QListWidgetItem* item);

  QListWidget* m_list;
  std::vector<QAction*> m_actions;  // not owned
  bool m_activating = false;
  bool m_rebuildPending = false;
};

class TFrameTools final : public QWidget
{
  Q_OBJECT

public:
  explicit TFrameTools(QWidget* owner);

  // Another group than 0..2 adds nothing.
  void AddTool(QAction* action, int group);
  // The action leaves every group.
  void RemoveTool(QAction* action);
  TFrameToolGroup* GetGroup(int group) const;

private:
  TFrameToolGroup* m_groups[3];
};
