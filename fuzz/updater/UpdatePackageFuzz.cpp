// Update packages and version files from a hostile server: the extraction
// writes only below its target folder, whatever the archive holds, and no
// version number wraps into another.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

#include "ArchiveExtractor.h"
#include "FuzzTempDir.h"
#include "VersionFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto lines = updater::DecodeVersionLines(text);
  const std::string file = updater::VersionValue(lines, "File");
  updater::IsPlainFileName(file);
  // A version that is taken is one the packing tool writes: it reads back as itself.
  updater::SVersion version;
  if (updater::ParseVersion(updater::VersionValue(lines, "Version"), version)) {
    updater::SVersion again;
    if (!updater::ParseVersion(updater::FormatVersion(version), again) || again.MS != version.MS ||
        again.LS != version.LS)
      std::abort();
  }

  fuzzsupport::CInputScope scope;
  const std::string archive = fuzzsupport::TempDir() + "/x.zip";
  const std::string target = fuzzsupport::TempDir() + "/a/t";
  fuzzsupport::WriteBytes(archive, data, size);
  fs::create_directories(target);
  const int fd = ::open(archive.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) std::abort();
  platform::SExtractLimits limits;
  limits.MaxTotalBytes = 16 << 20;
  limits.MaxEntries = 2000;
  try {
    platform::ExtractArchive(fd, target, size % 2 == 0, limits, nullptr);
  } catch (const platform::EArchiveError& e) {
    // The user's text of any refusal is made without fault, and is never empty.
    if (platform::ArchiveErrorText(e).empty()) std::abort();
  }
  ::close(fd);
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(fuzzsupport::TempDir(), ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    const std::string p = it->path().string();
    if (p == archive || p == fuzzsupport::TempDir() + "/a" || p == target || p.rfind(target + "/", 0) == 0) continue;
    std::abort();  // something landed outside the target folder
  }
  return 0;
}
