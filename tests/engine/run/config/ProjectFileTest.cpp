/*
 * Turns the keys and text of a project file into settings, and settles which folders a run uses
 * when the file has been moved or a stored folder is gone. Keys go into a settings list that is
 * read into ProjectSettings, and those settings, with the folder of the project file and a test
 * for existing folders, give the source, destination and external list paths. The existence test
 * is passed in as a function, so the cases can name Windows and Unix paths alike without touching
 * the disk.
 */
#include "engine/run/config/ProjectFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using fendrake::ProjectSettings;
using platform::T;

// Stands in for the disk in ResolveProjectFolders: with no folder found, the stored source folder
// has to give way to the project file's folder.
bool NothingExists(platform::TextView) { return false; }

// Later tests pass only the keys they care about, so every other setting shows its default. The
// acl flag goes straight to ReadProjectSettings, where it bears on AnyUser.
ProjectSettings SettingsFrom(std::initializer_list<std::pair<const char*, const char*>> keys, bool acl = false) {
  auto list = fendrake::NewSettingsList();
  for (const auto& [key, value] : keys) list->Add(T(key), T(value));
  return fendrake::ReadProjectSettings(*list, acl);
}

// Only the drive letter is taken from the reference, so D:\src against E:\proj gives E:\src. Drive
// letters that differ only in case count as equal and the path keeps its own "d:". Without a drive
// on both sides, as with a share, a relative path or a Unix path, the path comes back unchanged.
TEST(ProjectFileTest, RebaseDriveMovesOnlyDriveLetterPaths) {
  struct Case {
    const char* path;
    const char* reference;
    const char* expected;
  } cases[] = {
      {"D:\\src", "E:\\proj", "E:\\src"},
      {"d:\\src", "D:\\proj", "d:\\src"},
      {"\\\\server\\share\\src", "E:\\proj", "\\\\server\\share\\src"},
      {"src\\sql", "E:\\proj", "src\\sql"},
      {"/home/a/src", "E:\\proj", "/home/a/src"},
      {"D:\\src", "/home/a", "D:\\src"},
      {"", "E:\\proj", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ToUtf8(fendrake::RebaseDrive(T(c.path), T(c.reference))), c.expected) << c.path;
  }
}

// The destination and project name are changed in place. A path ending in .chm, in either case, is
// split into folder and file name; any other path replaces the destination alone, which is why
// Help.CHM survives the second call.
TEST(ProjectFileTest, ApplyOutputPathSplitsCompiledHelpNames) {
  platform::Text destination = T("D:\\old");
  platform::Text project = T("Project.chm");
  fendrake::ApplyOutputPath(T("C:\\out\\Help.CHM"), destination, project);
  EXPECT_EQ(destination, T("C:\\out"));
  EXPECT_EQ(project, T("Help.CHM"));
  fendrake::ApplyOutputPath(T("C:\\out"), destination, project);
  EXPECT_EQ(destination, T("C:\\out"));
  EXPECT_EQ(project, T("Help.CHM"));
  fendrake::ApplyOutputPath(T("/srv/docs/Sales.chm"), destination, project);
  EXPECT_EQ(destination, T("/srv/docs"));
  EXPECT_EQ(project, T("Sales.chm"));
}

// No stored folder exists here, so the source becomes the project's folder in each row. A relative
// destination keeps its place beside the source: from D:\A\src to D:\A\out is one step up and into
// "out", which from E:\B\src gives E:\B\out. Trailing separators are dropped, and an empty
// SaveDirectory stays empty.
TEST(ProjectFileTest, FoldersFollowTheProjectFile) {
  struct Case {
    const char* load;
    const char* save;
    bool relative;
    const char* projectFolder;
    const char* source;
    const char* destination;
  } cases[] = {
      {"D:\\proj", "", false, "E:\\proj", "E:\\proj", ""},
      {"C:\\src", "", false, "C:\\projects", "C:\\projects", ""},
      {"D:\\A\\src", "D:\\A\\out", true, "E:\\B\\src", "E:\\B\\src", "E:\\B\\out"},
      {"E:\\B\\src\\", "E:\\B\\out\\", false, "E:\\B\\src", "E:\\B\\src", "E:\\B\\out"},
      {"/home/a/src", "/home/a/out", true, "/srv/copy/src", "/srv/copy/src", "/srv/copy/out"},
      {"", "", false, "/srv/p", "/srv/p", ""},
  };
  for (const Case& c : cases) {
    ProjectSettings s;
    s.LoadDirectory = T(c.load);
    s.SaveDirectory = T(c.save);
    s.Relative = c.relative;
    const auto folders = fendrake::ResolveProjectFolders(s, T(c.projectFolder), NothingExists);
    EXPECT_EQ(platform::ToUtf8(folders.Source), c.source) << c.load;
    EXPECT_EQ(platform::ToUtf8(folders.Destination), c.destination) << c.load;
  }
}

TEST(ProjectFileTest, ExistingStoredSourceFolderIsKept) {
  ProjectSettings s;
  s.LoadDirectory = T("/data/sql");
  // Only the stored folder exists for this function, and it differs from the project's folder, so
  // the result shows that existence decides between them.
  const auto folders =
      fendrake::ResolveProjectFolders(s, T("/home/a/projects"), [](platform::TextView p) { return p == U"/data/sql"; });
  EXPECT_EQ(folders.Source, T("/data/sql"));
}

TEST(ProjectFileTest, ExternalListFollowsTheProjectFile) {
  ProjectSettings s;
  s.ExternalList = true;
  s.ExternalFileList = T("C:\\lists\\files.txt");
  auto folders = fendrake::ResolveProjectFolders(s, T("C:\\lists"), NothingExists);
  EXPECT_EQ(folders.ExternalFileList, T("C:\\lists\\files.txt"));
  EXPECT_EQ(folders.Source, T("C:\\lists"));
  // The list's file name is kept and its folder replaced: D:\lists\files.txt with the project in
  // E:\moved becomes E:\moved\files.txt.
  s.ExternalFileList = T("D:\\lists\\files.txt");
  folders = fendrake::ResolveProjectFolders(s, T("E:\\moved"), NothingExists);
  EXPECT_EQ(folders.ExternalFileList, T("E:\\moved\\files.txt"));
}

// A stored folder that is not there is followed by the project file's
// folder, and the load says which was missing and which is used.
TEST(ProjectFileTest, AFolderThatIsNotThereIsNamedWithTheOneUsedInstead) {
  const struct {
    const char* load;      // LoadDirectory, or ExternalFileList with list
    bool list;
    const char* projectFolder;
    const char* existing;  // the one folder that exists
    const char* notice;
  } cases[] = {
      {"/data/sql", false, "/home/a/proj", "/data/sql", ""},
      {"/home/a/scrpits", false, "/home/a/proj", "/home/a/proj",
       "The source folder [/home/a/scrpits] was not found; the project file's folder [/home/a/proj] is used instead."},
      {"sub/typo/", false, "/p", "/p",
       "The source folder [/p/sub/typo] was not found; the project file's folder [/p] is used instead."},
      {"C:\\src", false, "C:\\projects", "",
       "The source folder [C:\\src] was not found; the project file's folder [C:\\projects] is used instead."},
      {"D:\\lists\\files.txt", true, "E:\\moved", "",
       "The folder [D:\\lists] of the external file list was not found; the project file's folder [E:\\moved] is "
       "used instead."},
      {"/lists/files.txt", true, "/lists", "/lists", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.load);
    ProjectSettings s;
    s.ExternalList = c.list;
    (c.list ? s.ExternalFileList : s.LoadDirectory) = T(c.load);
    // The relative "sub/typo/" is joined to /p before it is looked for, so the notice names
    // /p/sub/typo. Rows with an empty "existing" have no folder at all, and the project's folder
    // is still used and named. When the stored folder exists the notice stays empty.
    const auto folders = fendrake::ResolveProjectFolders(s, T(c.projectFolder),
                                                         [&](platform::TextView p) { return p == T(c.existing); });
    EXPECT_EQ(platform::ToUtf8(folders.MissingSourceNotice), c.notice);
  }
}

TEST(ProjectFileTest, SettingsDefaultsAndDerivedValues) {
  // Without a ProjectName key the name comes from Project, cut at the first dot: "Sales.Docs.chm"
  // gives "Sales".
  const ProjectSettings none = SettingsFrom({{"Project", "Sales.Docs.chm"}});
  EXPECT_TRUE(none.CHM);
  EXPECT_FALSE(none.XML);
  EXPECT_EQ(none.Tabs, 0);
  EXPECT_EQ(none.Dialect, 0);
  EXPECT_EQ(none.ProjectName, T("Sales"));
  EXPECT_EQ(none.PDFPage, T("Letter"));
  EXPECT_TRUE(none.Temp);
  EXPECT_FALSE(none.AnyUser);

  // A switch is on for "-1" and "True" and off for "0" and for a word it does not know, such as
  // "maybe". A known paper size takes its standard spelling, so "a4" becomes "A4".
  const ProjectSettings set = SettingsFrom({{"Tabs", "3"},
                                            {"Dialect", "3"},
                                            {"CHM", "0"},
                                            {"Procs", "-1"},
                                            {"Views", "True"},
                                            {"PDFPage", "a4"},
                                            {"ProjectName", "Title"},
                                            {"Override", "maybe"}});
  EXPECT_EQ(set.Tabs + 1, 4);
  EXPECT_EQ(set.Dialect + 1, 4);
  EXPECT_FALSE(set.CHM);
  EXPECT_TRUE(set.Procs);
  EXPECT_TRUE(set.Views);
  EXPECT_FALSE(set.Override);
  EXPECT_EQ(set.PDFPage, T("A4"));
  EXPECT_EQ(set.ProjectName, T("Title"));

  EXPECT_EQ(SettingsFrom({{"PDFPage", ""}}).PDFPage, T("Letter"));
  // A paper size outside the known spellings is passed through; only an empty one falls back to
  // Letter.
  EXPECT_EQ(SettingsFrom({{"PDFPage", "Tabloid"}}).PDFPage, T("Tabloid"));
  EXPECT_EQ(SettingsFrom({{"Dialect", "9"}}).Dialect, 0);
  // This value still fits in 32 bits, so the 0 comes from a range check and not from an overflow.
  EXPECT_EQ(SettingsFrom({{"Tabs", "999999999"}}).Tabs, 0);
  // The acl flag is the default of AnyUser and also its limit: a stored "0" turns it off, but a
  // stored "1" cannot turn it on while the flag is false.
  EXPECT_TRUE(SettingsFrom({}, true).AnyUser);
  EXPECT_FALSE(SettingsFrom({{"AnyUser", "0"}}, true).AnyUser);
  EXPECT_FALSE(SettingsFrom({{"AnyUser", "1"}}, false).AnyUser);
}

TEST(ProjectFileTest, ProjectFileTextRoundTrip) {
  auto settings = fendrake::NewSettingsList();
  // Longer than a stored value may be: of the 300 characters, 255 come back after the round trip.
  settings->Add(T("LoadDirectory"), T(std::string(300, 'x')));
  settings->Add(T("SQL"), T("1"));
  auto files = fendrake::NewSelectedFilesList();
  files->Add(T("a.sql"), T("a.sql"));
  files->Add(T("sub\\b.sql"), T("sub\\b.sql"));
  const auto contents = fendrake::ParseProjectFileText(fendrake::ProjectFileText(*settings, *files), false);
  EXPECT_TRUE(contents.Settings.SQL);
  EXPECT_EQ(contents.Settings.LoadDirectory.size(), 255u);
  ASSERT_EQ(contents.SelectedFiles->Count(), 2);
  EXPECT_EQ(contents.SelectedFiles->Items()[1]->Value, T("sub\\b.sql"));

  // B4 parts a name from its value and B5 ends the pair. With no ProjectFiles part the selection
  // is an empty list, not a null one, so callers can count it directly.
  const auto onlySettings = fendrake::ParseProjectFileText(T("AppSettings=SQL\u00B41\u00B5\r\n"), false);
  EXPECT_TRUE(onlySettings.Settings.SQL);
  EXPECT_EQ(onlySettings.SelectedFiles->Count(), 0);
  EXPECT_EQ(fendrake::ParseProjectFileText(T("\x01garbage"), false).SelectedFiles->Count(), 0);
}

}  // namespace
