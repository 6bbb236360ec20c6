#pragma once
// The 32 bits of the family's device status word 0x2324.01 as a table: per bit its number, an
// LED and its meaning, in four tables of eight bits that stand side by side where the width
// allows. The frame only builds the tables and sets the texts; the device state window lights
// the LEDs (column 1) from the values it receives.

#include <QWidget>

#include <utility>
#include <vector>

class TGridPanel;

class TFrameDevStateOst : public QWidget
{
  Q_OBJECT

public:
  explicit TFrameDevStateOst(QWidget* owner);
  ~TFrameDevStateOst() override;

  // Row 0 of each table is its header; rows 1 to 8 hold the bits.
  TGridPanel* GridPanel1;
  TGridPanel* GridPanel2;
  TGridPanel* GridPanel3;
  TGridPanel* GridPanel4;
  // The four tables in the order of their bits.
  std::vector<TGridPanel*> Grids;

  // Gives the text label (column 2) of every row whose number label (column 0) names a bit of
  // the table {bit, text id} the string table's text; other rows keep theirs.
  static void SetBitTexts(TGridPanel* grid, const std::vector<std::pair<int, int>>& table);
};
