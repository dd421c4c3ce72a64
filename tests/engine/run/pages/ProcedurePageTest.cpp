/*
 * Writes single procedure pages with WriteProcHTML and checks the file, the contents groups and
 * the run state that result. A test usually adds a procedure to the current model with NewProc,
 * fills in what it needs, and calls Write, which writes the page and reads it back. Where a test
 * looks at one part of the page, it first replaces the run's procedure template with just those
 * placeholders, so the template has to be set before Write. The last tests follow the tables local
 * to a procedure, whose pages are written along with their owner's.
 */
#include "engine/run/pages/ProcedurePage.h"

#include "engine/model/ObjectTypes.h"
#include "engine/model/TOCDataGroup.h"
#include "engine/run/RunContext.h"
#include "tests/engine/run/pages/PageWriterFixture.h"

namespace {

using fendrake::ProcDetailPtr;
using platform::T;

class ProcedurePageTest : public PageWriterTest {
 protected:
  ProcedurePageTest() : PageWriterTest("proc-pages") {}

  // The type picks the list of the model: generic batches have one of their own. Index keys come
  // from the list, so the first procedure of a test gets the page 1_1.html, which the failure test
  // relies on.
  ProcDetailPtr NewProc(const char* name, int32_t type = fendrake::kTypeProcedure) {
    auto& model = Run().Model.Current;
    auto& list = type == fendrake::kTypeGenericBatch ? model.DocumentedGenerics : model.DocumentedProcedures;
    return list->Add(T(name), T(""));
  }

  // The name is set explicitly besides the key, so the syntax line does not depend on the key
  // being taken over as the name.
  static void AddParameters(fendrake::ProcDetail& proc, std::initializer_list<const char*> names) {
    for (const char* name : names) proc.ParameterDetails()->Add(T(name), T(""))->Name = T(name);
  }

  // An error from the writer passes through to the caller, and the failure test depends on that.
  std::string Write(fendrake::ProcDetail& proc) {
    fendrake::WriteProcHTML(*generator_, proc.Name, proc.HTMLFileName(), false, proc);
    return Page(proc.HTMLFileName());
  }

  using PageWriterTest::Filed;
  // Declaring this overload would hide the inherited Filed, hence the using-declaration before it.
  // The call inside picks the inherited one because its second argument is a text, not a
  // procedure.
  bool Filed(const char* group, const fendrake::ProcDetail& proc) { return Filed(group, proc.Name); }
};

// The square brackets of the template make the blanks around the parameter text visible: a
// procedure without parameters gives "[usp_none (  ) ]", a batch without them just "[batch]".
TEST_F(ProcedurePageTest, ParameterTextOfProceduresAndGenericBatches) {
  Run().Templates.Procedure = T("[##spTemplate##TemplateParameters]");
  auto withThree = NewProc("usp_three");
  AddParameters(*withThree, {"a", "b", "c"});
  EXPECT_EQ(Write(*withThree), "[usp_three ( a, b, c ) ]");
  EXPECT_EQ(Write(*NewProc("usp_none")), "[usp_none (  ) ]");
  EXPECT_EQ(Write(*NewProc("batch", fendrake::kTypeGenericBatch)), "[batch]");
}

// The page text is ignored; what counts is that writing the page also files the procedure, both in
// the section and in its fallback group.
TEST_F(ProcedurePageTest, ProcedureWithoutFlagsIsFiledUnderUncategorized) {
  auto proc = NewProc("usp_plain");
  Write(*proc);
  EXPECT_TRUE(Filed("Stored procedures__Uncategorized", *proc));
  EXPECT_TRUE(Filed("Stored procedures", *proc));
  EXPECT_FALSE(Filed("Stored procedures__Returns data", *proc));
}

// A layout may give the section a display text: the page header shows it,
// but the groups stay those of the section key, which the layout's groups
// are keyed by.
TEST_F(ProcedurePageTest, GroupsComeFromTheSectionKeyNotItsDisplayText) {
  // Caption 0 belongs to the stored procedures section. It is set before the page is written,
  // because the header is built during the write.
  Run().Model.StandardSectionCaptions[0] = T("Procedures of the shop");
  Run().Templates.Procedure = T("##TemplateHeader");
  auto proc = NewProc("usp_shop");
  EXPECT_NE(Write(*proc).find("<td class='section'>Procedures of the shop</td>"), std::string::npos);
  EXPECT_TRUE(Filed("Stored procedures__Uncategorized", *proc));
  EXPECT_TRUE(Filed("Stored procedures", *proc));
  EXPECT_FALSE(Filed("Procedures of the shop", *proc));
}

// The values are added as 2, 0, 1, so a page that kept the order of insertion would show "two"
// first and fail.
TEST_F(ProcedurePageTest, ReturnValuesAreListedInAscendingOrder) {
  Run().Templates.Procedure = T("##TemplateReturnValues");
  auto proc = NewProc("usp_codes");
  proc->ReturnValues()->Add(T("2"), T("two"));
  proc->ReturnValues()->Add(T("0"), T("zero"));
  proc->ReturnValues()->Add(T("1"), T("one"));
  const std::string page = Write(*proc);
  EXPECT_LT(page.find("zero"), page.find("one"));
  EXPECT_LT(page.find("one"), page.find("two"));
}

// Every table of the page is summarised by the title of its own section:
// the title is written before the table that the formatter summarises
// with it.
TEST_F(ProcedurePageTest, EachTableIsSummarisedByItsOwnSectionTitle) {
  // The template names the table sections alone, so a summary found in the page comes from one of
  // them.
  Run().Templates.Procedure =
      T("##TemplateParameterDescription##TemplateReturnValues##TemplateResultSet##TemplateCalledProcs"
        "##TemplateCallingProcs##TemplateErrors");
  auto proc = NewProc("usp_two_sets");
  AddParameters(*proc, {"@a"});
  proc->ReturnValues()->Add(T("0"), T("ok"));
  // Two result sets give two tables with numbered titles; the second must not reuse the title of
  // the first.
  for (const char* key : {"1", "2"}) proc->ResultSets()->Add(T(key), T(""))->Columns()->Add(T("c"), T(""));
  proc->CalledProcedures()->Add(T("usp_b"), T(""), T(""));
  proc->CallingProcedures()->Add(T("usp_c"), T(""), T(""));
  proc->RaiseErrors()->Add(T("e"), false)->Text = T("failed");
  const std::string page = Write(*proc);
  const std::string header = "<p class='clsSectionHeader'>";
  int summaries = 0;
  for (size_t at = page.find("summary='"); at != std::string::npos; at = page.find("summary='", at + 1)) {
    // The text summary=' is 9 characters long, so the value starts there and runs to the next
    // quote.
    const size_t start = at + 9;
    const std::string summary = page.substr(start, page.find('\'', start) - start);
    // A table may have an empty summary; it names no section, so it is neither compared nor
    // counted.
    if (summary.empty()) continue;
    ++summaries;
    // Searching backwards finds the nearest title before the table, which is the one the summary
    // has to repeat. A title written after its table would leave the previous section's title here
    // and the comparison would fail.
    const size_t title = page.rfind(header, at);
    ASSERT_NE(title, std::string::npos) << summary;
    const size_t text = title + header.size();
    EXPECT_EQ(page.substr(text, page.find("&nbsp;</p>", text) - text), summary);
  }
  // Guards the loop: without a lower bound, a page with no summaries would pass. The template has
  // six table sections.
  EXPECT_GE(summaries, 6);
  EXPECT_NE(page.find("summary='Output Recordset 2'"), std::string::npos);
}

// The page name is valid, so the empty name alone must stop the write, and it has to do so before
// the procedure is filed in the contents.
TEST_F(ProcedurePageTest, EmptyNameWritesNothing) {
  auto proc = NewProc("usp_x");
  fendrake::WriteProcHTML(*generator_, T(""), proc->HTMLFileName(), false, *proc);
  EXPECT_FALSE(std::filesystem::exists(out_ / platform::ToUtf8(proc->HTMLFileName())));
  EXPECT_FALSE(Filed("Stored procedures", *proc));
}

TEST_F(ProcedurePageTest, FailureNamesTheProcedureAndItsPage) {
  // The folder does not exist, so the page cannot be stored there.
  generator_->Settings().DestinationPath = platform::PathText(out_ / "missing" / "folder");
  auto proc = NewProc("usp_lost");
  try {
    Write(*proc);
    FAIL() << "no error";
  } catch (const platform::EngineError& error) {
    const std::string text = platform::ToUtf8(error.Description());
    // A reverse search limited to position 0 succeeds only when the text begins with the prefix.
    EXPECT_EQ(text.rfind("HTMLGenerator::WriteProcHTML::", 0), 0u) << text;
    EXPECT_NE(text.find(" :: Procedure [usp_lost] located in file [1_1.html]."), std::string::npos) << text;
  }
  EXPECT_TRUE(Filed("Stored procedures", *proc));  // entries made before the failure stay
}

// Writing the owner's page also writes the pages of its local tables. The table's page comes last,
// so the run's current object name is left at the table, worded with the name of its owner.
TEST_F(ProcedurePageTest, LocalTableIsNamedAfterItsProcedure) {
  generator_->Settings().IncludeSource = true;
  auto proc = NewProc("usp_load");
  proc->Source = T("CREATE PROCEDURE usp_load AS SELECT 1");
  auto work = proc->TableDetails()->Add(T("#work"), T(""), true, fendrake::kLocalityLocalTemporary);
  // Appends an underscore and the owner's index key to the table's own key, which ties the table
  // to this procedure.
  work->SetIndexKeySuffix(T("_") + proc->IndexKeyString());
  work->Source = T("CREATE TABLE #work (id int)");
  Write(*proc);
  EXPECT_EQ(Run().State.CurrentObjectName, T("#work used in procedure:  usp_load"));
  // The event carries the bare table name, without the "used in procedure" wording of the run
  // state.
  ASSERT_EQ(sink_->Count("WritingTable"), 1u);
  EXPECT_EQ(sink_->Named("WritingTable")[0].Args[0], T("#work"));
  EXPECT_TRUE(std::filesystem::exists(out_ / platform::ToUtf8(work->HTMLFileName())));
  // The owner is not encrypted: the local table keeps its source page.
  EXPECT_TRUE(std::filesystem::exists(out_ / platform::ToUtf8(work->HTMLFileName() + T("_src.html"))));
  // This table has a source of its own, so writing it also fills its source for the XML document.
  // A table that shares its owner's source leaves this empty, as the last test shows.
  EXPECT_FALSE(work->XMLSource.empty());
}

// Source output is switched on and the table has a source, so it is the owner's encryption alone
// that removes both. The source is cleared in the model itself, not merely left off the page.
TEST_F(ProcedurePageTest, LocalTablesOfAnEncryptedProcedureKeepNoSource) {
  generator_->Settings().IncludeSource = true;
  auto proc = NewProc("usp_secret");
  proc->Encrypted = true;
  auto work = proc->TableDetails()->Add(T("#hidden"), T(""), true, fendrake::kLocalityLocalTemporary);
  work->Source = T("CREATE TABLE #hidden (id int)");
  Write(*proc);
  EXPECT_TRUE(work->Source.empty());
  EXPECT_FALSE(std::filesystem::exists(out_ / platform::ToUtf8(work->HTMLFileName() + T("_src.html"))));
}

// A local table that shares its owner's source shows it without a copy of
// its own: its page offers the source page and that page is written, leading
// to the owner's source page at the table's line, unless the owner is
// encrypted, when the table lets go of the shared source. Either way its
// part of the XML document holds no source: the owner's holds it.
TEST_F(ProcedurePageTest, LocalTableSharingItsOwnersSource) {
  // One flag drives the setup and the other is the expected outcome: whether the table ends up
  // with a source page.
  struct Case {
    bool encrypted;
    bool sourcePage;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    generator_->Settings().IncludeSource = true;
    // The two rounds use the same generator and output folder, so the procedures need different
    // names to be separate entries in the model.
    auto proc = NewProc(c.encrypted ? "usp_secret" : "usp_shared");
    proc->Encrypted = c.encrypted;
    proc->Source = T("CREATE PROCEDURE usp_shared AS CREATE TABLE #work (id int) SELECT id FROM #work");
    auto work = proc->TableDetails()->Add(T("#work"), T(""), true, fendrake::kLocalityLocalTemporary);
    work->SetIndexKeySuffix(T("_") + proc->IndexKeyString());
    // The table's own Source stays empty; it holds the text through this pointer instead. That is
    // what makes it a sharing table, unlike the ones in the tests before.
    work->OwnerSource = std::make_shared<const platform::Text>(proc->Source);
    Write(*proc);
    const std::string srcPage = platform::ToUtf8(work->HTMLFileName() + T("_src.html"));
    const auto page = platform::ReadTextFile(out_ / platform::ToUtf8(work->HTMLFileName()));
    ASSERT_TRUE(page) << c.encrypted;
    // The page must mention the source page exactly when that page exists, otherwise it would
    // offer a dead link or hide a page that was written.
    EXPECT_EQ(page->find(platform::FromUtf8(srcPage)) != platform::Text::npos, c.sourcePage) << c.encrypted;
    EXPECT_EQ(std::filesystem::exists(out_ / srcPage), c.sourcePage) << c.encrypted;
    EXPECT_TRUE(work->Source.empty()) << c.encrypted;
    // For an encrypted owner the pointer itself is reset, so nothing that runs later can show the
    // text through the table.
    EXPECT_EQ(work->OwnerSource != nullptr, c.sourcePage) << c.encrypted;
    EXPECT_TRUE(work->XMLSource.empty()) << c.encrypted;
    if (c.sourcePage) {
      const std::string link = platform::ToUtf8(proc->HTMLFileName()) + "_src.html#L1";
      EXPECT_NE(platform::ToUtf8(platform::ReadTextFile(out_ / srcPage).value_or(T(""))).find(link), std::string::npos);
    }
  }
}

}  // namespace
