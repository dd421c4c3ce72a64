#include "engine/support/ColorTables.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Paths.h"

namespace fendrake {
namespace {

using platform::T;

class ColorTablesTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetColorTables(); }
};

TEST_F(ColorTablesTest, TheInstallationFilesLoadAndADialectSetIsAppendedOnTop) {
  const std::filesystem::path install = std::filesystem::path(CARTALUNE_SOURCE_DIR) / "install";
  const auto base = platform::ReadTextFile(install / platform::ToUtf8(ColorTableFileName(ColorTableKind::Keywords)));
  ASSERT_TRUE(base.has_value());
  ColorTable(ColorTableKind::Keywords).SetAttributeString(*base);
  const int32_t baseCount = ColorTable(ColorTableKind::Keywords).Count();
  EXPECT_GT(baseCount, 100);
  EXPECT_EQ(ColorTable(ColorTableKind::Keywords).Item(T("select"))->Value, T("blue"));

  ColorTable(ColorTableKind::Keywords).AppendAttributeString(T("SELECT=navy\r\nMERGE=blue\r\n"));
  EXPECT_EQ(ColorTable(ColorTableKind::Keywords).Item(T("Select"))->Value, T("navy"));
  EXPECT_LE(ColorTable(ColorTableKind::Keywords).Count(), baseCount + 1);

  ColorTable(ColorTableKind::Keywords).SetAttributeString(T("GO=blue\r\n"));
  EXPECT_EQ(ColorTable(ColorTableKind::Keywords).Count(), 1);
}

TEST_F(ColorTablesTest, FileNamesOfTheFiveLists) {
  EXPECT_EQ(ColorTableFileName(ColorTableKind::Keywords), T("ColorTable.txt"));
  EXPECT_EQ(ColorTableFileName(ColorTableKind::Procedures), T("ColorProcTable.txt"));
  EXPECT_EQ(ColorTableFileName(ColorTableKind::SetOptions), T("ColorSetTable.txt"));
  EXPECT_EQ(ColorTableFileName(ColorTableKind::GlobalVariables), T("ColorGlobal.txt"));
  EXPECT_EQ(ColorTableFileName(ColorTableKind::SystemObjects), T("ColorSystem.txt"));
}

}  // namespace
}  // namespace fendrake
