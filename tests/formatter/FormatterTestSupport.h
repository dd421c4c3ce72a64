#pragma once
// Fragments are compared as UTF-8 so that a failing test prints readable text.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "formatter/CaptionList.h"
#include "formatter/SharedCaptions.h"
#include "platform/Text.h"

namespace vossary::testing {

inline std::string U8(const platform::Text& text) { return platform::ToUtf8(text); }

inline CaptionList Section(std::initializer_list<std::pair<const char*, const char*>> entries) {
  CaptionList list;
  for (const auto& [key, value] : entries) list.Add(platform::T(key), platform::T(value));
  return list;
}

// Expected markup shared by the list tests.
inline const std::string kCloseTableBlock = "</table></blockquote>";

inline std::string TableBlock(const std::string& summary, const char* width = "90%") {
  return std::string("<blockquote> <table border='0' cellpadding='3' cellspacing='0' width='") +
         width + "' summary='" + summary + "'> ";
}

inline std::string WidthCell(const char* caption, int width) {
  return "<td class='clsTableHeader' width='" + std::to_string(width) + "%'> " + caption +
         "&nbsp;</td> ";
}

// A fresh set per test, so that no test sees another's translations.
inline SharedCaptionsPtr FreshCaptions() { return std::make_shared<SharedCaptions>(); }

}  // namespace vossary::testing
