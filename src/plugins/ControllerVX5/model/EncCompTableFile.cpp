/*
 * Converts the compensation table between integers and text, and loads such a file under a size
 * limit. Reading, parsing and the range check are separate steps: ParseTableFile accepts whatever
 * fits an int, so FindValueOutOfRange has to run before values are taken as 16-bit entries.
 * ReadTableFile and ParseTableFile fill their output only on success.
 */
#include "EncCompTableFile.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace enccomp {

std::string FormatTableFile(const std::vector<int>& table)
{
  std::string out;
  for (int v : table)
    out += std::to_string(v) + "\r\n";
  return out;
}

bool ParseTableFile(const std::string& text, std::vector<int>& values)
{
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    std::string line = text.substr(start, end - start);
    // Both CR LF and bare LF endings are accepted; only one CR is dropped, so a second one makes
    // the line invalid.
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  std::vector<int> parsed;
  for (const std::string& line : lines) {
    const char* first = line.data();
    const char* last = first + line.size();
    // std::from_chars takes a minus but no plus, so a plus is skipped here. In "+-5" it stays and
    // the line is refused.
    if (first != last && *first == '+' && first + 1 != last && first[1] != '-')
      ++first;
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // An empty line, trailing characters or an int overflow rejects the whole text. Empty text has
    // no lines and gives an empty table.
    if (line.empty() || error != std::errc() || end != last)
      return false;
    parsed.push_back(value);
  }
  values = std::move(parsed);
  return true;
}

int FindValueOutOfRange(const std::vector<int>& values)
{
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i] < kTableMin || values[i] > kTableMax)
      return static_cast<int>(i);
  return -1;
}

bool ReadTableFile(const std::string& path, std::string& text)
{
  std::error_code error;
  const std::filesystem::path file(path);
  // Neither a device nor a pipe is waited on, nor a large file read whole.
  if (!std::filesystem::is_regular_file(file, error) || std::filesystem::file_size(file, error) > kMaxTableFileBytes ||
      error)
    return false;
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return false;
  std::string read;
  // One byte above the limit is requested, so a file that grew after the size check is still
  // noticed.
  read.resize(kMaxTableFileBytes + 1);
  in.read(read.data(), static_cast<std::streamsize>(read.size()));
  const auto got = static_cast<size_t>(in.gcount());
  if (in.bad() || got > kMaxTableFileBytes)
    return false;
  read.resize(got);
  text = std::move(read);
  return true;
}

}  // namespace enccomp
