#include "formatter/Link.h"

#include "formatter/modCommon.h"

namespace vossary {

// Creating a list formatter leaves the shared Description caption alone: the
// language file may have translated it before the first list is written.
Link::Link(SharedCaptionsPtr shared) : shared_(OrProcessDefault(std::move(shared))) {}

Text Link::Title(TextView title, TextView paginationClass) {
  title_ = Text(title);
  return SectionTitle(title_, paginationClass);
}

Text Link::Footer() const { return CloseTableBlock(); }

Text Link::Header(TextView linkTitle, bool fullWidth) const {
  Text output;
  OpenTableBlock(output, title_, U"", fullWidth);
  AppendWidthHeaderRow(output, linkTitle, 22, shared_->Description, 68);
  return output;
}

void Link::Row(TextView href, TextView description, Text& output) const {
  AppendKeyValueRow(output, href, description);
}

}  // namespace vossary
