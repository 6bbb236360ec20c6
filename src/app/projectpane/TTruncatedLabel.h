#pragma once
// A label that shows its text shortened with "..." to its width, again after every resize,
// and the whole text as its tool tip.

#include <QLabel>

#include "HlpVcl.h"

class TTruncatedLabel final : public QLabel
{
public:
  explicit TTruncatedLabel(QWidget* parent) : QLabel(parent)
  {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }
  void SetFullText(const QString& text)
  {
    Full = text;
    SetTruncatedText(this, Full);
  }
  const QString& GetFullText() const { return Full; }

protected:
  void resizeEvent(QResizeEvent* event) override
  {
    QLabel::resizeEvent(event);
    if (!Full.isEmpty())
      SetTruncatedText(this, Full);
  }

private:
  QString Full;
};
