/*
 * Walks a folder, queues its directories and regular files in a libzip handle and commits them in
 * one step. AddToArchive only registers entries; libzip reads and compresses the contents during
 * zip_close, so the source files must still be there then. Until that call succeeds, a unique_ptr
 * owns the handle and discards it on every early return, which leaves the target path untouched.
 */
#include "FolderArchive.h"

#include <zip.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace {

struct SZipDiscard
{
  void operator()(zip_t* z) const { zip_discard(z); }
};

bool AddToArchive(zip_t* zip, const fs::path& folder, std::string& error)
{
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec);
  if (ec) {
    error = folder.string() + ": " + ec.message();
    return false;
  }
  for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
    if (ec) {
      error = folder.string() + ": " + ec.message();
      return false;
    }
    const fs::file_status status = it->symlink_status(ec);
    if (ec) {
      error = it->path().string() + ": " + ec.message();
      return false;
    }
    // Entry names are relative with forward slashes: for folder "/p/A", the file
    // "/p/A/Drives/x.xml" becomes "Drives/x.xml".
    const std::string name = it->path().lexically_relative(folder).generic_string();
    if (fs::is_directory(status)) {
      if (zip_dir_add(zip, name.c_str(), ZIP_FL_ENC_UTF_8) < 0) {
        error = name + ": " + zip_strerror(zip);
        return false;
      }
    } else if (fs::is_regular_file(status)) {
      zip_source_t* source = zip_source_file(zip, it->path().c_str(), 0, -1);
      if (source == nullptr) {
        error = it->path().string() + ": " + zip_strerror(zip);
        return false;
      }
      const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
      if (index < 0) {
        // zip_file_add takes over the source only on success; after a failure it still belongs to
        // the caller.
        zip_source_free(source);
        error = name + ": " + zip_strerror(zip);
        return false;
      }
      if (zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0) {
        error = name + ": " + zip_strerror(zip);
        return false;
      }
    }
    // Links and device files stay out: the archive holds the folder's own data only.
  }
  return true;
}

}  // namespace

bool WriteFolderArchive(const std::string& folder, const std::string& archive, const std::string& comment,
                        std::string* error)
{
  std::string reason;
  const auto fail = [&](std::string text) {
    if (error)
      *error = std::move(text);
    return false;
  };
  std::error_code ec;
  if (archive.empty())
    return fail("no archive name");
  if (folder.empty() || !fs::is_directory(folder, ec))
    return fail("'" + folder + "' is no folder");
  int code = 0;
  std::unique_ptr<zip_t, SZipDiscard> zip(zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
  if (!zip) {
    // Without a handle there is nothing for zip_strerror to ask, so the text is built from the
    // code zip_open returned.
    zip_error_t ze;
    zip_error_init_with_code(&ze, code);
    reason = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return fail(archive + ": " + reason);
  }
  if (!AddToArchive(zip.get(), folder, reason))
    return fail(reason);
  if (!comment.empty() &&
      zip_set_archive_comment(zip.get(), comment.c_str(), static_cast<zip_uint16_t>(comment.size())) != 0)
    return fail(archive + ": " + zip_strerror(zip.get()));
  if (zip_close(zip.get()) != 0)
    return fail(archive + ": " + zip_strerror(zip.get()));
  // A successful zip_close has already freed the handle, so the deleter must not run on it. After
  // a failed close the handle is still open, and the deleter discards it.
  zip.release();
  return true;
}
