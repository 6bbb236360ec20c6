#include "TFormCANopen.h"

#include "IObjUpdater.h"
#include "TCANopenWin.h"

namespace {
int CreatedPages = 0;  // main thread only
}

TFormCANopen::TFormCANopen(QWidget* owner, IGUI* gui, IDevice* device)
  : ICANopenPlugin(owner), CANopen(std::make_unique<TCANopenWin>(gui, device))
{
  ++CreatedPages;
  setObjectName(QStringLiteral("FormCANopen%1").arg(CreatedPages));
  // The page holds the drive's CANopen object and shows nothing: made before the main window
  // shows (a project reopened at start), it would show with it as a piece over the header.
  hide();
}

TFormCANopen::~TFormCANopen() = default;

ICANopen* TFormCANopen::GetCANopen() { return CANopen.get(); }

void TFormCANopen::SetUpdatesPaused(bool paused) { CANopen->GetObjDictn()->GetObjUpdater()->SetPaused(paused); }
