#pragma once
// The SQL that creates one schema file: its tables, and the indexes that are
// built separately so a bulk load can create them after the data.

namespace dorvel::embedded {

struct SchemaDefinition {
    const char* name;     // schema name, also the file's base name
    const char* tables;   // CREATE TABLE statements, unqualified
    const char* indexes;  // CREATE INDEX statements, unqualified
};

const SchemaDefinition& dorvelSchema();
const SchemaDefinition& vendasSchema();
const SchemaDefinition& producaoSchema();
const SchemaDefinition& fiscalSchema();
const SchemaDefinition& materiaisSchema();

}  // namespace dorvel::embedded
