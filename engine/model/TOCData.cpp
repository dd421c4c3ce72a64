#include "engine/model/TOCData.h"

#include "engine/model/KeySort.h"
#include "engine/model/TOCSection.h"
#include "engine/model/modXMLHelper.h"
#include "engine/support/HTMLText.h"
#include "engine/support/SafeText.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

using platform::T;

namespace {

constexpr std::string_view kClass = "TOCData";

TextView KeyOfDatum(const TOCDatumPtr& datum) { return datum->Key; }

constexpr char32_t kLineBreak[] = U"\r\n";

// An entry's text inside markup.
Text EscapeEntryText(TextView text) { return EscapeHTML(text, kEscapeEntryText); }

void AppendHHCEntry(Text& out, const TOCDatum& entry) {
  out += T("<LI> <OBJECT type=\"text/sitemap\">");
  out += kLineBreak;
  out += T("<param name=\"Name\" value=\"") + EscapeEntryText(entry.Key) + T("\">");
  out += kLineBreak;
  out += T("<param name=\"Local\" value=\"") + SafeFileName(entry.Value) + T("\">");
  out += kLineBreak;
  const Text icon = entry.HasOwnIcon() ? platform::ToText(entry.IconIndex) : T("11");
  out += T("<param name=\"ImageNumber\" value=\"") + icon + T("\">");
  out += kLineBreak;
  out += T("</OBJECT>");
  out += kLineBreak;
}

void AppendATEntry(Text& out, const TOCDatum& entry) {
  out += T("<a class='clsSectionLink' href=\"") + SafeFileName(entry.Value) + T("\">");
  out += EscapeEntryText(entry.Key);
  out += T("</a><br/>");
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

TOCDatumPtr TOCData::Add(TextView key, TextView value, TextView indexKey) {
  return AddWith(key, [&](TOCDatum& datum, const Text& trimmedKey) {
    datum.Key = trimmedKey;
    datum.Value = platform::TrimBlanks(value);
    datum.IndexKey = Text(indexKey);
  });
}

void TOCData::AddSharedDatum(const TOCDatumPtr& datum) {
  if (!datum) return;
  try {
    RawStore().Put(TOCDataPolicy::CopyKey(*datum, HexKeys()), datum);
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
  return SortByKey(enumSortOrder::eAscending, leadFixedContent)->Members();
}

Text TOCData::HHCString(bool sort, int32_t leadFixedContent) const {
  std::string out;
  AppendHHCUtf8(out, sort, leadFixedContent);
  return platform::FromUtf8(out);
}

void TOCData::AppendHHCUtf8(std::string& out, bool sort, int32_t leadFixedContent) const {
  Guarded(kClass, "HHCString", [&] {
    if (Count() == 0) return;
    out += "<UL>\r\n";
    Text entryText;
    for (const auto& entry : Entries(sort, leadFixedContent)) {
      LetHostRun();
      entryText.clear();
      AppendHHCEntry(entryText, *entry);
      platform::AppendUtf8(out, entryText);
    }
    out += "</UL>\r\n";
  });
}

Text TOCData::ATString(bool sort, int32_t leadFixedContent) const {
  return Guarded(kClass, "ATString", [&] {
    Text out;
    if (Count() == 0) return out;
    for (const auto& entry : Entries(sort, leadFixedContent)) {
      LetHostRun();
      AppendATEntry(out, *entry);
    }
    return out;
  });
}

void TOCData::AsXML(bool sort, int32_t leadFixedContent, const platform::XmlNode& parent) const {
  Guarded(kClass, "AsXML", [&] {
    if (Count() == 0) return;
    for (const auto& entry : Entries(sort, leadFixedContent)) {
      LetHostRun();
      entry->AsXML(AddElement(parent, T("Entry")));
    }
  });
}

}  // namespace fendrake
