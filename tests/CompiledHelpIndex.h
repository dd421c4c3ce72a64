#pragma once
// Help files read with chmls, as the tests check them.
//
// chmls takes an exclusive lock on the help file it reads and gives up at
// once ("Unable to open file ...: Try again") while another chmls holds
// it. ctest runs tests side by side, so a test hands chmls only a help file
// of its own: one it wrote into its scratch folder, or a copy there
// (OwnCopy) of one that other tests read too, such as the build's manual.
// A chmls run that fails fails the test with chmls's own words (Ran).
//
// The keyword index as a help viewer lists it: a file with a compiled
// keyword tree ($WWKeywordLinks/BTree) is read as the viewers read it,
// listing block after listing block, each entry's name up to its NUL, going
// on to the following block for as long as a block's link to the next one
// is not -1. A file without one is read from the sitemap index file its
// system data names, which the viewers then show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Paths.h"
#include "platform/Process.h"

namespace compiled_help {

// One chmls run: its output and, apart from it, what it wrote to its error
// stream (its banner, and why it failed), which could otherwise land inside
// a listed name.
struct ChmlsRun {
  std::string command;
  int exitCode = -1;
  std::string output;
  std::string errors;
};

// chmls with arguments; its error stream goes to a file in scratch, a
// folder of the calling test's own.
inline ChmlsRun RunChmls(const std::vector<std::string>& arguments, const std::filesystem::path& scratch) {
  const std::filesystem::path errors = scratch / "chmls-errors.txt";
  std::vector<std::string> argv{"sh", "-c", "exec chmls \"$@\" 2>\"$0\"", errors.string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  ChmlsRun run;
  run.command = "chmls";
  for (const std::string& argument : arguments) run.command += " " + argument;
  const platform::ProcessResult result = platform::RunProcess(argv, {.captureOutput = true, .workingDirectory = {}});
  run.exitCode = result.started ? result.exitCode : -1;
  run.output = result.output;
  run.errors = platform::ReadFileBytes(errors).value_or("");
  return run;
}

// Whether chmls did what it was asked; if not, the failure says what chmls
// said, so that a help file it could not open shows as that rather than as
// pages missing from it.
inline ::testing::AssertionResult Ran(const ChmlsRun& run) {
  if (run.exitCode == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << run.command << " ended with exit code " << run.exitCode << ":\n"
                                       << run.errors << run.output;
}

// The output of a chmls run that is expected to succeed.
inline std::string Chmls(const std::vector<std::string>& arguments, const std::filesystem::path& scratch) {
  const ChmlsRun run = RunChmls(arguments, scratch);
  EXPECT_TRUE(Ran(run));
  return run.output;
}

// A copy of a help file in the test's own folder, for chmls to lock.
inline std::filesystem::path OwnCopy(const std::filesystem::path& chm, const std::filesystem::path& scratch) {
  const std::filesystem::path copy = scratch / chm.filename();
  std::filesystem::copy_file(chm, copy, std::filesystem::copy_options::overwrite_existing);
  return copy;
}

// The names a "chmls -n list" output holds (without their leading "/"),
// each with how often it is listed.
inline std::map<std::string, int> ListedNames(const std::string& listing) {
  std::map<std::string, int> names;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line[0] == '/') ++names[line.substr(1)];
  }
  return names;
}

// The values of a sitemap's "Name" parameters, in order.
inline std::vector<std::string> SitemapNames(const std::string& sitemap) {
  std::string lower = sitemap;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::vector<std::string> names;
  const std::string param = "name=\"name\"";
  const std::string value = "value=\"";
  for (size_t at = lower.find(param); at != std::string::npos; at = lower.find(param, at + 1)) {
    const size_t start = lower.find(value, at);
    if (start == std::string::npos) break;
    const size_t first = start + value.size();
    names.push_back(sitemap.substr(first, sitemap.find('"', first) - first));
  }
  return names;
}

// The names of a compiled keyword tree's entries in the order a viewer
// meets them (characters beyond ASCII as "?").
inline std::vector<std::string> KeywordTreeNames(const std::string& tree) {
  constexpr size_t kHeader = 0x4c;
  constexpr size_t kBlockHeader = 12;
  const auto byte = [&](size_t at) { return static_cast<uint32_t>(static_cast<unsigned char>(tree[at])); };
  const auto word = [&](size_t at) { return byte(at) | byte(at + 1) << 8; };
  const auto dword = [&](size_t at) { return word(at) | word(at + 2) << 16; };
  std::vector<std::string> names;
  if (tree.size() < kHeader) return names;
  const size_t blockSize = word(4);
  for (size_t block = kHeader; blockSize > kBlockHeader && block + kBlockHeader <= tree.size();
       block += blockSize) {
    const size_t end = std::min(tree.size(), block + blockSize - std::min<size_t>(word(block), blockSize));
    for (size_t at = block + kBlockHeader; at + 2 <= end;) {
      std::string name;
      for (; at + 2 <= end && word(at) != 0; at += 2) name += word(at) < 0x80 ? static_cast<char>(word(at)) : '?';
      at += 2;
      if (at + 16 > end) break;
      const bool seeAlso = word(at) != 0;
      const size_t pairs = dword(at + 12);
      at += 16;
      if (seeAlso) {
        while (at + 2 <= end && word(at) != 0) at += 2;
        at += 2;
      } else {
        at += 4 * pairs;
      }
      at += 8;
      names.push_back(name);
    }
    if (dword(block + 8) == 0xffffffffu) break;
  }
  return names;
}

// The index's entry names as a viewer lists them; scratch is a folder of
// the test's own for the files read out of the help file, which is the
// test's own too.
inline std::vector<std::string> ViewerIndexNames(const std::filesystem::path& chm,
                                                 const std::filesystem::path& scratch) {
  const std::string tree = "$WWKeywordLinks/BTree";
  if (ListedNames(Chmls({"-n", "list", chm.string()}, scratch)).count(tree)) {
    Chmls({"extract", chm.string(), "/" + tree, (scratch / "BTree").string()}, scratch);
    return KeywordTreeNames(platform::ReadFileBytes(scratch / "BTree").value_or(""));
  }
  const std::string system = Chmls({"printsystem", chm.string()}, scratch);
  const std::string label = "Index file from [options]";
  const size_t at = system.find(label);
  if (at == std::string::npos) return {};
  const size_t first = system.find(':', at) + 1;
  std::string name = system.substr(first, system.find('\n', first) - first);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.pop_back();
  Chmls({"extract", chm.string(), "/" + name, (scratch / "index.hhk").string()}, scratch);
  return SitemapNames(platform::ReadFileBytes(scratch / "index.hhk").value_or(""));
}

// What a viewer lists beyond the expected names and what it leaves out,
// for a failure message ("" when both hold the same names).
inline std::string Mismatch(std::vector<std::string> listed, std::vector<std::string> expected) {
  std::sort(listed.begin(), listed.end());
  std::sort(expected.begin(), expected.end());
  std::string text;
  using Names = std::vector<std::string>;
  const auto add = [&](const char* label, const Names& from, const Names& without) {
    Names only;
    std::set_difference(from.begin(), from.end(), without.begin(), without.end(), std::back_inserter(only));
    if (only.empty()) return;
    text += label;
    for (const std::string& name : only) text += " [" + name + "]";
    text += "\n";
  };
  add("listed, not in the index:", listed, expected);
  add("in the index, not listed:", expected, listed);
  return text;
}

}  // namespace compiled_help
