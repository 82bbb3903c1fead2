#pragma once

class Scene;
class GameObject;
struct LevelData;

// Builds a level's two templates from its checked data: the path the player rides and the
// level object that scrolls past it.
class LevelTemplates {
  public:
    // The end trigger's size: wider than the field, so the player meets it wherever it rides.
    static constexpr float endTriggerWidth = 8;
    static constexpr float endTriggerHeight = 0.5f;

    // A PathInfo with one child per point, placed at the player anchor by the spawner.
    static GameObject& BuildPath(Scene& scene, GameObject& templates, const LevelData& level);
    // LevelScroller and LevelRecycler on the root; "Spawns" holds the spawn points;
    // "End" holds the end trigger and the "Level End" marker, two levels below the root
    // because the trigger removes its grandparent.
    static GameObject& BuildLevelObject(Scene& scene, GameObject& templates,
                                        const LevelData& level);
};
