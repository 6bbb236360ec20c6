#pragma once
// The header line above a drive list: one label that names the port type of its drives. The
// port tile of the connection dialogs derives from it and adds its own tool bar.

#include <QFrame>

class CNode;
class QLabel;

class TFrameDriveGroup : public QFrame
{
  Q_OBJECT

public:
  TFrameDriveGroup(QWidget* owner, CNode* node);

  // Nothing here; the port tile hides its tool bar.
  virtual void SetCompact(bool compact);

  CNode* GetNode() const { return Node; }
  QLabel* LabelName;

protected:
  CNode* Node;  // not owned; the header does not use it
};
