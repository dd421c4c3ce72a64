/*
 * Checks how a server's version banner picks the 2000 or the 2005 mode, and what is logged when
 * the banner gives no known version.
 */
#include "engine/run/online/ServerVersion.h"

#include <gtest/gtest.h>

#include "../GeneratorFixture.h"

namespace fendrake {
namespace {

using platform::T;

class ServerVersionTest : public GeneratorTest {};

TEST_F(ServerVersionTest, BannerDecidesTheMode) {
  struct Case {
    const char* banner;
    ServerMode mode;
    const char* logged;  // nullptr: nothing logged
  };
  // Versions 7 and 8 give Sql2000, 9 and 10 give Sql2005. Version 15 is logged as unknown but
  // still taken as 2005, while a banner without a SQL Server version falls back to 2000.
  const Case cases[] = {
      {"Microsoft SQL Server  2000 - 8.00.2039 (Intel X86) \n\tMay  3 2005", ServerMode::Sql2000, nullptr},
      {"Microsoft SQL Server  7.00 - 7.00.623 (Intel X86)", ServerMode::Sql2000, nullptr},
      {"Microsoft SQL Server 2005 - 9.00.1399.06 (Intel X86)", ServerMode::Sql2005, nullptr},
      {"Microsoft SQL Server 2008 R2 (RTM) - 10.50.1600.1 (X64)", ServerMode::Sql2005, nullptr},
      {"Microsoft SQL Server 2019 (RTM) - 15.0.2000.5 (X64)", ServerMode::Sql2005,
       "The SQL Server version is reported as [15].  This is not known, so we'll assume SQL 2005"},
      {"PostgreSQL 15.4 on x86_64", ServerMode::Sql2000,
       "Error obtaining SQL Server version -- assuming Microsoft SQL Server 2000. Error is: "},
      {"", ServerMode::Sql2000, "Error obtaining SQL Server version"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.banner);
    // The log grows from case to case, so only the text added by this call is compared.
    const std::string before = LogText();
    EXPECT_EQ(ServerModeOf(T(c.banner)), c.mode);
    const std::string added = LogText().substr(before.size());
    if (c.logged) {
      EXPECT_NE(added.find(c.logged), std::string::npos) << added;
    } else {
      EXPECT_EQ(added, "");
    }
  }
}

}  // namespace
}  // namespace fendrake
