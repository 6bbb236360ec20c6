#pragma once
// The header of one group of the drive list: a name label on the left. Each frame gets a
// name of its own (several groups live on one pane). Derived headers add their controls to
// Layout and follow the pane's compact and full layout.

#include <QFrame>

class CNodeNetwork;
class QHBoxLayout;
class QLabel;

class TFrameDriveGroup : public QFrame
{
  Q_OBJECT
public:
  TFrameDriveGroup(QWidget* owner, CNodeNetwork* node);
  ~TFrameDriveGroup() override;

  virtual void SetCompact(bool compact);
  CNodeNetwork* GetNode() const { return Node; }

  QLabel* LabelName;

protected:
  QHBoxLayout* Layout;

private:
  CNodeNetwork* Node;  // not owned
};
