#pragma once
// The editor card of the product selector: name, product type and one value per
// parameter of that type, for products the user defines by hand. There is no save
// button: an accepted edit reaches the host as a complete product after a short quiet
// time (250 ms after a value, 2000 ms after the first keystroke of a name). New,
// delete, import and export of user products sit in the list's context menu.

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CProductEditor.h"
#include "TComboVector.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTableWidget;
class QTimer;
class TDriveSystemsDB;

class TFrameProductEditor : public QWidget
{
  Q_OBJECT
public:
  // database is borrowed and must outlive the frame.
  TFrameProductEditor(QWidget* owner, const SProductCategory& category, TDriveSystemsDB* database);
  ~TFrameProductEditor() override;

  void SetEditMode(bool on);
  void ShowProduct(const CProduct& product);
  // A new product, unnamed, that starts from the values of this one.
  void ShowValuesOf(const CProduct& product);

  std::function<void(const CProduct&)> OnProductSelected;
  std::function<void(products::eProductCategory)> OnTypeChanged;
  // The product begun here started or stopped lacking a name or values.
  std::function<void()> OnIncompleteChanged;
  bool IsIncomplete() const { return m_incomplete; }

  // The actions' work once their file dialogs were confirmed.
  void ActionImportAccept(const QString& fileName);
  void ActionExportAccept(const QString& fileName);
  void ActionNewExecute();
  void ActionDeleteExecute();

  const CProductEditor& Model() const { return *m_model; }
  bool IsCommitPending() const;
  // The texts of the value column, top to bottom (UTF-8).
  std::vector<std::string> ValueTexts() const;

  QWidget* StackPanelProductEditMain;
  QWidget* StackPanelProductEditName;
  QLabel* Label2;
  QLineEdit* EditProductName;
  QWidget* StackPanelProductType;
  QLabel* Label3;
  QComboBox* ComboBoxProductType;
  QTimer* TimerSetProduct;
  QMenu* PopupMenu1;
  QAction* ActionImport;
  QAction* ActionExport;
  QAction* ActionDelete;
  QAction* ActionNew;
  QTableWidget* ValueListEditor1;
  QLabel* LabelMissing;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void ProductTypeChanged(const SProductType& type);
  void ShowRows();
  void ShowProductValues(const CProduct& product);
  std::string GetSelectedTypeText() const;
  void EditProductNameChange();
  // The hint of what a begun product still lacks.
  void ShowState();
  void ValueListEditor1StringsChange();
  void TimerSetProductTimer();
  void CommitProduct();
  void ActionImportExecute();
  void ActionExportExecute();
  void UpdateSize();
  std::string Name() const;
  void ShowError(const std::string& text) const;

  std::unique_ptr<CProductEditor> m_model;
  std::unique_ptr<TComboVector<SProductType>> m_typeCombo;
  TDriveSystemsDB* m_database;  // not owned
  bool m_rebuilding = false;
  bool m_incomplete = false;
};
