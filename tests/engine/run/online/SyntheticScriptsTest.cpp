/*
 * Checks the T-SQL that is made up for encrypted objects, and the calls that recreate extended
 * properties. Each test fills a FakeCatalogue with parameters, columns, dependencies or property
 * rows, passes it to a script function and compares the text character by character, spaces and
 * line ends included. The header comes from the object's own metadata, while its dependencies
 * become statements that merely mention the other objects. Names and texts with quotes or brackets
 * run through the cases, since each must stay inside its own quoting.
 */
#include "engine/run/online/SyntheticScripts.h"

#include <gtest/gtest.h>

#include "../GeneratorFixture.h"
#include "FakeCatalogue.h"
#include "engine/run/online/SqlNames.h"

namespace fendrake {
namespace {

using platform::T;
using testing::FakeCatalogue;

class SyntheticScriptsTest : public GeneratorTest {
 protected:
  FakeCatalogue db_;
};

TEST(SqlNamesTest, NamesAndTextsCannotEndTheirQuoting) {
  EXPECT_EQ(NString(U"O'Neil"), U"N'O''Neil'");
  EXPECT_EQ(Qualified(U"dbo", U"a]b"), U"[dbo].[a]]b]");
  // Each closing bracket is doubled before the outer pair is added, so two become four, and a
  // fifth closes the name.
  EXPECT_EQ(Bracketed(U"]]"), U"[]]]]]");
}

TEST_F(SyntheticScriptsTest, ProcedureHeaders) {
  auto& plain = db_.Add(CatalogueKind::Procedure, "dbo", "p", {}, true);
  // With no dependencies nothing follows "as", and with no parameters the parentheses stay empty.
  EXPECT_EQ(EncryptedProcedureScript(db_, plain.Object, false), U"create proc [dbo].[p] () with encryption as  \r\ngo\r\n");
  FakeCatalogue other;
  auto& p = other.Add(CatalogueKind::Procedure, "dbo", "p", {}, true);
  p.Parameters = {{U"@s", U"VarChar", U"50", true}};
  // The length goes in parentheses after the type, and the type keeps the letter case it was
  // given.
  EXPECT_EQ(EncryptedProcedureScript(other, p.Object, false),
            U"create proc [dbo].[p]  (@s VarChar(50) output ) with encryption as  \r\ngo\r\n");
  auto& odd = other.Add(CatalogueKind::Procedure, "dbo", "a]b", {}, true);
  // The first 25 characters end just after the bracketed name, so the rest of the header is left
  // out of this check.
  EXPECT_EQ(EncryptedProcedureScript(other, odd.Object, false).substr(0, 25), U"create proc [dbo].[a]]b] ");
  EXPECT_NE(LogText().find("Procedure [dbo].[p]  is encrypted.  Limited data will be output."), std::string::npos);
}

TEST_F(SyntheticScriptsTest, DependencyLinesByType) {
  auto& p = db_.Add(CatalogueKind::Procedure, "dbo", "p", {}, true);
  // "P " with its padding and the lower-case "u" must both be recognised. The trigger has no
  // statement form and is skipped, so seven dependencies give six lines.
  p.Dependencies = {{U"P ", U"x", U"dbo"}, {U"u", U"T", U"dbo"}, {U"V", U"w", U"s"}, {U"FN", U"g", U"dbo"},
                    {U"TF", U"h", U"dbo"}, {U"TR", U"ignored", U"dbo"}, {U"P", U"o'k]", U"d]o"}};
  // The form follows the type: a procedure is executed, a table or view is selected from, a scalar
  // function is assigned, and a table function is selected from with parentheses. Line ends stand
  // between the lines, with none after the last.
  EXPECT_EQ(GetDependencyScript(db_, p.Object, false),
            U"exec [dbo].[x]\r\nselect @v='a' from [dbo].[T]\r\nselect @v='a' from [s].[w]\r\n"
            U"select @v=[dbo].[g]()\r\nselect @v='a' from [dbo].[h]()\r\nexec [d]]o].[o'k]]]");
  // When the catalogue fails on the object, the result is an empty text and no exception, so the
  // caller can still write the header.
  db_.Failing.insert(U"p");
  EXPECT_EQ(GetDependencyScript(db_, p.Object, false), U"");
}

TEST_F(SyntheticScriptsTest, TriggerViewAndFunctions) {
  auto& t = db_.Add(CatalogueKind::Trigger, "dbo", "t", {}, true);
  t.Object.ParentOwner = U"dbo";
  t.Object.ParentName = U"T";
  t.Object.OnInsert = t.Object.OnDelete = true;
  // The events are joined by commas, and "for" is used because AfterTrigger is not set.
  EXPECT_EQ(GetEncryptedTriggerScript(db_, t.Object, false),
            U" create trigger [dbo].[t] on [dbo].[T] with encryption  for insert, delete as set nocount on ");
  EXPECT_NE(LogText().find("Trigger [dbo].[t] on dbo.T is encrypted.  Limited data will be output."), std::string::npos);

  auto& v = db_.Add(CatalogueKind::View, "dbo", "v", {}, true);
  // A view without known columns gets no column list at all, not an empty pair of parentheses.
  EXPECT_EQ(EncryptedViewScript(db_, v.Object, false), U"create view [dbo].[v]  with encryption as \r\ngo\r\n");
  v.Columns = {testing::PlainColumn(U"a"), testing::PlainColumn(U"b]")};
  EXPECT_EQ(EncryptedViewScript(db_, v.Object, false),
            U"create view [dbo].[v]  ( [a], [b]]]) with encryption as \r\ngo\r\n");

  auto& inl = db_.Add(CatalogueKind::Function, "dbo", "f", {}, true);
  inl.Object.Function = FunctionKind::Inline;
  // The parameter without a name stands for the returned table, so it must not appear in the
  // header.
  inl.Parameters = {{U"@x", U"int", U"", false}, {U"", U"table", U"", true}};
  inl.Outputs = {testing::PlainOutput(U"a", U"int"), testing::PlainOutput(U"b", U"int")};
  // An inline function has no body to fill, so each output column is set to a placeholder numbered
  // from 1.
  EXPECT_EQ(EncryptedFunctionScript(db_, inl.Object, false),
            U"create function [dbo].[f]  (@x int ) returns TABLE with encryption return ( select [a]=@p1, [b]=@p2 ) \r\n");

  auto& scalar = db_.Add(CatalogueKind::Function, "dbo", "g", {}, true);
  // For a scalar function the single output without a name gives the return type.
  scalar.Outputs = {testing::PlainOutput(U"", U"money")};
  scalar.Dependencies = {{U"U", U"T", U"dbo"}};
  // The dependency statement goes between begin and end.
  EXPECT_EQ(EncryptedFunctionScript(db_, scalar.Object, false),
            U"create function [dbo].[g] () returns money with encryption begin select @v='a' from [dbo].[T] end ");

  auto& multi = db_.Add(CatalogueKind::Function, "dbo", "m", {}, true);
  multi.Object.Function = FunctionKind::MultiStatement;
  CatalogueColumn id = testing::PlainColumn(U"id", U"int");
  id.Nullable = false;
  CatalogueColumn name = testing::PlainColumn(U"na]me", U"nvarchar");
  name.Precision = U"20";
  multi.Columns = {id, name};
  // The key covers one column, so its constraint is written within that column's definition.
  multi.Keys = {{U"PK_m", true, false, true, {U"id"}}};
  // "not null" is written for id only; a nullable column gets no mark, and its Precision of 20
  // becomes the length.
  EXPECT_EQ(EncryptedFunctionScript(db_, multi.Object, false),
            U"create function [dbo].[m] () returns @retVal TABLE ( [id] int not null  constraint [PK_m] primary key , "
            U"[na]]me] nvarchar(20) ) with encryption begin  return end ");
}

TEST_F(SyntheticScriptsTest, PropertiesQuoteEveryText2000) {
  auto& p = db_.Add(CatalogueKind::Procedure, "dbo", "p", {}, true);
  // The first property has no level of its own and belongs to the procedure; the second names a
  // parameter, which adds a third pair of level arguments.
  p.Properties = {{U"MS_Description", U"O'Neil's list", U"", U""},
                  {U"MS_Description", U"the id", U"PARAMETER", U"@i'd"}};
  EXPECT_EQ(GetExtendedPropertyScript(db_, p.Object, U"PROCEDURE", nullptr),
            U"exec sp_addextendedproperty N'MS_Description', N'O''Neil''s list',  'USER', N'dbo', 'PROCEDURE', "
            U"N'p'\r\n"
            U"exec sp_addextendedproperty N'MS_Description', N'the id',  'USER', N'dbo', 'PROCEDURE', N'p', "
            U"'PARAMETER', N'@i''d'\r\n");
  auto& none = db_.Add(CatalogueKind::View, "dbo", "v");
  EXPECT_EQ(GetExtendedPropertyScript(db_, none.Object, U"VIEW", nullptr), U"");
}

TEST_F(SyntheticScriptsTest, PropertiesFile2005) {
  EXPECT_EQ(ExtendedPropertiesScript(db_), U"");
  db_.PropertyTable[PropertyQuery::Types] = {{{"type_name", "ssn"}, {"prop_name", "MS_Description"}, {"value", "it's"}}};
  // The padded "U " counts as a table. "SQ" is a type with no matching level, so its row is left
  // out and logged, and four rows in all give three calls.
  db_.PropertyTable[PropertyQuery::Columns] = {{{"col_name", "c"}, {"schema_name", "dbo"}, {"obj_name", "T"},
                                                 {"xtype", "U "}, {"prop_name", "d"}, {"value", "v"}},
                                                {{"col_name", "c"}, {"schema_name", "dbo"}, {"obj_name", "Q"},
                                                 {"xtype", "SQ"}, {"prop_name", "d"}, {"value", "v"}}};
  db_.PropertyTable[PropertyQuery::DependentObjects] = {
      {{"dep_schema", "dbo"}, {"dep_name", "tr"}, {"dep_type", "TR"}, {"base_schema", "dbo"}, {"base_name", "T"},
       {"base_type", "U"}, {"prop_name", "p"}, {"value", "x"}}};
  // Types come first, then dependent objects, then columns, which is not the order in which the
  // tables are filled above. This mode names the owner level SCHEMA where the 2000 form says USER,
  // and the last go has no line end.
  EXPECT_EQ(ExtendedPropertiesScript(db_),
            U"exec sp_addextendedproperty N'MS_Description', N'it''s',  'TYPE', N'ssn'\r\ngo\r\n"
            U"exec sp_addextendedproperty N'p', N'x',  'SCHEMA', N'dbo', 'TABLE', N'T', N'TRIGGER', N'tr'\r\ngo\r\n"
            U"exec sp_addextendedproperty N'd', N'v',  'SCHEMA', N'dbo', 'TABLE', N'T', N'COLUMN', N'c'\r\ngo");
  EXPECT_NE(LogText().find("unknown object type [SQ]"), std::string::npos);
}

}  // namespace
}  // namespace fendrake
