#include "engine/model/TOCData.h"

#include <algorithm>
#include <string>

#include "engine/model/KeySort.h"
#include "engine/model/TOCSection.h"
#include "engine/model/XMLPartWriter.h"
#include "engine/model/modXMLHelper.h"
#include "engine/support/HTMLText.h"
#include "engine/support/Masking.h"
#include "engine/support/SafeText.h"
#include "engine/support/ScanText.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"
#include "platform/XmlEscape.h"

namespace fendrake {

using platform::T;

namespace {

constexpr std::string_view kClass = "TOCData";
// Bytes of entries gathered before they are written out.
constexpr size_t kXMLBlockBytes = 64 * 1024;

// The "Entry" element TOCDatum::AsXML makes, appended to out as the
// document's writer writes it: written here rather than through a document,
// since a project's contents and index hold an entry or two for every
// object, and building each as an element cost more than the rest of the
// document's head.
void AppendEntryXML(std::string& out, const TOCDatum& entry) {
  out.append("<Entry");
  platform::AppendXmlAttribute(out, "name", entry.Key());
  platform::AppendXmlAttribute(out, "type", std::to_string(entry.ObjectType));
  if (entry.HasOwnIcon()) platform::AppendXmlAttribute(out, "icon", std::to_string(entry.IconIndex));
  platform::AppendXmlAttribute(out, "file", entry.Value());
  std::string_view indexKey = entry.IndexKey();
  while (!indexKey.empty() && indexKey.front() == ' ') indexKey.remove_prefix(1);
  while (!indexKey.empty() && indexKey.back() == ' ') indexKey.remove_suffix(1);
  platform::AppendXmlAttribute(out, "IndexKey", indexKey);
  platform::AppendXmlAttribute(out, "FixedContent", entry.FixedContent ? "True" : "False");
  out.append("/>");
}

bool IsTrimmedUtf8(std::string_view text) { return text.empty() || (text.front() != ' ' && text.back() != ' '); }

// The text without its outer blanks, as a view of it.
std::string_view TrimmedUtf8(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The key a case-sensitive list gives an entry's text.
std::string HexKeyOf(std::string_view key) { return platform::ToUtf8(KeyOfName(platform::FromUtf8(key), true)); }

// An entry's text inside markup. An entry names what the analysis read
// from masked SQL, so it is unmasked as a page's own name is.
Text EscapeEntryText(TextView text) { return EscapeHTML(UnmaskedText(text), kEscapeEntryText); }

// The same as UTF-8, for the help contents. A text without placeholders
// is its own unmasked form, and every character the escape replaces is
// ASCII: such a text is escaped a byte at a time.
void AppendEscapedEntryText(std::string& out, std::string_view text) {
  if (MayHoldPlaceholderUtf8(text)) {
    for (char32_t c : UnmaskedText(platform::FromUtf8(text))) {
      const TextView reference = platform::HTMLReference(c, kEscapeHelpEntryText);
      platform::AppendUtf8(out, reference.empty() ? TextView(&c, 1) : reference);
    }
    return;
  }
  size_t copied = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80) continue;
    const TextView reference = platform::HTMLReference(byte, kEscapeHelpEntryText);
    if (reference.empty()) continue;
    out.append(text.substr(copied, i - copied));
    platform::AppendUtf8(out, reference);
    copied = i + 1;
  }
  out.append(text.substr(copied));
}

// A group page's link; the page is made as text, so the entry is widened.
void AppendATEntry(Text& out, const TOCDatum& entry) {
  out += U"<a class='clsSectionLink' href=\"";
  out += SafeFileName(platform::FromUtf8(entry.Value()));
  out += U"\">";
  out += EscapeEntryText(platform::FromUtf8(entry.Key()));
  out += U"</a><br/>";
}

// Entry is a TOCDatumPtr or a plain pointer to the entry.
template <class Entry>
std::vector<Entry> Filtered(const std::vector<Entry>& entries, bool fixedContent) {
  std::vector<Entry> out;
  for (const auto& entry : entries) {
    if (entry->FixedContent == fixedContent) out.push_back(entry);
  }
  return out;
}

// The order of a sort: the fixed content first when asked for, then the
// rest by key.
template <class Entry>
std::vector<Entry> SortedEntries(std::vector<Entry> entries, enumSortOrder order, int32_t lead) {
  const auto keyOf = [](const Entry& entry) { return entry->Key(); };
  // Most lists hold no fixed content: they are sorted where they stand,
  // without the two copies of a list of tens of thousands.
  const bool anyFixed = lead != kLeadNone && std::any_of(entries.begin(), entries.end(),
                                                          [](const Entry& entry) { return entry->FixedContent; });
  if (!anyFixed) {
    StableSortNoCase(entries, order, keyOf);
    return entries;
  }
  std::vector<Entry> out = Filtered(entries, true);
  if (lead == kLeadSorted) StableSortNoCase(out, enumSortOrder::eAscending, keyOf);
  entries = Filtered(entries, false);
  StableSortNoCase(entries, order, keyOf);
  out.insert(out.end(), entries.begin(), entries.end());
  return out;
}

}  // namespace

// One sitemap object written straight as UTF-8: the sitemap of a large
// project holds one per entry and group.
void AppendHHCEntryUtf8(std::string& out, const TOCDatum& entry) {
  out += "<LI> <OBJECT type=\"text/sitemap\">\r\n<param name=\"Name\" value=\"";
  AppendEscapedEntryText(out, entry.Key());
  out += "\">\r\n<param name=\"Local\" value=\"";
  AppendSafeFileNameUtf8(out, entry.Value());
  out += "\">\r\n<param name=\"ImageNumber\" value=\"";
  out += entry.HasOwnIcon() ? std::to_string(entry.IconIndex) : std::string("11");
  out += "\">\r\n</OBJECT>\r\n";
}

template <class Fill>
TOCDatumPtr TOCData::KeptEntry(Fill&& fill) {
  auto datum = std::make_shared<TOCDatum>();
  try {
    fill(*datum);
    Keep(datum);
  } catch (...) {
    // Failures are suspended: logged, and the caller gets the entry,
    // unstored.
    LogSuspendedFailure(TOCDataPolicy::kClassName);
  }
  return datum;
}

TOCDatumPtr TOCData::Add(TextView key, TextView value, TextView indexKey) {
  return KeptEntry([&](TOCDatum& datum) {
    datum.SetTexts(platform::ToUtf8(TrimView(key)), platform::ToUtf8(TrimView(value)), platform::ToUtf8(indexKey));
  });
}

TOCDatumPtr TOCData::AddUtf8(std::string_view key, std::string_view value, std::string_view indexKey) {
  return KeptEntry([&](TOCDatum& datum) {
    datum.SetTexts(TrimmedUtf8(key), TrimmedUtf8(value), indexKey);
  });
}

void TOCData::Keep(const TOCDatumPtr& datum) {
  if (HexKeys()) {
    datum->SetStoreKey(HexKeyOf(datum->Key()));
  } else if (datum->StoreKey() != datum->Key()) {
    datum->SetStoreKey(datum->Key());
  }
  Changed();
  RawStore().Put(std::string(), datum);
}

bool TOCData::KeyedAsHere(const TOCDatum& datum) const {
  return HexKeys() ? datum.StoreKey() == HexKeyOf(datum.Key()) : datum.StoreKey() == datum.Key();
}

void TOCData::AddDatum(const TOCDatumPtr& datum) {
  if (!datum) return;
  try {
    Keep(std::make_shared<TOCDatum>(*datum));
  } catch (...) {
    LogSuspendedFailure(TOCDataPolicy::kCopyOperation);
  }
}

void TOCData::AddSharedDatum(const TOCDatumPtr& datum) {
  if (!datum) return;
  // An entry another list keys otherwise (another case sensitivity) is
  // stored as a copy: its key must not change under that list.
  if (!KeyedAsHere(*datum) && datum.use_count() > 1) {
    AddDatum(datum);
    return;
  }
  try {
    Keep(datum);
  } catch (...) {
    LogSuspendedFailure(TOCDataPolicy::kCopyOperation);
  }
}

void TOCData::AddData(const TOCData& data) {
  for (const auto& datum : data.Members()) AddDatum(datum);
}

bool TOCData::ExistsUtf8(std::string_view name) const {
  if (HexKeys()) return Exists(platform::FromUtf8(name));
  return RawStore().Find(TrimmedUtf8(name)) != nullptr;
}

TOCDataPtr TOCData::SortByKey(enumSortOrder order, int32_t leadFixedContent) const {
  int step = 1;
  try {
    auto sorted = std::make_shared<TOCData>();
    sorted->SetCaseSensitive(CaseSensitive());
    step = 2;
    for (const auto& entry : SortedEntries(Members(), order, leadFixedContent)) {
      auto copy = sorted->AddUtf8(entry->Key(), entry->Value(), entry->IndexKey());
      copy->ObjectType = entry->ObjectType;
      copy->IconIndex = entry->IconIndex;
      copy->FixedContent = entry->FixedContent;
    }
    return sorted;
  } catch (...) {
    RaiseWithPrefix(kClass, "SortByKey", ErrorForm::Line, platform::ToText(step));
  }
}

std::vector<TOCDatumPtr> TOCData::Entries(bool sort, int32_t leadFixedContent) const {
  if (!sort) return Members();
  // A sorted copy trims each key and file and keeps one entry per key:
  // when every key and file is trimmed already it would hold the same
  // entries, so the entries themselves are sorted.
  if (!AllTrimmed()) return SortByKey(enumSortOrder::eAscending, leadFixedContent)->Members();
  return SortedEntries(Members(), enumSortOrder::eAscending, leadFixedContent);
}

bool TOCData::AllTrimmed() const {
  return std::all_of(begin(), end(), [](const TOCDatumPtr& entry) {
    return IsTrimmedUtf8(entry->Key()) && IsTrimmedUtf8(entry->Value());
  });
}

const TOCData::SortedCache& TOCData::Sorted(int32_t leadFixedContent) const {
  if (sorted_ && sorted_->Changes == Changes() && sorted_->Lead == leadFixedContent) return *sorted_;
  sorted_.reset();
  auto cache = std::make_unique<SortedCache>();
  cache->Changes = Changes();
  cache->Lead = leadFixedContent;
  // As Entries: the entries themselves when they are trimmed, else a
  // sorted copy, whose stored order is the sorted one.
  const bool trimmed = AllTrimmed();
  const bool anyFixed = leadFixedContent != kLeadNone &&
                        std::any_of(begin(), end(), [](const TOCDatumPtr& entry) { return entry->FixedContent; });
  if (trimmed && !anyFixed &&
      InOrderNoCase(begin(), end(), enumSortOrder::eAscending, [](const TOCDatumPtr& entry) { return entry->Key(); })) {
    cache->AsStored = true;
  } else {
    if (!trimmed) cache->Copy = SortByKey(enumSortOrder::eAscending, leadFixedContent);
    const TOCData& source = trimmed ? *this : *cache->Copy;
    cache->Order.reserve(static_cast<size_t>(source.Count()));
    for (const auto& entry : source) cache->Order.push_back(entry.get());
    if (trimmed) cache->Order = SortedEntries(std::move(cache->Order), enumSortOrder::eAscending, leadFixedContent);
  }
  sorted_ = std::move(cache);
  return *sorted_;
}

Text TOCData::HHCString(bool sort, int32_t leadFixedContent) const {
  std::string out;
  AppendHHCUtf8(out, sort, leadFixedContent);
  return platform::FromUtf8(out);
}

void TOCData::AppendHHCUtf8(std::string& out, bool sort, int32_t leadFixedContent,
                            const std::function<void()>& handOn,
                            const std::function<void(const TOCDatum&)>& takeEntry) const {
  constexpr size_t kBlock = 1 << 16;
  Guarded(kClass, "HHCString", [&] {
    if (Count() == 0) return;
    out += "<UL>\r\n";
    ForEachEntry(sort, leadFixedContent, [&](const TOCDatum& entry) {
      LetHostRun();
      if (handOn && takeEntry) {
        handOn();
        takeEntry(entry);
        return;
      }
      AppendHHCEntryUtf8(out, entry);
      if (handOn && out.size() >= kBlock) handOn();
    });
    out += "</UL>\r\n";
  });
}

Text TOCData::ATString(bool sort, int32_t leadFixedContent) const {
  Text out;
  WriteATString(sort, leadFixedContent, [&](TextView link) { out += link; });
  return out;
}

void TOCData::WriteATString(bool sort, int32_t leadFixedContent, const std::function<void(TextView)>& emit) const {
  Guarded(kClass, "ATString", [&] {
    if (Count() == 0) return;
    Text link;
    ForEachEntry(sort, leadFixedContent, [&](const TOCDatum& entry) {
      LetHostRun();
      link.clear();
      AppendATEntry(link, entry);
      emit(link);
    });
  });
}

void TOCData::AsXML(bool sort, int32_t leadFixedContent, const platform::XmlNode& parent) const {
  Guarded(kClass, "AsXML", [&] {
    if (Count() == 0) return;
    ForEachEntry(sort, leadFixedContent, [&](const TOCDatum& entry) {
      LetHostRun();
      entry.AsXML(AddElement(parent, T("Entry")));
    });
  });
}

void TOCData::WriteXML(bool sort, int32_t leadFixedContent, const platform::XmlSink& sink) const {
  Guarded(kClass, "AsXML", [&] {
    std::vector<const TOCDatum*> stored;
    const bool asStored = !sort || Sorted(leadFixedContent).AsStored;
    if (asStored) {
      for (const auto& entry : *this) stored.push_back(entry.get());
    }
    const std::vector<const TOCDatum*>& entries = asStored ? stored : Sorted(leadFixedContent).Order;
    std::string out;
    for (const TOCDatum* entry : entries) {
      LetHostRun();
      AppendEntryXML(out, *entry);
      if (out.size() >= kXMLBlockBytes) {
        sink(out);
        out.clear();
      }
    }
    if (!out.empty()) sink(out);
  });
}

void AppendEntriesXML(const TOCDataPtr& data, bool sort, int32_t leadFixedContent, const platform::XmlNode& parent) {
  if (!data || data->Count() == 0) return;
  const auto write = [data, sort, leadFixedContent](const platform::XmlSink& sink) {
    data->WriteXML(sort, leadFixedContent, sink);
  };
  if (!DeferContent(parent, write)) data->AsXML(sort, leadFixedContent, parent);
}

}  // namespace fendrake
