#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/device/Date.h"
#include "platform/store/StoreTables.h"

// What the local game services remember between launches: the unlocked achievements with
// their unlock day, and each leaderboard's best score with the day it was posted. It lives in
// two tables of the saved-state file, service_achievements and service_scores, apart from the
// game's own entries, and reaches the file with the store's commit at the end of the frame.
// Deleting all saved state deletes these records too: they are the player's as much.
class LocalServiceRecords : public StoreTables {
  public:
    struct Score {
        int64_t value = 0;
        Date postedOn;
    };

    std::optional<Date> UnlockedOn(std::string_view achievementId) const;
    // True when this unlocked it; an achievement unlocks once, on its first day.
    bool Unlock(const std::string& achievementId, const Date& today);

    std::optional<Score> Best(std::string_view leaderboardId) const;
    // Keeps the score when it beats the board's best; true when it did.
    bool Post(const std::string& leaderboardId, int64_t score, const Date& today);

    bool Load(sqlite3* db) override;
    bool HasChanges() const override {
        return deletePending || !dirtyAchievements.empty() || scoresChanged;
    }
    bool Write(sqlite3* db) override;
    void Written() override;
    void DeleteAll() override;

    // "2026-12-24": the form the tables keep days in.
    static std::string DayText(const Date& day);
    static std::optional<Date> ParseDay(std::string_view text);

  private:
    static bool MakeTables(sqlite3* db);

    std::map<std::string, Date, std::less<>> unlocked;
    std::map<std::string, Score, std::less<>> scores;
    std::set<std::string, std::less<>> dirtyAchievements;
    // The boards posted to since launch (kept after a write: a best beaten again at the next
    // run's end must not cost an allocation), and whether one has changed since the last write.
    std::set<std::string, std::less<>> postedBoards;
    bool scoresChanged = false;
    bool deletePending = false;  // the file's rows go at the next write
};
