/*
 * Hands out the display names of object kinds and page sections as plain text. The constructor
 * sets defaults, LoadCaptions may replace them, and the accessors return copies, so a name fetched
 * before LoadCaptions keeps its old wording.
 */
#pragma once
// Display names of the object kinds and of the fixed page sections.
#include <span>

#include "formatter/CaptionTable.h"

namespace vossary {

class TypeName {
 public:
  TypeName();
  void LoadCaptions(const CaptionList& section);

  Text RDL() const { return captions_.RDL; }
  Text SeeAlso() const { return captions_.SeeAlso; }
  Text AppliesTo() const { return captions_.AppliesTo; }
  Text UDF() const { return captions_.UDF; }
  Text View() const { return captions_.View; }
  Text CTE() const { return captions_.CTE; }
  Text Triggers() const { return captions_.Triggers; }
  Text Indices() const { return captions_.Indices; }
  Text UDT() const { return captions_.UDT; }
  Text Trigger() const { return captions_.Trigger; }
  // Occupies the name Table, so the static caption table needs another one, CaptionEntries: two
  // parameterless members that differ just in static and return type cannot be overloaded.
  Text Table() const { return captions_.Table; }
  Text Role() const { return captions_.Role; }
  Text Generic() const { return captions_.Generic; }
  Text Procedure() const { return captions_.Procedure; }
  Text Message() const { return captions_.Message; }
  Text Index() const { return captions_.Index; }
  Text Overview() const { return captions_.Overview; }
  Text ObjectName() const { return captions_.ObjectName; }
  Text Example() const { return captions_.Example; }
  Text Examples() const { return captions_.Examples; }
  Text Synonym() const { return captions_.Synonym; }

  // Must stay ahead of CaptionEntries, whose return type names it.
  struct Captions {
    Text View, CTE, Triggers, Indices, UDT, Trigger, Table, Role, Generic, Procedure, Message,
        Index, Overview, Example, Examples, ObjectName, UDF, SeeAlso, AppliesTo, Synonym, RDL;
  };

 private:
  static std::span<const CaptionEntry<Captions>> CaptionEntries();
  Captions captions_;
};

}  // namespace vossary
