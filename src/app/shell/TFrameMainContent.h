#pragma once
// The main window's content area: the navigation in the middle and, on the right, the side
// panes ("extra content": tools and help). Each pane has a check button in the header bar and a
// card in a pane that slides in from the right; one pane at a time is open and its width is
// remembered per pane. A pane can carry a header control (the help's tool bar) that moves into
// the pane's header while the pane is shown.

#include <QIcon>
#include <QWidget>

#include <functional>
#include <vector>

#include "CDockSiteShare.h"

class QSplitter;
class QStackedWidget;
class QToolBar;
class QToolButton;
class QHBoxLayout;

class TFrameMainContent final : public QWidget
{
  Q_OBJECT

public:
  using TImages = std::function<QIcon(int imageIndex)>;
  TFrameMainContent(QWidget* owner, TImages images);
  ~TFrameMainContent() override;

  // The tool bar with the panes' buttons; the main window moves it into its header bar.
  QWidget* GetHeader() const;
  // Where the navigation goes.
  QWidget* GetClientArea() const { return m_client; }

  void AddExtraContent(const QString& caption, int imageIndex, int disabledImageIndex, QWidget* control, int width,
                       bool resizable, QWidget* headerControl);
  // Width 250 at 96 dpi, not resizable, no header control.
  void AddExtraContent(const QString& caption, int imageIndex, int disabledImageIndex, QWidget* control);
  void ShowExtraContentFor(QWidget* control);
  void AutoShowExtraContentFor(QWidget* control);
  void AutoCloseExtraContent();
  int GetExtraContentWidth(QWidget* control);
  // A disabled button says why in its tool tip, when a reason is given.
  void SetExtraContentEnabled(QWidget* control, bool enabled, const QString& why = {});

  // For the tests: whether a pane is open, and which control it shows.
  bool IsExtraContentOpen() const;
  QWidget* OpenExtraContent() const;
  int PaneWidth() const;
  QToolButton* GetButton(QWidget* control) const;
  QWidget* GetPaneHeader() const { return m_paneHeader; }

private:
  struct SExtraContent
  {
    QToolButton* Button = nullptr;
    QWidget* Card = nullptr;
    QString Caption;
    int ImageIndex = -1;
    int DisabledImageIndex = -1;
    int Width = 250;
    bool Resizable = false;
    QWidget* Control = nullptr;        // not owned
    QWidget* HeaderControl = nullptr;  // not owned
  };

  SExtraContent* EntryFor(QWidget* control);
  SExtraContent* ActiveEntry();
  void ShowExtraContent(SExtraContent& entry);
  void ButtonClicked(QToolButton* button);
  void CloseClicked();
  void ClosePane();
  void RememberWidth();
  // The room beside the pane: what the windows beside need, at their least or as they would like.
  SSidePaneRoom Room(const SExtraContent& entry, bool least) const;
  void PaneDragged();
  void ReturnHeaderControl(SExtraContent* entry);

  TImages m_images;
  QToolBar* m_toolBar;
  QSplitter* m_splitter;
  QWidget* m_client;
  QWidget* m_pane;
  QWidget* m_paneHeader;
  QHBoxLayout* m_paneHeaderLayout;
  QStackedWidget* m_cards;
  std::vector<SExtraContent> m_entries;
  bool m_userChoice = false;
};
