#pragma once
// Base of every configuration item page: a header with the item's icon, title and an optional
// on/off switch, above a vertical stack into which the derived page puts its controls. The page
// keeps its height fitted to its content: any change inside the stack re-lays it out a moment
// later, so a burst of changes costs one layout.

#include <QWidget>

class CCfgItem;
class QCheckBox;
class QFrame;
class QIcon;
class QLabel;
class QTimer;

// A control's place in a stack panel; moving it changes the order of the stack.
class TStackPanelItem
{
public:
  TStackPanelItem(QWidget* panel, QWidget* control) : m_panel(panel), m_control(control) {}
  int GetIndex() const;
  // 0 is the first place; an index past the end moves it to the end.
  void SetIndex(int index);
  QWidget* GetControl() const { return m_control; }

private:
  QWidget* m_panel;
  QWidget* m_control;
};

// A width laid out in pixels at the standard font, for the widget's own font, so fields grow
// with a larger font.
int ScaleToFont(const QWidget* widget, int designPixels);

class TFrameCfgItem : public QWidget
{
  Q_OBJECT
public:
  // item is borrowed: it outlives the page.
  TFrameCfgItem(QWidget* owner, CCfgItem* item);
  ~TFrameCfgItem() override;

  CCfgItem* GetCfgItem() const { return m_item; }

  // Reloads the controls (unless the page is writing itself), then collapses the content while
  // the switch is shown and off, and fits the page's height.
  void Refresh();
  // The item icon, as the container hands it over.
  void SetItemIcon(const QIcon& icon);

  // Hiding a page first tells it that it is switched off.
  static void SetPageVisible(TFrameCfgItem* page, bool visible);
  // Appends the control to the stack panel; the result moves it within the stack.
  static TStackPanelItem PlaceControl(QWidget* control, QWidget* panel);

  bool IsContentCollapsed() const { return !m_autoSize; }
  // True while a height re-layout is pending.
  bool IsHeightUpdatePending() const { return m_timerUpdateHeight != nullptr; }

  QWidget* PanelHeader;
  QCheckBox* ToggleSwitch1;
  QLabel* LabelHeader;
  QWidget* StackPanelMain;
  QFrame* CurvyPanel1;
  QLabel* VirtualImageItemIcon;

  virtual void OnSwitch(bool on) {}
  virtual void RefreshContent() {}
  virtual void AfterSwitch() {}
  // True while the page holds something begun that must not be applied yet.
  virtual bool HoldsApply() const { return false; }
  // A cancel of the group reaches the page first: true when the page took it back to where it
  // was before an edit of its own was opened (the group's other changes stay).
  virtual bool CancelInnerEdit() { return false; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Tab follows the stacks top to bottom, also through controls placed after others were made.
  void UpdateTabOrder();

  // Set while the page writes into its group, so the reload that the write causes does not
  // overwrite the control being edited.
  bool m_updating = false;

private:
  void ToggleSwitch1Click(bool checked);
  void StackPanelMainResize();
  void TimerUpdateHeightTimer();
  int NeededFrameHeight() const;
  void UpdateFrameHeight();

  CCfgItem* m_item;                            // not owned
  QTimer* m_timerUpdateHeight = nullptr;  // child of the page; null when idle
  bool m_autoSize = true;
  bool m_inHeightUpdate = false;
};
