/*
 * Builds the page of a user defined type from its properties and the lists of objects that refer
 * to it. WriteUDTHTML turns away an empty name and runs BuildTypePage under a guard. The referring
 * lists are first matched against the objects of the current model and only then rendered, which
 * changes the lists held by the type. All texts meet in one set of placeholders, which
 * FinishObjectPage takes with the menu as the last step.
 */
#include "engine/run/pages/TypePage.h"

#include "engine/model/FunctionDetails.h"
#include "engine/model/ProcDetails.h"
#include "engine/model/TableDetails.h"
#include "engine/model/ViewDetails.h"
#include "engine/run/RunContext.h"
#include "engine/run/linking/ObjectLookups.h"
#include "engine/run/linking/ReferenceValidation.h"
#include "engine/run/pages/PageFrame.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/HTMLText.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

using platform::T;
using platform::Text;

namespace {

// Position of the kind in the standard section list; its key is "User
// defined types".
constexpr size_t kTypeSectionIndex = 3;

// The four lists take the page keys and descriptions of the objects the
// run documents, then show under their captions.
Text ReferringObjects(HTMLGenerator& generator, UDTDetail& type) {
  // All four lists are updated in place before any of them is rendered. Rendering first would show
  // entries that have not yet received their page keys and descriptions.
  const ObjectCollections& current = generator.Context().Model.Current;
  ValidateObjectLinkInclusion(generator, *current.DocumentedFunctions, *type.ReferencingFunctions());
  ValidateObjectLinkInclusion(generator, *current.DocumentedProcedures, *type.ReferencingProcedures());
  ValidateObjectLinkInclusion(generator, *current.DocumentedTables, *type.ReferencingTables());
  ValidateObjectLinkInclusion(generator, *current.DocumentedViews, *type.ReferencingViews());
  vossary::General& formatter = generator.Context().Engine->Formatter();
  // The concatenation fixes the order on the page, but C++ does not fix the order in which the
  // four calls run, so none of them may depend on another having run.
  return LinkListSection(generator, *type.ReferencingFunctions(), formatter.ReferringFunctions()) +
         LinkListSection(generator, *type.ReferencingProcedures(), formatter.ReferringProcedures()) +
         LinkListSection(generator, *type.ReferencingTables(), formatter.ReferringTables()) +
         LinkListSection(generator, *type.ReferencingViews(), formatter.ReferringViews());
}

// Firebird and SQL Anywhere domains carry a default and a constraint;
// Transact-SQL types an owner.
Text TypeProperties(HTMLGenerator& generator, const UDTDetail& type) {
  vossary::Properties& properties = generator.Context().Engine->Formatter().Properties();
  const int32_t dialect = EngineDialect();
  // Every dialect other than these two takes the Transact-SQL form below, so a newly added dialect
  // lands there unless it is named here.
  if (dialect == kDialectFirebird || dialect == kDialectSqlAnywhere) {
    // Names go through HTMLName, while the base type, default and constraint are pieces of SQL and
    // go through SQLTextAsHTML.
    return properties.FBUDT(HTMLName(type.Name), SQLTextAsHTML(type.BaseTypeName), type.Nullable,
                            SQLTextAsHTML(type.Default), SQLTextAsHTML(type.Constraint));
  }
  return properties.TSQLUDT(HTMLName(type.Name), SQLTextAsHTML(type.BaseTypeName), type.Nullable,
                            HTMLName(type.User));
}

void BuildTypePage(HTMLGenerator& generator, const Text& name, const Text& pageName, bool overrideFlag,
                   UDTDetail& type) {
  RunContext& run = generator.Context();
  PagePlaceholders fills;
  FillCommonPlaceholders(generator, fills,
                         {name, type.Description, ObjectTypeText(generator, run.Engine->Formatter().TypeName().UDT()),
                          type.PageHeader, run.Model.StandardSectionCaptions[kTypeSectionIndex]});
  // This call needs the type to be modifiable, because it updates the referring lists while
  // producing their text.
  fills.Fill(U"##TemplateReferingObjects", ReferringObjects(generator, type));
  // The template is shared with synonym pages, which show a syntax line.
  fills.Fill(U"##TemplateSyntax", Text());
  fills.Fill(U"##TemplateProperties", TypeProperties(generator, type));
  // A type has a single contents entry, directly under its section, with no groups below it and no
  // switch to leave it out.
  FileInContents(generator, T(kStandardSectionKeys[kTypeSectionIndex]), name, pageName, type);
  // Example is left at its default, since no example topic is requested for a type.
  PageMenu menu;
  menu.Name = name;
  menu.AppliesTo = AppliesToListing(generator, name, name);
  menu.SeeAlso = SeeAlsoTopics(type.SeeAlsoListIfAny().get());
  menu.PageName = pageName;
  menu.ShowSource = !type.Source.empty();
  FinishObjectPage(generator, run.Templates.UDT, fills, menu, overrideFlag);
}

}  // namespace

void WriteUDTHTML(HTMLGenerator& generator, const Text& name, const Text& pageName, bool overrideFlag,
                  UDTDetail& type) {
  if (name.empty()) return;
  // The file name for the failure details is read before the build begins, so it does not depend
  // on how far the build gets.
  BuildPageGuarded(generator, PageFailure("WriteUDTHTML", U"UDT", name, type.HTMLFileName()),
                   [&] { BuildTypePage(generator, name, pageName, overrideFlag, type); });
}

}  // namespace fendrake
