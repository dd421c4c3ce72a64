#include "dialect_options/Dialect.h"

namespace kestrine {

Text Dialect::BuildBlockCommentComment(TextView strInput, TextView strTag) const {
  return Text(strTag) + UR"re(_BEGIN\s+)re" + Text(strInput) + Text(rules_.BeforeBlockEndTag) + Text(strTag) +
         UR"re(_END\b)re";
}

void Dialect::TestPrependParameter(TextView strInput, bool& blnValidDirection, bool& blnIsOutput) const {
  blnValidDirection = false;
  blnIsOutput = false;
}

void Dialect::TestAppendedParameter(TextView strInput, bool& blnValidDirection, bool& blnIsOutput) const {
  // Blanks around the word aside and without regard to case.
  const bool match = platform::EqualsNoCase(platform::TrimBlanks(strInput), rules_.AppendedOutputWord);
  blnValidDirection = match;
  blnIsOutput = match;
}

}  // namespace kestrine
