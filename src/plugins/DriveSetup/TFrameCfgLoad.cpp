/*
 * Edits the load of the system group, either typed into a number box or taken from an
 * identification dialog in a plugin library. Both ways end in the item's SetLoad. The page listens
 * to the group's system data and refreshes when the settings change, except while it is writing a
 * typed value itself. The box's limit depends on the current load unit and is worked out again on
 * each content refresh.
 */
#include "TFrameCfgLoad.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <string>

#include "CCfgLoad.h"
#include "CCfgSystem.h"
#include "CCfgUnits.h"
#include "CNumberInputHandler.h"
#include "CParameter.h"
#include "HandlerGuard.h"
#include "HlpVcl.h"
#include "ISetupWizard.h"
#include "IVX.h"
#include "PluginLoader.h"
#include "Settings.h"
#include "TNumberBox.h"
#include "VirtualDrive.h"

namespace {

constexpr const char* kWizardLibrary = "SetupWizard.so";
constexpr int kDialogApplied = 1;
// The drive keeps the load in 32 bits (0x2329.10).
constexpr double kMaxDriveLoad = 4294967295.0;

}  // namespace

TFrameCfgLoad::TFrameCfgLoad(QWidget* owner, CCfgSystem* group, CCfgLoad* item)
  : TFrameCfgItem(owner, item), m_group(group), m_item(item)
{
  setObjectName("FrameCfgLoad");
  auto* panel = new QWidget(StackPanelMain);
  panel->setObjectName("StackPanelLoad");
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(ScaleToDpi(5));
  LabelLoadCaption = new QLabel(panel);
  LabelLoadCaption->setObjectName("LabelLoadCaption");
  NumberBoxLoad = new TNumberBox(panel);
  NumberBoxLoad->setObjectName("NumberBoxLoad");
  NumberBoxLoad->setFixedWidth(ScaleToFont(NumberBoxLoad, 120));
  LabelLoadCaption->setBuddy(NumberBoxLoad);
  LabelLoadUnit = new QLabel(panel);
  LabelLoadUnit->setObjectName("LabelLoadUnit");
  ButtonIdentify = new QPushButton(QStringLiteral("Automatisch identifizieren"), panel);
  ButtonIdentify->setObjectName("ButtonIdentify");
  auto* row = new QHBoxLayout;
  row->setSpacing(ScaleToDpi(5));
  row->addWidget(NumberBoxLoad);
  row->addWidget(LabelLoadUnit);
  row->addSpacing(ScaleToDpi(12));
  row->addWidget(ButtonIdentify);
  row->addStretch(1);
  layout->addWidget(LabelLoadCaption);
  layout->addLayout(row);
  PlaceControl(panel, StackPanelMain);

  // The range is just 0 to 0 until RefreshContent sets the real one.
  m_loadInput = std::make_unique<CNumberInputHandler>(NumberBoxLoad, CParameter(0.0, 0.0, 0.0, 1));
  m_loadInput->OnApply = [this] { OnLoadApply(); };
  connect(ButtonIdentify, &QPushButton::clicked, this, [this] { RunGuarded([this] { ButtonIdentifyClick(); }); });
  // The page passes itself as the context, and the destructor must unregister with the same
  // function and pointer, or a later notification would reach a destroyed page.
  m_group->GetSysData().Register(&TFrameCfgLoad::OnSysDataNotify, this);
  UpdateTabOrder();
}

TFrameCfgLoad::~TFrameCfgLoad()
{
  m_group->GetSysData().Unregister(&TFrameCfgLoad::OnSysDataNotify, this);
  m_loadInput.reset();
}

void TFrameCfgLoad::RefreshContent()
{
  LabelLoadCaption->setText(QString::fromStdString(m_item->GetLoadCaption()));
  LabelLoadUnit->setText(QString::fromStdString(m_item->GetLoadUnitText()));
  // No more than the drive can hold in the load unit.
  const double scale = m_item->GetLoadScale();
  // The limit is rounded down to one decimal, so it stays within what the drive can hold. With a
  // scale of 0.001 the product 4294967.295 becomes 4294967.2. A scale that is zero, negative or
  // not finite gives a limit of 0.
  const double max = std::isfinite(scale) && scale > 0.0 ? std::floor(kMaxDriveLoad * scale * 10.0) / 10.0 : 0.0;
  m_loadInput->SetParameter(CParameter(m_group->GetSysData().GetLoad(), 0.0, max, 1));
  m_loadInput->SetValueDouble(m_group->GetSysData().GetLoad());
}

void TFrameCfgLoad::OnLoadApply()
{
  // The flag keeps OnSysDataNotify from reloading the box in the middle of its own write. The
  // former value is put back, not false, so an enclosing write stays marked.
  const bool wasUpdating = m_updating;
  m_updating = true;
  m_item->SetLoad(m_loadInput->GetValueDouble());
  m_updating = wasUpdating;
}

void TFrameCfgLoad::ButtonIdentifyClick()
{
  IVX* controller = m_group->GetDevice();
  // Identification needs a real drive; without a device, or when the virtual drive is refused,
  // nothing is loaded.
  if (!controller || RefuseOnVirtualDrive(controller->GetDevice()))
    return;
  // Units and factor are collected before the dialog runs, since the page may be gone once it
  // returns.
  const std::string positionUnit = CCfgUnits::GetUnitText(m_group->GetSysData().GetUnits().PositionUnit);
  const std::string loadUnit = LabelLoadUnit->text().toStdString();
  const double positionFactor = m_item->GetIdentificationFactor();
  TPluginModule module = nullptr;
  void* object =
    CreatePluginObject3(hlp::settings::GetPaths()->Plugin.Root + kWizardLibrary, module, this, static_cast<IVX*>(controller));
  if (!object) {
    // The loader has said why; a library whose start-up failed is freed here.
    UnloadPlugin(module, nullptr, nullptr);
    return;
  }
  auto* wizard = static_cast<ISetupWizard*>(object);
  // The dialog is a child of this page: should the page go while the dialog runs, the dialog
  // goes with it, and neither may be touched afterwards.
  const QPointer<TFrameCfgLoad> self(this);
  const QPointer<QObject> dialog(dynamic_cast<QObject*>(wizard));
  wizard->SetIdentificationParams(loadUnit, positionUnit, positionFactor);
  const int result = wizard->ShowModal();
  // The result must be read while the dialog still exists, before UnloadPlugin. If the dialog was
  // destroyed along with its parent, the load stays 0 and null is passed in place of the object,
  // so it is not released a second time.
  double load = 0.0;
  if (dialog && result == kDialogApplied)
    load = static_cast<double>(wizard->GetIdentifiedLoad());
  UnloadPlugin(module, dialog ? object : nullptr, nullptr);
  if (!self || result != kDialogApplied)
    return;
  // Unlike OnLoadApply this leaves m_updating alone, so a settings notification refreshes the box
  // with the identified load.
  m_item->SetLoad(load);
}

void TFrameCfgLoad::OnSysDataNotify(void* context, eNotify event)
{
  auto* page = static_cast<TFrameCfgLoad*>(context);
  if (event == eNotifySettingsChanged && !page->m_updating)
    page->Refresh();
}
