/*
 * Checks how a procedure reads its own help tags out of comment text and stores them in its fields
 * and lists. Each test adds a procedure to a fresh ProcDetails, gives it the entries its
 * definition is meant to have, calls AddHelp once and looks at the result. The engine dialect
 * decides whether a tag may name its object, so the tests that depend on it hold a DialectScope.
 * Override decides whether parameters, return values and executed procedures known only from the
 * help are added.
 */
#include <gtest/gtest.h>

#include "engine/model/ObjectHelp.h"
#include "engine/model/ProcDetails.h"
#include "engine/support/EngineDialect.h"

namespace fendrake {
namespace {

using platform::T;

// Sets the engine dialect for one test and puts it back.
class DialectScope {
 public:
  // The old dialect is saved before the new one is set, and the destructor restores it even when a
  // test returns early.
  explicit DialectScope(int32_t dialect) : saved_(EngineDialect()) { SetEngineDialect(dialect); }
  ~DialectScope() { SetEngineDialect(saved_); }

 private:
  int32_t saved_;
};

// Sets the object type before adding, so that the new entry belongs to a list already marked as
// holding procedures.
ProcDetailPtr NewProc(ProcDetails& procs, const char* name) {
  procs.SetObjectType(kTypeProcedure);
  return procs.Add(T(name), T(""));
}

TEST(ProcDetailHelp, ExamplesFromUnnamedLinesJoinWithBlanks) {
  ProcDetails procs;
  auto p = NewProc(procs, "dbo.p");
  p->AddHelp(T("-- ##EX first \r\n-- ##EX second \r\n"));
  EXPECT_EQ(p->Example, T("first second"));
}

TEST(ProcDetailHelp, NamedExampleWinsOverUnnamed) {
  ProcDetails procs;
  auto p = NewProc(procs, "dbo.p");
  p->Example = T("old");
  // Once an entry names the procedure, the unnamed one is ignored altogether and not joined on.
  p->AddHelp(T("-- ##EX [dbo].[p] ^^ exec p \r\n-- ##EX other \r\n"));
  EXPECT_EQ(p->Example, T("old  exec p"));  // old, a blank, then the piece with its joiner
}

TEST(ProcDetailHelp, IconTakesOnlyNumbersFromOneTo42) {
  struct Case {
    const char* value;
    int32_t icon;
  } cases[] = {
      {"42", 42}, {"43", 0}, {"0", 0}, {"abc", 0}, {"7", 7}, {"2.5", 2},
      {"3.5", 4}, {"42.4", 42}, {"42.5", 42}, {"-1", 0}, {"1e1", 10}, {"4 2", 0},
      {"inf", 0}, {"99999999999999999999", 0}, {"", 0},
  };
  for (const auto& c : cases) {
    ProcDetails procs;
    auto p = NewProc(procs, "p");
    p->AddHelp(T("-- ##II p ^^ ") + T(c.value) + T(" \r\n"));
    EXPECT_EQ(p->IconIndex, c.icon) << c.value;
  }
  ProcDetails procs;
  auto q = NewProc(procs, "q");
  // The entry names p, so q must keep its 0.
  q->AddHelp(T("-- ##II p ^^ 5 \r\n"));
  EXPECT_EQ(q->IconIndex, 0);
}

TEST(ProcDetailHelp, ExclusionMatchesTheWholeName) {
  struct Case {
    const char* procName;
    const char* help;
    bool excluded;
  } cases[] = {
      {"dbo.Orders", "-- ##EXCL dbo.Orders \r\n", true},
      {"dbo.Orders", "-- ##excl [dbo].[Orders]\r\n", true},
      {"dbo.Orders", "/* ##EXCL dbo.Orders*/", true},
      {"dbo.Orders", "-- ##EXCL dbo.Orders", true},
      {"dbo.Orders", "-- ##EXCL dbo.Orders2 \r\n", false},
      {"dbo.Orders", "-- ##EXCL dbo.Orders_old \r\n", false},
      {"dbo.Orders", "-- ##EXCL dbo.Orders.x \r\n", false},
      {"dbo.Orders", "-- ##EXCL dbo.Ordersé \r\n", false},
      {"dbo.Orders", "-- ##EXCL Orders \r\n", false},
      {"a+b", "-- ##EXCL a+b \r\n", true},
      {"a+b", "-- ##EXCL aab \r\n", false},
  };
  for (const auto& c : cases) {
    ProcDetails procs;
    auto p = NewProc(procs, c.procName);
    p->AddHelp(T(c.help));
    EXPECT_EQ(p->Exclude, c.excluded) << c.help;
  }
}

TEST(ProcDetailHelp, SeeAlsoPiecesJoinWithSemicolons) {
  ProcDetails procs;
  auto p = NewProc(procs, "p");
  p->AddHelp(T("-- ##SA a \r\n-- ##SA b \r\n"));
  EXPECT_EQ(p->SeeAlso, T(";a;b"));
}

TEST(ProcDetailHelp, NamedDescriptionOutsideSqlAnywhereIsTakenWhole) {
  DialectScope dialect(kDialectSqlServer2000);
  ProcDetails procs;
  auto p = NewProc(procs, "other");
  p->AddHelp(T("-- ##BD p1 ^^ lists orders \r\n"));
  // Compares the first five characters, enough to show that the name and its separator were kept
  // as text.
  EXPECT_EQ(p->Description.get().substr(0, 5), T("p1 ^^"));
}

TEST(ProcDetailHelp, SqlAnywhereNamedDescriptionDescribesOnlyItsObject) {
  DialectScope dialect(kDialectSqlAnywhere);
  struct Case {
    const char* name;
    const char* help;
    const char* description;
  } cases[] = {
      {"p1", "-- ##BD p1 ^^ lists orders \r\n-- ##BD [p2] ^^ lists lines \r\n", "lists orders"},
      {"p2", "-- ##BD p1 ^^ lists orders \r\n-- ##BD [p2] ^^ lists lines \r\n", "lists lines"},
      {"p3", "-- ##BD p1 ^^ lists orders \r\n-- ##BD [p2] ^^ lists lines \r\n", ""},
      {"p3", "-- ##BD p1 ^^ lists orders \r\n-- ##BD for all \r\n", "for all"},
      {"p3", "/* ##BD_BEGIN p1 ^^ \r\n lists orders \r\n##BD_END */", ""},
      {"p1", "/* ##BD_BEGIN p1 ^^ \r\n lists orders \r\n##BD_END */", "lists orders"},
      {"p3", "/* ##BD_BEGIN \r\n for all \r\n##BD_END */", "for all"},
  };
  for (const auto& c : cases) {
    ProcDetails procs;
    auto p = NewProc(procs, c.name);
    p->AddHelp(T(c.help));
    EXPECT_EQ(p->Description, T(c.description)) << c.name << " " << c.help;
  }
}

TEST(ProcDetailHelp, ParameterDescriptions) {
  for (bool override : {false, true}) {
    ProcDetails procs;
    auto p = NewProc(procs, "p");
    p->Override = override;
    p->ParameterDetails()->Add(T("a"), T(""))->Name = T("a");
    // The @ is dropped before the look-up, so @a describes the parameter a. With Override the
    // unknown one is added under zz.
    p->AddHelp(T("-- ##PD @a ^^ the a \r\n-- ##PD @zz ^^ unknown \r\n"));
    EXPECT_EQ(p->ParameterDetails()->Item(T("a"))->Description, T("the a"));
    EXPECT_EQ(p->ParameterDetails()->Exists(T("zz")), override);
  }
}

TEST(ProcDetailHelp, SqlAnywhereParameterFormsThatNameTheProcedure) {
  DialectScope dialect(kDialectSqlAnywhere);
  ProcDetails procs;
  auto p = NewProc(procs, "p1");
  p->ParameterDetails()->Add(T("a"), T(""));
  p->ParameterDetails()->Add(T("b"), T(""));
  // Here the first part names the procedure and the second the parameter; the same holds for the
  // block form.
  p->AddHelp(T("-- ##PD p1 ^^ @a ^^ the a \r\n/* ##PD_BEGIN p1 ^^ @b ^^ \r\n the b \r\n##PD_END */"));
  EXPECT_EQ(p->ParameterDetails()->Item(T("a"))->Description, T("the a"));
  // Searches for the text instead of comparing all of it, because the block has line breaks around
  // it.
  EXPECT_EQ(p->ParameterDetails()->Item(T("b"))->Description.get().find(T("the b")) != Text::npos, true);
}

TEST(ProcDetailHelp, ReturnValuesAreAddedOnlyWithOverride) {
  for (bool override : {false, true}) {
    ProcDetails procs;
    auto p = NewProc(procs, "p");
    p->Override = override;
    // Return values keep the @ in their key, unlike parameters. The help text is joined to the
    // existing one with a blank, giving found status.
    p->ReturnValues()->Add(T("@rc"), T("found"));
    p->AddHelp(T("-- ##RD @rc ^^ status \r\n-- ##RD 0 ^^ ok \r\n"));
    EXPECT_EQ(p->ReturnValues()->Item(T("@rc"))->Value, T("found status"));
    EXPECT_EQ(p->ReturnValues()->Exists(T("0")), override);
  }
}

TEST(ProcDetailHelp, ExecutedProcedures) {
  for (bool override : {false, true}) {
    ProcDetails procs;
    auto p = NewProc(procs, "p");
    p->Override = override;
    p->Execs()->Add(T("dbo.found"), T("called"));
    // With no ^^ the first word is the procedure and the rest is the note, so dbo.unseen gets does
    // work. The last line has a name but no note.
    p->AddHelp(T("-- ##EP [dbo].[found] ^^ to log \r\n-- ##EP dbo.unseen does work \r\n-- ##EP lonely\r\n"));
    EXPECT_EQ(p->Execs()->Item(T("dbo.found"))->Value, T("called to log"));
    EXPECT_EQ(p->Execs()->Exists(T("dbo.unseen")), override);
    if (override) {
      EXPECT_EQ(p->Execs()->Item(T("dbo.unseen"))->Value, T("does work"));
    }
    // A line that cannot be split properly must not leave an entry with an empty name behind.
    EXPECT_FALSE(p->Execs()->Exists(T("")));
  }
}

TEST(ProcDetailHelp, ResultSetTagsReachTheProceduresSets) {
  ProcDetails procs;
  auto p = NewProc(procs, "p");
  auto sets = p->ResultSets();
  sets->Add(T("1"), T(""))->Columns()->Add(T("id"), T(""));
  p->AddHelp(T("-- ##RS id ^^ the key \r\n-- ##RSD rows of orders \r\n"));
  // Help has to change the sets in place: the pointer taken before the call must still be the
  // procedure's list, or the checks below would read stale sets.
  EXPECT_EQ(p->ResultSets(), sets);
  EXPECT_EQ(sets->Item(T("1"))->Columns()->Item(T("id"))->Value, T("the key"));
  EXPECT_EQ(sets->Item(T("1"))->Description, T("rows of orders"));
}

TEST(ProcDetailHelp, HostileTextEnds) {
  ProcDetails procs;
  auto p = NewProc(procs, "p");
  // Very long runs must be read in reasonable time and without exhausting the stack. The parameter
  // block is never closed, so the search for its end runs to the end of the text.
  Text help = T("-- ##BD ") + Text(200000, U'x') + T(" \r\n-- ##PD_BEGIN ") + Text(100000, U'y');
  // These tags are all cut short or malformed: a set number far beyond 32 bits, an icon with no
  // value and an exclusion with no name. None of them may set a field.
  help += T(" ##EP \r\n##RS_BEGIN99999999999999 a b ##II p ^^ ##EXCL");
  p->AddHelp(help);
  // The description is exactly the run of x, with the blank and the line end trimmed and nothing
  // taken from the later tags.
  EXPECT_EQ(p->Description.size(), 200000u);
  EXPECT_EQ(p->IconIndex, 0);
  EXPECT_FALSE(p->Exclude);
}

}  // namespace
}  // namespace fendrake
