#pragma once

class Scene;
class GameObject;
class SoundManager;
struct GameScene;

// The motion and feedback laid over the built scene: the background star field, sparks on
// pickups and lost lives and the device's vibration at both, spinning asteroids of varied
// sizes, the menu background following the browsed level, the drifting run backdrop; and on
// the screens, the press of every button with its sound and the entrance of every screen that
// opens. Runs once the screens, the templates and the sound manager are built; buttons made
// later get none of it.
class SceneFeel {
  public:
    static void Build(Scene& scene, const GameScene& game, GameObject& ui, GameObject& runBackdrop);

    static constexpr float screenIntroSeconds = 0.2f;
    static constexpr float screenIntroSlide = 48;  // reference pixels
};
