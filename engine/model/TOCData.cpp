#include "engine/model/TOCData.h"

#include <algorithm>
#include <string>

#include "engine/model/KeySort.h"
#include "engine/model/TOCSection.h"
#include "engine/model/XMLPartWriter.h"
#include "engine/model/modXMLHelper.h"
#include "engine/support/HTMLText.h"
#include "engine/support/SafeText.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

using platform::T;

namespace {

constexpr std::string_view kClass = "TOCData";
// Entries written out at a time.
constexpr size_t kXMLBlock = 512;

TextView KeyOfDatum(const TOCDatumPtr& datum) { return datum->Key; }

// An entry's text inside markup. An entry names what the analysis read
// from masked SQL, so it is unmasked as a page's own name is.
Text EscapeEntryText(TextView text) { return EscapeHTML(UnmaskedText(text), kEscapeEntryText); }

// An entry's text inside markup, as UTF-8.
void AppendEscapedEntryText(std::string& out, TextView text) {
  for (char32_t c : UnmaskedText(text)) {
    const TextView reference = platform::HTMLReference(c, kEscapeHelpEntryText);
    if (reference.empty()) {
      platform::AppendUtf8(out, TextView(&c, 1));
    } else {
      platform::AppendUtf8(out, reference);
    }
  }
}

void AppendATEntry(Text& out, const TOCDatum& entry) {
  out += U"<a class='clsSectionLink' href=\"";
  out += SafeFileName(entry.Value);
  out += U"\">";
  out += EscapeEntryText(entry.Key);
  out += U"</a><br/>";
}

std::vector<TOCDatumPtr> Filtered(const std::vector<TOCDatumPtr>& entries, bool fixedContent) {
  std::vector<TOCDatumPtr> out;
  for (const auto& entry : entries) {
    if (entry->FixedContent == fixedContent) out.push_back(entry);
  }
  return out;
}

// The order of a sort: the fixed content first when asked for, then the
// rest by key.
std::vector<TOCDatumPtr> SortedEntries(std::vector<TOCDatumPtr> entries, enumSortOrder order, int32_t lead) {
  std::vector<TOCDatumPtr> out;
  if (lead != kLeadNone) {
    out = Filtered(entries, true);
    if (lead == kLeadSorted) StableSortNoCase(out, enumSortOrder::eAscending, KeyOfDatum);
    entries = Filtered(entries, false);
  }
  StableSortNoCase(entries, order, KeyOfDatum);
  out.insert(out.end(), entries.begin(), entries.end());
  return out;
}

}  // namespace

// One sitemap object written straight as UTF-8: the sitemap of a large
// project holds one per entry and group.
void AppendHHCEntryUtf8(std::string& out, const TOCDatum& entry) {
  out += "<LI> <OBJECT type=\"text/sitemap\">\r\n<param name=\"Name\" value=\"";
  AppendEscapedEntryText(out, entry.Key);
  out += "\">\r\n<param name=\"Local\" value=\"";
  platform::AppendUtf8(out, SafeFileName(entry.Value));
  out += "\">\r\n<param name=\"ImageNumber\" value=\"";
  out += entry.HasOwnIcon() ? std::to_string(entry.IconIndex) : std::string("11");
  out += "\">\r\n</OBJECT>\r\n";
}

TOCDatumPtr TOCData::Add(TextView key, TextView value, TextView indexKey) {
  auto datum = std::make_shared<TOCDatum>();
  try {
    datum->Key = platform::TrimBlanks(key);
    datum->Value = platform::TrimBlanks(value);
    datum->IndexKey = Text(indexKey);
    Keep(datum);
  } catch (...) {
    // Failures are suspended: logged, and the caller gets the entry,
    // unstored.
    LogSuspendedFailure(TOCDataPolicy::kClassName);
  }
  return datum;
}

void TOCData::Keep(const TOCDatumPtr& datum) {
  if (HexKeys()) {
    datum->SetStoreKey(KeyOfName(datum->Key, true));
  } else if (datum->StoreKey() != datum->Key) {
    datum->SetStoreKey(datum->Key);
  }
  Changed();
  RawStore().Put(Text(), datum);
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
  const bool keyedAsHere =
      HexKeys() ? datum->StoreKey() == KeyOfName(datum->Key, true) : datum->StoreKey() == datum->Key;
  if (!keyedAsHere && datum.use_count() > 1) {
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

TOCDataPtr TOCData::SortByKey(enumSortOrder order, int32_t leadFixedContent) const {
  int step = 1;
  try {
    auto sorted = std::make_shared<TOCData>();
    sorted->SetCaseSensitive(CaseSensitive());
    step = 2;
    for (const auto& entry : SortedEntries(Members(), order, leadFixedContent)) {
      auto copy = sorted->Add(entry->Key, entry->Value, entry->IndexKey);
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
  return SortedOrder(leadFixedContent);
}

const std::vector<TOCDatumPtr>& TOCData::SortedOrder(int32_t leadFixedContent) const {
  if (sorted_ && sorted_->Changes == Changes() && sorted_->Lead == leadFixedContent) return sorted_->Order;
  std::vector<TOCDatumPtr> members = Members();
  // A sorted copy trims each key and file and keeps one entry per key. When
  // every key and file is trimmed already, the keys this list is stored
  // under are those the copy would take, so the copy would hold the same
  // entries: the entries themselves are sorted, nothing is copied.
  const bool trimmed = std::all_of(members.begin(), members.end(), [](const TOCDatumPtr& entry) {
    return platform::IsTrimmed(entry->Key) && platform::IsTrimmed(entry->Value);
  });
  auto cache = std::make_unique<SortedCache>();
  cache->Changes = Changes();
  cache->Lead = leadFixedContent;
  cache->Order = trimmed ? SortedEntries(std::move(members), enumSortOrder::eAscending, leadFixedContent)
                         : SortByKey(enumSortOrder::eAscending, leadFixedContent)->Members();
  sorted_ = std::move(cache);
  return sorted_->Order;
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
    const auto entries = Entries(sort, leadFixedContent);
    for (size_t from = 0; from < entries.size(); from += kXMLBlock) {
      const size_t to = std::min(entries.size(), from + kXMLBlock);
      WriteXMLPart(
          U"content",
          [&](const platform::XmlNode& parent) {
            for (size_t i = from; i < to; ++i) {
              LetHostRun();
              entries[i]->AsXML(AddElement(parent, T("Entry")));
            }
          },
          sink);
    }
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
