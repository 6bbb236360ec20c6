#pragma once
// The pictures of the project pane, drawn at run time: the drive pictures by the catalogue's
// picture number (0: a drive the catalogue does not list), the drive rows' small button
// pictures and the menus' pictures, each by its index in the lists the windows name.

#include <QIcon>
#include <QList>

// Index 0 generic, then one per controller model of the catalogue.
QList<QIcon> MakeDrivePictures();
QIcon RowPicture(int index);   // 0..8, see kRowPictureNames
QIcon MenuPicture(int index);  // 0..9
QIcon PanePicture(char16_t glyph);
