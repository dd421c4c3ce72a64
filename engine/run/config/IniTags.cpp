#include "engine/run/config/IniTags.h"

#include "engine/model/DocumentedObject.h"
#include "engine/model/modXMLHelper.h"
#include "engine/support/HelpComments.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"
#include "platform/RegExp.h"

namespace fendrake {

using platform::T;
using platform::TextView;
using platform::TrimBlanks;

namespace {

constexpr char32_t kLevelSeparator[] = U"^^";

// The rest of the line from `from`, blanks around it dropped. Only the line
// itself is looked at, so a long file with many tags stays linear.
Text LineValue(TextView ini, size_t from, bool keepCR) {
  const size_t start = ini.find_first_not_of(U' ', from);
  if (start == TextView::npos) return {};
  const size_t lineFeed = ini.find(U'\n', start);
  if (lineFeed == TextView::npos) return platform::TrimRightBlanks(ini.substr(start));
  Text line(ini.substr(start, lineFeed - start));
  if (line == U"\r") return {};
  if (!keepCR && !line.empty() && line.back() == U'\r') line.pop_back();
  return line;
}

// The text of the tag's "_BEGIN" ... "_END" blocks.
Text BlockText(TextView ini, const char* tag) {
  const Text name = T(tag);
  return GetBlockComment(T("##") + name + T(R"(_BEGIN\s+)"), T(R"((--)?\s*##)") + name + T(R"(_END\b)"), ini);
}

// A new description is added after the one a section has.
void AppendDescription(TOCSection& section, const Text& description) {
  platform::AppendSeparated(section.Value, U" ", description);
}

// A standard group's description: an empty one clears it.
void DescribeStandardSection(TOCSection& section, const Text& description) {
  if (description.empty()) {
    section.Value.clear();
  } else {
    AppendDescription(section, description);
  }
}

// The custom contents layout that the "##AT" lines build: a "custom" root
// with one "group" (name = the section key, a "description" child) per new
// section.
class CustomLayout {
 public:
  void AddGroup(const Text& key, const Text& description) {
    if (!root_) {
      document_ = GetDocument(true);
      root_ = AddElement(document_->AsNode(), T("custom"));
    }
    const XmlNode group = AddElement(root_, T("group"));
    group.setAttribute(T("name"), key);
    AddElement(group, T("description"), description);
  }
  // The "toc" element of the layout; none when no group was added.
  XmlNode Contents() const {
    if (!root_) return {};
    return TransformNodes(T("xsl\\CustomTOCLoad.xsl"), T("toc"), document_->AsNode());
  }

 private:
  std::optional<XmlDocument> document_;
  XmlNode root_;
};

struct AppliesToLine {
  Text Key;  // the level names, each trimmed, joined with "__"
  Text Description;
};

AppliesToLine SplitAppliesTo(const Text& value) {
  std::vector<Text> parts = platform::Split(value, kLevelSeparator);
  AppliesToLine line;
  line.Description = TrimBlanks(parts.back());
  parts.pop_back();
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) line.Key += kSectionSeparator;
    line.Key += TrimBlanks(parts[i]);
  }
  return line;
}

// The text up to the first "^^" or, without one, the first blank, and the
// trimmed rest; without either separator the whole text and no rest.
std::pair<Text, Text> SplitFirstName(const Text& text) {
  size_t cut = text.find(kLevelSeparator);
  size_t skip = 2;
  if (cut == Text::npos) {
    cut = text.find(U' ');
    skip = 1;
  }
  if (cut == Text::npos) return {TrimBlanks(text), {}};
  return {TrimBlanks(text.substr(0, cut)), TrimBlanks(text.substr(cut + skip))};
}

void ApplyAppliesTo(RunContext& run, const AppliesToLine& line, CustomLayout& layout) {
  auto& custom = *EnsureCreated(run.Model.CustomSections);
  if (const auto section = custom.Find(line.Key)) {
    AppendDescription(*section, line.Description);
  } else if (const auto standard = EnsureCreated(run.Model.StandardSections)->Find(line.Key)) {
    DescribeStandardSection(*standard, line.Description);
  } else {
    custom.Add(line.Key, line.Description, false, kLeadNone)->ShowLinks = true;
    layout.AddGroup(line.Key, line.Description);
  }
}

}  // namespace

std::vector<Text> IniTagValues(TextView ini, TextView pattern, size_t nameLength, bool keepCR) {
  const platform::RegExp tag{pattern, true, true};
  std::vector<Text> values;
  for (const auto& match : tag.Execute(ini)) {
    values.push_back(LineValue(ini, match.FirstIndex + nameLength, keepCR));
  }
  return values;
}

void ReadPageTags(RunContext& run, TextView ini) {
  const auto descriptions = IniTagValues(ini, T(R"(##PR\s+)"), 4);
  if (descriptions.empty()) {
    platform::AppendTrimmed(run.ProjectDescription, BlockText(ini, "PR"));
  }
  for (const Text& value : descriptions) run.ProjectDescription += U" " + value;

  const auto copyright = IniTagValues(ini, T(R"(##CO\s+)"), 4, true);
  if (copyright.empty()) {
    platform::AppendTrimmed(run.Copyright, BlockText(ini, "CO"));
  } else {
    run.Copyright.clear();
    for (const Text& value : copyright) run.Copyright += U" " + value;
  }

  const auto styleSheets = IniTagValues(ini, T(R"(##CSSINCLUDE\s+)"), 12);
  run.StyleSheet = styleSheets.empty() || styleSheets.front().empty() ? T("stylesheet.css") : styleSheets.front();

  const auto headers = IniTagValues(ini, T(R"(##PPH\s+)"), 5);
  Text& header = run.State.ProjectPageHeader;
  if (headers.empty()) {
    platform::AppendTrimmed(header, BlockText(ini, "PPH"));
  } else {
    header.clear();
    for (const Text& value : headers) platform::AppendTrimmed(header, value);
  }
}

void ReadAppliesToTags(RunContext& run, TextView ini) {
  CustomLayout layout;
  for (const Text& value : IniTagValues(ini, T(R"(##AT\b)"), 4)) {
    LetHostRun();
    const AppliesToLine line = SplitAppliesTo(value);
    if (line.Key.empty()) {
      // A nameless group would stand in the contents with no caption.
      WriteLog(T("The ##AT line [") + value + T("] names no group and is ignored."), 0);
      continue;
    }
    ApplyAppliesTo(run, line, layout);
  }
  if (XmlNode contents = layout.Contents()) run.CustomTOC = contents;
}

void ReadStandardGroupTags(RunContext& run, TextView ini) {
  auto& standard = *EnsureCreated(run.Model.StandardSections);
  for (const Text& value : IniTagValues(ini, T(R"(##ATG\b)"), 5)) {
    LetHostRun();
    const auto [first, rest] = SplitFirstName(value);
    const auto [second, description] = SplitFirstName(rest);
    const Text key = second.empty() ? first : first + kSectionSeparator + second;
    if (const auto section = standard.Find(key)) DescribeStandardSection(*section, description);
  }
}

}  // namespace fendrake
