/*
 * These tests follow errors through nested Guarded calls, where each level logs the error, adds
 * its own prefix to the description and raises it again. They also check the log's client copy,
 * its mask and its text clean-up. The log is shared by the whole process, so the fixture resets it
 * before and after each test and points it at a scratch folder.
 */
#include "engine/support/modErrorHandler.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/Paths.h"
#include "platform/modRegistry.h"
#include "tests/ScratchFolder.h"

using namespace fendrake;
using platform::T;
namespace fs = std::filesystem;

namespace {

class ErrorHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineLog().Reset();
    EngineLog().SetFolder(folder_);
    // A fixed, zeroed time keeps log lines independent of the real clock.
    EngineLog().SetClock([] { return std::tm{}; });
    // The executable name also names the log file, which LogText reads as Cartalune.log.
    SetExeName(T("Cartalune"));
  }
  void TearDown() override {
    EngineLog().Reset();
    EngineLog().SetFolder({});
    EngineLog().SetClock({});
  }
  std::string LogText() {
    return platform::ReadFileBytes(folder_ / "Cartalune.log").value_or("");
  }

  ScratchFolder scratch_{"errors"};
  // Must be declared after scratch_, because members are initialised in order and this refers into
  // it.
  const fs::path& folder_ = scratch_.Path();
};

void Innermost() {
  Guarded("Roles", "ProcessRoles", [] { throw EngineError(457, T("Engine"), T("duplicate")); });
}
void Middle() { Guarded("modHelper", "Scan", [] { Innermost(); }, ErrorForm::Module); }
void Outer() {
  Guarded("HTMLGenerator", "ProcessBatch", [] { Middle(); }, ErrorForm::Object, T("dbo.p"));
}

size_t CountOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
  return n;
}

}  // namespace

TEST_F(ErrorHandlerTest, ErrorPassingThreeLevelsCarriesThreePrefixes) {
  try {
    Outer();
    FAIL() << "no error reached the caller";
  } catch (const EngineError& e) {
    EXPECT_EQ(e.Number(), 457);
    EXPECT_EQ(e.Source(), U"Engine");
    // Built from the inside out: Innermost makes Roles::ProcessRoles::duplicate, Middle puts
    // modHelper::Scan::$ before it, and Outer adds its own prefix, then a closing $ and the object
    // name.
    EXPECT_EQ(e.Description(),
              U"HTMLGenerator::ProcessBatch::$modHelper::Scan::$Roles::ProcessRoles::duplicate$ Object: dbo.p");
  }
  const std::string log = LogText();
  // One line per level, since each Guarded logs before the error moves on.
  EXPECT_EQ(CountOf(log, " Error #457, "), 3u);
  EXPECT_NE(log.find(",  Error #457, Roles::ProcessRoles::duplicate, Source = Engine\r\n"), std::string::npos);
}

TEST_F(ErrorHandlerTest, DescriptionForms) {
  const Text d = T("bad");
  struct Case {
    ErrorForm form;
    Text expected;
  } cases[] = {
      {ErrorForm::Plain, U"C::P::bad"},
      {ErrorForm::Module, U"C::P::$bad"},
      {ErrorForm::Object, U"C::P::$bad$ Object: n"},
      {ErrorForm::Procedure, U"C::P::$bad$ Procedure: n"},
      {ErrorForm::Caller, U"C::P::$bad$ Caller: n"},
      {ErrorForm::Line, U"C::P::bad Line: n"},
      {ErrorForm::Table, U"C::P::$bad$ Table: n"},
      {ErrorForm::Column, U"C::P::$bad$ Column: n"},
      {ErrorForm::Index, U"C::P::$bad$ Index: n"},
      {ErrorForm::EMDescription, U"C::P::$bad$ EMDescription: n"},
      {ErrorForm::Comment, U"C::P::$bad$ Comment: n"},
  };
  // Plain and Module ignore the name n. Line appends it without any $ marks.
  for (const auto& c : cases) EXPECT_EQ(PrefixedDescription("C", "P", c.form, d, T("n")), c.expected);
}

TEST_F(ErrorHandlerTest, ForeignExceptionsBecomeEngineErrors) {
  // Without this flag the test would pass if nothing were thrown.
  bool caught = false;
  try {
    Guarded("Attributes", "SortByKey", [] { throw std::length_error("too long"); });
  } catch (const EngineError& e) {
    caught = true;
    EXPECT_EQ(e.Number(), platform::kErrInvalidCall);
    // Searching backwards from position 0 makes this a starts-with test, leaving the rest of the
    // description open.
    EXPECT_EQ(e.Description().rfind(U"Attributes::SortByKey::", 0), 0u);
  }
  EXPECT_TRUE(caught);
}

// Running out of memory ends the run: it is never turned into the failure
// of one part that a caller may pass over.
TEST_F(ErrorHandlerTest, OutOfMemoryPassesThrough) {
  // bad_alloc derives from std::exception, so a general handler for standard exceptions would
  // catch it too unless it is let through first.
  EXPECT_THROW(Guarded("Attributes", "SortByKey", [] { throw std::bad_alloc(); }), std::bad_alloc);
}

TEST_F(ErrorHandlerTest, ClientLogFileLosesBlanksAndQuotes) {
  const std::string second = (folder_ / "second.log").string();
  SetClientLogFile(T("  \"" + second + "\"  "));
  WriteLog(T("copied"), 0);
  EXPECT_EQ(platform::ReadFileBytes(second).value_or(""), "copied\r\n");
}

// A directory in the log file's place makes opening it fail, and the caller's error must still be
// raised.
TEST_F(ErrorHandlerTest, LogAndRaiseAlwaysRaises) {
  fs::create_directories(folder_ / "Cartalune.log");  // the log cannot be written
  EXPECT_THROW(LogAndRaise(5, T("S"), T("d")), EngineError);
}

TEST_F(ErrorHandlerTest, MaskComesFromTheMachineErrorLevel) {
  namespace reg = platform::modRegistry;
  ::setenv("CARTALUNE_MACHINE_STORE", (folder_ / "machine.store").c_str(), 1);
  // The first load finds no ErrorLevel and gives 0; once 6 is stored as a Dword, a second load is
  // needed to pick it up.
  LoadLogMaskFromSettings();
  EXPECT_EQ(LogMask(), 0);
  ASSERT_TRUE(reg::SetValue(reg::RootKey::LocalMachine, reg::kProductKey, U"ErrorLevel", U"6", platform::ValueKind::Dword));
  LoadLogMaskFromSettings();
  EXPECT_EQ(LogMask(), 6);
  // The mask outlives the fixture, so it is put back for later tests.
  SetLogMask(0);
}

// The analysis logs SQL it has masked: a masked quote reaches the log as
// the quote it stands for, a run-time mark not at all.
TEST_F(ErrorHandlerTest, LogLinesShowNoMaskingCharacter) {
  const std::string second = (folder_ / "second.log").string();
  SetClientLogFile(T(second));
  // The bytes EE 80 97 encode U+E017, which is dropped, and EE 80 85 encode U+E005, which is
  // written as a single quote.
  WriteLog(T("Adding column [\xEE\x80\x97QUOTENAME(@c)] for \xEE\x80\x85x\xEE\x80\x85"), 0);
  LogError(7, T("S"), T("name \xEE\x80\x97@t"));
  EXPECT_EQ(platform::ReadFileBytes(second).value_or(""),
            "Adding column [QUOTENAME(@c)] for 'x'\r\n Error #7, name @t, Source = S\r\n");
}
