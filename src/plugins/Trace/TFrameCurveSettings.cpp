/*
 * Shows the limit boxes and switches of one value axis and links them to the chart. User input
 * goes to the CCurveAxis object, which answers through the private view methods here: they set the
 * boxes and switches, read and move the axes attached to the series, and deliver the points held
 * in FShown. The recorder's listener renews FShown and passes on which points are new. The
 * controls must exist before Axis gets any input, because its answers use them without a check.
 */
#include "TFrameCurveSettings.h"

#include <QAction>
#include <QLineSeries>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

#include "IFrameRecorder.h"
#include "TFrameUpDownEdit.h"
#include "TNumberBox.h"

TFrameCurveSettings::TFrameCurveSettings(QWidget* owner, std::function<void(TFrameCurveSettings*)> onAxisChanged,
                                         IFrameRecorder* recorder, QLineSeries* series)
  : QWidget(owner), Recorder(recorder), Series(series)
{
  setObjectName(QStringLiteral("FrameCurveSettings"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(5);
  ToolBar2 = new QToolBar(this);
  acScaleAuto = ToolBar2->addAction(style()->standardIcon(QStyle::SP_TitleBarMaxButton), QStringLiteral("Auto"));
  acScaleAuto->setToolTip(QStringLiteral("Y-Achse automatisch skalieren"));
  acScaleAuto->setCheckable(true);
  ActionSync = ToolBar2->addAction(style()->standardIcon(QStyle::SP_BrowserReload), QStringLiteral("Sync"));
  ActionSync->setToolTip(QStringLiteral("Mit anderen Y-Achsen synchronisieren"));
  ActionSync->setCheckable(true);
  ToolBar2->addSeparator();
  acAutofang = ToolBar2->addAction(style()->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton),
                                   QStringLiteral("Kurve zentrieren"));
  acAutofang->setToolTip(QStringLiteral("Kurve zentrieren"));
  layout->addWidget(ToolBar2);
  FrameMax = new TFrameUpDownEdit(this);
  FrameMax->setObjectName(QStringLiteral("FrameMax"));
  FrameMin = new TFrameUpDownEdit(this);
  FrameMin->setObjectName(QStringLiteral("FrameMin"));
  layout->addWidget(FrameMax);
  layout->addWidget(FrameMin);
  setMaximumWidth(std::max(150, fontMetrics().averageCharWidth() * 22));

  // The constructor of CCurveAxis only stores the view and this callback, so the callback cannot
  // run before Axis is assigned. An owner's handler has to accept nullptr as well, which stands
  // for an axis other than this frame's.
  Axis = std::make_unique<CCurveAxis>(static_cast<ICurveAxisView*>(this), [this, onAxisChanged](CCurveAxis* axis) {
    if (!onAxisChanged)
      return;
    // The handler gets the frame of the axis that changed; other windows' frames are theirs.
    if (axis == Axis.get())
      onAxisChanged(this);
    else
      onAxisChanged(nullptr);
  });
  // Without a series the boxes stay unconnected, as there is no chart axis for them to move.
  if (Series != nullptr) {
    FrameMax->SetOnChange([this](int64_t v) { Axis->OnMaxChanged(v); }, FrameMin);
    FrameMin->SetOnChange([this](int64_t v) { Axis->OnMinChanged(v); }, FrameMax);
  }
  if (Series != nullptr && Recorder != nullptr) {
    // FSeen stays 0 here, so if the first report says points were added, it covers the points
    // fetched here too.
    FShown = Recorder->GetShownPoints(Series);
    Recorder->AddShownPointsListener(this, [this](bool added) { SeriesPointsReplaced(added); });
  }
  // triggered is not emitted by setChecked(), so ShowSwitches can set the switches without
  // starting these handlers again.
  connect(acScaleAuto, &QAction::triggered, this, [this](bool on) { Axis->SetAutoScaleByUser(on); });
  connect(ActionSync, &QAction::triggered, this, [this](bool on) { Axis->SetSynchronizedByUser(on); });
  connect(acAutofang, &QAction::triggered, this, [this] { Axis->CenterByUser(); });
}

TFrameCurveSettings::~TFrameCurveSettings() = default;

// Looked up at each call, so an axis attached to the series later is found as well. The first
// vertical axis decides; the result is null without a series, without such an axis or if it is no
// QValueAxis.
QValueAxis* TFrameCurveSettings::VerticalAxis() const
{
  if (Series != nullptr)
    for (QAbstractAxis* axis : Series->attachedAxes())
      if (axis->orientation() == Qt::Vertical)
        return qobject_cast<QValueAxis*>(axis);
  return nullptr;
}

QValueAxis* TFrameCurveSettings::HorizontalAxis() const
{
  if (Series != nullptr)
    for (QAbstractAxis* axis : Series->attachedAxes())
      if (axis->orientation() == Qt::Horizontal)
        return qobject_cast<QValueAxis*>(axis);
  return nullptr;
}

// With no vertical axis both getters give 0.0, so the range reads as empty, and the two setters do
// nothing.
double TFrameCurveSettings::GetAxisMin() const
{
  QValueAxis* axis = VerticalAxis();
  return axis != nullptr ? axis->min() : 0.0;
}

double TFrameCurveSettings::GetAxisMax() const
{
  QValueAxis* axis = VerticalAxis();
  return axis != nullptr ? axis->max() : 0.0;
}

void TFrameCurveSettings::SetAxisMin(double value)
{
  if (QValueAxis* axis = VerticalAxis())
    axis->setMin(value);
}

void TFrameCurveSettings::SetAxisMax(double value)
{
  if (QValueAxis* axis = VerticalAxis())
    axis->setMax(value);
}

int TFrameCurveSettings::GetPointCount() const { return static_cast<int>(FShown.size()); }

// The index is not checked: callers must keep it from 0 to GetPointCount() - 1, as CCurveAxis does
// by clamping its loops to the point count.
double TFrameCurveSettings::GetPointY(int index) const { return FShown[static_cast<size_t>(index)].y(); }

// Scans from the left for the first point not before the visible range, which relies on x rising
// along the list. With x values 0, 1, 2, 3 and an axis from 1 to 2 the result is 1. If every point
// lies left of the range it is the point count, which is no valid index.
int TFrameCurveSettings::GetFirstDisplayed() const
{
  QValueAxis* x = HorizontalAxis();
  const int count = GetPointCount();
  if (x == nullptr)
    return 0;
  int i = 0;
  while (i < count && FShown[static_cast<size_t>(i)].x() < x->min())
    ++i;
  return i;
}

// The counterpart from the right: the same points and axis give 2. An empty list, or points that
// all lie right of the range, give -1, so callers must clamp before using it.
int TFrameCurveSettings::GetLastDisplayed() const
{
  QValueAxis* x = HorizontalAxis();
  const int count = GetPointCount();
  if (x == nullptr)
    return count - 1;
  int i = count - 1;
  while (i >= 0 && FShown[static_cast<size_t>(i)].x() > x->max())
    --i;
  return i;
}

void TFrameCurveSettings::ShowLimits(int64_t minimum, int64_t maximum)
{
  FrameMin->SetValue(minimum);
  FrameMax->SetValue(maximum);
}

void TFrameCurveSettings::EnableLimits(bool enabled)
{
  FrameMin->SetEnabled(enabled);
  FrameMax->SetEnabled(enabled);
}

void TFrameCurveSettings::ShowSwitches(bool autoScale, bool synchronized)
{
  acScaleAuto->setChecked(autoScale);
  ActionSync->setChecked(synchronized);
}

// FShown has to be renewed first, because Axis reads the points back through GetPointCount and
// GetPointY.
void TFrameCurveSettings::SeriesPointsReplaced(bool added)
{
  FShown = Recorder->GetShownPoints(Series);
  const int count = GetPointCount();
  // Only points the recording brought count as added (a new time window adds none); the
  // frame shows them in blocks, each new point after the ones already looked at.
  if (added) {
    // A list shorter than what was already looked at has started afresh, so all of it is new: with
    // FSeen at 500 and 40 points now, points 0 to 39 are examined.
    if (count < FSeen)
      FSeen = 0;
    Axis->SeriesAfterAddRange(FSeen, count);
  }
  // Also updated when nothing was added, so that points shown by a changed time window are not
  // taken for new ones at the next addition.
  FSeen = count;
}
