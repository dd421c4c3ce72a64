#pragma once
// Select lists, FROM lists and sub-queries call each other once per level
// of nesting. Two things keep deep nesting affordable:
// - NestingScope bounds the depth: past a fixed depth a level is not read
//   (and one line is logged), so hostile nesting cannot exhaust the stack.
//   A level is counted once, where a query is read (ParseResultSet) or a
//   parenthesised group of a FROM list is walked; the scans that find the
//   sub-queries of a clause count none, so the bound is the depth a
//   reader sees.
// - NestedQueryScope keeps the reading of each sub-query while a text is
//   analysed. The same sub-query is met from every query around it and
//   again by the scans that look for sub-queries anywhere in the text;
//   without the kept readings every level was read once per level around
//   it, and time grew with the fourth power of the depth.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/model/LinkDetails.h"
#include "platform/Text.h"

namespace fendrake {

using platform::TextView;

class NestingScope {
 public:
  explicit NestingScope(TextView objectName);
  ~NestingScope();
  NestingScope(const NestingScope&) = delete;
  NestingScope& operator=(const NestingScope&) = delete;
  bool TooDeep() const { return tooDeep_; }

 private:
  bool tooDeep_;
};

// How many levels the depth bound has left unread on this thread so far: a
// scan that sees it change knows the text it just read was cut short.
uint64_t DepthCuts();

// What reading a sub-query yields to the query around it: the tables it
// reads and how many characters of its text it took.
struct NestedReading {
  LinkDetailsPtr Sources;
  size_t Consumed = 0;
};

// Opened by every entry point of the analysis of one object's text; only
// the outermost one keeps readings, and only of sub-queries that lie inside
// its text (the text outlives the scope, so a place in it names one
// sub-query). A reading the depth bound cut short is not kept: the same
// sub-query met at a shallower depth reads further.
class NestedQueryScope {
 public:
  NestedQueryScope(TextView text, TextView objectName);
  ~NestedQueryScope();
  NestedQueryScope(const NestedQueryScope&) = delete;
  NestedQueryScope& operator=(const NestedQueryScope&) = delete;

  // The kept reading of the sub-query, or nullptr.
  static const NestedReading* Find(TextView select, TextView objectName, bool caseSensitive, bool silent);
  static void Keep(TextView select, TextView objectName, bool caseSensitive, bool silent, NestedReading reading);
  // The tables that the sub-queries inside a group "( ... )" of the text
  // read, as a scan of the group alone adds them (see NestedGroups), or
  // nullptr.
  static const LinkDetails* FindGroup(TextView group, TextView objectName, bool caseSensitive, bool silent);
  static void KeepGroup(TextView group, TextView objectName, bool caseSensitive, bool silent, LinkDetailsPtr sources);

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace fendrake
