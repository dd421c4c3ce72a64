/*
 * Cuts a language text at its "[word]" lines and loads each section into the formatter under that
 * word. InitFormatter finds the headers first, then ReadSection parses the text between two of
 * them into captions. Text before the first header is ignored.
 */
#include "engine/run/config/LanguageFile.h"

#include "engine/support/modErrorHandler.h"
#include "fendrake/Attributes.h"
#include "platform/RegExp.h"

namespace fendrake {
namespace {

using platform::Text;
using platform::TextView;

constexpr int32_t kSectionLength = 100000;

// Optional blanks, "[", a word, "]", optional blanks, alone on its line.
const platform::RegExp& SectionHeader() {
  // The line breaks are only looked at, not consumed, so headers on adjacent lines are both found.
  static const platform::RegExp header(
      platform::T(R"((?:^|(?<=\n))[ \t]*\[(\w+)\][ \t]*(?=\r|\n|$))"), true, true);
  return header;
}

bool IsBlank(TextView body) {
  return body.find_first_not_of(U" \t\r\n") == TextView::npos;
}

vossary::CaptionList ReadSection(TextView body) {
  Attributes entries;
  entries.SetTrimString(true);
  entries.SetAttributeLength(kSectionLength);
  entries.SetAttributeString(body);
  vossary::CaptionList captions;
  for (const auto& item : entries.Items()) captions.Add(item->Key, item->Value);
  return captions;
}

}  // namespace

void InitFormatter(vossary::LanguageSink& formatter, TextView text) {
  Guarded("HTMLGenerator", "InitFormatter", [&] {
    const auto headers = SectionHeader().Execute(text);
    for (size_t i = 0; i < headers.size(); ++i) {
      const size_t start = headers[i].FirstIndex + headers[i].Length;
      // A three-character header at 0 and the next at 8 give the body from 3 up to 8; the last
      // body runs to the end.
      const size_t end = i + 1 < headers.size() ? headers[i + 1].FirstIndex : text.size();
      const TextView body = text.substr(start, end - start);
      // A header with nothing under it causes no Load call.
      if (IsBlank(body)) continue;
      formatter.Load(ReadSection(body), headers[i].SubMatches.at(0));
    }
  });
}

}  // namespace fendrake
