#pragma once
// A parameter list (or the declared columns of a result set or report data
// set) as a section of a page.
#include <cstdint>

#include "platform/Text.h"

namespace fendrake {

class HTMLGenerator;
class LinkDetail;
class ParameterDetails;
class UDTDetails;

struct ParameterSection {
  // The run's user defined types (may be null): a parameter of such a type
  // links to the type's page, and the type then lists the page's object.
  UDTDetails* Types = nullptr;
  const LinkDetail* Self = nullptr;  // the object whose page is built
  int32_t ObjectType = 0;
  bool FullWidth = false;
  platform::Text Title;          // a caption, HTML
  platform::Text Description;    // HTML
  platform::Text VariableTitle;  // the caption of the name column
};

struct ParameterColumns {
  bool Required = true;
  bool Output = true;
  bool DataType = true;
};

// The section, "" for an empty list. syntax receives the parameter names
// joined by ", " as HTML (names escaped), "" for an empty list.
platform::Text HTMLString(HTMLGenerator& generator, const ParameterDetails& parameters, platform::Text& syntax,
                          const ParameterSection& section, ParameterColumns shown);

// The four layouts the page writers use.
platform::Text HTMLLayoutWithRequiredAndOutput(HTMLGenerator& generator, const ParameterDetails& parameters,
                                               platform::Text& syntax, const ParameterSection& section);
platform::Text HTMLLayoutWithRequiredButNoOutput(HTMLGenerator& generator, const ParameterDetails& parameters,
                                                 platform::Text& syntax, const ParameterSection& section);
platform::Text HTMLLayoutWithoutRequiredAndOutput(HTMLGenerator& generator, const ParameterDetails& parameters,
                                                  platform::Text& syntax, const ParameterSection& section);
platform::Text HTMLLayoutWithoutDataType(HTMLGenerator& generator, const ParameterDetails& parameters,
                                         platform::Text& syntax, const ParameterSection& section);

}  // namespace fendrake
