#pragma once
// A report item (chart, table, text box, a report parameter's default or
// valid values, ...) bound to one data set of a report.
#include <cstdint>
#include <memory>

#include "platform/Text.h"

namespace fendrake {

enum enumReportType : int32_t {
  eChart = 1,
  eTable = 2,
  eList = 3,
  eMatrix = 4,
  eLine = 5,
  eRectangle = 6,
  eTextBox = 7,
  eImage = 8,
  eSubReport = 9,
  eCustomReportItem = 10,
  eReportParameterDefault = 11,
  eReportParameterValidValue = 12,
};

class ReportItem {
 public:
  platform::Text Name;
  platform::Text Caption;
  // 0 when the element is none of the known kinds.
  int32_t ItemType = 0;
};

using ReportItemPtr = std::shared_ptr<ReportItem>;

// The kind of an item from its element name, compared with case: "Textbox"
// is a text box, "TextBox" nothing (0).
int32_t ReportItemType(platform::TextView elementName);

}  // namespace fendrake
