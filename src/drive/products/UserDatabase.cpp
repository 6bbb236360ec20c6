#include "UserDatabase.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "CSqlite.h"

namespace products {

namespace fs = std::filesystem;

extern const char* const kUserDatabaseSchema;  // generated from data/products/schema.sql

const std::string& UserDatabaseSchema()
{
  static const std::string schema = kUserDatabaseSchema;
  return schema;
}

bool CreateUserDatabase(const std::string& path, std::string& error)
{
  error.clear();
  std::error_code ec;
  const fs::path target(path);
  if (fs::exists(target, ec))
    return true;
  if (target.has_parent_path()) {
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
      error = "cannot create " + target.parent_path().string() + ": " + ec.message();
      return false;
    }
  }
  // Unique per process, so two programs making the file at once do not share a temporary.
  const fs::path temp = target.string() + "." + std::to_string(::getpid()) + ".tmp";
  try {
    fs::remove(temp, ec);
    {
      CSqliteDb db(temp.string(), CSqliteDb::eOpen::Create);
      db.Exec("BEGIN");
      db.Exec(UserDatabaseSchema());
      db.Exec("COMMIT");
    }
    // Another program may have made the file meanwhile: theirs stays.
    if (fs::exists(target, ec)) {
      fs::remove(temp, ec);
      return true;
    }
    fs::rename(temp, target);
  } catch (const std::exception& e) {
    error = e.what();
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace products
