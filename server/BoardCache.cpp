#include "server/BoardCache.h"

std::optional<std::string> BoardCache::Get(const std::string& key) {
    if (seconds <= 0) return std::nullopt;
    std::lock_guard lock(mutex);
    auto it = entries.find(key);
    if (it == entries.end() ||
        Clock::now() - it->second.made > std::chrono::duration<double>(seconds))
        return std::nullopt;
    return it->second.body;
}

void BoardCache::Put(const std::string& key, std::string body) {
    if (seconds <= 0) return;
    std::lock_guard lock(mutex);
    // Many boards asked once each (a scan of levels) would grow it without end.
    if (entries.size() >= maxEntries) entries.clear();
    entries[key] = {Clock::now(), std::move(body)};
}
