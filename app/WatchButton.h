#pragma once

#include <functional>
#include <string>

#include "platform/replay/RunArchive.h"
#include "platform/scene/Component.h"

class GameObject;
class LevelSelectUI;
class Scene;
struct GameScene;

// The level card's offer to watch the player's own best run of the shown level, offline: the
// button is there only where the saved state keeps such a run. Pressing it hands that run's
// replay to `watch`, which plays it as a spectator run; the card itself changes nothing.
class WatchButton : public Behaviour<WatchButton> {
  public:
    using Watch = std::function<void(const std::string& replay)>;

    const RunArchive* archive = nullptr;
    const LevelSelectUI* levels = nullptr;
    GameObject* button = nullptr;
    Watch watch;

    void Update() override;
    void Press();

    // Beside the level card, on the level select screen that `refs` holds.
    static WatchButton& Build(Scene& scene, const GameScene& refs, const RunArchive& archive,
                              Watch watch);

  private:
    const RunArchive::Run* ShownBest() const;
};
