/*
 * Keeps unlocked achievements and best scores in memory and moves them to and from two SQLite
 * tables. Unlock and Post change the maps and note what changed; Write sends only the noted rows,
 * and Load fills the maps without noting anything. Write leaves the notes in place and Written
 * clears them, so a write that failed can be repeated in full. DeleteAll empties memory at once
 * and leaves the tables to the next Write.
 */
#include "platform/sdk/LocalServiceRecords.h"

#include <charconv>
#include <cstdio>

#include "platform/store/SqlStatement.h"

// Zero padding gives the fixed width that ParseDay insists on: year 2024, month 3, day 7 becomes
// "2024-03-07", ten characters with dashes at 4 and 7.
std::string LocalServiceRecords::DayText(const Date& day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
    return text;
}

std::optional<Date> LocalServiceRecords::ParseDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    Date day;
    // Succeeds only when the digits fill the whole field: in "20x4" from_chars stops after two
    // characters, so end falls short and the day is refused.
    const auto number = [&](size_t at, size_t length, int& out) {
        const char* first = text.data() + at;
        auto [end, error] = std::from_chars(first, first + length, out);
        return error == std::errc() && end == first + length;
    };
    if (!number(0, 4, day.year) || !number(5, 2, day.month) || !number(8, 2, day.day))
        return std::nullopt;
    if (day.month < 1 || day.month > 12 || day.day < 1 || day.day > 31) return std::nullopt;
    return day;
}

std::optional<Date> LocalServiceRecords::UnlockedOn(std::string_view achievementId) const {
    const auto found = unlocked.find(achievementId);
    if (found == unlocked.end()) return std::nullopt;
    return found->second;
}

bool LocalServiceRecords::Unlock(const std::string& achievementId, const Date& today) {
    // emplace leaves an existing entry alone, so a repeated unlock keeps its first date, returns
    // false and causes no write.
    if (!unlocked.emplace(achievementId, today).second) return false;
    dirtyAchievements.insert(achievementId);
    return true;
}

std::optional<LocalServiceRecords::Score> LocalServiceRecords::Best(
    std::string_view leaderboardId) const {
    const auto found = scores.find(leaderboardId);
    if (found == scores.end()) return std::nullopt;
    return found->second;
}

bool LocalServiceRecords::Post(const std::string& leaderboardId, int64_t score, const Date& today) {
    const auto found = scores.find(leaderboardId);
    // A tie keeps the older entry and its date. With a best of 500, posting 500 changes nothing,
    // while 700 replaces both value and day. The first score on a board is stored whatever its
    // value.
    if (found != scores.end() && found->second.value >= score) return false;
    scores.insert_or_assign(leaderboardId, Score{score, today});
    if (!postedBoards.contains(leaderboardId)) postedBoards.emplace(leaderboardId);
    scoresChanged = true;
    return true;
}

bool LocalServiceRecords::Load(sqlite3* db) {
    if (!MakeTables(db)) return false;
    SqlStatement achievements(db, "SELECT id, unlocked_on FROM service_achievements");
    SqlStatement boards(db, "SELECT board, score, posted_on FROM service_scores");
    // Checked before stepping, as a statement that could not be prepared is null.
    if (!achievements.s || !boards.s) return false;
    int code;
    // A day the file garbled does not lose the unlock itself.
    while ((code = sqlite3_step(achievements.s)) == SQLITE_ROW)
        unlocked.insert_or_assign(achievements.Column(0),
                                  ParseDay(achievements.Column(1)).value_or(Date{}));
    // The loop ends on any code other than a row; only SQLITE_DONE means that the table was read
    // to its end. Rows read before an error stay in the map.
    if (code != SQLITE_DONE) return false;
    while ((code = sqlite3_step(boards.s)) == SQLITE_ROW)
        scores.insert_or_assign(
            boards.Column(0),
            Score{sqlite3_column_int64(boards.s, 1), ParseDay(boards.Column(2)).value_or(Date{})});
    return code == SQLITE_DONE;
}

// Also before a write: a file that could only be reached after launch has not had them made.
bool LocalServiceRecords::MakeTables(sqlite3* db) {
    return sqlite3_exec(db,
                        "CREATE TABLE IF NOT EXISTS service_achievements("
                        "id TEXT PRIMARY KEY NOT NULL, unlocked_on TEXT NOT NULL);"
                        "CREATE TABLE IF NOT EXISTS service_scores("
                        "board TEXT PRIMARY KEY NOT NULL, score INTEGER NOT NULL, "
                        "posted_on TEXT NOT NULL)",
                        nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool LocalServiceRecords::Write(sqlite3* db) {
    if (!MakeTables(db)) return false;
    // First, so that what was reported after the delete is written again afterwards.
    if (deletePending && sqlite3_exec(db,
                                      "DELETE FROM service_achievements;"
                                      "DELETE FROM service_scores",
                                      nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    // Prepared after MakeTables, because SQLite cannot prepare an insert into a table that does
    // not exist.
    SqlStatement achievement(
        db, "INSERT OR REPLACE INTO service_achievements(id, unlocked_on) VALUES(?1, ?2)");
    SqlStatement score(
        db, "INSERT OR REPLACE INTO service_scores(board, score, posted_on) VALUES(?1, ?2, ?3)");
    if (!achievement.s || !score.s) return false;
    for (const std::string& id : dirtyAchievements) {
        // at() finds the entry because Unlock adds an id to the map before noting it, and
        // DeleteAll clears both together.
        const std::string day = DayText(unlocked.at(id));
        sqlite3_bind_text(achievement.s, 1, id.data(), static_cast<int>(id.size()),
                          SQLITE_TRANSIENT);
        // SQLITE_TRANSIENT makes SQLite copy the text, so the binding does not depend on day,
        // which is gone after this pass of the loop.
        sqlite3_bind_text(achievement.s, 2, day.data(), static_cast<int>(day.size()),
                          SQLITE_TRANSIENT);
        if (!achievement.Step()) return false;
    }
    if (!scoresChanged) return true;
    // Written does not empty postedBoards, so one new score rewrites each board posted since the
    // last DeleteAll. If A was posted and written and B is posted later, the next write sends both
    // rows, A with its current best.
    for (const std::string& board : postedBoards) {
        const Score& best = scores.at(board);
        const std::string day = DayText(best.postedOn);
        sqlite3_bind_text(score.s, 1, board.data(), static_cast<int>(board.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_int64(score.s, 2, best.value);
        sqlite3_bind_text(score.s, 3, day.data(), static_cast<int>(day.size()), SQLITE_TRANSIENT);
        if (!score.Step()) return false;
    }
    return true;
}

// Call only once the written data is safely in the file: after this, Write no longer knows about
// those changes.
void LocalServiceRecords::Written() {
    dirtyAchievements.clear();
    scoresChanged = false;
    deletePending = false;
}

void LocalServiceRecords::DeleteAll() {
    unlocked.clear();
    scores.clear();
    dirtyAchievements.clear();
    postedBoards.clear();
    scoresChanged = false;
    // Stays set until Written, so a failed write tries the delete again. Unlocks and scores that
    // arrive before then are noted as usual and inserted after the delete.
    deletePending = true;
}
