/*
 * Builds search patterns from a tag and an object's name prefix, and puts the help text they find
 * into the object. ApplyObjectHelp computes the prefix once and hands it to each reader.
 */
#include "engine/model/HelpSteps.h"

#include "engine/model/ObjectHelp.h"
#include "engine/support/HelpComments.h"

namespace fendrake {

using platform::T;

Text TaggedHelpText(TextView tag, TextView namePrefix, TextView helpText) {
  const Text head = T("##") + Text(tag);
  Text text = GetSingleItemComment(head + T("\\s+") + Text(namePrefix), T(" "), helpText);
  // Blocks are read only when no one-line entry gave text, so with both forms present the blocks
  // are ignored.
  if (text.empty()) {
    // For the tag IXD a block runs from ##IXD_BEGIN and the name to ##IXD_END, which may have --
    // before it.
    text = GetBlockComment(head + T("_BEGIN\\s+") + Text(namePrefix), T("(--)?\\s*") + head + T("_END\\b"), helpText);
  }
  return text;
}

Text SeeAlsoHelpText(TextView namePrefix, TextView helpText) {
  Text text = GetSingleItemComment(T("##SA\\s+") + Text(namePrefix), T(";"), helpText);
  if (text.empty()) text = GetSingleItemComment(T("##SA\\b"), T(";"), helpText);
  return text;
}

void ApplyObjectHelp(DocumentedObject& object, const HelpSteps& steps, TextView helpText) {
  const Text namePrefix = NamePrefixPattern(object.Name);
  // Only ever sets the flag: help text without an exclusion leaves an earlier Exclude standing.
  if (IsExcludedByHelp(helpText, object.Name)) object.Exclude = true;
  // The readers put their joiner before each piece: one blank is enough.
  AppendHelpText(object.Description,
                 platform::TrimBlanks(TaggedHelpText(T(steps.descriptionTag), namePrefix, helpText)));
  if (steps.examples) AppendHelpText(object.Example, platform::TrimBlanks(ReadExampleHelp(helpText, namePrefix)));
  if (steps.seeAlso) AppendHelpText(object.SeeAlso, SeeAlsoHelpText(namePrefix, helpText));
  ApplyIconHelp(helpText, namePrefix, object.IconIndex);
}

}  // namespace fendrake
