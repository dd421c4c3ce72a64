#pragma once
// An object's SQL source as HTML, and its source page.
#include <cstdint>
#include <memory>

#include "fendrake/Attributes.h"
#include "platform/SharedText.h"
#include "platform/Text.h"

namespace fendrake {

class HTMLGenerator;

struct SourcePageRequest {
  platform::Text Source;      // the object's source
  // A source that other objects hold too (a local object's owner's),
  // shown when Source is empty: read where it is, never copied.
  std::shared_ptr<const platform::Text> SharedSource;
  platform::Text EMSource;    // its extended-property statements
  platform::Text Name;        // raw object name
  platform::Text PageName;    // the object page; empty: no page, HTML only
  platform::Text PageHeader;  // the object's "##PH" text
  int32_t ObjectType = 0;
  platform::Text SectionText;  // the section key the contents file it under
  platform::Text PageKey;
  int32_t IconIndex = 0;
  const Attributes* Execs = nullptr;  // executed procedures, coloured as such
  // A local object's owner's executed procedures: the owner's page colours
  // them in the source both show, so one colouring serves both pages.
  const Attributes* OwnerExecs = nullptr;
  // The HTML of this very source made before (the local objects of one
  // owner all carry the owner's source); the page then reuses it. Holds the
  // HTML once made, also when the page then fails: what the run read is
  // shown by the XML document whatever became of the page.
  platform::SharedText Html;
};

// The source and the extended-property source as one HTML table, coloured
// when the run colours source (uncoloured when colouring fails). With a
// page name, also writes the source page PageName + "_src.html" and files
// it in the contents under SectionText + "__Source code" and
// "Source code__" + SectionText. Returns the HTML, which the caller keeps
// for the XML document. A failure is logged and raised with the prefix
// "HTMLGenerator::WriteSourceCode::"; a page that fails leaves the HTML in
// the request's Html.
platform::Text WriteSourceCode(HTMLGenerator& generator, SourcePageRequest& request);
// The same, returning the HTML as one shared text: the request's Html when
// it has one, which is then neither copied nor made again.
platform::SharedText WriteSharedSourceCode(HTMLGenerator& generator, SourcePageRequest& request);

// The source page of a local object whose source is its owner's, which
// the owner's source page shows: the page is filed as a source page is,
// names the owner and leads to link (the owner's source page, at the line
// where the object is defined), so a long source is written once rather
// than once more for each of its local objects. Failures as above.
void WriteSharedSourcePage(HTMLGenerator& generator, const SourcePageRequest& request, const platform::Text& link,
                           const platform::Text& ownerName);

}  // namespace fendrake
