/*
 * Ties the formatters together: it creates them on demand, hands the shared captions to those that
 * take them and routes language-file sections to the object holding the matching captions. Load
 * looks the section name up in a table and calls the loader found there, which goes through the
 * accessor and so creates the formatter if needed. Accessors later return that same object, so
 * loaded captions are still there when pages are written.
 */
#include "formatter/General.h"

#include <type_traits>

namespace vossary {
namespace {

using SectionLoader = void (*)(General&, const CaptionList&);

// A plain function pointer is enough as the loader because the target object is passed in with the
// call.
struct Section {
  std::u32string_view Name;
  SectionLoader Loader;
};

// Taking the accessor as a template argument gives a separate plain function per formatter, which
// is what SectionLoader can point to.
template <auto Accessor>
void LoadInto(General& general, const CaptionList& section) {
  (general.*Accessor)().LoadCaptions(section);
}

}  // namespace

std::span<const CaptionEntry<General::Captions>> General::CaptionEntries() {
  static constexpr CaptionEntry<Captions> kTable[] = {
      {U"Object type", U"Object type", &Captions::ObjectType},
      {U"Source located", U"Source is located in", &Captions::SourceLocated},
      {U"CompiledOn", U"Document was prepared on:", &Captions::CompiledOn},
      {U"DefinedSynonyms", U"Defined synonyms", &Captions::DefinedSynonyms},
      {U"ToC Contents Link", U"Contents", &Captions::ToCContents},
      {U"ToC Contents Title", U"Table of Contents", &Captions::ToCContentsTitle},
      {U"ToC Index Link", U"Index", &Captions::ToCIndex},
      {U"ToC Index Title", U"Index", &Captions::ToCIndexTitle},
      {U"Bookmark Title", U"Bookmark page", &Captions::BookmarkTitle},
      {U"Print Title", U"Print page", &Captions::PrintTitle},
      {U"Synchronize", U"Locate in contents", &Captions::Synchronize},
      {U"LinkName", U"Name", &Captions::LinkName},
      {U"Categorization", U"", &Captions::Categorization},
  };
  return kTable;
}

// The shared pointer is used without a null check from here on, so a null argument has to be
// replaced first.
General::General(SharedCaptionsPtr shared) : shared_(OrProcessDefault(std::move(shared))) {
  ResetCaptions(captions_, CaptionEntries());
}

General::~General() = default;

template <class Formatter>
Formatter& General::Lazy(std::unique_ptr<Formatter>& slot) {
  // A filled slot is never replaced here, so a reference handed out earlier stays valid as long as
  // this General lives.
  if (!slot) {
    // Column, Constraint, Index, Link and Parameter take the shared captions; Error, Message and
    // Permission have only a default constructor. Testing this at compile time keeps the
    // unsuitable make_unique call from being compiled.
    if constexpr (std::is_constructible_v<Formatter, SharedCaptionsPtr>) {
      slot = std::make_unique<Formatter>(shared_);
    } else {
      slot = std::make_unique<Formatter>();
    }
  }
  return *slot;
}

vossary::Column& General::Column() { return Lazy(column_); }
vossary::Constraint& General::Constraint() { return Lazy(constraint_); }
vossary::Error& General::Error() { return Lazy(error_); }
vossary::Index& General::Index() { return Lazy(index_); }
vossary::Link& General::Link() { return Lazy(link_); }
vossary::Message& General::Message() { return Lazy(message_); }
vossary::Parameter& General::Parameter() { return Lazy(parameter_); }
vossary::Permission& General::Permission() { return Lazy(permission_); }
vossary::Properties& General::Properties() { return Lazy(properties_); }
vossary::RDL& General::RDL() { return Lazy(rdl_); }
vossary::ResultSet& General::ResultSet() { return Lazy(resultSet_); }
vossary::Trigger& General::Trigger() { return Lazy(trigger_); }
vossary::Role& General::Role() { return Lazy(role_); }
vossary::TypeName& General::TypeName() { return Lazy(typeName_); }

void General::LoadGeneral(const CaptionList& section) {
  // One section feeds both sets of captions. Formatters that were given the shared object see the
  // change even if they were created earlier.
  shared_->Load(section);
  LoadCaptionTable(captions_, section, CaptionEntries());
}

void General::Load(const CaptionList& section, const platform::Text& sectionName) {
  // Names here must be lower case, as they are compared exactly with a lower-cased name:
  // "ResultSet" becomes "resultset" and matches. Link is absent because it has no captions of its
  // own to load. The general entry is a lambda inside a member function, which may call the
  // private LoadGeneral.
  static constexpr Section kSections[] = {
      {U"rdl", &LoadInto<&General::RDL>},
      {U"column", &LoadInto<&General::Column>},
      {U"constraint", &LoadInto<&General::Constraint>},
      {U"error", &LoadInto<&General::Error>},
      {U"general", [](General& general, const CaptionList& list) { general.LoadGeneral(list); }},
      {U"index", &LoadInto<&General::Index>},
      {U"message", &LoadInto<&General::Message>},
      {U"parameter", &LoadInto<&General::Parameter>},
      {U"permission", &LoadInto<&General::Permission>},
      {U"properties", &LoadInto<&General::Properties>},
      {U"resultset", &LoadInto<&General::ResultSet>},
      {U"trigger", &LoadInto<&General::Trigger>},
      {U"typename", &LoadInto<&General::TypeName>},
      {U"role", &LoadInto<&General::Role>},
  };
  const Text name = platform::LowerAscii(sectionName);
  for (const auto& known : kSections) {
    if (known.Name == name) {
      known.Loader(*this, section);
      return;
    }
  }
}

Text General::OverrideMessage() const {
  return U"<font class='clsLabelDescription'>" + shared_->OverrideMessage + U"</font> <br/>";
}

// The view is made into a Text first so that it can take part in the + chain.
Text General::ObjectTypeString(TextView objectType) const {
  return U"<font class='clsLabelHeader'>" + captions_.ObjectType +
         U":</font>&nbsp;<font class='clsLabelDescription'>" + Text(objectType) + U"</font>";
}

Text General::SourceLocation(TextView sourceLocation) const {
  return U"<p><font class='clsLabelHeader'>" + captions_.SourceLocated +
         U": </font>&nbsp;<font class='clsLabelDescription'>" + Text(sourceLocation) +
         U"</font></p>";
}

}  // namespace vossary
