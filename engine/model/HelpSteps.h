#pragma once
// The help tags of the kinds that take the common steps only (indices,
// types, synonyms, messages, roles): an exclusion, the kind's description
// tag ("##IXD", "##RLD", ...), examples and see-also names where the kind
// has them, and the icon, each addressed to the object by its name.
#include "engine/model/DocumentedObject.h"
#include "platform/Text.h"

namespace fendrake {

struct HelpSteps {
  const char* descriptionTag;
  bool examples;
  bool seeAlso;
};

// The one-line entries of the tag joined by blanks, else its blocks (tag
// "_BEGIN" ... tag "_END"); namePrefix from NamePrefixPattern.
platform::Text TaggedHelpText(platform::TextView tag, platform::TextView namePrefix, platform::TextView helpText);
// "##SA" entries for the object joined by ";", else every bare "##SA" line.
platform::Text SeeAlsoHelpText(platform::TextView namePrefix, platform::TextView helpText);

void ApplyObjectHelp(DocumentedObject& object, const HelpSteps& steps, platform::TextView helpText);

}  // namespace fendrake
