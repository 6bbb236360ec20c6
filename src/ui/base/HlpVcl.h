#pragma once
// Small helpers on Qt widgets that the windows of every deliverable share: enabling a
// widget tree, key filters of numeric edits, text width and shortening, item-view column
// sizing and clipboard copy, setting values without firing signals, panel heights.

#include <QString>

#include "KeyFilter.h"

class QAbstractButton;
class QAbstractItemView;
class QComboBox;
class QFont;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QStackedWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TNumberBox;

// Enables or disables the widget and every widget below it, each explicitly (a child that
// was disabled on its own is enabled again with its parent).
void SetControlsEnabled(QWidget* control, bool enabled);

// Key filters on widgets that take typed text (line edits, editable combo boxes, number
// boxes): a printable key that the filter refuses is swallowed. Control keys (Backspace,
// Delete, Escape, Enter, Tab, arrows, shortcuts) always reach the widget, so Escape and
// Enter keep closing and accepting dialogs. Installing a filter replaces the previous one.
// With a refusal text ("%1" the key), a swallowed key is named in a tip below the control.
void InstallKeyFilter(QWidget* control, eKeyFilter filter, const QString& refusal = {});
eKeyFilter GetKeyFilter(const QWidget* control);

// The whole text is the link; the label emits linkActivated("#") when clicked.
void SetLinkText(QLabel* label, const QString& text);

int GetTextWidth(const QFont& font, const QString& text);
int GetControlTextWidth(const QWidget* control);  // labels, buttons, line edits, combo boxes
// The text shortened to the width with "..." (see TruncateTextToWidth).
QString TruncateText(const QFont& font, const QString& text, int availableWidth);
// Shows the text shortened to the label's width, the full text as tool tip; both as plain text.
void SetTruncatedText(QLabel* label, const QString& text);
// A tool tip that shows text from outside (drive, files, libraries) as written, never as markup.
QString PlainToolTip(const QString& text);

// Pixels at 96 dpi to the screen's logical dpi and back, rounded (Qt scales physical
// pixels by the device pixel ratio on its own; this follows the font-size setting).
int ScaleToDpi(int value);
int ScaleFromDpi(int value);
bool IsMouseOverControl(const QWidget* control);

// Item views (list views with columns): every column but the last sized to header and
// contents, the last to its contents.
void AutoSizeListViewColumns(QAbstractItemView* view);
// As above, then every column but the last gets `extra` pixels more and the last as many
// fewer, so the total stays.
void SpreadListViewColumns(QAbstractItemView* view, int extra);
// Clears the target and gives it the source's view settings and columns (captions and
// widths). Signal connections are not copied: the caller connects the target itself.
void CopyListViewSettings(QTreeWidget* target, const QTreeWidget* source);
void CopyTreeViewSettings(QTreeWidget* target, const QTreeWidget* source);
// Groups of a list are its top-level items: the id in Qt::UserRole, the header as text.
QTreeWidgetItem* GetListGroup(QTreeWidget* view, int groupId);
QTreeWidgetItem* FindOrAddListGroup(QTreeWidget* view, const QString& header);
// The top-level item that holds the tree's last item; null for an empty tree.
QTreeWidgetItem* GetLastRootNode(QTreeWidget* tree);

// Clipboard copy for an item view: a context menu with "Auswahl kopieren" and "Spalte
// kopieren" (one entry per column), Ctrl+C copies the selected rows tab-separated, Ctrl+A
// selects all. The view becomes multi-select while the manager is attached.
void AddCopyMgr(QAbstractItemView* view);
void RemoveCopyMgr(QAbstractItemView* view);
bool HasCopyMgr(const QAbstractItemView* view);

// Setting values without the signals that report user changes.
void SetEditTextSilent(QLineEdit* edit, const QString& text);
void SetNumberBoxValueSilent(TNumberBox* box, long double value);
void SetCheckedSilent(QAbstractButton* box, bool checked);
void SetItemIndexSilent(QAbstractItemView* list, int row);

// Stack panels are widgets with a QBoxLayout, card panels QStackedWidgets.
// Vertical layout: margins plus the visible items' heights plus the spacing between them;
// horizontal: the widget's height.
int GetStackPanelHeight(const QWidget* panel);
void UpdateStackPanelHeight(QWidget* panel);
// A QStackedWidget is as high as its highest page; this fits it to the current page.
void UpdateCardPanelHeight(QStackedWidget* panel);
// Lays out the widget's tree again after children were shown, hidden or resized.
void RealignStackPanel(QWidget* panel);
void RealignStackPanels(QWidget* control);
// Makes a shown window as high as its layout needs at its present width, after a label that
// wraps its words got a longer text. A window that is not shown yet is left alone.
void FitWindowHeight(QWidget* window);
// One wheel notch (120) scrolls 30 pixels, upward for a positive delta.
void ScrollByWheelDelta(QScrollArea* box, int wheelDelta);
// Stops (resumes) painting of the first ancestor with that object name. Locks are counted:
// painting resumes with the unlock that matches the first lock.
void LockParentDrawing(QWidget* frame, const QString& name);
void UnlockParentDrawing(QWidget* frame, const QString& name);
// How many locks the control holds now.
int GetDrawingLocks(const QWidget* control);
// Closes the first open combo-box popup in the tree; true when one was open.
bool CloseDropDowns(QWidget* control);

void FitToolBarButtons(QToolBar* bar);
int CountVisibleToolButtons(const QToolBar* bar);
// Pops the menu up just below the button.
void PopupBelowControlListItem(QMenu* menu, const QWidget* button);
