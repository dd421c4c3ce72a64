/*
 * Turns one system message into a page: a set of placeholder fills that the shared page frame
 * completes with the message template. WriteMessageHTML is the way in; it runs BuildMessagePage
 * inside the guard that reports failures. BuildMessagePage fills title, text, details and
 * referring objects, files the page in the contents and last hands fills and menu to
 * FinishObjectPage. The two helper functions return empty text when there is nothing to show, and
 * their placeholders are then filled with nothing.
 */
#include "engine/run/pages/MessagePage.h"

#include "engine/run/RunContext.h"
#include "engine/run/linking/ObjectLookups.h"
#include "engine/run/pages/PageFrame.h"
#include "engine/support/EngineDialect.h"
#include "engine/support/HTMLText.h"
#include "fendrake/HTMLGenerator.h"

namespace fendrake {

using platform::T;
using platform::Text;

namespace {

// Position of the kind in the standard section list; its key is "Messages".
constexpr size_t kMessageSectionIndex = 9;

// Firebird exceptions have neither number nor severity.
Text MessageDetails(HTMLGenerator& generator, const ErrorDetail& message) {
  if (EngineDialect() == kDialectFirebird) return {};
  return generator.Context().Engine->Formatter().Message().TSQLSummaryRow(message.Id, HTMLName(message.Severity),
                                                                          U"");
}

// The objects that raise the message, each linked with its description.
Text ObjectsUsing(HTMLGenerator& generator, ErrorDetail& message) {
  LinkDetails& users = *message.UsedIn();
  if (users.Count() == 0) return {};
  // Sorts the message's own list in place, as users is a reference to it; the rows below follow
  // this order.
  users.SortByKey(1);
  vossary::General& formatter = generator.Context().Engine->Formatter();
  vossary::Link& link = formatter.Link();
  // Title first: the table's summary is the title the formatter remembers.
  Text out = link.Title(formatter.Message().ObjectsUsing(), users.PaginationClass());
  out += link.Header(formatter.TypeName().ObjectName(), false);
  for (const auto& user : users) {
    // Row is given out to write to, while title, header and footer are returned as text and
    // appended here.
    link.Row(GetObjectHyperLink(generator, user->ObjectName, U""),
             GetTableViewDescription(generator, user->ObjectName, U""), out);
  }
  out += link.Footer();
  return out;
}

void BuildMessagePage(HTMLGenerator& generator, const Text& name, const Text& pageName, ErrorDetail& message) {
  RunContext& run = generator.Context();
  vossary::General& formatter = run.Engine->Formatter();
  const Text caption = formatter.TypeName().Message();
  PagePlaceholders fills;
  fills.Fill(U"##TemplateTitle", caption + T(": ") + HTMLName(name));
  FillCommonPlaceholders(generator, fills,
                         {name, message.Description, ObjectTypeText(generator, caption), message.PageHeader,
                          run.Model.StandardSectionCaptions[kMessageSectionIndex]});
  fills.Fill(U"##TemplateMessage", formatter.Message().Title(SQLTextAsHTML(message.Text)));
  fills.Fill(U"##TemplateDetails", MessageDetails(generator, message));
  fills.Fill(U"##TemplateReferingObjects", ObjectsUsing(generator, message));
  // Uses the raw name, unlike the page title, which passes it through HTMLName. With the caption
  // "Message" and the name 50001 the entry is "Message: 50001"; the contents and the applies-to
  // listing both receive this same string.
  const Text entry = caption + T(": ") + name;
  FileInContents(generator, T(kStandardSectionKeys[kMessageSectionIndex]), entry, pageName, message);
  PageMenu menu;
  menu.Name = name;
  menu.AppliesTo = AppliesToListing(generator, entry, name);
  menu.PageName = pageName;
  menu.ShowSource = !message.Source.empty();
  FinishObjectPage(generator, run.Templates.Message, fills, menu, false);
}

}  // namespace

void WriteMessageHTML(HTMLGenerator& generator, const Text& name, const Text& pageName, bool, ErrorDetail& message) {
  // Returns before the guard is entered, so an empty name does not count as a failure.
  if (name.empty()) return;
  BuildPageGuarded(generator, PageFailure("WriteMessageHTML", U"Message", name, message.HTMLFileName()),
                   [&] { BuildMessagePage(generator, name, pageName, message); });
}

}  // namespace fendrake
