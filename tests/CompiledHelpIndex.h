#pragma once
// The keyword index of a compiled help file as a help viewer lists it, read
// with chmls. A file with a compiled keyword tree ($WWKeywordLinks/BTree)
// is read as the viewers read it: listing block after listing block, each
// entry's name up to its NUL, going on to the following block for as long
// as a block's link to the next one is not -1. A file without one is read
// from the sitemap index file its system data names, which the viewers
// then show.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Paths.h"
#include "platform/Process.h"

namespace compiled_help {

inline std::string Chmls(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{"chmls"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return platform::RunProcess(argv, {.captureOutput = true, .workingDirectory = {}}).output;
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

// The index's entry names as a viewer lists them; scratch is an empty
// folder for the files read out of the help file.
inline std::vector<std::string> ViewerIndexNames(const std::filesystem::path& chm,
                                                 const std::filesystem::path& scratch) {
  const std::string tree = "/$WWKeywordLinks/BTree";
  if (Chmls({"-n", "list", chm.string()}).find(tree + "\n") != std::string::npos) {
    Chmls({"extract", chm.string(), tree, (scratch / "BTree").string()});
    return KeywordTreeNames(platform::ReadFileBytes(scratch / "BTree").value_or(""));
  }
  const std::string system = Chmls({"printsystem", chm.string()});
  const std::string label = "Index file from [options]";
  const size_t at = system.find(label);
  if (at == std::string::npos) return {};
  const size_t first = system.find(':', at) + 1;
  std::string name = system.substr(first, system.find('\n', first) - first);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.pop_back();
  Chmls({"extract", chm.string(), "/" + name, (scratch / "index.hhk").string()});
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
