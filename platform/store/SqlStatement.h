#pragma once

#include <sqlite3.h>

#include <string>

// A prepared statement that finalises itself. `flags` are sqlite3_prepare_v3's
// (SQLITE_PREPARE_PERSISTENT for one kept for the whole connection). A statement that failed
// to prepare holds null: Ready() says so, and stepping it fails.
struct SqlStatement {
    sqlite3_stmt* s = nullptr;
    SqlStatement(sqlite3* db, const char* sql, unsigned flags = 0) {
        sqlite3_prepare_v3(db, sql, -1, flags, &s, nullptr);
    }
    ~SqlStatement() { sqlite3_finalize(s); }
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    bool Ready() const { return s != nullptr; }
    // Runs a statement that returns no rows and makes it ready for the next bindings.
    bool Step() {
        const bool done = sqlite3_step(s) == SQLITE_DONE;
        sqlite3_reset(s);
        return done;
    }
    // Step, and every parameter back to NULL: how the unused value column of a row is written.
    bool Run() {
        const bool done = Step();
        sqlite3_clear_bindings(s);
        return done;
    }
    // A text or blob column as bytes (empty for NULL).
    std::string Column(int column) const {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, column));
        return bytes ? std::string(bytes, sqlite3_column_bytes(s, column)) : std::string();
    }
};
