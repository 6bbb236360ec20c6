/*
 * Builds four grids of eight bit rows and then fills in the meanings from the string table. The
 * rows must be numbered first, because SetBitTexts finds a bit by reading the number label back
 * and not by its position.
 */
#include "TFrameDevStateOst.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ISys.h"
#include "TFlowLayout.h"
#include "TGridPanel.h"

namespace {

constexpr int kBitsPerGrid = 8;
constexpr int kFirstBitText = 4701;

QLabel* HeaderLabel(const char* text)
{
  auto* label = new QLabel(QString::fromUtf8(text));
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace

TFrameDevStateOst::TFrameDevStateOst(QWidget* owner) : QWidget(owner)
{
  setObjectName("FrameDevStateOst");
  const int line = fontMetrics().height();
  auto* flow = new TFlowLayout(this, 2 * line, line);
  flow->setContentsMargins(0, 0, 0, 0);
  for (int g = 0; g < 4; ++g) {
    auto* grid = new TGridPanel(kBitsPerGrid + 1);
    grid->setObjectName(QString("GridPanel%1").arg(g + 1));
    std::vector<QWidget*> numbers{HeaderLabel("Bit")};
    // The LED column has no heading, but it needs an entry for row 0 so that each LED lands beside
    // its number.
    std::vector<QWidget*> leds{nullptr};
    std::vector<QWidget*> texts{HeaderLabel("Funktion")};
    for (int row = 0; row < kBitsPerGrid; ++row) {
      // Bits run on across the grids: g = 2 and row = 3 give bit 19, whose LED is Image20 and
      // whose text label is LabelBit19.
      const int bit = g * kBitsPerGrid + row;
      numbers.push_back(new QLabel(QString::number(bit)));
      auto* led = new TLedImage;
      led->setObjectName(QString("Image%1").arg(bit + 1));
      leds.push_back(led);
      auto* text = new QLabel("-");
      text->setObjectName(QString("LabelBit%1").arg(bit));
      texts.push_back(text);
    }
    grid->InsertColumn(0, numbers, Qt::AlignRight | Qt::AlignVCenter);
    grid->InsertColumn(1, leds);
    grid->InsertColumn(2, texts, Qt::AlignLeft | Qt::AlignVCenter);
    flow->addWidget(grid);
    Grids.push_back(grid);
  }
  GridPanel1 = Grids[0];
  GridPanel2 = Grids[1];
  GridPanel3 = Grids[2];
  GridPanel4 = Grids[3];

  // Text ids follow the bits without a gap, from 4701 for bit 0 to 4732 for bit 31. Each grid gets
  // the whole table and picks out its own bits.
  std::vector<std::pair<int, int>> table;
  for (int bit = 0; bit < 32; ++bit)
    table.emplace_back(bit, kFirstBitText + bit);
  for (TGridPanel* grid : Grids)
    SetBitTexts(grid, table);
}

TFrameDevStateOst::~TFrameDevStateOst() = default;

void TFrameDevStateOst::SetBitTexts(TGridPanel* grid, const std::vector<std::pair<int, int>>& table)
{
  for (int row = 0; row < grid->RowCount(); ++row) {
    auto* number = qobject_cast<QLabel*>(grid->ControlAt(0, row));
    auto* text = qobject_cast<QLabel*>(grid->ControlAt(2, row));
    if (!number || !text)
      continue;
    bool ok = false;
    const int bit = number->text().toInt(&ok);
    // The header row ends here: "Bit" is a label but no number.
    if (!ok || bit < 0)
      continue;
    for (const auto& [tableBit, id] : table)
      if (tableBit == bit) {
        text->setText(QString::fromStdString(GetSys().LoadText(id)));
        // With a bit listed twice, the first entry wins.
        break;
      }
  }
}
