/*
 * Checks how values in the settings store become the wizard's starting state. Each test writes to
 * a machine and a user store, starts the wizard or calls LoadRegistryDefaults again, and reads the
 * controls, the state and the log. One store supplies the control defaults as a whole: the user
 * store if it has a source folder, otherwise the machine store, with no mixing of the two. Store
 * values must be in place before the load that should see them, and controls keep their earlier
 * value when a stored one does not fit.
 */
#include "tests/desktop/WizardFixture.h"

using namespace desktop::testing;
using desktop::form::CheckBox;
using desktop::form::RootKey;
using platform::Hive;

namespace {

class RegistryDefaultsTest : public WizardFixture {
 protected:
  // A machine store that ticks or fills much of what a default can set.
  void FullMachineDefaults() {
    StoreText(Hive::Machine, U"LoadDirectory", U"/srv/sql");
    StoreText(Hive::Machine, U"SaveDirectory", U"/srv/help");
    StoreText(Hive::Machine, U"Extension", U".prc");
    StoreText(Hive::Machine, U"Project", U"Machine.chm");
    StoreText(Hive::Machine, U"PDFPage", U"A4");
    for (const char32_t* box : {U"SQL", U"Procs", U"Tables", U"Recurse", U"CHM", U"Source", U"DynSQL"}) {
      StoreDword(Hive::Machine, box, 1);
    }
    StoreDword(Hive::Machine, U"Tabs", 3);
    StoreDword(Hive::Machine, U"Dialect", 1);
    // Minus one is the classic Basic True. It is stored as the DWORD FFFFFFFF, which the truth
    // value test below spells out.
    StoreDword(Hive::Machine, U"AllFiles", -1);
  }
};

// The part of the file filter that does not depend on the settings. An extension such as .prc puts
// one more entry in front of it, and without an extension this is the whole filter.
const char kFixedFilter[] = "SQL Files (*.sql)|*.sql|Text Files (*.txt)|*.txt|All Files (*.*)|*.*";

}  // namespace

TEST_F(RegistryDefaultsTest, MachineDefaultsFillTheControls) {
  FullMachineDefaults();
  Started();
  auto& c = C();
  EXPECT_EQ(c.edtDirectory.Text(), U"/srv/sql");
  EXPECT_EQ(c.edtOutputDirectory.Text(), U"/srv/help");
  EXPECT_EQ(S().mstrOutputFolder, U"/srv/help");
  EXPECT_EQ(c.edtFileName.Text(), U"Machine.chm");
  EXPECT_EQ(c.edtExtension.Text(), U"prc");
  EXPECT_EQ(S().mstrExtension, U".prc");
  EXPECT_EQ(c.edtSpaces.ListIndex(), 3);
  EXPECT_EQ(c.edtDialect.ListIndex(), 1);
  EXPECT_EQ(S().mintDialect, 1);
  // The caption follows the dialect: index 0 gives "User defined types", 1 gives "Domains" and 2
  // gives "Domains/Datatypes". It therefore shows that the dialect was applied and not just
  // selected.
  EXPECT_EQ(c.chkUDT.Caption(), U"Domains");
  EXPECT_TRUE(c.chkSQL.Ticked() && c.chkProcs.Ticked() && c.chkTables.Ticked() && c.chkRecurse.Ticked());
  EXPECT_TRUE(c.chkAllFiles.Value());
  EXPECT_FALSE(c.chkSelectFiles.Value());
  EXPECT_EQ(c.cblPaegSize.Text(), U"A4");
  EXPECT_TRUE(c.chkOutputRelative.Enabled()) << "two absolute paths lie on one volume";
  EXPECT_EQ(platform::ToUtf8(W().BuildFileFilter()),
            std::string("Selected Files (*.sql;*.prc)|*.sql;*.prc|") + kFixedFilter);
}

TEST_F(RegistryDefaultsTest, AUserStoreWithOnlyASourceFolderLeavesEverythingElseAbsent) {
  FullMachineDefaults();
  // This single value switches the source of the defaults. The machine store is still full, so any
  // of its values showing up below would mean that the stores were merged.
  StoreText(Hive::User, U"LoadDirectory", U"/home/ann/sql");
  Started();
  auto& c = C();
  EXPECT_EQ(c.edtDirectory.Text(), U"/home/ann/sql");
  EXPECT_EQ(c.edtOutputDirectory.Text(), U"");
  EXPECT_EQ(c.edtFileName.Text(), U"");
  EXPECT_EQ(c.edtExtension.Text(), U"");
  EXPECT_EQ(S().mstrExtension, U"");
  EXPECT_EQ(c.edtSpaces.ListIndex(), 0) << "one space per tab";
  EXPECT_EQ(c.edtDialect.ListIndex(), 0);
  EXPECT_EQ(c.chkUDT.Caption(), U"User defined types");
  for (const CheckBox* box : {&c.chkSQL, &c.chkProcs, &c.chkTables, &c.chkRecurse, &c.chkCHMOutput}) {
    EXPECT_EQ(box->Value(), 0) << box->Name();
  }
  EXPECT_TRUE(c.chkSelectFiles.Value());
  EXPECT_EQ(c.cblPaegSize.Text(), U"Letter") << "an absent page size means Letter";
  EXPECT_EQ(platform::ToUtf8(W().BuildFileFilter()), kFixedFilter);
  EXPECT_NE(LogText().find("Initializing registry items from current user."), std::string::npos);
}

TEST_F(RegistryDefaultsTest, AUserStoreWithoutASourceFolderIsNotUsedAtAll) {
  FullMachineDefaults();
  // An empty source folder counts as none. Views and Dialect are stored beside it with values the
  // machine store does not have, so reading even one of them would be noticed.
  StoreText(Hive::User, U"LoadDirectory", U"");
  StoreDword(Hive::User, U"Views", 1);
  StoreDword(Hive::User, U"Dialect", 3);
  Started();
  EXPECT_EQ(C().edtDirectory.Text(), U"/srv/sql");
  EXPECT_EQ(C().chkViews.Value(), 0);
  EXPECT_EQ(C().edtDialect.ListIndex(), 1);
  EXPECT_EQ(LogText().find("Initializing registry items from current user."), std::string::npos);
}

TEST_F(RegistryDefaultsTest, TheFileSelectionOptionReadsTruthValues) {
  Started();
  struct Case {
    const char* name;
    platform::SettingsValue stored;
    bool allFiles;
  };
  using platform::SettingsValue;
  using platform::ValueKind;
  // The order matters, because the cases run on one wizard and the options carry over. The word
  // "maybe" changes nothing and yields true just because "True" came before it; placed after
  // "DWORD 0" it would yield false.
  const Case cases[] = {
      {"DWORD -1", SettingsValue{ValueKind::Dword, {}, {}, 0xFFFFFFFFu}, true},
      {"DWORD 0", SettingsValue{ValueKind::Dword, {}, {}, 0}, false},
      {"DWORD 1", SettingsValue{ValueKind::Dword, {}, {}, 1}, true},
      {"text True", SettingsValue{ValueKind::Text, U"True", {}, 0}, true},
      {"a word: both options stay", SettingsValue{ValueKind::Text, U"maybe", {}, 0}, true},
      {"empty text", SettingsValue{ValueKind::Text, U"", {}, 0}, false},
  };
  for (const Case& c : cases) {
    Store(Hive::Machine, U"AllFiles", c.stored);
    W().LoadRegistryDefaults(RootKey::LocalMachine);
    EXPECT_EQ(C().chkAllFiles.Value(), c.allFiles) << c.name;
    // The two options exclude each other, so the second must always be the opposite of the first.
    EXPECT_EQ(C().chkSelectFiles.Value(), !c.allFiles) << c.name;
  }
}

TEST_F(RegistryDefaultsTest, ValuesAControlCannotHoldAreSkipped) {
  Started();
  auto& c = C();
  // Set after the start and before the reload, with values unlike the stored ones, so a control
  // that still shows its own value proves that the stored one was skipped.
  c.edtDialect.SetListIndex(2);
  c.chkProcs.SetValue(CheckBox::kChecked);
  c.edtSpaces.SetListIndex(4);
  // Dialect 7 and Tabs 10 lie beyond their lists, Procs 3 is past the highest check box state of
  // 2, and "many" is no number. Views 2 is the valid edge and is taken.
  StoreDword(Hive::Machine, U"Dialect", 7);
  StoreDword(Hive::Machine, U"Procs", 3);
  StoreDword(Hive::Machine, U"Tabs", 10);
  StoreText(Hive::Machine, U"Tables", U"many");
  StoreDword(Hive::Machine, U"Views", 2);
  W().LoadRegistryDefaults(RootKey::LocalMachine);
  EXPECT_EQ(c.edtDialect.ListIndex(), 2);
  EXPECT_EQ(S().mintDialect, 2);
  EXPECT_EQ(c.chkUDT.Caption(), U"Domains/Datatypes");
  EXPECT_EQ(c.chkProcs.Value(), 1);
  EXPECT_EQ(c.edtSpaces.ListIndex(), 4);
  EXPECT_EQ(c.chkTables.Value(), 0);
  EXPECT_EQ(c.chkViews.Value(), 2) << "grayed is a state a check box holds";
}

TEST_F(RegistryDefaultsTest, WithoutTheAclValueAnyUserStaysOffAndTheLogSaysWhy) {
  // The stored 1 would tick the box if it were read like the other defaults; the absent ACL value
  // overrides it.
  StoreDword(Hive::Machine, U"AnyUser", 1);
  Started();
  EXPECT_EQ(C().chkAnyUser.Value(), 0);
  EXPECT_FALSE(C().chkAnyUser.Enabled());
  EXPECT_NE(LogText().find(", Missing ACL statement\r\n"), std::string::npos);
}

TEST_F(RegistryDefaultsTest, WithTheAclValueAnyUserIsADefaultLikeTheOthers) {
  StoreDword(Hive::Machine, U"ACL", -1);
  Started();
  EXPECT_TRUE(C().chkAnyUser.Enabled());
  EXPECT_EQ(C().chkAnyUser.Value(), 0) << "the default AnyUser is absent";
  EXPECT_EQ(LogText().find("Missing ACL statement"), std::string::npos);
}

TEST_F(RegistryDefaultsTest, StartUpReadsTheLogMaskAndTheRecentListSize) {
  struct Case {
    const char* name;
    std::function<void()> store;
    int32_t mask;
    int32_t recentMax;
  };
  // The store is shared and not emptied between cases, so each one builds on those before it. Mask
  // 1029 stays to the end. A user size of 0 gives way to the machine's 5 and a user size of 3 wins
  // over it, but -4 yields the default 11 although the 5 is still stored.
  const Case cases[] = {
      {"nothing stored", [] {}, 0, 11},
      {"a word for the mask", [] { StoreText(Hive::Machine, U"ErrorLevel", U"all"); }, 0, 11},
      {"mask and machine size",
       [] {
         StoreDword(Hive::Machine, U"ErrorLevel", 1029);
         StoreDword(Hive::User, U"MaxFileListCount", 0);
         StoreDword(Hive::Machine, U"MaxFileListCount", 5);
       },
       1029, 5},
      {"user size first", [] { StoreDword(Hive::User, U"MaxFileListCount", 3); }, 1029, 3},
      {"negative size", [] { StoreDword(Hive::User, U"MaxFileListCount", -4); }, 1029, 11},
  };
  for (const Case& c : cases) {
    c.store();
    RecordingMessages quiet;
    // Mask and list size are read during Load, so each case needs a new wizard on the same store.
    desktop::wizard::Wizard wizard(desktop::form::Ports{settings, quiet, dialog, clock, pump, window, shell, help, engine},
                                   desktop::wizard::WizardStart{platform::PathText(ProgramFolder()), {}});
    // Set before Load, so that what is logged during the start goes to the scratch folder.
    wizard.Log().SetFolder(scratch_ / "log");
    ASSERT_TRUE(wizard.Load());
    EXPECT_EQ(wizard.Log().Mask(), c.mask) << c.name;
    EXPECT_EQ(wizard.State().mlngRecentMaxCount, c.recentMax) << c.name;
  }
}
