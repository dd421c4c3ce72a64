/*
 * Tests a word against one of four fixed lists, trying the items in turn without regard to case.
 * The lists overlap, so one word can satisfy several predicates, and a caller that asks more than
 * one has to choose which answer counts.
 */
#include "engine/support/Keywords.h"

#include <algorithm>
#include <initializer_list>

#include "engine/support/ScanText.h"

namespace fendrake {
namespace {

bool InList(TextView word, std::initializer_list<TextView> list) {
  return std::any_of(list.begin(), list.end(), [&](TextView item) { return platform::EqualsNoCase(word, item); });
}

// "select ;" becomes "select". Without a semicolon nothing is trimmed, so "select " keeps its
// blank and matches no item, and "select;;" keeps one semicolon.
TextView WithoutStatementEnd(TextView word) {
  if (!EndsWith(word, U';')) return word;
  return TrimView(word.substr(0, word.size() - 1));
}

}  // namespace

bool IsCommand(TextView word) {
  return InList(WithoutStatementEnd(word),
                {U"select", U"if", U"begin", U"insert", U"delete", U"create", U"set", U"drop", U"truncate",
                 U"declare", U"alter", U"return", U"raiserror", U"update", U"exec", U"rollback", U"commit", U"end",
                 U"goto", U"use"});
}

bool IsJoin(TextView word) {
  return InList(WithoutStatementEnd(word), {U"on", U"inner", U"outer", U"right", U"left", U"full", U"join",
                                            U"cross", U"key", U"natural", U"lateral", U"apply"});
}

// A trailing semicolon is not dropped here, so "table;" does not match. "set", "insert" and
// "delete" also pass IsCommand.
bool IsSysObject(TextView word) {
  return InList(word, {U"action", U"cache", U"cube", U"database", U"default", U"function", U"index", U"member",
                       U"procedure", U"rule", U"schema", U"set", U"statistics", U"table", U"trigger", U"view",
                       U"exception", U"role", U"into", U"insert", U"delete"});
}

bool IsXQueryMethod(TextView word) { return InList(word, {U"query", U"value", U"exist", U"modify", U"nodes"}); }

}  // namespace fendrake
