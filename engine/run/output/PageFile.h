#pragma once
// Saving one finished page.
#include <vector>

#include "engine/run/output/PageFragment.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace fendrake {

class HTMLGenerator;

// Writes the page as UTF-8 (the templates declare it) when the HTML, the
// compiled help or the PDF output is on, replacing an older file; writes
// nothing otherwise. Without the HTML output the page is an intermediate
// file and its path joins the run's clean-up list once. A file that cannot
// be written raises error 75 naming the path; the page builder's exit
// records the page as failed and the run goes on.
void WritePageFile(HTMLGenerator& generator, const platform::Text& path, const platform::Text& page);
// The same for a page given as its pieces in order (PagePlaceholders::Pieces),
// so that a large value shown on many pages is not joined into each. A piece
// that is the text of `encoded` is written from its UTF-8.
void WritePageFile(HTMLGenerator& generator, const platform::Text& path, const std::vector<platform::TextView>& pieces,
                   const platform::EncodedText* encoded = nullptr);

// The same for a page that page writes in order (PagePlaceholders::Write),
// with the parsers' masks undone (PageUnmasker) as it is written: the page
// is never held whole.
void WriteUnmaskedPageFile(HTMLGenerator& generator, const platform::Text& path, const PageWriter& page);

// The same for a page that page writes in order, written as it comes
// (no masks undone): a large page is never held whole.
void WriteStreamedPageFile(HTMLGenerator& generator, const platform::Text& path, const PageWriter& page);

// Adds a path to the run's clean-up list unless it is there already.
void RecordCleanupFile(HTMLGenerator& generator, const platform::Text& path);
// With the compiled help on, adds the name of a file written into the
// output folder to the files the help file holds, unless it is there
// already. Every page is added as it is written.
void RecordHelpFile(HTMLGenerator& generator, const platform::Text& path);

}  // namespace fendrake
