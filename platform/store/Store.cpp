#include "platform/store/Store.h"

#include <sqlite3.h>

#include <ctime>
#include <system_error>

#include "platform/device/Log.h"

namespace fs = std::filesystem;

namespace {

// A file that SQLite rejects with one of these is not our database (any more); anything else
// (permissions, locks, I/O) says nothing about the content, so the file is not moved.
bool MeansUnreadable(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Keeps a broken save file (and its journal files) next to the original, so that nothing the
// player had is destroyed. Returns the new path, or an empty one when the file could not move.
fs::path MoveAside(const fs::path& dbFile, std::string& reason) {
    const std::string base = dbFile.string() + ".corrupt-" + Timestamp();
    fs::path aside = base;
    std::error_code error;
    for (int n = 2; fs::exists(aside, error); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(dbFile, aside, error);
    if (error) {
        reason = error.message();
        return {};
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path companion = dbFile.string() + suffix;
        if (fs::exists(companion, error)) fs::rename(companion, aside.string() + suffix, error);
    }
    return aside;
}

}  // namespace

std::unique_ptr<Store> Store::Open(const fs::path& dbFile) {
    std::unique_ptr<Store> store(new Store());
    const std::string name = dbFile.string();
    std::error_code error;
    if (dbFile.has_parent_path()) fs::create_directories(dbFile.parent_path(), error);
    if (error) {
        Log::Write("Store: cannot create the folder of " + name + " (" + error.message() +
                   "); saved state stays in memory this session");
        return store;
    }

    std::string reason;
    Opening opening = store->Connect(dbFile, reason);
    if (opening == Opening::Unreadable) {
        store->Disconnect();
        std::string moveError;
        const fs::path aside = MoveAside(dbFile, moveError);
        if (aside.empty()) {
            Log::Write("Store: " + name + " is not a readable database (" + reason +
                       ") and cannot be moved aside (" + moveError +
                       "); saved state stays in memory this session");
            return store;
        }
        Log::Write("Store: " + name + " is not a readable database (" + reason + "); moved it to " +
                   aside.string() + " and started an empty one");
        opening = store->Connect(dbFile, reason);
    }
    if (opening != Opening::Ready) {
        store->Disconnect();
        Log::Write("Store: cannot use " + name + " (" + reason +
                   "); saved state stays in memory this session");
    }
    return store;
}

std::unique_ptr<Store> Store::InMemory() { return std::unique_ptr<Store>(new Store()); }

Store::~Store() {
    Commit();
    Disconnect();
}

Store::Opening Store::Connect(const fs::path& dbFile, std::string& reason) {
    int code =
        sqlite3_open_v2(dbFile.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        reason = sqlite3_errstr(code);
        return Opening::Unusable;
    }
    // Everything up to the load only reads an existing file, and closing must not checkpoint
    // into it (which also deletes its journal), so a broken one is moved aside exactly as the
    // player's device left it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Opening opening = CheckIntegrity(reason);
    if (opening != Opening::Ready) return opening;
    code = sqlite3_exec(db,
                        "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, "
                        "int_value INTEGER, text_value TEXT)",
                        nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        reason = sqlite3_errmsg(db);
        return MeansUnreadable(code) ? Opening::Unreadable : Opening::Unusable;
    }
    opening = LoadEntries(reason);
    if (opening != Opening::Ready) return opening;

    // WAL with synchronous=NORMAL: a commit is one append to the journal, and a crash or power
    // loss can drop the last commits but never damage the file. A file that refuses (read-only)
    // keeps its journal mode, and the commits report why they cannot write.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (!PrepareStatements()) {
        reason = sqlite3_errmsg(db);
        return Opening::Unusable;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    file = dbFile;
    return Opening::Ready;
}

Store::Opening Store::CheckIntegrity(std::string& reason) {
    sqlite3_stmt* check = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (code == SQLITE_OK) code = sqlite3_step(check);
    Opening opening = Opening::Ready;
    if (code != SQLITE_ROW) {
        reason = sqlite3_errmsg(db);
        opening = MeansUnreadable(code) ? Opening::Unreadable : Opening::Unusable;
    } else {
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        const std::string text = verdict ? verdict : "";
        if (text != "ok") {
            reason = "integrity check: " + text;
            opening = Opening::Unreadable;
        }
    }
    sqlite3_finalize(check);
    return opening;
}

Store::Opening Store::LoadEntries(std::string& reason) {
    sqlite3_stmt* select = nullptr;
    int code = sqlite3_prepare_v2(db, "SELECT key, int_value, text_value FROM entries", -1, &select,
                                  nullptr);
    while (code == SQLITE_OK && (code = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string keyText(key ? key : "", sqlite3_column_bytes(select, 0));
        if (sqlite3_column_type(select, 1) != SQLITE_NULL) {
            values.insert_or_assign(std::move(keyText), sqlite3_column_int(select, 1));
        } else if (sqlite3_column_type(select, 2) != SQLITE_NULL) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
            values.insert_or_assign(std::move(keyText),
                                    std::string(text ? text : "", sqlite3_column_bytes(select, 2)));
        }
        code = SQLITE_OK;
    }
    sqlite3_finalize(select);
    if (code == SQLITE_DONE) return Opening::Ready;
    // Also a table of the same name but another shape: not ours to write into.
    reason = sqlite3_errmsg(db);
    values.clear();
    return MeansUnreadable(code) ? Opening::Unreadable : Opening::Unusable;
}

bool Store::PrepareStatements() {
    const auto prepare = [this](const char* sql, sqlite3_stmt** statement) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) ==
               SQLITE_OK;
    };
    // IMMEDIATE takes the write lock first, so a locked file fails before anything is written.
    return prepare("BEGIN IMMEDIATE", &beginStatement) && prepare("COMMIT", &commitStatement) &&
           prepare("ROLLBACK", &rollbackStatement) &&
           prepare("INSERT OR REPLACE INTO entries(key, int_value, text_value) VALUES(?1, ?2, ?3)",
                   &upsertStatement) &&
           prepare("DELETE FROM entries WHERE key = ?1", &deleteStatement) &&
           prepare("DELETE FROM entries", &deleteAllStatement);
}

void Store::Disconnect() {
    for (sqlite3_stmt** statement : {&beginStatement, &commitStatement, &rollbackStatement,
                                     &upsertStatement, &deleteStatement, &deleteAllStatement}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(db);
    db = nullptr;
    file.clear();
}

const Store::Value* Store::Find(std::string_view key) const {
    const auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
}

bool Store::HasKey(std::string_view key) const { return Find(key) != nullptr; }

int Store::GetInt(std::string_view key) const { return GetInt(key, 0); }

int Store::GetInt(std::string_view key, int defaultValue) const {
    const Value* value = Find(key);
    const int* number = value ? std::get_if<int>(value) : nullptr;
    return number ? *number : defaultValue;
}

void Store::SetInt(std::string_view key, int value) { Set(key, Value(value)); }

std::string Store::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(defaultValue);
}

void Store::SetString(std::string_view key, std::string_view value) {
    Set(key, Value(std::string(value)));
}

// A key that is in memory and not dirty holds the same value in the file, and an absent key
// that is not dirty is absent there too (or about to be, after DeleteAll). So a write that
// changes nothing in memory has nothing to tell the file, and the frame's commit stays free.
void Store::Set(std::string_view key, Value value) {
    const auto found = values.find(key);
    if (found == values.end()) {
        values.emplace(key, std::move(value));
    } else if (found->second == value) {
        return;
    } else {
        found->second = std::move(value);
    }
    MarkDirty(key);
}

void Store::DeleteKey(std::string_view key) {
    const auto found = values.find(key);
    if (found == values.end()) return;
    values.erase(found);
    MarkDirty(key);
}

void Store::DeleteAll() {
    values.clear();
    dirtyKeys.clear();
    deleteAllPending = true;
}

void Store::MarkDirty(std::string_view key) {
    if (dirtyKeys.find(key) == dirtyKeys.end()) dirtyKeys.emplace(key);
}

void Store::Commit() {
    if (!db) {
        dirtyKeys.clear();
        deleteAllPending = false;
        return;
    }
    if (dirtyKeys.empty() && !deleteAllPending) return;
    if (!WriteChanges()) {
        // Once per run of failures: a full disk would otherwise fill the log every frame.
        if (!writeFailureReported)
            Log::Write("Store: cannot save to " + file.string() + " (" + lastError +
                       "); keeping the changes in memory and trying again");
        writeFailureReported = true;
        return;
    }
    dirtyKeys.clear();
    deleteAllPending = false;
    writeFailureReported = false;
}

bool Store::WriteChanges() {
    bool written = Run(beginStatement) && (!deleteAllPending || Run(deleteAllStatement));
    for (auto key = dirtyKeys.begin(); written && key != dirtyKeys.end(); ++key)
        written = WriteEntry(*key);
    if (written) written = Run(commitStatement);
    if (!written) {
        lastError = sqlite3_errmsg(db);
        // Some errors end the transaction by themselves; the others leave it open.
        if (!sqlite3_get_autocommit(db)) Run(rollbackStatement);
    }
    return written;
}

bool Store::WriteEntry(const std::string& key) {
    const Value* value = Find(key);
    if (!value) {
        sqlite3_bind_text(deleteStatement, 1, key.data(), static_cast<int>(key.size()),
                          SQLITE_STATIC);
        return Run(deleteStatement);
    }
    sqlite3_bind_text(upsertStatement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* number = std::get_if<int>(value)) {
        sqlite3_bind_int(upsertStatement, 2, *number);
    } else {
        const std::string& text = std::get<std::string>(*value);
        sqlite3_bind_text(upsertStatement, 3, text.data(), static_cast<int>(text.size()),
                          SQLITE_STATIC);
    }
    return Run(upsertStatement);
}

// Steps a statement that returns no rows and readies it for the next use; unbound parameters
// are NULL, which is how the unused value column of a row is written.
bool Store::Run(sqlite3_stmt* statement) {
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return done;
}

const fs::path& Store::File() const { return file; }
