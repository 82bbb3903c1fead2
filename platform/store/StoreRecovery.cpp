#include "platform/store/StoreRecovery.h"

#include <sqlite3.h>

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {
std::string Quoted(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// Steps every row of `select` into `insert`, value for value, from column `first` on, until
// the rows end or a read fails; returns how many were copied. `last` gets column 0 of the last
// row read (the rowid, for the scans that ask for it).
long CopyRows(sqlite3_stmt* select, sqlite3_stmt* insert, int first, long long& last, int& code) {
    long copied = 0;
    const int columns = sqlite3_column_count(select);
    while ((code = sqlite3_step(select)) == SQLITE_ROW) {
        last = sqlite3_column_int64(select, 0);
        for (int c = first; c < columns; c++)
            sqlite3_bind_value(insert, c - first + 1, sqlite3_column_value(select, c));
        if (sqlite3_step(insert) == SQLITE_DONE) copied++;
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    sqlite3_reset(select);
    return copied;
}

// Whether `rowid > after` can be read at all: its first row (or its end) comes without an error.
bool ReadableAfter(sqlite3_stmt* select, long long after) {
    sqlite3_bind_int64(select, 1, after);
    const int code = sqlite3_step(select);
    sqlite3_reset(select);
    return code == SQLITE_ROW || code == SQLITE_DONE;
}

// Copies a rowid table in rowid order and steps over the pages it cannot read: after a read
// fails, it seeks ever further past the last row read until rows come again, then narrows the
// jump down so that no readable row on the pages after is left out. A damaged page costs the
// rows on it, not every row after it.
long CopyRowsPastDamage(sqlite3_stmt* select, sqlite3_stmt* insert) {
    using Wide = __int128;  // rowid arithmetic that cannot overflow
    long copied = 0;
    long long after = LLONG_MIN;
    for (;;) {
        sqlite3_bind_int64(select, 1, after);
        int code = SQLITE_OK;
        copied += CopyRows(select, insert, 1, after, code);
        if (code == SQLITE_DONE) return copied;
        Wide bad = after;  // the seek past `bad` fails; past `good` it does not
        Wide good = 0;
        bool found = false;
        for (Wide jump = 1; !found && Wide(after) + jump <= LLONG_MAX; jump *= 2) {
            const Wide probe = Wide(after) + jump;
            found = ReadableAfter(select, static_cast<long long>(probe));
            (found ? good : bad) = probe;
        }
        if (!found) return copied;
        while (good - bad > 1) {
            const Wide middle = bad + (good - bad) / 2;
            (ReadableAfter(select, static_cast<long long>(middle)) ? good : bad) = middle;
        }
        after = static_cast<long long>(good);
    }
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

// Copies `columns` of `table` through `insert`, past damaged pages when the table has rowids.
long CopyTable(sqlite3* from, sqlite3* to, const std::string& insertSql, const std::string& columns,
               const std::string& table, const std::string& condition = "1") {
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* insert = nullptr;
    long copied = 0;
    if (sqlite3_prepare_v2(to, insertSql.c_str(), -1, &insert, nullptr) == SQLITE_OK) {
        const std::string byRowid = "SELECT rowid, " + columns + " FROM " + table +
                                    " WHERE rowid > ?1 AND (" + condition + ") ORDER BY rowid";
        const std::string plain = "SELECT 0, " + columns + " FROM " + table + " WHERE " + condition;
        if (sqlite3_prepare_v2(from, byRowid.c_str(), -1, &select, nullptr) == SQLITE_OK) {
            copied = CopyRowsPastDamage(select, insert);
        } else if (sqlite3_prepare_v2(from, plain.c_str(), -1, &select, nullptr) == SQLITE_OK) {
            long long last = 0;
            int code = SQLITE_OK;
            copied = CopyRows(select, insert, 1, last, code);  // no rowids to seek past damage by
        }
    }
    sqlite3_finalize(select);
    sqlite3_finalize(insert);
    return copied;
}

unsigned Read16(const std::string& b, size_t at) {
    return static_cast<unsigned char>(b[at]) << 8 | static_cast<unsigned char>(b[at + 1]);
}
uint32_t Read32(const std::string& b, size_t at) { return Read16(b, at) << 16 | Read16(b, at + 2); }
void Write32(std::string& b, size_t at, uint32_t value) {
    for (int i = 0; i < 4; i++) b[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// The first byte of a b-tree page names its kind (interior or leaf, index or table).
bool BtreePageAt(const std::string& bytes, size_t at) {
    const unsigned char kind = static_cast<unsigned char>(bytes[at]);
    return kind == 2 || kind == 5 || kind == 10 || kind == 13;
}

// The 100-byte header says how to read every page: with one of its bytes wrong SQLite refuses
// the whole file. Its fields that have only one right value (or one the pages show) are set to
// it; the others are kept. Returns false when the file is too short to be a database.
bool RepairHeader(const fs::path& file, bool walBeside) {
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (bytes.size() < 512) return false;
    const std::string original = bytes.substr(0, 100);
    unsigned pageSize = Read16(bytes, 16) == 1 ? 65536 : Read16(bytes, 16);
    const auto fits = [&](unsigned size) {
        return size >= 512 && size <= 65536 && (size & (size - 1)) == 0 &&
               bytes.size() % size == 0 && (bytes.size() == size || BtreePageAt(bytes, size));
    };
    if (!fits(pageSize)) {
        pageSize = 0;
        // SQLite's default first: the one this game's files have.
        for (unsigned size : {4096u, 1024u, 2048u, 8192u, 16384u, 32768u, 65536u, 512u})
            if (pageSize == 0 && fits(size)) pageSize = size;
        if (pageSize == 0) return false;
    }
    const uint32_t pages = static_cast<uint32_t>(bytes.size() / pageSize);
    bytes.replace(0, 16, std::string("SQLite format 3\0", 16));
    bytes[16] = static_cast<char>(pageSize == 65536 ? 0 : pageSize >> 8);
    bytes[17] = static_cast<char>(pageSize == 65536 ? 1 : pageSize & 0xff);
    // The write and read versions: 2 for a WAL file, which is what the journal beside says.
    bytes[18] = bytes[19] = static_cast<char>(walBeside ? 2 : 1);
    bytes[20] = 0;  // this game's files reserve no bytes at the end of a page
    bytes[21] = 64;
    bytes[22] = 32;
    bytes[23] = 32;
    Write32(bytes, 28, pages);
    if (Read32(bytes, 32) > pages) {
        Write32(bytes, 32, 0);  // a free-list that points past the file is no free-list
        Write32(bytes, 36, 0);
    }
    if (Read32(bytes, 44) < 1 || Read32(bytes, 44) > 4) Write32(bytes, 44, 4);
    if (Read32(bytes, 52) > pages) Write32(bytes, 52, 0);
    if (Read32(bytes, 56) < 1 || Read32(bytes, 56) > 3) Write32(bytes, 56, 1);
    for (size_t at = 72; at < 92; at++) bytes[at] = 0;
    Write32(bytes, 92, Read32(bytes, 24));  // the page count above is valid for this change
    if (bytes.compare(0, 100, original) == 0) return true;
    std::ofstream(file, std::ios::binary | std::ios::in).write(bytes.data(), 100);
    return true;
}

// The schema row of the store's own table gets the table's text back when its text is ours
// with a few bytes changed: damage can make it unreadable, or readable as another table (a
// misspelt column, a lost key), and either way the rows are still where the row says. Another
// table of that name, made by someone else, is left as it is. True when the row was mended.
bool RepairEntriesSchema(sqlite3* db) {
    const std::string ours =
        std::string("CREATE TABLE entries(") + StoreRecovery::entriesColumns + ")";
    sqlite3_stmt* row = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(
            db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'entries'", -1, &row,
            nullptr) == SQLITE_OK &&
        sqlite3_step(row) == SQLITE_ROW && sqlite3_column_text(row, 0))
        text.assign(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                    sqlite3_column_bytes(row, 0));
    sqlite3_finalize(row);
    if (text.size() != ours.size() || text == ours) return false;
    int changed = 0;
    for (size_t at = 0; at < ours.size(); at++) changed += text[at] != ours[at];
    if (changed > 8) return false;
    sqlite3_stmt* mend = nullptr;
    bool mended = sqlite3_prepare_v2(db,
                                     "UPDATE sqlite_master SET sql = ?1 WHERE type = 'table' AND "
                                     "name = 'entries'",
                                     -1, &mend, nullptr) == SQLITE_OK;
    if (mended)
        sqlite3_bind_text(mend, 1, ours.data(), static_cast<int>(ours.size()), SQLITE_STATIC);
    mended = mended && sqlite3_step(mend) == SQLITE_DONE && sqlite3_changes(db) > 0;
    sqlite3_finalize(mend);
    return mended;
}

// Opens the copy of a damaged file for reading what it still holds. Schema rows whose text no
// longer reads are passed over (writable_schema) instead of refusing the whole file.
sqlite3* OpenCopy(const fs::path& copy) {
    for (int attempt = 0; attempt < 2; attempt++) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return nullptr;
        }
        sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
        if (attempt == 1 || !RepairEntriesSchema(db)) return db;
        sqlite3_close(db);  // the mended schema is read afresh
    }
    return nullptr;
}

void RemoveWithJournals(const fs::path& file) {
    std::error_code error;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(file.string() + suffix, error);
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
    // Mended on a copy, so that the damaged file stays as the player's device left it; the
    // journal goes with it, for the last commits.
    const fs::path copy = fresh.string() + "-source";
    RemoveWithJournals(copy);
    std::error_code error;
    const bool walBeside = fs::exists(damaged.string() + "-wal", error);
    if (fs::copy_file(damaged, copy, error) && RepairHeader(copy, walBeside)) {
        if (walBeside) fs::copy_file(damaged.string() + "-wal", copy.string() + "-wal", error);
        from = OpenCopy(copy);
    }
    // No room for a copy: read the file as it is. Read-only first, to see the last commits in
    // the journal; immutable when even that fails (a journal that cannot be read or a folder
    // where none can be made).
    for (const char* mode : {"mode=ro", "immutable=1"}) {
        if (from && sqlite3_exec(from, "SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                                 nullptr) == SQLITE_OK)
            break;
        sqlite3_close(from);
        from = nullptr;
        sqlite3_open_v2(Uri(damaged, mode).c_str(), &from, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        nullptr);
    }
    if (sqlite3_open_v2(fresh.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
        SQLITE_OK) {
        sqlite3_db_config(to, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_limit(to, SQLITE_LIMIT_ATTACHED, 0);
        sqlite3_exec(to, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_exec(to, (std::string("CREATE TABLE entries(") + entriesColumns + ")").c_str(),
                     nullptr, nullptr, nullptr);
        // Rowid order: a later row of a key is the newer one, and wins.
        kept.entries = CopyTable(
            from, to,
            "INSERT OR REPLACE INTO entries(key, int_value, text_value) VALUES(?1, ?2, ?3)",
            "key, int_value, text_value", "entries", "key IS NOT NULL");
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
                kept.rows += CopyTable(from, to, insert + ")", "*", Quoted(name));
            }
        }
        sqlite3_finalize(tables);
        if (sqlite3_exec(to, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) kept = Kept{};
    }
    sqlite3_close(from);
    sqlite3_close(to);
    RemoveWithJournals(copy);
    if (kept.rows == 0) RemoveWithJournals(fresh);
    return kept;
}
