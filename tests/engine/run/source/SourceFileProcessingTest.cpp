#include "engine/run/source/SourceFileProcessing.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "engine/run/RunContext.h"
#include "fendrake/EngineHost.h"
#include "tests/PermissionsHold.h"
#include "tests/engine/run/GeneratorFixture.h"
#include "tests/engine/run/StopAtHostTurn.h"

namespace {

using platform::T;
using platform::Text;

class SourceFileTest : public GeneratorTest {
 protected:
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const auto path = files_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  std::vector<int32_t> Percentages() const {
    std::vector<int32_t> out;
    for (const auto& event : sink_->Named("FilePercentage")) out.push_back(std::stoi(platform::ToUtf8(event.Args[0])));
    return out;
  }

  std::vector<std::string> Statuses() const {
    std::vector<std::string> out;
    for (const auto& event : sink_->Named("Status")) out.push_back(platform::ToUtf8(event.Args[0]));
    return out;
  }

  ScratchFolder files_{"run-files"};
};

std::string Batches(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "SELECT " + std::to_string(i) + "\r\nGO\r\n";
  return text;
}

TEST_F(SourceFileTest, TwelveBatchesReportTheirProgress) {
  fendrake::SetLogMask(-1);
  auto generator = NewGenerator();
  generator->SetInputFileName(T(Write("twelve.sql", Batches(12)).string()));
  generator->ProcessFile();
  EXPECT_EQ(Percentages(), (std::vector<int32_t>{0, 0, 0, 8, 17, 25, 33, 42, 50, 58, 67, 75, 83, 92, 100}));
  EXPECT_NE(LogText().find("Processing batch [12] of [12] in file ["), std::string::npos);
}

TEST_F(SourceFileTest, QuietBatchesRaiseTheSearchStatus) {
  auto generator = NewGenerator();
  generator->SetInputFileName(T(Write("quiet.sql", Batches(11)).string()));
  generator->ProcessFile();
  const auto statuses = Statuses();
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "Searching file for configured objects... "), 6);
}

TEST_F(SourceFileTest, ReadingStatusGroupsTheDigitsInThrees) {
  // 4 KB chunks: the status comes after the 2nd chunk and every 100th on.
  auto generator = NewGenerator();
  generator->SetInputFileName(T(Write("long.sql", std::string(103 * 4096, ' ') + "SELECT 1\r\n").string()));
  generator->ProcessFile();
  const auto statuses = Statuses();
  for (const char* status : {"Read 8,192 bytes from source.", "Read 417,792 bytes from source."}) {
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), status), statuses.end()) << status;
  }
}

TEST_F(SourceFileTest, AbortRequestStopsBeforeTheNextBatch) {
  class Aborter : public fendrake::RecordingEventSink {
   public:
    fendrake::HTMLGenerator* generator = nullptr;
    void FilePercentage(int32_t value) override {
      RecordingEventSink::FilePercentage(value);
      if (value == 8) generator->Settings().RequestAbort = true;
    }
  };
  auto sink = std::make_shared<Aborter>();
  auto generator = NewGenerator();
  sink->generator = generator.get();
  generator->Connect(sink);
  generator->SetInputFileName(T(Write("abort.sql", Batches(12)).string()));
  generator->ProcessFile();
  std::vector<int32_t> seen;
  for (const auto& e : sink->Named("FilePercentage")) seen.push_back(std::stoi(platform::ToUtf8(e.Args[0])));
  EXPECT_EQ(seen, (std::vector<int32_t>{0, 0, 0, 8, 100}));
}

TEST_F(SourceFileTest, MissingFileInSilentModeIsLoggedOnly) {
  auto generator = NewGenerator();
  generator->Settings().SilentMode = true;
  generator->SetInputFileName(T((files_ / "absent.sql").string()));
  EXPECT_FALSE(fendrake::ProcessFile(generator->Context()));
  EXPECT_EQ(Percentages(), (std::vector<int32_t>{0, 100}));
  EXPECT_EQ(sink_->Count("MessageBox"), 0u);
  EXPECT_NE(LogText().find("HTMLGenerator::ProcessFile::"), std::string::npos);
  EXPECT_NE(LogText().find(":: File: absent.sql"), std::string::npos);
}

TEST_F(SourceFileTest, MissingFileInAnInteractiveRunAsksTheHost) {
  auto generator = NewGenerator();
  generator->SetInputFileName(T((files_ / "absent.sql").string()));
  generator->ProcessFile();
  ASSERT_EQ(sink_->Count("MessageBox"), 1u);
  const auto box = sink_->Named("MessageBox")[0];
  EXPECT_EQ(platform::ToUtf8(box.Args[2]), "Cartalune Internal Exception");
  EXPECT_EQ(platform::ToUtf8(box.Args[0]).rfind("Cartalune encountered an error processing file [absent.sql].", 0), 0u);
  generator->Context().BatchDeclined = true;
  generator->ProcessFile();
  EXPECT_EQ(sink_->Count("AbortProcessing"), 1u);
}

// A host whose every procedure fails, so each batch asks whether to go on.
class FailingProcedureSink : public fendrake::RecordingEventSink {
 public:
  void CurrentProc(const Text& name) override {
    RecordingEventSink::CurrentProc(name);
    throw fendrake::EngineError(91, T("Host"), T("host failed"));
  }
};

// Yes to a failed batch goes on with the next; No stops the file, asks
// nothing more and asks the host to stop the run, for the rest of the run.
TEST_F(SourceFileTest, TheAnswerToAFailedBatchDecidesWhetherTheFileGoesOn) {
  struct Case {
    std::vector<int32_t> answers;
    size_t procedures;  // the batches read
    size_t questions;
    size_t aborts;
  };
  const std::string three = "create procedure a as select 1\r\nGO\r\ncreate procedure b as select 2\r\nGO\r\n"
                            "create procedure c as select 3\r\nGO\r\n";
  for (const Case& c : {Case{{fendrake::kMsgAnswerYes, fendrake::kMsgAnswerYes, fendrake::kMsgAnswerYes}, 3, 3, 0},
                        Case{{fendrake::kMsgAnswerYes, fendrake::kMsgAnswerNo}, 2, 2, 1},
                        Case{{fendrake::kMsgAnswerNo}, 1, 1, 1}}) {
    SCOPED_TRACE(c.answers.size());
    auto failing = std::make_shared<FailingProcedureSink>();
    failing->AnswerWith(c.answers);
    sink_ = failing;
    auto generator = NewGenerator();
    generator->Settings().ParseProcs = true;
    generator->SetInputFileName(T(Write("three.sql", three).string()));
    generator->ProcessFile();
    EXPECT_EQ(failing->Count("CurrentProc"), c.procedures);
    const auto boxes = failing->Named("MessageBox");
    ASSERT_EQ(boxes.size(), c.questions);
    for (const auto& box : boxes) EXPECT_EQ(box.Args[2], T("Cartalune Internal Exception"));
    EXPECT_EQ(failing->Count("AbortProcessing"), c.aborts);
    EXPECT_EQ(generator->Context().BatchDeclined, c.aborts > 0);
    if (c.aborts == 0) continue;
    // The next file's error asks nothing: the run is already stopping.
    generator->SetInputFileName(T((files_ / "absent.sql").string()));
    generator->ProcessFile();
    EXPECT_EQ(failing->Count("MessageBox"), c.questions);
    EXPECT_EQ(failing->Count("AbortProcessing"), 2u);
  }
}

TEST_F(SourceFileTest, NoToAFailedFileAsksTheHostToStopTheRun) {
  auto generator = NewGenerator();
  sink_->AnswerWith({fendrake::kMsgAnswerYes, fendrake::kMsgAnswerNo});
  generator->SetInputFileName(T((files_ / "absent.sql").string()));
  generator->ProcessFile();
  EXPECT_EQ(sink_->Count("AbortProcessing"), 0u);
  generator->ProcessFile();
  EXPECT_EQ(sink_->Count("MessageBox"), 2u);
  ASSERT_EQ(sink_->Count("AbortProcessing"), 1u);
  EXPECT_EQ(sink_->Named("AbortProcessing")[0].Args[0], T("True"));
}

// A stop asked for in the middle of an object's analysis (an interrupt, as
// the console gets it, or the host's abort request, as the wizard passes it
// on) ends the analysis at its next stop point: the file is not read on,
// and no handler on the way takes the stop for a failure of the object.
TEST_F(SourceFileTest, AStopEndsTheAnalysisOfTheObjectAtTheNextStopPoint) {
  std::string wide = "create procedure dbo.wide as\r\nselect c0";
  for (int k = 1; k < 5000; ++k) wide += ", (select max(c" + std::to_string(k) + ") from t) c" + std::to_string(k);
  const auto path = Write("wide.sql", wide + "\r\nfrom t\r\nGO\r\n");
  constexpr int kStopAt = 50;
  struct Case {
    const char* name;
    bool interrupt;  // else the host's abort request
  };
  fendrake::StopEngineOnInterrupt();
  for (const Case& c : {Case{"interrupt", true}, Case{"host abort", false}}) {
    SCOPED_TRACE(c.name);
    auto generator = NewGenerator();
    generator->Settings().ParseProcs = true;
    generator->Settings().SilentMode = true;
    generator->SetInputFileName(T(path.string()));
    int turns = 0;
    StopAtHostTurn(kStopAt, c.interrupt, *generator, turns);
    const bool read = fendrake::ProcessFile(generator->Context());
    fendrake::SetEngineHostHook(nullptr);
    const bool stopped = fendrake::EngineStopRequested();
    fendrake::ClearEngineStopRequest();
    EXPECT_EQ(stopped, c.interrupt);
    EXPECT_FALSE(read);
    // The stop point after the hook, then the file's last turn.
    EXPECT_LE(turns, kStopAt + 1);
    EXPECT_EQ(sink_->Count("MessageBox"), 0u);
    EXPECT_EQ(LogText().find("::$"), std::string::npos) << LogText();
  }
  // Unstopped, the same file takes a turn for each column and sub-query.
  auto generator = NewGenerator();
  generator->Settings().ParseProcs = true;
  generator->SetInputFileName(T(path.string()));
  int turns = 0;
  fendrake::SetEngineHostHook([&] { ++turns; });
  EXPECT_TRUE(fendrake::ProcessFile(generator->Context()));
  fendrake::SetEngineHostHook(nullptr);
  EXPECT_GT(turns, 5000);
}

// A stop is seen wherever a file's turn with the host falls, not only
// during the analysis of an object: while a long file is read, while its
// text is cut into batches, and during a long expression, whose walk lets
// the host run (the wizard sees its Stop button through it) now and then.
// Each file below takes most of its turns in one of those places; stopped
// half-way through its turns, it stops at once, and nothing is reported as
// a failure.
TEST_F(SourceFileTest, AStopIsSeenWhileAFileIsReadCutOrWalked) {
  // A parameter's default of 100,000 terms: one walk, no other loop.
  std::string expression = "create procedure dbo.terms @a int = 1";
  for (int k = 0; k < 100000; ++k) expression += " 1";
  std::string separators = "SELECT 1\r\n";
  for (int k = 0; k < 20000; ++k) separators += "GO\r\n \r\n";
  struct Case {
    const char* name;
    std::string text;
    int leastTurns;  // unstopped
  };
  const Case cases[] = {
      {"read", "SELECT 1\r\n" + std::string(2 << 20, ' '), 100},
      {"cut", separators, 20000},
      {"walked", expression + "\r\nas select 1\r\nGO\r\n", 300},
  };
  fendrake::StopEngineOnInterrupt();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = Write(std::string(c.name) + ".sql", c.text);
    auto generator = NewGenerator();
    generator->Settings().ParseProcs = true;
    generator->SetInputFileName(T(path.string()));
    int all = 0;
    fendrake::SetEngineHostHook([&] { ++all; });
    EXPECT_TRUE(fendrake::ProcessFile(generator->Context()));
    EXPECT_GE(all, c.leastTurns);
    for (const bool interrupt : {true, false}) {
      SCOPED_TRACE(interrupt ? "interrupt" : "host abort");
      generator = NewGenerator();
      generator->Settings().ParseProcs = true;
      generator->Settings().SilentMode = true;
      generator->SetInputFileName(T(path.string()));
      const int stopAt = all / 2;
      int turns = 0;
      StopAtHostTurn(stopAt, interrupt, *generator, turns);
      const bool read = fendrake::ProcessFile(generator->Context());
      fendrake::SetEngineHostHook(nullptr);
      fendrake::ClearEngineStopRequest();
      EXPECT_FALSE(read);
      // The stop point after the hook, then the file's last turn.
      EXPECT_LE(turns, stopAt + 1);
      EXPECT_EQ(sink_->Count("MessageBox"), 0u);
      EXPECT_EQ(LogText().find("::$"), std::string::npos) << LogText();
    }
  }
}

// A device, a FIFO or a folder is never opened as a script: each is
// skipped with a log line, not read (a link to /dev/zero would fill memory,
// a FIFO would wait for ever) and not put to the host as an error.
TEST_F(SourceFileTest, AnythingButARegularFileIsSkippedWithALogLine) {
  std::filesystem::create_symlink("/dev/zero", files_ / "zero.sql");
  ASSERT_EQ(::mkfifo((files_ / "fifo.sql").c_str(), 0600), 0);
  std::filesystem::create_directory(files_ / "folder.sql");
  std::filesystem::create_symlink("/dev/zero", files_ / "zero.rdl");
  auto generator = NewGenerator();
  generator->Settings().ParseRDL = true;
  for (const char* name : {"zero.sql", "fifo.sql", "folder.sql", "zero.rdl"}) {
    SCOPED_TRACE(name);
    generator->SetInputFileName(T((files_ / name).string()));
    EXPECT_FALSE(fendrake::ProcessFile(generator->Context()));
    EXPECT_NE(LogText().find("The file [" + (files_ / name).string() + "] is not a regular file and was skipped."),
              std::string::npos)
        << LogText();
  }
  EXPECT_EQ(sink_->Count("MessageBox"), 0u);
}

// A file that is there but cannot be read says why, not "not found".
TEST_F(SourceFileTest, AnUnreadableFileIsLoggedWithItsReason) {
  const auto path = Write("locked.sql", "select 1");
  std::filesystem::permissions(path, std::filesystem::perms::none);
  const PermissionsHold permissions;
  ASSERT_TRUE(permissions.Holds());
  auto generator = NewGenerator();
  generator->Settings().SilentMode = true;
  generator->SetInputFileName(T(path.string()));
  EXPECT_FALSE(fendrake::ProcessFile(generator->Context()));
  EXPECT_NE(LogText().find("The file could not be read: Permission denied.:: File: locked.sql"), std::string::npos)
      << LogText();
}

TEST_F(SourceFileTest, ReportFilesAreSkippedWithoutReportReading) {
  auto generator = NewGenerator();
  generator->SetInputFileName(T(Write("orders.RDL", "<Report/>").string()));
  EXPECT_TRUE(fendrake::ProcessFile(generator->Context()));
  EXPECT_EQ(Percentages(), (std::vector<int32_t>{0, 100}));
}

TEST_F(SourceFileTest, ProcessFilesReportsFileProgress) {
  auto generator = NewGenerator();
  fendrake::Attributes files;
  files.SetTrimString(false);
  for (const char* name : {"a.sql", "b.sql", "c.sql"}) {
    const auto path = T(Write(name, "SELECT 1\r\n").string());
    files.Add(path, path);
  }
  EXPECT_EQ(fendrake::ProcessFiles(generator->Context(), files), 3);
  std::vector<std::string> progress;
  for (const auto& e : sink_->Named("CurrentFileProgress")) progress.push_back(platform::ToUtf8(e.Args[0]));
  EXPECT_EQ(progress, (std::vector<std::string>{"0", "33", "67"}));
  EXPECT_EQ(sink_->Count("CurrentInputFile"), 3u);
}

// A file of megabytes waits for its analysis in pieces held narrow; a
// piece with a character beyond one byte is held as it is. Each procedure
// keeps its own source unchanged either way.
TEST_F(SourceFileTest, PiecesOfALargeFileKeepTheirSourcesUnchanged) {
  const std::string padding = "-- " + std::string(1 << 20, 'x') + "\r\n";
  const std::string script = "CREATE PROCEDURE dbo.wide AS SELECT N'\xE2\x82\xAC \xC3\xA9' AS a\r\nGO\r\n" + padding +
                             "CREATE PROCEDURE dbo.narrow AS SELECT N'\xC3\xA9\xC3\xBF' AS b\r\nGO\r\n";
  auto generator = NewGenerator();
  generator->Settings().ParseProcs = true;
  generator->Settings().IncludeSource = true;
  generator->SetInputFileName(T(Write("large.sql", script).string()));
  ASSERT_TRUE(fendrake::ProcessFile(generator->Context()));
  const auto& procedures = *generator->Context().Model.Current.DocumentedProcedures;
  ASSERT_EQ(procedures.Count(), 2);
  const auto wide = procedures.Find(U"dbo.wide");
  const auto narrow = procedures.Find(U"dbo.narrow");
  ASSERT_TRUE(wide && narrow);
  EXPECT_NE(wide->Source.text().find(U"SELECT N'\u20AC \u00E9' AS a"), Text::npos);
  EXPECT_NE(narrow->Source.text().find(U"SELECT N'\u00E9\u00FF' AS b"), Text::npos);
  EXPECT_NE(narrow->Source.text().find(U"x\r\nCREATE PROCEDURE dbo.narrow"), Text::npos);
}

// A file whose lines end with a CR alone: every object is documented, a
// line comment ends at its line (the help tag too) and the source keeps its
// lines.
TEST_F(SourceFileTest, ACarriageReturnAloneEndsALine) {
  auto generator = NewGenerator();
  generator->Settings().ParseProcs = true;
  generator->Settings().IncludeSource = true;
  generator->SetInputFileName(T((std::filesystem::path(CARTALUNE_FIXTURES_DIR) / "line-ends" / "cr-only.sql").string()));
  ASSERT_TRUE(fendrake::ProcessFile(generator->Context()));
  const auto& procedures = *generator->Context().Model.Current.DocumentedProcedures;
  std::vector<std::string> names;
  for (const auto& procedure : procedures) names.push_back(platform::ToUtf8(procedure->Name));
  EXPECT_EQ(names, (std::vector<std::string>{"dbo.First", "dbo.Second", "dbo.Third"}));
  const auto second = procedures.Find(U"dbo.Second");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->Description, T("The second of three"));
  EXPECT_NE(second->Source.text().find(U"-- a comment line\r\n-- ##BD"), Text::npos);
}

// A script is decoded by the one text rule, decided over the whole file
// (here a bad byte in the first piece read and a character across the
// edge of two pieces): its names keep their letters in every encoding, a
// bad byte is logged with where it is, so is at level 0 every file not read
// as UTF-8 (by its mark, or valid), and a file that is no text is not read.
TEST_F(SourceFileTest, ScriptsKeepTheirNamesInEveryEncodingAndSayWhatWasReplaced) {
  const std::string script = "CREATE PROCEDURE dbo.Caf\xC3\xA9 AS SELECT 'na\xC3\xAFve' AS Cr\xC3\xA8me\r\nGO\r\n";
  const auto utf16 = [&script](bool bigEndian) {
    std::string bytes;
    for (const char32_t c : platform::FromUtf8(script)) {
      const char high = static_cast<char>(c >> 8);
      const char low = static_cast<char>(c & 0xFF);
      bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
  };
  const auto with = [&script](const std::string& what, const std::string& by) {
    std::string bytes = script;
    return bytes.replace(bytes.find(what), what.size(), by);
  };
  fendrake::SetLogMask(0);  // the lines at level 0 alone
  std::string legacy;
  ASSERT_TRUE(platform::ToWindows1252(platform::FromUtf8(script), legacy));
  const std::string straddling = "\xFF--" + std::string(4092, 'x') + "\xC3\xA9\r\n" + script;
  // Its first kilobytes hold no zero byte.
  std::string cjk;
  for (int k = 0; k < 5000; ++k) cjk += "\x9E\x8A";
  const struct {
    const char* name;
    std::string bytes;
    const char* logged;  // nullptr: no line at level 0
  } cases[] = {
      {"utf8.sql", script, nullptr},
      {"marked.sql", "\xFF\xFE" + utf16(false), nullptr},
      {"le.sql", utf16(false),
       "] has no byte-order mark and was read as UTF-16LE by the zero bytes in its first kilobytes."},
      {"be.sql", utf16(true),
       "] has no byte-order mark and was read as UTF-16BE by the zero bytes in its first kilobytes."},
      {"cjk.sql", utf16(false).insert(0, std::string("-\0-\0 \0", 6) + cjk + std::string("\r\0\n\0", 4)),
       "] has no byte-order mark and was read as UTF-16LE: it is not valid UTF-8, and its zero bytes are those of "
       "UTF-16LE."},
      {"legacy.sql", legacy,
       "] was read as Windows-1252: 3 bytes are not valid UTF-8 (the first at byte offset 24, line 1)."},
      {"stray.sql", with("'na\xC3\xAFve' AS Cr\xC3\xA8me", "'naive' AS Creme \x92"),
       "] was read as UTF-8, but 1 byte in it is not valid UTF-8 and became U+FFFD (the first at byte offset 54, "
       "line 1)."},
      {"bad.sql", with("'na", "'\xFFna"),
       "] was read as UTF-8, but 1 byte in it is not valid UTF-8 and became U+FFFD (the first at byte offset 38, "
       "line 1)."},
      {"bad2.sql", with("AS SELECT", "AS \x80SELECT\xFE"),
       "] was read as UTF-8, but 2 bytes in it are not valid UTF-8 and became U+FFFD (the first at byte offset 30, "
       "line 1)."},
      {"straddling.sql", straddling,
       "] was read as UTF-8, but 1 byte in it is not valid UTF-8 and became U+FFFD (the first at byte offset 0, line 1)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto generator = NewGenerator();
    generator->Settings().ParseProcs = true;
    generator->Settings().IncludeSource = true;
    const auto path = Write(c.name, c.bytes);
    generator->SetInputFileName(T(path.string()));
    ASSERT_TRUE(fendrake::ProcessFile(generator->Context()));
    const auto procedure = generator->Context().Model.Current.DocumentedProcedures->Find(U"dbo.Caf\u00E9");
    ASSERT_TRUE(procedure);
    const bool told = LogText().find("The file [" + path.string() + (c.logged ? c.logged : "]")) != std::string::npos;
    EXPECT_EQ(told, c.logged != nullptr) << LogText();
  }
  auto generator = NewGenerator();
  generator->Settings().ParseProcs = true;
  generator->Settings().IncludeSource = true;
  generator->SetInputFileName(T(Write("straddling.sql", straddling).string()));
  ASSERT_TRUE(fendrake::ProcessFile(generator->Context()));
  EXPECT_NE(generator->Context().Model.Current.DocumentedProcedures->Find(U"dbo.Caf\u00E9")->Source.text().find(
                U"x\u00E9\r\nCREATE PROCEDURE dbo.Caf\u00E9"),
            Text::npos);

  generator->SetInputFileName(T(Write("binary.sql", std::string(3000, '\0') + script).string()));
  EXPECT_FALSE(fendrake::ProcessFile(generator->Context()));
  EXPECT_NE(LogText().find("HTMLGenerator::ProcessFile::The file could not be read as text: its first kilobytes are "
                           "full of control bytes, such as NUL, that no text holds.:: File: binary.sql"),
            std::string::npos)
      << LogText();
}

TEST_F(SourceFileTest, HostileBytesAreReadWithoutLoss) {
  auto generator = NewGenerator();
  std::string bytes = "\xff\xfe";  // a UTF-16 BOM followed by an odd byte count
  bytes += std::string("S\0E\0\t\0", 6) + "\x01";
  generator->SetInputFileName(T(Write("odd.sql", bytes).string()));
  EXPECT_TRUE(fendrake::ProcessFile(generator->Context()));
  generator->SetInputFileName(T(Write("empty.sql", "").string()));
  EXPECT_TRUE(fendrake::ProcessFile(generator->Context()));
  EXPECT_EQ(fendrake::PercentDone(1, 8), 12);  // a half goes to the even neighbour
  EXPECT_EQ(fendrake::PercentDone(3, 8), 38);
}

// The prepared text is decoded into its final buffer, its lines ended and
// its tabs widened in place from the end: every encoding and tab width
// against the plain decode-then-replace result.
TEST(PreparedSourceTextTest, DecodesEndsLinesAndWidensTabsInPlace) {
  struct Case {
    std::string bytes;
    int32_t spaces;
  };
  const Case cases[] = {
      {"", 4},
      {"\t", 4},
      {"select\t1\t\t\r\n\tfrom t\t", 4},
      {"a\tb", 1},
      {"a\tb", 0},  // no width counts as one blank
      {"\t\xC3\xA9\t'x'\t", 3},                              // UTF-8
      {"\t\xE9\x80\t", 2},                                     // Windows-1252
      {"\xEF\xBB\xBF\ta\t", 2},                                // UTF-8 with its mark
      {std::string("\xFF\xFE\t\0a\0\t\0\x09\x01", 10), 5},  // UTF-16: the 0x09 of U+0109 is no tab
      {std::string("\xFE\xFF\0\t\0a", 6), 3},
  };
  for (const Case& c : cases) {
    const Text blanks(static_cast<size_t>(std::max(c.spaces, 1)), U' ');
    const Text expected = T(" \r\n") + platform::ReplaceAll(platform::DecodeBytes(c.bytes), U"\t", blanks);
    EXPECT_EQ(fendrake::PreparedSourceText(c.bytes, c.spaces), expected) << c.bytes << " / " << c.spaces;
  }
  // A CR alone ends its line as CR LF does, in every encoding.
  const Case lines[] = {
      {"a\rb\r\n\tc\r", 2},
      {"\xE9\r\x80", 1},
      {std::string("\xFF\xFE" "a\0\r\0b\0", 8), 1},
  };
  for (const Case& c : lines) {
    Text expected = T(" \r\n") + platform::DecodeBytes(c.bytes);
    expected = platform::ReplaceAll(platform::ReplaceAll(expected, U"\r\n", U"\r"), U"\r", U"\r\n");
    expected = platform::ReplaceAll(expected, U"\t", Text(static_cast<size_t>(c.spaces), U' '));
    EXPECT_EQ(fendrake::PreparedSourceText(c.bytes, c.spaces), expected) << c.bytes;
  }
}

TEST_F(SourceFileTest, ListFolderFilesTakesOnlyTheFolderItself) {
  Write("one.sql", "x");
  std::filesystem::create_directories(files_.Path() / "sub");
  std::ofstream(files_.Path() / "sub" / "two.sql") << "x";
  fendrake::Attributes list;
  list.SetTrimString(false);
  fendrake::ListFolderFiles(T(files_.Path().string()), list);
  ASSERT_EQ(list.Count(), 1);
  fendrake::ListFolderFiles(T((files_.Path() / "missing").string()), list);
  EXPECT_NE(LogText().find("Error locating input path: "), std::string::npos);
}

}  // namespace
