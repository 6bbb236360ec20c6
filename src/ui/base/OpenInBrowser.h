#pragma once
// Web addresses (data sheets, online manuals) go to the user's browser; a machine without one
// says so with the address, instead of nothing happening.

#include <functional>

class QUrl;

// True when the browser took the address; false after the message.
bool OpenInBrowser(const QUrl& url);

// What hands the address to the desktop (QDesktopServices::openUrl); tests put their own.
using TUrlOpener = std::function<bool(const QUrl&)>;
void SetUrlOpener(TUrlOpener opener);
