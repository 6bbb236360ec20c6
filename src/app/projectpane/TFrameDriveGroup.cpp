#include "TFrameDriveGroup.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
int g_counter = 0;  // main thread
}

TFrameDriveGroup::TFrameDriveGroup(QWidget* owner, CNode* node) : QFrame(owner), Node(node)
{
  // The counter rises before use, so the names run FrameDriveGroup1, FrameDriveGroup2 and so on.
  setObjectName(QStringLiteral("FrameDriveGroup%1").arg(++g_counter));
  setFixedHeight(32);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  LabelName = new QLabel(QStringLiteral("####-#"), this);
  LabelName->setObjectName(QStringLiteral("LabelName"));
  LabelName->setMinimumWidth(48);
  LabelName->setAlignment(Qt::AlignCenter);
  QFont font(QStringLiteral("Segoe UI Semibold"));
  font.setPixelSize(12);
  font.setWeight(QFont::DemiBold);
  LabelName->setFont(font);
  LabelName->setStyleSheet(QStringLiteral("color: rgb(37, 37, 37);"));
  layout->addWidget(LabelName);
  layout->addStretch();
}

void TFrameDriveGroup::SetCompact(bool) {}
