#pragma once
// The member list of a database role and the captions of its permission lists.
#include <span>

#include "formatter/CaptionTable.h"

namespace vossary {

class Role {
 public:
  Role();
  void LoadCaptions(const CaptionList& section);

  Text DeniedObject() const { return captions_.DeniedObject; }
  Text AllowedObject() const { return captions_.AllowedObject; }
  Text DeniedStatement() const { return captions_.DeniedStatement; }
  Text AllowedStatement() const { return captions_.AllowedStatement; }
  // Appends: what the output held (the role's description and permission
  // lists) stays in front of the member list.
  void Header(Text& output, TextView paginationClass) const;
  void Footer(Text& output) const;
  void Row(TextView column, Text& output) const;

  struct Captions {
    Text AllowedObject, AllowedStatement, DeniedObject, DeniedStatement, Members, Name;
  };

 private:
  static std::span<const CaptionEntry<Captions>> Table();
  Captions captions_;
};

}  // namespace vossary
