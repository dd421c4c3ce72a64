/*
 * Turns a report element's name into its numeric kind by searching a fixed table in order.
 */
#include "engine/model/ReportItem.h"

#include <array>
#include <utility>

namespace fendrake {

int32_t ReportItemType(platform::TextView elementName) {
  // The last two names are joined paths: "DataSetReference/ValidValues" gives 12, but
  // "ValidValues" alone matches nothing and gives 0.
  static const std::array<std::pair<const char32_t*, enumReportType>, 12> kKinds = {{
      {U"Chart", eChart},
      {U"Table", eTable},
      {U"List", eList},
      {U"Matrix", eMatrix},
      {U"Line", eLine},
      {U"Rectangle", eRectangle},
      {U"Textbox", eTextBox},
      {U"Image", eImage},
      {U"Subreport", eSubReport},
      {U"CustomReportItem", eCustomReportItem},
      {U"DataSetReference/DefaultValue", eReportParameterDefault},
      {U"DataSetReference/ValidValues", eReportParameterValidValue},
  }};
  for (const auto& [name, type] : kKinds) {
    if (elementName == name) return type;
  }
  return 0;
}

}  // namespace fendrake
