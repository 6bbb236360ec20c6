#include "TFrameDriveGroup.h"

#include <QHBoxLayout>
#include <QLabel>

#include "CNodeNetwork.h"

namespace {
int g_frames = 0;  // frame names are unique on the pane
}

TFrameDriveGroup::TFrameDriveGroup(QWidget* owner, CNodeNetwork* node)
  : QFrame(owner), LabelName(new QLabel(this)), Layout(new QHBoxLayout(this)), Node(node)
{
  setObjectName(QString("FrameDriveGroup%1").arg(++g_frames));
  LabelName->setObjectName("LabelName");
  QPalette palette = LabelName->palette();
  palette.setColor(QPalette::WindowText, QColor(37, 37, 37));
  LabelName->setPalette(palette);
  QFont font = LabelName->font();
  font.setWeight(QFont::DemiBold);
  LabelName->setFont(font);
  LabelName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // 48 px designed at the standard font; the label grows with its text.
  LabelName->setMinimumWidth(fontMetrics().averageCharWidth() * 6);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addWidget(LabelName);
}

TFrameDriveGroup::~TFrameDriveGroup() = default;

void TFrameDriveGroup::SetCompact(bool) {}
