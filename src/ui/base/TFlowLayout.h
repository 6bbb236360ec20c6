#pragma once
// A layout that places its items side by side and wraps to a new row where the width ends,
// so a page shows several groups next to each other when it is wide and one below the other
// when it is narrow. It reports the height it needs for a width, so in a scroll area that
// resizes its widget the page scrolls exactly where it does not fit.

#include <QLayout>
#include <QList>

class TFlowLayout final : public QLayout
{
public:
  // Spacings in pixels; callers derive them from the font.
  TFlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing);
  ~TFlowLayout() override;

  TFlowLayout(const TFlowLayout&) = delete;
  TFlowLayout& operator=(const TFlowLayout&) = delete;

  void addItem(QLayoutItem* item) override;
  int count() const override { return static_cast<int>(m_items.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;
  int HorizontalSpacing() const { return m_hSpacing; }
  int VerticalSpacing() const { return m_vSpacing; }

private:
  // Lays the items out in `rect` (only measures when `apply` is false); the height used.
  int DoLayout(const QRect& rect, bool apply) const;

  QList<QLayoutItem*> m_items;
  int m_hSpacing;
  int m_vSpacing;
};
