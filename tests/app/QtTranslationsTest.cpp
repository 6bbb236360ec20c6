// Qt's own texts follow the program's language: the buttons of a message box and the labels of
// the file dialog, as the user sees them.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include "QtTranslations.h"

namespace {

struct SShownTexts
{
  QString Yes, No, Cancel, LookIn;
};

SShownTexts Shown()
{
  SShownTexts shown;
  QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("?"),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  shown.Yes = box.button(QMessageBox::Yes)->text();
  shown.No = box.button(QMessageBox::No)->text();
  shown.Cancel = box.button(QMessageBox::Cancel)->text();
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel")))
    shown.LookIn = lookIn->text();
  return shown;
}

class QtTranslations : public ::testing::Test
{
protected:
  void TearDown() override { InstallQtTranslations("DE", {}); }  // leaves Qt's English
};

TEST_F(QtTranslations, ProgramLanguagesMapToQtNames)
{
  const struct
  {
    const char* Code;
    const char* Name;
  } cases[] = {{"DE", "de"}, {"", "de"},   {"de", "de"},  {"EN", "en"}, {"en", "en"},
               {"CHS", "zh_CN"}, {"chs", "zh_CN"}, {"FR", "fr"}, {"../de", ""}, {"de_DE", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(QtLanguageName(c.Code), QString::fromLatin1(c.Name)) << c.Code;
}

TEST_F(QtTranslations, MessageBoxesAndFileDialogsSpeakTheChosenLanguage)
{
  ASSERT_TRUE(InstallQtTranslations("DE")) << "Qt's catalogues (qt6-translations-l10n) in "
                                           << QtTranslationFolders().join(QLatin1Char(' ')).toStdString();
  SShownTexts shown = Shown();
  EXPECT_EQ(shown.Yes, QStringLiteral("&Ja"));
  EXPECT_EQ(shown.No, QStringLiteral("&Nein"));
  EXPECT_EQ(shown.Cancel, QStringLiteral("Abbrechen"));
  EXPECT_EQ(shown.LookIn, QStringLiteral("Suchen in:"));

  // Another language replaces the first one; nothing German stays behind.
  ASSERT_TRUE(InstallQtTranslations("EN"));
  shown = Shown();
  EXPECT_EQ(shown.Yes, QStringLiteral("&Yes"));
  EXPECT_EQ(shown.Cancel, QStringLiteral("Cancel"));
  EXPECT_EQ(shown.LookIn, QStringLiteral("Look in:"));

  ASSERT_TRUE(InstallQtTranslations("CHS"));
  shown = Shown();
  EXPECT_NE(shown.Cancel, QStringLiteral("Cancel"));
  EXPECT_NE(shown.Cancel, QStringLiteral("Abbrechen"));
}

TEST_F(QtTranslations, ALanguageWithoutCatalogueFallsBackToGermanAsTheProgramsTexts)
{
  EXPECT_FALSE(InstallQtTranslations("XX"));
  EXPECT_EQ(Shown().Cancel, QStringLiteral("Abbrechen"));
  // A code that is no plain name never reaches the file system.
  EXPECT_FALSE(InstallQtTranslations("../en"));
  EXPECT_EQ(Shown().Cancel, QStringLiteral("Abbrechen"));
}

TEST_F(QtTranslations, NoCatalogueAnywhereLeavesQtsEnglish)
{
  ASSERT_TRUE(InstallQtTranslations("DE"));
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  // A file that is no catalogue is not taken for one.
  std::ofstream(std::filesystem::path(empty.path().toStdString()) / "qtbase_de.qm") << "not a catalogue";
  EXPECT_FALSE(InstallQtTranslations("DE", {empty.path()}));
  EXPECT_EQ(Shown().Cancel, QStringLiteral("Cancel"));
}

}  // namespace
