#pragma once
// The page of a system message (an error of the database's catalogue, or
// a Firebird exception): its text, number and severity, and the objects
// that raise it.
#include "engine/model/ErrorDetail.h"
#include "platform/Text.h"

namespace fendrake {

class HTMLGenerator;

// Writes nothing for an empty name (the message's number or exception
// name). A message has no override, see-also or example. A failure is
// logged and raised with the message's name and page name appended, so
// the caller can record the page as failed.
void WriteMessageHTML(HTMLGenerator& generator, const platform::Text& name, const platform::Text& pageName,
                      bool overrideFlag, ErrorDetail& message);

}  // namespace fendrake
