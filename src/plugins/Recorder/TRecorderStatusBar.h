#pragma once
// The recorder frame's status bar: seven panels, each drawn in its own width (the time and
// the four channels' values under the mouse, the recording state, the sample time); panel 5
// takes what the others leave. The frame writes the panels' texts and calls update().

#include <QColor>
#include <QString>
#include <QWidget>

class TRecorderStatusBar final : public QWidget
{
public:
  static constexpr int kPanels = 7;
  static constexpr int kPanelPadding = 12;  // the text's inset and the separator line

  explicit TRecorderStatusBar(QWidget* parent);

  struct SPanel
  {
    QString Text;
    int Width = 0;
    QColor Colour;
  };
  SPanel Panels[kPanels];

  // A panel that shows a time or a curve's value: the widest 32-bit number fits.
  int ValueWidth() const;
  // Panel 5 gets what the others leave.
  void StatusBar1Resize();

  QSize sizeHint() const override;

protected:
  void resizeEvent(QResizeEvent*) override;
  void paintEvent(QPaintEvent*) override;
};
