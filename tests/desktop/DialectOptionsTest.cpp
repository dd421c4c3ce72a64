#include "tests/desktop/WizardFixture.h"

using namespace desktop::testing;
using desktop::form::CheckBox;

namespace {

// What a control's enabled state follows after ApplyDialectOptions.
enum class Follows { Enabled, Disabled, Temps, ExtendedProperties, Source };

struct DialectRow {
  int index;
  const char* userTypes;
  const char* extendedProperties;
  const char* commentsInSource;
  const char* raisedErrors;
  Follows temps;
  Follows tempOptions;
  Follows commentsEnabled;
  Follows hideEncrypted;
};

const DialectRow kDialects[] = {
    {0, "User defined types", "Use SQL Server extended properties", "Include extended properties in source listing",
     "Include RAISERROR events", Follows::Enabled, Follows::Temps, Follows::ExtendedProperties, Follows::Source},
    {1, "Domains", "Use COMMENT descriptions", "Include COMMENTs in source listing", "Include EXCEPTIONS",
     Follows::Disabled, Follows::Disabled, Follows::Source, Follows::Disabled},
    {2, "Domains/Datatypes", "Use COMMENT descriptions", "Include COMMENTs in source listing",
     "Include RAISERROR events", Follows::Enabled, Follows::Temps, Follows::Source, Follows::Source},
    {3, "User defined types", "Use SQL Server extended properties", "Include extended properties in source listing",
     "Include RAISERROR events", Follows::Enabled, Follows::Temps, Follows::ExtendedProperties, Follows::Source},
    {-1, "User defined types", "Use SQL Server extended properties", "Include extended properties in source listing",
     "Include RAISERROR events", Follows::Enabled, Follows::Temps, Follows::ExtendedProperties, Follows::Source},
};

class DialectOptionsTest : public WizardFixture {
 protected:
  bool Expected(Follows rule, bool temps, bool extended, bool source) {
    switch (rule) {
      case Follows::Enabled: return true;
      case Follows::Disabled: return false;
      case Follows::Temps: return temps;
      case Follows::ExtendedProperties: return extended;
      case Follows::Source: return source;
    }
    return false;
  }
};

}  // namespace

TEST_F(DialectOptionsTest, CaptionsAndEnabledStatesFollowTheDialectTable) {
  auto& c = C();
  for (const DialectRow& row : kDialects) {
    for (int ticks = 0; ticks < 8; ++ticks) {
      const bool temps = ticks & 1, extended = ticks & 2, source = ticks & 4;
      c.chkIncludeTemps.SetValue(temps);
      c.chkExtendedProperties.SetValue(extended);
      c.chkIncludeSource.SetValue(source);
      W().ApplyDialectOptions(row.index);
      const std::string where = "dialect " + std::to_string(row.index) + " ticks " + std::to_string(ticks);
      EXPECT_EQ(c.chkIncludeTemps.Enabled(), Expected(row.temps, temps, extended, source)) << where;
      EXPECT_EQ(c.chkSuppressTemp.Enabled(), Expected(row.tempOptions, temps, extended, source)) << where;
      EXPECT_EQ(c.chkIncludeTempInToc.Enabled(), Expected(row.tempOptions, temps, extended, source)) << where;
      EXPECT_TRUE(c.chkExtendedProperties.Enabled()) << where;
      EXPECT_EQ(c.chkIncludeEMSource.Enabled(), Expected(row.commentsEnabled, temps, extended, source)) << where;
      EXPECT_EQ(c.chkColorCode.Enabled(), source) << where;
      EXPECT_EQ(c.chkHideEncryptedSource.Enabled(), Expected(row.hideEncrypted, temps, extended, source)) << where;
      EXPECT_TRUE(c.chkRaiseError.Enabled()) << where;
      EXPECT_EQ(platform::ToUtf8(c.chkUDT.Caption()), row.userTypes) << where;
      EXPECT_EQ(platform::ToUtf8(c.chkExtendedProperties.Caption()), row.extendedProperties) << where;
      EXPECT_EQ(platform::ToUtf8(c.chkIncludeEMSource.Caption()), row.commentsInSource) << where;
      EXPECT_EQ(platform::ToUtf8(c.chkRaiseError.Caption()), row.raisedErrors) << where;
    }
  }
}

TEST_F(DialectOptionsTest, FirebirdClearsTheOptionsItCannotHaveAndSwitchingBackDoesNotTickThemAgain) {
  auto& c = C();
  for (CheckBox* box : {&c.chkIncludeTemps, &c.chkSuppressTemp, &c.chkIncludeTempInToc, &c.chkIncludeSource,
                        &c.chkHideEncryptedSource}) {
    box->SetValue(CheckBox::kChecked);
  }
  c.edtDialect.SetListIndex(1);
  EXPECT_EQ(c.chkSuppressTemp.Value(), 0);
  EXPECT_EQ(c.chkIncludeTempInToc.Value(), 0);
  EXPECT_EQ(c.chkHideEncryptedSource.Value(), 0);
  EXPECT_EQ(c.chkIncludeTemps.Value(), 1) << "the temporary-objects box keeps its value, only disabled";
  EXPECT_FALSE(c.chkIncludeTemps.Enabled());

  c.edtDialect.SetListIndex(0);
  EXPECT_TRUE(c.chkSuppressTemp.Enabled());
  EXPECT_TRUE(c.chkIncludeTempInToc.Enabled());
  EXPECT_TRUE(c.chkHideEncryptedSource.Enabled());
  EXPECT_EQ(c.chkSuppressTemp.Value() + c.chkIncludeTempInToc.Value() + c.chkHideEncryptedSource.Value(), 0);
}

TEST_F(DialectOptionsTest, TypingReturnsToTheConfirmedDialectAndOnlyAKeyConfirmsAChoice) {
  auto& c = C();
  S().mintDialect = 0;
  c.edtDialect.SetListIndex(1);  // chosen with the mouse: applied, not confirmed
  EXPECT_EQ(platform::ToUtf8(c.chkUDT.Caption()), "Domains");
  EXPECT_EQ(S().mintDialect, 0);

  c.edtDialect.SetText(U"Oracle");
  EXPECT_EQ(c.edtDialect.ListIndex(), 0);
  EXPECT_EQ(platform::ToUtf8(c.edtDialect.Text()), "SQL Server 2000 and Below");
  EXPECT_EQ(platform::ToUtf8(c.chkUDT.Caption()), "User defined types");

  c.edtDialect.SetText(U"sybase sql anywhere (asa) 10 and below");  // an entry, typed
  EXPECT_EQ(c.edtDialect.ListIndex(), 2);
  EXPECT_EQ(platform::ToUtf8(c.chkUDT.Caption()), "Domains/Datatypes");
  c.edtDialect.KeyUp('W');
  EXPECT_EQ(S().mintDialect, 2);
}
