/*
 * Writes the help project file, the start page with the style sheet, script and images around it,
 * and the pages of the contents groups. Pages are made by filling the placeholders of the run's
 * templates; the start page and the group pages share FillShared for their common parts. The
 * project file lists group pages by SectionPageName, the same function that names them when they
 * are written, so both uses must stay in step. The output settings in the run context decide which
 * of these files come about.
 */
#include "engine/run/help/HelpProject.h"

#include <filesystem>
#include <vector>

#include "engine/run/help/FolderSpellings.h"
#include "engine/run/output/OutputFiles.h"
#include "engine/run/output/PageFile.h"
#include "engine/run/pages/PageFrame.h"
#include "engine/run/output/PageNames.h"
#include "engine/run/output/PagePlaceholders.h"
#include "engine/support/HTMLText.h"
#include "engine/run/config/ProjectFile.h"
#include "engine/run/RunContext.h"
#include "engine/run/output/SectionPageName.h"
#include "engine/support/modErrorHandler.h"
#include "platform/Paths.h"

namespace fendrake {

namespace fs = std::filesystem;

using platform::T;

namespace {

constexpr char kClass[] = "HTMLGenerator";
constexpr char32_t kClassicDiv[] = U"<div id=\"divClassic\"></div>";

bool AnyOutput(const GeneratorSettings& settings) {
  return settings.CHMOutput || settings.HTMLOutput || settings.PDFOutput;
}

// A value on one line of the help project file: a line break in a project
// name must not start an option or a file entry of its own.
Text ProjectFileValue(TextView value) {
  // Every control character becomes one space, so the length stays the same: a name of "A", CR,
  // LF, "B" turns into "A", two spaces and "B" on a single line.
  Text line(value);
  for (char32_t& c : line) {
    if (c < 0x20 || c == 0x7F) c = U' ';
  }
  return line;
}

Text TopMenu(HTMLGenerator& generator) {
  return generator.Settings().HTMLOutput ? PageToolbar(generator, 0) : T("&nbsp;");
}

// What the start page and the group pages fill alike.
void FillShared(HTMLGenerator& generator, PagePlaceholders& fills, const Text& headerCaption) {
  RunContext& run = generator.Context();
  const bool classic = run.Settings.ClassicOutput;
  fills.Fill(U"##divOutputType", classic ? Text(kClassicDiv) : Text(), PlaceholderMatch::WithCase);
  // Trimmed and passed through SafePageName exactly as WriteDefault does for the copied file, so
  // that the link on the page and the file's name agree.
  fills.Fill(U"##StyleSheet", EscapeHTML(SafePageName(platform::TrimBlanks(run.StyleSheet))));
  fills.Fill(U"##TemplateCopy", run.Copyright);
  fills.Fill(U"##TemplateHeader", BuildPageHeader(generator, run.State.ProjectPageHeader, headerCaption));
  fills.Fill(U"##TopMenu", TopMenu(generator));
  // The page template is shared with object pages; a start or group page
  // has none of their notices.
  for (const PlaceholderName& unused :
       {PlaceholderName(U"##TemplateObjectType"), PlaceholderName(U"##TemplateOverride"),
        PlaceholderName(U"##TemplateFilename"), PlaceholderName(U"##BottomMenu")}) {
    fills.Fill(unused, Text());
  }
}

// The part of a section key after its last separator, or the whole key when it holds none. The 2
// skips the separator and has to match the length of kSectionSeparator.
Text LastComponent(const Text& key) {
  const size_t cut = key.rfind(kSectionSeparator);
  return cut == Text::npos ? key : key.substr(cut + 2);
}

// The links of a group page, written only when the page is: the group of
// every procedure of a large project links to each of them.
void FillGroupLinks(PagePlaceholders& fills, const TOCSection& section, const TOCDataGroup* group) {
  // A section that shows no links, a null group, a key the group lacks and an entry list of zero
  // all end the same way: the placeholder is filled with empty text.
  const auto data = section.ShowLinks && group ? group->Find(section.Key) : TOCDataPtr();
  if (!data || data->Count() == 0) {
    fills.Fill(U"##TemplateLinks", Text());
    return;
  }
  PageFragment links;
  links.Append(U"<p>");
  // The writer runs only when the page is emitted, after this function has returned, so it holds
  // its values by copy; a reference to the local data would dangle by then.
  links.AppendWriter([data, sorted = section.DataSorted, lead = section.LeadFixedContent](const PageEmit& emit) {
    data->WriteATString(sorted, lead, emit);
  });
  links.Append(U"</p>");
  fills.FillFragment(U"##TemplateLinks", std::move(links));
}

// Sets up the fills once and streams the page from them to each path. With project "Sales" and a
// key whose last part is "Tables", the title is "Sales - Tables"; the ##spTemplate text is the
// same in the classic layout and just "Sales" otherwise.
void WriteGroupPage(HTMLGenerator& generator, const TOCSection& section, const TOCDataGroup* group,
                    FolderSpellings& spellings) {
  RunContext& run = generator.Context();
  const Text& project = run.Settings.ProjectName;
  const Text name = LastComponent(section.Key);
  PagePlaceholders fills;
  fills.Fill(U"##spTemplateTitle", EscapeHTML(project + T(" - ") + name));
  fills.Fill(U"##spTemplate", EscapeHTML(run.Settings.ClassicOutput ? project + T(" - ") + name : project));
  fills.Fill(U"##TemplateDesc", T("<p>") + section.Value + T("</p>"));
  FillGroupLinks(fills, section, group);
  FillShared(generator, fills, name);
  const PageWriter page = [&](const PageEmit& emit) { fills.Write(run.Templates.Source, emit); };
  const Text path = PagePath(generator, SectionPageName(section.Key));
  // Each pass emits the page afresh from the same fills, so the link writer must give the same
  // result when it is run more than once.
  for (const Text& other : spellings.OthersOf(path)) WriteStreamedPageFile(generator, other, page);
  WriteStreamedPageFile(generator, path, page);
}

// An empty description leaves no empty paragraph behind. Only a CR LF pair becomes a break; a lone
// line feed stays as it is.
Text StartDescription(const Text& description) {
  if (description.empty()) return Text();
  return T("<p>") + platform::ReplaceAll(description, U"\r\n", U"<br/>") + T("</p>");
}

void WriteStartPage(HTMLGenerator& generator) {
  RunContext& run = generator.Context();
  const bool classic = run.Settings.ClassicOutput;
  const Text project = EscapeHTML(run.Settings.ProjectName);
  PagePlaceholders fills;
  if (!classic) fills.Fill(U"##spTemplateTitle", project);
  fills.Fill(U"##spTemplate", project);
  fills.Fill(U"##TemplateDesc", StartDescription(run.ProjectDescription));
  fills.Fill(U"##TemplateLinks", Text());
  FillShared(generator, fills, run.Engine->Formatter().TypeName().Overview());
  // The classic layout has a start page template of its own; otherwise the start page uses the
  // template of the group pages.
  const Text& pageTemplate = classic ? run.Templates.Example : run.Templates.Source;
  WritePageFile(generator, PagePath(generator, T("default.html")), fills.Apply(pageTemplate));
}

// With the error code passed, a path that is missing or cannot be examined gives false instead of
// an exception; a folder gives false too.
bool IsFile(const Text& path) {
  std::error_code ec;
  return fs::is_regular_file(platform::ResolvePath(path), ec);
}

// Compares the files themselves, not the spelling of their paths. A failed comparison, as when the
// target does not exist yet, counts as different.
bool SameFile(const Text& a, const Text& b) {
  std::error_code ec;
  return fs::equivalent(platform::ResolvePath(a), platform::MapPath(b), ec);
}

// Copies source over target (replacing it, FileReplacement); false when it
// fails.
bool CopyOver(const Text& source, const Text& target) {
  // The source folder may be the output folder; the file is then in place already and need not be
  // rewritten.
  if (SameFile(source, target)) return true;
  const auto bytes = platform::ReadFileBytes(platform::ResolvePath(source));
  // The source has been read in full before the target is opened, so an unreadable source leaves
  // an existing target as it was.
  return bytes && platform::WriteFileBytes(platform::MapPath(target), *bytes);
}

struct SupportFile {
  Text Name;        // in the output folder and in the source folder
  Text Fallback;    // in the installation folder
  Text Missing;     // the log line when neither exists
  Text Message;     // told to the host when neither exists
  Text Title;
};

// The project's own copy from the source folder, else the installation's.
void CopySupportFile(HTMLGenerator& generator, const SupportFile& file) {
  RunContext& run = generator.Context();
  const Text target = PagePath(generator, file.Name);
  Text source = JoinPath(run.Settings.SourcePath, file.Name);
  // The installation's file serves when no source folder is set or the folder lacks the file.
  // Fallback is appended as it stands, so SystemRoot must bring its own closing separator.
  if (run.Settings.SourcePath.empty() || !IsFile(source)) source = run.SystemRoot + file.Fallback;
  // A copy that fails is reported like a file that was not found. The function then returns
  // normally without recording the target, so WriteDefault goes on to its next step.
  if (!IsFile(source) || !CopyOver(source, target)) {
    WriteLog(file.Missing, 0, true);
    run.ShowMessage(file.Message, kMsgInformation, file.Title);
    return;
  }
  RecordHelpFile(generator, target);
  // HTML output still needs the file after the run. A source that is itself the target belongs to
  // the project, and must not be listed for clean-up either.
  if (!run.Settings.HTMLOutput && !SameFile(source, target)) RecordCleanupFile(generator, target);
}

void CopyFramesetImages(HTMLGenerator& generator) {
  RunContext& run = generator.Context();
  // The images come from the installation only, with no look into the source folder. Each one that
  // fails gets its own log line and message, and the loop carries on.
  for (const char* image : {"plus.gif", "minus.gif", "tocdoc.gif"}) {
    const Text source = run.SystemRoot + T(image);
    if (IsFile(source) && CopyOver(source, PagePath(generator, T(image)))) continue;
    WriteLog(T("Unable to locate ") + T(image), 0);
    run.ShowMessage(T("Unable to locate HTML formatting image.  Compiled output may not be formatted correctly.  "
                      "Please contact technical support."),
                    kMsgInformation, T("Cartalune Warning"));
  }
  // Every "#" of the frameset template becomes the project name, so the template cannot use that
  // sign for anything else, such as a colour value or an anchor.
  WriteOutputText(PagePath(generator, T("Brevam.htm")),
                  platform::ReplaceAll(run.Templates.Frameset, U"#", EscapeHTML(run.Settings.ProjectName)));
}

// Every group page, also of groups without entries, which nothing links
// to: the compiler takes in only the files it is told of or finds linked.
Text GroupPageList(const RunModel& model) {
  Text list;
  // Standard groups come first, then custom ones; a model that was not built is null and adds
  // nothing.
  for (const auto* sections : {model.StandardSections.get(), model.CustomSections.get()}) {
    if (!sections) continue;
    for (const auto& section : *sections) list += SectionPageName(section->Key) + T("\r\n");
  }
  return list;
}

}  // namespace

Text HelpProjectPath(HTMLGenerator& generator) {
  return PagePath(generator, platform::TrimBlanks(generator.Context().ProjectFile) + T(".hhp"));
}

void WriteHHP(HTMLGenerator& generator) {
  Guarded(kClass, "WriteHHP", [&] {
    RunContext& run = generator.Context();
    if (!run.Settings.CHMOutput) return;
    const Text projectFile = platform::TrimBlanks(run.ProjectFile);
    PagePlaceholders fills;
    fills.Fill(U"##TemplateProject", ProjectFileValue(run.Settings.ProjectName));
    // ##TemplateFile, filled next, is the beginning of this longer name; keep the longer one first
    // unless the matching is known to tell them apart.
    fills.Fill(U"##TemplateFiles", GroupPageList(run.Model));
    fills.Fill(U"##TemplateFile", SafePageName(projectFile));
    const Text path = HelpProjectPath(generator);
    WriteOutputText(path, fills.Apply(run.Templates.HelpProject));
    try {
      RecordCleanupFile(generator, path);
    } catch (...) {
      // The project file was written; clean-up is a courtesy.
    }
  });
}

void WriteDefault(HTMLGenerator& generator) {
  RunContext& run = generator.Context();
  // PDF output alone is enough to need the start page, style sheet and script.
  if (!AnyOutput(run.Settings)) return;
  Guarded(kClass, "WriteDefault", [&] { WriteStartPage(generator); });
  const Text styleSheet = SafePageName(platform::TrimBlanks(run.StyleSheet));
  // The project may name its own style sheet, while the fallback name is fixed: if "my.css" is not
  // in the source folder, the installation's stylesheet.css is copied out as "my.css", the name
  // the pages link to.
  CopySupportFile(generator, {styleSheet, T("stylesheet.css"), T("Unable to locate ") + run.Settings.SourcePath,
                              T("Unable to locate CSS stylesheet.  Compiled output may not be formatted correctly.  "
                                "Please contact technical support."),
                              T("CartaluneWarning")});
  const Text script = SafePageName(platform::TrimBlanks(run.ScriptFile));
  CopySupportFile(generator, {script, T("doc.js"), T("Unable to locate doc.js"),
                              T("Unable to locate formatting JavaScript file.  Compiled output may not be formatted "
                                "correctly.  Please contact technical support."),
                              T("Cartalune Warning")});
  if (run.Settings.HTMLOutput) {
    Guarded(kClass, "WriteDefault", [&] { CopyFramesetImages(generator); });
  }
}

void WriteAppliesToSection(HTMLGenerator& generator, const TOCSections& sections, const TOCDataGroup* group) {
  Guarded(kClass, "WriteAppliesToSection", [&] {
    // One object serves all pages of the call, so it is made outside the loop.
    FolderSpellings spellings(platform::ToUtf8(kGroupPageSuffix));
    for (const auto& section : sections) WriteGroupPage(generator, *section, group, spellings);
  });
}

void WriteAppliesTo(HTMLGenerator& generator) {
  Guarded(kClass, "WriteAppliesTo", [&] {
    const RunModel& model = generator.Context().Model;
    // Only custom groups are handled here; the standard ones get their pages while the contents
    // file is written. Missing group data is passed on as null, which gives pages without links.
    if (model.CustomSections) WriteAppliesToSection(generator, *model.CustomSections, model.CustomGroupData.get());
  });
}

}  // namespace fendrake
