#pragma once
// The rules of the product editor without its widgets: which rows a product type or a
// product shows, the texts of their values, taking typed values over (each checked
// against its parameter's definition), when a commit may happen and the product it
// hands on. The frame around it only shows rows and reports what the user typed.
#include <cstdint>
#include <string>
#include <vector>

#include "Product.h"
#include "ProductTypes.h"
#include "TDriveSystemsDB.h"

// One shown parameter.
struct SParameterRow
{
  int32_t ParameterId = 0;
  std::string Name;       // in the catalogue's language
  std::string Unit;       // the catalogue unit; values are shown and kept in it
  std::string ValueText;  // as last taken over; empty for a fresh row
  double Value = 0.0;     // the number of that text
};

class CProductEditor
{
public:
  // What a commit attempt found.
  enum class eCommit
  {
    Commit,        // hand the product on
    NotReady,      // no name or an empty value: nothing, no message
    NameTaken,     // another user product has that name
    InvalidName,   // the name cannot name a product (it is also its export file's name)
    InvalidValue,  // a value does not fit its parameter; the message names it
  };

  // database is borrowed and must outlive the editor.
  CProductEditor(TDriveSystemsDB* database, const SProductCategory& category);

  // The editor's own definitions, read by the first editor that finds them empty.
  static const std::vector<SProductParameter>& GetParameterDefinitions();
  static const SProductParameter* FindDefinition(int parameterId);

  // "Name [unit]"; the name alone for the unit "-".
  static std::string KeyText(const SProductParameter& definition);
  // The choices of a pick-list row (parameters 55 and 56); empty for free numbers.
  static std::vector<std::string> PickList(int parameterId);
  // The shown text of a value: a choice for pick-list rows, else at most two decimals.
  static std::string ValueText(int parameterId, double value);
  // The number of a text: the choice's number for pick-list rows, else the decimal
  // number; false (value untouched) for a text that is no number.
  static bool ParseValue(int parameterId, const std::string& text, double& value);

  const SProductCategory& GetCategory() const { return m_category; }
  std::string GetTypeText(const SProductType& type) const;

  void SetEditMode(bool on) { m_editMode = on; }
  bool GetEditMode() const { return m_editMode; }

  // Fresh rows of the type's parameters (those without a definition are left out);
  // the type becomes the current one.
  void ShowType(const SProductType& type);
  // Rows of the current type's parameters that the product has a value for.
  void ShowProductValues(const CProduct& product);
  // In edit mode the product being edited becomes the one of that name.
  void TakeProductName(const std::string& name);

  const std::vector<SParameterRow>& GetRows() const { return m_rows; }
  const SProductType& GetCurrentType() const { return m_currentType; }
  int32_t GetCurrentId() const { return m_currentId; }
  void SetCurrentType(const SProductType& type) { m_currentType = type; }
  void ClearCurrentId() { m_currentId = 0; }

  static bool HasEmptyValue(const std::vector<std::string>& texts);
  // Why the name cannot name a product ("M/1": a character of file paths); empty when it can
  // or when it is empty.
  static std::string NameRefusal(const std::string& name);
  // While a product is begun but not complete: what is still missing before it is taken over
  // (the name and the rows without a value); empty when nothing was typed yet or all is there.
  std::string MissingText(const std::string& name, const std::vector<std::string>& texts) const;
  // Takes the changed texts (one per row, in row order) over; true when a stored value
  // changed. A text that is no number or does not fit its parameter is refused: its
  // row keeps its last value, `refusedRow` names the first such row and `message` says
  // why (otherwise -1 and empty). Nothing is taken while any text is empty.
  bool ReadValues(const std::vector<std::string>& texts, int& refusedRow, std::string& message);

  // Whether a commit may happen now, with the name and the texts as shown.
  eCommit CheckCommit(const std::string& name, const std::vector<std::string>& texts, std::string& message);
  // The product a commit hands on; in edit mode the edited product becomes the one of
  // that name afterwards (AfterCommit).
  CProduct BuildProduct(const std::string& name, const std::string& typeText) const;
  void AfterCommit(const std::string& name);

private:
  TDriveSystemsDB* m_database;  // not owned
  SProductCategory m_category;
  bool m_editMode = false;
  SProductType m_currentType;
  int32_t m_currentId = 0;
  std::vector<SParameterRow> m_rows;
};
