// Making the user's product file on a fresh installation.
#include <gtest/gtest.h>

#include "ProductsFixture.h"
#include "UserDatabase.h"

using namespace products_test;

namespace {

std::string TableNames(const fs::path& path)
{
  // The file is opened read-only, so looking at the table list cannot create or change it.
  products::CSqliteDb db(path.string(), products::CSqliteDb::eOpen::ReadOnly);
  // Sorting by name makes two files comparable whatever order their tables were made in.
  products::CSqliteStmt s(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
  std::string names;
  while (s.Step())
    names += s.Text(0) + " ";
  return names;
}

class UserDatabase : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // HOME has to be set, since a path cannot be built from a null pointer. Leftovers of an
    // aborted run go first, so each test starts without the folder.
    dir = fs::path(std::getenv("HOME")) / "user-database";
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

}  // namespace

TEST_F(UserDatabase, MadeOnAFreshFolderWithTheCataloguesTables)
{
  const fs::path user = dir / "Database" / "DriveSystemsUser.db";
  // Starts with text, so that the check after the call proves that success clears it.
  std::string error = "old";
  ASSERT_TRUE(products::CreateUserDatabase(user.string(), error)) << error;
  EXPECT_EQ(error, "");
  ASSERT_TRUE(fs::exists(user));
  EXPECT_EQ(TableNames(user), TableNames(ShippedCatalogue()));
  // Nothing but the file is left in its folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(user.parent_path()), fs::directory_iterator()), 1);

  TDriveSystemsDB db(ShippedCatalogue(), user.string());
  ASSERT_TRUE(db.SaveUserProduct(0, "Hausmotor", 1, 12, {{2, 1.5}}));
  // User products have negative ids; -1 is the first one in the new file.
  EXPECT_EQ(db.GetProductId("Hausmotor"), -1);

  // An existing file is kept as it is.
  ASSERT_TRUE(products::CreateUserDatabase(user.string(), error));
  EXPECT_EQ(db.GetProductId("Hausmotor"), -1);
}

TEST_F(UserDatabase, AFolderThatCannotBeMadeGetsNoFile)
{
  // A file where the folder should be.
  fs::create_directories(dir);
  WriteFile(dir / "Database", "not a folder");
  std::string error;
  EXPECT_FALSE(products::CreateUserDatabase((dir / "Database" / "DriveSystemsUser.db").string(), error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadFile(dir / "Database"), "not a folder");
  // The one entry is the blocking file itself, so the failed call left nothing beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}
