/*
 * Keeps the queue of owed items and a set of named values in memory, and mirrors them to two
 * SQLite tables. Changes touch memory first and are noted in added, removed and changedValues.
 * Write turns those notes into statements but leaves them in place, and Written clears them, so a
 * failed write can be repeated from the same notes. Load fills memory without noting anything,
 * since what it reads is already stored.
 */
#include "platform/online/OnlineOutbox.h"

#include <algorithm>

#include "platform/store/SqlStatement.h"

namespace {
void BindText(sqlite3_stmt* s, int at, const std::string& text) {
    // The size is passed, so no terminator is needed, and SQLITE_TRANSIENT makes SQLite take its
    // own copy of the bytes.
    sqlite3_bind_text(s, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}
}  // namespace

// Overwrites whatever id the caller set. The returned reference points into the vector, so it
// holds only until the next Add or Remove.
const OnlineOutbox::Item& OnlineOutbox::Add(Item item) {
    item.id = nextId++;
    added.push_back(item.id);
    items.push_back(std::move(item));
    return items.back();
}

void OnlineOutbox::Remove(int64_t id) {
    auto it = std::find_if(items.begin(), items.end(), [id](const Item& i) { return i.id == id; });
    if (it == items.end()) return;
    items.erase(it);
    // The id must leave added together with its item, because Write looks up every added id among
    // the items and expects to find it.
    auto fresh = std::find(added.begin(), added.end(), id);
    if (fresh != added.end())
        added.erase(fresh);  // never written: nothing to delete either
    else
        removed.push_back(id);
}

std::optional<std::string> OnlineOutbox::Value(std::string_view key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

void OnlineOutbox::SetValue(const std::string& key, std::string value) {
    values.insert_or_assign(key, std::move(value));
    // One note per key, so the last change before a commit wins, whether it set or erased.
    changedValues.insert_or_assign(key, true);
}

void OnlineOutbox::EraseValue(const std::string& key) {
    // Erasing a key that is not held notes nothing. One set and erased before a commit leaves a
    // delete that may match no row, which is harmless.
    if (values.erase(key)) changedValues.insert_or_assign(key, false);
}

bool OnlineOutbox::MakeTables(sqlite3* db) {
    return sqlite3_exec(db,
                        "CREATE TABLE IF NOT EXISTS online_outbox("
                        "id INTEGER PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                        "client_id TEXT NOT NULL, level TEXT NOT NULL, seed INTEGER NOT NULL, "
                        "data_version TEXT NOT NULL, replay BLOB NOT NULL, token TEXT NOT NULL, "
                        "score INTEGER NOT NULL, progress REAL NOT NULL);"
                        "CREATE TABLE IF NOT EXISTS online_values("
                        "key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)",
                        nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool OnlineOutbox::Load(sqlite3* db) {
    // The tables must exist before the statements below are prepared, or preparing them fails on a
    // new file.
    if (!MakeTables(db)) return false;
    SqlStatement rows(db,
                      "SELECT id, kind, client_id, level, seed, data_version, replay, token, "
                      "score, progress FROM online_outbox ORDER BY id");
    SqlStatement keys(db, "SELECT key, value FROM online_values");
    if (!rows.Ready() || !keys.Ready()) return false;
    int code;
    while ((code = sqlite3_step(rows.s)) == SQLITE_ROW) {
        Item item;
        item.id = sqlite3_column_int64(rows.s, 0);
        // Mirrors the number Write stores: 1 is an achievement, and any other value reads as a
        // run.
        item.kind = sqlite3_column_int(rows.s, 1) == 1 ? Kind::Achievement : Kind::Run;
        item.clientId = rows.Column(2);
        item.level = rows.Column(3);
        item.seed = static_cast<uint32_t>(sqlite3_column_int64(rows.s, 4));
        item.dataVersion = rows.Column(5);
        item.replay = rows.Column(6);
        item.token = rows.Column(7);
        item.score = sqlite3_column_int64(rows.s, 8);
        item.progress = sqlite3_column_double(rows.s, 9);
        // New ids continue after the highest stored one: rows 3 and 7 make the next id 8, and an
        // empty table leaves it at 1.
        nextId = std::max(nextId, item.id + 1);
        items.push_back(std::move(item));
    }
    // The loop also ends on an error; only SQLITE_DONE means that every row was read.
    if (code != SQLITE_DONE) return false;
    while ((code = sqlite3_step(keys.s)) == SQLITE_ROW)
        values.insert_or_assign(keys.Column(0), keys.Column(1));
    return code == SQLITE_DONE;
}

// Stops at the first statement that fails. The inserts replace by key, so repeating a write does
// not duplicate rows.
bool OnlineOutbox::Write(sqlite3* db) {
    if (!MakeTables(db)) return false;
    SqlStatement insert(db,
                        "INSERT OR REPLACE INTO online_outbox(id, kind, client_id, level, seed, "
                        "data_version, replay, token, score, progress) "
                        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    SqlStatement erase(db, "DELETE FROM online_outbox WHERE id = ?1");
    SqlStatement setValue(db, "INSERT OR REPLACE INTO online_values(key, value) VALUES(?1, ?2)");
    SqlStatement eraseValue(db, "DELETE FROM online_values WHERE key = ?1");
    if (!insert.Ready() || !erase.Ready() || !setValue.Ready() || !eraseValue.Ready()) return false;
    for (const int64_t id : added) {
        const Item& item =
            *std::find_if(items.begin(), items.end(), [id](const Item& i) { return i.id == id; });
        sqlite3_bind_int64(insert.s, 1, item.id);
        sqlite3_bind_int(insert.s, 2, item.kind == Kind::Achievement ? 1 : 0);
        BindText(insert.s, 3, item.clientId);
        BindText(insert.s, 4, item.level);
        sqlite3_bind_int64(insert.s, 5, item.seed);
        BindText(insert.s, 6, item.dataVersion);
        sqlite3_bind_blob(insert.s, 7, item.replay.data(), static_cast<int>(item.replay.size()),
                          SQLITE_TRANSIENT);
        BindText(insert.s, 8, item.token);
        sqlite3_bind_int64(insert.s, 9, item.score);
        sqlite3_bind_double(insert.s, 10, item.progress);
        if (!insert.Run()) return false;
    }
    for (const int64_t id : removed) {
        sqlite3_bind_int64(erase.s, 1, id);
        if (!erase.Run()) return false;
    }
    for (const auto& [key, set] : changedValues) {
        if (set) {
            BindText(setValue.s, 1, key);
            // A true note means the key is still in values, since EraseValue turns the note false,
            // so at() finds it.
            BindText(setValue.s, 2, values.at(key));
            if (!setValue.Run()) return false;
        } else {
            BindText(eraseValue.s, 1, key);
            if (!eraseValue.Run()) return false;
        }
    }
    return true;
}

// Belongs after a successful commit: cleared sooner, the notes of a failed one would be lost.
void OnlineOutbox::Written() {
    added.clear();
    removed.clear();
    changedValues.clear();
}
