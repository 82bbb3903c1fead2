#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

// The answers to anonymous top-of-board reads, kept for a moment: the top of a popular board
// is asked for far more often than it changes, and an answer a second old is as good.
// Each API process keeps its own; nothing depends on it being there.
//
// A busy board must not send every reader to the database at once when its answer grows old:
// in the second half of an answer's life one reader at a time is asked to make the next one
// while the others go on with the kept one, which is never older than `seconds`.
class BoardCache {
  public:
    using Clock = std::chrono::steady_clock;
    using Body = std::shared_ptr<const std::string>;

    explicit BoardCache(double seconds) : seconds(seconds) {}
    // The kept answer; null: the caller reads the board and Puts the answer.
    Body Get(const std::string& key, Clock::time_point now = Clock::now());
    void Put(const std::string& key, std::string body, Clock::time_point now = Clock::now());

  private:
    static constexpr size_t maxEntries = 10000;
    struct Entry {
        Clock::time_point made;
        Body body;
        bool refreshing = false;
    };
    double seconds;
    std::mutex mutex;
    std::map<std::string, Entry> entries;
};
