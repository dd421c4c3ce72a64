/*
 * Exercises the generator's public settings and what lies behind them: the run context that
 * belongs to one generator and the engine context that all living generators share. Setters are
 * called on a generator and the effect is read from its getters, its run context or the recording
 * sink that stands in for the host. Colouring, dialect and shared types belong to the engine, so a
 * change by one generator shows in the others. InitOK is the step that reads the installation
 * files, and settings made before it must still take effect.
 */
#include "fendrake/HTMLGenerator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/run/RunContext.h"
#include "engine/support/ColorTables.h"
#include "engine/support/EngineDialect.h"
#include "tests/engine/run/GeneratorFixture.h"

using namespace fendrake;
using platform::T;

namespace {

TEST_F(GeneratorTest, CreationGivesTheDocumentedDefaults) {
  HTMLGenerator generator;
  const GeneratorSettings& s = generator.Settings();
  EXPECT_TRUE(s.IncludeTemps);
  EXPECT_TRUE(s.IncludeEMSource);
  EXPECT_TRUE(s.HideEncryptedSource);
  EXPECT_TRUE(s.ProcessDynamicSQL);
  EXPECT_TRUE(s.IncludeDynamicSQLInOutput);
  EXPECT_TRUE(s.IncludeDynamicSQLCreate);
  EXPECT_FALSE(s.SuppressTempDataModifications);
  EXPECT_FALSE(s.SilentMode);
  EXPECT_FALSE(s.ParseProcs);
  EXPECT_FALSE(generator.CaseSensitive());
  EXPECT_EQ(generator.SpaceCount(), 1);
  EXPECT_TRUE(generator.SystemRoot().empty());
  RunContext& run = generator.Context();
  EXPECT_EQ(run.StyleSheet, T("stylesheet.css"));
  EXPECT_EQ(run.ScriptFile, T("doc.js"));
  // First and last caption pin both ends of the section order.
  EXPECT_EQ(run.Model.StandardSectionCaptions.front(), T("Stored procedures"));
  EXPECT_EQ(run.Model.StandardSectionCaptions.back(), T("Reporting Services reports"));
  EXPECT_FALSE(run.State.StopProcessing);
  EXPECT_NE(run.FailedOutputObjects, nullptr);
  // The current and the reference model both get their collections at creation, with the same type
  // numbers.
  EXPECT_EQ(run.Model.Current.DocumentedProcedures->ObjectType(), 1);
  EXPECT_EQ(run.Model.Current.DocumentedGenerics->ObjectType(), 10);
  EXPECT_EQ(run.Model.Reference.DocumentedProcedures->ObjectType(), 1);
  EXPECT_EQ(run.Model.Reference.DocumentedGenerics->ObjectType(), 10);
}

TEST_F(GeneratorTest, ProjectFileAndSpaceCountKeepSensibleValues) {
  HTMLGenerator generator;
  // An empty name falls back to Project.chm.
  generator.SetProjectFile(T(""));
  EXPECT_EQ(generator.ProjectFile(), T("Project.chm"));
  generator.SetProjectFile(T("Sales.chm"));
  EXPECT_EQ(generator.ProjectFile(), T("Sales.chm"));

  // Zero and negative counts leave the value at 1.
  generator.SetSpaceCount(0);
  generator.SetSpaceCount(-3);
  EXPECT_EQ(generator.SpaceCount(), 1);
  generator.SetSpaceCount(4);
  EXPECT_EQ(generator.SpaceCount(), 4);
}

TEST_F(GeneratorTest, FileNameBuildsTheInputPathAndListsTheFileOnce) {
  HTMLGenerator generator;
  generator.Settings().SourcePath = T("C:\\src");
  generator.SetFileName(T("a.sql"));
  // The input path is the source path, a backslash and the file name, so SourcePath has to be set
  // first.
  EXPECT_EQ(generator.InputFileName(), T("C:\\src\\a.sql"));
  generator.SetFileName(T("a.sql"));
  // Setting the same name again does not list it twice.
  ASSERT_EQ(generator.ProjectFiles()->Count(), 1);
  EXPECT_EQ(generator.ProjectFiles()->Item(T("a.sql"))->Value, T("a.sql"));

  generator.SetInputFileName(T("C:\\x\\b.sql"));
  // Only the part after the last separator is kept, whether that is a backslash or a slash.
  // Setting the input path does not add to the project files, so the count stays at 1.
  EXPECT_EQ(generator.FileName(), T("b.sql"));
  EXPECT_EQ(generator.ProjectFiles()->Count(), 1);
  generator.SetInputFileName(T("/srv/sql/c.sql"));
  EXPECT_EQ(generator.FileName(), T("c.sql"));
}

TEST_F(GeneratorTest, ProjectFilesKeepLongNamesWhole) {
  HTMLGenerator generator;
  // 304 characters, which must come back uncut both as key and as value.
  const Text longName = Text(300, U'n') + T(".sql");
  generator.SetFileName(longName);
  const AttributesPtr files = generator.ProjectFiles();
  EXPECT_EQ(files, generator.ProjectFiles()) << "the client gets the list itself";
  ASSERT_EQ(files->Count(), 1);
  EXPECT_EQ(files->Items().front()->Key, longName);
  EXPECT_EQ(files->Items().front()->Value, longName);
}

TEST_F(GeneratorTest, CaseSensitivitySwitchesTheRunsCollections) {
  HTMLGenerator generator;
  RunModel& model = generator.Context().Model;
  generator.SetCaseSensitive(true);
  // Repeating the same value must leave the collections in place and in the chosen mode.
  generator.SetCaseSensitive(true);
  ASSERT_NE(model.ObjectIndex, nullptr);
  EXPECT_TRUE(model.ObjectIndex->CaseSensitive());
  EXPECT_TRUE(model.StandardGroupData->CaseSensitive());
  EXPECT_TRUE(generator.Context().ExamplePages->CaseSensitive());
  EXPECT_TRUE(model.Current.DocumentedProcedures->CaseSensitive());
  EXPECT_TRUE(model.Reference.DocumentedGenerics->CaseSensitive());
  // Switching back has to reach the collections as well, not just the generator's own flag.
  generator.SetCaseSensitive(false);
  EXPECT_FALSE(model.Current.DocumentedGenerics->CaseSensitive());
  EXPECT_FALSE(model.ObjectIndex->CaseSensitive());
  EXPECT_FALSE(model.CustomGroupData->CaseSensitive());
  EXPECT_FALSE(generator.CaseSensitive());
}

TEST_F(GeneratorTest, SectionTitleComesFromTheStandardLayout) {
  HTMLGenerator generator;
  Text title = T("Views");
  // The title is passed by reference and is replaced only if the layout supplies a display text.
  // With no layout, an empty display text or a section that the layout lacks, as with Roles, it
  // stays as it was.
  generator.GetSectionTitle(title, T("Views"));
  EXPECT_EQ(title, T("Views")) << "no layout read yet";

  auto sections = std::make_shared<TOCSections>();
  sections->Add(T("Views"), T(""), false, 0)->DisplayText = T("Sichten");
  sections->Add(T("Tables"), T(""), false, 0);
  generator.Context().Model.StandardSections = sections;
  generator.GetSectionTitle(title, T("Views"));
  EXPECT_EQ(title, T("Sichten"));
  Text tables = T("Tables");
  generator.GetSectionTitle(tables, T("Tables"));
  EXPECT_EQ(tables, T("Tables")) << "an empty display text keeps the title";
  Text roles = T("Roles");
  generator.GetSectionTitle(roles, T("Roles"));
  EXPECT_EQ(roles, T("Roles"));
}

TEST_F(GeneratorTest, SystemRootIsEngineWideAndSkipsLoading) {
  HTMLGenerator generator;
  // A root given by the client goes to the engine context. InitOK then succeeds without reading
  // templates, so even a folder that does not exist is accepted.
  generator.SetSystemRoot(T("/nowhere/"));
  EXPECT_EQ(generator.Context().Engine->InstallationFolder, T("/nowhere/"));
  EXPECT_TRUE(generator.InitOK());
  EXPECT_EQ(sink_->Events().size(), 0u);
  EXPECT_TRUE(generator.Context().Templates.Procedure.empty());
}

TEST_F(GeneratorTest, InstallationFolderIsTheEngineLibrarysFolder) {
  auto generator = NewGenerator();
  EXPECT_TRUE(generator->InitOK());
  // Links in the path are resolved for the comparison, and the root is expected to end in a slash.
  const auto program = std::filesystem::canonical(CARTALUNE_PROGRAM_DIR);
  EXPECT_EQ(generator->SystemRoot(), platform::PathText(program) + U"/");
  EXPECT_FALSE(generator->Context().Templates.Table.empty());
  EXPECT_EQ(sink_->Count("MessageBox"), 0u);
}

TEST_F(GeneratorTest, DialectSetBeforeTheFirstLoadIsAppliedByIt) {
  auto generator = NewGenerator();
  // No folder is known yet, so the dialect is only remembered and the colour tables stay empty.
  // InitOK then loads the tables for it: SELECT is common to the dialects, whereas PIVOT came with
  // SQL Server 2005 and shows that the choice was applied.
  generator->SetDialect(kDialectSqlServer2005);
  EXPECT_EQ(ColorTable(ColorTableKind::Keywords).Count(), 0) << "nothing read without a folder";
  ASSERT_TRUE(generator->InitOK());
  EXPECT_TRUE(ColorTable(ColorTableKind::Keywords).Exists(T("SELECT")));
  EXPECT_TRUE(ColorTable(ColorTableKind::Keywords).Exists(T("PIVOT")));
  EXPECT_EQ(sink_->Count("MessageBox"), 0u);
}

TEST_F(GeneratorTest, ColorizeIsSharedByEveryGenerator) {
  HTMLGenerator first;
  HTMLGenerator second;
  first.SetColorize(true);
  EXPECT_TRUE(second.Colorize());
}

TEST_F(GeneratorTest, NewGeneratorResetsTheDialectAndDropsTheSharedTypes) {
  HTMLGenerator first;
  first.SetDialect(kDialectFirebird);
  EXPECT_EQ(EngineDialect(), kDialectFirebird);
  // Creating a generator puts the engine-wide dialect back to its default, so the first generator
  // loses its Firebird choice as well. A dialect must therefore be set after the last generator is
  // created.
  HTMLGenerator second;
  EXPECT_EQ(EngineDialect(), kDialectSqlServer2000);
  EXPECT_EQ(first.Dialect(), kDialectSqlServer2000);
  EXPECT_EQ(second.Context().Engine->SharedUDTs, nullptr);
}

TEST_F(GeneratorTest, ReleasingOneGeneratorLeavesTheOtherItsFormatter) {
  auto first = std::make_unique<HTMLGenerator>();
  vossary::General* formatter = &first->Context().Engine->Formatter();
  {
    HTMLGenerator second;
    EXPECT_EQ(&second.Context().Engine->Formatter(), formatter);
  }
  EXPECT_EQ(&first->Context().Engine->Formatter(), formatter);
  EXPECT_EQ(formatter->CompiledOn(), T("Document was prepared on:"));
}

TEST_F(GeneratorTest, ContextEndsWithItsLastGenerator) {
  // A weak pointer watches the context without keeping it alive, so it expires as soon as the only
  // generator is gone.
  std::weak_ptr<EngineContext> context;
  {
    HTMLGenerator generator;
    context = generator.Context().Engine;
  }
  EXPECT_TRUE(context.expired());
}

TEST_F(GeneratorTest, MessagesReachTheHostOnlyOutsideSilentMode) {
  HTMLGenerator generator;
  generator.Connect(sink_);
  generator.Context().ShowMessage(T("m"), kMsgInformation, T("t"));
  // From here on messages are held back, so only the first reaches the sink. The flag arrives
  // there as the text 64.
  generator.Settings().SilentMode = true;
  generator.Context().ShowMessage(T("n"), kMsgInformation, T("t"));
  const auto boxes = sink_->Named("MessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Args, (std::vector<Text>{T("m"), T("64"), T("t")}));
}

TEST_F(GeneratorTest, PerBatchResetRenewsTheWorkingLists) {
  HTMLGenerator generator;
  ParseState& state = generator.Context().State;
  // These values stand for leftovers of an earlier batch that the reset has to clear.
  state.CurrentObjectName = T("dbo.p");
  state.CurrentOverride = true;
  state.CurrentUsesCursors = true;
  state.CurrentDynamicContent = true;
  state.ResetForBatch(true);
  // Keeping the old list alive means a new one cannot reuse its address, which makes the later
  // inequality meaningful. The result sets are held for the same reason.
  const AttributesPtr execs = state.CurrentExecs;
  ASSERT_NE(execs, nullptr);
  EXPECT_TRUE(execs->CaseSensitive());
  // The working list accepts far longer texts than a name needs.
  EXPECT_EQ(execs->AttributeLength(), 100000);
  ASSERT_NE(state.CurrentResultSets, nullptr);
  EXPECT_TRUE(state.CurrentResultSets->CaseSensitive());
  const auto resultSets = state.CurrentResultSets;
  EXPECT_TRUE(state.CurrentObjectName.empty());
  EXPECT_FALSE(state.CurrentOverride || state.CurrentUsesCursors || state.CurrentDynamicContent);
  // The argument sets the case sensitivity of the new lists, and a second reset replaces the lists
  // instead of emptying them.
  state.ResetForBatch(false);
  EXPECT_NE(state.CurrentExecs, execs);
  EXPECT_NE(state.CurrentResultSets, resultSets);
  EXPECT_FALSE(state.CurrentReturnValues->CaseSensitive());
}

}  // namespace
