#pragma once

#include <filesystem>

class Scene;
class GameObject;
class SoundManager;

// The sound manager under `managers`, its music and one-shot players, and the game's clips
// read from `audioFolder` (one WAV file per clip, made by tools/make_sounds.py).
class SoundScene {
  public:
    static SoundManager& Build(Scene& scene, GameObject& managers,
                               const std::filesystem::path& audioFolder);
};
