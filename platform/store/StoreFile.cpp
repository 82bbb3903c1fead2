#include "platform/store/StoreFile.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <system_error>

#include "platform/device/Log.h"
#include "platform/store/StoreRecovery.h"

namespace fs = std::filesystem;

namespace {

StoreFile::Timing timing;

constexpr std::uintmax_t fullCheckBytes = 1 << 20;

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Another process holds the file: worth waiting for, not a reason to read it read-only.
bool MeansLocked(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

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

void StoreFile::SetTiming(Timing value) { timing = value; }

StoreFile::StoreFile(std::function<void(Entries&)> read) : read(std::move(read)) {}

// IMMEDIATE takes the write lock first, so a locked file fails before anything is written.
StoreFile::Statements::Statements(sqlite3* db)
    : begin(db, "BEGIN IMMEDIATE", SQLITE_PREPARE_PERSISTENT),
      commit(db, "COMMIT", SQLITE_PREPARE_PERSISTENT),
      rollback(db, "ROLLBACK", SQLITE_PREPARE_PERSISTENT),
      upsert(db, "INSERT OR REPLACE INTO entries(key, int_value, text_value) VALUES(?1, ?2, ?3)",
             SQLITE_PREPARE_PERSISTENT),
      erase(db, "DELETE FROM entries WHERE key = ?1", SQLITE_PREPARE_PERSISTENT),
      eraseAll(db, "DELETE FROM entries", SQLITE_PREPARE_PERSISTENT) {}

bool StoreFile::Statements::Ready() const {
    return begin.Ready() && commit.Ready() && rollback.Ready() && upsert.Ready() && erase.Ready() &&
           eraseAll.Ready();
}

void StoreFile::Open(const fs::path& dbFile) {
    const std::string name = dbFile.string();
    std::error_code error;
    if (dbFile.has_parent_path()) fs::create_directories(dbFile.parent_path(), error);
    if (error) {
        Log::Write("Store: cannot create the folder of " + name + " (" + error.message() +
                   "); saved state stays in memory this session");
        return;
    }

    std::string reason;
    Opening opening = Connect(dbFile, reason);
    if (opening == Opening::Unreadable) {
        Disconnect();
        // What can still be read goes into a fresh file first; only then is the damaged one
        // moved aside, as the player's device left it.
        const fs::path fresh = name + ".recovering";
        fs::remove(fresh, error);
        const StoreRecovery::Kept kept = StoreRecovery::Copy(dbFile, fresh);
        std::string moveError;
        const fs::path aside = MoveAside(dbFile, moveError);
        if (aside.empty()) {
            fs::remove(fresh, error);
            Log::Write("Store: " + name + " is not a readable database (" + reason +
                       ") and cannot be moved aside (" + moveError +
                       "); saved state stays in memory this session");
            return;
        }
        if (kept.rows > 0) fs::rename(fresh, dbFile, error);
        Log::Write("Store: " + name + " is not a readable database (" + reason + "); moved it to " +
                   aside.string() +
                   (kept.rows > 0 && !error
                        ? " and kept the " + std::to_string(kept.entries) + " saved entries (" +
                              std::to_string(kept.rows) + " rows in all) it could still read"
                        : " and started an empty one"));
        opening = Connect(dbFile, reason);
    }
    if (opening == Opening::Unusable && MeansLocked(openCode)) {
        Disconnect();
        file = dbFile;
        pendingFile = dbFile;
        nextRetry = Now() + timing.retrySeconds;
        lastError = reason;
        writeFailureReported = true;  // this line says it already
        Log::Write("Store: " + name + " is locked by another process (" + reason +
                   "); keeping changes in memory and trying again");
        return;
    }
    if (opening == Opening::Unusable) {
        Disconnect();
        std::string readReason;
        if (ConnectReadOnly(dbFile, readReason) == Opening::Ready) {
            lastError = reason;
            writeFailureReported = true;  // this line says it already
            Log::Write("Store: cannot open " + name + " for writing (" + reason +
                       "); read it read-only, keeping changes in memory and trying again");
            return;
        }
    }
    if (opening != Opening::Ready && !readOnly) {
        Disconnect();
        file.clear();
        Log::Write("Store: cannot use " + name + " (" + reason +
                   "); saved state stays in memory this session");
    }
}

int StoreFile::OpenHandle(const std::string& name, int flags) {
    sqlite3* handle = nullptr;
    const int code = sqlite3_open_v2(name.c_str(), &handle, flags, nullptr);
    db.reset(handle);  // also after a failure: the handle holds the message, and must close
    return code;
}

StoreFile::Opening StoreFile::Connect(const fs::path& dbFile, std::string& reason) {
    int code = OpenHandle(dbFile.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    openCode = code;
    if (code != SQLITE_OK) {
        reason = sqlite3_errstr(code);
        return Opening::Unusable;
    }
    // A lock held for a moment by another process (a backup, a second tool) is waited out.
    sqlite3_busy_timeout(db.get(), timing.busyTimeoutMs);
    // Everything up to the load only reads an existing file, and closing must not checkpoint
    // into it (which also deletes its journal), so a broken one is moved aside exactly as the
    // player's device left it.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Opening opening = CheckIntegrity(reason);
    if (opening != Opening::Ready) return opening;
    // SQLite opens a write-protected file for reading only, without a word.
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        reason = "the file is read-only";
        openCode = SQLITE_READONLY;
        return Opening::Unusable;
    }
    const std::string create =
        std::string("CREATE TABLE IF NOT EXISTS entries(") + StoreRecovery::entriesColumns + ")";
    code = sqlite3_exec(db.get(), create.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        reason = sqlite3_errmsg(db.get());
        openCode = code;
        return MeansUnreadable(code) ? Opening::Unreadable : Opening::Unusable;
    }
    opening = LoadEntries(reason);
    if (opening != Opening::Ready) return opening;
    if (!RebuildWithoutDuplicates(reason)) return Opening::Unusable;

    // WAL with synchronous=NORMAL: a commit is one append to the journal, and a crash or power
    // loss can drop the last commits but never damage the file. A file that refuses (read-only)
    // keeps its journal mode, and the commits report why they cannot write.
    sqlite3_exec(db.get(), "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db.get(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // The journal is folded into the file every few commits and kept small, instead of
    // growing to SQLite's 4 MB before its first fold: a phone with little room left fills up
    // with a journal otherwise, and then no commit lands at all.
    sqlite3_exec(db.get(), "PRAGMA wal_autocheckpoint=16", nullptr, nullptr, nullptr);
    sqlite3_exec(db.get(), "PRAGMA journal_size_limit=65536", nullptr, nullptr, nullptr);
    statements.emplace(db.get());
    if (!statements->Ready()) {
        reason = sqlite3_errmsg(db.get());
        return Opening::Unusable;
    }
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // A frame's commit never waits: a locked file fails it, and the next frame tries again.
    sqlite3_busy_timeout(db.get(), 0);
    file = dbFile;
    readOnly = false;
    return Opening::Ready;
}

// For a file that cannot be written: read it as it is, and never write to it. Immutable is the
// last resort, for a journal that cannot even be read (no room for its index, say); it misses
// what the journal holds beyond the file.
StoreFile::Opening StoreFile::ConnectReadOnly(const fs::path& dbFile, std::string& reason) {
    for (const char* mode : {"mode=ro", "immutable=1"}) {
        Disconnect();
        if (OpenHandle(StoreRecovery::Uri(dbFile, mode), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI) !=
            SQLITE_OK) {
            reason = sqlite3_errmsg(db.get());
            continue;
        }
        sqlite3_busy_timeout(db.get(), timing.busyTimeoutMs);
        if (CheckIntegrity(reason) != Opening::Ready) continue;
        if (LoadEntries(reason) != Opening::Ready) continue;
        file = dbFile;
        pendingFile = dbFile;
        readOnly = true;
        nextRetry = Now() + timing.retrySeconds;
        return Opening::Ready;
    }
    Disconnect();
    return Opening::Unusable;
}

StoreFile::Opening StoreFile::CheckIntegrity(std::string& reason) {
    // A save is tens of KB, which the full check reads in a millisecond or two; it also finds
    // an index that no longer agrees with its table, which the quick one misses. A file grown
    // far past that (someone else's tables) gets the quick one, so the launch stays fast.
    const std::string name = sqlite3_db_filename(db.get(), "main");
    const auto sizeOf = [](const fs::path& path) {
        std::error_code error;
        const std::uintmax_t size = fs::file_size(path, error);
        return error ? 0 : size;
    };
    const std::uintmax_t size = sizeOf(name) + sizeOf(name + "-wal");
    SqlStatement check(db.get(),
                       size < fullCheckBytes ? "PRAGMA integrity_check" : "PRAGMA quick_check");
    const int code = check.Ready() ? sqlite3_step(check.s) : sqlite3_errcode(db.get());
    if (code != SQLITE_ROW) {
        reason = sqlite3_errmsg(db.get());
        openCode = code;
        return MeansUnreadable(code) ? Opening::Unreadable : Opening::Unusable;
    }
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
    const std::string text = verdict ? verdict : "";
    if (text == "ok") return Opening::Ready;
    // Its findings come one per line; the log keeps one line per message.
    std::string oneLine = text;
    std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
    reason = "integrity check: " + oneLine;
    return Opening::Unreadable;
}

StoreFile::Opening StoreFile::LoadEntries(std::string& reason) {
    // Table order: in a table that lost its primary key, the later row of a key is the newer.
    SqlStatement select(db.get(), "SELECT key, int_value, text_value FROM entries");
    int code = select.Ready() ? SQLITE_OK : sqlite3_errcode(db.get());
    if (code != SQLITE_OK && sqlite3_db_readonly(db.get(), "main") == 1 &&
        std::string(sqlite3_errmsg(db.get())).starts_with("no such table"))
        return Opening::Ready;  // read-only and never written: nothing to load
    const auto text = [&select](int column) {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(select.s, column));
        return std::string(bytes ? bytes : "", sqlite3_column_bytes(select.s, column));
    };
    Entries loaded;
    while (code == SQLITE_OK && (code = sqlite3_step(select.s)) == SQLITE_ROW) {
        std::string keyText = text(0);
        const int intType = sqlite3_column_type(select.s, 1);
        if (intType == SQLITE_INTEGER) {
            loaded.insert_or_assign(std::move(keyText), sqlite3_column_int64(select.s, 1));
        } else if (intType != SQLITE_NULL) {
            // Something else where a number belongs: kept as the text it is, so that reading
            // it as a number gives the default (and says so) instead of a made-up value.
            loaded.insert_or_assign(std::move(keyText), text(1));
        } else if (sqlite3_column_type(select.s, 2) != SQLITE_NULL) {
            loaded.insert_or_assign(std::move(keyText), text(2));
        } else {
            // A later row without a value still replaces an earlier one, as the rebuild keeps it.
            loaded.erase(keyText);
        }
        code = SQLITE_OK;
    }
    if (code != SQLITE_DONE) {
        // Also a table of the same name but another shape: not ours to write into.
        reason = sqlite3_errmsg(db.get());
        openCode = code;
        return MeansUnreadable(code) ? Opening::Unreadable : Opening::Unusable;
    }
    read(loaded);
    return Opening::Ready;
}

// A table without its primary key takes every write as a new row: rebuilt with one row per
// key, the last one, before anything is written to it.
bool StoreFile::RebuildWithoutDuplicates(std::string& reason) {
    bool keyed = false;
    {
        SqlStatement check(db.get(),
                           "SELECT pk FROM pragma_table_info('entries') WHERE name = 'key'");
        if (check.Ready() && sqlite3_step(check.s) == SQLITE_ROW)
            keyed = sqlite3_column_int(check.s, 0) == 1;
    }
    if (keyed) return true;
    const std::string rebuild =
        std::string(
            "BEGIN IMMEDIATE;"
            "CREATE TABLE entries_rebuilt(") +
        StoreRecovery::entriesColumns +
        ");"
        "INSERT OR REPLACE INTO entries_rebuilt(key, int_value, text_value) "
        "SELECT key, int_value, text_value FROM entries WHERE key IS NOT NULL ORDER BY rowid;"
        "DROP TABLE entries;"
        "ALTER TABLE entries_rebuilt RENAME TO entries;"
        "COMMIT;";
    const int code = sqlite3_exec(db.get(), rebuild.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        reason = sqlite3_errmsg(db.get());
        openCode = code;
        if (!sqlite3_get_autocommit(db.get()))
            sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    Log::Write("Store: the saved-state table of " +
               std::string(sqlite3_db_filename(db.get(), "main")) +
               " had lost its primary key; rebuilt it with one row per key");
    return true;
}

void StoreFile::Disconnect() {
    statements.reset();
    db.reset();
}

bool StoreFile::RetryDue() const { return Now() >= nextRetry; }

bool StoreFile::Reconnect() {
    nextRetry = Now() + timing.retrySeconds;
    const bool wasReadOnly = readOnly;
    Disconnect();
    std::string reason;
    if (Connect(pendingFile, reason) == Opening::Ready) {
        announceWritable = true;
        writeFailureReported = false;  // what goes wrong from here is news
        pendingFile.clear();
        return true;
    }
    Disconnect();
    lastError = reason;
    readOnly = wasReadOnly;  // still only the values read at launch
    return false;
}

void StoreFile::ReportWriteFailure() {
    if (!writeFailureReported)
        Log::Write("Store: cannot save to " + file.string() + " (" + lastError +
                   "); keeping the changes in memory and trying again");
    writeFailureReported = true;
}

void StoreFile::ReportWritten() {
    if (announceWritable)
        Log::Write("Store: " + file.string() +
                   " can be written again; saved the changes kept in memory");
    announceWritable = false;
    writeFailureReported = false;
}

std::string StoreFile::DatabaseError() const { return sqlite3_errmsg(db.get()); }

bool StoreFile::Write(bool deleteAll, const std::function<bool()>& rows) {
    int code = WriteTransaction(deleteAll, rows);
    if (code != SQLITE_FULL) return code == SQLITE_OK;
    // The disk is short. Folding the journal into the file gives its room back; when even
    // that is not enough, a rollback journal needs room only for the pages one commit
    // changes, not for the WAL's index and its frames (the next launch tries WAL again).
    sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    code = WriteTransaction(deleteAll, rows);
    if (code != SQLITE_FULL) return code == SQLITE_OK;
    sqlite3_exec(db.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    // Without the WAL, only a synced rollback journal keeps a power cut from damaging the file.
    sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    return WriteTransaction(deleteAll, rows) == SQLITE_OK;
}

int StoreFile::WriteTransaction(bool deleteAll, const std::function<bool()>& rows) {
    bool written = statements->begin.Run() && (!deleteAll || statements->eraseAll.Run());
    if (written) written = rows();
    if (written) written = statements->commit.Run();
    if (written) return SQLITE_OK;
    lastError = sqlite3_errmsg(db.get());
    const int code = sqlite3_extended_errcode(db.get()) & 0xff;
    // Some errors end the transaction by themselves; the others leave it open.
    if (!sqlite3_get_autocommit(db.get())) statements->rollback.Run();
    return code == SQLITE_OK ? SQLITE_ERROR : code;
}

bool StoreFile::Put(const std::string& key, const Value* value) {
    if (!value) {
        sqlite3_bind_text(statements->erase.s, 1, key.data(), static_cast<int>(key.size()),
                          SQLITE_STATIC);
        return statements->erase.Run();
    }
    SqlStatement& upsert = statements->upsert;
    sqlite3_bind_text(upsert.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const long long* number = std::get_if<long long>(value)) {
        sqlite3_bind_int64(upsert.s, 2, *number);
    } else {
        const std::string& text = std::get<std::string>(*value);
        sqlite3_bind_text(upsert.s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    return upsert.Run();
}
