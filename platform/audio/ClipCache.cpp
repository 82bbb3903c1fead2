#include "platform/audio/ClipCache.h"

#include <map>
#include <memory>
#include <utility>

#include "platform/audio/AudioClip.h"
#include "platform/device/Log.h"

const AudioClip* ClipCache::Load(const std::string& path, const std::string& name) {
    // A failed file is kept as null, so it is reported and tried only once.
    static std::map<std::pair<std::string, std::string>, std::unique_ptr<AudioClip>> files;
    auto key = std::make_pair(path, name);
    if (auto found = files.find(key); found != files.end()) return found->second.get();
    std::string error;
    std::unique_ptr<AudioClip> clip = AudioClip::LoadWav(path, name, error);
    if (!clip) Log::Write("Sound '" + name + "' not loaded from " + path + ": " + error);
    return files.emplace(std::move(key), std::move(clip)).first->second.get();
}
