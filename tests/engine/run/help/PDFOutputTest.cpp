// The last output steps: the PDF through the writer program, the clean-up
// of intermediate files and the display of the results. A stand-in writer
// shows what the engine hands over, the built writer with a stand-in
// renderer what an ended one leaves; the real renderer runs in the
// console's end-to-end tests.
#include "engine/run/help/PDFOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/run/ProjectRun.h"
#include "engine/run/ProjectRunSteps.h"
#include "engine/run/help/OutputCleanup.h"
#include "engine/run/help/OutputDisplay.h"
#include "engine/run/help/XMLOutput.h"
#include "platform/Launcher.h"
#include "platform/XmlDocument.h"
#include "tests/FileSizeLimit.h"
#include "tests/FolderNames.h"
#include "tests/engine/run/HelpOutputFixture.h"
#include "tests/engine/run/RunObjects.h"

namespace fendrake {
namespace {

using platform::T;
namespace fs = std::filesystem;

class RecordingLauncher : public platform::Launcher {
 public:
  bool Open(const std::string& file) override {
    opened.push_back(file);
    return true;
  }
  std::vector<std::string> opened;
};

class PDFOutputTest : public HelpOutputTest {
 protected:
  void SetUp() override {
    HelpOutputTest::SetUp();
    SetLogMask(1024);  // the writer's messages are logged at this level
    auto& settings = generator_->Settings();
    settings.CHMOutput = false;
    settings.PDFOutput = true;
    settings.PageSize = T("Letter");
    SetDisplayLauncher(launcher_);
  }
  void TearDown() override {
    if (!path_.empty()) ::setenv("PATH", path_.c_str(), 1);
    SetDisplayLauncher(std::make_shared<platform::DesktopLauncher>());
    SetLogMask(0);
    HelpOutputTest::TearDown();
  }

  // A writer that runs the given shell text in place of the installed one.
  void UseStandInWriter(const std::string& body) {
    const fs::path writer = install_.Path() / "quarlen";
    std::ofstream(writer) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(writer, fs::perms::owner_all);
  }
  // A help compiler that fails.
  void UseFailingHelpCompiler() {
    const fs::path compiler = tools_.Path() / "chmcmd";
    std::ofstream(compiler) << "#!/bin/sh\necho 'cannot compile'\nexit 1\n";
    fs::permissions(compiler, fs::perms::owner_all);
    Run().Engine->HelpCompilerFolder = platform::PathText(tools_.Path());
  }

  // The built writer program with a stand-in for weasyprint's Python: the
  // renderer becomes a shell script whose "$4" is the file to render into.
  void UseBuiltWriterWithStandInRenderer(const std::string& body) {
    // Renamed into place: an ended writer may not have exited yet, and a
    // running program cannot be written over.
    fs::copy_file(fs::path(CARTALUNE_PROGRAM_DIR) / "quarlen", install_.Path() / "quarlen.new",
                  fs::copy_options::overwrite_existing);
    fs::rename(install_.Path() / "quarlen.new", install_.Path() / "quarlen");
    std::ofstream(install_.Path() / "quarlen_render.py", std::ios::trunc) << body << "\n";
    std::ofstream(tools_.Path() / "weasyprint", std::ios::trunc) << "#!/bin/sh\n";
    fs::permissions(tools_.Path() / "weasyprint", fs::perms::owner_all);
    if (path_.empty()) {
      path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
      ::setenv("PATH", (tools_.Path().string() + ":" + path_).c_str(), 1);
    }
  }

  void CompilePDF() { CompilePDFOutput(*generator_, T("Project.chm.xml"), T("Project.pdf")); }

  std::shared_ptr<RecordingLauncher> launcher_ = std::make_shared<RecordingLauncher>();
  ScratchFolder tools_{"pdf-tools"};
  std::string path_;  // PATH before the test changed it
};

constexpr char kGoodWriter[] = "printf '[%s]' \"$@\" \"$(pwd)\"; echo '%PDF' > \"$2\"; echo tmp > output.tmp";

TEST_F(PDFOutputTest, WithTheXMLOutputOnTheWriterGetsTheDocumentTheXMLStepWrote) {
  UseStandInWriter(kGoodWriter);
  CompileXMLOutput(*generator_, T("Project.chm.xml"));
  const std::string written = Output("Project.chm.xml");
  const auto stamp = fs::last_write_time(out_.Path() / "Project.chm.xml");
  CompilePDF();
  EXPECT_EQ(Output("Project.chm.xml"), written);
  EXPECT_EQ(fs::last_write_time(out_.Path() / "Project.chm.xml"), stamp);
  EXPECT_NE(LogText().find("[./Project.chm.xml][./Project.pdf][Letter][" + out_.Path().string() + "]"),
            std::string::npos)
      << LogText();
  EXPECT_EQ(LogText().find("Compiling XML header ..."), std::string::npos);
  EXPECT_EQ(Run().WrittenPDF, platform::PathText(out_.Path()) + U"/Project.pdf");
  const std::vector<platform::Text> recorded(Run().CleanupFiles.Items().end() - 2, Run().CleanupFiles.Items().end());
  EXPECT_EQ(recorded, (std::vector<platform::Text>{platform::PathText(out_.Path()) + U"/pdf.log",
                                                   platform::PathText(out_.Path()) + U"/output.tmp"}));
}

TEST_F(PDFOutputTest, WithTheXMLOutputOffTheHeaderIsWrittenAndSurvivesCleanUp) {
  UseStandInWriter(kGoodWriter);
  CompilePDF();
  EXPECT_NE(LogText().find("Compiling XML header ..."), std::string::npos);
  platform::XmlDocument doc;
  ASSERT_TRUE(doc.Load(platform::PathText(out_.Path() / "Project.chm.xml")));
  EXPECT_TRUE(doc.selectSingleNode(U"/Brevamark/Index/Objects"));
  EXPECT_FALSE(doc.selectSingleNode(U"/Brevamark/Objects"));
  for (int pass = 0; pass < 2; ++pass) {  // a second clean-up finds nothing left and is harmless
    CleanupFiles(*generator_);
    EXPECT_FALSE(Exists("pdf.log"));
    EXPECT_FALSE(Exists("output.tmp"));
    EXPECT_TRUE(Exists("Project.chm.xml"));
    EXPECT_TRUE(Exists("Project.pdf"));
  }
}

// The engine leaves the earlier PDF to the writer, which replaces it only
// with a complete one: a writer that fails, reports failure, leaves an empty
// file or runs out of time fails the step.
TEST_F(PDFOutputTest, AWriterThatLeavesNoPDFFailsTheStepAndTheEarlierPDFStays) {
  // Only the hanging writer meets the short limit: a busy machine may take
  // longer than a second to start any of the others.
  constexpr int kShortLimit = 1;
  constexpr int kAmpleLimit = 120;
  const struct {
    const char* writer;
    const char* earlier;  // what is left of the earlier PDF
    int timeLimit;
  } cases[] = {
      {"echo 'cannot write'; exit 3", "an earlier run's", kAmpleLimit},
      {"sleep 30", "an earlier run's", kShortLimit},
      {"echo '%PDF' > \"$2\"; exit 1", "%PDF\n", kAmpleLimit},
      {"echo 'empty'; : > \"$2\"", "", kAmpleLimit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.writer);
    generator_->Settings().TimeLimit = c.timeLimit;
    std::ofstream(out_.Path() / "Project.pdf") << "an earlier run's";
    UseStandInWriter(c.writer);
    EXPECT_THROW(CompilePDF(), EngineError);
    EXPECT_TRUE(Run().WrittenPDF.empty());
    EXPECT_EQ(Output("Project.pdf"), c.earlier);
  }
  const std::string log = LogText();
  EXPECT_NE(log.find("The PDF writer did not finish within 1 second and was ended."), std::string::npos) << log;
  EXPECT_NE(log.find("Compilation returned error code: 3"), std::string::npos);
  EXPECT_NE(log.find("cannot write"), std::string::npos);
  EXPECT_NE(log.find("HTMLGenerator::CompilePDFOutput::The PDF writer left no PDF ["), std::string::npos) << log;
  DisplayOutput(*generator_);
  generator_->Settings().LaunchPDF = true;
  DisplayOutput(*generator_);
  EXPECT_TRUE(launcher_->opened.empty());  // only a PDF this run wrote is opened
}

// The writer itself, ended or not: it renders into a new file beside the
// PDF, so one ended at its time limit leaves no PDF where there was none
// (and the earlier one where there was), and every later run into the
// folder, changed or not, writes its PDF.
TEST_F(PDFOutputTest, EveryRunIntoTheFolderWritesItsPDFAfterAnEndedOne) {
  constexpr char kHalfThenHang[] = "printf '%%PDF half' > \"$4\"; sleep 30";
  const struct {
    const char* name;
    const char* renderer;
    int timeLimit;
    bool written;
    const char* pdf;  // the PDF after the run; nullptr: none
  } runs[] = {
      {"ended before any PDF", kHalfThenHang, 2, false, nullptr},
      {"the next run", "printf '%%PDF first' > \"$4\"", 120, true, "%PDF first"},
      {"a run over it", "printf '%%PDF second' > \"$4\"", 120, true, "%PDF second"},
      {"a run that renders the same", "printf '%%PDF second' > \"$4\"", 120, true, "%PDF second"},
      {"ended over an earlier PDF", kHalfThenHang, 2, false, "%PDF second"},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.name);
    UseBuiltWriterWithStandInRenderer(run.renderer);
    generator_->Settings().TimeLimit = run.timeLimit;
    Run().FailedSteps.clear();
    Run().FailedStepReasons.clear();
    RunPDFStep(*generator_, T("Project.chm.xml"), T("Project.pdf"));
    EXPECT_EQ(Run().FailedSteps.empty(), run.written) << LogText();
    if (run.pdf) {
      EXPECT_EQ(Output("Project.pdf"), run.pdf);
    } else {
      EXPECT_FALSE(Exists("Project.pdf"));
    }
    EXPECT_EQ(NamesStartingWith(out_.Path(), ".cartalune"), std::vector<std::string>{});
  }
}

// On a full disk the XML step writes no document and the earlier complete
// one stays; the PDF step's header document then goes to a folder of its
// own, gone after the step, never into the XML document's place.
TEST_F(PDFOutputTest, AFailedXMLStepKeepsTheEarlierDocumentFromThePDFStep) {
  RunObjects(Run()).Proc("dbo.Long")->Description = platform::Text(1 << 20, U'x');
  const std::string earlier = "<?xml version='1.0'?>\r\n<Brevamark>an earlier run's document</Brevamark>\n";
  ASSERT_TRUE(platform::WriteFileBytes(out_.Path() / "Project.chm.xml", earlier));
  UseStandInWriter(std::string("cp \"$1\" header-read.xml; ") + kGoodWriter);
  {
    const FileSizeLimit full(256 << 10);
    CompileXMLOutput(*generator_, T("Project.chm.xml"));
    CompilePDF();
  }
  EXPECT_EQ(Output("Project.chm.xml"), earlier);
  EXPECT_EQ(Run().FailedSteps, std::vector<platform::Text>{U"CompileXMLOutput"});
  EXPECT_NE(platform::ToUtf8(Run().FailedStepReasons[0]).find("could not be written"), std::string::npos);
  EXPECT_NE(LogText().find("[./.cartalune-xml-"), std::string::npos) << LogText();
  EXPECT_NE(LogText().find("/header.xml][./Project.pdf][Letter]"), std::string::npos) << LogText();
  platform::XmlDocument read;
  ASSERT_TRUE(read.Load(platform::PathText(out_.Path() / "header-read.xml")));
  EXPECT_EQ(read.selectSingleNode(U"/Brevamark/Settings/Name").text(), U"Pubs");
  EXPECT_FALSE(read.selectSingleNode(U"/Brevamark/Objects"));
  EXPECT_EQ(NamesStartingWith(out_.Path(), ".cartalune"), std::vector<std::string>{});
  EXPECT_FALSE(Run().WrittenPDF.empty());
}

// A writer ended at its time limit cannot tidy up: the scratch files and
// folders it made are removed with it, and those that were there before stay.
TEST_F(PDFOutputTest, WhatAWriterLeftBehindGoesWithIt) {
  generator_->Settings().TimeLimit = 1;
  std::ofstream(out_.Path() / ".cartalune-earlier.tmp") << "kept";
  for (const char* end : {"sleep 30", "exit 1"}) {
    SCOPED_TRACE(end);
    UseStandInWriter(std::string("mkdir .cartalune-pdf-1 && echo x > .cartalune-pdf-1/part.pdf && echo x > "
                                 ".cartalune-0123456789.tmp && ln -s /nonexistent .cartalune-link.tmp; ") +
                     end);
    EXPECT_THROW(CompilePDF(), EngineError);
    for (const char* left : {".cartalune-pdf-1", ".cartalune-0123456789.tmp", ".cartalune-link.tmp"}) {
      EXPECT_FALSE(fs::exists(fs::symlink_status(out_.Path() / left))) << left;
    }
    EXPECT_EQ(Output(".cartalune-earlier.tmp"), "kept");
  }
}

// A host that sets no page size gets Letter, as a project file without one
// does; the sizes the writer knows go in its own spelling.
TEST_F(PDFOutputTest, TheWriterGetsLetterForAnEmptyPageSize) {
  UseStandInWriter(kGoodWriter);
  for (const auto& [given, passed] : {std::pair{"", "Letter"}, {"a4", "A4"}, {"Legal", "Legal"}}) {
    generator_->Settings().PageSize = T(given);
    CompilePDF();
    EXPECT_NE(LogText().find(std::string("[./Project.chm.xml][./Project.pdf][") + passed + "]"), std::string::npos)
        << "given [" << given << "]";
  }
}

// The step's failure says why in the run's problems and the engine log, in
// the writer's own last words, with paths as the output folder spells them.
TEST_F(PDFOutputTest, AFailedWriterNamesItsReasonInTheRunAndTheLog) {
  SetLogMask(0);  // the reason must not depend on the writer's log being copied
  const std::string pdf = (out_.Path() / "Project.pdf").string();
  const std::pair<std::string, std::string> cases[] = {
      {"echo 'The book holds 0 topics.'; echo 'The page size [x] is not supported: use Letter, Legal or A4.'; exit 2",
       "The PDF writer ended with error code 2: The page size [x] is not supported: use Letter, Legal or A4."},
      {"exit 4", "The PDF writer ended with error code 4."},
      {": > \"$2\"", "The PDF writer left no PDF [" + pdf + "]."},
  };
  for (const auto& [writer, reason] : cases) {
    UseStandInWriter(writer);
    Run().FailedSteps.clear();
    Run().FailedStepReasons.clear();
    RunPDFStep(*generator_, T("Project.chm.xml"), T("Project.pdf"));
    EXPECT_EQ(Run().FailedSteps, std::vector<platform::Text>{U"CompilePDFOutput"});
    EXPECT_EQ(platform::ToUtf8(RunProblems(Run(), 1, 1)), "\r\nThe output step CompilePDFOutput failed: " + reason);
    EXPECT_NE(LogText().find("HTMLGenerator::CompilePDFOutput::" + reason), std::string::npos) << LogText();
  }
  EXPECT_EQ(LogText().find('\\'), std::string::npos) << LogText();
}

TEST_F(PDFOutputTest, AFailedHelpCompileAndAGoodPDFOpenOnlyThePDFAndFailTheRun) {
  UseFailingHelpCompiler();
  UseStandInWriter(kGoodWriter);
  auto& settings = generator_->Settings();
  settings.CHMOutput = true;
  settings.LaunchHelp = true;
  settings.LaunchPDF = true;
  ProjectSettings project;
  project.CHM = true;
  project.PDFOutput = true;
  RunOutputSteps(*generator_, project);
  EXPECT_EQ(Run().FailedSteps, std::vector<platform::Text>{U"CompileOutput"});
  ASSERT_EQ(launcher_->opened.size(), 1u);
  EXPECT_EQ(launcher_->opened[0], (out_.Path() / "Project.pdf").string());
  EXPECT_NE(LogText().find("Processing completed."), std::string::npos);
}

TEST_F(PDFOutputTest, TheRunNamesTheOutputsAfterTheProjectFile) {
  EXPECT_EQ(XMLOutputName(T("Project.chm")), U"Project.chm.xml");
  EXPECT_EQ(PDFOutputName(T(" Project.chm ")), U"Project.pdf");
  EXPECT_EQ(PDFOutputName(T("Help")), U"Help.pdf");
}

}  // namespace
}  // namespace fendrake
