#include "PlainFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

std::string TooLarge(uint64_t size, uint64_t limit)
{
  return "file too large (" + std::to_string(size) + " bytes, at most " + std::to_string(limit) + ")";
}

}  // namespace

bool ReadPlainFile(const std::string& path, uint64_t limit, std::string& text, std::string& error)
{
  struct stat info {};
  return ReadPlainFile(path, limit, text, error, info);
}

bool ReadPlainFile(const std::string& path, uint64_t limit, std::string& text, std::string& error, struct ::stat& st)
{
  text.clear();
  // Non-blocking: opening a FIFO for reading would wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = errno == ENOENT ? std::string(kPlainFileNotFound) : std::string("cannot open: ") + std::strerror(errno);
    return false;
  }
  struct SCloser {
    int Fd;
    ~SCloser() { ::close(Fd); }
  } closer{fd};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "not a regular file";
    return false;
  }
  if (static_cast<uint64_t>(st.st_size) > limit) {
    error = TooLarge(static_cast<uint64_t>(st.st_size), limit);
    return false;
  }
  text.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      error = std::string("cannot read: ") + std::strerror(errno);
      text.clear();
      return false;
    }
    if (n == 0)
      return true;
    // A file that grows while it is read still ends at the limit.
    if (text.size() + static_cast<size_t>(n) > limit) {
      error = TooLarge(text.size() + static_cast<size_t>(n), limit);
      text.clear();
      return false;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace platform
