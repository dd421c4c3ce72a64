#include "engine/run/help/HelpContents.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/model/KeySort.h"
#include "engine/model/TOCSections.h"
#include "engine/run/help/HTMLContentsPage.h"
#include "engine/run/help/HelpProject.h"
#include "engine/run/output/OutputFiles.h"
#include "engine/run/output/PageFile.h"
#include "engine/run/output/PageNames.h"
#include "engine/run/output/PagePlaceholders.h"
#include "engine/support/HTMLText.h"
#include "engine/run/RunContext.h"
#include "engine/run/output/SectionPageName.h"
#include "engine/support/modErrorHandler.h"

namespace fendrake {

using platform::T;

namespace {

constexpr char kClass[] = "HTMLGenerator";
constexpr char32_t kLineBreak[] = U"\r\n";

using Sections = std::vector<TOCSectionPtr>;

// Takes what is made of a sitemap so far; the maker goes on from empty.
using SitemapDrain = std::function<void(std::string_view)>;
// Takes one entry in place of its sitemap object.
using EntryDrain = std::function<void(const TOCDatum&)>;

// The sitemap is made as UTF-8 bytes: for a large project it is a few times
// its sources, and as text four times that again. With a drain, what is
// made is handed on after each list of entries and each top-level
// section, so that no more than one list is held; with an entry drain as
// well, the entries of a group's list go to it rather than into the text.
struct Sitemap : std::string {
  const SitemapDrain* Drain = nullptr;
  const EntryDrain* Entries = nullptr;

  void HandOn() {
    if (!Drain || empty()) return;
    (*Drain)(*this);
    clear();
  }
};

void Put(Sitemap& out, TextView text) { platform::AppendUtf8(out, text); }

// A sitemap object naming a group and its group page. Form B has a blank
// in front.
Text GroupNode(TextView name, TextView key, bool leadingBlank) {
  Text node = leadingBlank ? T(" ") : Text();
  node += T("<LI> <OBJECT type=\"text/sitemap\">");
  node += kLineBreak;
  node += T("<param name=\"Name\" value=\"") + EscapeHTML(name, kEscapeHelpName) + T("\">");
  node += kLineBreak;
  node += T("<param name=\"Local\" value=\"") + EscapeHTML(SectionPageName(key)) + T("\">");
  node += kLineBreak;
  node += T("</OBJECT>");
  node += kLineBreak;
  return node;
}

Text NodeA(TextView name, TextView key) { return GroupNode(name, key, false); }
Text NodeB(TextView name, TextView key) { return GroupNode(name, key, true); }

std::string InsertedBlock(std::string_view inserted) {
  std::string block = "<ul>\r\n";
  block += inserted;
  block += "</ul>\r\n";
  return block;
}

Text FullKey(TextView prefix, TextView key) {
  return prefix.empty() ? Text(key) : Text(prefix) + kSectionSeparator + Text(key);
}

Text KeyOf(const TOCSectionPtr& section) { return platform::TrimBlanks(section->Key); }

Text LabelOf(const TOCSectionPtr& section) {
  const Text display = platform::TrimBlanks(section->DisplayText);
  return display.empty() ? KeyOf(section) : display;
}

bool IsDataPresentInGroup(const Sections& sections, const TOCDataGroup& group, TextView prefix) {
  for (const auto& section : sections) {
    const auto data = group.Find(FullKey(prefix, KeyOf(section)));
    if (data && data->Count() > 0) return true;
  }
  return false;
}

// A child of a group as the writers see it: keyed relative to its parent,
// without a display text of its own.
TOCSectionPtr RelativeChild(const TOCSection& from, TextView relativeKey) {
  auto child = std::make_shared<TOCSection>();
  child->Key = platform::TrimBlanks(relativeKey);
  child->Value = from.Value;
  child->DataSorted = from.DataSorted;
  return child;
}

bool StartsWith(TextView text, TextView start) { return text.substr(0, start.size()) == start; }

// The sections still in the working list, in order, that lie below key.
Sections Descendants(const Sections& work, const std::set<Text>& removed, const Text& key) {
  const Text start = key + kSectionSeparator;
  Sections below;
  for (const auto& section : work) {
    const Text other = KeyOf(section);
    if (!removed.count(other) && StartsWith(other, start)) below.push_back(section);
  }
  StableSortNoCase(below, enumSortOrder::eAscending, [](const TOCSectionPtr& s) { return s->Key; });
  return below;
}

void WriteHHCLowestLevelDetails(Sitemap& out, const TOCSection& section, const TOCDataGroup& group, TextView prefix,
                                bool heading, std::string_view inserted, const Text& subordinateKey) {
  Guarded(kClass, "WriteHHCLowestLevelDetails", [&] {
    const Text key = platform::TrimBlanks(section.Key);
    const Text full = FullKey(prefix, key);
    // The entries go straight into the sitemap: for the group of every
    // procedure they are most of it.
    const auto data = section.SuppressDataInTOC ? TOCDataPtr() : group.Find(full);
    if (data && data->Count() > 0) {
      if (heading && !prefix.empty()) out += "<UL>\r\n";
      if (heading) {
        const Text display = platform::TrimBlanks(section.DisplayText);
        Put(out, NodeB(display.empty() ? key : display, full));
      }
      if (full == subordinateKey) out += InsertedBlock(inserted);
      data->AppendHHCUtf8(out, section.DataSorted, section.LeadFixedContent, [&out] { out.HandOn(); },
                          out.Drain && out.Entries ? *out.Entries : EntryDrain());
      out.HandOn();
      if (heading && !prefix.empty()) out += " </UL>";
    } else if (!subordinateKey.empty() && full == subordinateKey) {
      Put(out, NodeA(subordinateKey, subordinateKey));
      out += InsertedBlock(inserted);
    }
  });
}

void WriteHHCGroupHeader(Sitemap& text, Sections children, const TOCDataGroup& group, const Text& parentKey);

// One group of nested keys below a parent, gathered before it is written.
struct OpenGroup {
  Text Name;
  Text FullKey;
  bool Sorted = false;
  Text PendingNode;
  Sections Children;
};

void CloseGroup(Sitemap& text, OpenGroup& open, const TOCDataGroup& group) {
  bool nodeWritten = false;
  if (IsDataPresentInGroup(open.Children, group, open.FullKey)) {
    Put(text, open.PendingNode);
    nodeWritten = true;
    WriteHHCGroupHeader(text, open.Children, group, open.FullKey);
  }
  TOCSection own;
  own.Key = open.FullKey;
  own.DataSorted = open.Sorted;
  Sitemap entries;
  WriteHHCLowestLevelDetails(entries, own, group, Text(), false, {}, Text());
  if (entries.empty()) return;
  if (!nodeWritten) Put(text, open.PendingNode);
  text += entries;
}

// The entries of the remaining children, without nodes: what is left when
// a level cannot be laid out.
void WriteRemainingEntries(Sitemap& text, const Sections& children, const std::set<Text>& handled,
                           const TOCDataGroup& group, const Text& parentKey) {
  for (const auto& child : children) {
    if (handled.count(KeyOf(child))) continue;
    WriteHHCLowestLevelDetails(text, *child, group, parentKey, false, {}, Text());
  }
}

// Every remaining nested key of the level, grouped by its first component.
// Returns false when the level had to stop.
bool WriteNestedGroups(Sitemap& text, const Sections& children, std::set<Text>& handled, const TOCDataGroup& group,
                       const Text& parentKey) {
  Sections records;
  for (const auto& child : children) {
    if (!handled.count(KeyOf(child)) && KeyOf(child).find(kSectionSeparator) != Text::npos) {
      records.push_back(child);
    }
  }
  StableSortNoCase(records, enumSortOrder::eAscending, [](const TOCSectionPtr& s) { return s->Key; });
  bool opened = false;
  std::optional<OpenGroup> open;
  for (const auto& record : records) {
    const Text key = KeyOf(record);
    handled.insert(key);
    const size_t cut = key.find(kSectionSeparator);
    const Text first = key.substr(0, cut);
    if (first.empty()) {
      WriteLog(T("HHCGroupHeader for header [") + parentKey + T("] had NULL key match.  Key was [") + key +
                   T("] with folder [") + key + T("] on current level [") + (open ? open->Name : Text()) +
                   T("].  This section will abort processing. "),
               0);
      if (!open) {
        WriteLog(T("HHCGroupHeader writing current level data for failed collector.  HHC Structure may be "
                   "compromised."),
                 0);
        WriteRemainingEntries(text, children, handled, group, parentKey);
        return false;
      }
      // The records after it are not read.
      for (const auto& rest : records) handled.insert(KeyOf(rest));
      break;
    }
    if (!open || open->Name != first) {
      if (open) CloseGroup(text, *open, group);
      handled.insert(first);
      if (!opened && !parentKey.empty()) {
        text += "<UL>\r\n";
        opened = true;
      }
      open = OpenGroup{first, FullKey(parentKey, first), record->DataSorted, Text(), {}};
      open->PendingNode = NodeB(first, open->FullKey);
    }
    open->Children.push_back(RelativeChild(*record, key.substr(cut + 2)));
  }
  if (open) CloseGroup(text, *open, group);
  if (opened) text += " </UL>";
  return true;
}

bool IsLeaf(const TOCSectionPtr& child, const Sections& children) {
  const Text start = KeyOf(child) + kSectionSeparator;
  for (const auto& other : children) {
    if (StartsWith(KeyOf(other), start)) return false;
  }
  return true;
}

void WriteHHCGroupHeader(Sitemap& text, Sections children, const TOCDataGroup& group, const Text& parentKey) {
  Guarded(kClass, "WriteHHCGroupHeader", [&] {
    if (children.empty() || !IsDataPresentInGroup(children, group, parentKey)) return;
    std::set<Text> handled;
    for (const auto& child : children) {
      if (handled.count(KeyOf(child))) continue;
      if (IsLeaf(child, children)) {
        WriteHHCLowestLevelDetails(text, *child, group, parentKey, true, {}, Text());
        handled.insert(KeyOf(child));
        continue;
      }
      if (!WriteNestedGroups(text, children, handled, group, parentKey)) return;
    }
  });
}

// A section with groups below it: its node and nested groups (when they
// hold entries), then its own entries.
void WriteSectionWithDescendants(Sitemap& out, const TOCSectionPtr& section, const Sections& below,
                                 const TOCDataGroup& group) {
  const Text key = KeyOf(section);
  Sections children;
  for (const auto& descendant : below) {
    children.push_back(RelativeChild(*descendant, KeyOf(descendant).substr(key.size() + 2)));
  }
  const bool hasData = IsDataPresentInGroup(children, group, key);
  if (hasData) {
    Put(out, NodeA(LabelOf(section), key));
    WriteHHCGroupHeader(out, children, group, key);
  }
  WriteHHCLowestLevelDetails(out, *section, group, Text(), !hasData, {}, Text());
}

void RecordFile(HTMLGenerator& generator, const Text& path) {
  try {
    RecordCleanupFile(generator, path);
  } catch (...) {
    // Clean-up is a courtesy; the file itself was written.
  }
}

Sections InOrder(const TOCSections* sections) {
  return sections ? sections->Members() : Sections();
}

// Room for the sitemap of a group's entries, made before it is written:
// grown step by step, the old and the new room of a large sitemap are both
// held at each step. Room beyond what is written is never touched, so it
// costs no memory.
size_t SitemapRoom(const TOCDataGroup& group, std::string_view inserted) {
  size_t room = inserted.size() + 4096;
  for (const auto& list : group) {
    for (const auto& entry : *list) room += 160 + 6 * entry->Key().size() + 4 * entry->Value().size();
  }
  return room;
}

// With a drain, each top-level section goes to it once written and the
// rest is returned; without, the whole sitemap is returned.
Sitemap SectionSitemap(const Sections& sections, const TOCDataGroup& group, std::string_view inserted,
                       const Text& subordinateKey, const SitemapDrain* drain = nullptr,
                       const EntryDrain* entries = nullptr) {
  return Guarded(kClass, "WriteHHCSection", [&] {
    Sitemap out;
    out.Drain = drain;
    out.Entries = entries;
    if (!drain) out.reserve(SitemapRoom(group, inserted));
    if (sections.empty() || !IsDataPresentInGroup(sections, group, Text())) {
      if (subordinateKey.empty() || sections.empty()) return out;
      out += "\r\n";
      Put(out, NodeA(subordinateKey, subordinateKey));
      out += "<UL>\r\n";
      out += inserted;
      out += " </UL> \r\n";
      return out;
    }
    std::set<Text> removed;
    for (const auto& section : sections) {
      const Text key = KeyOf(section);
      if (removed.count(key)) continue;
      const Sections below = Descendants(sections, removed, key);
      removed.insert(key);
      if (!below.empty()) {
        for (const auto& descendant : below) removed.insert(KeyOf(descendant));
        WriteSectionWithDescendants(out, section, below, group);
      } else {
        WriteHHCLowestLevelDetails(out, *section, group, Text(), true, inserted, subordinateKey);
      }
      out.HandOn();
    }
    return out;
  });
}

Sitemap ModelSitemap(const std::shared_ptr<TOCSections>& sections, const std::shared_ptr<TOCDataGroup>& group,
                     std::string_view inserted, const Text& subordinateKey, const SitemapDrain* drain = nullptr,
                     const EntryDrain* entries = nullptr) {
  if (!group) return SectionSitemap(InOrder(sections.get()), TOCDataGroup(), inserted, subordinateKey, drain, entries);
  return SectionSitemap(InOrder(sections.get()), *group, inserted, subordinateKey, drain, entries);
}

// The sitemap of both models in the layout's order.
Sitemap ContentsSitemap(const RunModel& model) {
  Sitemap standard = ModelSitemap(model.StandardSections, model.StandardGroupData, {}, Text());
  if (!model.SubordinateGroup.empty()) {
    return ModelSitemap(model.CustomSections, model.CustomGroupData, standard, model.SubordinateGroup);
  }
  const Sitemap custom = ModelSitemap(model.CustomSections, model.CustomGroupData, {}, Text());
  // The standard part holds every object's entries: it takes the custom
  // part in place rather than being copied behind it.
  if (model.StandardGroupsFirst) {
    standard += custom;
  } else {
    standard.insert(0, custom);
  }
  return standard;
}

// The same sitemap handed on in pieces, so that it is never held whole
// when nothing needs it whole. A subordinate group takes the whole
// standard part inside it, so that layout is made whole. The entries of
// the lists go to entries, each where its sitemap object would stand.
void HandOnContentsSitemap(const RunModel& model, const SitemapDrain& drain, const EntryDrain& entries) {
  if (!model.SubordinateGroup.empty()) {
    drain(ContentsSitemap(model));
    return;
  }
  const auto handOn = [&](const std::shared_ptr<TOCSections>& sections, const std::shared_ptr<TOCDataGroup>& group) {
    drain(ModelSitemap(sections, group, {}, Text(), &drain, &entries));
  };
  if (model.StandardGroupsFirst) {
    handOn(model.StandardSections, model.StandardGroupData);
    handOn(model.CustomSections, model.CustomGroupData);
  } else {
    handOn(model.CustomSections, model.CustomGroupData);
    handOn(model.StandardSections, model.StandardGroupData);
  }
}

}  // namespace

Text WriteHHCSection(const Sections& sections, const TOCDataGroup& group, const Text& inserted,
                     const Text& subordinateKey) {
  return platform::FromUtf8(SectionSitemap(sections, group, platform::ToUtf8(inserted), subordinateKey));
}

void WriteHHC(HTMLGenerator& generator) {
  Guarded(kClass, "WriteHHC", [&] {
    RunContext& run = generator.Context();
    const GeneratorSettings& settings = run.Settings;
    // The group pages first: the sitemap and the contents file, each many
    // times the size of the sources for a large project, are not held
    // while those pages are made.
    if (run.Model.StandardSections) {
      WriteAppliesToSection(generator, *run.Model.StandardSections, run.Model.StandardGroupData.get());
    }
    if (!settings.CHMOutput) {
      // Only the HTML contents page reads the sitemap: it takes it as it
      // is made.
      if (settings.HTMLOutput) {
        WriteHTMLToCInPieces(generator, [&](const SitemapDrain& drain, const EntryDrain& entries) {
          HandOnContentsSitemap(run.Model, drain, entries);
        });
      }
      return;
    }
    const Sitemap contents = ContentsSitemap(run.Model);
    // The contents file is made only when it is written, and let go before
    // the HTML contents page is made from the same sitemap.
    Text text;
    {
      PagePlaceholders fills;
      fills.Fill(U"##TemplateProject", EscapeHTML(settings.ProjectName));
      fills.Fill(U"##TemplateAppliesTo", platform::FromUtf8(contents));
      fills.Fill(U"##TemplateATOverview", EscapeHTML(run.Engine->Formatter().TypeName().Overview()));
      text = fills.Apply(run.Templates.HelpContents);
    }
    const Text path = PagePath(generator, platform::TrimBlanks(run.ProjectFile) + T(".hhc"));
    WriteOutputText(path, text);
    RecordFile(generator, path);
    Text().swap(text);
    if (settings.HTMLOutput) WriteHTMLToC(generator, contents);
  });
}

}  // namespace fendrake
