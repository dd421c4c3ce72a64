// The SQL Server catalogue's statements and row mapping, against canned
// rows: no server is reachable here.
#include "engine/run/online/SqlServerCatalogue.h"

#include <gtest/gtest.h>

namespace fendrake {
namespace {

using platform::QueryParameters;
using platform::QueryRow;
using platform::QueryRows;
using platform::T;
using platform::Text;

// Plays the server for a catalogue: it notes each statement with its parameters and hands out
// prepared rows. The runner it gives keeps a pointer to this object, so a Canned must outlive the
// catalogue and must not be moved.
struct Canned {
  std::vector<std::pair<Text, QueryParameters>> asked;
  std::vector<QueryRows> answers;  // one per statement, in order

  QueryRunner Runner() {
    return [this](platform::TextView sql, const QueryParameters& parameters) {
      asked.emplace_back(Text(sql), parameters);
      // A statement with no answer left gets no rows, so a test that only looks at statements need
      // not prepare any.
      if (answers.empty()) return QueryRows{};
      QueryRows rows = answers.front();
      // Answers are used up from the front, whatever the statement says, so a test must list them
      // in the order in which its calls reach the server.
      answers.erase(answers.begin());
      return rows;
    };
  }
};

bool Contains(const Text& text, const char* part) { return text.find(T(part)) != Text::npos; }

TEST(SqlServerCatalogueTest, NamesGoInAsParametersNeverIntoTheText) {
  Canned canned;
  // The name holds a quote and a closing bracket, the characters that would end a string literal
  // or a bracketed name.
  SqlServerCatalogue catalogue(canned.Runner(), U"pu'bs]");
  // Answers may be set after the runner is handed over, because the runner reads them at the time
  // of each call. The one row is what makes the database exist.
  canned.answers = {{{{"name", "pu'bs]"}}}};
  EXPECT_TRUE(catalogue.HasDatabase());
  ASSERT_EQ(canned.asked.size(), 2u);
  EXPECT_EQ(canned.asked[0].second, (QueryParameters{T("pu'bs]")}));
  // The use statement takes no parameter, so here the name does go into the text, in brackets and
  // with its closing bracket doubled: pu'bs] becomes [pu'bs]]].
  EXPECT_EQ(canned.asked[1].first, U"use [pu'bs]]]");

  CatalogueObject p;
  p.Owner = U"d'bo";
  p.Name = U"x'; drop table t --";
  for (bool mode2005 : {false, true}) {
    catalogue.SetMode2005(mode2005);
    // Clearing the notes makes index 0 the dependency statement and index 1 the module text
    // statement of the current mode; the checks below rely on this order of calls.
    canned.asked.clear();
    catalogue.Dependencies(p, mode2005);
    catalogue.ModuleText(p);
    catalogue.Parameters(p);
    catalogue.Checks(p);
    for (const auto& [sql, parameters] : canned.asked) {
      EXPECT_FALSE(Contains(sql, "drop table")) << platform::ToUtf8(sql);
      // An empty parameter list would mean that the statement does not say which object it asks
      // about.
      EXPECT_FALSE(parameters.empty());
    }
    // The name goes before the owner, in the order of the placeholders in the statement.
    EXPECT_EQ(canned.asked[0].second, (QueryParameters{p.Name, p.Owner}));
    EXPECT_TRUE(Contains(canned.asked[0].first, "as schmea_name"));
    // The two modes read different system tables, so a mode that is not passed on shows up here.
    EXPECT_TRUE(Contains(canned.asked[0].first, mode2005 ? "sys.schemas" : "dbo.sysusers"));
    EXPECT_TRUE(Contains(canned.asked[1].first, mode2005 ? "sys.sql_modules" : "dbo.syscomments"));
  }
}

TEST(SqlServerCatalogueTest, RowsMapToObjects) {
  Canned canned;
  SqlServerCatalogue catalogue(canned.Runner(), U"pubs");
  // One group of rows for each call below, in the same order: triggers, parameters, columns, types
  // and module text. Moving a call means moving its rows.
  canned.answers = {
      {{{"name", "t"}, {"owner", "dbo"}, {"encrypted", "1"}, {"parent_name", "T"}, {"parent_owner", "dbo"},
        {"is_after", "0"}, {"is_instead", "0"}, {"on_insert", "1"}, {"on_update", "0"}, {"on_delete", "1"}}},
      {{{"COLUMN_NAME", "@a"}, {"TYPE_NAME", "int"}, {"PRECISION", "10"}, {"COLUMN_TYPE", "1"}},
       {{"COLUMN_NAME", "@RETURN_VALUE"}, {"TYPE_NAME", "int"}, {"PRECISION", "10"}, {"COLUMN_TYPE", "5"}},
       {{"COLUMN_NAME", "@s"}, {"TYPE_NAME", "varchar"}, {"PRECISION", "50"}, {"COLUMN_TYPE", "2"}}},
      {{{"COLUMN_NAME", "id"}, {"TYPE_NAME", "int identity"}, {"PRECISION", "10"}, {"SCALE", "0"},
        {"NULLABLE", "0"}, {"COLUMN_DEF", nullptr}}},
      {{{"name", "ssn"}, {"owner", "dbo"}, {"base_type", "nvarchar"}, {"length", "22"}, {"nullable", "0"}}},
      {{{"text", "create proc p as "}}, {{"text", "select 1"}}},
  };
  const auto triggers = catalogue.Objects(CatalogueKind::Trigger);
  ASSERT_EQ(triggers.size(), 1u);
  EXPECT_TRUE(triggers[0].Encrypted);
  EXPECT_TRUE(triggers[0].OnInsert && triggers[0].OnDelete && !triggers[0].OnUpdate && !triggers[0].AfterTrigger);
  EXPECT_EQ(triggers[0].ParentName, U"T");

  const auto parameters = catalogue.Parameters({});
  // Three rows give two parameters: the row with COLUMN_TYPE 5 is the return value and is dropped.
  // Type 1 is an input, and type 2 sets Output.
  ASSERT_EQ(parameters.size(), 2u);
  EXPECT_FALSE(parameters[0].Output);
  EXPECT_EQ(parameters[1].Name, U"@s");
  EXPECT_EQ(parameters[1].Length, U"50");
  EXPECT_TRUE(parameters[1].Output);

  const auto columns = catalogue.Columns({});
  ASSERT_EQ(columns.size(), 1u);
  // The server reports "int identity" as one type name; the mapping splits it into the type and
  // the Identity flag.
  EXPECT_EQ(columns[0].Type, U"int");
  EXPECT_TRUE(columns[0].Identity);
  EXPECT_FALSE(columns[0].Nullable);

  const auto types = catalogue.Objects(CatalogueKind::Type);
  ASSERT_EQ(types.size(), 1u);
  // The length is in bytes and nvarchar takes two for each character, so 22 becomes nvarchar(11).
  EXPECT_EQ(types[0].BaseType, U"nvarchar(11)");
  EXPECT_FALSE(types[0].Nullable);

  // The 2000 catalogue keeps a long text in several rows.
  EXPECT_EQ(catalogue.ModuleText({}), U"create proc p as select 1");
}

TEST(SqlServerCatalogueTest, PropertyQueriesAreTheServersOwnTexts) {
  Canned canned;
  SqlServerCatalogue catalogue(canned.Runner(), U"db");
  catalogue.PropertyRows(PropertyQuery::Types);
  catalogue.PropertyRows(PropertyQuery::Indexes);
  ASSERT_EQ(canned.asked.size(), 2u);
  // The whole statement is compared, so even a change of spacing in it fails the test.
  EXPECT_EQ(canned.asked[0].first,
            U"select  st.name as type_name, ep.name as prop_name, ep.value from sys.extended_properties as ep join "
            U"sys.systypes st on (ep.major_id = st.usertype )  where ep.class = 6");
  EXPECT_EQ(canned.asked[1].first,
            U"select si.name as index_name, s.name as schema_name, so.name as obj_name, so.xtype, ep.name as "
            U"prop_name, ep.value from sys.extended_properties as ep join sys.sysobjects so on (ep.major_id = so.id ) "
            U"join sys.schemas s on ( so.uid = s.schema_id ) join sys.sysindexes si on (si.id = ep.major_id and "
            U"si.indid=ep.minor_id) where ep.class = 7 --and so.parent_obj = 0  ");
  canned.asked.clear();
  canned.answers = {{{{"ver", "Microsoft SQL Server  2000 - 8.00.2039 (Intel X86)"}}}};
  EXPECT_EQ(catalogue.Version(), U"Microsoft SQL Server  2000 - 8.00.2039 (Intel X86)");
  EXPECT_EQ(canned.asked[0].first, U"select ver=@@version");
}

TEST(SqlServerCatalogueTest, KeysAndIndexesGroupTheirColumns) {
  Canned canned;
  SqlServerCatalogue catalogue(canned.Runner(), U"db");
  // Keys uses both answers: the first gives the key's columns, the second the indexes, from which
  // it learns whether the key is clustered. The index row without a name is the table's statistics
  // row and must not disturb the match.
  canned.answers = {
      {{{"COLUMN_NAME", "a"}, {"PK_NAME", "PK_T"}}, {{"COLUMN_NAME", "b"}, {"PK_NAME", "PK_T"}}},
      {{{"INDEX_NAME", nullptr}, {"NON_UNIQUE", nullptr}, {"TYPE", "0"}, {"COLUMN_NAME", nullptr}},
       {{"INDEX_NAME", "PK_T"}, {"NON_UNIQUE", "0"}, {"TYPE", "1"}, {"COLUMN_NAME", "a"}},
       {{"INDEX_NAME", "PK_T"}, {"NON_UNIQUE", "0"}, {"TYPE", "1"}, {"COLUMN_NAME", "b"}}},
  };
  const auto keys = catalogue.Keys({});
  // Two rows with the same PK_NAME fold into one key, whose columns keep the order of the rows.
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].Columns, (std::vector<Text>{U"a", U"b"}));
  // Only the index rows can tell this: the index PK_T has TYPE 1, which stands for clustered.
  EXPECT_TRUE(keys[0].Clustered);
}

}  // namespace
}  // namespace fendrake
