#pragma once
// A condition of a measurement procedure as its page lists it: an info icon and a text.

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QWidget>

#include "HlpVcl.h"

inline QWidget* MakeProcedureInfoPanel(QWidget* parent, const char* name, const QString& text)
{
  auto* panel = new QWidget(parent);
  panel->setObjectName(name);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  auto* icon = new QLabel(panel);
  const int size = ScaleToDpi(24);
  icon->setPixmap(panel->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(size, size));
  icon->setFixedSize(size, size);
  auto* label = new QLabel(text, panel);
  label->setWordWrap(true);
  row->addWidget(icon);
  row->addWidget(label, 1);
  return panel;
}
