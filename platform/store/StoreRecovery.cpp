#include "platform/store/StoreRecovery.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {
std::string Quoted(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// Steps every row of `select` into `insert`, value for value, until the rows end or a read
// fails; returns how many were copied.
long CopyRows(sqlite3_stmt* select, sqlite3_stmt* insert) {
    long copied = 0;
    const int columns = sqlite3_column_count(select);
    while (sqlite3_step(select) == SQLITE_ROW) {
        for (int c = 0; c < columns; c++)
            sqlite3_bind_value(insert, c + 1, sqlite3_column_value(select, c));
        if (sqlite3_step(insert) == SQLITE_DONE) copied++;
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    return copied;
}

// Only a single CREATE TABLE statement from the damaged file's schema is run: its text comes
// from a file that may have been damaged (or made) to hold anything else.
bool CreateTableLike(sqlite3* to, const std::string& sql) {
    std::string head;
    for (char c : sql.substr(0, 12))
        head += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (head != "CREATE TABLE") return false;
    sqlite3_stmt* create = nullptr;
    const char* tail = nullptr;
    bool made = sqlite3_prepare_v2(to, sql.c_str(), -1, &create, &tail) == SQLITE_OK && create;
    while (made && tail && *tail && std::isspace(static_cast<unsigned char>(*tail))) tail++;
    made = made && (!tail || !*tail) && sqlite3_step(create) == SQLITE_DONE;
    sqlite3_finalize(create);
    return made;
}

long CopyTable(sqlite3* from, sqlite3* to, const std::string& insertSql,
               const std::string& selectSql) {
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* insert = nullptr;
    long copied = 0;
    if (sqlite3_prepare_v2(from, selectSql.c_str(), -1, &select, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(to, insertSql.c_str(), -1, &insert, nullptr) == SQLITE_OK)
        copied = CopyRows(select, insert);
    sqlite3_finalize(select);
    sqlite3_finalize(insert);
    return copied;
}
}  // namespace

std::string StoreRecovery::Uri(const fs::path& file, const char* parameters) {
    std::string uri = "file:";
    for (unsigned char c : fs::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "?" + parameters;
}

StoreRecovery::Kept StoreRecovery::Copy(const fs::path& damaged, const fs::path& fresh) {
    Kept kept;
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    // Read-only first, to see the last commits in the journal; immutable when even that
    // fails (a journal that cannot be read or a folder where none can be made).
    for (const char* mode : {"mode=ro", "immutable=1"}) {
        sqlite3_close(from);
        from = nullptr;
        if (sqlite3_open_v2(Uri(damaged, mode).c_str(), &from,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
            continue;
        if (sqlite3_exec(from, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) ==
            SQLITE_OK)
            break;
    }
    if (sqlite3_open_v2(fresh.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
        SQLITE_OK) {
        sqlite3_db_config(to, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_limit(to, SQLITE_LIMIT_ATTACHED, 0);
        sqlite3_exec(to, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(to, (std::string("CREATE TABLE entries(") + entriesColumns + ")").c_str(),
                     nullptr, nullptr, nullptr);
        // Table order: a later row of a key is the newer one, and wins.
        kept.entries = CopyTable(
            from, to,
            "INSERT OR REPLACE INTO entries(key, int_value, text_value) VALUES(?1, ?2, ?3)",
            "SELECT key, int_value, text_value FROM entries WHERE key IS NOT NULL");
        kept.rows = kept.entries;

        sqlite3_stmt* tables = nullptr;
        if (sqlite3_prepare_v2(from,
                               "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND "
                               "name <> 'entries' AND name NOT LIKE 'sqlite!_%' ESCAPE '!'",
                               -1, &tables, nullptr) == SQLITE_OK) {
            while (sqlite3_step(tables) == SQLITE_ROW) {
                const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(tables, 0));
                const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(tables, 1));
                if (!name || !sql || !CreateTableLike(to, sql)) continue;
                sqlite3_stmt* probe = nullptr;
                int columns = 0;
                if (sqlite3_prepare_v2(from, ("SELECT * FROM " + Quoted(name)).c_str(), -1, &probe,
                                       nullptr) == SQLITE_OK)
                    columns = sqlite3_column_count(probe);
                sqlite3_finalize(probe);
                if (columns == 0) continue;
                std::string insert = "INSERT INTO " + Quoted(name) + " VALUES(";
                for (int c = 0; c < columns; c++) insert += c ? ",?" : "?";
                kept.rows += CopyTable(from, to, insert + ")", "SELECT * FROM " + Quoted(name));
            }
        }
        sqlite3_finalize(tables);
        if (sqlite3_exec(to, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) kept = Kept{};
    }
    sqlite3_close(from);
    sqlite3_close(to);
    if (kept.rows == 0) {
        std::error_code error;
        fs::remove(fresh, error);
        fs::remove(fresh.string() + "-journal", error);
    }
    return kept;
}
