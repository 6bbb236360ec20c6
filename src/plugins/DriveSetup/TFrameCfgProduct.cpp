#include "TFrameCfgProduct.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>

#include "CCfgDrive.h"
#include "CCfgItem.h"
#include "CDriveData.h"
#include "TFrameCfgContainer.h"
#include "TFrameProductEditor.h"
#include "TFrameProductSelector.h"
#include "TTreeComboBox.h"

namespace {

// The pages always let the editor keep user products.
constexpr unsigned kSelectorMode = 1;

// Sets a flag for the length of a scope and puts its old value back.
class CFlagScope
{
public:
  explicit CFlagScope(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
  ~CFlagScope() { m_flag = m_old; }
  CFlagScope(const CFlagScope&) = delete;
  CFlagScope& operator=(const CFlagScope&) = delete;

private:
  bool& m_flag;
  bool m_old;
};

}  // namespace

TFrameCfgProduct::TFrameCfgProduct(QWidget* owner, CCfgDrive* group, CCfgProduct* item, TDriveSystemsDB* database,
                                   const SProductCategory& category)
  : TFrameCfgItem(owner, item), m_group(group), m_productItem(item)
{
  setObjectName("FrameCfgProduct");
  FrameProductSelector = new TFrameProductSelector(StackPanelMain, database, category);
  PlaceControl(FrameProductSelector, StackPanelMain);
  TFrameProductEditor* editor = FrameProductSelector->FrameProductEditor;
  editor->OnIncompleteChanged = [this] { TFrameCfgContainer::ApplyHoldChangedFor(this); };
  // A product waiting for the editor's quiet time holds the apply, which would otherwise write
  // the product before it. The editor reacts to these first (its connections are older), so the
  // container looks at the wait as it stands after each of them.
  const auto holdChanged = [this] { TFrameCfgContainer::ApplyHoldChangedFor(this); };
  connect(editor->EditProductName, &QLineEdit::textChanged, this, holdChanged);
  connect(editor->ValueListEditor1, &QTableWidget::itemChanged, this, holdChanged);
  connect(editor->TimerSetProduct, &QTimer::timeout, this, holdChanged);
  m_group->GetDriveData().Register(&TFrameCfgProduct::OnDriveDataNotify, this);
  UpdateTabOrder();
}

TFrameCfgProduct::~TFrameCfgProduct()
{
  m_group->GetDriveData().Unregister(&TFrameCfgProduct::OnDriveDataNotify, this);
  // The selector calls back into this page: not once the page is on its way out.
  FrameProductSelector->OnProductSelected = nullptr;
  FrameProductSelector->FrameProductEditor->OnProductSelected = nullptr;
  FrameProductSelector->FrameProductEditor->OnTypeChanged = nullptr;
  FrameProductSelector->FrameProductEditor->OnIncompleteChanged = nullptr;
}

bool TFrameCfgProduct::HoldsApply() const
{
  // A product begun by hand is not in the working copy until it is complete, and a complete one
  // not until the editor has committed it.
  return FrameProductSelector->HasIncompleteProduct() || FrameProductSelector->FrameProductEditor->IsCommitPending();
}

bool TFrameCfgProduct::CancelInnerEdit()
{
  return FrameProductSelector->CancelManualSetting();
}

const CProduct& TFrameCfgProduct::GetShownProduct() const
{
  return FrameProductSelector->Selector.GetProduct();
}

void TFrameCfgProduct::RefreshContent()
{
  const CFlagScope refreshing(m_refreshing);
  TFrameProductSelector* selector = FrameProductSelector;
  // The selector's own selections while it fills its list would reach the callbacks it holds.
  selector->OnProductSelected = nullptr;
  selector->FrameProductEditor->OnProductSelected = nullptr;
  const bool partOfMotor = HasProduct() && IsPartOfMotor();
  const int productId = HasProduct() && !partOfMotor ? GetProductId() : 0;
  selector->Setup(kSelectorMode, productId, [this](const CProduct& product) { OnProductSelected(product); },
                  [this](products::eProductCategory category) { OnTypeChanged(category); });
  selector->ComboBoxProduct->setEnabled(!partOfMotor);
  selector->LinkLabelManualSetting->setVisible(!partOfMotor);
  if (partOfMotor) {
    selector->ShowProductData(CreateProductData(), true);
  } else if (HasProduct() && productId == 0) {
    // A record the database does not know: shown, and editable, on the editor card.
    selector->ShowProductData(CreateProductData(), false);
  } else if (!HasProduct()) {
    ShowNoProduct();
  }
  selector->UpdateHeight();
}

void TFrameCfgProduct::ShowNoProduct()
{
  TFrameProductSelector* selector = FrameProductSelector;
  selector->ComboBoxProduct->SetText(QString());
  selector->LabelParameter->hide();
  selector->LabelType->hide();
  selector->LinkLabelDataSheet->hide();
  selector->ImageMotor->hide();
}

void TFrameCfgProduct::OnProductSelected(const CProduct& product)
{
  if (m_refreshing)
    return;
  // The events of this write must not rebuild the selector that is calling.
  const CFlagScope updating(m_updating);
  ApplyProduct(product);
}

void TFrameCfgProduct::ApplyProduct(const CProduct& product)
{
  m_productItem->ApplyProduct(product);
}

void TFrameCfgProduct::OnDriveDataNotify(void* context, eNotify event)
{
  auto* page = static_cast<TFrameCfgProduct*>(context);
  if (page->IsRefreshEvent(event))
    page->Refresh();
}
