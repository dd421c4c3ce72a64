#pragma once
// An error that an object's code raises (RAISERROR, Firebird EXCEPTION) or
// a message of the database's catalogue (sp_addmessage, CREATE EXCEPTION).
// A catalogue message has a page of its own; a raised error has one only
// through the message the run links it to.
#include <cstdint>
#include <memory>

#include "engine/model/DocumentedObject.h"
#include "engine/model/LinkDetails.h"
#include "engine/model/ObjectTypes.h"

namespace fendrake {

class ErrorDetail : public DocumentedObject {
 public:
  // The message text. Declared first: from here on "Text" in this class is
  // the field, so the type is spelled platform::Text below.
  platform::Text Text;
  // The message number (SQL Server dialects): the number raised, or 50000
  // for a raise with a message text.
  int32_t Id = 0;
  // As written in a raise; decimal for a catalogue message.
  platform::Text Severity;
  platform::Text State;

  ErrorDetail() : DocumentedObject(kTypeError) {}

  // The objects that raise this message (catalogue messages).
  LinkDetailsPtr& UsedIn() { return EnsureCreated(usedIn_); }
  const LinkDetailsPtr& UsedInIfAny() const { return usedIn_; }

  // The number while the error has no name; the name while it has no page;
  // else a link to its page. A raised error that the run linked to a
  // catalogue message (it then carries the message's page key) links to
  // that page under its number.
  platform::Text HRef() const override;

  // The text and the name as children, number, severity and state as
  // attributes; a message with a page also its page attributes, and its
  // description, source and header.
  void AsXML(const XmlNode& element) const;

  // Applies the help tags addressed to the object by its name.
  void AddHelp(TextView helpText);

  // The copy of AddError: UsedIn is shared; related objects and the XML
  // source start empty.
  static std::shared_ptr<ErrorDetail> CopyOf(ErrorDetail& from);

 private:
  LinkDetailsPtr usedIn_;
};

using ErrorDetailPtr = std::shared_ptr<ErrorDetail>;

}  // namespace fendrake
