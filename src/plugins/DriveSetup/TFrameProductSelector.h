#pragma once
// How a configuration page lets the user choose the motor, encoder or gear of the drive
// system: a drop-down tree of the category's products in named groups with a search box,
// the chosen product's key parameters, type, data sheet link and picture; or, on a second
// card, the product editor for a product entered by hand. Every product the user picks
// reaches the host through OnProductSelected.

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "ProductTypes.h"
#include "TProductSelector.h"

class QLabel;
class QStackedWidget;
class QTimer;
class QTreeWidgetItem;
class TDriveSystemsDB;
class TFrameProductEditor;
class TSearchExtProduct;
class TTreeComboBox;

class TFrameProductSelector : public QWidget
{
  Q_OBJECT
public:
  // database is borrowed and must outlive the frame.
  TFrameProductSelector(QWidget* owner, TDriveSystemsDB* database, const SProductCategory& category);
  ~TFrameProductSelector() override;

  // mode 0 and 1 fill the tree (1 lets the editor keep user products), 2 and above show the
  // editor card only. The callbacks are taken last: selections made here reach the previous ones.
  void Setup(unsigned mode, int productId, std::function<void(const CProduct&)> onSelect,
             std::function<void(products::eProductCategory)> onTypeChanged);
  // Selects without telling the host.
  void SelectProduct(int productId);
  void SelectFirstProduct();
  // A product built from the drive's own data, on the editor card.
  void ShowProductData(const CProduct& product, bool readOnly);
  void DisableSelection();
  void UpdateHeight();
  // The editor card is shown with a product begun by hand that lacks a name or values.
  bool HasIncompleteProduct() const;

  // Opens the data sheet of the selected product; only http and https addresses are opened.
  void LinkLabelDataSheetClick();
  void LinkLabelManualSettingLinkClick();
  // Back to the selection: the catalogue product shown when the editor was opened comes back
  // (and to the host too, when the editor's product replaced it meanwhile); the first product
  // when there was none.
  void LinkLabelProductSelectionLinkClick();
  // A cancel while the editor card shows what the manual link opened: back to the selection as
  // the link does; false, with nothing done, otherwise.
  bool CancelManualSetting();
  // A click on the drop-down's tree: a product is chosen, a group opens or closes.
  void ComboBoxProductMouseDown(Qt::MouseButton button, const QPoint& at);
  void ComboBoxProductDropDown();

  bool IsHeightUpdatePending() const { return m_timerUpdateHeight != nullptr; }
  // Whether the address may be handed to the user's browser.
  static bool IsWebAddress(const std::string& link);

  TProductSelector Selector;
  std::function<void(const CProduct&)> OnProductSelected;

  QStackedWidget* CardPanelProduct;
  QWidget* CardProductSelector;
  QWidget* PanelProductSelector;
  QWidget* StackPanelProduct;
  TTreeComboBox* ComboBoxProduct;
  QLabel* LabelParameter;
  QLabel* LabelType;
  QLabel* LinkLabelDataSheet;
  QLabel* LinkLabelManualSetting;
  QWidget* PanelImage;
  QLabel* ImageMotor;
  QWidget* CardProductEditor;
  QLabel* LinkLabelProductSelection;
  TFrameProductEditor* FrameProductEditor;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void SelectByText(const QString& text);
  // After a card switch: fits the height; the host hears whether a begun product is still held.
  void CardShown();
  void ShowSelectedNode();
  QTreeWidgetItem* FindProductNode() const;
  void ShowProduct(const CProduct& product);
  void SelectNodeAt1();
  void TimerUpdateHeightTimer();

  // Shows the named product's node without telling the host.
  void SelectByTextSilently(const QString& text);
  bool HasProductNode(const QString& name) const;

  QTimer* m_timerUpdateHeight = nullptr;  // only while a late fit is pending
  // The catalogue product shown when the manual link opened the editor; empty otherwise.
  std::string m_productBeforeEditor;
  bool m_editorCommitted = false;  // the editor handed the host a product since then
  unsigned m_mode = 0;
  std::unique_ptr<TSearchExtProduct> m_search;
};
