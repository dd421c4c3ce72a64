#pragma once
// The page stage of a run: one writer per object collection. Each walks its
// collection once, announces every object to the host, sets the run's
// current-object values, has the kind's page built, writes the source page
// and reports progress. A page that fails is recorded in the run's list of
// failed pages and the writer goes on with the next object.
//
// Every writer takes the number of objects written before it in this run
// (start) and the run's total, and raises FilePercentage with
// 100 * written / total rounded half to even after each object.
#include <cstdint>

#include "engine/model/IndexDetail.h"
#include "engine/model/TableDetail.h"
#include "engine/model/ViewDetail.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

struct RunContext;

void WriteTriggers(HTMLGenerator& generator, int32_t start, int32_t total);
void WriteProcs(HTMLGenerator& generator, int32_t start, int32_t total);
void WriteViews(HTMLGenerator& generator, int32_t start, int32_t total);
void WriteIndicies(HTMLGenerator& generator, int32_t start, int32_t total);
void WriteTables(HTMLGenerator& generator, int32_t start, int32_t total);
void WriteFunctions(HTMLGenerator& generator, int32_t start, int32_t total);
void WriteUDTs(HTMLGenerator& generator, int32_t start, int32_t total);
void WriteGenerics(HTMLGenerator& generator, int32_t start, int32_t total);
void WriteRoles(HTMLGenerator& generator, int32_t start, int32_t total);
void WriteSynonyms(HTMLGenerator& generator, int32_t start, int32_t total);
void WriteSystemMessages(HTMLGenerator& generator, int32_t start, int32_t total);
void WriteRDLReports(HTMLGenerator& generator, int32_t start, int32_t total);

// What the index page is built against: the table the index names, else
// the view of that name, else neither.
struct IndexedObject {
  TableDetailPtr Table;
  ViewDetailPtr View;
};
IndexedObject FindIndexedObject(const RunContext& run, const IndexDetail& index);

// The table pages list the indices and triggers on each table and the
// tables whose foreign keys refer to it; WriteTables completes those lists
// before the first table page.
void LinkTablePageReferences(RunContext& run);
// The view pages list the indices and triggers on each view.
void LinkViewPageReferences(RunContext& run);

// Empties the run's list of failed pages (names compared as the run
// compares them; descriptions kept whole).
void ResetFailedPages(RunContext& run);
// Records a page that could not be written under the object's name and its
// section, so that same-named objects of different kinds keep an entry
// each; an object of the same kind failing again replaces its entry.
void RecordFailedPage(RunContext& run, const Text& section, const Text& name, const Text& description);

}  // namespace fendrake
