#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/StoreTables.h"

// The recorded runs kept in the saved state: the last keptLast runs and the best run of each
// level (the highest score; the earlier of two equal ones), each with its replay. They live in
// the table "runs" of the saved-state file, apart from the game's own entries, and reach the
// file with the store's commit at the end of the frame.
class RunArchive : public StoreTables {
  public:
    static constexpr size_t keptLast = 20;

    struct Run {
        int64_t id = 0;  // grows with every run kept, so a higher id is a later run
        std::string level;
        long long score = 0;
        std::string replay;  // the encoded Replay
        bool written = false;
    };

    // Keeps the run, then lets go of every run that is neither among the last keptLast nor
    // the best of its level.
    void Add(std::string level, long long score, std::string replay);
    // Oldest first.
    const std::vector<Run>& Runs() const { return runs; }
    // The level's best run (the one the level card offers to watch), or null.
    const Run* BestOf(std::string_view level) const;

    bool Load(sqlite3* db) override;
    bool HasChanges() const override;
    bool Write(sqlite3* db) override;
    void Written() override;
    void DeleteAll() override;

  private:
    static bool MakeTable(sqlite3* db);
    void Prune();

    std::vector<Run> runs;
    std::vector<int64_t> dropped;  // ids to delete from the file at the next write
    bool deletePending = false;    // every row goes from the file at the next write
    int64_t nextId = 1;
};
