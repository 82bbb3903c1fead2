#pragma once

#include <sqlite3.h>

#include <string>

// A prepared statement that finalises itself, for the tables kept beside the store's entries.
struct SqlStatement {
    sqlite3_stmt* s = nullptr;
    SqlStatement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~SqlStatement() { sqlite3_finalize(s); }
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // Runs a statement that returns no rows and makes it ready for the next bindings.
    bool Step() {
        const bool done = sqlite3_step(s) == SQLITE_DONE;
        sqlite3_reset(s);
        return done;
    }
    // A text or blob column as bytes (empty for NULL).
    std::string Column(int column) const {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, column));
        return bytes ? std::string(bytes, sqlite3_column_bytes(s, column)) : std::string();
    }
};
