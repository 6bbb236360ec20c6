#pragma once
// The model behind one product choice of a configuration page: the products of one
// category from the catalogue and the user's file, as named groups for a two-level
// tree, and the one selected product. No window of its own; main thread only.
#include <ostream>
#include <string>
#include <vector>

#include "CNotifier.h"
#include "ProductTypes.h"
#include "TDriveSystemsDB.h"

class TProductSelector : public CNotifier
{
public:
  // database is borrowed and must outlive the selector.
  TProductSelector(TDriveSystemsDB* database, const SProductCategory& category);
  ~TProductSelector() override = default;
  TProductSelector(const TProductSelector&) = delete;
  TProductSelector& operator=(const TProductSelector&) = delete;

  // The catalogue groups once per selector, the user's groups every time; the
  // selected product stays.
  void Update();
  // Stays valid for the selector's life; every Update replaces the contents.
  const std::vector<SProductGroup>& GetGroups() const { return m_groups; }

  // The first entry (group order, then entry order) with that Id or display name;
  // nothing changes when there is none, nor when the entry's values cannot be read: false
  // then, with `error` saying why the values could not be read (empty when there is no entry).
  bool SelectProduct(int productId, std::string& error);
  bool SelectProductByName(const std::string& name, std::string& error);
  void SelectProduct(int productId);
  void SelectProductByName(const std::string& name);
  const CProduct& GetProduct() const { return m_product; }

  // The selected product's data sheet address; empty when it has none.
  std::string GetDataSheetLink();
  bool GetImage(int imagesId, std::ostream& out);

  const SProductCategory& GetCategory() const { return m_category; }

  // The parameter definitions shared by every selector of this library: read by the
  // first Update that finds them empty, then kept.
  static const std::vector<SProductParameter>& GetParameterDefinitions();

private:
  enum class eSource
  {
    Catalogue,
    User
  };
  std::vector<SProductGroup> BuildGroups(eSource source);
  bool SelectEntry(const SProductEntry& found, std::string& error);

  TDriveSystemsDB* m_database;  // not owned
  SProductCategory m_category;
  std::vector<SProductGroup> m_catalogueGroups;
  std::vector<SProductGroup> m_groups;
  CProduct m_product;
};
