#pragma once
// The page of a trigger: the table or view it belongs to and what kind of
// object that is, when it fires and on which changes, the data it touches,
// what it calls, permissions, raised errors, properties and menu; then the
// pages of its own temporary tables and common table expressions.
#include "engine/model/TriggerDetail.h"
#include "platform/Text.h"

namespace fendrake {

class HTMLGenerator;

// Writes nothing for an empty name. A failure is logged and raised with the
// trigger's name and page name appended, so the list writer can record the
// page as failed and go on.
void WriteTriggerHTML(HTMLGenerator& generator, const platform::Text& name, const platform::Text& pageName,
                      bool overrideFlag, TriggerDetail& trigger);

}  // namespace fendrake
