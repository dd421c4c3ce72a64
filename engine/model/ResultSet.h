#pragma once
// One record set that an object returns to its caller: its number, a
// description, its columns (or the declared output columns that stand for
// them), the tables it reads and, for SELECT ... INTO, the table it fills.
#include <memory>

#include "engine/model/DocumentedObject.h"
#include "engine/model/LinkDetails.h"
#include "engine/model/ParameterDetails.h"
#include "engine/model/RareText.h"
#include "engine/model/ResultColumns.h"
#include "fendrake/Attributes.h"

namespace fendrake {

class ResultSet {
 public:
  Text Key;  // "1", "2", ... in order of appearance
  // Most sets have neither: each is one pointer while empty.
  RareText Description;
  RareText PaginationClass;
  bool SilentMode = false;

  // Created empty on first read; the copy shares them. The data sources
  // are made following the set's case sensitivity: most sets that the
  // analysis makes and drops read no table.
  ResultColumnsPtr& Columns() { return EnsureCreated(columns_); }
  ParameterDetailsPtr& ParameterizedColumns() { return EnsureCreated(parameterizedColumns_); }
  LinkDetailsPtr& DataSources();
  const ResultColumnsPtr& ColumnsIfAny() const { return columns_; }
  const ParameterDetailsPtr& ParameterizedColumnsIfAny() const { return parameterizedColumns_; }
  const LinkDetailsPtr& DataSourcesIfAny() const { return dataSources_; }
  // Copies the tables the set reads into list, making no list of its own.
  void AddDataSourcesTo(LinkDetails& list) const;

  bool CaseSensitive() const { return caseSensitive_; }
  // The data sources follow the set's case sensitivity.
  void SetCaseSensitive(bool value);

  const Text& InsertedTable() const { return insertedTable_.get(); }
  // For the analysis that reads SELECT ... INTO.
  void SetInsertedTable(TextView table) { insertedTable_ = Text(table); }

  // Names and stores one column of a select list (nothing when skip):
  // expressions become "Unnamed column #n", a qualified name its last part,
  // a repeated name "name #n". Warnings are logged unless SilentMode.
  void AddColumn(TextView column, TextView description, TextView objectName, bool skip);

  // Lets go of the declared output columns and data sources when they are
  // empty and held here alone (most sets declare none).
  void ReleaseEmptyLists();

  // The declared output columns, when there are any, stand for the columns.
  void AsXML(const platform::XmlNode& element) const;

 private:
  ResultColumnsPtr columns_;
  ParameterDetailsPtr parameterizedColumns_;
  LinkDetailsPtr dataSources_;
  RareText insertedTable_;
  bool caseSensitive_ = false;
};

using ResultSetPtr = std::shared_ptr<ResultSet>;

}  // namespace fendrake
