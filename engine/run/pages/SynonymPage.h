#pragma once
// The page of a synonym: the object it stands for and the objects that use
// it, with its permissions.
#include "engine/model/SynonymDetail.h"
#include "platform/Text.h"

namespace fendrake {

class HTMLGenerator;

// Writes nothing for an empty name. The page takes the layout of the type
// pages. A failure is logged and raised with the synonym's name and page
// name appended, so the caller can record the page as failed.
void WriteSynonymHTML(HTMLGenerator& generator, const platform::Text& name, const platform::Text& pageName,
                      bool overrideFlag, SynonymDetail& synonym);

}  // namespace fendrake
