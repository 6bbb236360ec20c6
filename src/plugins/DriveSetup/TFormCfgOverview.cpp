/*
 * Shows the configuration groups of a drive in a tree and the pages of one group on a second card,
 * where they are edited and applied. A click goes through TreeGroupsClicked to OpenGroup;
 * LeaveGroup leads back and rebuilds the tree. The containers report to OnModified and OnError,
 * and UpdateApplyAction turns the resulting flags into the state of the apply button. m_shown is
 * the open group or -1, m_unread marks groups whose last reading failed, and m_busy counts running
 * operations, whose end Release waits for before the form is deleted.
 */
#include "TFormCfgOverview.h"

#include <QAction>
#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <iterator>

#include "CBackgroundStep.h"
#include "CCfgItem.h"
#include "CCfgDrive.h"
#include "CCfgLimits.h"
#include "CCfgOperation.h"
#include "CCfgOptional.h"
#include "CCfgSystem.h"
#include "CCfgTuning.h"
#include "HandlerGuard.h"
#include "HlpVcl.h"
#include "ISys.h"
#include "Settings.h"
#include "TDriveSystemsDB.h"
#include "TFrameCfgDrive.h"
#include "TFrameCfgItem.h"
#include "TFrameCfgLimits.h"
#include "TFrameCfgOperation.h"
#include "TFrameCfgOptional.h"
#include "TFrameCfgSystem.h"
#include "TFrameCfgTuning.h"
#include "TFrameHintBar.h"
#include "UserDatabase.h"
#include "WaitCursor.h"

namespace {

// Both are stored in column 0 of a tree row: the group index, and the item's index within the
// group, which is -1 on a group header.
constexpr int kGroupRole = Qt::UserRole;
constexpr int kItemRole = Qt::UserRole + 1;
constexpr int kIconCount = 26;
constexpr int kContentDelayMs = 25;

const char* const kNotEditedHere = "Wird hier nicht bearbeitet.";
const char* const kNotRead = "Die Einstellungen konnten nicht vom Antrieb gelesen werden.";

// One plain icon per image index in the colour of the group that shows it, so that the items of
// one group read together: an item of one group may take its image index from another's range
// (the I/Os of the Optional group share the switches' icon of the Limits group). No letter on it:
// a letter reads as a key to press, and the items that share an image index would share it.
TCfgImageCollection MakeItemIcons(int group)
{
  static const QColor kGroupColours[] = {QColor(0, 120, 212), QColor(16, 137, 62), QColor(202, 80, 16),
                                         QColor(135, 100, 184), QColor(0, 153, 188), QColor(118, 118, 118)};
  // A further group without a colour of its own stops the build here; otherwise the clamp below
  // would quietly give it the last colour.
  static_assert(std::size(kGroupColours) == TFormCfgOverview::kGroupCount);
  QPixmap pixmap(48, 48);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(kGroupColours[std::clamp(group, 0, TFormCfgOverview::kGroupCount - 1)]);
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(QRectF(2, 2, 44, 44), 10, 10);
  painter.end();
  // All indexes from 0 to 25 get the same picture, so an item's image index only has to lie in
  // that range.
  TCfgImageCollection images;
  for (int index = 0; index < kIconCount; ++index)
    images.Add(QIcon(pixmap));
  return images;
}

std::array<TCfgImageCollection, TFormCfgOverview::kGroupCount> MakeGroupIcons()
{
  std::array<TCfgImageCollection, TFormCfgOverview::kGroupCount> icons;
  for (int g = 0; g < TFormCfgOverview::kGroupCount; ++g)
    icons[static_cast<size_t>(g)] = MakeItemIcons(g);
  return icons;
}

std::unique_ptr<TDriveSystemsDB> OpenProductDatabase()
{
  const hlp::settings::TSettingsPaths* paths = hlp::settings::GetPaths();
  const std::string catalog = paths->Machine.Database + "DriveSystems.db";
  const std::string user = paths->User.Database + "DriveSystemsUser.db";
  // The user file must exist before the database is used: products are saved into it.
  std::string error;
  products::CreateUserDatabase(user, error);
  auto database = std::make_unique<TDriveSystemsDB>(catalog, user);
  if (const std::string* language = hlp::settings::GetLanguage())
    database->SetLanguage(*language);
  return database;
}

}  // namespace

// Marks the form as busy for as long as it lives; several may exist at once. When the last one
// ends and the form was released meanwhile, the form is deleted with deleteLater, because one of
// its methods may still be on the call stack.
class TFormCfgOverview::CBusy
{
public:
  explicit CBusy(TFormCfgOverview* form) : m_form(form) { ++m_form->m_busy; }
  ~CBusy()
  {
    if (--m_form->m_busy == 0 && m_form->m_released)
      m_form->deleteLater();
  }
  CBusy(const CBusy&) = delete;
  CBusy& operator=(const CBusy&) = delete;

private:
  TFormCfgOverview* m_form;
};

TFormCfgOverview::TFormCfgOverview(QWidget* owner, IGUI* /*gui*/, CCfgDrive* drive, CCfgSystem* system,
                                   CCfgLimits* limits, CCfgTuning* tuning, CCfgOperation* operation,
                                   CCfgOptional* optional)
  : IDriveSetupPlugin(owner, 0, 1, true), m_database(OpenProductDatabase()), m_images(MakeGroupIcons()),
    m_setup(drive->GetDevice())
{
  setObjectName("FormCfgOverview");
  setWindowTitle(QStringLiteral("Konfiguration"));
  // The inner lambda refers to work, which belongs to the caller of the runner, so
  // RunBackgroundStep has to be finished with it when it returns.
  m_setup.SetRunner([this](const std::function<void()>& work) {
    RunBackgroundStep(this, QStringLiteral("Bitte warten..."), false, [&](const std::atomic<bool>&) { work(); });
  });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  CardPanelMain = new QStackedWidget(this);
  CardPanelMain->setObjectName("CardPanelMain");
  layout->addWidget(CardPanelMain);

  // The group list.
  CardGroups = new QWidget(CardPanelMain);
  CardGroups->setObjectName("CardGroups");
  auto* groupsLayout = new QVBoxLayout(CardGroups);
  TreeGroups = new QTreeWidget(CardGroups);
  TreeGroups->setObjectName("TreeGroups");
  TreeGroups->setColumnCount(3);
  TreeGroups->setHeaderLabels({QStringLiteral("Einstellung"), QStringLiteral("Wert"), QStringLiteral("Hinweis")});
  TreeGroups->setRootIsDecorated(false);
  TreeGroups->setIconSize(QSize(ScaleToDpi(20), ScaleToDpi(20)));
  TreeGroups->header()->setStretchLastSection(true);
  groupsLayout->addWidget(TreeGroups);
  CardPanelMain->addWidget(CardGroups);
  // Depending on the platform, one click can raise both signals. The second call does no harm, as
  // OpenGroup returns when the group is already shown.
  connect(TreeGroups, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) { TreeGroupsClicked(row); });
  connect(TreeGroups, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* row) { TreeGroupsClicked(row); });

  // The content card: header, the shown container, error hint, footer.
  CardContent = new QWidget(CardPanelMain);
  CardContent->setObjectName("CardContent");
  auto* contentLayout = new QVBoxLayout(CardContent);
  LabelContentHeader = new QLabel(CardContent);
  LabelContentHeader->setObjectName("LabelContentHeader");
  QFont headerFont = LabelContentHeader->font();
  headerFont.setPointSizeF(headerFont.pointSizeF() * 1.5);
  headerFont.setBold(true);
  LabelContentHeader->setFont(headerFont);
  contentLayout->addWidget(LabelContentHeader);
  ScrollBoxContent = new QScrollArea(CardContent);
  ScrollBoxContent->setObjectName("ScrollBoxContent");
  ScrollBoxContent->setWidgetResizable(true);
  ScrollBoxContent->setFrameShape(QFrame::NoFrame);
  // Created without a parent because setWidget hands it to the scroll area, which owns it from
  // then on.
  PanelContent = new QWidget;
  PanelContent->setObjectName("PanelContent");
  auto* panelLayout = new QVBoxLayout(PanelContent);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  ScrollBoxContent->setWidget(PanelContent);
  // The pages' needs change as they are built and shown: the overview's own change with them.
  PanelContent->installEventFilter(this);
  contentLayout->addWidget(ScrollBoxContent, 1);
  FrameHintBar = new TFrameHintBar(CardContent);
  FrameHintBar->setObjectName("FrameHintBar");
  FrameHintBar->SetHintType(1);
  FrameHintBar->hide();
  contentLayout->addWidget(FrameHintBar);
  auto* footer = new QHBoxLayout;
  LabelApplied = new QLabel(QStringLiteral("Die Einstellungen wurden in den Antrieb übernommen."), CardContent);
  LabelApplied->setObjectName("LabelApplied");
  LabelApplied->hide();
  footer->addWidget(LabelApplied, 1);
  ActionApply = new QAction(QStringLiteral("Übernehmen"), this);
  ActionApply->setObjectName("ActionApply");
  ActionApply->setEnabled(false);
  connect(ActionApply, &QAction::triggered, this, [this] { RunGuarded([this] { ActionApplyExecute(); }); });
  ButtonApply = new QPushButton(ActionApply->text(), CardContent);
  ButtonApply->setObjectName("ButtonApply");
  ButtonApply->setEnabled(false);
  connect(ButtonApply, &QPushButton::clicked, ActionApply, &QAction::trigger);
  // The button mirrors the action: a click triggers the action, and every change of the action
  // updates the button. Code that allows or blocks applying therefore sets ActionApply only.
  connect(ActionApply, &QAction::changed, ButtonApply, [this] { ButtonApply->setEnabled(ActionApply->isEnabled()); });
  ButtonDone = new QPushButton(QStringLiteral("Fertig"), CardContent);
  ButtonDone->setObjectName("ButtonDone");
  connect(ButtonDone, &QPushButton::clicked, this, [this] { RunGuarded([this] { CancelOrLeaveGroup(); }); });
  footer->addWidget(ButtonApply);
  footer->addWidget(ButtonDone);
  contentLayout->addLayout(footer);
  CardPanelMain->addWidget(CardContent);
  // Limited to the card and its children, so Escape pressed elsewhere in the window does not close
  // the group.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), CardContent);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, [this] { RunGuarded([this] { CancelOrLeaveGroup(); }); });

  TimerContent = new QTimer(this);
  TimerContent->setObjectName("TimerContent");
  TimerContent->setSingleShot(true);
  TimerContent->setInterval(kContentDelayMs);
  // Started by OpenGroup and run 25 ms later. m_keepClickedInView is set only here, so the
  // rangeChanged handler below stays idle until the first alignment is done.
  connect(TimerContent, &QTimer::timeout, this, [this] {
    RealignStackPanel(PanelContent);
    m_keepClickedInView = true;
    ScrollToClickedPage();
  });
  // Pages get their heights after they are shown (values read, texts wrapped): until the user
  // scrolls, the clicked page is brought back into view whenever the content's height changes.
  QScrollBar* scroll = ScrollBoxContent->verticalScrollBar();
  connect(scroll, &QAbstractSlider::rangeChanged, this, [this] {
    if (m_keepClickedInView)
      QTimer::singleShot(0, this, [this] {
        // Tested a second time because the user may have scrolled, or left the group, before this
        // queued call runs.
        if (m_keepClickedInView)
          ScrollToClickedPage();
      });
  });
  // This signal comes from operating the bar, not from setValue, so ScrollToClickedPage does not
  // clear the flag by its own scrolling.
  connect(scroll, &QAbstractSlider::actionTriggered, this, [this] { m_keepClickedInView = false; });

  // The position in this list is the group index used everywhere: by GroupTitle, m_images,
  // m_unread and the tree rows. It also decides which groups count as later ones in ApplyShown.
  m_containers = {new TFrameCfgDrive(PanelContent, drive, m_database.get()),
                  new TFrameCfgSystem(PanelContent, system, m_database.get()),
                  new TFrameCfgLimits(PanelContent, limits),
                  new TFrameCfgTuning(PanelContent, tuning),
                  new TFrameCfgOperation(PanelContent, operation),
                  new TFrameCfgOptional(PanelContent, optional)};
  for (int g = 0; g < kGroupCount; ++g) {
    TFrameCfgContainer* container = m_containers[static_cast<size_t>(g)];
    container->hide();
    panelLayout->addWidget(container);
    container->onModified = [this, g](bool modified) { OnModified(g, modified); };
    container->onError = [this, g](const SCfgError& error) { OnError(g, error); };
    // The controller asks for its pending changes to be applied.
    container->onRefresh = [this] {
      // Going through the action keeps its guard against exceptions. A request that arrives while
      // applying is not allowed is dropped.
      if (ActionApply->isEnabled())
        ActionApply->trigger();
    };
    container->onApplyHoldChanged = [this] { UpdateApplyAction(); };
    // The token is a CBusy behind a shared pointer. As long as the container's caller keeps a
    // copy, Release only hides the form, and the groups' pages stay alive.
    container->onHold = [this] { return std::static_pointer_cast<void>(std::make_shared<CBusy>(this)); };
    // Points into m_images, which must not be replaced or resized while the containers exist.
    container->images = &m_images[static_cast<size_t>(g)];
  }
  panelLayout->addStretch();
  ListGroups();
}

TFormCfgOverview::~TFormCfgOverview()
{
  // Closes an open group as LeaveGroup does, but without rebuilding a tree that is about to go.
  if (m_shown >= 0) {
    TFrameCfgContainer* shown = GetContainer(m_shown);
    shown->Deactivate();
    shown->Clear();
  }
  // The containers go before the database their item models use.
  for (TFrameCfgContainer*& container : m_containers) {
    delete container;
    container = nullptr;
  }
}

// The caller must not use the form after this call: it is gone at once or goes when the last CBusy
// ends.
void TFormCfgOverview::Release()
{
  if (m_busy == 0) {
    delete this;
    return;
  }
  m_released = true;
  hide();
}

TFrameCfgContainer* TFormCfgOverview::GetContainer(int group) const
{
  return group >= 0 && group < kGroupCount ? m_containers[static_cast<size_t>(group)] : nullptr;
}

QString TFormCfgOverview::GroupTitle(int group)
{
  static const char* const kTitles[kGroupCount] = {"Antrieb", "System", "Grenzwerte", "Regelung", "Betrieb",
                                                   "Optionen"};
  return group >= 0 && group < kGroupCount ? QString::fromUtf8(kTitles[group]) : QString();
}

// Rebuilds the tree from scratch, so row pointers taken earlier are invalid afterwards. An
// exception from one group or item becomes text in its hint column, and the remaining rows are
// still listed.
void TFormCfgOverview::ListGroups()
{
  TreeGroups->clear();
  for (int g = 0; g < kGroupCount; ++g) {
    TFrameCfgContainer* container = GetContainer(g);
    // A group the drive did not let us read shows what it held before: not as the drive's.
    QString problem = m_unread[static_cast<size_t>(g)] ? QString::fromUtf8(kNotRead) : QString();
    try {
      container->UpdateItems();
    } catch (const std::exception& e) {
      problem = QString::fromStdString(e.what());
    }
    auto* header = new QTreeWidgetItem(TreeGroups, {GroupTitle(g), QString(), problem});
    header->setData(0, kGroupRole, g);
    header->setData(0, kItemRole, -1);
    QFont font = header->font(0);
    font.setBold(true);
    header->setFont(0, font);
    // A header takes the whole width only without a problem text, since that text sits in the
    // third column and would be covered.
    header->setFirstColumnSpanned(problem.isEmpty());
    const std::vector<CCfgItem*>& items = container->GetItems();
    for (size_t i = 0; i < items.size(); ++i) {
      CCfgItem* item = items[i];
      std::string value;
      std::string hint;
      try {
        if (!IsCfgItemAvailable(item))
          continue;
        value = item->GetValueTextOrDash();
        hint = item->GetHint();
      } catch (const std::exception& e) {
        hint = e.what();
      }
      if (!container->HasItemPage(item))
        hint += std::string(hint.empty() ? "" : " ") + kNotEditedHere;
      auto* row = new QTreeWidgetItem(header, {QString::fromStdString(item->GetTitle()), QString::fromStdString(value),
                                               QString::fromStdString(hint)});
      row->setData(0, kGroupRole, g);
      // The index refers to GetItems and not to the row's place in the tree. If item 1 is not
      // available, item 2 becomes the second row but still carries 2.
      row->setData(0, kItemRole, static_cast<int>(i));
      row->setIcon(0, m_images[static_cast<size_t>(g)].GetIcon(item->GetImageIndex()));
      row->setToolTip(1, row->text(1));
      row->setToolTip(2, row->text(2));
    }
  }
  TreeGroups->expandAll();
  TreeGroups->resizeColumnToContents(0);
  TreeGroups->resizeColumnToContents(1);
}

void TFormCfgOverview::TreeGroupsClicked(QTreeWidgetItem* row)
{
  if (!row)
    return;
  const int group = row->data(0, kGroupRole).toInt();
  const bool header = row->data(0, kItemRole).toInt() < 0;
  TFrameCfgContainer* container = GetContainer(group);
  if (!container || (header && !container->OpensFromHeader()))
    return;
  const int item = row->data(0, kItemRole).toInt();
  // Kept for ScrollToClickedPage, which runs after the group has opened. A click on a header
  // leaves null, and the view then starts at the top.
  m_clickedItem = item >= 0 && item < int(container->GetItems().size()) ? container->GetItems()[size_t(item)] : nullptr;
  RunGuarded([&] { OpenGroup(group); });
}

void TFormCfgOverview::OpenGroup(int group)
{
  TFrameCfgContainer* container = GetContainer(group);
  if (!container || IsBusy() || m_shown == group)
    return;
  // Until this method ends, a Release only hides the form instead of deleting it while pages are
  // being created or activated.
  CBusy busy(this);
  if (m_shown >= 0)
    LeaveGroup();
  LabelContentHeader->setText(GroupTitle(group));
  container->CreateItemFrames();
  for (TFrameCfgContainer* other : m_containers)
    if (other != container)
      other->hide();
  container->show();
  // Set, together with the flags below, before Activate: reports from the container are accepted
  // only for the shown group, and a reset after Activate would wipe out what they said.
  m_shown = group;
  m_pending = false;
  m_applyAllowed = true;
  LabelApplied->hide();
  ShowError({});
  ButtonDone->setText(QStringLiteral("Fertig"));
  CardPanelMain->setCurrentWidget(CardContent);
  container->Activate();
  TimerContent->start();
  UpdateApplyAction();
}

int TFormCfgOverview::PagesFrameWidth() const
{
  // The box's scroll bar and the margins of the card and the window around the pages.
  const int bar = ScrollBoxContent->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ScrollBoxContent);
  const QMargins margins = CardContent->layout()->contentsMargins() + layout()->contentsMargins();
  return bar + margins.left() + margins.right();
}

QSize TFormCfgOverview::sizeHint() const
{
  QSize hint = IDriveSetupPlugin::sizeHint();
  if (CardPanelMain->currentWidget() != CardContent)
    return hint;
  // The content card with the pages whole in place of their scroll box: as wide as the pages
  // beside the box's scroll bar, as high as the card with the pages' height for the box's.
  const QSize pages = PanelContent->sizeHint().expandedTo(PanelContent->minimumSizeHint());
  const QSize card = CardContent->sizeHint();
  hint.setWidth(std::max({hint.width(), card.width(), pages.width() + PagesFrameWidth()}));
  // Swaps the scroll box's height for that of the pages. With a card hint of 500, a box hint of
  // 200 and pages 900 high, the result is 500 - 200 + 900 = 1200, unless the base hint is larger.
  hint.setHeight(std::max(hint.height(), card.height() - ScrollBoxContent->sizeHint().height() + pages.height()));
  return hint;
}

// Raises only the width, so that pages are not cut off at the side. Missing height is left to the
// vertical scroll bar.
QSize TFormCfgOverview::minimumSizeHint() const
{
  QSize least = IDriveSetupPlugin::minimumSizeHint();
  if (CardPanelMain->currentWidget() != CardContent)
    return least;
  const int pages = PanelContent->minimumSizeHint().expandedTo(PanelContent->minimumSize()).width();
  least.setWidth(std::max(least.width(), pages + PagesFrameWidth()));
  return least;
}

bool TFormCfgOverview::eventFilter(QObject* watched, QEvent* event)
{
  // The outer layout caches its hints, so it is invalidated when the pages ask for a new layout.
  // The event itself is only observed and goes on to the base class.
  if (watched == PanelContent && event->type() == QEvent::LayoutRequest && layout() != nullptr)
    layout()->invalidate();
  return IDriveSetupPlugin::eventFilter(watched, event);
}

void TFormCfgOverview::ScrollToClickedPage()
{
  // The page of the item that was clicked comes to the top; the group's first otherwise.
  TFrameCfgContainer* container = GetContainer(m_shown);
  TFrameCfgItem* page = container ? container->PageOf(m_clickedItem) : nullptr;
  // The position is taken relative to the panel, however deep the page is nested. setValue limits
  // it to the bar's range, so a page near the end may stop below the top edge.
  ScrollBoxContent->verticalScrollBar()->setValue(page ? page->mapTo(PanelContent, QPoint(0, 0)).y() : 0);
}

// Serves both the button and Escape. If the container had an inner edit to cancel, that is all
// that happens and the group stays open; otherwise the group is left.
void TFormCfgOverview::CancelOrLeaveGroup()
{
  TFrameCfgContainer* container = GetContainer(m_shown);
  if (container && m_pending && !m_applying && container->CancelInnerEdit())
    return;
  LeaveGroup();
}

// Has no effect during an apply, so a group cannot be closed while its values are being written.
void TFormCfgOverview::LeaveGroup()
{
  TFrameCfgContainer* container = GetContainer(m_shown);
  if (!container || m_applying)
    return;
  m_keepClickedInView = false;
  container->Deactivate();
  container->Clear();
  container->hide();
  // Changed only after Deactivate and Clear, so their reports still belong to this group;
  // m_pending and the hint are then reset over whatever they left. The button text and
  // m_applyAllowed are set anew by OpenGroup.
  m_shown = -1;
  m_pending = false;
  ShowError({});
  LabelApplied->hide();
  CardPanelMain->setCurrentWidget(CardGroups);
  ListGroups();
  UpdateApplyAction();
}

void TFormCfgOverview::OnModified(int group, bool modified)
{
  // Only the shown group's state drives the footer; the groups brought in line after a new motor
  // report their failures through their error records.
  if (group != m_shown)
    return;
  m_pending = modified;
  if (modified)
    LabelApplied->hide();
  ButtonDone->setText(modified ? QStringLiteral("Abbrechen") : QStringLiteral("Fertig"));
  UpdateApplyAction();
}

void TFormCfgOverview::OnError(int group, const SCfgError& error)
{
  if (group != m_shown)
    return;
  // An empty text means there is no error and allows applying. With an error, applying is blocked
  // unless the record itself permits it.
  m_applyAllowed = error.Text.empty() || error.ApplyAllowed;
  ShowError(error.Text);
  UpdateApplyAction();
}

// An empty text clears and hides the bar. A real one also takes down the label that says the
// settings were applied.
void TFormCfgOverview::ShowError(const std::string& text)
{
  FrameHintBar->SetHint(QString::fromStdString(text));
  FrameHintBar->setVisible(!text.empty());
  if (!text.empty())
    LabelApplied->hide();
}

// The action's state is derived here from the flags, so a method that changes m_shown, m_pending,
// m_applying or m_applyAllowed has to call this afterwards.
void TFormCfgOverview::UpdateApplyAction()
{
  const TFrameCfgContainer* shown = GetContainer(m_shown);
  ActionApply->setEnabled(shown && m_pending && !m_applying && m_applyAllowed && !shown->HoldsApply());
}

void TFormCfgOverview::ActionApplyExecute()
{
  // IsBusy is not part of the action's state, so a trigger can arrive while another operation
  // runs. It is ignored then.
  if (m_shown < 0 || m_applying || IsBusy() || GetContainer(m_shown)->HoldsApply())
    return;
  CBusy busy(this);
  m_applying = true;
  UpdateApplyAction();
  LabelApplied->hide();
  bool ok = false;
  try {
    ok = ApplyShown();
  } catch (...) {
    // The flags are put right before the exception travels on to RunGuarded. With m_applying still
    // set, the group could be neither applied again nor left.
    m_applying = false;
    m_pending = true;
    UpdateApplyAction();
    throw;
  }
  m_applying = false;
  if (ok) {
    LabelApplied->show();
  } else {
    // Not everything reached the drive: the changes still count as pending.
    m_pending = true;
    ButtonDone->setText(QStringLiteral("Abbrechen"));
  }
  UpdateApplyAction();
}

// Applies the shown group and, if that group calls for it, the later ones in index order, stopping
// at the first failure. With group 0 shown and group 2 failing, groups 0 and 1 have been applied
// and groups 3 to 5 are not touched.
bool TFormCfgOverview::ApplyShown()
{
  CWaitCursor wait;
  TFrameCfgContainer* shown = GetContainer(m_shown);
  if (!shown->Apply())
    return false;
  // What the drive took is what the group shows.
  m_unread[static_cast<size_t>(m_shown)] = false;
  if (!shown->NeedsFollowingRefresh())
    return true;
  // A new motor: the later groups are read again, take their defaults and are written.
  for (int g = m_shown + 1; g < kGroupCount; ++g) {
    TFrameCfgContainer* later = GetContainer(g);
    m_unread[static_cast<size_t>(g)] = !later->RefreshGroup();
    if (m_unread[static_cast<size_t>(g)]) {
      ShowError(GroupTitle(g).toStdString() + ": " + kNotRead);
      return false;
    }
    for (CCfgItem* item : later->GetItems())
      item->SetDefaults();
    if (!later->Apply()) {
      // OnError ignores groups that are not shown, so the text is fetched from the later group and
      // shown under its title in the open group's hint bar.
      ShowError(GroupTitle(g).toStdString() + ": " + later->GetGroup()->GetError().Text);
      return false;
    }
  }
  return true;
}

void TFormCfgOverview::showEvent(QShowEvent* event)
{
  IDriveSetupPlugin::showEvent(event);
  // The reading is started once per form. A show without a connected drive leaves the flag unset,
  // so a later show can still start it.
  if (m_readFromDrive || m_containers.empty() || !m_containers.front()->GetGroup()->IsOnline())
    return;
  m_readFromDrive = true;
  // After the show: a read that waits for the drive must not run inside the show itself.
  QTimer::singleShot(0, this, [this] {
    // A group may have been opened or an operation begun since the show. The reading is then
    // skipped, so that it does not close the group or run into the operation.
    if (!IsBusy() && m_shown < 0)
      RunGuarded([this] { ReloadGroups(); });
  });
}

void TFormCfgOverview::ReloadGroups()
{
  // Released while the drive was busy: nobody will look at the list any more.
  if (m_released)
    return;
  // Closed before the groups are read again, so that no page is active while the values beneath it
  // are replaced.
  if (m_shown >= 0)
    LeaveGroup();
  CWaitCursor wait;
  for (size_t g = 0; g < m_containers.size(); ++g)
    m_unread[g] = !m_containers[g]->RefreshGroup();
  ListGroups();
}

bool TFormCfgOverview::SaveConfigurationFile()
{
  // While another operation runs, the request is refused with false and no message; the file,
  // import and restore methods below do the same.
  if (IsBusy())
    return false;
  CBusy busy(this);
  if (m_setup.SaveConfigurationFile())
    return true;
  GetSys().ShowMessage(m_setup.GetError(), eMsgError, eMsgOk);
  return false;
}

bool TFormCfgOverview::ApplyConfigurationFile()
{
  if (IsBusy())
    return false;
  CBusy busy(this);
  const bool ok = m_setup.ApplyConfigurationFile();
  // Done after a failure too, as some objects may have been written by then. It comes before the
  // message, so the list is already up to date when the message appears.
  ReloadGroups();
  // Which objects the drive did not take, or why nothing was written: only this knows.
  if (!ok)
    GetSys().ShowMessage(m_setup.GetError(), eMsgError, eMsgOk);
  return ok;
}

bool TFormCfgOverview::ImportValues(IObjDictn* source)
{
  if (IsBusy())
    return false;
  CBusy busy(this);
  // Runs while this method's own CBusy is held. The ReloadGroups that follows does not test IsBusy
  // and so is not blocked by it.
  const bool ok = m_setup.ImportValues(source);
  ReloadGroups();
  // Which objects the drive did not take, or why nothing was written: only this knows.
  if (!ok)
    GetSys().ShowMessage(m_setup.GetError(), eMsgError, eMsgOk);
  return ok;
}

bool TFormCfgOverview::ImportConfiguration(const std::string& configFile)
{
  if (IsBusy())
    return false;
  CBusy busy(this);
  const bool ok = m_setup.ImportConfiguration(configFile);
  ReloadGroups();
  // Which objects the drive did not take, or why nothing was written: only this knows.
  if (!ok)
    GetSys().ShowMessage(m_setup.GetError(), eMsgError, eMsgOk);
  return ok;
}

bool TFormCfgOverview::RestoreFactorySettings()
{
  if (IsBusy())
    return false;
  CBusy busy(this);
  // The imports leave an open group only in ReloadGroups, after the writing. Here it is closed
  // first, so its pages are not active during the restore.
  if (m_shown >= 0)
    LeaveGroup();
  const eRestoreResult result = m_setup.RestoreFactorySettings();
  // eRestoreNotSaved also leads to a new reading, although it is reported with a message and
  // returns false. After other failures the list stays as it was.
  if (result == eRestoreDone || result == eRestoreNotSaved)
    ReloadGroups();
  if (result != eRestoreDone)
    GetSys().ShowMessage(m_setup.GetError(), eMsgError, eMsgOk);
  return result == eRestoreDone;
}

std::string TFormCfgOverview::GetDatasheetLink(const std::string& name)
{
  // The database is passed as a raw pointer and remains owned by m_database.
  return m_setup.GetDatasheetLink(m_database.get(), name);
}
