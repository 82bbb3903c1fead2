/*
 * Keeps clips in one process-wide map and hands out plain pointers to them. Both loaders go
 * through Cached and share its entries, so for a given path and name the first call decides
 * whether the file is decoded now or at first use.
 */
#include "platform/audio/ClipCache.h"

#include <filesystem>
#include <map>
#include <memory>
#include <utility>

#include "platform/audio/AudioClip.h"
#include "platform/device/Log.h"
#include "platform/web/WebPage.h"

namespace {
using Files = std::map<std::pair<std::string, std::string>, std::unique_ptr<AudioClip>>;

// A failed file is kept as null, so it is reported and tried only once.
Files& TheFiles() {
    static Files files;
    return files;
}

// `read` runs only on a miss. The name is part of the key because the clip carries it: one file
// under two names becomes two clips.
template <class Read>
const AudioClip* Cached(const std::string& path, const std::string& name, Read read) {
    Files& files = TheFiles();
    auto key = std::make_pair(path, name);
    if (auto found = files.find(key); found != files.end()) return found->second.get();
    std::string error;
    std::unique_ptr<AudioClip> clip = read(error);
    if (!clip) Log::Write("Sound '" + name + "' not loaded from " + path + ": " + error);
    return files.emplace(std::move(key), std::move(clip)).first->second.get();
}
}  // namespace

const AudioClip* ClipCache::Load(const std::string& path, const std::string& name) {
    return Cached(path, name,
                  [&](std::string& error) { return AudioClip::LoadWav(path, name, error); });
}

const AudioClip* ClipCache::LoadOnFirstUse(const std::string& path, const std::string& name) {
    return Cached(path, name, [&](std::string& error) -> std::unique_ptr<AudioClip> {
        std::error_code ec;
        // With the error code a failed lookup counts as no file instead of throwing.
        if (!std::filesystem::is_regular_file(path, ec) && !WebPage::ArrivesLater(path)) {
            error = "no such file";
            return nullptr;
        }
        return AudioClip::OnFirstUse(path, name);
    });
}
