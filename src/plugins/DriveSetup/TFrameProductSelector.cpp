/*
 * Shows a drop-down tree of products and the facts of the chosen one, or a second card with the
 * editor. Choices by mouse, by search or from code run through SelectByText, which loads the
 * product into Selector, fills the panel through ShowProduct and then calls OnProductSelected. The
 * tree is matched to products by name, and products are the nodes that have a parent. Setup comes
 * first, since it fills the tree and sets the callbacks. Card switches by the two links share
 * m_productBeforeEditor and m_editorCommitted, which decide what a return selects and whether the
 * host hears of it. Height changes are fitted at once and again from a short timer, with the
 * page's drawing locked in between.
 */
#include "TFrameProductSelector.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QPixmap>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <sstream>
#include <utility>

#include "CCfgItem.h"
#include "OpenInBrowser.h"
#include "HandlerGuard.h"
#include "HlpVcl.h"
#include "ISys.h"
#include "StringTable.h"
#include "TDriveSystemsDB.h"
#include "TFrameProductEditor.h"
#include "TSearchExtProduct.h"
#include "TTreeComboBox.h"

namespace {

const QString kCardContent = QStringLiteral("CardContent");
// Counts from the latest UpdateHeight, since each further call restarts the wait.
constexpr int kHeightTimerMs = 25;
constexpr int kTextNotAvailable = 1512;
constexpr int kTextGearRatio = 2540;
constexpr int kTextManualSetting = 2543;
constexpr int kTextProductSelection = 2544;
constexpr int kTextProductUnreadable = 18620;  // "%s" product, "%s" reason
// ShowProduct captions a type whose first parameter has this id with the gear ratio text instead
// of the parameter's own name.
constexpr int kGearNumeratorParameter = 21;

QString Q(const std::string& text)
{
  return QString::fromStdString(text);
}

// Replaces the first "%s" only; a text without one comes back unchanged.
QString WithName(int textId, const std::string& name)
{
  std::string text = LoadText(textId);
  if (const size_t at = text.find("%s"); at != std::string::npos)
    text.replace(at, 2, name);
  return Q(text);
}

// The page content's drawing, locked for the length of a scope.
class CContentLock
{
public:
  // Scopes nest, for example when Setup holds one and the SelectByText it reaches takes another,
  // so each lock needs exactly one unlock.
  explicit CContentLock(QWidget* frame) : m_frame(frame) { LockParentDrawing(m_frame, kCardContent); }
  ~CContentLock() { UnlockParentDrawing(m_frame, kCardContent); }
  // A copy would unlock a second time for a lock that was taken once.
  CContentLock(const CContentLock&) = delete;
  CContentLock& operator=(const CContentLock&) = delete;

private:
  QWidget* m_frame;
};

int g_frameCount = 0;  // names every frame uniquely

QLabel* MakeLinkLabel(QWidget* parent, const char* name)
{
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  return label;
}

// Counts groups and products together, also those in collapsed groups. One group with three
// products gives 4.
int CountNodes(QTreeWidget* tree)
{
  int n = 0;
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    ++n;
  return n;
}

// Counts in the order the tree is drawn when fully open, each group followed by its products.
// Index 0 is the first group and index 1 its first product if it has one; an index past the end
// gives null.
QTreeWidgetItem* NodeAt(QTreeWidget* tree, int index)
{
  int n = 0;
  for (QTreeWidgetItemIterator it(tree); *it; ++it, ++n)
    if (n == index)
      return *it;
  return nullptr;
}

}  // namespace

// Members are initialised in the order the header declares them, and most widgets here take an
// earlier one as parent. Moving a declaration above that of its parent would hand over a pointer
// that is not set yet.
TFrameProductSelector::TFrameProductSelector(QWidget* owner, TDriveSystemsDB* database, const SProductCategory& category)
  : QWidget(owner), Selector(database, category), CardPanelProduct(new QStackedWidget(this)),
    CardProductSelector(new QWidget(CardPanelProduct)), PanelProductSelector(new QWidget(CardProductSelector)),
    StackPanelProduct(new QWidget(PanelProductSelector)), ComboBoxProduct(new TTreeComboBox(StackPanelProduct)),
    LabelParameter(new QLabel(StackPanelProduct)), LabelType(new QLabel(StackPanelProduct)),
    LinkLabelDataSheet(MakeLinkLabel(StackPanelProduct, "LinkLabelDataSheet")),
    LinkLabelManualSetting(MakeLinkLabel(StackPanelProduct, "LinkLabelManualSetting")),
    PanelImage(new QWidget(PanelProductSelector)), ImageMotor(new QLabel(PanelImage)),
    CardProductEditor(new QWidget(CardPanelProduct)),
    LinkLabelProductSelection(MakeLinkLabel(CardProductEditor, "LinkLabelProductSelection")),
    FrameProductEditor(nullptr)
{
  setObjectName(QStringLiteral("FrameProductSelector") + QString::number(++g_frameCount));
  CardPanelProduct->setObjectName("CardPanelProduct");
  ComboBoxProduct->setObjectName("ComboBoxProduct");

  auto* frameLayout = new QVBoxLayout(this);
  frameLayout->setContentsMargins(0, 0, 0, 0);
  frameLayout->addWidget(CardPanelProduct);
  frameLayout->addStretch();
  CardPanelProduct->addWidget(CardProductSelector);
  CardPanelProduct->addWidget(CardProductEditor);

  auto* cardLayout = new QVBoxLayout(CardProductSelector);
  cardLayout->setContentsMargins(0, 0, 0, 0);
  cardLayout->addWidget(PanelProductSelector);
  auto* panelLayout = new QHBoxLayout(PanelProductSelector);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addWidget(StackPanelProduct, 0, Qt::AlignTop);
  panelLayout->addWidget(PanelImage, 1);
  auto* stack = new QVBoxLayout(StackPanelProduct);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(5);
  for (QWidget* w : {static_cast<QWidget*>(ComboBoxProduct), static_cast<QWidget*>(LabelParameter),
                     static_cast<QWidget*>(LabelType), static_cast<QWidget*>(LinkLabelDataSheet),
                     static_cast<QWidget*>(LinkLabelManualSetting)})
    stack->addWidget(w);
  StackPanelProduct->setFixedWidth(ScaleToDpi(200));
  ComboBoxProduct->setFixedHeight(ScaleToDpi(28));
  for (QLabel* info : {LabelParameter, LabelType}) {
    info->setTextFormat(Qt::PlainText);  // catalogue and user product texts
    info->setForegroundRole(QPalette::PlaceholderText);
    info->setWordWrap(true);
  }
  auto* imageLayout = new QVBoxLayout(PanelImage);
  imageLayout->addWidget(ImageMotor, 0, Qt::AlignCenter);
  ImageMotor->setFixedSize(ScaleToDpi(130), ScaleToDpi(70));
  ImageMotor->setScaledContents(true);
  ImageMotor->hide();

  auto* editorLayout = new QVBoxLayout(CardProductEditor);
  editorLayout->setContentsMargins(0, 0, 0, 0);

  // The card panel is as high as the card it shows, not as the highest of its cards.
  connect(CardPanelProduct, &QStackedWidget::currentChanged, this, [this] {
    // A stacked widget takes its size hint from the cards it holds, but ignores the height of a
    // card whose vertical policy is Ignored. So the visible card alone sets the height.
    for (QWidget* card : {CardProductSelector, CardProductEditor}) {
      QSizePolicy policy = card->sizePolicy();
      policy.setVerticalPolicy(card == CardPanelProduct->currentWidget() ? QSizePolicy::Preferred : QSizePolicy::Ignored);
      card->setSizePolicy(policy);
    }
    CardPanelProduct->updateGeometry();
  });
  // Switching away and back makes currentChanged fire, which gives both cards their size policies
  // from the start. Setting the card that is current already would emit nothing.
  CardPanelProduct->setCurrentWidget(CardProductEditor);
  CardPanelProduct->setCurrentWidget(CardProductSelector);
  const std::string categoryName = database->GetCategoryName(category.Category);
  SetLinkText(LinkLabelManualSetting, WithName(kTextManualSetting, categoryName));
  SetLinkText(LinkLabelProductSelection, WithName(kTextProductSelection, categoryName));
  SetLinkText(LinkLabelDataSheet, QStringLiteral("Datenblatt"));
  LinkLabelDataSheet->hide();
  LabelParameter->hide();
  LabelType->hide();

  FrameProductEditor = new TFrameProductEditor(CardProductEditor, category, database);
  editorLayout->addWidget(FrameProductEditor);
  editorLayout->addWidget(LinkLabelProductSelection);
  FrameProductEditor->show();

  connect(LinkLabelDataSheet, &QLabel::linkActivated, this, [this] { RunGuarded([this] { LinkLabelDataSheetClick(); }); });
  connect(LinkLabelManualSetting, &QLabel::linkActivated, this,
          [this] { RunGuarded([this] { LinkLabelManualSettingLinkClick(); }); });
  connect(LinkLabelProductSelection, &QLabel::linkActivated, this,
          [this] { RunGuarded([this] { LinkLabelProductSelectionLinkClick(); }); });
  connect(ComboBoxProduct, &TTreeComboBox::droppingDown, this, [this] { RunGuarded([this] { ComboBoxProductDropDown(); }); });

  QTreeWidget* tree = ComboBoxProduct->Tree();
  tree->setMouseTracking(true);  // hot tracking
  // A scroll area gets its mouse events on the viewport, so a filter on the tree itself would not
  // see the clicks.
  tree->viewport()->installEventFilter(this);

  // The search keeps the address of the selector's group list, so Selector must live longer than
  // m_search. The node's text is copied before the popup closes, because closing clears the search
  // and the tree may then be refilled, which deletes the node.
  m_search = std::make_unique<TSearchExtProduct>(ComboBoxProduct, &Selector.GetGroups(), [this](QTreeWidgetItem* const node) {
    const QString text = node->text(0);
    ComboBoxProduct->hidePopup();
    SelectByText(text);
  });
}

TFrameProductSelector::~TFrameProductSelector()
{
  // Cleared first, so nothing that happens during the teardown can reach the host. The search goes
  // next, while the combo box and the group list it points to still exist.
  OnProductSelected = nullptr;
  m_search.reset();
  if (m_timerUpdateHeight) {
    // The lock taken with the pending fit would otherwise keep the page content from drawing.
    delete m_timerUpdateHeight;
    m_timerUpdateHeight = nullptr;
    UnlockParentDrawing(this, kCardContent);
  }
}

void TFrameProductSelector::Setup(unsigned mode, int productId, std::function<void(const CProduct&)> onSelect,
                                  std::function<void(products::eProductCategory)> onTypeChanged)
{
  const CContentLock lock(this);
  m_mode = mode;
  if (mode <= 1) {
    Selector.Update();
    FillProductTree(ComboBoxProduct->Tree(), Selector.GetGroups());
    // The first product is selected even when an id is given, so there is a choice to fall back
    // on. With productId 57 the panel shows the first product, then 57; both selections go to the
    // callback set before this call.
    SelectNodeAt1();
    if (productId != 0) {
      Selector.SelectProduct(productId);
      ShowSelectedNode();
    }
  } else {
    // The tree stays unfilled here, and with the link hidden the user has no way to the selection
    // card.
    CardPanelProduct->setCurrentWidget(CardProductEditor);
    LinkLabelProductSelection->hide();
    FrameProductEditor->EditProductName->setText(Q(LoadText(kTextNotAvailable)));
    FrameProductEditor->StackPanelProductEditName->hide();
  }
  FrameProductEditor->SetEditMode(mode == 1);
  // The host's record was set anew: a return from the editor follows it, not an older choice.
  m_productBeforeEditor.clear();
  m_editorCommitted = false;
  OnProductSelected = onSelect;
  // OnProductSelected got a copy above, so the parameter is still whole for this test and is moved
  // only inside the branch. An empty callback is not wrapped, because calling it later would
  // throw.
  if (onSelect)
    FrameProductEditor->OnProductSelected = [this, onSelect = std::move(onSelect)](const CProduct& product) {
      m_editorCommitted = true;
      onSelect(product);  // last: the host may end this frame
    };
  else
    FrameProductEditor->OnProductSelected = nullptr;
  FrameProductEditor->OnTypeChanged = std::move(onTypeChanged);
  UpdateHeight();
}

void TFrameProductSelector::SelectProduct(int productId)
{
  // The callback is set aside while the node is shown, so SelectByText finds none to call, and put
  // back afterwards.
  auto callback = std::move(OnProductSelected);
  // A moved-from std::function may still hold something, so it is emptied explicitly.
  OnProductSelected = nullptr;
  m_productBeforeEditor.clear();
  m_editorCommitted = false;
  // Takes back the disabling that a read-only ShowProductData left on the editor card.
  SetControlsEnabled(CardProductEditor, true);
  CardPanelProduct->setCurrentWidget(CardProductSelector);
  Selector.SelectProduct(productId);
  ShowSelectedNode();
  OnProductSelected = std::move(callback);
}

void TFrameProductSelector::SelectFirstProduct()
{
  SelectNodeAt1();
}

void TFrameProductSelector::SelectNodeAt1()
{
  // A tree with fewer than two nodes has no product, so the selection stays as it is.
  if (CountNodes(ComboBoxProduct->Tree()) >= 2)
    SelectByText(NodeAt(ComboBoxProduct->Tree(), 1)->text(0));
}

void TFrameProductSelector::ShowProductData(const CProduct& product, bool readOnly)
{
  // The drive's own record, not something the manual link opened: nothing for a cancel to undo.
  m_productBeforeEditor.clear();
  m_editorCommitted = false;
  FrameProductEditor->ShowProduct(product);
  CardPanelProduct->setCurrentWidget(CardProductEditor);
  SetControlsEnabled(CardProductEditor, !readOnly);
  // Mode 2 has no filled tree to go back to, and a read-only record is not to be swapped for
  // another product.
  LinkLabelProductSelection->setVisible(m_mode != 2 && !readOnly);
}

void TFrameProductSelector::DisableSelection()
{
  ComboBoxProduct->setEnabled(false);
  LinkLabelManualSetting->hide();
}

// Fits the height now and once more when the timer fires. However many calls come in between,
// there is one timer and one lock: calls at 0, 10 and 20 ms lock the page once and lead to one
// late fit at about 45 ms. The unlock is done by TimerUpdateHeightTimer, or by the destructor if
// the frame goes first.
void TFrameProductSelector::UpdateHeight()
{
  PanelProductSelector->setFixedHeight(GetStackPanelHeight(StackPanelProduct));
  UpdateCardPanelHeight(CardPanelProduct);
  if (m_timerUpdateHeight) {
    m_timerUpdateHeight->stop();
    m_timerUpdateHeight->start();
    return;
  }
  m_timerUpdateHeight = new QTimer(this);
  m_timerUpdateHeight->setSingleShot(true);
  m_timerUpdateHeight->setInterval(kHeightTimerMs);
  connect(m_timerUpdateHeight, &QTimer::timeout, this, [this] { RunGuarded([this] { TimerUpdateHeightTimer(); }); });
  m_timerUpdateHeight->start();
  LockParentDrawing(this, kCardContent);
}

void TFrameProductSelector::TimerUpdateHeightTimer()
{
  // This runs inside the timer's own timeout signal, so the timer must not be deleted directly.
  // Setting the pointer to null lets the next UpdateHeight start a new timer with a new lock.
  m_timerUpdateHeight->deleteLater();
  m_timerUpdateHeight = nullptr;
  UpdateCardPanelHeight(CardPanelProduct);
  UnlockParentDrawing(this, kCardContent);
}

// An address needs a valid strict form, one of the two web schemes and a host. An empty text, a
// file address or a bare host name without a scheme is refused. ShowProduct uses the same test to
// show or hide the link.
bool TFrameProductSelector::IsWebAddress(const std::string& link)
{
  const QUrl url(Q(link), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

void TFrameProductSelector::LinkLabelDataSheetClick()
{
  // The address comes from a database file: only web pages go to the browser, never files or programs.
  const std::string link = Selector.GetDataSheetLink();
  if (IsWebAddress(link))
    OpenInBrowser(QUrl(Q(link), QUrl::StrictMode));
}

// A product left unfinished in the editor does not count while the selection card is in front.
bool TFrameProductSelector::HasIncompleteProduct() const
{
  return CardPanelProduct->currentWidget() == CardProductEditor && FrameProductEditor->IsIncomplete();
}

void TFrameProductSelector::CardShown()
{
  UpdateCardPanelHeight(CardPanelProduct);
  // The answer of HasIncompleteProduct depends on the card shown, so the host is told after a
  // switch even if the editor's own state did not change. A copy is called, so the function stays
  // alive if the host replaces it during the call.
  if (auto callback = FrameProductEditor->OnIncompleteChanged)
    callback();
}

void TFrameProductSelector::LinkLabelManualSettingLinkClick()
{
  const CContentLock lock(this);
  // A product made by hand starts from the catalogue product chosen so far: the user changes
  // what differs and names it. A cancel comes back to that product.
  const CProduct current = Selector.GetProduct();
  // Only a catalogue product, with an Id above 0, whose name the combo box really shows counts as
  // a place to return to. For a user product, with a negative Id, the name stays empty and
  // CancelManualSetting then does nothing.
  const bool shown = current.Entry.Id > 0 && ComboBoxProduct->Text() == Q(current.Entry.Name);
  m_productBeforeEditor = shown ? current.Entry.Name : std::string();
  m_editorCommitted = false;
  // A user product needs no copying of values, because SelectByText has already shown it in the
  // editor.
  if (current.Entry.Id > 0)
    FrameProductEditor->ShowValuesOf(current);
  LinkLabelProductSelection->show();
  CardPanelProduct->setCurrentWidget(CardProductEditor);
  CardShown();
}

void TFrameProductSelector::LinkLabelProductSelectionLinkClick()
{
  const CContentLock lock(this);
  // A product the editor still waited to take is not taken once the user has left it.
  FrameProductEditor->TimerSetProduct->stop();
  // Both values are taken and reset in one step before anything is selected, so a host callback
  // that runs below finds no return pending.
  const QString before = Q(std::exchange(m_productBeforeEditor, std::string()));
  const bool committed = std::exchange(m_editorCommitted, false);
  CardPanelProduct->setCurrentWidget(CardProductSelector);
  Selector.Update();
  // Filled before the search for the node, so HasProductNode looks at the present groups. A
  // product that is no longer among them is replaced by the first one, and the host is told.
  FillProductTree(ComboBoxProduct->Tree(), Selector.GetGroups());
  if (!before.isEmpty() && HasProductNode(before)) {
    // The working copy holds that product still, unless the editor's own replaced it.
    if (committed)
      SelectByText(before);
    else
      SelectByTextSilently(before);
  } else if (CountNodes(ComboBoxProduct->Tree()) > 1) {
    SelectByText(NodeAt(ComboBoxProduct->Tree(), 1)->text(0));
  }
  CardShown();
}

bool TFrameProductSelector::CancelManualSetting()
{
  // The name is empty after Setup, SelectProduct or ShowProductData, so an editor card opened by
  // those is left alone.
  if (m_productBeforeEditor.empty() || CardPanelProduct->currentWidget() != CardProductEditor)
    return false;
  LinkLabelProductSelectionLinkClick();
  return true;
}

void TFrameProductSelector::SelectByTextSilently(const QString& text)
{
  auto callback = std::move(OnProductSelected);
  OnProductSelected = nullptr;
  SelectByText(text);
  OnProductSelected = std::move(callback);
}

bool TFrameProductSelector::HasProductNode(const QString& name) const
{
  // The parent test keeps a group with the same name from passing as a product. The comparison is
  // exact, including upper and lower case.
  for (QTreeWidgetItemIterator it(ComboBoxProduct->Tree()); *it; ++it)
    if ((*it)->parent() && (*it)->text(0) == name)
      return true;
  return false;
}

void TFrameProductSelector::SelectByText(const QString& text)
{
  const CContentLock lock(this);
  // Remembered before the selector moves on, because it is what the catch below goes back to if
  // the host refuses the new product.
  const std::string before = Selector.GetProduct().Entry.Name;
  std::string unreadable;
  // Only a failure that comes with a reason stops here. One without a reason goes on with the
  // product the selector then holds.
  if (!Selector.SelectProductByName(text.toStdString(), unreadable) && !unreadable.empty()) {
    // The product shown before stays, and nothing reaches the host.
    ComboBoxProduct->SetText(Q(Selector.GetProduct().Entry.Name));
    GetSys().ShowMessage(platform::LoadString(kTextProductUnreadable, {text.toStdString(), unreadable}), eMsgError,
                         eMsgOk);
    return;
  }
  const CProduct product = Selector.GetProduct();
  ComboBoxProduct->SetText(text);
  // With Id 0 the combo box shows the text, but the panel keeps its content and the host is not
  // called.
  if (product.Entry.Id == 0)
    return;
  // User products carry negative ids and also go to the editor, so opening it finds them there: Id
  // -3 is shown on both cards, Id 12 on the selection card only.
  if (product.Entry.Id < 0)
    FrameProductEditor->ShowProduct(product);
  ShowProduct(product);
  if (OnProductSelected) {
    // The host may replace the callback or delete this frame while it runs. The copy keeps the
    // function alive, and the guarded pointer tells the catch whether the members may still be
    // touched.
    const auto callback = OnProductSelected;
    const QPointer<TFrameProductSelector> alive(this);
    try {
      callback(product);
    } catch (const EProductDataError&) {
      // The host took nothing of the product: the one it still has is shown again.
      if (alive) {
        std::string error;
        // The earlier product is shown directly and not through SelectByText, which would call the
        // host a second time.
        Selector.SelectProductByName(before, error);
        const CProduct kept = Selector.GetProduct();
        ComboBoxProduct->SetText(Q(kept.Entry.Name));
        if (kept.Entry.Id < 0)
          FrameProductEditor->ShowProduct(kept);
        ShowProduct(kept);
      }
      // Passed on after the display is back in step, so the caller still learns that the choice
      // failed.
      throw;
    }
  }
}

// Searches by name, so of two products with the same name the first in the tree is found. Gives
// null if the selector's product has no node, for instance while a search has filtered it out.
QTreeWidgetItem* TFrameProductSelector::FindProductNode() const
{
  const QString name = Q(Selector.GetProduct().Entry.Name);
  for (QTreeWidgetItemIterator it(ComboBoxProduct->Tree()); *it; ++it)
    if ((*it)->parent() && (*it)->text(0) == name)
      return *it;
  return nullptr;
}

void TFrameProductSelector::ShowSelectedNode()
{
  QTreeWidgetItem* node = FindProductNode();
  // Without a node for the selector's product, the first one in the tree is chosen instead. The
  // selection takes the normal path, so the host hears of it if a callback is set.
  if (!node) {
    if (CountNodes(ComboBoxProduct->Tree()) < 2)
      return;
    node = NodeAt(ComboBoxProduct->Tree(), 1);
  }
  SelectByText(node->text(0));
}

// The product must be the selector's current one, because the data sheet link is read from
// Selector and not from the argument.
void TFrameProductSelector::ShowProduct(const CProduct& product)
{
  setUpdatesEnabled(false);
  const SProductType& type = product.Entry.Type;
  LabelType->setText(Q(type.Text));
  LabelType->setVisible(!type.Text.empty());
  LabelParameter->setVisible(!type.Parameter1.Name.empty());
  // A parameter "Power" with the info "0.75" and the unit "kW" gives "Power: 0.75 kW".
  QString caption = type.Parameter1.ParameterId == kGearNumeratorParameter ? Q(LoadText(kTextGearRatio))
                                                                           : Q(type.Parameter1.Name);
  caption += QStringLiteral(": ") + Q(product.Entry.Info) + QStringLiteral(" ");
  if (!type.Parameter1.Unit.empty())
    caption += Q(type.Parameter1.Unit);
  LabelParameter->setText(caption);
  LinkLabelDataSheet->setVisible(IsWebAddress(Selector.GetDataSheetLink()));
  // Comes after the labels and the link were shown or hidden, since the panel's height is measured
  // from that stack. The picture sits beside the stack and has a fixed size, so it does not matter
  // here.
  UpdateHeight();

  std::ostringstream bytes;
  Selector.GetImage(product.Entry.ImagesId, bytes);
  const std::string data = bytes.str();
  QPixmap picture;
  // Missing or undecodable picture data hides the label, or the previous product's picture would
  // stay.
  if (!data.empty() && picture.loadFromData(reinterpret_cast<const uchar*>(data.data()), static_cast<uint>(data.size()))) {
    ImageMotor->setPixmap(picture);
    ImageMotor->show();
  } else {
    ImageMotor->hide();
  }
  setUpdatesEnabled(true);
}

void TFrameProductSelector::ComboBoxProductDropDown()
{
  QTreeWidgetItem* node = FindProductNode();
  if (!node)
    return;
  QTreeWidget* tree = ComboBoxProduct->Tree();
  tree->setCurrentItem(node);
  if (QTreeWidgetItem* group = node->parent()) {
    group->setExpanded(true);
    // Scrolls to the group and not to the product, so the heading above the chosen product comes
    // into view.
    tree->scrollToItem(group);
  }
}

void TFrameProductSelector::ComboBoxProductMouseDown(Qt::MouseButton button, const QPoint& at)
{
  if (button == Qt::RightButton)
    return;
  QTreeWidget* tree = ComboBoxProduct->Tree();
  QTreeWidgetItem* node = tree->itemAt(at);
  if (!node)
    return;
  const QRect rect = tree->visualItemRect(node);
  // The clickable part ends with the text plus a margin on both sides. With the left edge at 40, a
  // text 90 wide and a margin of 2 it ends at 134, so a click at 150 does nothing unless the whole
  // row selects.
  const int textRight = rect.left() + GetTextWidth(tree->font(), node->text(0)) + 2 * tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin);
  const bool onItem = at.x() >= rect.left() && (at.x() <= textRight || ComboBoxProduct->RowSelect());
  if (!onItem)
    return;
  if (node->parent()) {
    // Copied first, because closing the popup can lead to a refill of the tree that deletes the
    // node.
    const QString text = node->text(0);
    ComboBoxProduct->hidePopup();
    SelectByText(text);
  } else {
    node->setExpanded(!node->isExpanded());
  }
}

bool TFrameProductSelector::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == ComboBoxProduct->Tree()->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint at = mouse->position().toPoint();
      QTreeWidget* tree = ComboBoxProduct->Tree();
      QTreeWidgetItem* node = tree->itemAt(at);
      // The branch arrows left of an item stay the tree's own.
      if (node && at.x() < tree->visualItemRect(node).left())
        return false;
      RunGuarded([&] { ComboBoxProductMouseDown(mouse->button(), at); });
      // The press ends here, so the tree does not handle it a second time and undo the opening or
      // closing of a group.
      return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick)
      return true;  // a second click toggles nothing more
  }
  return QWidget::eventFilter(watched, event);
}
