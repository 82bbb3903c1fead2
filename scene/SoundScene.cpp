#include "scene/SoundScene.h"

#include <utility>

#include "audio/SoundManager.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/ClipCache.h"
#include "platform/scene/Scene.h"

namespace {
// Clip names as the manager asks for them, and their files.
constexpr std::pair<const char*, const char*> effects[] = {
    {"Button", "button.wav"},
    {"Move", "move.wav"},
    {"Direction Switch", "direction_switch.wav"},
    {"Direction Switch Hold", "direction_switch_hold.wav"},
    {"Shooting Star", "shooting_star.wav"},
    {"Hit", "hit.wav"},
    {"Last Life Warning", "last_life_warning.wav"},
    {"Death", "death.wav"},
    {"Shard", "shard.wav"},
    {"Star", "star.wav"},
    {"Purchase", "purchase.wav"},
    {"Start Level", "start_level.wav"},
};
constexpr std::pair<const char*, const char*> music[] = {
    {"Menu", "music_menu.wav"},
    {"Game", "music_game.wav"},
};

AudioPlayer& Player(Scene& scene, GameObject& parent, const char* name, float volume, bool loop,
                    int priority) {
    AudioPlayer& player = scene.Create(name, &parent).AddComponent<AudioPlayer>();
    player.playOnAwake = false;
    player.volume = volume;
    player.loop = loop;
    player.priority = priority;
    return player;
}
}  // namespace

SoundManager& SoundScene::Build(Scene& scene, GameObject& managers,
                                const std::filesystem::path& audioFolder) {
    GameObject& object = scene.Create("SoundManager", &managers);
    Player(scene, object, "BGM", SoundManager::defaultBgmVolume, true,
           SoundManager::defaultBgmPriority);
    // Overlapping one-shots (pickups, the shooting star, the last breath) share this player.
    Player(scene, object, "SFX", 0.6f, false, SoundManager::defaultSfxPriority);

    SoundManager& manager = object.AddComponent<SoundManager>();
    // A missing file is logged once by the cache and leaves a gap: that sound plays nothing.
    for (auto [name, file] : effects)
        if (const AudioClip* clip = ClipCache::Load((audioFolder / file).string(), name))
            manager.sfxList.push_back(clip);
    // Music is decoded when it first plays: a launch, and a run without a sound card, need
    // none of its minute of samples.
    for (auto [name, file] : music)
        if (const AudioClip* clip = ClipCache::LoadOnFirstUse((audioFolder / file).string(), name))
            manager.bgmList.push_back(clip);
    return manager;
}
