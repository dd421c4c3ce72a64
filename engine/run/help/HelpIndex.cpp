#include "engine/run/help/HelpIndex.h"

#include "engine/model/ErrorDetails.h"
#include "engine/model/FunctionDetails.h"
#include "engine/model/IndexDetails.h"
#include "engine/model/ProcDetails.h"
#include "engine/model/ReportDetails.h"
#include "engine/model/Roles.h"
#include "engine/model/SynonymDetails.h"
#include "engine/model/TableDetails.h"
#include "engine/model/TriggerDetails.h"
#include "engine/model/UDTDetails.h"
#include "engine/model/ViewDetails.h"
#include "engine/run/output/OutputFiles.h"
#include "engine/run/output/PageFile.h"
#include "engine/run/output/PageNames.h"
#include "engine/run/output/PagePlaceholders.h"
#include "engine/support/HTMLText.h"
#include "engine/run/RunContext.h"
#include "engine/run/output/SectionPageName.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"

namespace fendrake {

using platform::T;

namespace {

constexpr char kClass[] = "HTMLGenerator";
// The help compiler keeps each index entry in one block of its keyword
// tree and crashes on a longer one (about 1,000 characters); an entry is
// cut well before that. Pages and contents keep the whole name.
constexpr size_t kMaxKeywordUnits = 800;

// A name as an index entry: unmasked, cut to what the compiler takes
// (counted in UTF-16 units, as it stores them), without control characters
// (a NUL cuts the compiled index short), escaped.
size_t Utf16Units(char32_t c) { return c > 0xFFFF ? 2 : 1; }

Text IndexKeyword(const Text& rawName) {
  Text name = UnmaskedText(rawName);
  size_t units = 0;
  for (const char32_t c : name) units += Utf16Units(c);
  if (units > kMaxKeywordUnits) {
    constexpr TextView kEllipsis = U"...";
    size_t kept = 0;
    units = 0;
    while (units + Utf16Units(name[kept]) <= kMaxKeywordUnits - kEllipsis.size()) units += Utf16Units(name[kept++]);
    name = name.substr(0, kept) + Text(kEllipsis);
  }
  return EscapeHTML(name, kEscapeHelpName);
}

// The index lines when the index file is written, and the list of the
// index page when the modern layout asks for one: a large project makes
// neither unless it is wanted.
class IndexBuilder {
 public:
  IndexBuilder(bool writeLines, bool listPages, bool caseSensitive) : writeLines_(writeLines), listPages_(listPages) {
    pages_.SetCaseSensitive(caseSensitive);
    pages_.SetTrimString(false);
  }

  // name: as shown (raw); page: the file the entry opens.
  void Add(const Text& name, const Text& page) {
    // Both values are escaped once, as a whole, so a name holding "%2" or
    // "&" reaches the file as it is.
    if (writeLines_) {
      lines_ += T("<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"") + IndexKeyword(name) +
                T("\"><param name=\"Local\" value=\"") + EscapeHTML(page) + T("\"></OBJECT>\r\n");
    }
    if (listPages_) pages_.Add(UnmaskedText(name), page);
  }

  template <class Collection>
  void AddObjects(const std::shared_ptr<Collection>& objects) {
    if (objects) {
      for (const auto& object : *objects) Add(object->Name, object->HTMLFileName());
    }
    LetHostRun();
  }

  const Text& Lines() const { return lines_; }
  Attributes& Pages() { return pages_; }

 private:
  bool writeLines_;
  bool listPages_;
  Text lines_;
  Attributes pages_;
};

void AddIndices(IndexBuilder& index, RunContext& run) {
  if (const auto& indices = run.Model.Current.DocumentedIndices) {
    const Text on = run.Engine->Formatter().Index().OnName();
    for (const auto& item : *indices) index.Add(item->Name + on + item->TableName, item->HTMLFileName());
  }
  LetHostRun();
}

void AddMessages(IndexBuilder& index, RunContext& run) {
  if (const auto& messages = run.Model.SystemMessages) {
    const Text caption = run.Engine->Formatter().TypeName().Message() + T(": ");
    for (const auto& message : *messages) index.Add(caption + message->Name, message->HTMLFileName());
  }
  LetHostRun();
}

void AddExamples(IndexBuilder& index, const RunContext& run) {
  if (run.ExamplePages) {
    for (const auto& item : run.ExamplePages->Items()) index.Add(item->Key, item->Value + T(".html_EX.html"));
  }
  LetHostRun();
}

// The fixed entries of the XML project file; a name is cut at its first
// tab.
void AddFixedEntries(IndexBuilder& index, const RunContext& run) {
  if (run.IndexEntries) {
    for (const auto& item : run.IndexEntries->Items()) {
      index.Add(item->Key.substr(0, item->Key.find(U'\t')), item->Value);
    }
  }
  LetHostRun();
}

void BuildIndex(IndexBuilder& index, RunContext& run) {
  const ObjectCollections& model = run.Model.Current;
  index.AddObjects(model.DocumentedProcedures);
  index.AddObjects(model.DocumentedViews);
  index.AddObjects(model.DocumentedTriggers);
  AddIndices(index, run);
  index.AddObjects(model.DocumentedTables);
  index.AddObjects(run.Engine->SharedUDTs);
  index.AddObjects(model.DocumentedFunctions);
  index.AddObjects(model.DocumentedSynonyms);
  index.AddObjects(model.ReportDetails);
  index.AddObjects(model.Roles);
  AddMessages(index, run);
  index.AddObjects(model.DocumentedGenerics);
  AddExamples(index, run);
  AddFixedEntries(index, run);
}

Text Caption(const Text& text) { return EscapeHTML(text); }

Text IndexPageText(RunContext& run, Attributes& pages) {
  auto& general = run.Engine->Formatter();
  Text page =
      T("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><HTML><HEAD>"
        "<meta http-equiv='Content-Type' content='text/html; charset=utf-8'>"
        "<link REL='stylesheet' TYPE='text/css' HREF='") +
      EscapeHTML(run.StyleSheet) +
      T("'><SCRIPT type='text/javascript' SRC='doc.js' language='javascript1.1'>"
        "</SCRIPT></HEAD><BODY><div id='divBanner'><TABLE CLASS='tocBanner' CELLSPACING='0' cellpadding='0'>"
        "<tr><td colspan='5' height='3px'></td></tr>"
        "<TR><td align='right' width='5px'>&nbsp;</td><TD id='tocContents' class='tdInActiveTab' title='") +
      Caption(general.ToCContentsTitle()) + T("' onClick='location.href=\"HTMLToC.html\";'>") +
      Caption(general.ToCContents()) +
      T("</TD><td align='left' width='20px'>&nbsp;</td><TD id='tocIndex' class='tdActiveTab'  title='") +
      Caption(general.ToCIndexTitle()) + T("'>") + Caption(general.ToCIndex()) +
      T("</TD><td align='left' width='100%'>&nbsp;</td></TR></TABLE></div><DIV id='divToCContent'>");
  if (pages.Count() > 0) {
    pages.SortByKey(enumSortOrder::eAscending);
    for (const auto& item : pages.Items()) {
      const Text name = EscapeHTML(item->Key);
      page += T("<a href='") + EscapeHTML(PageHref(item->Value)) + T("'  title='") + name +
              T("' target='right' class='clsSectionLink' style='position:relative; left:10px;'>") + name +
              T("</a><br/>");
    }
  }
  return page + T("<div id='divToCFooter'/></BODY></HTML>");
}

}  // namespace

void WriteHTMLIndex(HTMLGenerator& generator, Attributes& pages) {
  Guarded(kClass, "WriteHTMLIndex", [&] {
    WriteOutputText(PagePath(generator, T("CartalHTMLIndex.html")), IndexPageText(generator.Context(), pages));
  });
}

void WriteHHK(HTMLGenerator& generator) {
  Guarded(kClass, "WriteHHK", [&] {
    RunContext& run = generator.Context();
    const GeneratorSettings& settings = run.Settings;
    IndexBuilder index(settings.CHMOutput, settings.HTMLOutput && !settings.ClassicOutput, run.CaseSensitive);
    BuildIndex(index, run);
    if (settings.CHMOutput) {
      PagePlaceholders fills;
      fills.Fill(U"##TemplateIndex", index.Lines());
      const Text path = PagePath(generator, platform::TrimBlanks(run.ProjectFile) + T(".hhk"));
      WriteOutputText(path, fills.Apply(run.Templates.HelpIndex));
      try {
        RecordCleanupFile(generator, path);
      } catch (...) {
        // The index was written; clean-up is a courtesy.
      }
    }
    if (settings.HTMLOutput) WriteHTMLIndex(generator, index.Pages());
  });
}

}  // namespace fendrake
