/*
 * Holds recorded runs in memory and mirrors them to a database table. Load fills the list from the
 * rows; Add and DeleteAll then change memory alone and note what the table lacks in the written
 * flags, the dropped ids and deletePending. Write carries those notes out and Written clears them,
 * so Written belongs after a Write whose changes are committed.
 */
#include "platform/replay/RunArchive.h"

#include <algorithm>

#include "platform/store/SqlStatement.h"

void RunArchive::Add(std::string level, long long score, std::string replay) {
    runs.push_back({nextId++, std::move(level), score, std::move(replay), false});
    Prune();
}

void RunArchive::Prune() {
    // With 25 runs this is 5, so indexes 5 to 24 stay whatever their score; with 20 or fewer it is
    // 0 and nothing goes.
    const size_t firstOfLast = runs.size() > keptLast ? runs.size() - keptLast : 0;
    std::vector<bool> keep(runs.size());
    for (size_t i = 0; i < runs.size(); i++) {
        keep[i] = i >= firstOfLast;
        // Equal scores go to the lower id: of runs 3 and 7 with 500 points each on one level, 7
        // has a better one and 3 has not.
        const auto better = [&](const Run& other) {
            return other.level == runs[i].level &&
                   (other.score > runs[i].score ||
                    (other.score == runs[i].score && other.id < runs[i].id));
        };
        if (std::none_of(runs.begin(), runs.end(), better)) keep[i] = true;
    }
    std::vector<Run> kept;
    // A run not yet written has no row to delete, so only written ones leave their id behind.
    for (size_t i = 0; i < runs.size(); i++) {
        if (keep[i])
            kept.push_back(std::move(runs[i]));
        else if (runs[i].written)
            dropped.push_back(runs[i].id);
    }
    // The storage is replaced here, so a pointer from BestOf does not survive an Add.
    runs = std::move(kept);
}

const RunArchive::Run* RunArchive::BestOf(std::string_view level) const {
    const Run* best = nullptr;
    for (const Run& run : runs)  // oldest first: an equal later score does not take over
        if (run.level == level && (!best || run.score > best->score)) best = &run;
    return best;
}

bool RunArchive::MakeTable(sqlite3* db) {
    return sqlite3_exec(db,
                        "CREATE TABLE IF NOT EXISTS runs(id INTEGER PRIMARY KEY NOT NULL, "
                        "level TEXT NOT NULL, score INTEGER NOT NULL, replay BLOB NOT NULL)",
                        nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool RunArchive::Load(sqlite3* db) {
    if (!MakeTable(db)) return false;
    SqlStatement select(db, "SELECT id, level, score, replay FROM runs ORDER BY id");
    if (!select.s) return false;
    int code;
    while ((code = sqlite3_step(select.s)) == SQLITE_ROW) {
        runs.push_back({sqlite3_column_int64(select.s, 0), select.Column(1),
                        sqlite3_column_int64(select.s, 2), select.Column(3), true});
        // Ids continue above the highest one loaded, so a new run cannot replace an older row.
        nextId = std::max(nextId, runs.back().id + 1);
    }
    return code == SQLITE_DONE;
}

bool RunArchive::HasChanges() const {
    return deletePending || !dropped.empty() ||
           std::any_of(runs.begin(), runs.end(), [](const Run& r) { return !r.written; });
}

// Changes no member, so after a failure the same work is still noted for another attempt.
bool RunArchive::Write(sqlite3* db) {
    if (!MakeTable(db)) return false;
    SqlStatement remove(db, "DELETE FROM runs WHERE id = ?1");
    SqlStatement insert(db,
                        "INSERT OR REPLACE INTO runs(id, level, score, replay) "
                        "VALUES(?1, ?2, ?3, ?4)");
    if (!remove.s || !insert.s) return false;
    // First, so that a run kept after the delete is written again afterwards.
    if (deletePending &&
        sqlite3_exec(db, "DELETE FROM runs", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    for (int64_t id : dropped) {
        sqlite3_bind_int64(remove.s, 1, id);
        if (!remove.Step()) return false;
    }
    for (const Run& run : runs) {
        if (run.written) continue;
        sqlite3_bind_int64(insert.s, 1, run.id);
        sqlite3_bind_text(insert.s, 2, run.level.data(), static_cast<int>(run.level.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert.s, 3, run.score);
        sqlite3_bind_blob(insert.s, 4, run.replay.data(), static_cast<int>(run.replay.size()),
                          SQLITE_TRANSIENT);
        if (!insert.Step()) return false;
    }
    return true;
}

void RunArchive::Written() {
    deletePending = false;
    dropped.clear();
    for (Run& run : runs) run.written = true;
}

// The pending delete covers every row, so the single ids can go. nextId is left alone, so later
// runs still get higher ids.
void RunArchive::DeleteAll() {
    runs.clear();
    dropped.clear();
    deletePending = true;
}
