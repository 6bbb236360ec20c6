#pragma once
// How checked and bound input controls show the state of their text: invalid input light
// red, valid input that waits for Enter or leaving the control light green, and the reason
// for a refusal as a tool tip where the text is typed.

#include <QColor>

class QString;
class QWidget;

inline const QColor kInputInvalidColour{255, 202, 202};
inline const QColor kInputPendingColour{194, 231, 213};

// Sets the control's background (QPalette::Base), also in the line edit inside a spin box or
// an editable combo box; an invalid colour returns to the style's.
void SetInputColour(QWidget* control, const QColor& colour);
// The background of a control the user cannot change (read-only entry).
void SetReadOnlyColour(QWidget* control);
// A refusal: the reason opens as a tool tip below the control and stays its hover text. An
// empty reason closes the tip this control opened and gives it `normalTip` again.
void ShowRefusalTip(QWidget* control, const QString& reason, const QString& normalTip);
// For a window that names the reason next to the field itself: the control's refusals only
// become its hover text, no tip opens over the window's own message.
void ShowRefusalsInline(QWidget* control);
