// Markup blocks of help text: sectioning, colouring and joining a generated
// block (HTML with attributes and entities, comments, a style sheet, JScript
// and VBScript with comments and strings, server script inside attribute
// values, CDATA), and the whole <veltrane:xml> step with the HTML escaping,
// each at 512 KB, 1 MB and 2 MB, so that the times show how the work grows
// with the block. One more run colours a single tag holding 1 MB of
// attributes, the longest run of markup a block can have.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/model/ParseResultSetHelpTag.h"
#include "engine/model/ResultSets.h"
#include "engine/support/HelpBlocks.h"
#include "engine/support/HelpComments.h"
#include "engine/support/HelpPatterns.h"
#include "engine/support/TextBlocks.h"
#include "engine/support/modErrorHandler.h"

namespace {

namespace fs = std::filesystem;
using platform::T;
using platform::Text;

// Keeps any log line out of the user's log folder.
void SendLogToTemporaryFolder() {
  static const bool done = [] {
    const fs::path folder = fs::temp_directory_path() / "cartalune-bench-text-blocks";
    fs::create_directories(folder);
    fendrake::EngineLog().Reset();
    fendrake::EngineLog().SetFolder(folder);
    return true;
  }();
  (void)done;
}

const Text& Piece() {
  static const Text piece = T(
      "<div class=\"order\" id='o<%= n %>' data-x=1 hidden>\r\n"
      "  <b>Order</b> &amp; lines <br/> <a href='x.html' title=\"it's\">link</a>\r\n"
      "</div>\r\n"
      "<!-- the lines of one order -->\r\n"
      "<style type=\"text/css\">\r\n"
      "  .total { color: #900; font-family: a-b, c; }\r\n"
      "  td.n:hover { text-align: right; }\r\n"
      "</style>\r\n"
      "<script language=\"javascript\">\r\n"
      "  // totals the lines\r\n"
      "  var total = 0; /* running */ if (x.delete) { total += 1; }\r\n"
      "  var s = 'it\\'s \"done\"'; // <%= note %> more\r\n"
      "</script>\r\n"
      "<script language=\"vbscript\">\r\n"
      "  Dim x : x = \"a\" ' comment\r\n"
      "  On Error Resume Next\r\n"
      "</script>\r\n"
      "<%@ Language=VBScript %>\r\n"
      "<% If n > 0 Then Response.Write \"n\" %>\r\n"
      "<data><![CDATA[ a < b && c ]]></data>\r\n");
  return piece;
}

Text Block(size_t characters) {
  Text block;
  block.reserve(characters + Piece().size());
  while (block.size() < characters) block += Piece();
  return block;
}

void BM_SectionColourJoin(benchmark::State& state) {
  SendLogToTemporaryFolder();
  const Text block = Block(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    fendrake::TextBlocks blocks;
    blocks.SectionByType(block, false, fendrake::kOtherLanguage, false);
    blocks.ColorCode();
    benchmark::DoNotOptimize(blocks.JoinFromTokens());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * block.size()));
  state.SetComplexityN(static_cast<int64_t>(block.size()));
}
BENCHMARK(BM_SectionColourJoin)
    ->Arg(512 << 10)
    ->Arg(1 << 20)
    ->Arg(2 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_VeltraneXmlBlock(benchmark::State& state) {
  SendLogToTemporaryFolder();
  const Text help = T("<veltrane:xml>") + Block(static_cast<size_t>(state.range(0))) + T("</veltrane:xml>");
  for (auto _ : state) {
    Text text = help;
    fendrake::ProcessVeltraneTag(text, T("XML"));
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * help.size()));
  state.SetComplexityN(static_cast<int64_t>(help.size()));
}
BENCHMARK(BM_VeltraneXmlBlock)
    ->Arg(512 << 10)
    ->Arg(1 << 20)
    ->Arg(2 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_OneTagOfManyAttributes(benchmark::State& state) {
  SendLogToTemporaryFolder();
  Text tag = T("<x");
  for (size_t i = 0; tag.size() < (1u << 20); ++i) {
    tag += T(" a" + std::to_string(i) + "='v' b=\"w\" c=3 d");
  }
  tag += T(">t</x>");
  for (auto _ : state) {
    fendrake::TextBlocks blocks;
    blocks.SectionByType(tag, false, fendrake::kOtherLanguage, false);
    blocks.ColorCode();
    benchmark::DoNotOptimize(blocks.JoinFromTokens());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * tag.size()));
}
BENCHMARK(BM_OneTagOfManyAttributes)->Unit(benchmark::kMillisecond);

// Help text made of one tag repeated without an end: unclosed parameter
// blocks of one name, blocks opened and never closed, and one-line tags
// sharing a line, and result-set entries left unclosed. Each tag's text ends where the next tag starts, so the
// time grows with the text, not its square.
void BM_UnclosedHelpTags(benchmark::State& state) {
  SendLogToTemporaryFolder();
  const char* units[] = {"##PD_BEGIN @a ^^ x ", "##EX_BEGIN x ", "##SA x ", "##RS_BEGIN ^^ x "};
  const Text unit = T(units[state.range(0)]);
  Text help;
  while (help.size() < static_cast<size_t>(state.range(1))) help += unit;
  help += T("##EX_END");
  for (auto _ : state) {
    fendrake::Attributes parameters;
    fendrake::ParseAttributedHelpTag(T("##PD\\b"), help, parameters, true, fendrake::kPDBlockPattern,
                                     T("##PD_END"), true);
    benchmark::DoNotOptimize(fendrake::GetBlockComment(T("##EX_BEGIN\\b"), T("(--)?\\s*##EX_END\\b"), help));
    benchmark::DoNotOptimize(fendrake::GetSingleItemComment(T("##SA\\b"), T(";"), help));
    fendrake::ResultSets sets;
    fendrake::ParseResultSetHelpTag(help, sets, true);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * help.size()));
}
BENCHMARK(BM_UnclosedHelpTags)
    ->ArgsProduct({{0, 1, 2, 3}, {16 << 10, 64 << 10, 256 << 10}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
