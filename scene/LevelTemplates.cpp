#include "scene/LevelTemplates.h"

#include <algorithm>
#include <cmath>

#include "level/LevelContentSpawner.h"
#include "level/LevelEndTrigger.h"
#include "level/LevelRecycler.h"
#include "level/LevelScroller.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "loaders/LevelLoader.h"
#include "steering/PathDrawPoint.h"
#include "steering/PathDrawer.h"
#include "steering/PathInfo.h"

namespace {
constexpr int markerOrder = 5;       // below the content
constexpr float markerWidth = 5.6f;  // the field's width
constexpr int pathDotOrder = 4;      // under everything that moves
constexpr float pathDotSize = 0.12f;
constexpr int pathDotCount = 48;        // at least, however short the path
constexpr float pathDotSpacing = 0.3f;  // at most, so a long shape (a star, a hive) still reads
}  // namespace

namespace {
// One dot of the drawn path, shared by every level's path.
GameObject& PathDot(Scene& scene, GameObject& templates) {
    if (GameObject* dot = templates.FindChild("path dot")) return *dot;
    GameObject& dot = scene.Create("path dot", &templates);
    SpriteRenderer& sprite = dot.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite::Get("sprites/path_dot.svg");
    sprite.size = {pathDotSize, pathDotSize};
    sprite.colour = Colour::White(0.7f);
    sprite.sortingOrder = pathDotOrder;
    dot.AddComponent<PathDrawPoint>();
    return dot;
}
}  // namespace

GameObject& LevelTemplates::BuildPath(Scene& scene, GameObject& templates, const LevelData& level) {
    GameObject& root = scene.Create(level.name + " Path", &templates);
    root.AddComponent<PathInfo>().loop = level.pathLoop;
    for (size_t k = 0; k < level.pathPoints.size(); k++) {
        const Vec2 p = level.pathPoints[k];
        scene.Create("Point " + std::to_string(k), &root).localPosition = {p.x, p.y, 0};
    }
    // The player sees the whole route it rides, as a dotted line.
    PathDrawer& drawer = root.AddComponent<PathDrawer>();
    drawer.pointTemplate = &PathDot(scene, templates);
    drawer.localSpacePath = true;
    float length = 0;
    for (size_t k = 1; k < level.pathPoints.size(); k++) {
        // Not std::hypot: its last bit is the C library's, and the dot count makes objects.
        const Vec2 d = level.pathPoints[k] - level.pathPoints[k - 1];
        length += std::sqrt(d.x * d.x + d.y * d.y);
    }
    drawer.pointCount =
        std::max(pathDotCount, static_cast<int>(std::ceil(length / pathDotSpacing)));
    return root;
}

GameObject& LevelTemplates::BuildLevelObject(Scene& scene, GameObject& templates,
                                             const LevelData& level) {
    GameObject& root = scene.Create(level.name + " Level", &templates);
    root.AddComponent<LevelScroller>().scrollSpd = level.scrollSpd;
    root.AddComponent<LevelRecycler>();

    GameObject& spawns = scene.Create("Spawns", &root);
    for (const LevelData::Spawn& s : level.spawns) {
        GameObject& point = scene.Create(s.name, &spawns);
        point.localPosition = {s.position.x, s.position.y, 0};
        LevelContentSpawner& spawner = point.AddComponent<LevelContentSpawner>();
        spawner.kind = s.kind;
        for (const auto& [setting, chance] : s.chances) spawner.*setting = chance;
    }

    GameObject& end = scene.Create("End", &root);
    end.localPosition = {level.endPosition.x, level.endPosition.y, 0};
    GameObject& trigger = scene.Create("End Trigger", &end);
    trigger.AddComponent<BoxCollider>().size = {endTriggerWidth, endTriggerHeight};
    trigger.AddComponent<LevelEndTrigger>();
    GameObject& marker = scene.Create("Level End", &end);
    SpriteRenderer& sprite = marker.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite::Get(level.endArt);
    sprite.size = {markerWidth, markerWidth * 40 / 600};  // the art's aspect
    sprite.sortingOrder = markerOrder;
    return root;
}
