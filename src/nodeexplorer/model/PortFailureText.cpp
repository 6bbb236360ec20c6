#include "PortFailureText.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "CNodePort.h"
#include "IPortManager.h"
#include "StringTable.h"

namespace {

using portmanager::ePortFailure;

constexpr int kTextInterfaceLibrary = 15900;
constexpr int kTextPortSetup = 15901;
constexpr int kTextPortListing = 15902;
constexpr int kTextProtocolLibrary = 15903;
constexpr int kTextOther = 15904;
constexpr int kTextOpenFailed = 15905;
constexpr int kTextDetails = 15906;

void ReportTechnical(const std::string& text)
{
  std::fprintf(stderr, "Port: %s\n", text.c_str());
}

// The sentence, then the library's own reason as it gave it, or where to find more without one.
std::string QuoteReason(const std::string& text, const std::string& reason)
{
  return text + " " + (reason.empty() ? platform::LoadString(kTextDetails) : WithoutFolders(reason));
}

bool EndsPath(const std::string& text, size_t at)
{
  const char c = text[at];
  return std::isspace(static_cast<unsigned char>(c)) || std::strchr("\"'()[],;:", c) != nullptr ||
         text.compare(at, 3, "\u201C") == 0 || text.compare(at, 3, "\u201D") == 0;
}

int TextOf(ePortFailure kind)
{
  switch (kind) {
    case ePortFailure::InterfaceLibrary: return kTextInterfaceLibrary;
    case ePortFailure::PortSetup: return kTextPortSetup;
    case ePortFailure::PortListing: return kTextPortListing;
    case ePortFailure::ProtocolLibrary: return kTextProtocolLibrary;
    default: return kTextOther;
  }
}

}  // namespace

std::string WithoutFolders(const std::string& text)
{
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    // A path starts with '/' at the start of a word (also after „ or '='); "S/N" or
    // "share/udev" are no absolute paths.
    const bool starts = text[i] == '/' && (i == 0 || EndsPath(text, i - 1) || text[i - 1] == '=' ||
                                           static_cast<unsigned char>(text[i - 1]) >= 0x80);
    size_t end = i;
    while (starts && end < text.size() && !EndsPath(text, end))
      ++end;
    // A full stop that ends the sentence is not part of the name, nor is a folder's last '/'.
    size_t stop = end;
    while (stop > i && text[stop - 1] == '.')
      --stop;
    size_t nameEnd = stop;
    while (nameEnd > i && text[nameEnd - 1] == '/')
      --nameEnd;
    if (!starts || nameEnd == i) {
      out += text[i++];
      continue;
    }
    const size_t slash = text.rfind('/', nameEnd - 1);
    out.append(text, slash + 1, nameEnd - slash - 1);
    out.append(text, stop, end - stop);
    i = end;
  }
  return out;
}

std::string PortFailureText(IPortManager* manager)
{
  if (!manager)
    return {};
  const portmanager::SPortFailure failure = manager->GetLastFailure();
  const std::string technical = manager->GetLastError();
  if (failure.Kind == ePortFailure::None && technical.empty())
    return {};
  ReportTechnical(technical);
  const std::string type = IntfTypeToString(failure.PortType);
  const int id = TextOf(failure.Kind);
  if (id == kTextOther || type.empty() || failure.LibraryFile.empty())
    return QuoteReason(platform::LoadString(kTextOther), failure.Reason);
  return QuoteReason(platform::LoadString(id, {failure.LibraryFile, type}), failure.Reason);
}

std::string PortOpenFailureText(IPortManager* manager, IProt* prot, int portType)
{
  const std::string reason = manager && prot ? manager->GetPortError(prot) : std::string();
  if (reason.empty())
    return {};
  ReportTechnical(reason);
  return QuoteReason(platform::LoadString(kTextOpenFailed, {IntfTypeToString(portType)}), reason);
}
