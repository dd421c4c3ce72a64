/*
 * Declares the formatter that turns the facts about one database object into a one-row property
 * table. Construction fills the captions with defaults and LoadCaptions may then replace them. The
 * table methods are const and return a finished string, so they can be called in whatever order
 * and leave no state behind.
 */
#pragma once
// The one-row "Properties" table at the head of an object page.
#include <span>

#include "formatter/CaptionTable.h"
#include "formatter/SharedCaptions.h"

namespace vossary {

class Properties {
 public:
  explicit Properties(SharedCaptionsPtr shared = nullptr);
  void LoadCaptions(const CaptionList& section);

  Text IBFunction(TextView dataType, TextView method, TextView module) const;
  // The flags are adjacent bools, so swapped arguments compile without complaint; the order is
  // transactional, cursors, executes, dynamic, encrypted, supportsEncryption.
  Text TSQLFunction(TextView dataType, bool transactional, bool usesCursors,
                    bool executesProcedures, bool dynamicContent, bool encrypted,
                    bool supportsEncryption) const;
  Text TSQLProcedure(bool modifiesData, bool transactional, bool usesCursors,
                     bool executesProcedures, bool dynamicContent, bool encrypted,
                     bool supportsEncryption) const;
  Text TSQLView(bool transactional, bool usesCursors, bool executesProcedures,
                bool dynamicContent, bool encrypted, bool supportsEncryption) const;
  Text TSQLUDT(TextView newDataType, TextView orgDataType, bool nullable, TextView user) const;
  Text FBUDT(TextView newDataType, TextView orgDataType, bool nullable, TextView defaultValue,
             TextView constraint) const;
  Text TSQLSynonym(TextView baseObject, TextView baseObjectType, TextView description) const;

  struct Captions {
    Text Properties, DataType, Transactional, Cursors, Executes, Dynamic, Encrypted, ModifiesData,
        NewDataType, DerivedFrom, Nullable, User, Method, Module, Default, Constraint,
        AliasedObject, AliasedType;
  };

 private:
  // The cells of one table under construction: the nth header cell belongs to the nth body cell.
  struct Sheet {
    Text Headers;
    Text Body;
  };
  static std::span<const CaptionEntry<Captions>> Table();
  void AddFlag(Sheet& sheet, const Text& caption, bool flag) const;
  void AddCommonFlags(Sheet& sheet, bool transactional, bool usesCursors,
                      bool executesProcedures, bool dynamicContent, bool encrypted,
                      bool supportsEncryption) const;
  Sheet TypeSheet(TextView newDataType, TextView orgDataType, bool nullable) const;
  Text Finish(TextView colgroup, const Sheet& sheet) const;

  // Not null after construction. Other holders may share the object, so captions loaded into it
  // show up in the next table built here.
  SharedCaptionsPtr shared_;
  Captions captions_;
};

}  // namespace vossary
