#pragma once
// The escaping the XML library applies when it writes a document as UTF-8
// (with its encoding named), for writers that put out markup themselves
// and must give the same bytes: in an attribute value "&", "<", ">", '"',
// tab, LF and CR become references; in text "&", "<", ">" and CR. Every
// other byte, beyond ASCII too, is written as it is.
#include <string>
#include <string_view>

namespace platform {

void AppendXmlAttributeValue(std::string& out, std::string_view utf8);
void AppendXmlText(std::string& out, std::string_view utf8);
// ` name="value"` as the library writes an attribute that was set to the
// UTF-8 text value: characters XML cannot carry as U+FFFD, then escaped.
void AppendXmlAttribute(std::string& out, std::string_view name, std::string_view utf8);

}  // namespace platform
