#include "PackageVersion.h"

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

#include "VersionFile.h"

namespace updater {

bool ReadPackageVersion(int fd, std::string& version, std::string& why) {
  version.clear();
  // libzip owns the descriptor it is given; it gets a copy, rewound.
  const int zipFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (zipFd < 0 || ::lseek(zipFd, 0, SEEK_SET) != 0) {
    why = std::string("the package cannot be read: ") + std::strerror(errno);
    if (zipFd >= 0) ::close(zipFd);
    return false;
  }
  int zerr = 0;
  zip_t* za = zip_fdopen(zipFd, 0, &zerr);
  if (za == nullptr) {
    ::close(zipFd);
    why = "the package is no ZIP archive";
    return false;
  }
  int length = 0;
  const char* comment = zip_get_archive_comment(za, &length, ZIP_FL_ENC_RAW);
  if (comment != nullptr && length > 0)
    version = VersionValue(DecodeVersionLines(std::string_view(comment, static_cast<size_t>(length))), "Version");
  zip_discard(za);
  if (version.empty()) {
    why = "the package names no version";
    return false;
  }
  return true;
}

}  // namespace updater
