#pragma once
// The small buttons of a list row. Every row of a control list is drawn with the same
// buttons, so a row cannot own them: before a row is drawn its owner resets the pool and
// takes, one after the other, the buttons this row shows, giving each a picture, a hint and a
// handler. The first taken stands at the row's right edge, each further one left of it.

#include <QToolButton>

#include <functional>
#include <vector>

class TControlListButton final : public QToolButton
{
  Q_OBJECT

public:
  explicit TControlListButton(QWidget* parent);

  int ImageIndex = -1;
  QString ImageName;
  std::function<void(TControlListButton* button)> OnMouseDown;

protected:
  void mousePressEvent(QMouseEvent* event) override;
};

class CControlListButtonList
{
public:
  CControlListButtonList() { m_buttons.reserve(5); }

  // Twice the same button: kept once.
  void Add(TControlListButton* button);
  // Throws std::out_of_range "Number of buttons exceeded" when all are taken.
  TControlListButton* Next();
  void Reset();
  // Visible exactly when given a picture.
  void UpdateVisibility();

  const std::vector<TControlListButton*>& GetButtons() const { return m_buttons; }

private:
  std::vector<TControlListButton*> m_buttons;  // the row's, not owned
  size_t m_next = 0;
};
