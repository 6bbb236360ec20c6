/*
 * Draws a row of text panels side by side; every resize recomputes the stretching panel, and
 * painting then walks the widths from left to right.
 */
#include "TRecorderStatusBar.h"

#include <QPainter>

#include <algorithm>

TRecorderStatusBar::TRecorderStatusBar(QWidget* parent) : QWidget(parent)
{
  setObjectName("StatusBar1");
  Panels[0] = {"X", ValueWidth(), QColor()};
  // A placeholder until the first resize. Panels 1 to 4 keep width 0, and so stay undrawn, until
  // widths are assigned from outside.
  Panels[5].Width = 9999999;
  Panels[6].Width = fontMetrics().horizontalAdvance(QStringLiteral("Ts = 0000.00ms")) + kPanelPadding;
}

int TRecorderStatusBar::ValueWidth() const
{
  return fontMetrics().horizontalAdvance(QStringLiteral("-2147483648")) + kPanelPadding;
}

// At width 800 with 300 taken by the others, panel 5 gets 500; at width 250 it gets 0 and is not
// drawn. Call it again after changing a panel's width.
void TRecorderStatusBar::StatusBar1Resize()
{
  int others = 0;
  for (int i = 0; i < kPanels; ++i)
    if (i != 5)
      others += Panels[i].Width;
  Panels[5].Width = std::max(width() - others, 0);
  update();
}

QSize TRecorderStatusBar::sizeHint() const
{
  return {200, fontMetrics().height() + 8};
}

void TRecorderStatusBar::resizeEvent(QResizeEvent*)
{
  StatusBar1Resize();
}

void TRecorderStatusBar::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  int left = 0;
  for (const SPanel& panel : Panels)
  {
    if (panel.Width > 0)
    {
      painter.setPen(panel.Colour.isValid() ? panel.Colour : palette().color(QPalette::WindowText));
      const QRect rect(left + 3, 0, panel.Width - 6, height());
      painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, panel.Text);
      painter.setPen(palette().color(QPalette::Mid));
      painter.drawLine(left + panel.Width - 1, 2, left + panel.Width - 1, height() - 3);
    }
    left += panel.Width;
  }
}
