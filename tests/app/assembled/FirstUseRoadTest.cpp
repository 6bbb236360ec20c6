#include "AssembledProgram.h"

#include <QTest>

namespace assembled {
namespace {

TEST_F(AssembledProgram, ANewProjectWithAVirtualDriveShowsItsRowAtOnce)
{
  Start();
  NewProject(QStringLiteral("Linie 1"));
  AddVirtualDrive(QStringLiteral("VX5-CO"));
  EXPECT_TRUE(WaitFor([&] { return DriveRow() != nullptr; }));
  Screenshot(&Main(), QStringLiteral("first-drive"));
}

}  // namespace
}  // namespace assembled
