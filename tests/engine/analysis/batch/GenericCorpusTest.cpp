// The corpus through the batch classifier with generic batches and system
// messages read: what the sample databases' scripts leave in the model
// (skipped without the corpus).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/model/XMLHelperContext.h"
#include "engine/model/modXMLHelper.h"
#include "tests/engine/CorpusFiles.h"
#include "tests/engine/analysis/AnalysisFixture.h"

namespace fendrake {
namespace {

namespace fs = std::filesystem;
using platform::T;

// Reads whole sample scripts, so that batches are split and classified in the number and mix real
// scripts have. Tests switch on further settings before calling Process.
class GenericCorpusTest : public testing::AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    Settings().ParseProcs = true;
    Settings().ParseGeneric = true;
  }
  // The file's batches in its dialect; false when the corpus is missing.
  bool Process(const char* relative) {
    // The path is relative to the corpus folder, and its place there also decides the dialect.
    const fs::path file = testing::CorpusFolder() / relative;
    if (!fs::is_regular_file(file)) return false;
    // Set before the file is read, as splitting and classifying both follow it.
    SetEngineDialect(testing::CorpusDialectOf(file));
    ProcessSqlFile(file);
    return true;
  }
  ProcDetails& Generics() { return *Run().Model.Current.DocumentedGenerics; }
  // The generic batch whose source holds the text.
  ProcDetailPtr GenericHolding(TextView text) {
    // Searches the stored source and returns the first match, so a test must turn on IncludeSource
    // before Process.
    for (const ProcDetailPtr& batch : Generics()) {
      if (batch->Source.text().find(text) != Text::npos) return batch;
    }
    // No match gives null, which the tests use as proof that a kind of batch was not filed.
    return nullptr;
  }
};

TEST_F(GenericCorpusTest, PubsTypeScriptIsNoGenericBatchItsAuthorsInsertIs) {
  Settings().IncludeSource = true;
  const char* file = "tsql2000/pubs/instpubs.sql";
  // A missing file skips the test rather than failing it.
  if (!Process(file)) GTEST_SKIP() << testing::NoCorpusFile(file);
  EXPECT_FALSE(GenericHolding(U"execute sp_addtype"));
  const ProcDetailPtr authors = GenericHolding(U"insert authors");
  ASSERT_TRUE(authors);
  EXPECT_TRUE(authors->ChangesData);
  EXPECT_TRUE(authors->DataModifications()->Exists(T("authors")));
}

TEST_F(GenericCorpusTest, AdventureWorksDescriptionBatchesAreNoGenericBatches) {
  Settings().IncludeSource = true;
  const char* file = "tsql2005/adventureworks/instawdb.sql";
  if (!Process(file)) GTEST_SKIP() << testing::NoCorpusFile(file);
  EXPECT_FALSE(GenericHolding(U"sp_addextendedproperty"));
  // Shows that generic batches were found at all; with none, the check above would hold for
  // nothing.
  EXPECT_GT(Generics().Count(), 0);
}

// Exceptions created by the script are filed by name as system messages of the run, not under a
// batch.
TEST_F(GenericCorpusTest, FirebirdEmployeeExceptionsAreCatalogueMessages) {
  Settings().ParseRaiseErrors = true;
  const char* file = "firebird/employee/employee.sql";
  if (!Process(file)) GTEST_SKIP() << testing::NoCorpusFile(file);
  const ErrorDetails& messages = *Run().Model.SystemMessages;
  ASSERT_EQ(messages.Count(), 5);
  for (const char* name : {"unknown_emp_id", "reassign_sales", "order_already_shipped", "customer_on_hold",
                           "customer_check"}) {
    EXPECT_TRUE(messages.Exists(T(name))) << name;
  }
  EXPECT_EQ(messages.Find(T("customer_check"))->Text, T("Overdue balance -- can not ship."));
  EXPECT_EQ(messages.Find(T("order_already_shipped"))->Text, T("Order status is \"shipped.\""));
  EXPECT_EQ(messages.Find(T("reassign_sales"))->Text,
            T("Reassign the sales records before deleting this employee."));
  // The XML helpers share a context, so it is cleared before this document is made and again at
  // the end, leaving nothing for later tests.
  ResetXMLContext();
  platform::XmlDocument document = GetDocument(false);
  const XmlNode root = document.appendChild(document.createElement(T("Messages")));
  messages.AsXML(root);
  const std::string xml = platform::ToUtf8(root.xml());
  // Matches both elements in one piece, which also fixes their order: the text first, then the
  // name.
  EXPECT_NE(xml.find("<Text>Overdue balance -- can not ship.</Text><Error>customer_check</Error>"), std::string::npos)
      << xml;
  // Double quotes need no escaping in element text and are expected as they are.
  EXPECT_NE(xml.find("<Text>Order status is \"shipped.\"</Text>"), std::string::npos) << xml;
  ResetXMLContext();
}

}  // namespace
}  // namespace fendrake
