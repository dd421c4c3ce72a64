#include "engine/run/help/XMLOutput.h"

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/model/KeySort.h"
#include "engine/model/UDTDetails.h"
#include "engine/model/XMLPartWriter.h"
#include "engine/model/modXMLHelper.h"
#include "engine/run/RunContext.h"
#include "engine/run/SupportContact.h"
#include "engine/run/help/BuildScript.h"
#include "engine/run/help/XMLContents.h"
#include "engine/run/help/XMLUnmaskingStream.h"
#include "engine/run/output/OutputFiles.h"
#include "engine/run/output/PageNames.h"
#include "engine/run/output/XMLObjectParts.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/modErrorHandler.h"
#include "engine/support/modHost.h"
#include "fendrake/EngineVersion.h"
#include "platform/Paths.h"
#include "platform/XmlSplice.h"

namespace fendrake {

using platform::T;
using platform::Text;
using platform::XmlDocument;
using platform::XmlNode;

namespace {

constexpr char32_t kDeclaration[] = U"<?xml version='1.0' encoding='utf-8'?>\r\n";

// Whether anything (a link included) stands at the path.
bool PathTaken(const Text& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(platform::MapPath(path), ec));
}

// Logs a failed part of the document in the engine's compile-error form.
void LogPartFailure(const char* procedure, int step) {
  const CaughtFailure failure = CurrentFailure();
  WriteLog(T("Compile output error [HTMLGenerator::") + T(procedure) + T("::") + failure.Description + T(" ") +
               platform::ToText(step) + T(" :: ") + platform::ToText(failure.Number) + T("]"),
           0);
}

void AddRoot(XMLHeader& header) {
  header.Root = header.Document.appendChild(header.Document.createElement(U"Brevamark"));
  header.Root.setAttribute(U"Generator", U"Cartalune");
  header.Root.setAttribute(U"GeneratorVersion", GeneratorVersionText(kEngineVersionMajor, kEngineVersionMinor));
  header.Root.setAttribute(U"GeneratorURL", kGeneratorURL);
}

// The catalogue stays loaded for the run: its "Types" element is copied.
void AddTypes(const RunContext& run, const XmlNode& root) {
  if (!run.TypeCatalogue) return;
  XmlNode types = run.TypeCatalogue->documentElement();
  if (types && types.baseName() != U"Types") types = run.TypeCatalogue->selectSingleNode(U"//Types");
  if (types) root.appendChild(types);
}

void AddSettings(RunContext& run, const XmlNode& root) {
  const GeneratorSettings& s = run.Settings;
  const XmlNode settings = AddElement(root, U"Settings");
  const std::pair<const char32_t*, bool> flags[] = {
      {U"CaseSensitive", run.CaseSensitive},
      {U"Colorize", run.Engine->Colorize},
      {U"Override", s.ForceOverride},
      {U"IncludeSource", s.IncludeSource},
      {U"ExtendedProperties", s.UseExtendedProperties},
      {U"IncludeTemps", s.IncludeTemps},
  };
  for (const auto& [name, value] : flags) settings.setAttribute(name, XMLBoolean(value));
  settings.setAttribute(U"Dialect", platform::ToText(EngineDialect()));
  settings.setAttribute(U"ProcessDynamicSQL", XMLBoolean(s.ProcessDynamicSQL));
  settings.setAttribute(U"IncludeDynamicSQLExecs", XMLBoolean(s.IncludeDynamicSQLInOutput));
  settings.setAttribute(U"IncludeDynamicSQLCreates", XMLBoolean(s.IncludeDynamicSQLCreate));
  AddElement(settings, U"Name", s.ProjectName);
  AddElement(settings, U"Description", run.ProjectDescription);
  AddElement(settings, U"ProjectHeader", run.State.ProjectPageHeader);
  AddElement(settings, U"Copyright", run.Copyright);
  AddElement(settings, U"Stylesheet", run.StyleSheet);
  AddElement(settings, U"PDFCategorization", run.Engine->Formatter().Categorization());
}

Text UpToFirstDot(const Text& name) { return name.substr(0, name.find(U'.')); }

void AddIndex(RunContext& run, const XmlNode& root) {
  const XmlNode index = AddElement(root, U"Index");
  const XmlNode objects = AddElement(index, U"Objects");
  AppendEntriesXML(run.Model.ObjectIndex, true, kLeadNone, objects);
  const XmlNode examples = AddElement(index, U"Examples");
  if (!run.ExamplePages) return;
  auto items = run.ExamplePages->Items();
  StableSortNoCase(items, enumSortOrder::eAscending, [](const AttributeItemPtr& item) { return item->Key; });
  for (const auto& item : items) {
    const XmlNode example = AddElement(examples, U"Example");
    example.setAttribute(U"name", item->Key);
    example.setAttribute(U"IndexKey", UpToFirstDot(item->Value));
  }
}

// A working copy of a loaded "toc" element, made in the document: the
// run's own stays as loaded, so a second document of the run starts from
// the same contents. Its chapters' entries are written with the document,
// so the copies are merged by moving their nodes, never copying them.
XmlNode CopyOf(const XmlNode& toc, const XmlDocument& into) { return toc ? into.importNode(toc, true) : XmlNode(); }

void MoveChildren(const XmlNode& target, const XmlNode& source) {
  for (const XmlNode& child : source.childNodes()) target.appendChild(child);
}

XmlNode ChapterNamed(const XmlNode& toc, const Text& name) {
  for (const XmlNode& chapter : ChildChapters(toc)) {
    if (chapter.getAttribute(U"name") == name) return chapter;
  }
  return XmlNode();
}

XmlNode MergedContents(const RunModel& model, const XmlNode& custom, const XmlNode& standard) {
  if (!custom) return standard;
  if (!standard) return custom;
  if (!model.SubordinateGroup.empty()) {
    const XmlNode chapter = ChapterNamed(custom, model.SubordinateGroup);
    MoveChildren(chapter ? chapter : custom, standard);
    return custom;
  }
  if (model.StandardGroupsFirst) {
    MoveChildren(standard, custom);
    return standard;
  }
  MoveChildren(custom, standard);
  return custom;
}

void NameOverview(HTMLGenerator& generator, const XmlNode& toc) {
  for (const XmlNode& content : toc.childNodes()) {
    if (content.nodeType() != platform::kXmlElement || content.baseName() != U"content") continue;
    for (const XmlNode& entry : content.childNodes()) {
      if (entry.nodeType() == platform::kXmlElement && entry.baseName() == U"Entry" &&
          entry.getAttribute(U"name") == U"Overview") {
        entry.setAttribute(U"DisplayText", generator.Context().Engine->Formatter().TypeName().Overview());
        return;
      }
    }
  }
}

void FilterContents(const XmlNode& toc, const std::shared_ptr<TOCSections>& sections,
                    const std::shared_ptr<TOCDataGroup>& group, const Text& subordinate) {
  if (!toc) return;
  const TOCSections noSections;
  const TOCDataGroup noGroup;
  BuildXMLTOC(toc, sections ? *sections : noSections, group ? *group : noGroup, subordinate);
}

void AddContents(HTMLGenerator& generator, const XMLHeader& header, int& step) {
  RunContext& run = generator.Context();
  const RunModel& model = run.Model;
  step = 5;
  const XmlNode custom = CopyOf(run.CustomTOC, header.Document);
  FilterContents(custom, model.CustomSections, model.CustomGroupData, model.SubordinateGroup);
  step = 6;
  const XmlNode standard = CopyOf(run.StandardTOC, header.Document);
  FilterContents(standard, model.StandardSections, model.StandardGroupData, Text());
  step = 7;
  const XmlNode toc = MergedContents(model, custom, standard);
  if (!toc) return;
  step = 8;
  NameOverview(generator, toc);
  step = 9;
  header.Root.appendChild(toc);
}

// One group of the objects: its members' elements, each the part written
// with its pages or, for a member without one, written now from the model.
struct ObjectGroup {
  const char32_t* name;
  std::function<void(const XMLObjectParts*, const platform::XmlSink&)> write;  // empty: no such object
};

template <class Collection>
ObjectGroup GroupOf(const char32_t* name, const std::shared_ptr<Collection>& collection) {
  if (!collection || collection->Count() == 0) return {name, {}};
  return {name, [name, collection](const XMLObjectParts* parts, const platform::XmlSink& sink) {
            for (const auto& member : *collection) {
              if (parts && parts->WritePart(*member, sink)) continue;
              WriteXMLPart(name, [&](const XmlNode& group) { collection->MemberAsXML(*member, group); }, sink);
            }
          }};
}

std::vector<ObjectGroup> ObjectGroups(RunContext& run) {
  const ObjectCollections& c = run.Model.Current;
  std::vector<ObjectGroup> groups = {
      GroupOf(U"Functions", c.DocumentedFunctions), GroupOf(U"Indices", c.DocumentedIndices),
      GroupOf(U"Procedures", c.DocumentedProcedures), GroupOf(U"Tables", c.DocumentedTables),
      GroupOf(U"Triggers", c.DocumentedTriggers),     GroupOf(U"UDTs", run.Engine->SharedUDTs),
      GroupOf(U"Views", c.DocumentedViews),           GroupOf(U"Roles", c.Roles),
      GroupOf(U"Synonyms", c.DocumentedSynonyms),     GroupOf(U"GenericBatches", c.DocumentedGenerics),
      GroupOf(U"Reports", c.ReportDetails)};
  std::erase_if(groups, [](const ObjectGroup& group) { return !group.write; });
  return groups;
}

// The content of "Objects". A member that fails ends the objects: the
// failure is logged and the elements written so far stay.
bool WriteObjects(RunContext& run, const std::vector<ObjectGroup>& groups, const platform::XmlSink& sink) {
  int step = 0;
  try {
    for (const ObjectGroup& group : groups) {
      ++step;
      LetHostRun();
      const std::string name = platform::ToUtf8(group.name);
      sink("<" + name + ">");
      try {
        group.write(run.XMLParts.get(), sink);
      } catch (...) {
        sink("</" + name + ">");
        throw;
      }
      sink("</" + name + ">");
    }
    return true;
  } catch (...) {
    LogPartFailure("CompileXMLOutput", step);
    return false;
  }
}

// The objects go last into the root, written as the document is written;
// without any, the element stays empty. A failure marks the header
// incomplete.
void AddObjects(RunContext& run, XMLHeader& header) {
  const XmlNode objects = header.Root.appendChild(header.Document.createElement(U"Objects"));
  std::vector<ObjectGroup> groups = ObjectGroups(run);
  if (groups.empty()) return;
  header.Deferred->Add(objects, [&run, complete = &header.Complete, groups = std::move(groups)](
                                    const platform::XmlSink& sink) {
    if (!WriteObjects(run, groups, sink)) *complete = false;
  });
}

}  // namespace

Text GeneratorVersionText(int32_t major, int32_t minor) {
  const Text digits = T("00") + platform::ToText(minor);
  return platform::ToText(major) + T(".") + digits.substr(digits.size() - 2);
}

XMLHeader CompileXMLHeader(HTMLGenerator& generator) {
  RunContext& run = generator.Context();
  XMLHeader header;
  // Made in the document itself, so no element is made twice; the long
  // lists are written when the document is.
  SharedDocumentScope shared(header.Document);
  DeferredContentsScope deferred(*header.Deferred);
  int step = 1;
  try {
    AddRoot(header);
    step = 2;
    AddTypes(run, header.Root);
    step = 3;
    AddSettings(run, header.Root);
    step = 4;
    AddIndex(run, header.Root);
    AddContents(generator, header, step);
  } catch (...) {
    LogPartFailure("CompileXMLHeader", step);
    header.Complete = false;
  }
  return header;
}

void SaveXMLHeader(const XMLHeader& header, const Text& path) {
  // Written as it is serialised, the deferred contents as they are made: a
  // large project's document never stands in memory whole.
  // Looked at first: the new document may be made in the file's place.
  const bool earlier = PathTaken(path);
  WriteOutputStream(path, [&header, &path, earlier](std::ostream& out) {
    out << platform::ToUtf8(kDeclaration);
    XMLUnmaskingStream stream(out);
    const platform::XmlSink sink = [&stream](std::string_view piece) { stream.Write(piece); };
    // As the library writes a document: each top node on a line.
    for (const XmlNode& top : header.Document.childNodes()) {
      header.Deferred->Write(top, sink);
      sink("\n");
    }
    stream.Finish();
    // Raising here leaves the file in place as it was.
    if (!header.Complete && earlier) {
      throw EngineError(platform::kErrPathFileAccess, T("Fendrake"),
                        T("The XML document [") + path + T("] is not complete; the earlier one was kept."));
    }
  });
}

void CompileXMLOutput(HTMLGenerator& generator, const Text& outputFile) {
  RunContext& run = generator.Context();
  WriteLog(T("Compiling XML output ..."), 0);
  XMLHeader header = CompileXMLHeader(generator);
  if (header.Root) AddObjects(run, header);
  const Text path = PagePath(generator, outputFile);
  Text reason;
  try {
    SaveXMLHeader(header, path);
    run.XMLWritten = header.Complete;
    if (run.Settings.AnyUser) OpenToAllUsers(path);
  } catch (...) {
    LogPartFailure("CompileXMLOutput", 10);
    reason = CurrentFailure().Description;
  }
  if (!run.XMLWritten) {
    run.XMLStepFailed = true;
    run.RecordFailedStep(T("CompileXMLOutput"), reason);
  }
  ReleaseDocument();
  ReleaseStyleSheet();
}

}  // namespace fendrake
