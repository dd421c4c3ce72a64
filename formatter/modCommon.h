#pragma once
// The markup every documentation list is built from: section titles, the
// block-quoted table, header and body cells, rows and the yes/no cell.
// Builders that take an output text append to it, except the three table
// openers, which set it.
#include <cstdint>

#include "formatter/CaptionList.h"

namespace vossary {

struct SharedCaptions;

Text CloseTableBlock();
Text CloseTableTag();
Text CloseBlock();
Text OpenBlock(TextView attributes);
Text SectionTitle(TextView text, TextView paginationClass);

void AppendOpenRow(Text& output);
void AppendCloseRow(Text& output);
void AppendCell(Text& output, TextView text);
void AppendKeyCell(Text& output, TextView text);
void AppendDataTypeCell(Text& output, TextView text);

// The summary is quoted with apostrophes, so its quotes are escaped; the
// pagination is markup of the page writers and goes in unchanged.
void OpenTableBlock(Text& output, TextView summary, TextView pagination, bool fullWidth);
void OpenInnerTableBlock(Text& output, TextView summary, TextView pagination, bool fullWidth);
void OpenTable(Text& output, TextView summary, TextView pagination, bool fullWidth);

void AppendHeaderCellWidth(Text& output, TextView caption, std::int32_t widthPercent);
void AppendCenteredHeaderCell(Text& output, TextView caption);
void AppendHeaderCell(Text& output, TextView caption);
// Appends "<col width='", the width, "'/>  ".
void AppendColumnWidth(Text& output, TextView width);

Text YesNo(const SharedCaptions& captions, bool flag);
void AppendYesNoCell(Text& output, const SharedCaptions& captions, bool flag);

// A language-file value replaces a caption only when it holds something
// other than blanks.
void SetCaption(Text& target, TextView value);

// Common shapes of the formatters built from the builders above.

// caption, ": <i>", value, "</i><br/>" when the value is not empty.
void AppendLabelledNote(Text& output, TextView caption, TextView value);
// A header row of two cells with fixed widths.
void AppendWidthHeaderRow(Text& output, TextView first, std::int32_t firstWidth, TextView second,
                          std::int32_t secondWidth);
// A row of a key cell and one body cell.
void AppendKeyValueRow(Text& output, TextView key, TextView text);
// The one-row table under its own section title: title and summary are the
// caption; headerCells and bodyCells fill the two rows.
Text PropertyTable(TextView caption, TextView colgroup, TextView headerCells, TextView bodyCells);
// The text, or "&mdash;" when it is empty.
Text TextOrDash(TextView text);

}  // namespace vossary
