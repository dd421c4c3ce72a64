/*
 * Answers the catalogue interface from entries held in memory, so that code reading a server's
 * catalogue can run without one. Tests fill it through Add and the public members. Questions about
 * one object go through Entry, which counts the call, raises for a failing name and otherwise
 * finds the entry by owner and name; listing objects and reading a trigger's properties scan the
 * entries instead. Everything is held by value, so a test can fill one instance and hand out
 * copies, and what happens to a copy does not reach the original.
 */
#pragma once
// A database in memory behind the catalogue interface: the objects a test
// adds, answered the way the server's catalogue answers them. A name put
// in Failing makes every call about that object raise, as a catalogue call
// on a dropped object would.
#include <deque>
#include <map>
#include <set>
#include <utility>

#include "engine/run/online/DatabaseCatalogue.h"
#include "platform/EngineError.h"

namespace fendrake::testing {

using platform::T;

// A column or an output by its name, type and length; the rest as a
// catalogue reports a plain one.
inline CatalogueColumn PlainColumn(Text name, Text type = {}, Text length = {}) {
  CatalogueColumn column;
  column.Name = std::move(name);
  column.Type = std::move(type);
  column.Length = std::move(length);
  return column;
}
inline CatalogueParameter PlainOutput(Text name, Text type) {
  CatalogueParameter output;
  output.Name = std::move(name);
  output.Type = std::move(type);
  return output;
}

// All that the catalogue can tell about one object. A default one also serves as the answer for an
// unknown name, which therefore has empty lists and no text.
struct FakeEntry {
  CatalogueKind Kind = CatalogueKind::Table;
  CatalogueObject Object;
  Text Definition;
  std::vector<CatalogueColumn> Columns;
  std::vector<CatalogueParameter> Parameters;
  std::vector<CatalogueParameter> Outputs;
  std::vector<CatalogueKey> Keys;
  std::vector<CatalogueKey> Indexes;
  std::vector<CatalogueCheck> Checks;
  std::vector<CatalogueForeignKey> ForeignKeys;
  std::vector<CataloguePermission> Permissions;
  std::vector<CatalogueDependency> Dependencies;
  // Own properties have no part type; a trigger's carry "TRIGGER".
  std::vector<CatalogueProperty> Properties;
};

class FakeCatalogue : public DatabaseCatalogue {
 public:
  // Returns the stored entry so that the caller can fill in columns, parameters and the like. The
  // reference stays valid while more objects are added. Adding the same owner and name again makes
  // lookups answer with the newer entry, while Objects lists both.
  FakeEntry& Add(CatalogueKind kind, const char* owner, const char* name, Text definition = {},
                 bool encrypted = false) {
    FakeEntry entry;
    entry.Kind = kind;
    entry.Object.Owner = T(owner);
    entry.Object.Name = T(name);
    entry.Object.Encrypted = encrypted;
    entry.Definition = std::move(definition);
    // Must come before the push and the move: the size is then the position the entry is about to
    // take, 0 for the first, and the names are still in it.
    index_[{entry.Object.Owner, entry.Object.Name}] = entries_.size();
    entries_.push_back(std::move(entry));
    return entries_.back();
  }

  bool Exists = true;
  Text Banner = T("Microsoft SQL Server  2000 - 8.00.2039 (Intel X86) \n\tMay  3 2005 23:18:38");
  std::map<PropertyQuery, platform::QueryRows> PropertyTable;
  std::vector<CatalogueMember> Members;
  // Holds bare object names, so a name fails under whichever owner it is asked for.
  std::set<Text> Failing;
  // Only remembers what was set; no answer of this class depends on it.
  bool Mode2005 = false;
  // How many catalogue calls were made (the benchmark reads it).
  size_t Calls = 0;

  void SetMode2005(bool value) override { Mode2005 = value; }
  bool HasDatabase() override { return Exists; }
  Text Version() override { return Banner; }
  std::vector<CatalogueObject> Objects(CatalogueKind kind) override {
    ++Calls;
    std::vector<CatalogueObject> out;
    for (const auto& entry : entries_) {
      if (entry.Kind == kind) out.push_back(entry.Object);
    }
    return out;
  }
  // An encrypted object gives empty text even if a definition was added, so callers meet the case
  // where the source cannot be read.
  Text ModuleText(const CatalogueObject& o) override { return Entry(o).Object.Encrypted ? Text() : Entry(o).Definition; }
  std::vector<CatalogueColumn> Columns(const CatalogueObject& o) override { return Entry(o).Columns; }
  std::vector<CatalogueParameter> Parameters(const CatalogueObject& o) override { return Entry(o).Parameters; }
  std::vector<CatalogueParameter> Outputs(const CatalogueObject& o) override { return Entry(o).Outputs; }
  std::vector<CatalogueKey> Keys(const CatalogueObject& o) override { return Entry(o).Keys; }
  std::vector<CatalogueKey> Indexes(const CatalogueObject& o) override { return Entry(o).Indexes; }
  std::vector<CatalogueCheck> Checks(const CatalogueObject& o) override { return Entry(o).Checks; }
  std::vector<CatalogueForeignKey> ForeignKeys(const CatalogueObject& o) override { return Entry(o).ForeignKeys; }
  std::vector<CataloguePermission> Permissions(const CatalogueObject& o) override { return Entry(o).Permissions; }
  std::vector<CatalogueDependency> Dependencies(const CatalogueObject& o, bool) override {
    return Entry(o).Dependencies;
  }
  std::vector<CatalogueProperty> ExtendedProperties(const Text& owner, const Text&, const Text& name,
                                                    const Text& partType, const Text& partName) override {
    CatalogueObject target;
    target.Owner = owner;
    target.Name = name;
    std::vector<CatalogueProperty> out;
    // A trigger's properties are asked for through its table: name is the table and partName the
    // trigger. The match uses those two and not the owner. This branch does not pass through
    // Entry, so Failing has no effect on it.
    if (partType == U"TRIGGER") {
      for (const auto& entry : entries_) {
        if (entry.Kind != CatalogueKind::Trigger || entry.Object.ParentName != name || entry.Object.Name != partName) {
          continue;
        }
        for (const auto& p : entry.Properties) out.push_back(p);
      }
      return out;
    }
    // Filters by part type only. An empty type gives the object's own properties, any other type
    // those of all its parts of that type, whatever partName says.
    for (const auto& p : Entry(target).Properties) {
      if (p.PartType == partType && p.PartType != U"TRIGGER") out.push_back(p);
    }
    return out;
  }
  platform::QueryRows PropertyRows(PropertyQuery query) override {
    auto it = PropertyTable.find(query);
    return it == PropertyTable.end() ? platform::QueryRows{} : it->second;
  }
  std::vector<CatalogueMember> RoleMembers() override { return Members; }

 private:
  const FakeEntry& Entry(const CatalogueObject& o) {
    ++Calls;
    // Checked before the lookup, so a name can fail without having been added, and after the
    // count, so failed calls are counted too.
    if (Failing.count(o.Name)) throw platform::EngineError(5, T("FakeCatalogue"), T("catalogue call failed"));
    const auto it = index_.find({o.Owner, o.Name});
    // Static because a reference to it is returned; a local one would be gone when the caller
    // reads it.
    static const FakeEntry kNone;
    return it == index_.end() ? kNone : entries_[it->second];
  }

  // A deque, because adding at its end leaves references to earlier elements valid, which Add
  // promises its callers. The index holds positions rather than pointers, so it also fits a copy
  // of the catalogue.
  std::deque<FakeEntry> entries_;
  std::map<std::pair<Text, Text>, size_t> index_;
};

}  // namespace fendrake::testing
