#pragma once
// Help-tag steps that every documented kind repeats with its own name:
// exclusion, examples, the contents icon and the executed procedures. A
// comment addresses one of several objects by its name and "^^"; the name
// may be written in any quoting.
#include <cstdint>

#include "engine/model/RareText.h"
#include "fendrake/Attributes.h"
#include "platform/Text.h"

namespace fendrake {

using platform::Text;
using platform::TextView;

// "name ^^ text" or "name text" (split at the first "^^", else the first
// blank): the trimmed name and text; false when the entry has neither.
bool SplitNamedEntry(TextView entry, Text& name, Text& text);

// The object's name in any quoting, "^^" and the blanks around it.
Text NamePrefixPattern(TextView objectName);

// True when "##EXCL" names exactly this object: a longer name that begins
// with it (dbo.Orders2 for dbo.Orders) does not count.
bool IsExcludedByHelp(TextView helpText, TextView objectName);

// field becomes its old value, a blank and the addition, trimmed; an empty
// addition changes nothing.
void AppendHelpText(Text& field, TextView addition);
// The same for a field most objects leave empty: it stays unmade then.
void AppendHelpText(RareText& field, TextView addition);

// "##EX" for the object (namePrefix from NamePrefixPattern): the one-line
// entries, else the blocks, else the bare one-line tags.
Text ReadExampleHelp(TextView helpText, TextView namePrefix);

// "##SA" for the object, else the bare tags; the pieces joined by ";".
Text ReadSeeAlsoHelp(TextView helpText, TextView namePrefix);

// The tag written for the named object: its one-line entries
// ("##TBLD t ^^ text"), else its blocks ("##TBLD_BEGIN t ^^ ... ##TBLD_END").
Text ReadNamedHelp(TextView helpText, TextView tag, TextView namePrefix);

// The description tags ("##BD"). In SQL Anywhere scripts one comment may
// describe several objects, so there a tag written for a named object
// describes that object only; the unnamed forms are read when it has none.
// Elsewhere the unnamed forms are read, and they also take named tags whole.
Text ReadDescriptionHelp(TextView helpText, TextView namePrefix);

// "##II" for the object: a number that rounds (half to even) to 1 ... 42
// becomes iconIndex; anything else leaves it.
void ApplyIconHelp(TextView helpText, TextView namePrefix, int32_t& iconIndex);

// "##EP name ^^ text" (or "##EP name text"): extends the description of a
// procedure the analysis found to be executed; with override an unknown
// name is added.
void ApplyExecutedProcedureHelp(TextView helpText, Attributes& execs, bool override);

}  // namespace fendrake
