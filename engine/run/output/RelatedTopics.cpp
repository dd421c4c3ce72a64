#include "engine/run/output/RelatedTopics.h"

#include "engine/run/output/SectionPageName.h"
#include "engine/support/HTMLText.h"

namespace fendrake {

using platform::T;
using platform::Text;
using platform::TextView;

namespace {

const char32_t kControlOpen[] =
    U"<OBJECT TYPE=\"application/x-oleobject\" CLASSID=\"clsid:adb880a6-d8ff-11cf-9377-00aa003b7a11\" ID=\"";

Text ControlColour(const RelatedTopics& topics) { return topics.empty() ? T("#808080") : T("Blue"); }

Text TopicLink(const RelatedTopic& topic, TextView gap) {
  return T("<a class=\"clsSectionLink\"") + Text(gap) + T("href=\"") + EscapeHTML(PageHref(topic.Target)) + T("\">") +
         HTMLName(platform::TrimBlanks(topic.Label)) + T("</a>");
}

// What a browser shows in place of the control: the caption and the items
// as links; nothing (but still content, so no empty box is drawn) when
// there are no items. A single item named like the caption (the source
// page) is shown without the caption.
Text FallbackContent(const RelatedTopicsControl& control) {
  Text content;
  const auto& topics = control.Topics;
  if (!topics.empty()) {
    if (topics.size() > 1 || platform::TrimBlanks(topics.front().Label) != platform::TrimBlanks(control.Caption)) {
      content = T("<span class=\"clsMenuHeader\">") + control.Caption + T(":</span> ");
    }
    content += RelatedTopicLinks(topics, {U" | ", U" "});
  }
  return T("<span class=\"clsMenuLinks\">") + content + T("</span>");
}

}  // namespace

Text RelatedTopicParams(const RelatedTopics& topics, int32_t& number) {
  Text out;
  for (const RelatedTopic& topic : topics) {
    ++number;
    out += T("<PARAM NAME=\"Item") + platform::ToText(number) + T("\" VALUE=\"") + HTMLName(topic.Label) + U";" +
           EscapeHTML(topic.Target) + T("\">");
  }
  return out;
}

Text RelatedTopicLinks(const RelatedTopics& topics, const LinkBarStyle& style) {
  Text out;
  bool first = true;
  for (const RelatedTopic& topic : topics) {
    if (!first || style.LeadingSeparator) out += Text(style.Separator);
    out += TopicLink(topic, style.Gap);
    first = false;
  }
  return out;
}

Text RelatedTopicsControlHTML(const RelatedTopicsControl& control) {
  int32_t number = 0;
  return U" " + Text(kControlOpen) + control.Id + U"\" VIEWASTEXT> " + U" <PARAM NAME=\"Command\" value=\"" +
         control.Command + U"\"> " + U" <PARAM NAME=\"Text\" VALUE=\"Text:" + control.Caption + U"\"> " +
         RelatedTopicParams(control.Topics, number) + U" <PARAM NAME=\"Font\" VALUE=\"Helvetica,8,," +
         ControlColour(control.Topics) + U",PLAIN\"> " + FallbackContent(control) + U" </OBJECT>" + control.Trailer;
}

}  // namespace fendrake
