#pragma once
// The example page of an object.
#include "platform/Text.h"

namespace fendrake {

class HTMLGenerator;

// Writes PageName + "_EX.html" from the example template when the object
// has a name and an example, lists it in the run's examples (name -> page
// key) and returns the link the object page's menu shows: a PARAM item of
// the related-topics control in the classic layout, a link otherwise; ""
// when nothing was written. The description and the example are author
// HTML. A failure is logged and raised with the prefix
// "HTMLGenerator::WriteExample::".
platform::Text WriteExample(HTMLGenerator& generator, const platform::Text& name, const platform::Text& pageHeader,
                            const platform::Text& pageName, const platform::Text& example,
                            const platform::Text& description);

}  // namespace fendrake
