#pragma once
// Qt's own texts in the program's language: the standard buttons of message boxes and button
// boxes, the file and folder dialogs, the context menus of edit fields. They come from Qt's
// translation catalogues (qtbase_<language>.qm), which the distribution installs in Qt's
// translations folder.

#include <QString>
#include <QStringList>

#include <string>

// Qt's name of a language code of the program (any case): "DE" or empty "de", "EN" "en",
// "CHS" "zh_CN"; another code of letters only in lower case ("FR" "fr"); empty for anything
// else.
QString QtLanguageName(const std::string& language);

// Where Qt's catalogues are looked for: Qt's own translations folder.
QStringList QtTranslationFolders();

// Installs Qt's catalogues for `language` into the application, in place of those this
// function installed before. The program's own texts fall back to German, so Qt's do too
// when the language has no catalogue. True when the language's own catalogue was loaded
// (English is built into Qt and needs none). Main thread, once the QApplication exists.
bool InstallQtTranslations(const std::string& language);
bool InstallQtTranslations(const std::string& language, const QStringList& folders);
