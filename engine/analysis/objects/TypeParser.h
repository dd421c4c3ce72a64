#pragma once
// The user defined types and domains of a type batch, read into the
// engine's one type collection (which the columns and parameters of every
// object look their types up in), each with an entry in the object index.
#include "engine/analysis/ParseContext.h"

namespace fendrake {

// sp_addtype calls (SQL Server; SQL Anywhere also by CALL, its arguments
// maybe in parentheses) and, in SQL Server 2005, CREATE TYPE ... FROM.
void ProcessTSQLUDTs(const ParseContext& ctx, TextView code, TextView source, TextView comments);
// CREATE DOMAIN (Firebird).
void ProcessFirebirdDomains(const ParseContext& ctx, TextView code, TextView source, TextView comments);
// CREATE DOMAIN and CREATE DATATYPE (SQL Anywhere).
void ProcessSybaseASADomains(const ParseContext& ctx, TextView code, TextView source, TextView comments);

// What a reader found of one type.
struct TypeDefinition {
  Text Name;
  Text BaseTypeName;
  Text User;
  bool Nullable = false;
  Text Default;
  Text Constraint;
};

// Stores the type under its name (nothing for a name with an empty key):
// its definition, the batch as its source (whatever IncludeSource says),
// its help, file and applies-to groups, and an object index entry.
void StoreType(const ParseContext& ctx, const TypeDefinition& type, TextView source, TextView comments);

// Reads one statement of its kind (the text after its keywords) into
// type; false when it defines nothing to store. consumed receives how
// many characters of the text the definition took.
using TypeReader = bool (*)(const ParseContext& ctx, TextView statement, TypeDefinition& type, size_t& consumed);

// Every statement of the pattern's kind through the reader, each type
// stored with its source.
void ReadTypeStatements(const ParseContext& ctx, TextView pattern, const TypeReader& read, TextView code,
                        TextView source, TextView comments);

// How a reader reports a type whose nullability it cannot read: the
// run's default, and a log line naming the word and the type.
bool DefaultNullability(const ParseContext& ctx, TextView word, TextView name);

}  // namespace fendrake
