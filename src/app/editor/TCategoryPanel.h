#pragma once
// A panel of the page's side column: a header that folds its content in and out.

#include <QSizePolicy>
#include <QWidget>

class QToolButton;
class QVBoxLayout;

class TCategoryPanel : public QWidget
{
  Q_OBJECT

public:
  TCategoryPanel(const QString& caption, QWidget* parent);
  // The content's layout; the panel owns what is put there.
  QVBoxLayout* Body() const { return m_bodyLayout; }
  QWidget* BodyWidget() const { return m_body; }
  QToolButton* Header() const { return m_header; }
  QString Caption() const;
  void SetCollapsed(bool collapsed);
  bool IsCollapsed() const;

signals:
  void CollapsedChanged(bool collapsed);

private:
  QToolButton* m_header = nullptr;
  QWidget* m_body = nullptr;
  QVBoxLayout* m_bodyLayout = nullptr;
  QSizePolicy::Policy m_openPolicy = QSizePolicy::Preferred;
};
