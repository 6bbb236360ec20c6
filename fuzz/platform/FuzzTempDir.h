#pragma once
// One private folder below $TMPDIR for the files of a fuzz run, removed at exit.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzsupport {

inline const std::string& TempDir() {
  // Never destroyed: the exit handler below still needs it.
  static const std::string& dir = *new std::string([] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/ks-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(TempDir(), ec);
    });
    return pattern;
  }());
  return dir;
}

inline void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || (size && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) std::abort();
}

// Everything an input left in the folder.
inline void ClearTempDir() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(TempDir(), ec))
    std::filesystem::remove_all(e.path(), ec);
}

// Clears the folder when one input is done, on every way out.
struct CInputScope {
  CInputScope() = default;
  CInputScope(const CInputScope&) = delete;
  CInputScope& operator=(const CInputScope&) = delete;
  ~CInputScope() { ClearTempDir(); }
};

}  // namespace fuzzsupport
