#pragma once
// The product database: the shipped catalogue "DriveSystems.db" (only ever
// opened read-only) and the user's products in "DriveSystemsUser.db" (same
// tables). Every call opens the file it needs and closes it again, so both
// files are read afresh each time and nothing stays open between calls.
//
// Product Ids are signed: > 0 a catalogue row, < 0 row -Id of the user file.
// "Not found" is false, 0 or an empty text; no operation shows a message.
// One object serves one thread at a time.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "Product.h"

namespace products {
class CSqliteDb;

// `text` with "%", "_" and the backslash escaped for a LIKE pattern whose escape character is the backslash,
// so that it matches only itself.
std::string EscapeLikePattern(std::string_view text);
}

// One documentation link of a catalogue product.
struct SDocumentation
{
  std::string Link;  // media base address + the document's file name
  int32_t DocumentationNamesId = 0;
  int32_t DocumentationGroupsId = 0;
};

// One parameter definition, its name in the database's language.
struct SProductParameter
{
  int32_t Id = 0;
  std::string Name;
  std::string ShortName;
  std::string SiUnit;
  std::string CatalogUnit;
  int32_t UnitFactor = 1;
  int32_t Datatypes_Id = 1;
  bool Mandatory = false;
};

class TDriveSystemsDB
{
public:
  // Where the catalogue's documents live; a file name appended gives the address.
  static constexpr const char* kMediaBaseAddress = "https://media.tervani.de/documents/";

  // Stores the paths; opens nothing.
  TDriveSystemsDB(const std::string& catalogPath, const std::string& userPath);
  virtual ~TDriveSystemsDB() = default;
  TDriveSystemsDB(const TDriveSystemsDB&) = delete;
  TDriveSystemsDB& operator=(const TDriveSystemsDB&) = delete;

  const std::string& GetCatalogPath() const { return m_catalogPath; }
  const std::string& GetUserPath() const { return m_userPath; }

  // Lower-cased; exactly "de" selects the German texts, every other code English.
  void SetLanguage(const std::string& code);
  const std::string& GetLanguage() const { return m_language; }

  // Products of one sub-category (when it is neither 0 nor the main category)
  // or of the main category. Catalogue lists leave out rows with Catalog 0;
  // user rows come with negated Ids, group "User" and no picture.
  bool GetCatalogProducts(int mainCategory, int subCategory, std::vector<products::SProduct>& out);
  bool GetUserProducts(int mainCategory, int subCategory, std::vector<products::SProduct>& out);

  // Exact name, catalogue first (with the short form of linear motor names),
  // then the user file (negated Id). 0: none.
  int GetProductId(const std::string& name);
  // First catalogue product whose name matches the LIKE pattern the caller
  // built (its "%" and "_" are wildcards; "\" escapes them).
  int GetProductIdLike(const std::string& pattern);
  bool GetProduct(int id, products::SProduct& row);
  bool GetProductData(int id, std::vector<SProductValue>& values);
  // The same read told apart: true with the values, none for a product without values; false
  // when they could not be read (file gone, a database error on the way), `values` then empty
  // and `error` saying why.
  bool ReadProductData(int id, std::vector<SProductValue>& values, std::string& error);
  bool GetDocumentations(int productId, std::vector<SDocumentation>& out);
  std::string GetCategoryName(int categoryId);
  // Appends the picture's bytes at the stream's position.
  bool GetImage(int imagesId, std::ostream& out);

  // The parameter definitions of the catalogue, in its row order.
  bool GetProductParameters(std::vector<SProductParameter>& out);

  // User products. Each write runs in one transaction: it happens whole or not at all.
  // id 0 creates, id < 0 updates row -id (values are set or added, never removed),
  // id > 0 is refused.
  bool SaveUserProduct(int id, const std::string& name, int mainCategory, int subCategory,
                       std::vector<SProductValue> values);
  // The same; on false `error` says why nothing was written.
  bool SaveUserProduct(int id, const std::string& name, int mainCategory, int subCategory,
                       std::vector<SProductValue> values, std::string& error);
  bool DeleteUserProduct(const std::string& name);
  // Writes the product exchange file: two XML documents, the Products row and
  // its ProductData rows.
  bool ExportUserProduct(const std::string& name, const std::string& fileName);
  // Reads a product exchange file into a new user product; the name gets a
  // number appended while it is taken. Returns the new row's Id (> 0), 0 when
  // the file was refused; `error` then names the line and record at fault.
  // Column names must be the user file's own, values must fit their column;
  // a refused file changes nothing. A user file that cannot be opened throws.
  int ImportUserProduct(const std::string& fileName);
  int ImportUserProduct(const std::string& fileName, std::string& error);

private:
  bool UserFileWritable() const;
  static int FindUserProductByName(products::CSqliteDb& db, const std::string& name);

  const std::string m_catalogPath;
  const std::string m_userPath;
  std::string m_language;
};
