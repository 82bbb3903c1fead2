#include "platform/store/Store.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <system_error>
#include <thread>

#include "platform/device/Log.h"
#include "platform/store/StoreRecovery.h"
#include "platform/store/StoreTables.h"

namespace fs = std::filesystem;

namespace {

Store::Timing timing;

constexpr std::uintmax_t fullCheckBytes = 1 << 20;

// Past the 64-bit range an addition stops at its end instead of wrapping round.
long long SaturatingAdd(long long a, long long b) {
    long long sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? LLONG_MAX : LLONG_MIN;
    return sum;
}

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

void Store::SetTiming(Timing value) { timing = value; }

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
            return store;
        }
        if (kept.rows > 0) fs::rename(fresh, dbFile, error);
        Log::Write("Store: " + name + " is not a readable database (" + reason + "); moved it to " +
                   aside.string() +
                   (kept.rows > 0 && !error
                        ? " and kept the " + std::to_string(kept.entries) + " saved entries (" +
                              std::to_string(kept.rows) + " rows in all) it could still read"
                        : " and started an empty one"));
        opening = store->Connect(dbFile, reason);
    }
    if (opening == Opening::Unusable && MeansLocked(store->openCode)) {
        store->Disconnect();
        store->file = dbFile;
        store->pendingFile = dbFile;
        store->nextRetry = Now() + timing.retrySeconds;
        store->lastError = reason;
        store->writeFailureReported = true;  // this line says it already
        Log::Write("Store: " + name + " is locked by another process (" + reason +
                   "); keeping changes in memory and trying again");
        return store;
    }
    if (opening == Opening::Unusable) {
        store->Disconnect();
        std::string readReason;
        if (store->ConnectReadOnly(dbFile, readReason) == Opening::Ready) {
            store->lastError = reason;
            store->writeFailureReported = true;  // this line says it already
            Log::Write("Store: cannot open " + name + " for writing (" + reason +
                       "); read it read-only, keeping changes in memory and trying again");
            return store;
        }
    }
    if (opening != Opening::Ready && !store->readOnly) {
        store->Disconnect();
        store->file.clear();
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
    openCode = code;
    if (code != SQLITE_OK) {
        reason = sqlite3_errstr(code);
        return Opening::Unusable;
    }
    // A lock held for a moment by another process (a backup, a second tool) is waited out.
    sqlite3_busy_timeout(db, timing.busyTimeoutMs);
    // Everything up to the load only reads an existing file, and closing must not checkpoint
    // into it (which also deletes its journal), so a broken one is moved aside exactly as the
    // player's device left it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Opening opening = CheckIntegrity(reason);
    if (opening != Opening::Ready) return opening;
    // SQLite opens a write-protected file for reading only, without a word.
    if (sqlite3_db_readonly(db, "main") == 1) {
        reason = "the file is read-only";
        openCode = SQLITE_READONLY;
        return Opening::Unusable;
    }
    const std::string create =
        std::string("CREATE TABLE IF NOT EXISTS entries(") + StoreRecovery::entriesColumns + ")";
    code = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        reason = sqlite3_errmsg(db);
        openCode = code;
        return MeansUnreadable(code) ? Opening::Unreadable : Opening::Unusable;
    }
    opening = LoadEntries(reason);
    if (opening != Opening::Ready) return opening;
    if (!RebuildWithoutDuplicates(reason)) return Opening::Unusable;

    // WAL with synchronous=NORMAL: a commit is one append to the journal, and a crash or power
    // loss can drop the last commits but never damage the file. A file that refuses (read-only)
    // keeps its journal mode, and the commits report why they cannot write.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // The journal is folded into the file every few commits and kept small, instead of
    // growing to SQLite's 4 MB before its first fold: a phone with little room left fills up
    // with a journal otherwise, and then no commit lands at all.
    sqlite3_exec(db, "PRAGMA wal_autocheckpoint=16", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA journal_size_limit=65536", nullptr, nullptr, nullptr);
    if (!PrepareStatements()) {
        reason = sqlite3_errmsg(db);
        return Opening::Unusable;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // A frame's commit never waits: a locked file fails it, and the next frame tries again.
    sqlite3_busy_timeout(db, 0);
    file = dbFile;
    readOnly = false;
    return Opening::Ready;
}

// For a file that cannot be written: read it as it is, and never write to it. Immutable is the
// last resort, for a journal that cannot even be read (no room for its index, say); it misses
// what the journal holds beyond the file.
Store::Opening Store::ConnectReadOnly(const fs::path& dbFile, std::string& reason) {
    for (const char* mode : {"mode=ro", "immutable=1"}) {
        Disconnect();
        const std::string uri = StoreRecovery::Uri(dbFile, mode);
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
            SQLITE_OK) {
            reason = sqlite3_errmsg(db);
            continue;
        }
        sqlite3_busy_timeout(db, timing.busyTimeoutMs);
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

Store::Opening Store::CheckIntegrity(std::string& reason) {
    // A save is tens of KB, which the full check reads in a millisecond or two; it also finds
    // an index that no longer agrees with its table, which the quick one misses. A file grown
    // far past that (someone else's tables) gets the quick one, so the launch stays fast.
    const std::string name = sqlite3_db_filename(db, "main");
    const auto sizeOf = [](const fs::path& path) {
        std::error_code error;
        const std::uintmax_t size = fs::file_size(path, error);
        return error ? 0 : size;
    };
    const std::uintmax_t size = sizeOf(name) + sizeOf(name + "-wal");
    const char* sql = size < fullCheckBytes ? "PRAGMA integrity_check" : "PRAGMA quick_check";
    sqlite3_stmt* check = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &check, nullptr);
    if (code == SQLITE_OK) code = sqlite3_step(check);
    Opening opening = Opening::Ready;
    if (code != SQLITE_ROW) {
        reason = sqlite3_errmsg(db);
        openCode = code;
        opening = MeansUnreadable(code) ? Opening::Unreadable : Opening::Unusable;
    } else {
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        const std::string text = verdict ? verdict : "";
        if (text != "ok") {
            // Its findings come one per line; the log keeps one line per message.
            std::string oneLine = text;
            std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
            reason = "integrity check: " + oneLine;
            opening = Opening::Unreadable;
        }
    }
    sqlite3_finalize(check);
    return opening;
}

Store::Opening Store::LoadEntries(std::string& reason) {
    sqlite3_stmt* select = nullptr;
    // Table order: in a table that lost its primary key, the later row of a key is the newer.
    int code = sqlite3_prepare_v2(db, "SELECT key, int_value, text_value FROM entries", -1, &select,
                                  nullptr);
    if (code != SQLITE_OK && sqlite3_db_readonly(db, "main") == 1 &&
        std::string(sqlite3_errmsg(db)).starts_with("no such table"))
        return Opening::Ready;  // read-only and never written: nothing to load
    Values loaded;
    while (code == SQLITE_OK && (code = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string keyText(key ? key : "", sqlite3_column_bytes(select, 0));
        const int intType = sqlite3_column_type(select, 1);
        if (intType == SQLITE_INTEGER) {
            loaded.insert_or_assign(std::move(keyText), sqlite3_column_int64(select, 1));
        } else if (intType != SQLITE_NULL) {
            // Something else where a number belongs: kept as the text it is, so that reading
            // it as a number gives the default (and says so) instead of a made-up value.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
            loaded.insert_or_assign(std::move(keyText),
                                    std::string(text ? text : "", sqlite3_column_bytes(select, 1)));
        } else if (sqlite3_column_type(select, 2) != SQLITE_NULL) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
            loaded.insert_or_assign(std::move(keyText),
                                    std::string(text ? text : "", sqlite3_column_bytes(select, 2)));
        } else {
            // A later row without a value still replaces an earlier one, as the rebuild keeps it.
            loaded.erase(keyText);
        }
        code = SQLITE_OK;
    }
    sqlite3_finalize(select);
    if (code != SQLITE_DONE) {
        // Also a table of the same name but another shape: not ours to write into.
        reason = sqlite3_errmsg(db);
        openCode = code;
        return MeansUnreadable(code) ? Opening::Unreadable : Opening::Unusable;
    }
    const bool wasUnread = Unread();
    fileRead = true;
    // Deleting everything is the player's own word, whatever the file held.
    if (deleteAllPending) {
        unreadIncrements.clear();
        return Opening::Ready;
    }
    if (wasUnread) {
        MergeUnread(loaded);
        return Opening::Ready;
    }
    // Read before (read-only): what changed in memory since wins over what the file holds.
    for (auto& [key, value] : loaded)
        if (dirtyKeys.find(key) == dirtyKeys.end()) values.insert_or_assign(key, std::move(value));
    return Opening::Ready;
}

// The values set while the file was locked were chosen on a state that was not the player's
// (a best of 0, no shards): a key the file holds keeps the file's value, only the increments
// made meanwhile are added to it, and keys the file lacks keep what this session gave them.
void Store::MergeUnread(Values& loaded) {
    long kept = 0;
    for (auto& [key, value] : loaded) {
        const auto increment = unreadIncrements.find(key);
        if (increment == unreadIncrements.end()) {
            if (dirtyKeys.find(key) != dirtyKeys.end()) kept++;
            values.insert_or_assign(key, std::move(value));
            continue;
        }
        const Increment& i = increment->second;
        const long long* stored = std::get_if<long long>(&value);
        const long long sum = SaturatingAdd(stored ? *stored : i.defaultValue, i.delta);
        values.insert_or_assign(key, std::clamp(sum, i.min, i.max));
        MarkDirty(key);
    }
    if (kept > 0 || !unreadIncrements.empty())
        Log::Write("Store: read " + pendingFile.string() + " at last; it keeps its own values of " +
                   std::to_string(kept) + " keys set while it was locked, and the " +
                   std::to_string(unreadIncrements.size()) +
                   " keys incremented meanwhile were added to what it holds");
    unreadIncrements.clear();
}

// A table without its primary key takes every write as a new row: rebuilt with one row per
// key, the last one, before anything is written to it.
bool Store::RebuildWithoutDuplicates(std::string& reason) {
    sqlite3_stmt* check = nullptr;
    bool keyed = false;
    if (sqlite3_prepare_v2(db, "SELECT pk FROM pragma_table_info('entries') WHERE name = 'key'", -1,
                           &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW)
        keyed = sqlite3_column_int(check, 0) == 1;
    sqlite3_finalize(check);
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
    const int code = sqlite3_exec(db, rebuild.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        reason = sqlite3_errmsg(db);
        openCode = code;
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    Log::Write("Store: the saved-state table of " + std::string(sqlite3_db_filename(db, "main")) +
               " had lost its primary key; rebuilt it with one row per key");
    return true;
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
}

bool Store::Reconnect() {
    nextRetry = Now() + timing.retrySeconds;
    const bool wasReadOnly = readOnly;
    const bool wasUnread = Unread();
    Disconnect();
    std::string reason;
    if (Connect(pendingFile, reason) == Opening::Ready) {
        // Tables attached before the file could be read know only this session's rows: what
        // the file holds is read into them now, as for the entries, before they write.
        if (wasUnread)
            for (StoreTables* tables : attached)
                if (!tables->Load(db))
                    Log::Write("Store: cannot read the extra tables of " + pendingFile.string() +
                               " (" + sqlite3_errmsg(db) + ")");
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

const Store::Value* Store::Find(std::string_view key) const {
    const auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
}

bool Store::HasKey(std::string_view key) const { return Find(key) != nullptr; }

long long Store::GetInt(std::string_view key) const { return GetInt(key, 0); }

long long Store::GetInt(std::string_view key, long long defaultValue) const {
    const Value* value = Find(key);
    if (!value) return defaultValue;
    if (const long long* number = std::get_if<long long>(value)) return *number;
    if (textReadsReported.find(key) == textReadsReported.end()) {
        textReadsReported.emplace(key);
        Log::Write("Store: \"" + std::string(key) +
                   "\" holds text where a whole number belongs; reading it as " +
                   std::to_string(defaultValue));
    }
    return defaultValue;
}

void Store::SetInt(std::string_view key, long long value) { Set(key, Value(value)); }

long long Store::AddInt(std::string_view key, long long delta, long long min, long long max,
                        long long defaultValue) {
    const long long sum = std::clamp(SaturatingAdd(GetInt(key, defaultValue), delta), min, max);
    if (Unread()) {
        // Several increments of one key add up; the last one's bounds and default hold.
        auto [found, made] = unreadIncrements.try_emplace(std::string(key));
        Increment& i = found->second;
        i.delta = SaturatingAdd(i.delta, delta);
        i.min = min;
        i.max = max;
        i.defaultValue = defaultValue;
    }
    SetInt(key, sum);
    return sum;
}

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
    unreadIncrements.clear();
    ClearDirty();
    deleteAllPending = true;
    for (StoreTables* tables : attached) tables->DeleteAll();
}

void Store::MarkDirty(std::string_view key) {
    if (dirtyKeys.find(key) != dirtyKeys.end()) return;
    if (spareKeys.empty()) {
        dirtyKeys.emplace(key);
        return;
    }
    auto node = std::move(spareKeys.back());
    spareKeys.pop_back();
    node.value().assign(key);
    dirtyKeys.insert(std::move(node));
}

void Store::ClearDirty() {
    while (!dirtyKeys.empty()) spareKeys.push_back(dirtyKeys.extract(dirtyKeys.begin()));
}

void Store::Commit() {
    if (!db && pendingFile.empty()) {
        ClearDirty();
        deleteAllPending = false;
        for (StoreTables* tables : attached) tables->Written();
        return;
    }
    const auto changed = [](const StoreTables* tables) { return tables->HasChanges(); };
    if (dirtyKeys.empty() && !deleteAllPending &&
        std::none_of(attached.begin(), attached.end(), changed)) {
        // A file locked at launch is read as soon as it can be, changes or not.
        if (Unread() && Now() >= nextRetry) Reconnect();
        return;
    }
    const bool canWrite = db && !readOnly;
    if ((canWrite || (Now() >= nextRetry && Reconnect())) ? !WriteChanges() : true) {
        // Once per run of failures: a full disk would otherwise fill the log every frame.
        if (!writeFailureReported)
            Log::Write("Store: cannot save to " + file.string() + " (" + lastError +
                       "); keeping the changes in memory and trying again");
        writeFailureReported = true;
        return;
    }
    if (announceWritable)
        Log::Write("Store: " + file.string() +
                   " can be written again; saved the changes kept in memory");
    announceWritable = false;
    ClearDirty();
    deleteAllPending = false;
    writeFailureReported = false;
    commits++;
    for (StoreTables* tables : attached) tables->Written();
}

bool Store::CommitWithin(double seconds) {
    const double deadline = Now() + seconds;
    for (;;) {
        nextRetry = 0;  // no frame to wait for: every try reaches for the file
        Commit();
        if (Unsaved().empty()) return true;
        if (Now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::vector<std::string> Store::Unsaved() const {
    std::vector<std::string> unsaved;
    if (!db && pendingFile.empty()) return unsaved;  // nowhere to save: nothing was promised
    if (deleteAllPending) unsaved.push_back("every key deleted");
    std::vector<std::string> keys(dirtyKeys.begin(), dirtyKeys.end());
    std::sort(keys.begin(), keys.end());
    unsaved.insert(unsaved.end(), keys.begin(), keys.end());
    if (std::any_of(attached.begin(), attached.end(),
                    [](const StoreTables* tables) { return tables->HasChanges(); }))
        unsaved.push_back("the records kept beside the entries (game services, recorded runs)");
    return unsaved;
}

bool Store::WriteChanges() {
    int code = WriteTransaction();
    if (code != SQLITE_FULL) return code == SQLITE_OK;
    // The disk is short. Folding the journal into the file gives its room back; when even
    // that is not enough, a rollback journal needs room only for the pages one commit
    // changes, not for the WAL's index and its frames (the next launch tries WAL again).
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    code = WriteTransaction();
    if (code != SQLITE_FULL) return code == SQLITE_OK;
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    // Without the WAL, only a synced rollback journal keeps a power cut from damaging the file.
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    return WriteTransaction() == SQLITE_OK;
}

int Store::WriteTransaction() {
    bool written = Run(beginStatement) && (!deleteAllPending || Run(deleteAllStatement));
    for (auto key = dirtyKeys.begin(); written && key != dirtyKeys.end(); ++key)
        written = WriteEntry(*key);
    for (auto tables = attached.begin(); written && tables != attached.end(); ++tables)
        if ((*tables)->HasChanges()) written = (*tables)->Write(db);
    if (written) written = Run(commitStatement);
    if (written) return SQLITE_OK;
    lastError = sqlite3_errmsg(db);
    const int code = sqlite3_extended_errcode(db) & 0xff;
    // Some errors end the transaction by themselves; the others leave it open.
    if (!sqlite3_get_autocommit(db)) Run(rollbackStatement);
    return code == SQLITE_OK ? SQLITE_ERROR : code;
}

bool Store::WriteEntry(const std::string& key) {
    const Value* value = Find(key);
    if (!value) {
        sqlite3_bind_text(deleteStatement, 1, key.data(), static_cast<int>(key.size()),
                          SQLITE_STATIC);
        return Run(deleteStatement);
    }
    sqlite3_bind_text(upsertStatement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const long long* number = std::get_if<long long>(value)) {
        sqlite3_bind_int64(upsertStatement, 2, *number);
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

void Store::Visit(const std::function<void(const std::string&, const long long*,
                                           const std::string*)>& visit) const {
    std::vector<const std::string*> keys;
    keys.reserve(values.size());
    for (const auto& entry : values) keys.push_back(&entry.first);
    std::sort(keys.begin(), keys.end(), [](auto* a, auto* b) { return *a < *b; });
    for (const std::string* key : keys) {
        const Value& value = values.find(*key)->second;
        visit(*key, std::get_if<long long>(&value), std::get_if<std::string>(&value));
    }
}

void Store::Attach(StoreTables& tables) {
    if (std::find(attached.begin(), attached.end(), &tables) != attached.end()) return;
    // Tables the file cannot give are left out of the commits, which they would only break.
    if (db && !tables.Load(db)) {
        Log::Write("Store: cannot read the extra tables of " + file.string() + " (" +
                   sqlite3_errmsg(db) + "); they stay in memory this session");
        return;
    }
    attached.push_back(&tables);
}

void Store::Detach(StoreTables& tables) {
    const auto found = std::find(attached.begin(), attached.end(), &tables);
    if (found == attached.end()) return;
    Commit();
    attached.erase(found);
}
