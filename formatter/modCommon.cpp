/*
 * Joins plain text into the HTML fragments that documentation lists are made of. Most functions
 * write only a piece of markup, so the result is well formed only when the caller keeps the order:
 * an opener, optional column widths, rows with their cells, then the closer that matches the
 * opener. No state is kept between calls; everything travels in the output text. Only table
 * summaries are escaped here, so other texts go in as markup exactly as given.
 */
#include "formatter/modCommon.h"

#include "formatter/SharedCaptions.h"
#include "platform/HTMLEscape.h"

namespace vossary {
namespace {

void AppendWrapped(Text& output, TextView open, TextView text, TextView close) {
  output.append(open);
  output.append(text);
  output.append(close);
}

// The table attributes every opener shares, up to and including "summary='".
Text TableAttributes(TextView cellpadding, bool fullWidth) {
  Text attributes = U"border='0' cellpadding='";
  attributes.append(cellpadding);
  attributes += U"' cellspacing='0' width='";
  attributes += fullWidth ? U"100%" : U"90%";
  attributes += U"' summary='";
  return attributes;
}

// Stops inside the still open summary value, so that each caller can close it and add attributes
// of its own, as the inner table does with its class. The pagination follows the tag name directly
// and so must bring its own leading blank.
Text OpenWithBlock(TextView summary, TextView pagination, TextView cellpadding, bool fullWidth) {
  Text output = U"<blockquote";
  output.append(pagination);
  output += U"> <table ";
  output += TableAttributes(cellpadding, fullWidth);
  output += platform::EscapeHTML(summary, platform::kEscapeQuotes);
  return output;
}

}  // namespace

Text CloseTableBlock() { return U"</table></blockquote>"; }
Text CloseTableTag() { return U"</table>"; }
Text CloseBlock() { return U"</blockquote>"; }

Text OpenBlock(TextView attributes) {
  Text output;
  AppendWrapped(output, U"<blockquote ", attributes, U">");
  return output;
}

// The class is joined straight onto clsSectionHeader inside the quotes: " x" adds a second class
// x, while "x" would give the single name clsSectionHeaderx.
Text SectionTitle(TextView text, TextView paginationClass) {
  Text output = U"<p class='clsSectionHeader";
  output.append(paginationClass);
  AppendWrapped(output, U"'>", text, U"&nbsp;</p>");
  return output;
}

void AppendOpenRow(Text& output) { output += U" <tr valign='top'> "; }
void AppendCloseRow(Text& output) { output += U" </tr> "; }

// The trailing non-breaking space keeps the cell from being empty when the text is.
void AppendCell(Text& output, TextView text) {
  AppendWrapped(output, U" <td class='clsTableBorder'>", text, U"&nbsp;</td> ");
}

void AppendKeyCell(Text& output, TextView text) {
  AppendWrapped(output, U" <td class='clsTableBorderKey'>", text, U"&nbsp;</td> ");
}

void AppendDataTypeCell(Text& output, TextView text) {
  AppendWrapped(output, U" <td nowrap class='clsTableBorderDataType'>", text, U"&nbsp;</td> ");
}

// Leaves both a block and a table open, so CloseTableBlock is the matching end.
void OpenTableBlock(Text& output, TextView summary, TextView pagination, bool fullWidth) {
  output = OpenWithBlock(summary, pagination, U"3", fullWidth) + U"'> ";
}

void OpenInnerTableBlock(Text& output, TextView summary, TextView pagination, bool fullWidth) {
  output = OpenWithBlock(summary, pagination, U"0", fullWidth) + U"' class='innerBlock'> ";
}

// Output is overwritten before the arguments are read, so neither summary nor pagination may be a
// view into it. No block is opened, so CloseTableTag is the matching end.
void OpenTable(Text& output, TextView summary, TextView pagination, bool fullWidth) {
  output = U"<table ";
  output.append(pagination);
  output += U" ";
  output += TableAttributes(U"3", fullWidth);
  output += platform::EscapeHTML(summary, platform::kEscapeQuotes);
  output += U"'> ";
}

// The percent sign is added here, so 20 gives a width of 20%; AppendColumnWidth instead takes its
// width with any unit already in the text.
void AppendHeaderCellWidth(Text& output, TextView caption, std::int32_t widthPercent) {
  output += U"<td class='clsTableHeader' width='";
  output += platform::ToText(widthPercent);
  AppendWrapped(output, U"%'> ", caption, U"&nbsp;</td> ");
}

void AppendCenteredHeaderCell(Text& output, TextView caption) {
  AppendWrapped(output, U"<td align='center' class='clsTableHeader'> ", caption, U"&nbsp;</td> ");
}

void AppendHeaderCell(Text& output, TextView caption) {
  AppendWrapped(output, U"<td class='clsTableHeader'> ", caption, U"&nbsp;</td> ");
}

void AppendColumnWidth(Text& output, TextView width) {
  AppendWrapped(output, U"<col width='", width, U"'/>  ");
}

Text YesNo(const SharedCaptions& captions, bool flag) { return flag ? captions.Yes : captions.No; }

void AppendYesNoCell(Text& output, const SharedCaptions& captions, bool flag) {
  AppendWrapped(output, U"<td align='center' class='clsTableBorder'> ", YesNo(captions, flag),
                U" </td> ");
}

// The value is stored untrimmed. An empty value keeps the old caption too, while a lone tab
// replaces it, because only the space character counts as blank.
void SetCaption(Text& target, TextView value) {
  if (value.find_first_not_of(U' ') != TextView::npos) target = Text(value);
}

void AppendLabelledNote(Text& output, TextView caption, TextView value) {
  if (value.empty()) return;
  output.append(caption);
  AppendWrapped(output, U": <i>", value, U"</i><br/>");
}

void AppendWidthHeaderRow(Text& output, TextView first, std::int32_t firstWidth, TextView second,
                          std::int32_t secondWidth) {
  AppendOpenRow(output);
  AppendHeaderCellWidth(output, first, firstWidth);
  AppendHeaderCellWidth(output, second, secondWidth);
  AppendCloseRow(output);
}

void AppendKeyValueRow(Text& output, TextView key, TextView text) {
  AppendOpenRow(output);
  AppendKeyCell(output, key);
  AppendCell(output, text);
  AppendCloseRow(output);
}

Text PropertyTable(TextView caption, TextView colgroup, TextView headerCells, TextView bodyCells) {
  Text table;
  // The opener replaces what its output holds, so the table gets a text of its own; opening
  // straight into the result would wipe the section title.
  OpenTableBlock(table, caption, U"", false);
  Text output = SectionTitle(caption, U"") + table;
  output.append(colgroup);
  AppendOpenRow(output);
  output.append(headerCells);
  AppendCloseRow(output);
  AppendOpenRow(output);
  output.append(bodyCells);
  AppendCloseRow(output);
  output += CloseTableBlock();
  return output;
}

// A text of one blank is not empty and comes back unchanged.
Text TextOrDash(TextView text) { return text.empty() ? Text(U"&mdash;") : Text(text); }

}  // namespace vossary
