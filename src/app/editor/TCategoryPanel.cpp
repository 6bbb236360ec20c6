/*
 * Builds a panel that folds under its header button, whose check mark is the one record of the
 * open state. Clicks and SetCollapsed both change that mark, and the toggled handler then updates
 * the arrow, the body and the size policy before it emits CollapsedChanged.
 */
#include "TCategoryPanel.h"

#include <QToolButton>
#include <QVBoxLayout>

TCategoryPanel::TCategoryPanel(const QString& caption, QWidget* parent) : QWidget(parent)
{
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_header = new QToolButton(this);
  m_header->setText(caption);
  m_header->setCheckable(true);
  // Set before the handler is connected: the handler uses m_body, which does not exist yet.
  m_header->setChecked(true);
  m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  m_header->setArrowType(Qt::DownArrow);
  m_header->setAutoRaise(true);
  m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  QFont f = m_header->font();
  f.setBold(true);
  m_header->setFont(f);
  layout->addWidget(m_header);
  m_body = new QWidget(this);
  m_bodyLayout = new QVBoxLayout(m_body);
  const int margin = fontMetrics().height() / 4;
  m_bodyLayout->setContentsMargins(margin, margin, margin, margin);
  layout->addWidget(m_body, 1);
  connect(m_header, &QToolButton::toggled, this, [this](bool open) {
    m_header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    m_body->setVisible(open);
    // A folded panel gives its room to the others; open, it takes what it took before.
    if (open) {
      setSizePolicy(sizePolicy().horizontalPolicy(), m_openPolicy);
    } else {
      // Saved at each fold, so a policy the owner set later survives: Expanding becomes Fixed,
      // then Expanding again.
      m_openPolicy = sizePolicy().verticalPolicy();
      setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    }
    emit CollapsedChanged(!open);
  });
}

QString TCategoryPanel::Caption() const { return m_header->text(); }

// toggled fires on a change only, so folding twice cannot save Fixed as the open policy.
void TCategoryPanel::SetCollapsed(bool collapsed) { m_header->setChecked(!collapsed); }

bool TCategoryPanel::IsCollapsed() const { return !m_header->isChecked(); }
