#include "TFrameValueList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include "HlpVcl.h"

namespace {

// The gap between the longest name and the values.
constexpr int kNameGap = 25;
constexpr int kItemHeight = 28;

}  // namespace

TFrameValueList::TFrameValueList(QWidget* owner) : QWidget(owner)
{
  static int counter = 0;
  setObjectName(QStringLiteral("FrameValueList%1").arg(++counter));
  // Rows for reading only: no focus, no clicks; the colours stay those of enabled text.
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setFixedHeight(0);
}

int TFrameValueList::ItemHeight() const
{
  return std::max(ScaleToDpi(kItemHeight), fontMetrics().height() + 2 * ScaleToDpi(3));
}

void TFrameValueList::SetValues(const std::vector<SValueRow>& rows)
{
  Rows = rows;
  for (QWidget* row : RowWidgets)
    delete row;
  RowWidgets.clear();

  int widest = 0;
  for (const SValueRow& row : Rows)
    widest = std::max(widest, GetTextWidth(font(), QString::fromStdString(row.Name)));
  NameWidth = widest + ScaleToDpi(kNameGap);

  QPalette grey = palette();
  grey.setColor(QPalette::WindowText, palette().color(QPalette::Disabled, QPalette::WindowText));
  const int height = ItemHeight();
  for (const SValueRow& row : Rows) {
    auto* line = new QWidget(this);
    line->setFixedHeight(height);
    auto* h = new QHBoxLayout(line);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    auto* name = new QLabel(QString::fromStdString(row.Name), line);
    name->setFixedWidth(NameWidth);
    auto* value = new QLabel(QString::fromStdString(row.Value), line);
    value->setContentsMargins(ScaleToDpi(3), 0, ScaleToDpi(3), 0);
    value->setLayoutDirection(Qt::LeftToRight);
    value->setPalette(grey);
    auto* unit = new QLabel(QString::fromStdString(row.Unit), line);
    unit->setPalette(grey);
    // Names, values and units of the drive: shown as written, never as markup.
    for (QLabel* label : {name, value, unit}) {
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    h->addWidget(name);
    h->addWidget(value);
    h->addWidget(unit);
    h->addStretch(1);
    layout()->addWidget(line);
    RowWidgets.push_back(line);
  }
  setFixedHeight(static_cast<int>(Rows.size()) * height);
}

QLabel* TFrameValueList::RowLabel(size_t row, int column) const
{
  if (row >= RowWidgets.size() || column < 0 || column > 2)
    return nullptr;
  return qobject_cast<QLabel*>(RowWidgets[row]->layout()->itemAt(column)->widget());
}
