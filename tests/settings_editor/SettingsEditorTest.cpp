// The settings editor's logic over scratch stores: which stores Save
// writes, what it writes, how loading treats what it finds, and the rules
// between the controls.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <system_error>
#include <set>

#include "desktop/form/ManualTopics.h"
#include "desktop/options/DialectCaptions.h"
#include "tests/settings_editor/EditorFixture.h"

namespace settings_editor::testing {
namespace {

using desktop::form::MessageIcon;
namespace fs = std::filesystem;

class SettingsEditorTest : public EditorFixture {
 protected:
  // Picks the boxes out of the form by type, so a check box added to the form is covered without a
  // list to maintain here.
  std::vector<CheckBox*> AllBoxes() {
    std::vector<CheckBox*> boxes;
    for (desktop::form::Control* control : Ed().form.Controls()) {
      if (auto* box = dynamic_cast<CheckBox*>(control)) boxes.push_back(box);
    }
    return boxes;
  }
};

// Checks the list of saved names against the schema in both directions, then checks that each name
// leads to a control on the form. The editor is built but not started here, so the controls must
// exist before anything is loaded.
TEST_F(SettingsEditorTest, SavesTheFiftyEightValuesOfTheSchemaItEdits) {
  const auto& names = SavedValueNames();
  EXPECT_EQ(names.size(), 58u);
  size_t edited = 0;
  for (const auto& setting : desktop::options::SettingsSchema()) {
    // A setting with an empty value name has no place in the store, so it cannot be among the
    // saved names.
    if (!setting.edited || setting.value.empty()) continue;
    ++edited;
    EXPECT_NE(std::find(names.begin(), names.end(), setting.value), names.end()) << platform::ToUtf8(setting.value);
  }
  // Each edited setting was found in the list above, so equal counts leave no room for an extra
  // name the schema does not mark as edited, as long as no name repeats.
  EXPECT_EQ(edited, names.size());
  for (const auto name : names) {
    const auto* setting = desktop::options::FindSetting(name);
    ASSERT_NE(setting, nullptr) << platform::ToUtf8(name);
    EXPECT_NE(Ed().form.Find<desktop::form::Control>(setting->EditorControl()), nullptr) << platform::ToUtf8(name);
  }
}

TEST_F(SettingsEditorTest, AFreshStoreOpensEmptyOnTheFirstTab) {
  StartedEditor();
  for (CheckBox* box : AllBoxes()) EXPECT_EQ(box->Value(), CheckBox::kUnchecked) << box->Name();
  EXPECT_EQ(Ed().edtDialect.ListIndex(), 0);
  EXPECT_EQ(Ed().edtSpaces.ListIndex(), 0);
  // The list starts at one space, so the text is one more than the index: index 0 shows 1, and a
  // stored 3 shows 4.
  EXPECT_EQ(Ed().edtSpaces.Text(), U"1");
  for (TextBox* box : {&Ed().edtDirectory, &Ed().edtOutputDirectory, &Ed().edtExternalFileList, &Ed().edtExtension}) {
    EXPECT_EQ(box->Text(), U"") << box->Name();
  }
  EXPECT_EQ(Ed().ctlTabs.SelectedIndex(), 0);
  EXPECT_TRUE(Ed().picOptions[0].InView());
  EXPECT_FALSE(Ed().picOptions[1].InView());
  EXPECT_EQ(Ed().lblHeader.Caption(), U"Define the default output options");
  EXPECT_EQ(E().HelpContext(), 2001);
  EXPECT_EQ(Ed().window.Caption(), U"Cartalune Default Settings Manager");
}

// Follows one editor through two saves. The first has neither user defaults nor a source folder
// and writes the machine's store alone; the second comes after a folder was chosen and writes the
// full set to both stores.
TEST_F(SettingsEditorTest, WithoutUserDefaultsSaveWritesTheMachineStoreUntilAFolderIsBrowsed) {
  StartedEditor();
  Ed().btnFinish.UserClick();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, U"Default project settings were updated.");
  EXPECT_EQ(messages.shown[0].title, U"Tormesh");
  EXPECT_EQ(StoredNumber(Hive::Machine, U"Dialect"), 0);
  // An empty field is stored as an empty text, which differs from the nullopt a missing value
  // would give.
  EXPECT_EQ(StoredText(Hive::Machine, U"LoadDirectory"), U"");
  EXPECT_FALSE(std::filesystem::exists(platform::SettingsStore::HivePath(Hive::User)));

  const Text folder = platform::PathText(Folder("sources"));
  // The dialog returns a file path even when the user wants a folder. The suggested name at its
  // end is dropped, so only the folder reaches the field.
  dialog.result = folder + U"/Select input directory";
  Ed().btnBrowse.UserClick();
  EXPECT_EQ(Ed().edtDirectory.Text(), folder);
  EXPECT_EQ(E().CustomExtension(), U"") << "the placeholder has no extension";
  Ed().btnFinish.UserClick();
  EXPECT_EQ(StoredText(Hive::Machine, U"LoadDirectory"), folder);
  EXPECT_EQ(StoredText(Hive::User, U"LoadDirectory"), folder);
  // PDFOutput was never touched, so finding it in the user's store shows that the whole set is
  // written there, not just the changed folder.
  EXPECT_EQ(StoredNumber(Hive::User, U"PDFOutput"), 0);
  EXPECT_EQ(messages.shown.back().text, U"Default project settings were updated.");
}

// Once the user's store holds defaults, loading takes its values alone, while Save writes the same
// control values to both stores.
TEST_F(SettingsEditorTest, UserDefaultsWinAndBothStoresAreWritten) {
  StoreText(Hive::User, U"LoadDirectory", U"/home/u/sql");
  StoreDword(Hive::User, U"Procs", 1);
  StoreDword(Hive::Machine, U"Procs", 0);
  // Present only in the machine's store, so it loads as unticked; the save then replaces this 1
  // with 0, as the last check expects.
  StoreDword(Hive::Machine, U"Tables", 1);
  StartedEditor();
  EXPECT_TRUE(Ed().chkProcs.Ticked());
  EXPECT_FALSE(Ed().chkTables.Ticked()) << "the stores are not merged";
  Ed().chkViews.UserClick();
  Ed().btnFinish.UserClick();
  EXPECT_EQ(StoredNumber(Hive::User, U"Views"), 1);
  EXPECT_EQ(StoredNumber(Hive::Machine, U"Views"), 1);
  EXPECT_EQ(StoredNumber(Hive::Machine, U"Tables"), 0);
}

// Without the ACL value the box is disabled and the stored 1 is not shown. Save writes what the
// box holds, so the 1 becomes 0.
TEST_F(SettingsEditorTest, AnyUserFollowsTheAclFlag) {
  StoreDword(Hive::Machine, U"AnyUser", 1);
  StartedEditor();
  EXPECT_FALSE(E().AclAvailable());
  EXPECT_FALSE(Ed().chkAnyUser.Enabled());
  EXPECT_EQ(Ed().chkAnyUser.Value(), CheckBox::kUnchecked);
  Ed().btnFinish.UserClick();
  EXPECT_EQ(StoredNumber(Hive::Machine, U"AnyUser"), 0);
}

TEST_F(SettingsEditorTest, WithTheAclFlagAnyUserIsLoadedAndEditable) {
  // The flag counts as set with -1 as well, so it must not be compared with 1.
  StoreDword(Hive::Machine, U"ACL", -1);
  // The flag ticks the box at start-up, before the stored value is applied. A stored 0 is the
  // telling case: a stored 1 would look the same whether or not it was loaded.
  StoreDword(Hive::Machine, U"AnyUser", 0);
  StartedEditor();
  EXPECT_TRUE(Ed().chkAnyUser.Enabled());
  EXPECT_EQ(Ed().chkAnyUser.Value(), CheckBox::kUnchecked) << "the stored value wins over the start-up tick";
  Ed().chkAnyUser.UserClick();
  Ed().btnFinish.UserClick();
  EXPECT_EQ(StoredNumber(Hive::Machine, U"AnyUser"), 1);
}

// Save sets its own values one by one and must not rebuild the store, or settings that only other
// programs or the wizard use would be lost.
TEST_F(SettingsEditorTest, ValuesTheEditorDoesNotShowSurviveASave) {
  StoreDword(Hive::Machine, U"ErrorLevel", 7);
  StoreText(Hive::Machine, U"Project", U"Sales.Cartalune");
  StoreText(Hive::Machine, U"PDFPage", U"A4");
  StartedEditor();
  Ed().btnFinish.UserClick();
  EXPECT_EQ(StoredNumber(Hive::Machine, U"ErrorLevel"), 7);
  EXPECT_EQ(StoredText(Hive::Machine, U"Project"), U"Sales.Cartalune");
  EXPECT_EQ(StoredText(Hive::Machine, U"PDFPage"), U"A4");
}

TEST_F(SettingsEditorTest, AnUnwritableMachineStoreWarnsInsteadOfConfirming) {
  // An ordinary file stands where the store's parent folder should be, so the store cannot be
  // created whatever rights the tests run with.
  const auto blocker = scratch_ / "blocker";
  std::ofstream(blocker) << "a file where a folder should be";
  ::setenv("CARTALUNE_MACHINE_STORE", (blocker / "machine.store").c_str(), 1);
  // Gives the user defaults of their own, so Save writes two stores and only one of them fails.
  StoreText(Hive::User, U"LoadDirectory", U"/home/u/sql");
  StartedEditor();
  Ed().btnFinish.UserClick();
  ASSERT_EQ(messages.shown.size(), 1u);
  const Text& text = messages.shown[0].text;
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::Exclamation);
  const std::string line = "The settings store " + (blocker / "machine.store").string() + " took none of the settings.";
  EXPECT_NE(platform::ToUtf8(text).find(line), std::string::npos) << platform::ToUtf8(text);
  // The warning may name only the store that failed; the path of the user's store must not appear
  // in it.
  EXPECT_EQ(text.find(platform::PathText(platform::SettingsStore::HivePath(Hive::User))), Text::npos)
      << "the user's store took everything";
  // A failure in the machine's store does not stop the user's store from being written.
  EXPECT_EQ(StoredNumber(Hive::User, U"Tabs"), 0);
  EXPECT_NE(EditorLog().find(line), std::string::npos);
}

// A store the user has no rights to (the tests run as root, where no file
// refuses a write for want of rights).
class NoRightsWriter : public desktop::form::StoreSettingsWriter {
 public:
  // Refuses before the base class is reached, so nothing lands in the denied store, while the
  // other root is written as usual.
  bool SetValue(desktop::form::RootKey root, platform::TextView name, platform::TextView value,
                platform::ValueKind kind) override {
    return root != denied && StoreSettingsWriter::SetValue(root, name, value, kind);
  }
  // Has to agree with SetValue: the values are refused there, and the reason given here is what
  // leads to the note about rights.
  std::error_code StoreProblem(desktop::form::RootKey root) override {
    return root == denied ? std::make_error_code(std::errc::permission_denied) : StoreSettingsWriter::StoreProblem(root);
  }
  // While this is empty nothing is refused, because a root never equals an empty optional. The
  // writer then behaves like its base class.
  std::optional<desktop::form::RootKey> denied;
};

// The warning says why a store took nothing, as far as the system tells:
// the administrator's rights only where rights are what is missing.
TEST_F(SettingsEditorTest, AStoreThatTookNothingSaysWhy) {
  using desktop::form::RootKey;
  // Installed before the editor is started, as the editor keeps the writer it was built with; the
  // cases below change only its denied root.
  NoRightsWriter noRights;
  writerPort = &noRights;
  struct Case {
    const char* what;
    RootKey hive;
    std::function<void(const fs::path& store)> block;  // nothing: no rights
    const char* note;
  };
  // Puts a folder at the store's own path, so the path exists but cannot be written as a file.
  const auto folder = [](const fs::path& store) { fs::create_directories(store); };
  // Puts a file where the store's parent folder belongs: for case3/etc/machine.store the file is
  // case3/etc, and the system then answers "Not a directory".
  const auto fileAsFolder = [](const fs::path& store) { std::ofstream(store.parent_path()) << "a file"; };
  const Case cases[] = {
      {"folder as machine store", RootKey::LocalMachine, folder,
       "That path is a folder; the settings store must be a file."},
      {"folder as user store", RootKey::CurrentUser, folder, "That path is a folder; the settings store must be a file."},
      {"file as the machine store's folder", RootKey::LocalMachine, fileAsFolder,
       "The system's reason: Not a directory."},
      {"no rights to the machine store", RootKey::LocalMachine, nullptr,
       "Writing the machine's defaults needs the rights of the administrator."},
      {"no rights to the user store", RootKey::CurrentUser, nullptr, "You may not write that file or its folder."},
  };
  // One editor serves all the cases. The environment variables change afterwards, so Save has to
  // work out the store paths anew each time.
  StartedEditor();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder per case keeps the obstacle of one case out of the next.
    const fs::path place = scratch_ / ("case" + std::to_string(++n));
    const fs::path machine = place / "etc" / "machine.store";
    const fs::path user = place / "config" / "veltrane" / "cartalune.store";
    ::setenv("CARTALUNE_MACHINE_STORE", machine.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (place / "config").c_str(), 1);
    // Only this store is obstructed; the other one lies under the same case folder and stays
    // writable.
    const fs::path& store = c.hive == RootKey::LocalMachine ? machine : user;
    // Stops one level above the store's own folder, because fileAsFolder needs that name free for
    // its file.
    fs::create_directories(store.parent_path().parent_path());
    // Clears what an earlier case denied, so that a blocked path is the only obstacle in the cases
    // that have one.
    noRights.denied.reset();
    if (c.block) {
      c.block(store);
    } else {
      noRights.denied = c.hive;
    }
    Ed().edtDirectory.SetText(U"/home/u/sql");  // the user's store is written too
    messages.shown.clear();
    Ed().btnFinish.UserClick();
    ASSERT_EQ(messages.shown.size(), 1u);
    const std::string text = platform::ToUtf8(messages.shown[0].text);
    // The full text is compared, so a complaint about the store that was written would fail the
    // case too.
    EXPECT_EQ(text, "Not all default project settings were saved.\r\n\r\nThe settings store " + store.string() +
                        " took none of the settings.\r\n" + c.note);
    // The log holds the same two sentences, joined by a blank instead of a line break.
    EXPECT_NE(EditorLog().find(store.string() + " took none of the settings. " + c.note), std::string::npos);
  }
}

// A store that refuses some values: the warning names them in the order
// they were written.
class RefusingWriter : public desktop::form::StoreSettingsWriter {
 public:
  // Turns down two values in the user's store only. The machine's store takes the same two names,
  // which shows that refusals are counted for each store separately.
  bool SetValue(desktop::form::RootKey root, platform::TextView name, platform::TextView value,
                platform::ValueKind kind) override {
    if (root == desktop::form::RootKey::CurrentUser && (name == U"Dialect" || name == U"Tabs")) return false;
    return StoreSettingsWriter::SetValue(root, name, value, kind);
  }
};

TEST_F(SettingsEditorTest, AStoreThatRefusesSomeValuesNamesThem) {
  RefusingWriter refusing;
  writerPort = &refusing;
  // Without a user store or a source folder, Save would write only the machine's store and this
  // writer would refuse nothing.
  StoreText(Hive::User, U"LoadDirectory", U"/home/u/sql");
  StartedEditor();
  Ed().btnFinish.UserClick();
  ASSERT_EQ(messages.shown.size(), 1u);
  const std::string text = platform::ToUtf8(messages.shown[0].text);
  // Tabs comes before Dialect because it is written first; the order of the names in the writer's
  // condition plays no part. A store that took part of the values gets "did not take" with a list,
  // not "took none of the settings".
  EXPECT_EQ(text, "Not all default project settings were saved.\r\n\r\nThe settings store " +
                      platform::SettingsStore::HivePath(Hive::User).string() + " did not take Tabs, Dialect.");
  EXPECT_EQ(StoredNumber(Hive::Machine, U"Tabs"), 0) << "the machine's store took everything";
}

// A check box has a third state, stored as 2. It has to pass through load and save unchanged and
// must not be reduced to ticked or unticked.
TEST_F(SettingsEditorTest, AGrayedBoxStaysGrayed) {
  StoreDword(Hive::Machine, U"CHM", 2);
  StoreDword(Hive::Machine, U"DropTables", 2);
  StartedEditor();
  EXPECT_EQ(Ed().chkCHMOutput.Value(), CheckBox::kGrayed);
  EXPECT_EQ(Ed().chkDropTables.Value(), CheckBox::kGrayed);
  Ed().btnFinish.UserClick();
  EXPECT_EQ(StoredNumber(Hive::Machine, U"CHM"), 2);
  EXPECT_EQ(StoredNumber(Hive::Machine, U"DropTables"), 2);
}

// A refused value is passed over alone; the values loaded after it in the
// same step still arrive, so Save does not write zeros over them.
TEST_F(SettingsEditorTest, ARefusedValueSkipsOnlyItself) {
  StoreDword(Hive::Machine, U"Override", 1);
  // Four values no control can take lie between good ones: 5 is no check box state, 12 and 7 have
  // no item in their lists, and "yes" is a text where a number belongs.
  StoreDword(Hive::Machine, U"Cleanup", 5);
  StoreDword(Hive::Machine, U"Tabs", 12);
  StoreText(Hive::Machine, U"Recurse", U"yes");
  StoreDword(Hive::Machine, U"Dialect", 7);
  StoreDword(Hive::Machine, U"Generic", 1);
  StoreDword(Hive::Machine, U"TempInToc", 1);
  StoreDword(Hive::Machine, U"PDFOutput", 1);
  StartedEditor();
  EXPECT_TRUE(Ed().chkOverride.Ticked());
  EXPECT_TRUE(Ed().chkGeneric.Ticked());
  EXPECT_TRUE(Ed().chkIncludeTempInToc.Ticked());
  EXPECT_TRUE(Ed().chkPDFOutput.Ticked());
  // The controls of the refused values keep their start-up state: unticked, or the first item of
  // the list.
  EXPECT_FALSE(Ed().chkCleanup.Ticked());
  EXPECT_EQ(Ed().edtSpaces.ListIndex(), 0);
  EXPECT_EQ(Ed().edtDialect.ListIndex(), 0);
  // The log names each refused value with its content in brackets, which is the trace left of what
  // was passed over.
  for (const char* name : {"Cleanup (5)", "Tabs (12)", "Recurse (yes)", "Dialect (7)"}) {
    EXPECT_NE(EditorLog().find(name), std::string::npos) << name;
  }
  Ed().btnFinish.UserClick();
  EXPECT_EQ(StoredNumber(Hive::Machine, U"Generic"), 1);
  EXPECT_EQ(StoredNumber(Hive::Machine, U"TempInToc"), 1);
  EXPECT_EQ(StoredNumber(Hive::Machine, U"PDFOutput"), 1);
}

TEST_F(SettingsEditorTest, StoredValuesLoadIntoTheirControls) {
  StoreText(Hive::Machine, U"LoadDirectory", U"/srv/sql");
  StoreText(Hive::Machine, U"SaveDirectory", U"/srv/help");
  // Two dots tell the shown part from the kept part: the field shows gz, the text after the last
  // dot, while the editor holds on to the whole .tar.gz.
  StoreText(Hive::Machine, U"Extension", U".tar.gz");
  StoreDword(Hive::Machine, U"Tabs", 3);
  StoreDword(Hive::Machine, U"Dialect", 3);
  // Stored as -1, not 1, to show that an option button takes either number as chosen.
  StoreDword(Hive::Machine, U"AllFiles", -1);
  StoreDword(Hive::Machine, U"ExternalList", -1);
  StoreText(Hive::Machine, U"ExternalFileList", U"/srv/list.txt");
  StoreDword(Hive::Machine, U"Launch", 1);
  StartedEditor();
  EXPECT_EQ(Ed().edtDirectory.Text(), U"/srv/sql");
  EXPECT_EQ(Ed().edtOutputDirectory.Text(), U"/srv/help");
  EXPECT_EQ(Ed().edtExtension.Text(), U"gz");
  EXPECT_EQ(Ed().edtSpaces.Text(), U"4");
  EXPECT_EQ(Ed().edtDialect.Text(), U"SQL Server 2005");
  EXPECT_EQ(E().LastAcceptedDialect(), 3);
  // Each pair of option buttons excludes the other: loading one as chosen clears its partner, and
  // the controls of the source folder are disabled with it.
  EXPECT_TRUE(Ed().chkAllFiles.Value());
  EXPECT_FALSE(Ed().chkSelectFiles.Value());
  EXPECT_TRUE(Ed().chkExternal.Value());
  EXPECT_FALSE(Ed().chkSourceDir.Value());
  EXPECT_FALSE(Ed().edtDirectory.Enabled());
  EXPECT_TRUE(Ed().edtExternalFileList.Enabled());
  EXPECT_TRUE(Ed().lblFileList.Visible());
  EXPECT_FALSE(Ed().lblSourceDir.Visible());
  // The stored tick is shown although the box is disabled. Being disabled does not change a value,
  // so the user's choice is still there when compiled help is switched on.
  EXPECT_TRUE(Ed().chkLaunch.Ticked());
  EXPECT_FALSE(Ed().chkLaunch.Enabled()) << "no compiled help";
  // What the editor does not touch goes back as it came.
  Ed().btnFinish.UserClick();
  // Save uses the extension the editor keeps, not the text in the field. The field never lost the
  // focus here, so .tar.gz is not cut down to .gz.
  EXPECT_EQ(StoredText(Hive::Machine, U"Extension"), U".tar.gz");
  // An untouched option is written with the number it was loaded with, so -1 does not turn into 1.
  EXPECT_EQ(StoredNumber(Hive::Machine, U"AllFiles"), -1);
  EXPECT_EQ(StoredNumber(Hive::Machine, U"ExternalList"), -1);
  EXPECT_EQ(StoredNumber(Hive::Machine, U"Tabs"), 3);
  EXPECT_EQ(StoredText(Hive::Machine, U"ExternalFileList"), U"/srv/list.txt");
  EXPECT_EQ(StoredText(Hive::User, U"LoadDirectory"), U"/srv/sql") << "a source folder writes the user's store too";
}

// Firebird disables four boxes but leaves their ticks, so switching the dialect back and forth
// loses nothing. The captions follow the dialect at each change, and the test walks through three
// sets of them.
TEST_F(SettingsEditorTest, FirebirdDisablesTheTemporaryOptionsAndKeepsTheirValues) {
  StoreDword(Hive::Machine, U"IncludeTemp", 1);
  StoreDword(Hive::Machine, U"SuppressTemps", 1);
  StoreDword(Hive::Machine, U"HideEncryptedSource", 1);
  StoreDword(Hive::Machine, U"Source", 1);
  StartedEditor();
  // Confirms the starting point: without it, a box that was disabled all along would pass the
  // checks for Firebird.
  ASSERT_TRUE(Ed().chkIncludeTemps.Enabled());
  Ed().edtDialect.SetListIndex(desktop::options::kDialectFirebird);
  for (CheckBox* box : {&Ed().chkIncludeTemps, &Ed().chkSuppressTemp, &Ed().chkIncludeTempInToc,
                        &Ed().chkHideEncryptedSource}) {
    EXPECT_FALSE(box->Enabled()) << box->Name();
  }
  EXPECT_TRUE(Ed().chkIncludeTemps.Ticked());
  EXPECT_TRUE(Ed().chkSuppressTemp.Ticked());
  EXPECT_TRUE(Ed().chkHideEncryptedSource.Ticked());
  EXPECT_EQ(Ed().chkUDT.Caption(), U"Domains");
  EXPECT_EQ(Ed().chkExtendedProperties.Caption(), U"Use COMMENT descriptions");
  EXPECT_EQ(Ed().chkIncludeEMSource.Caption(), U"Include COMMENTs in source listing");
  EXPECT_EQ(Ed().chkRaiseError.Caption(), U"Include EXCEPTIONS");
  Ed().edtDialect.SetListIndex(desktop::options::kDialectSqlAnywhere);
  EXPECT_EQ(Ed().chkUDT.Caption(), U"Domains/Datatypes");
  EXPECT_EQ(Ed().chkRaiseError.Caption(), U"Include RAISERROR events");
  Ed().edtDialect.SetListIndex(desktop::options::kDialectSqlServer2000);
  EXPECT_EQ(Ed().chkUDT.Caption(), U"User defined types");
  EXPECT_EQ(Ed().chkExtendedProperties.Caption(), U"Use SQL Server extended properties");
  EXPECT_EQ(Ed().chkIncludeEMSource.Caption(), U"Include extended properties in source listing");
  // Back on SQL Server the boxes are enabled again, so the Firebird rule is undone and does not
  // last for the session.
  EXPECT_TRUE(Ed().chkIncludeTemps.Enabled());
  EXPECT_TRUE(Ed().chkHideEncryptedSource.Enabled());
}

// The dialect's rule runs after the box rules, so for SQL Server the boxes
// it covers come back enabled whatever the box clicked says.
TEST_F(SettingsEditorTest, TheDialectRuleHasTheLastWord) {
  StartedEditor();
  // Ticks and unticks the box, so the last click runs the rule for an unticked box. The dialect
  // rule then enables the two dependent boxes again.
  Ed().chkIncludeTemps.UserClick();
  Ed().chkIncludeTemps.UserClick();
  EXPECT_FALSE(Ed().chkIncludeTemps.Ticked());
  EXPECT_TRUE(Ed().chkSuppressTemp.Enabled());
  EXPECT_TRUE(Ed().chkIncludeTempInToc.Enabled());
  EXPECT_TRUE(Ed().chkIncludeEMSource.Enabled()) << "extended properties off, still enabled";
  // These boxes lie outside the dialect rule, so here the rule of the clicked box stands: they are
  // enabled with the tick and disabled without it.
  Ed().chkProcessDynSQL.UserClick();
  EXPECT_TRUE(Ed().chkIncludeDynamicSQLExec.Enabled());
  Ed().chkProcessDynSQL.UserClick();
  EXPECT_FALSE(Ed().chkIncludeDynamicSQLExec.Enabled()) << "the dialect rule does not cover these";
  EXPECT_FALSE(Ed().chkIncludeDynSQLCreate.Enabled());
  // The two report types follow their parent box in the same way.
  Ed().chkParseRDL.UserClick();
  EXPECT_TRUE(Ed().chkRDL.Enabled() && Ed().chkXML.Enabled());
  Ed().chkParseRDL.UserClick();
  EXPECT_FALSE(Ed().chkRDL.Enabled() || Ed().chkXML.Enabled());
}

// Keeps two notions of the dialect apart: the selected item, which takes effect at once, and the
// last accepted one, which moves only when a key is released in the list.
TEST_F(SettingsEditorTest, DialectListRemembersOnlyAcceptedChoices) {
  StartedEditor();
  ComboBox& dialect = Ed().edtDialect;
  dialect.SetListIndex(1);
  EXPECT_EQ(E().LastAcceptedDialect(), 0) << "a click applies but does not accept";
  dialect.KeyUp(40);
  EXPECT_EQ(E().LastAcceptedDialect(), 1);
  // Refused text must leave the selection where it was, at index 1, and not clear it.
  EXPECT_FALSE(dialect.SetText(U"Oracle")) << "the list takes only its items";
  EXPECT_EQ(dialect.ListIndex(), 1);
  // Setting a listed name has the same effect as choosing the item: the index follows, and so do
  // the captions that depend on it.
  dialect.SetText(desktop::options::DialectNames()[2]);
  EXPECT_EQ(dialect.ListIndex(), 2);
  EXPECT_EQ(Ed().chkUDT.Caption(), U"Domains/Datatypes");
}

// The modern layout is open to choice only with compiled help. Adding HTML output forces the tick
// and locks the box; taking it away unlocks the box but leaves the forced tick.
TEST_F(SettingsEditorTest, FramesetWithCompiledHelpLocksTheModernLayout) {
  StartedEditor();
  EXPECT_FALSE(Ed().chkModern.Enabled());
  Ed().chkCHMOutput.UserClick();
  EXPECT_TRUE(Ed().chkModern.Enabled());
  EXPECT_TRUE(Ed().chkLaunch.Enabled());
  Ed().chkHTMLOutput.UserClick();
  EXPECT_TRUE(Ed().chkModern.Ticked());
  EXPECT_FALSE(Ed().chkModern.Enabled());
  Ed().chkHTMLOutput.UserClick();
  EXPECT_TRUE(Ed().chkModern.Enabled());
  EXPECT_TRUE(Ed().chkModern.Ticked());
}

// The two source locations exclude each other, and each one enables its own group of controls
// while disabling the other's.
TEST_F(SettingsEditorTest, SourceLocationSwitchesItsGroups) {
  StartedEditor();
  EXPECT_TRUE(Ed().chkSourceDir.Value());
  EXPECT_FALSE(Ed().btnBrowseExternal.Enabled());
  Ed().chkExternal.UserClick();
  EXPECT_FALSE(Ed().chkSourceDir.Value());
  // The element type is spelled out because the pointers are of different control types, and a
  // bare braced list would not deduce a common base.
  for (desktop::form::Control* c : std::initializer_list<desktop::form::Control*>{
           &Ed().edtDirectory, &Ed().btnBrowse, &Ed().chkRecurse, &Ed().chkSQL, &Ed().edtExtension, &Ed().ctlFrame}) {
    EXPECT_FALSE(c->Enabled()) << c->Name();
  }
  EXPECT_TRUE(Ed().edtExternalFileList.Enabled());
  EXPECT_TRUE(Ed().lblFileList.Visible());
  EXPECT_FALSE(Ed().lblSourceDir.Visible());
  Ed().chkSourceDir.UserClick();
  EXPECT_FALSE(Ed().chkExternal.Value());
  EXPECT_TRUE(Ed().edtDirectory.Enabled());
  EXPECT_FALSE(Ed().lblFileList.Visible());
}

// A relative path can exist only within one volume. Two paths without a drive letter count as one
// volume, C: and D: do not, and a network share does not match a drive.
TEST_F(SettingsEditorTest, RelativeOptionNeedsOneVolume) {
  StoreDword(Hive::Machine, U"Relative", 1);
  StoreText(Hive::Machine, U"LoadDirectory", U"/srv/sql");
  StoreText(Hive::Machine, U"SaveDirectory", U"/srv/help");
  StartedEditor();
  EXPECT_TRUE(Ed().chkOutputRelative.Ticked());
  EXPECT_TRUE(Ed().chkOutputRelative.Enabled());
  Ed().edtDirectory.SetText(U"C:\\src");
  Ed().edtOutputDirectory.SetText(U"D:\\out");
  // The option is unticked as well as disabled here, unlike the boxes that Firebird disables,
  // which keep their ticks.
  EXPECT_FALSE(Ed().chkOutputRelative.Ticked());
  EXPECT_FALSE(Ed().chkOutputRelative.Enabled());
  // Drive letters are compared without regard to case: C:\src and c:\out share a volume.
  Ed().edtOutputDirectory.SetText(U"c:\\out");
  EXPECT_TRUE(Ed().chkOutputRelative.Enabled());
  Ed().edtOutputDirectory.SetText(U"\\\\server\\share");
  EXPECT_FALSE(Ed().chkOutputRelative.Enabled());
}

TEST_F(SettingsEditorTest, CustomExtensionFromTheField) {
  StartedEditor();
  // Blanks around the text go and a leading dot is added unless there is one, so sql and " .txt "
  // become .sql and .txt. Blank input gives no extension at all rather than a lone dot, while a
  // typed dot stays as it is.
  const std::pair<const char32_t*, const char32_t*> cases[] = {
      {U"sql", U".sql"}, {U" .txt ", U".txt"}, {U"", U""}, {U"   ", U""}, {U".", U"."}};
  for (const auto& [typed, stored] : cases) {
    Ed().edtExtension.SetText(typed);
    E().ExtensionLostFocus();
    EXPECT_EQ(E().CustomExtension(), stored) << platform::ToUtf8(typed);
  }
  // The loop ends on the lone dot, so the field is emptied again before the save is checked.
  Ed().edtExtension.SetText(U"");
  E().ExtensionLostFocus();
  Ed().btnFinish.UserClick();
  EXPECT_EQ(StoredText(Hive::Machine, U"Extension"), U"");
}

TEST_F(SettingsEditorTest, SourceBrowseTakesTheFolderAndAPickedFilesExtension) {
  StartedEditor();
  // Ticks one SQL type and two report types, so the filter can show that only *.sql gets into the
  // selected files.
  Ed().chkSQL.UserClick();
  Ed().chkParseRDL.UserClick();
  Ed().chkRDL.UserClick();
  Ed().chkXML.UserClick();
  // The folder has a dot in its name and the file part has none, so looking for the last dot in
  // the whole path would yield a wrong extension.
  dialog.result = U"/work/proj.v2/Select input directory";
  Ed().btnBrowse.UserClick();
  ASSERT_EQ(dialog.requests.size(), 1u);
  const auto& request = dialog.requests[0];
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.title, U"Select input directory");
  EXPECT_EQ(request.fileName, U"Select input directory");
  EXPECT_EQ(request.filter,
            U"Selected Files (*.sql)|*.sql|SQL Files (*.sql)|*.sql|Text Files (*.txt)|*.txt|All Files (*.*)|*.*")
      << "ticked report types stay out";
  // The dialog gets a folder to start in even though the source field is still empty.
  EXPECT_FALSE(request.initialFolder.empty());
  EXPECT_EQ(Ed().edtDirectory.Text(), U"/work/proj.v2");
  EXPECT_EQ(E().CustomExtension(), U"") << "a dot in a folder's name is no extension";

  // This time a real file is picked: its folder goes to the field and .tsq becomes the custom
  // extension, as if it had been typed.
  dialog.result = U"/work/src/orders.tsq";
  Ed().btnBrowse.UserClick();
  EXPECT_EQ(Ed().edtDirectory.Text(), U"/work/src");
  EXPECT_EQ(E().CustomExtension(), U".tsq");
  EXPECT_EQ(Ed().edtExtension.Text(), U"tsq");
  // The request was made before its result was applied, so it still starts in the folder from the
  // first browse.
  EXPECT_EQ(dialog.requests.back().initialFolder, U"/work/proj.v2");
  Ed().btnBrowse.UserClick();
  EXPECT_EQ(dialog.requests.back().defaultExtension, U".tsq");
  // Only the first 30 characters are compared, just enough to see that *.tsq has joined *.sql
  // among the selected files.
  EXPECT_EQ(dialog.requests.back().filter.substr(0, 30), U"Selected Files (*.sql;*.tsq)|*");
}

TEST_F(SettingsEditorTest, CancelledDialogsChangeNothing) {
  StoreText(Hive::Machine, U"LoadDirectory", U"/srv/sql");
  StoreText(Hive::Machine, U"SaveDirectory", U"/srv/help");
  StoreText(Hive::Machine, U"ExternalFileList", U"/srv/list.txt");
  StoreText(Hive::Machine, U"Extension", U".sql");
  StartedEditor();
  // An empty result is how the scripted dialog reports that the user cancelled.
  dialog.result.reset();
  // The order of the buttons fixes the indexes used below: request 0 is the source folder, 1 the
  // output folder and 2 the file list.
  for (Button* button : {&Ed().btnBrowse, &Ed().btnBrowseOutput, &Ed().btnBrowseExternal}) button->Click();
  EXPECT_EQ(dialog.requests.size(), 3u);
  EXPECT_EQ(Ed().edtDirectory.Text(), U"/srv/sql");
  EXPECT_EQ(Ed().edtOutputDirectory.Text(), U"/srv/help");
  EXPECT_EQ(Ed().edtExternalFileList.Text(), U"/srv/list.txt");
  EXPECT_EQ(E().CustomExtension(), U".sql");
  EXPECT_EQ(dialog.requests[1].filter, U"Help Files (*.chm)|*.chm");
  EXPECT_EQ(dialog.requests[1].defaultExtension, U".chm");
  // A list has to exist to be read, so it is asked for with an open dialog, unlike the source
  // folder with its placeholder name.
  EXPECT_FALSE(dialog.requests[2].save);
  // The dialog starts in the folder of the list already chosen: /srv/list.txt gives /srv.
  EXPECT_EQ(dialog.requests[2].initialFolder, U"/srv");
  EXPECT_EQ(dialog.requests[2].title, U"Select a file containing a list of SQL files to process");
}

TEST_F(SettingsEditorTest, OutputAndListBrowse) {
  StartedEditor();
  // As with the source folder, the suggested name at the end is dropped; the file list below keeps
  // its full path, because there the file itself is wanted.
  dialog.result = U"/srv/help/Select output directory";
  Ed().btnBrowseOutput.Click();
  EXPECT_EQ(Ed().edtOutputDirectory.Text(), U"/srv/help");
  dialog.result = U"/srv/lists/all.txt";
  Ed().btnBrowseExternal.Click();
  EXPECT_EQ(Ed().edtExternalFileList.Text(), U"/srv/lists/all.txt");
}

// Moves through tabs, help button and F1 to show that the page, the header and the help context
// change together, and that help first looks for the manual in the program folder.
TEST_F(SettingsEditorTest, TabsShowTheirPageHeaderAndHelp) {
  StartedEditor();
  E().ShowTab(3);
  for (int i = 0; i < kTabCount; ++i) {
    EXPECT_EQ(Ed().picOptions[static_cast<size_t>(i)].InView(), i == 3) << i;
    // A page is put away by its position, so Left() and InView() have to agree for each of the
    // five pages.
    EXPECT_EQ(Ed().picOptions[static_cast<size_t>(i)].Left(), i == 3 ? Page::kInView : Page::kPutAway);
  }
  EXPECT_EQ(Ed().lblHeader.Caption(), U"Select the default SQL objects to include in the project.");
  EXPECT_EQ(E().HelpContext(), 2004);
  Ed().btnHelp.UserClick();
  ASSERT_EQ(messages.shown.size(), 1u) << "no manual installed";
  EXPECT_NE(messages.shown[0].text.find(U"Manual/Manual.chm"), Text::npos);
  EXPECT_TRUE(help.shown.empty());
  // Creates the manual only now: the same editor must look for the file at each request and not
  // remember that it was missing.
  std::filesystem::create_directories(ProgramFolder() / "Manual");
  std::ofstream(ProgramFolder() / "Manual" / "Manual.chm") << "ITSF";
  Ed().ctlTabs.Select(1);
  E().KeyDown(kF1Key);
  ASSERT_EQ(help.shown.size(), 1u);
  // Tab 1 was selected through the tab control, not ShowTab(), and the context followed: 2001 plus
  // the tab's index.
  EXPECT_EQ(help.shown[0].second, 2002);

  // A viewer that gives up: the user is told what to open by hand.
  messages.shown.clear();
  help.viewerFails = true;
  E().KeyDown(kF1Key);
  // The failure comes to light when the viewer ends, after KeyDown has returned, so the message is
  // looked for only after this call.
  help.EndViewers();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text,
            desktop::form::ManualNotShownMessage(platform::PathText(ProgramFolder() / "Manual" / "Manual.chm")));
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::Exclamation);
}

TEST_F(SettingsEditorTest, EscapeAndCloseLeaveTheStoresAlone) {
  StartedEditor();
  // A pending change makes the check on the store meaningful: closing must drop it.
  Ed().chkProcs.UserClick();
  E().KeyDown(kEscapeKey);
  Ed().btnCancel.UserClick();
  // Escape and the button reach the same port. The recording window only counts, so the editor is
  // still there for the second close.
  EXPECT_EQ(closingWindow.closes, 2);
  EXPECT_FALSE(std::filesystem::exists(platform::SettingsStore::HivePath(Hive::Machine)));
}

// Both programs share the scratch stores, so this checks that the names and numbers the editor
// writes are the ones the wizard reads.
TEST_F(SettingsEditorTest, TheWizardStartsFromWhatTheEditorSaved) {
  StartedEditor();
  for (CheckBox* box : {&Ed().chkProcs, &Ed().chkTriggers, &Ed().chkCHMOutput, &Ed().chkSQL, &Ed().chkRecurse,
                        &Ed().chkIncludeSource, &Ed().chkDropTables}) {
    box->UserClick();
  }
  Ed().edtDialect.SetListIndex(3);
  Ed().edtSpaces.SetListIndex(3);
  Ed().edtOutputDirectory.SetText(platform::PathText(Folder("help")));
  Ed().edtExtension.SetText(U"prc");
  // Needed because text in the field alone does not change the extension that Save writes.
  E().ExtensionLostFocus();
  Ed().btnFinish.UserClick();

  // The wizard loads its defaults when it starts, so this must come after the save.
  Started();
  EXPECT_TRUE(C().chkProcs.Ticked());
  EXPECT_TRUE(C().chkTriggers.Ticked());
  // Left unticked in the editor, as a counterpart to the ticked boxes: the wizard must not simply
  // start with everything on.
  EXPECT_FALSE(C().chkTables.Ticked());
  EXPECT_TRUE(C().chkSQL.Ticked());
  EXPECT_TRUE(C().chkRecurse.Ticked());
  EXPECT_TRUE(C().chkIncludeSource.Ticked());
  EXPECT_TRUE(C().chkDropTables.Ticked());
  EXPECT_EQ(C().edtDialect.ListIndex(), 3);
  EXPECT_EQ(C().edtSpaces.ListIndex(), 3);
  EXPECT_EQ(C().edtOutputDirectory.Text(), platform::PathText(Folder("help")));
  EXPECT_EQ(C().edtExtension.Text(), U"prc");
}

TEST_F(SettingsEditorTest, EveryTabOpensItsOwnPageOfTheManual) {
  StartedEditor();
  // A set drops duplicates, so its size reaches the number of tabs only if no two tabs lead to the
  // same page.
  std::set<std::string> pages;
  for (int tab = 0; tab < kTabCount; ++tab) {
    E().ShowTab(tab);
    const std::string page = platform::ToUtf8(desktop::form::ManualTopicPage(E().HelpContext()));
    // An empty page would also count as one entry in the set, so a context without a topic has to
    // be caught here.
    EXPECT_FALSE(page.empty()) << "tab " << tab;
    pages.insert(page);
  }
  EXPECT_EQ(pages.size(), static_cast<size_t>(kTabCount));
}

}  // namespace
}  // namespace settings_editor::testing
