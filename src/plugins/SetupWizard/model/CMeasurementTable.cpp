/*
 * Converts measurement rows to comma-separated lines and back, and builds the export lines of a
 * single trial. Writing, reading and the header line all walk the same table kFields, which keeps
 * their column order in step. Saving checks the texts of each row, collects the rows in one string
 * and hands it to a single atomic write. Loading goes from bytes to UTF-8 text, then to lines,
 * then to rows in a local list that replaces Rows only at the end. SaveToFile writes no header
 * line, and LoadFromFile would refuse one because its captions do not parse as numbers.
 */
#include "CMeasurementTable.h"

#include "CInertiaIdentV2.h"

#include <charconv>
#include <iterator>
#include <utility>

#include "AtomicFile.h"
#include "PlainFile.h"
#include "SIdentRecords.h"
#include "TextUtil.h"

namespace {

// 16 x 1,048,576 = 16,777,216 bytes, the limit handed to the file reader.
constexpr uint64_t kMaxSeriesFileBytes = uint64_t{16} << 20;

// Exactly one of the three member pointers is set in each entry. The loops below test text, then
// integer, and when writing take number without a test, so an entry with none set would
// dereference a null member pointer.
struct SField {
  const char* caption;
  std::string SMeasurement::*text;
  int32_t SMeasurement::*integer;
  double SMeasurement::*number;
};

// The columns of the list and the fields of a file line, in this order.
const SField kFields[] = {
    {"Zeit", &SMeasurement::Time, nullptr, nullptr},
    {"Controller", &SMeasurement::Controller, nullptr, nullptr},
    {"FW", &SMeasurement::FW, nullptr, nullptr},
    {"FW SVN", nullptr, &SMeasurement::FWSvn, nullptr},
    {"API-Version", nullptr, &SMeasurement::ApiVersion, nullptr},
    {"API-Info", &SMeasurement::ApiInfo, nullptr, nullptr},
    {"Aufbau", &SMeasurement::Setup, nullptr, nullptr},
    {"Motor", &SMeasurement::Motor, nullptr, nullptr},
    {"Geber", &SMeasurement::Encoder, nullptr, nullptr},
    {"Auflösung", nullptr, &SMeasurement::Resolution, nullptr},
    {"Kommutierung", &SMeasurement::Commutation, nullptr, nullptr},
    {"Korridor", nullptr, &SMeasurement::Corridor, nullptr},
    {"JM", nullptr, nullptr, &SMeasurement::JM},
    {"J1", nullptr, nullptr, &SMeasurement::J1},
    {"KJ", nullptr, nullptr, &SMeasurement::KJ},
    {"J1 ident.", nullptr, nullptr, &SMeasurement::J1Ident},
    {"KJ ident.", nullptr, nullptr, &SMeasurement::KJIdent},
    {"KJ Fehler", nullptr, nullptr, &SMeasurement::KJError},
    {"Bewertung", nullptr, &SMeasurement::Rating, nullptr},
    {"Vorschläge", nullptr, &SMeasurement::Suggestions, nullptr},
    {"Sollstrom", nullptr, nullptr, &SMeasurement::DemandCurrent},
    {"Kommentar", &SMeasurement::Comment, nullptr, nullptr},
};
// 22 at present, and also the number of pieces a line must have. Another column changes the file
// format: a line with 21 commas still gives 22 pieces and would then be refused.
constexpr size_t kFieldCount = std::size(kFields);

// The whole piece must be a number in the form std::from_chars takes, independent of the locale:
// "12" passes, while "", "+12", " 12", "12 " and a value outside the range of T fail.
template <typename T>
bool ParseWhole(const std::string& piece, T& value)
{
  const char* first = piece.data();
  const char* last = first + piece.size();
  auto [end, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && end == last;
}

// Cuts at no more than maxPieces - 1 commas, so the last piece keeps the rest: with maxPieces 3,
// "a,b,c,d" gives "a", "b" and "c,d". Empty pieces stay because the position decides the field; an
// empty line gives one empty piece.
std::vector<std::string> SplitKeepEmpty(const std::string& line, size_t maxPieces)
{
  std::vector<std::string> pieces;
  size_t start = 0;
  while (pieces.size() + 1 < maxPieces) {
    const size_t comma = line.find(',', start);
    if (comma == std::string::npos)
      break;
    pieces.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
  pieces.push_back(line.substr(start));
  return pieces;
}

// Other programs may have saved the series as UTF-16 with a byte-order mark.
std::string Utf16ToUtf8(const std::string& bytes, bool bigEndian)
{
  if (bytes.size() % 2 != 0)
    throw EMeasurementFileError("The series file ends inside a UTF-16 character.", 0);
  if (!bigEndian)
    return platform::Utf16LeToUtf8(bytes);
  // The converter takes little-endian pairs, so 00 41 becomes 41 00 first. The even length checked
  // above keeps i + 1 inside the string.
  std::string swapped(bytes);
  for (size_t i = 0; i < swapped.size(); i += 2)
    std::swap(swapped[i], swapped[i + 1]);
  return platform::Utf16LeToUtf8(swapped);
}

// CR, LF and CR LF each end one line. Empty lines are kept so that index + 1 stays the line number
// in the file: "a\r\n\r\nb" gives "a", "" and "b". A break at the very end adds no further line.
std::vector<std::string> SplitLines(const std::string& text)
{
  std::vector<std::string> lines;
  std::string current;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(current));
      // A moved-from string has an unspecified value, so it is emptied before it collects the next
      // line.
      current.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
    } else {
      current += c;
    }
  }
  if (!current.empty())
    lines.push_back(std::move(current));
  return lines;
}

}  // namespace

// Does not check the texts: a comma or line break in them goes into the line as it is, which is
// why SaveToFile tests the row first.
std::string MeasurementToLine(const SMeasurement& row)
{
  std::string line;
  for (size_t i = 0; i < kFieldCount; ++i) {
    const SField& f = kFields[i];
    if (i > 0)
      line += ',';
    if (f.text)
      line += row.*f.text;
    else if (f.integer)
      line += std::to_string(row.*f.integer);
    else
      line += FormatValue(row.*f.number);
  }
  return line;
}

bool ParseMeasurementLine(SMeasurement& row, const std::string& line)
{
  // The comment is the last field, so the rest of the line belongs to it, commas and all.
  const std::vector<std::string> pieces = SplitKeepEmpty(line, kFieldCount);
  // Only too few commas can fail here; surplus ones have already gone into the comment.
  if (pieces.size() < kFieldCount)
    return false;
  SMeasurement parsed;
  for (size_t i = 0; i < kFieldCount; ++i) {
    const SField& f = kFields[i];
    // Texts are taken unchanged, without trimming. An integer that parses falls through to the
    // last test, where its null number pointer ends the chain.
    if (f.text)
      parsed.*f.text = pieces[i];
    else if (f.integer && !ParseWhole(pieces[i], parsed.*f.integer))
      return false;
    else if (f.number && !ParseWhole(pieces[i], parsed.*f.number))
      return false;
  }
  // Assigned only after the last field, so a line that fails halfway leaves the caller's row as it
  // was.
  row = std::move(parsed);
  return true;
}

std::string GetSeriesHeaderLine()
{
  std::string line;
  for (size_t i = 0; i < kFieldCount; ++i) {
    if (i > 0)
      line += ',';
    line += kFields[i].caption;
  }
  return line;
}

void CMeasurementTable::Add(const SMeasurement& row)
{
  Rows.push_back(row);
}

void CMeasurementTable::Delete(unsigned index)
{
  if (index < Rows.size())
    Rows.erase(Rows.begin() + static_cast<std::ptrdiff_t>(index));
}

// The text is complete before the file is touched, so a row refused late in the table leaves the
// existing file alone.
void CMeasurementTable::SaveToFile(const std::string& fileName) const
{
  std::string text;
  for (size_t r = 0; r < Rows.size(); ++r) {
    const SMeasurement& row = Rows[r];
    // A comma before the comment or a line break anywhere would shift or split the row on reading.
    for (size_t i = 0; i < kFieldCount; ++i) {
      const SField& f = kFields[i];
      if (!f.text)
        continue;
      const std::string& value = row.*f.text;
      // Only the comment may hold commas, since reading gives it the rest of the line.
      const bool isComment = i + 1 == kFieldCount;
      if (value.find_first_of(isComment ? "\r\n" : ",\r\n") != std::string::npos)
        throw std::invalid_argument("Row " + std::to_string(r + 1) + ": the field \"" + f.caption +
                                    "\" holds a character that the series file cannot keep.");
    }
    text += MeasurementToLine(row);
    text += "\r\n";
  }
  platform::WriteFileAtomic(fileName, text);
}

void CMeasurementTable::LoadFromFile(const std::string& fileName)
{
  // A series file holds some thousand rows at most: a larger file is no series file.
  std::string bytes;
  std::string error;
  if (!platform::ReadPlainFile(fileName, kMaxSeriesFileBytes, bytes, error))
    throw EMeasurementFileError("The series file \"" + fileName + "\" cannot be read: " + error + ".", 0);

  // The byte-order mark picks the decoding and is cut off first, otherwise it would end up in the
  // Time text of the first row. Bytes without a mark are taken as UTF-8 unchanged, which is also
  // how SaveToFile writes them.
  std::string text;
  if (bytes.starts_with("\xEF\xBB\xBF"))
    text = bytes.substr(3);
  else if (bytes.starts_with("\xFF\xFE"))
    text = Utf16ToUtf8(bytes.substr(2), false);
  else if (bytes.starts_with("\xFE\xFF"))
    text = Utf16ToUtf8(bytes.substr(2), true);
  else
    text = std::move(bytes);

  const std::vector<std::string> lines = SplitLines(text);
  std::vector<SMeasurement> rows;
  rows.reserve(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    // Blank lines are skipped but still counted, so the number in the error matches the line in
    // the file.
    if (lines[i].empty())
      continue;
    SMeasurement row;
    if (!ParseMeasurementLine(row, lines[i]))
      throw EMeasurementFileError("Line " + std::to_string(i + 1) + " of the series file \"" + fileName +
                                      "\" is not a measurement.",
                                  static_cast<int>(i + 1));
    rows.push_back(std::move(row));
  }
  Rows = std::move(rows);
}

// Numbers start at 1: "I" with count 3 gives "I_1,I_2,I_3". A count of 0 gives an empty text.
std::string GetSignalColumnNames(const std::string& name, int count)
{
  std::string text;
  for (int k = 1; k <= count; ++k) {
    if (k > 1)
      text += ',';
    text += name + "_" + std::to_string(k);
  }
  return text;
}

std::string GetSignalValueLine(const std::vector<double>& samples)
{
  std::string text;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (i > 0)
      text += ',';
    text += FormatValue(samples[i]);
  }
  return text;
}

// The column counts come from the vectors of this trial, so the line fits only values of trials
// with the same lengths. An empty signal leaves an empty column here and in the value line alike.
std::string GetTrialHeaderLine(const SIdentMeasurement& m)
{
  const SIdentRecording& r = m.recording;
  return GetHeaderLine(m.sysData) + "," + GetHeaderLine(m.signalData) + "," + GetHeaderLine(m.estData) + "," +
         GetSignalColumnNames("I", static_cast<int>(r.current.size())) + "," +
         GetSignalColumnNames("N", static_cast<int>(r.speed.size())) + "," +
         GetSignalColumnNames("Idmnd", static_cast<int>(r.demand.size())) + "," +
         GetSignalColumnNames("Pos", static_cast<int>(r.position.size()));
}

// The order of records and signals must stay that of GetTrialHeaderLine, or values land under the
// wrong names.
std::string GetTrialValueLine(const SIdentMeasurement& m)
{
  const SIdentRecording& r = m.recording;
  return GetValueLine(m.sysData) + "," + GetValueLine(m.signalData) + "," + GetValueLine(m.estData) + "," +
         GetSignalValueLine(r.current) + "," + GetSignalValueLine(r.speed) + "," + GetSignalValueLine(r.demand) + "," +
         GetSignalValueLine(r.position);
}
