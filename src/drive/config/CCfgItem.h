#pragma once
// Root of the configuration items. An item holds no setting of its own: it is a view with rules
// (availability, summary, defaults, product binding) over the data node of its group. Items are
// members of the page that shows them and are destroyed as their own type, never through a
// CCfgItem pointer.

#include <stdexcept>
#include <string>
#include <vector>

#include "Product.h"
#include "TDriveSystemsDB.h"

// Icon and title of an item, as the pages' header tables give them.
struct SCfgItemInfo {
  int ImageIndex = -1;
  std::string Title;
};

class CCfgItem
{
public:
  CCfgItem() = default;

  virtual bool IsAvailable();
  virtual std::string GetValueText();
  virtual std::string GetHintText();
  // The switched-off setting, written when the user turns the item's page off.
  virtual void SetDefaults();

  void SetInfo(const SCfgItemInfo& info);
  int GetImageIndex() const { return m_imageIndex; }
  std::string GetTitle() const { return m_title; }
  // The value text, or "-" when it is empty: the overview's first detail of the row.
  std::string GetValueTextOrDash();
  std::string GetHint();

protected:
  // Items are destroyed as their own type only.
  ~CCfgItem() = default;
  CCfgItem(const CCfgItem&) = default;
  CCfgItem& operator=(const CCfgItem&) = default;

private:
  int m_imageIndex = -1;
  std::string m_title = "dummy";
};

bool IsCfgItemAvailable(const CCfgItem* item);
// The texts in order with " | " between neighbours; empty texts keep their separators.
std::string JoinValueTexts(const std::vector<std::string>& texts);
// Magnitudes up to 10 unchanged, others truncated toward zero to a multiple of 10.
int RoundToTens(int value);

// A product that is there but whose values could not be read; what() is the user's message.
class EProductDataError : public std::runtime_error
{
public:
  EProductDataError(const std::string& product, const std::string& reason);
};

// Root of the items whose setting is a product of the product database (motor, encoder, gear).
class CCfgProduct : public CCfgItem
{
public:
  // Fills the class-wide parameter definitions on first use; an empty result is retried by the
  // next product item.
  explicit CCfgProduct(TDriveSystemsDB* database);

  // Copies the product's parameters into the drive's record of this item.
  virtual void ApplyProduct(const CProduct& product);

  // Reads the product (id > 0 catalogue, < 0 user product) and applies it; false for id 0 and
  // for an id without a product. A product whose values cannot be read is not applied:
  // EProductDataError. Database errors and those of ApplyProduct pass on.
  bool SelectProduct(int productId);
  bool SelectProductByName(const std::string& name);
  // {parameterId, value} when the database defines that parameter.
  static bool MakeParamValue(int parameterId, double value, SProductValue& out);

  TDriveSystemsDB* GetDatabase() const { return m_database; }
  static const std::vector<SProductParameter>& GetProductParameters();

protected:
  // Stores a product the user made or changed as a user product (SaveUserProduct); when the file
  // refuses it the user is told why, and the drive data keep the values all the same.
  void StoreUserProduct(int id, const std::string& name, int mainCategory, int subCategory,
                        const std::vector<SProductValue>& values);
  // SelectProductByName, its answer in `found`; false when the product's values could not be
  // read: nothing was applied and the user has been told why.
  bool SelectProductOrTell(const std::string& name, bool& found);

protected:
  ~CCfgProduct() = default;
  CCfgProduct(const CCfgProduct&) = default;
  CCfgProduct& operator=(const CCfgProduct&) = default;

private:
  TDriveSystemsDB* m_database;  // not owned
};
