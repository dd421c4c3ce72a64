#include "engine/run/config/InstallationLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/support/ColorTables.h"
#include "engine/support/EngineDialect.h"
#include "tests/engine/run/GeneratorFixture.h"

using namespace fendrake;
using platform::T;
namespace fs = std::filesystem;

namespace {

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

bool Holds(ColorTableKind which, const char* key) { return ColorTable(which).Exists(T(key)); }

class InstallationLoaderTest : public GeneratorTest {
 protected:
  void SetUp() override {
    GeneratorTest::SetUp();
    root_ = UseInstallationCopy();
  }
  void Write(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(platform::WriteFileBytes(root_ / name, bytes));
  }
  fs::path root_;
};

TEST_F(InstallationLoaderTest, FirstInitOKReadsTheInstallation) {
  auto generator = NewGenerator();
  EXPECT_TRUE(generator->InitOK());
  EXPECT_EQ(generator->SystemRoot(), platform::PathText(root_) + U"/");
  const TemplateSet& templates = generator->Context().Templates;
  EXPECT_NE(templates.Procedure.find(U"##TemplateParameters"), Text::npos);
  EXPECT_NE(templates.HelpProject.find(U"##TemplateProject"), Text::npos);
  EXPECT_NE(templates.Frameset.find(U"<frameset"), Text::npos);
  EXPECT_EQ(templates.View.find(U"##CompiledOn"), Text::npos);
  EXPECT_NE(templates.View.find(U"Document was prepared on: "), Text::npos);
  EXPECT_TRUE(Holds(ColorTableKind::Keywords, "SELECT"));
  EXPECT_TRUE(Holds(ColorTableKind::Procedures, "sp_addextendedproperty"));
  EXPECT_TRUE(Holds(ColorTableKind::GlobalVariables, "@@ROWCOUNT"));
  EXPECT_TRUE(Holds(ColorTableKind::SystemObjects, "sysobjects"));
  EXPECT_EQ(sink_->Events().size(), 0u);
}

TEST_F(InstallationLoaderTest, TemplatesDecodeFromBase16AndGetTheCompiledOnLine) {
  Write("template_sp.nhtml", "3C703E");
  Write("template_fn.nhtml", Hex("a ##CompiledOn b ##CompiledOn c ##compiledon"));
  Write("template.nhhp", Hex("x ##CompiledOn"));
  Write("template_rl.nhtml", Hex("caf\xC3\xA9 \xE2\x82\xAC"));  // UTF-8 bytes
  Write("template_msg.nhtml", Hex("caf\xE9"));                 // Windows-1252 bytes
  Write("template_udt.nhtml", "3c703e");
  auto generator = NewGenerator();
  ASSERT_TRUE(generator->InitOK());
  const TemplateSet& templates = generator->Context().Templates;
  EXPECT_EQ(templates.Procedure, T("<p>"));
  EXPECT_EQ(templates.UDT, T("<p>"));
  const Text compiledOn = CompiledOnText(T("Document was prepared on:"));
  EXPECT_EQ(templates.Function,
            T("a ") + compiledOn + T(" b ") + compiledOn + T(" c ##compiledon"));
  EXPECT_EQ(templates.HelpProject, T("x ##CompiledOn"));
  EXPECT_EQ(templates.Role, T("caf\xC3\xA9 \xE2\x82\xAC"));
  EXPECT_EQ(templates.Message, T("caf\xC3\xA9"));
}

TEST_F(InstallationLoaderTest, EmptyCompiledOnCaptionRemovesTheMarker) {
  EXPECT_EQ(CompiledOnText(T("")), T(""));
  const Text line = CompiledOnText(T("On:"));
  EXPECT_EQ(line.rfind(U"On: ", 0), 0u);
  EXPECT_GT(line.size(), 12u);
}

TEST_F(InstallationLoaderTest, NotHexadecimalTextDecodesWithoutError) {
  Write("template_tbl.nhtml", "zz3C\n");
  auto generator = NewGenerator();
  EXPECT_TRUE(generator->InitOK());
}

TEST_F(InstallationLoaderTest, MissingTemplateFailsInitOKWithOneMessage) {
  fs::remove(root_ / "template_vw.nhtml");
  auto generator = NewGenerator();
  EXPECT_FALSE(generator->InitOK());
  const auto boxes = sink_->Named("MessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Args[0], T("Missing configuration file template_vw.nhtml.  Please contact "
                                "Veltrane Support for assistance."));
  EXPECT_EQ(boxes[0].Args[1], T("16"));
  EXPECT_EQ(boxes[0].Args[2], T("Missing Configuration file."));
  // The files after it are still read.
  EXPECT_FALSE(generator->Context().Templates.Report.empty());
  EXPECT_FALSE(generator->InitOK()) << "InitOK False is final";
}

TEST_F(InstallationLoaderTest, MissingTemplateInSilentModeRaisesNothing) {
  fs::remove(root_ / "template_vw.nhtml");
  auto generator = NewGenerator();
  generator->Settings().SilentMode = true;
  EXPECT_FALSE(generator->InitOK());
  EXPECT_EQ(sink_->Count("MessageBox"), 0u);
  EXPECT_NE(LogText().find("template_vw.nhtml"), std::string::npos);
}

TEST_F(InstallationLoaderTest, MissingTemplateWithoutASinkStillFails) {
  fs::remove(root_ / "Brevam.htm");
  HTMLGenerator generator;
  EXPECT_FALSE(generator.InitOK());
}

TEST_F(InstallationLoaderTest, MissingBaseColourTableIsReportedButKeepsInitOK) {
  fs::remove(root_ / "ColorSystem.txt");
  auto generator = NewGenerator();
  EXPECT_TRUE(generator->InitOK());
  const auto boxes = sink_->Named("MessageBox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Args,
            (std::vector<Text>{T("Missing configuration file ColorSystem.txt.  Please contact "
                                 "Veltrane Support for assistance."),
                               T("16"), T("Missing Configuration file.")}));

  sink_->Clear();
  auto silent = NewGenerator();
  silent->Settings().SilentMode = true;
  EXPECT_TRUE(silent->InitOK());
  EXPECT_EQ(sink_->Count("MessageBox"), 0u);
}

TEST_F(InstallationLoaderTest, MissingDialectColourTableIsSilent) {
  fs::remove(root_ / "Templates/Color/SQL2005/ColorSetTable.txt");
  auto generator = NewGenerator();
  ASSERT_TRUE(generator->InitOK());
  generator->SetDialect(kDialectSqlServer2005);
  EXPECT_EQ(sink_->Count("MessageBox"), 0u);
  EXPECT_TRUE(Holds(ColorTableKind::Keywords, "TRY"));
}

TEST_F(InstallationLoaderTest, DialectFourAppendsTheSql2005Tables) {
  auto generator = NewGenerator();
  ASSERT_TRUE(generator->InitOK());
  const int32_t baseKeywords = ColorTable(ColorTableKind::Keywords).Count();
  EXPECT_FALSE(Holds(ColorTableKind::Keywords, "TRY"));

  generator->SetDialect(kDialectSqlServer2000);
  EXPECT_EQ(ColorTable(ColorTableKind::Keywords).Count(), baseKeywords);

  generator->SetDialect(kDialectSqlServer2005);
  EXPECT_EQ(EngineDialect(), kDialectSqlServer2005);
  EXPECT_NE(LogText().find("SQL Dialect set to 4"), std::string::npos);
  EXPECT_TRUE(Holds(ColorTableKind::Keywords, "SELECT"));
  EXPECT_TRUE(Holds(ColorTableKind::Keywords, "TRY"));
  EXPECT_TRUE(Holds(ColorTableKind::Procedures, "sp_send_dbmail"));
  EXPECT_TRUE(Holds(ColorTableKind::SetOptions, "SHOWPLAN_XML"));
  EXPECT_TRUE(Holds(ColorTableKind::SystemObjects, "sysobjects"));
  EXPECT_TRUE(Holds(ColorTableKind::SystemObjects, "sys.objects"));
  EXPECT_GT(ColorTable(ColorTableKind::Keywords).Count(), baseKeywords);
}

TEST_F(InstallationLoaderTest, DialectKeywordsSurviveTheTemplateReload) {
  auto generator = NewGenerator();
  ASSERT_TRUE(generator->InitOK());
  generator->SetDialect(kDialectFirebird);
  ASSERT_TRUE(Holds(ColorTableKind::Keywords, "SUSPEND"));
  LoadTemplates(generator->Context());
  EXPECT_TRUE(Holds(ColorTableKind::Keywords, "SUSPEND"));
  EXPECT_TRUE(Holds(ColorTableKind::SystemObjects, "RDB$RELATIONS"));
}

TEST_F(InstallationLoaderTest, EveryDialectFolderIsFound) {
  auto generator = NewGenerator();
  ASSERT_TRUE(generator->InitOK());
  const struct {
    int32_t dialect;
    const char* keyword;
  } cases[] = {{kDialectFirebird, "GEN_ID"}, {kDialectSqlAnywhere, "ELSEIF"},
               {kDialectSqlServer2005, "PIVOT"}};
  for (const auto& c : cases) {
    generator->SetDialect(c.dialect);
    EXPECT_TRUE(Holds(ColorTableKind::Keywords, c.keyword))
        << c.dialect;
  }
  EXPECT_EQ(ColourFolderOf(5), T(""));
}

TEST_F(InstallationLoaderTest, FolderNamesMatchWithoutRegardToCase) {
  fs::rename(root_ / "Templates/Color/FireBird", root_ / "Templates/Color/firebird");
  auto generator = NewGenerator();
  ASSERT_TRUE(generator->InitOK());
  generator->SetDialect(kDialectFirebird);
  EXPECT_TRUE(Holds(ColorTableKind::Keywords, "SUSPEND"));
}

}  // namespace
