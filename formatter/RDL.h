#pragma once
// The captions and fragments of a report page: data sets, the report items
// bound to them, drill-down and drill-in reports.
#include <cstdint>
#include <iterator>
#include <span>

#include "formatter/CaptionTable.h"
#include "formatter/SharedCaptions.h"

namespace vossary {

class RDL {
 public:
  explicit RDL(SharedCaptionsPtr shared = nullptr);
  void LoadCaptions(const CaptionList& section);

  Text DrillDownReports() const { return captions_.DrillDownReports; }
  Text DrillInReports() const { return captions_.DrillInReports; }
  Text Author() const { return captions_.Author; }
  Text UsedIn() const { return captions_.UsedIn; }
  Text DataSetName() const { return captions_.DataSetName; }
  Text SourceFor() const { return captions_.SourceFor; }

  // Remembers the title (kept for the callers; no fragment uses it).
  Text Title(TextView title, TextView paginationClass);
  void Footer(Text& output) const;
  // The pagination is accepted for the callers' sake; the heading ignores it.
  Text Header(TextView dataSet, TextView description, TextView pagination) const;
  Text ItemHeader() const;
  void ItemFooter(Text& output) const;
  // itemType is the engine's report item type (1 chart ... 12 parameter
  // valid value); any other number gives an empty type cell.
  void ItemRow(TextView name, TextView title, std::int32_t itemType, Text& output) const;
  void SectionHeader(Text& output) const;
  void SectionFooter(Text& output) const;

  struct Captions {
    Text DataSetName, SourceFor, UsedIn, Author, ReportType, ReportItemName, Chart, Table, List,
        Matrix, Line, Rectangle, TextBox, Image, SubReport, CustomReportItem, ParameterDefault,
        ParameterValidValue, DrillDownReports, DrillInReports;
  };

 private:
  static std::span<const CaptionEntry<Captions>> CaptionEntries();
  Text ItemTypeCaption(std::int32_t itemType) const;

  SharedCaptionsPtr shared_;
  Captions captions_;
  Text title_;
};

}  // namespace vossary
