#pragma once
// The column list and the details table of an index page.
#include <span>

#include "formatter/CaptionTable.h"
#include "formatter/SharedCaptions.h"

namespace vossary {

class Index {
 public:
  explicit Index(SharedCaptionsPtr shared = nullptr);
  void LoadCaptions(const CaptionList& section);

  // " ", the on caption, " ": stands between an index name and its table.
  Text OnName() const;
  Text Clustered() const { return captions_.Clustered; }
  Text NonClustered() const { return captions_.NonClustered; }
  Text Title(TextView paginationClass) const;
  Text Footer() const;
  Text ColumnHeader(TextView pagination) const;
  void ColumnRow(TextView name, TextView description, Text& output) const;
  Text ColumnFooter() const;
  Text Properties(TextView referenceName, TextView object, bool unique, bool clustered, bool xml,
                  bool supportsXML) const;

  struct Captions {
    Text On, Clustered, NonClustered, Column, Columns, Unique, XML, Details;
  };

 private:
  static std::span<const CaptionEntry<Captions>> Table();
  SharedCaptionsPtr shared_;
  Captions captions_;
};

}  // namespace vossary
