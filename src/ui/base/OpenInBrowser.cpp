/*
 * Passes an address to a replaceable opener and shows an error message naming the address when
 * that opener returns false.
 */
#include "OpenInBrowser.h"

#include <QDesktopServices>
#include <QUrl>

#include <string>
#include <utility>

#include "ISys.h"

namespace {

constexpr int kTextNoBrowser = 15595;

TUrlOpener& Opener()
{
  static TUrlOpener opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  return opener;
}

}  // namespace

bool OpenInBrowser(const QUrl& url)
{
  if (Opener()(url))
    return true;
  std::string text = LoadText(kTextNoBrowser);
  // Without a "%s" the text is shown as loaded.
  if (const size_t at = text.find("%s"); at != std::string::npos)
    text.replace(at, 2, url.toString().toStdString());
  GetSys().ShowMessage(text, eMsgError, eMsgOk);
  return false;
}

void SetUrlOpener(TUrlOpener opener)
{
  // An empty function restores the desktop opener, so Opener() stays callable.
  Opener() = opener ? std::move(opener) : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}
