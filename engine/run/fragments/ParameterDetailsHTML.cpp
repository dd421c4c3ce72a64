#include "engine/run/fragments/ParameterDetailsHTML.h"

#include "engine/model/ParameterDetails.h"
#include "engine/model/UDTDetails.h"
#include "engine/run/RunContext.h"
#include "engine/run/linking/TypeReferences.h"
#include "engine/support/HTMLText.h"
#include "engine/support/modErrorHandler.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

using platform::Text;

namespace {

Text DataTypeCell(const ParameterDetail& parameter, const ParameterSection& section) {
  const UDTDetailPtr type = section.Types ? section.Types->Find(parameter.DataType, true) : nullptr;
  if (!type) return HTMLName(parameter.DataType);
  AddTypeReference(*type, section.ObjectType, section.Self);
  return type->HRef();
}

void AppendRow(vossary::Parameter& format, const ParameterDetail& parameter, const ParameterSection& section,
               ParameterColumns shown, Text& out) {
  format.Row(HTMLName(parameter.Name), DataTypeCell(parameter, section), parameter.Required, parameter.Output,
             SQLTextAsHTML(parameter.Default), parameter.Description, shown.Required, shown.Output, out,
             shown.DataType);
}

}  // namespace

Text HTMLString(HTMLGenerator& generator, const ParameterDetails& parameters, Text& syntax,
                const ParameterSection& section, ParameterColumns shown) {
  return Guarded("ParameterDetails", "HTMLString", [&] {
    syntax.clear();
    Text out;
    if (parameters.Count() == 0) return out;
    vossary::Parameter& format = generator.Context().Engine->Formatter().Parameter();
    // Title first, in a statement of its own: the table's summary is the
    // title the formatter remembers.
    out = format.Title(section.Title, U"");
    out += format.Description(section.Description);
    out += format.Header(shown.Output, shown.Required, shown.DataType, section.FullWidth, section.VariableTitle, U"");
    for (const auto& parameter : parameters) {
      AppendRow(format, *parameter, section, shown, out);
      if (!syntax.empty()) syntax += U", ";
      syntax += HTMLName(parameter->Name);
    }
    out += format.Footer();
    return out;
  });
}

Text HTMLLayoutWithRequiredAndOutput(HTMLGenerator& generator, const ParameterDetails& parameters, Text& syntax,
                                     const ParameterSection& section) {
  return HTMLString(generator, parameters, syntax, section, {true, true, true});
}

Text HTMLLayoutWithRequiredButNoOutput(HTMLGenerator& generator, const ParameterDetails& parameters, Text& syntax,
                                       const ParameterSection& section) {
  return HTMLString(generator, parameters, syntax, section, {true, false, true});
}

Text HTMLLayoutWithoutRequiredAndOutput(HTMLGenerator& generator, const ParameterDetails& parameters, Text& syntax,
                                        const ParameterSection& section) {
  return HTMLString(generator, parameters, syntax, section, {false, false, true});
}

Text HTMLLayoutWithoutDataType(HTMLGenerator& generator, const ParameterDetails& parameters, Text& syntax,
                               const ParameterSection& section) {
  return HTMLString(generator, parameters, syntax, section, {false, false, false});
}

}  // namespace fendrake
