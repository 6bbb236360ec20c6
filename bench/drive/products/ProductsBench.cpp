// The product selector must open without a wait: opening the catalogue and
// listing one category, and a search over the whole catalogue, each well
// below 20 ms. Product exchange files from outside: the largest legitimate one
// imports, and the worst one the reader takes (4 MiB of rows) is refused, in
// milliseconds each.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ProductExchangeFile.h"
#include "SearchExtProduct.h"
#include "TDriveSystemsDB.h"
#include "UserDatabase.h"

namespace {

const std::string kCatalogue = std::string(KS_DIST_DIR) + "/share/Database/DriveSystems.db";

void BM_OpenAndListCategory(benchmark::State& state)
{
  for (auto _ : state) {
    TDriveSystemsDB db(kCatalogue, "");
    db.SetLanguage("de");
    std::vector<products::SProduct> rows;
    if (!db.GetCatalogProducts(1, 12, rows))
      state.SkipWithError("no brushless motors in the catalogue");
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_OpenAndListCategory)->Unit(benchmark::kMillisecond);

// Every category read and grouped as the selector does, then one search over all groups.
void BM_SearchWholeCatalogue(benchmark::State& state)
{
  for (auto _ : state) {
    TDriveSystemsDB db(kCatalogue, "");
    std::vector<SProductGroup> groups;
    for (int category : {1, 3, 4}) {
      std::vector<products::SProduct> rows;
      db.GetCatalogProducts(category, 0, rows);
      std::map<std::string, SProductGroup> byName;
      for (const auto& row : rows) {
        SProductGroup& g = byName[row.Group];
        g.Name = row.Group;
        g.Entries.push_back(MakeProductEntry(row));
      }
      for (auto& [name, g] : byName)
        groups.push_back(std::move(g));
    }
    std::vector<SProductGroup> found = groups;
    FilterProductGroups(found, "32");
    if (found.empty())
      state.SkipWithError("the search found nothing");
    benchmark::DoNotOptimize(found.data());
  }
}
BENCHMARK(BM_SearchWholeCatalogue)->Unit(benchmark::kMillisecond);

// An exchange file of one product: its Products row and one ProductData row per parameter.
std::string ExchangeFile(const std::vector<int>& parameters)
{
  const auto document = [](const char* table, const std::string& columns, const std::string& rows) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ProductExchange Table=\"") + table +
           "\">\n<Columns>\n" + columns + "</Columns>\n<Rows>\n" + rows + "</Rows>\n</ProductExchange>\n";
  };
  std::string data;
  for (int id : parameters)
    data += "<Row><Field Name=\"Products_Id\">7</Field><Field Name=\"Parameters_Id\">" + std::to_string(id) +
            "</Field><Field Name=\"Value\">1</Field></Row>\n";
  return document("Products",
                  "<Column Name=\"Id\" Type=\"integer\"/>\n<Column Name=\"Name\" Type=\"text\"/>\n"
                  "<Column Name=\"MainCategory\" Type=\"integer\"/>\n<Column Name=\"SubCategory\" Type=\"integer\"/>\n",
                  "<Row><Field Name=\"Id\">7</Field><Field Name=\"Name\">Bench</Field>"
                  "<Field Name=\"MainCategory\">1</Field><Field Name=\"SubCategory\">12</Field></Row>\n") +
         document("ProductData",
                  "<Column Name=\"Products_Id\" Type=\"integer\"/>\n<Column Name=\"Parameters_Id\" Type=\"integer\"/>\n"
                  "<Column Name=\"Value\" Type=\"real\"/>\n",
                  data);
}

// A user file of its own in a temporary folder, removed at exit.
class CUserFile
{
public:
  CUserFile()
  {
    std::string pattern = (std::filesystem::temp_directory_path() / "ks_products_bench_XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      std::abort();
    Folder = pattern;
    std::string error;
    if (!products::CreateUserDatabase((Folder / "DriveSystemsUser.db").string(), error))
      std::abort();
  }
  ~CUserFile()
  {
    std::error_code ec;
    std::filesystem::remove_all(Folder, ec);
  }
  std::string Write(const std::string& name, const std::string& text) const
  {
    const std::string path = (Folder / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string User() const { return (Folder / "DriveSystemsUser.db").string(); }

  std::filesystem::path Folder;
};

// Every parameter of the catalogue given a value: the largest file our export writes.
void BM_ImportLargestProduct(benchmark::State& state)
{
  const CUserFile files;
  TDriveSystemsDB db(kCatalogue, files.User());
  std::vector<SProductParameter> definitions;
  db.GetProductParameters(definitions);
  std::vector<int> ids;
  for (const SProductParameter& p : definitions)
    if (p.Datatypes_Id == 1)  // any number: the value 1 fits
      ids.push_back(p.Id);
  const std::string file = files.Write("largest.xml", ExchangeFile(ids));
  for (auto _ : state) {
    std::string error;
    if (db.ImportUserProduct(file, error) == 0)
      state.SkipWithError(error.c_str());
  }
  state.counters["rows"] = static_cast<double>(ids.size());
}
BENCHMARK(BM_ImportLargestProduct)->Unit(benchmark::kMillisecond);

// Rows up to the reader's limit, all for one parameter: read and checked whole, then
// refused by the user file.
void BM_RefuseFileOfRowsAtTheLimit(benchmark::State& state)
{
  const CUserFile files;
  TDriveSystemsDB db(kCatalogue, files.User());
  const size_t rowBytes = ExchangeFile({1, 1}).size() - ExchangeFile({1}).size();
  const std::vector<int> ids((products::kMaxExchangeFileBytes - ExchangeFile({}).size()) / rowBytes, 1);
  const std::string file = files.Write("rows.xml", ExchangeFile(ids));
  for (auto _ : state) {
    std::string error;
    if (db.ImportUserProduct(file, error) != 0)
      state.SkipWithError("the file was imported");
  }
  state.counters["rows"] = static_cast<double>(ids.size());
}
BENCHMARK(BM_RefuseFileOfRowsAtTheLimit)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
