#pragma once
// Saving and restoring a top-level window's size, position and maximized
// state below the user's product key, in the section
// `section` + "\" + the window's objectName(). Qt GUI thread only.
#include <string>

class QWidget;

namespace hlp::settings {

// Writes "Width", "Height", "Top", "Left" and "Maximized" (1 when maximized
// or minimized); failures are ignored value by value.
void SaveFormPlacement(const std::string& section, QWidget* form);

// False (window unchanged) when the section does not exist. Otherwise
// applies the stored values (the window's present ones for missing values),
// keeps the window on the virtual desktop and maximizes it when "Maximized"
// is not 0. Registry failures are thrown; what was applied stays.
bool LoadFormPlacement(const std::string& section, QWidget* form);

}  // namespace hlp::settings
