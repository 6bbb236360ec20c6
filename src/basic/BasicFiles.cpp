#include "BasicFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "BasicTokens.h"

namespace {

bool IsText(const std::string& name) {
  try {
    Utf8ToWString(name);
    return true;
  } catch (const std::range_error&) {
    return false;
  }
}

}  // namespace

eFileRead ReadRegularFile(const std::string& path, size_t limit, std::string& text) {
  text.clear();
  if (path.empty()) return eFileRead::Missing;
  if (!IsText(path)) return eFileRead::NotReadable;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return (errno == ENOENT || errno == ENOTDIR) ? eFileRead::Missing : eFileRead::NotReadable;
  struct stat st {};
  eFileRead result = eFileRead::Ok;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    result = eFileRead::NotReadable;
  } else if (static_cast<unsigned long long>(st.st_size) > limit) {
    result = eFileRead::TooLong;
  } else {
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result = eFileRead::NotReadable;
        break;
      }
      if (n == 0) break;
      // A file that grows while it is read still ends at the limit.
      if (text.size() + static_cast<size_t>(n) > limit) {
        result = eFileRead::TooLong;
        break;
      }
      text.append(buffer, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  if (result != eFileRead::Ok) text.clear();
  return result;
}
