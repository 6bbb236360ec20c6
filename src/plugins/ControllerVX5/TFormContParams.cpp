#include "TFormContParams.h"

#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "FraObj.h"
#include "IVX.h"
#include "Settings.h"
#include "TObjHandlerWin.h"

namespace {

struct SParamRow
{
  int Tab;
  SObjRef Ref;
  bool Heading;  // sub-index 0: the group's heading with the object's name
  TFrameObjUpDown* TFormContParams::*Member;
};

const SParamRow kRows[] = {
  {0, {0x2348, 0, 5, 0, 255}, true, nullptr},
  {0, {0x2348, 1, 5, 0, 255}, false, &TFormContParams::FrameObjUpDownPosKp},
  {0, {0x234A, 0, 5, 0, 255}, true, nullptr},
  {0, {0x234A, 1, 5, 0, 128}, false, nullptr},
  {0, {0x234A, 2, 6, 0, 65535}, false, nullptr},
  {0, {0x2347, 0, 5, 0, 255}, true, nullptr},
  {0, {0x2347, 1, 5, 0, 255}, false, nullptr},
  {0, {0x2347, 2, 5, 0, 255}, false, nullptr},
  {1, {0x2344, 0, 5, 0, 255}, true, nullptr},
  {1, {0x2344, 1, 7, 0, 4294967295}, false, &TFormContParams::FrameObjUpDownVelKp},
  {1, {0x2344, 2, 6, 20, 1000}, false, &TFormContParams::FrameObjUpDownVelTn},
  {1, {0x2349, 0, 5, 0, 255}, true, nullptr},
  {1, {0x2349, 1, 5, 0, 128}, false, nullptr},
  {1, {0x2349, 2, 6, 0, 65535}, false, nullptr},
  {1, {0x2345, 0, 5, 0, 255}, true, nullptr},
  {1, {0x2345, 1, 6, 0, 65535}, false, nullptr},
  {1, {0x2346, 0, 5, 0, 255}, true, nullptr},
  {1, {0x2346, 1, 6, 0, 65535}, false, nullptr},
  {2, {0x2343, 0, 5, 0, 255}, true, nullptr},
  {2, {0x2343, 1, 6, 0, 65535}, false, nullptr},
  {2, {0x2343, 2, 6, 0, 65535}, false, nullptr},
  {3, {0x6081, 0, 7, 0, 4294967295}, false, &TFormContParams::FrameObjUpDownProfVel},
  {3, {0x6083, 0, 7, 0, 4294967295}, false, nullptr},
  {3, {0x6084, 0, 7, 0, 4294967295}, false, nullptr},
  {3, {0x6080, 0, 7, 0, 4294967295}, false, nullptr},
};

}  // namespace

TFormContParams::TFormContParams(QWidget* owner, IVX* controller) : TFormDockable(owner, 7), Controller(controller)
{
  setObjectName("FormContParams");
  setWindowTitle("Reglerparameter");
  auto* layout = new QVBoxLayout(this);
  PageControl1 = new QTabWidget;
  PageControl1->setObjectName("PageControl1");
  layout->addWidget(PageControl1);
  const char* titles[4] = {"Position", "Geschwindigkeit", "Strom", "Profilparameter"};
  for (int i = 0; i < 4; ++i) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    Tabs[i] = new QWidget;
    new QVBoxLayout(Tabs[i]);
    scroll->setWidget(Tabs[i]);
    PageControl1->addTab(scroll, titles[i]);
  }
  FrameObjUpDownPosKp = FrameObjUpDownVelKp = FrameObjUpDownVelTn = FrameObjUpDownProfVel = nullptr;
  const int stored = hlp::settings::ReadInteger("ContParams", "ActivePageIdx", 0);
  PageControl1->setCurrentIndex(stored >= 0 && stored < 4 ? stored : 0);
}

TFormContParams::~TFormContParams()
{
  hlp::settings::WriteInteger("ContParams", "ActivePageIdx", PageControl1->currentIndex());
}

void TFormContParams::Bind()
{
  IObjDictn* dictn = Controller->GetObjDictn();
  if (!dictn)
    return;
  Config = std::make_unique<TObjHandlerWin>(dictn, 1);
  for (const SParamRow& row : kRows) {
    auto* tab = static_cast<QVBoxLayout*>(Tabs[row.Tab]->layout());
    if (row.Heading) {
      auto* label = new QLabel;
      QFont font = label->font();
      font.setBold(true);
      label->setFont(font);
      tab->addWidget(label);
      Config->AddLabel(label, row.Ref, false, false);
      continue;
    }
    auto* frame = new TFrameObjUpDown;
    frame->setObjectName(QString("FrameObjUpDown%1_%2").arg(row.Ref.Index, 4, 16).arg(row.Ref.SubIndex));
    tab->addWidget(frame);
    // Write-through: Enter, a step or leaving the edit sends the value to the drive.
    Config->AddFrame(frame, row.Ref, true);
    if (row.Member)
      this->*row.Member = frame;
  }
  for (QWidget* tab : Tabs)
    static_cast<QVBoxLayout*>(tab->layout())->addStretch(1);
}

void TFormContParams::showEvent(QShowEvent* event)
{
  TFormDockable::showEvent(event);
  if (!Config)
    Bind();
  if (!Config)
    return;
  Config->SetActive(true);
  if (RefreshOnShow && Controller->CheckOnline(false))
    Config->UpdateControls(false);
  RefreshOnShow = false;
}

void TFormContParams::hideEvent(QHideEvent* event)
{
  if (Config)
    Config->SetActive(false);
  RefreshOnShow = true;
  TFormDockable::hideEvent(event);
}
