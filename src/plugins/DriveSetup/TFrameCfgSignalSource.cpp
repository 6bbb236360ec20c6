/*
 * Keeps the stored pair of position and velocity source in step with two combo boxes.
 * RefreshContent fills each box with the sources the group offers and selects the stored one; a
 * choice in either box goes through OnSourceChange, which stores both sources together. After a
 * motor or feedback event the stored pair is first corrected by KeepSourcesOffered and then shown.
 */
#include "TFrameCfgSignalSource.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include "CCfgDrive.h"
#include "CCfgSignalSource.h"
#include "CDriveData.h"
#include "HlpVcl.h"
#include "ISys.h"

namespace {

// False for an empty list, so the caller then asks for a replacement from an empty list as well.
bool Offered(const std::vector<int>& sources, int source)
{
  return std::find(sources.begin(), sources.end(), source) != sources.end();
}

// Builds a captioned combo box on its own panel and places the panel in the stack. The box is
// returned and the label comes back through the reference; both belong to the panel, which Qt
// deletes with the stack.
QComboBox* AddChoice(QWidget* stack, const char* name, const QString& caption, QLabel*& label)
{
  auto* panel = new QWidget(stack);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(ScaleToDpi(5));
  label = new QLabel(caption, panel);
  auto* box = new QComboBox(panel);
  box->setObjectName(name);
  box->setMinimumWidth(ScaleToFont(box, 200));
  label->setBuddy(box);
  layout->addWidget(label);
  layout->addWidget(box, 0, Qt::AlignLeft);
  TFrameCfgItem::PlaceControl(panel, stack);
  return box;
}

}  // namespace

TFrameCfgSignalSource::TFrameCfgSignalSource(QWidget* owner, CCfgSignalSource* item, CCfgDrive* group)
  : TFrameCfgItem(owner, item), m_item(item), m_group(group)
{
  setObjectName("FrameCfgSignalSource");
  ComboBoxPositionSource = AddChoice(StackPanelMain, "ComboBoxPositionSource",
                                     QString::fromStdString(LoadText(2520)), LabelPositionSource);
  ComboBoxVelocitySource = AddChoice(StackPanelMain, "ComboBoxVelocitySource",
                                     QString::fromStdString(LoadText(2521)), LabelVelocitySource);
  const auto text = [](const int& source) { return CCfgSignalSource::GetSourceText(source); };
  m_positionSources = std::make_unique<TComboVector<int>>(ComboBoxPositionSource, [this](const int&) { OnSourceChange(); }, text);
  m_velocitySources = std::make_unique<TComboVector<int>>(ComboBoxVelocitySource, [this](const int&) { OnSourceChange(); }, text);
  m_group->GetDriveData().Register(&TFrameCfgSignalSource::OnDriveDataNotify, this);
  UpdateTabOrder();
}

TFrameCfgSignalSource::~TFrameCfgSignalSource()
{
  // Events stop before the lists go, since a refresh would use both of them.
  m_group->GetDriveData().Unregister(&TFrameCfgSignalSource::OnDriveDataNotify, this);
  m_velocitySources.reset();
  m_positionSources.reset();
}

void TFrameCfgSignalSource::RefreshContent()
{
  const SSignalSource& stored = m_group->GetDriveData().GetSignalSource();
  m_positionSources->SetItems(m_group->GetPositionSources());
  m_positionSources->Select(stored.PositionSource);
  m_velocitySources->SetItems(m_group->GetVelocitySources());
  m_velocitySources->Select(stored.VelocitySource);
}

void TFrameCfgSignalSource::OnSourceChange()
{
  // Starts from the stored pair and overwrites it with the selections, so that one write carries
  // both sources whichever box was changed.
  SSignalSource sources = m_group->GetDriveData().GetSignalSource();
  m_positionSources->GetSelected(sources.PositionSource);
  m_velocitySources->GetSelected(sources.VelocitySource);
  const bool wasUpdating = m_updating;
  m_updating = true;
  m_item->SetSignalSource(sources);
  m_updating = wasUpdating;
}

// Judges each source on its own. With a stored position source 3 and positions {1, 2}, the
// preferred one of 1 and 2 takes its place, while a velocity source 1 still found in {1, 2} stays.
void TFrameCfgSignalSource::KeepSourcesOffered()
{
  SSignalSource sources = m_group->GetDriveData().GetSignalSource();
  const std::vector<int> positions = m_group->GetPositionSources();
  const std::vector<int> velocities = m_group->GetVelocitySources();
  const SSignalSource old = sources;
  if (!Offered(positions, sources.PositionSource))
    sources.PositionSource = CCfgDrive::PickPreferredPositionSource(positions);
  if (!Offered(velocities, sources.VelocitySource))
    sources.VelocitySource = CCfgDrive::PickPreferredVelocitySource(velocities);
  // Nothing is written when both sources are still offered, so an event that does not affect them
  // leaves the working data alone.
  if (sources.PositionSource != old.PositionSource || sources.VelocitySource != old.VelocitySource)
    m_item->SetSignalSource(sources);
}

void TFrameCfgSignalSource::OnDriveDataNotify(void* context, eNotify event)
{
  auto* page = static_cast<TFrameCfgSignalSource*>(context);
  if (event != eNotifyMotorChanged && event != eNotifyFeedbackChanged)
    return;
  // Must come before the refresh, which selects the stored source in the new list and would
  // otherwise look for one that is no longer in it.
  page->KeepSourcesOffered();
  page->Refresh();
}
