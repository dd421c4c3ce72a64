#include "engine/run/output/RelatedTopics.h"

#include "engine/run/output/SectionPageName.h"
#include "engine/support/HTMLText.h"
#include "engine/support/ScanText.h"

namespace fendrake {

using platform::Text;
using platform::TextView;
using namespace std::string_view_literals;

namespace {

// The fixed parts of a control and of its items. A menu is built in one text
// by appending: a page has several controls, and every page has a menu.
constexpr TextView kControlOpen =
    U" <OBJECT TYPE=\"application/x-oleobject\" CLASSID=\"clsid:adb880a6-d8ff-11cf-9377-00aa003b7a11\" ID=\"";
constexpr size_t kControlRoom = 480;
constexpr size_t kTopicRoom = 160;

void AppendTopicLink(Text& out, const RelatedTopic& topic, TextView gap) {
  out.append(U"<a class=\"clsSectionLink\""sv).append(gap).append(U"href=\""sv);
  AppendEscapedPageHref(out, topic.Target);
  out.append(U"\">"sv);
  AppendHTMLName(out, TrimView(topic.Label));
  out.append(U"</a>"sv);
}

// What a browser shows in place of the control: the caption and the items
// as links; nothing (but still content, so no empty box is drawn) when
// there are no items. A single item named like the caption (the source
// page) is shown without the caption.
void AppendFallbackContent(Text& out, const RelatedTopicsControl& control) {
  out.append(U"<span class=\"clsMenuLinks\">"sv);
  const auto& topics = control.Topics;
  if (!topics.empty()) {
    if (topics.size() > 1 || TrimView(topics.front().Label) != TrimView(control.Caption)) {
      out.append(U"<span class=\"clsMenuHeader\">"sv).append(control.Caption).append(U":</span> "sv);
    }
    AppendRelatedTopicLinks(out, topics, {U" | ", U" "});
  }
  out.append(U"</span>"sv);
}

}  // namespace

void AppendRelatedTopicParams(Text& out, const RelatedTopics& topics, int32_t& number) {
  for (const RelatedTopic& topic : topics) {
    ++number;
    out.append(U"<PARAM NAME=\"Item"sv).append(platform::ToText(number)).append(U"\" VALUE=\""sv);
    AppendHTMLName(out, topic.Label);
    out.append(U";"sv);
    AppendEscapedHTML(out, topic.Target);
    out.append(U"\">"sv);
  }
}

Text RelatedTopicParams(const RelatedTopics& topics, int32_t& number) {
  Text out;
  out.reserve(topics.size() * kTopicRoom);
  AppendRelatedTopicParams(out, topics, number);
  return out;
}

void AppendRelatedTopicLinks(Text& out, const RelatedTopics& topics, const LinkBarStyle& style) {
  bool first = true;
  for (const RelatedTopic& topic : topics) {
    if (!first || style.LeadingSeparator) out.append(style.Separator);
    AppendTopicLink(out, topic, style.Gap);
    first = false;
  }
}

Text RelatedTopicLinks(const RelatedTopics& topics, const LinkBarStyle& style) {
  Text out;
  out.reserve(topics.size() * kTopicRoom);
  AppendRelatedTopicLinks(out, topics, style);
  return out;
}

void AppendRelatedTopicsControl(Text& out, const RelatedTopicsControl& control) {
  out.reserve(out.size() + kControlRoom + 2 * kTopicRoom * control.Topics.size());
  out.append(kControlOpen).append(control.Id).append(U"\" VIEWASTEXT>  <PARAM NAME=\"Command\" value=\""sv);
  out.append(control.Command).append(U"\">  <PARAM NAME=\"Text\" VALUE=\"Text:"sv).append(control.Caption);
  out.append(U"\"> "sv);
  int32_t number = 0;
  AppendRelatedTopicParams(out, control.Topics, number);
  // The caption is blue when the control has items and grey when it has none.
  out.append(U" <PARAM NAME=\"Font\" VALUE=\"Helvetica,8,,"sv)
      .append(control.Topics.empty() ? U"#808080"sv : U"Blue"sv)
      .append(U",PLAIN\"> "sv);
  AppendFallbackContent(out, control);
  out.append(U" </OBJECT>"sv).append(control.Trailer);
}

Text RelatedTopicsControlHTML(const RelatedTopicsControl& control) {
  Text out;
  AppendRelatedTopicsControl(out, control);
  return out;
}

}  // namespace fendrake
