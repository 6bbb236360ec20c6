#include "TFrameCfgTuningWizard.h"

#include <QHideEvent>
#include <QLabel>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "CCfgTuning.h"
#include "CHandlerHold.h"
#include "HandlerGuard.h"
#include "HlpVcl.h"
#include "ISys.h"
#include "ITuningWizard.h"
#include "IVX.h"
#include "Settings.h"

namespace {

constexpr const char* kWizardLibrary = "TuningWizard.so";
constexpr int kTextNotAvailable = 13902;

}  // namespace

TFrameCfgTuningWizard::TFrameCfgTuningWizard(QWidget* owner, CCfgTuning* group, CCfgItem* item)
  : TFrameCfgItem(owner, item), m_group(group)
{
  setObjectName("FrameCfgTuningWizard");
  PanelTuning = new QWidget(StackPanelMain);
  PanelTuning->setObjectName("PanelTuning");
  auto* layout = new QVBoxLayout(PanelTuning);
  layout->setContentsMargins(0, 0, 0, 0);
  LabelNotAvailable = new QLabel(QString::fromStdString(LoadText(kTextNotAvailable)), PanelTuning);
  LabelNotAvailable->setObjectName("LabelNotAvailable");
  LabelNotAvailable->setWordWrap(true);
  LabelNotAvailable->hide();
  layout->addWidget(LabelNotAvailable);
  PlaceControl(PanelTuning, StackPanelMain);
}

TFrameCfgTuningWizard::~TFrameCfgTuningWizard()
{
  // The window goes through its library before the page's children do.
  UnloadWizard();
}

void TFrameCfgTuningWizard::showEvent(QShowEvent* event)
{
  TFrameCfgItem::showEvent(event);
  // Not inside the show itself: reading the drive waits, and a message may be shown.
  QTimer::singleShot(0, this, [this] {
    RunGuarded([this] {
      if (isVisible() && !m_wizard && !m_loading)
        LoadWizard();
    });
  });
}

void TFrameCfgTuningWizard::hideEvent(QHideEvent* event)
{
  TFrameCfgItem::hideEvent(event);
  // A minimised program keeps its window; a page that is left does not.
  if (event->spontaneous())
    return;
  if (m_loading) {
    // The window is still reading the drive: it goes once that has ended.
    m_unloadPending = true;
    return;
  }
  RunGuarded([this] { UnloadWizard(); });
}

void TFrameCfgTuningWizard::LoadWizard()
{
  if (m_wizard || m_loading)
    return;
  IVX* controller = m_group->GetDevice();
  if (!controller)
    return;
  m_loading = true;
  m_unloadPending = false;
  struct SLoading {
    TFrameCfgTuningWizard* Page;
    ~SLoading()
    {
      Page->m_loading = false;
      if (Page->m_unloadPending) {
        Page->m_unloadPending = false;
        Page->UnloadWizard();
      }
    }
  } loading{this};
  void* object = CreatePluginObject3(hlp::settings::GetPaths()->Plugin.Root + kWizardLibrary, m_module, this,
                                     static_cast<IVX*>(controller));
  if (!object) {
    // The loader or the library has said why.
    UnloadPlugin(m_module, nullptr, nullptr);
    LabelNotAvailable->show();
    return;
  }
  LabelNotAvailable->hide();
  m_wizard = static_cast<ITuningWizard*>(object);
  QWidget* window = m_wizard->GetWindow();
  window->setParent(PanelTuning);
  PanelTuning->layout()->addWidget(window);
  m_group->Register(&TFrameCfgTuningWizard::OnGroupNotify, this);
  // Its result tells nothing the window does not show itself.
  m_wizard->Init(m_group);
  window->show();
}

void TFrameCfgTuningWizard::UnloadWizard()
{
  if (!m_wizard) {
    if (m_module)
      UnloadPlugin(m_module, nullptr, nullptr);
    return;
  }
  m_group->Unregister(&TFrameCfgTuningWizard::OnGroupNotify, this);
  ITuningWizard* wizard = m_wizard;
  m_wizard = nullptr;
  QWidget* window = wizard->GetWindow();
  // A window whose handler still waits for the drive goes once that has returned: it leaves the
  // page, which may go first, and keeps its library until then.
  const QPointer<QWidget> alive = window;
  CHandlerHold::DestroyAndUnload(m_module, wizard, window);
  if (alive)
    alive->setParent(nullptr);
}

void TFrameCfgTuningWizard::OnGroupNotify(void* context, eNotify event)
{
  auto* page = static_cast<TFrameCfgTuningWizard*>(context);
  // Inside the group's apply: a failure here fails the apply, which shows the window's text.
  if (event != eNotifyTuningWrite || !page->m_wizard)
    return;
  std::string failure;
  if (!page->m_wizard->ApplyParameters(failure))
    page->m_group->FailTuningWrite(failure);
}
