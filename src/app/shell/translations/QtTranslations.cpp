#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

namespace {

// The catalogues of Qt itself, then those of the libraries whose windows we show. Only the
// first one decides whether the language counts as loaded.
const char* const kCatalogues[] = {"qtbase", "qscintilla"};

// The translators installed by us; they belong to the application.
std::vector<QPointer<QTranslator>>& Installed()
{
  static std::vector<QPointer<QTranslator>> installed;
  return installed;
}

void RemoveInstalled()
{
  for (const QPointer<QTranslator>& translator : Installed())
  {
    if (translator != nullptr)
    {
      QCoreApplication::removeTranslator(translator);
      delete translator.data();
    }
  }
  Installed().clear();
}

// Loads "<catalogue>_<name>.qm" from the first folder that has it.
bool InstallCatalogue(const QString& catalogue, const QString& name, const QStringList& folders)
{
  auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
  for (const QString& folder : folders)
  {
    if (translator->load(catalogue + QLatin1Char('_') + name, folder))
    {
      QCoreApplication::installTranslator(translator.get());
      Installed().emplace_back(translator.release());
      return true;
    }
  }
  return false;
}

bool InstallLanguage(const QString& name, const QStringList& folders)
{
  // Qt speaks English by itself; its English catalogue holds only plural forms.
  const bool builtIn = name == QLatin1String("en");
  if (!InstallCatalogue(QString::fromLatin1(kCatalogues[0]), name, folders) && !builtIn)
    return false;
  for (size_t i = 1; i < std::size(kCatalogues); ++i)
    InstallCatalogue(QString::fromLatin1(kCatalogues[i]), name, folders);
  return true;
}

}  // namespace

QString QtLanguageName(const std::string& language)
{
  std::string code = language;
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (code.empty() || code == "DE")
    return QStringLiteral("de");
  if (code == "EN")
    return QStringLiteral("en");
  if (code == "CHS")
    return QStringLiteral("zh_CN");
  // The code becomes part of a file name: letters only.
  if (!std::all_of(code.begin(), code.end(), [](unsigned char c) { return c >= 'A' && c <= 'Z'; }))
    return {};
  return QString::fromLatin1(code.c_str()).toLower();
}

QStringList QtTranslationFolders()
{
  return {QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

bool InstallQtTranslations(const std::string& language)
{
  return InstallQtTranslations(language, QtTranslationFolders());
}

bool InstallQtTranslations(const std::string& language, const QStringList& folders)
{
  RemoveInstalled();
  const QString name = QtLanguageName(language);
  if (!name.isEmpty() && InstallLanguage(name, folders))
    return true;
  const QString german = QtLanguageName("DE");
  if (name != german)
    InstallLanguage(german, folders);
  return false;
}
