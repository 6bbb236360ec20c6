#pragma once
// The product exchange file: one user product as two XML documents back to
// back, the Products row and the product's ProductData rows. Each document
// starts with "<?xml" and names its table, its columns with their kinds, and
// its rows. Files come from other people: the reader checks the structure
// here, the importer checks names and values against the user file's schema.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace products {

class EExchangeFileError : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

// Bounds of a file from outside. One product is a few kilobytes: the file is refused before
// it is read when it is larger, and every text (table and column names, field values) when
// it is longer.
inline constexpr uint64_t kMaxExchangeFileBytes = uint64_t{4} << 20;
inline constexpr size_t kMaxExchangeTextBytes = 4096;

// Column kinds as the file writes them.
enum class eColumnKind
{
  Integer,
  Real,
  Boolean,
  Text,
  Blob
};

const char* ColumnKindName(eColumnKind kind);
// The kind of a declared sqlite column type ("INTEGER", "REAL", "BOOLEAN", ...).
eColumnKind ColumnKindOfDeclType(std::string_view declType);

struct SExchangeColumn
{
  std::string Name;
  eColumnKind Kind = eColumnKind::Text;
  int Line = 0;
};

struct SExchangeField
{
  size_t Column = 0;  // index into the table's columns
  bool Null = false;
  std::string Text;   // integers and reals in decimal, booleans 0/1, blobs in hex
  int Line = 0;
};

struct SExchangeRow
{
  std::vector<SExchangeField> Fields;
  int Line = 0;
};

struct SExchangeTable
{
  std::string Table;
  int Line = 0;  // of the table element
  std::vector<SExchangeColumn> Columns;
  std::vector<SExchangeRow> Rows;
};

// The documents of a file: every "<?xml" found, up to three; the first
// document always starts at offset 0. Empty when there is none.
std::vector<std::string_view> SplitExchangeDocuments(std::string_view data);

std::string WriteExchangeTable(const SExchangeTable& table);
// `firstLine` is the file line on which the document starts, so messages name
// lines of the file. Throws EExchangeFileError for anything that is not a
// well-formed table document (unknown elements, fields of undeclared columns,
// a column twice, a field twice in a row, a text longer than
// kMaxExchangeTextBytes, a NUL character, raw or as "&#0;", which would cut
// the text short).
SExchangeTable ReadExchangeTable(std::string_view xml, int firstLine);

std::string HexEncode(std::string_view bytes);
// False for odd lengths and non-hex characters.
bool HexDecode(std::string_view hex, std::string& bytes);

}  // namespace products
