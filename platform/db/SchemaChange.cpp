#include "platform/db/SchemaChange.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/JetDialect.h"
#include "platform/db/Unicode.h"

namespace zl::db {
namespace {

// The column names of a table of `schema` ("main", "temp"), in their order.
std::vector<std::string> ColumnNames(Connection& conn, const char* schema,
                                     const std::string& table) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(conn.Handle(), "SELECT name FROM pragma_table_info(?1, ?2)", -1, &raw,
                           nullptr) != SQLITE_OK)
        throw DbError(sqlite3_errmsg(conn.Handle()));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, &sqlite3_finalize);
    sqlite3_bind_text(raw, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(raw, 2, schema, -1, SQLITE_STATIC);
    std::vector<std::string> names;
    while (conn.Step(raw))
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)));
    return names;
}

}  // namespace

void RebuildTable(Connection& conn, const TableDefinition& table) {
    Transaction transaction(conn);
    const std::vector<std::string> stored = ColumnNames(conn, "main", table.name);
    if (stored.empty())
        throw DbError("There is no table '" + table.name + "'.");

    // The rows wait in a temporary table while the table is made again under its own name, so
    // the views over it, which name it, stay exactly as they are.
    const std::string name = SqliteName(table.name);
    conn.ExecuteNative("CREATE TEMP TABLE zl_rebuild_rows AS SELECT * FROM main." + name);
    conn.ExecuteNative("DROP TABLE main." + name);
    conn.ExecuteNative(table.create);
    std::vector<std::string> defined = ColumnNames(conn, "main", table.name);
    for (std::string& column : defined)
        column = ToLowerUtf8(column);
    std::string columns;
    for (const std::string& column : stored) {
        // A column the definition lacks keeps its values, under its name alone: its declared
        // type is text of the file's, which is never run.
        if (std::find(defined.begin(), defined.end(), ToLowerUtf8(column)) == defined.end())
            conn.ExecuteNative("ALTER TABLE main." + name + " ADD COLUMN " + SqliteName(column));
        columns += (columns.empty() ? "" : ", ") + SqliteName(column);
    }
    conn.ExecuteNative("INSERT INTO main." + name + " (" + columns + ") SELECT " + columns +
                       " FROM temp.zl_rebuild_rows");
    conn.ExecuteNative("DROP TABLE temp.zl_rebuild_rows");
    for (const std::string& sql : table.indexes)
        conn.ExecuteNative(sql);
    transaction.Commit();
}

}  // namespace zl::db
