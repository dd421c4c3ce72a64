#pragma once
// The output result sets of a procedure page and their data sources.
#include <cstdint>
#include <span>

#include "formatter/CaptionTable.h"
#include "formatter/SharedCaptions.h"

namespace vossary {

class ResultSet {
 public:
  explicit ResultSet(SharedCaptionsPtr shared = nullptr);
  void LoadCaptions(const CaptionList& section);

  Text ColumnName() const { return captions_.Column; }
  // Remembers the title as the summary of the next Header.
  Text Title(std::int32_t count, TextView key, TextView paginationClass);
  Text Footer() const { return U"</table></blockquote>"; }
  Text NoDSFooter() const { return U"</blockquote>"; }
  Text CloseTable() const { return U"</table> <br/> "; }
  Text Description(TextView itemDescription) const;
  Text Header(bool fullWidth, TextView pagination) const;
  Text ParameterizedHeader(std::int32_t count, TextView key) const;
  Text DataSourceHeader(bool fullWidth, TextView pagination) const;
  void Row(TextView column, TextView description, Text& output) const;

  struct Captions {
    Text Title, Column, DataSource;
  };

 private:
  static std::span<const CaptionEntry<Captions>> Table();
  SharedCaptionsPtr shared_;
  Captions captions_;
  Text title_;
};

}  // namespace vossary
