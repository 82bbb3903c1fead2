#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/StoreTables.h"

// What the game owes its online service, kept in the saved-state file until the service has
// confirmed it: finished runs to submit (a verified run is how a high score reaches a board)
// and achievement reports, oldest first, each under a client id made once so that a resend
// after a kill arrives once. Beside them, the device's account and what the provider keeps
// between launches (a spare run token, the best run sent per level), in a table of its own.
//
// None of it is in the saved state's key-value entries: those go into every recorded launch,
// and a launch's replay is uploaded and downloadable by anyone, so the account's secret must
// never be among them. Deleting all saved state keeps these tables: the account and the
// results already owed to it are not the progress being deleted (the cloud backup restores
// from that account).
class OnlineOutbox : public StoreTables {
  public:
    enum class Kind { Run, Achievement };
    struct Item {
        int64_t id = 0;  // grows with every item, so the lowest is the oldest
        Kind kind = Kind::Run;
        std::string clientId;
        // A run: its level's name, seed, data version, replay, token and score. An
        // achievement: its id in `level` and its progress in `progress`.
        std::string level;
        uint32_t seed = 0;
        std::string dataVersion;
        std::string replay;
        std::string token;
        int64_t score = 0;
        double progress = 0;
    };

    // Keeps the item (its id is given here) until Remove.
    const Item& Add(Item item);
    void Remove(int64_t id);
    const std::vector<Item>& Items() const { return items; }

    // The provider's own values between launches ("account.id", "token", ...).
    std::optional<std::string> Value(std::string_view key) const;
    void SetValue(const std::string& key, std::string value);
    void EraseValue(const std::string& key);

    bool Load(sqlite3* db) override;
    bool HasChanges() const override {
        return !added.empty() || !removed.empty() || !changedValues.empty();
    }
    bool Write(sqlite3* db) override;
    void Written() override;
    void DeleteAll() override {}

  private:
    static bool MakeTables(sqlite3* db);

    std::vector<Item> items;
    std::vector<int64_t> added, removed;  // ids to write and to delete at the next commit
    std::map<std::string, std::string, std::less<>> values;
    std::map<std::string, bool, std::less<>> changedValues;  // key: true set, false erased
    int64_t nextId = 1;
};
