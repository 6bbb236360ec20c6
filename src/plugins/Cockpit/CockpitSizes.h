#pragma once
// Sizes of the cockpit's controls, from the font they show their text in: the pages keep their
// proportions with any font and screen scale.

#include <QFontMetrics>
#include <QSize>
#include <QWidget>

namespace cockpit {

// The width of n average characters of the widget's font.
inline int TextWidth(const QWidget* widget, int chars)
{
  return widget->fontMetrics().averageCharWidth() * chars;
}

// The icon buttons beside the boxes (send, activate, repeat): a little wider than high.
inline QSize ButtonSize(const QWidget* widget)
{
  const int line = widget->fontMetrics().lineSpacing();
  return {line * 5 / 2, line * 3 / 2};
}

}  // namespace cockpit
