// Building a table anew under a changed definition. SQLite cannot change a column's declared
// type in place: the table is made again, in one transaction.
#pragma once

#include <string>
#include <vector>

namespace zl::db {

class Connection;

// A table as the program itself defines it: one CREATE TABLE statement and one CREATE INDEX
// statement per index.
struct TableDefinition {
    std::string name;
    std::string create;
    std::vector<std::string> indexes;
};

// Makes the table anew from the program's own definition, keeping every row: the columns the
// stored table shares with the definition are copied by name. Only the definition's texts are
// run, each as one statement; the stored table's own texts (its definition, indexes and
// triggers) are never run and go with it. The views over it, which name it, stay as they are.
// All or nothing: raises DbError and leaves the file as it was when any step fails. The
// connection must not be inside a transaction.
void RebuildTable(Connection& conn, const TableDefinition& table);

}  // namespace zl::db
