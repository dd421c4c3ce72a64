#pragma once
// Saving one finished page.
#include <vector>

#include "engine/run/output/PageFragment.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace fendrake {

class HTMLGenerator;

// Whether a page may wait for the list's writer thread (QueuedPages): one
// whose builder does nothing after it, so that a failure found later ends
// the same work as one found at once. It then waits only where the failure
// route knows every catch block up to the list writer; a page larger than
// the queue holds well is written at once as it is made.
enum class PageTiming { AtOnce, MayWait };

// Writes the page as UTF-8 (the templates declare it) when the HTML, the
// compiled help or the PDF output is on, replacing an older file; writes
// nothing otherwise. Without the HTML output the page is an intermediate
// file and its path joins the run's clean-up list once. A file that cannot
// be written raises error 75 naming the path; the page builder's exit
// records the page as failed and the run goes on. A page written at once
// while pages of the list wait is written after them.
void WritePageFile(HTMLGenerator& generator, const platform::Text& path, const platform::Text& page);
// The same for a page given as its pieces in order (PagePlaceholders::Pieces),
// so that a large value shown on many pages is not joined into each. A piece
// that is the text of `encoded` is written from its UTF-8.
void WritePageFile(HTMLGenerator& generator, const platform::Text& path, const std::vector<platform::TextView>& pieces,
                   const platform::EncodedText* encoded = nullptr, PageTiming timing = PageTiming::AtOnce);

// The same for a page that page writes in order (PagePlaceholders::Write),
// with the parsers' masks undone (PageUnmasker) as it is written: the page
// is never held whole.
void WriteUnmaskedPageFile(HTMLGenerator& generator, const platform::Text& path, const PageWriter& page,
                           PageTiming timing = PageTiming::AtOnce);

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
