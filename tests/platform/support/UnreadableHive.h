#pragma once
// Things that stand where a hive file should be and can never be read as one: a FIFO (an
// open for reading waits for a writer), a link to an endless device, a folder, and a file
// beyond the size any hive may have. Each can be told apart afterwards, to check that
// nothing replaced it.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kstest {

struct SUnreadableHive {
  const char* Name;
  const char* Why;  // what the refusal names
};

// In an order that lets a reader which waits or reads without end show the quick failures first.
inline const SUnreadableHive kUnreadableHives[] = {
    {"folder", "not a regular file"},
    {"file beyond the size", "file too large"},
    {"FIFO", "not a regular file"},
    {"link to /dev/zero", "not a regular file"},
};

inline void MakeUnreadableHive(const SUnreadableHive& kind, const std::string& path) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const std::string name = kind.Name;
  if (name == "folder") {
    std::filesystem::create_directory(path);
  } else if (name == "file beyond the size") {
    std::ofstream{path};
    std::filesystem::resize_file(path, 9u << 20);  // sparse: it takes no disk
  } else if (name == "FIFO") {
    ::mkfifo(path.c_str(), 0600);
  } else {
    std::filesystem::create_symlink("/dev/zero", path);
  }
}

// What stands at the path, to compare before and after.
inline std::string DescribeFile(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return "nothing";
  if (S_ISLNK(st.st_mode)) return "link to " + std::filesystem::read_symlink(path).string();
  if (S_ISFIFO(st.st_mode)) return "FIFO";
  if (S_ISDIR(st.st_mode)) return "folder";
  return "file of " + std::to_string(st.st_size) + " bytes";
}

}  // namespace kstest
