#pragma once
// The user's product file "DriveSystemsUser.db": made from the catalogue's own table layout
// (data/products/schema.sql, built into the program) when it is missing, so that the user can
// save products on a fresh installation.
#include <string>

namespace products {

// The tables of both product files, as one SQL script.
const std::string& UserDatabaseSchema();

// Makes the file and its folder when the file is missing; an existing file is left as it is.
// The file appears complete or not at all (made beside it, then renamed). False, with the
// reason in `error`, when it could not be made.
bool CreateUserDatabase(const std::string& path, std::string& error);

}  // namespace products
