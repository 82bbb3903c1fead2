#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

// The answers to anonymous top-of-board reads, kept for a moment: the top of a popular board
// is asked for far more often than it changes, and an answer a second old is as good.
// Each API process keeps its own; nothing depends on it being there.
class BoardCache {
  public:
    explicit BoardCache(double seconds) : seconds(seconds) {}
    std::optional<std::string> Get(const std::string& key);
    void Put(const std::string& key, std::string body);

  private:
    static constexpr size_t maxEntries = 10000;
    using Clock = std::chrono::steady_clock;
    struct Entry {
        Clock::time_point made;
        std::string body;
    };
    double seconds;
    std::mutex mutex;
    std::map<std::string, Entry> entries;
};
