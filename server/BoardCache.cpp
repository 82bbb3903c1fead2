#include "server/BoardCache.h"

BoardCache::Body BoardCache::Get(const std::string& key, Clock::time_point now) {
    if (seconds <= 0) return nullptr;
    std::lock_guard lock(mutex);
    auto it = entries.find(key);
    if (it == entries.end()) return nullptr;
    const double age = std::chrono::duration<double>(now - it->second.made).count();
    if (age > seconds) return nullptr;
    // A reader told to refresh that failed (the database away) leaves `refreshing` set: once
    // the answer is too old every reader reads the board again, as without a cache.
    if (age > seconds / 2 && !it->second.refreshing) {
        it->second.refreshing = true;
        return nullptr;
    }
    return it->second.body;
}

void BoardCache::Put(const std::string& key, std::string body, Clock::time_point now) {
    if (seconds <= 0) return;
    auto kept = std::make_shared<const std::string>(std::move(body));
    std::lock_guard lock(mutex);
    // Many boards asked once each (a scan of levels) would grow it without end.
    if (entries.size() >= maxEntries && !entries.count(key)) entries.clear();
    entries[key] = {now, std::move(kept), false};
}
