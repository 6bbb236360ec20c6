/*
 * Draws the icons of the pane at run time from font glyphs and simple shapes, so no image files
 * are loaded. Glyph paints one character centred on a transparent square and serves the row, menu
 * and pane pictures, while Drive paints a labelled housing. All of it uses QPixmap and the
 * application font, so it needs a running QApplication and belongs on the GUI thread.
 */
#include "DrivePictures.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <iterator>

namespace {

QIcon Glyph(QChar glyph, const QColor& colour, int size)
{
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QFont font = QApplication::font();
  // Three quarters of the picture's height leaves a margin around the character: 15 pixels for
  // size 20, 18 for size 24.
  font.setPixelSize(size * 3 / 4);
  painter.setFont(font);
  painter.setPen(colour);
  painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(glyph));
  return QIcon(pixmap);
}

QIcon Drive(const QString& label, const QColor& body)
{
  QPixmap pixmap(46, 48);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(8, 2, 30, 44), 4, 4);
  painter.fillPath(path, body);
  painter.setPen(QColor(60, 60, 60));
  painter.drawPath(path);
  QFont font = QApplication::font();
  font.setPixelSize(10);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(8, 2, 30, 44), Qt::AlignCenter, label);
  return QIcon(pixmap);
}

}  // namespace

QList<QIcon> MakeDrivePictures()
{
  // The position in this list is the picture number, so new entries belong at the end.
  return {Drive(QStringLiteral("?"), QColor(150, 150, 150)), Drive(QStringLiteral("VX"), QColor(0, 110, 170)),
          Drive(QStringLiteral("VX5"), QColor(0, 146, 207))};
}

QIcon RowPicture(int index)
{
  static const char16_t glyphs[] = {u'\u26A1', u'\u26A1', u'\u25B6', u'\u25A0', u'\u26A0',
                                    u'\u21C4', u'\u2193', u'\u22EF', u'\u2193'};
  // Runs parallel to glyphs. The range check below looks at glyphs only, so both arrays must keep
  // the same length.
  static const QRgb colours[] = {qRgb(0, 140, 0), qRgb(90, 90, 90), qRgb(0, 140, 0), qRgb(90, 90, 90),
                                 qRgb(200, 0, 0), qRgb(200, 0, 0), qRgb(230, 120, 0), qRgb(60, 60, 60),
                                 qRgb(60, 60, 60)};
  if (index < 0 || index >= int(std::size(glyphs)))
    return {};
  // Rows are redrawn on every move of the pointer: each picture is drawn once.
  static QIcon cache[std::size(glyphs)];
  // A default-constructed QIcon is null, which marks a picture not drawn yet.
  if (cache[index].isNull())
    cache[index] = Glyph(QChar(glyphs[index]), QColor(colours[index]), 20);
  return cache[index];
}

QIcon MenuPicture(int index)
{
  static const char16_t glyphs[] = {u'\u2716', u'\u270E', u'\u21C4', u'\u2261', u'\u2193',
                                    u'\u21BB', u'\u2B07', u'\u2B06', u'\u2715', u'\u2713'};
  // An index outside the table gives a null icon. Unlike the row pictures, these are drawn anew on
  // each call.
  if (index < 0 || index >= int(std::size(glyphs)))
    return {};
  return Glyph(QChar(glyphs[index]), QColor(60, 60, 60), 24);
}

QIcon PanePicture(char16_t glyph) { return Glyph(QChar(glyph), QColor(60, 60, 60), 24); }
