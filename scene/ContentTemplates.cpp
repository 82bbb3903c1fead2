#include "scene/ContentTemplates.h"

#include <cmath>
#include <numbers>
#include <string>

#include "level/LevelContentRecycler.h"
#include "platform/math/Maths.h"
#include "platform/physics/CircleCollider.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "player/Bomb.h"
#include "player/BombExplosion.h"
#include "player/Collectible.h"
#include "player/CollideDamager.h"
#include "steering/PathInfo.h"
#include "steering/PathNav.h"

namespace {
// Content draws above the level-end marker and below the player.
constexpr int contentOrder = 10;
constexpr int pickupOrder = 12;

SpriteRenderer& AddSprite(GameObject& object, const char* art, Vec2 size, int order) {
    SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite::Get(std::string("sprites/") + art);
    sprite.size = size;
    sprite.sortingOrder = order;
    return sprite;
}

CircleCollider& AddCircle(GameObject& object, float radius) {
    CircleCollider& collider = object.AddComponent<CircleCollider>();
    collider.radius = radius;
    return collider;
}

GameObject& ContentRoot(Scene& scene, GameObject& templates, const std::string& name,
                        bool obstacle) {
    GameObject& root = scene.Create(name, &templates);
    root.AddComponent<LevelContentRecycler>().isObstacle = obstacle;
    return root;
}

// A path object with one child per point, for content that moves inside its own template.
PathInfo& AddPath(Scene& scene, GameObject& parent, const std::vector<Vec2>& points, bool loop) {
    GameObject& pathObject = scene.Create("Path", &parent);
    PathInfo& path = pathObject.AddComponent<PathInfo>();
    path.loop = loop;
    path.disableRecycle = true;
    for (size_t k = 0; k < points.size(); k++)
        scene.Create("Point " + std::to_string(k), &pathObject).localPosition = {points[k].x,
                                                                                 points[k].y, 0};
    return path;
}

// A navigator that belongs to its content: it starts on its own and leaves the pool work to
// the content's recycler.
PathNav& AddContentNav(GameObject& body, PathInfo& path, float moveSpd) {
    PathNav& nav = body.AddComponent<PathNav>();
    nav.path = &path;
    nav.localSpacePath = true;
    nav.autoActivate = true;
    nav.disableRecycle = true;
    nav.moveSpd = moveSpd;
    return nav;
}

std::vector<Vec2> Circle(float radius, int segments) {
    std::vector<Vec2> points;
    for (int k = 0; k <= segments; k++) {  // the last point closes the loop on the first
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(k % segments) /
                        static_cast<float>(segments);
        points.push_back({radius * Maths::Cos(a), radius * Maths::Sin(a)});
    }
    return points;
}
}  // namespace

std::vector<GameObject*> ContentTemplates::Build(Scene& scene, GameObject& templates) {
    std::vector<GameObject*> contents;
    contents.push_back(&StillAsteroid(scene, templates, "asteroid a", "asteroid_a.svg", 0.7f));
    contents.push_back(&StillAsteroid(scene, templates, "asteroid b", "asteroid_b.svg", 1.0f));
    contents.push_back(&StillAsteroid(scene, templates, "asteroid c", "asteroid_c.svg", 1.35f));
    contents.push_back(&MovingAsteroid(scene, templates, "moving asteroid h",
                                       {{-1.3f, 0}, {1.3f, 0}}, false, 0.45f));
    contents.push_back(&MovingAsteroid(scene, templates, "moving asteroid v",
                                       {{0, -1.0f}, {0, 1.0f}}, false, 0.55f));
    contents.push_back(&MovingAsteroid(scene, templates, "moving asteroid dr",
                                       {{-0.9f, 0.9f}, {0.9f, -0.9f}}, false, 0.5f));
    contents.push_back(&MovingAsteroid(scene, templates, "moving asteroid dl",
                                       {{0.9f, 0.9f}, {-0.9f, -0.9f}}, false, 0.5f));
    contents.push_back(
        &MovingAsteroid(scene, templates, "moving asteroid c", Circle(0.9f, 12), true, 0.3f));
    contents.push_back(&Mine(scene, templates));
    contents.push_back(&ShootingStar(scene, templates));
    for (int n = 1; n <= 5; n++) contents.push_back(&Star(scene, templates, n));
    contents.push_back(&Shard(scene, templates));
    return contents;
}

GameObject& ContentTemplates::StillAsteroid(Scene& scene, GameObject& templates, const char* name,
                                            const char* art, float size) {
    GameObject& root = ContentRoot(scene, templates, name, true);
    AddSprite(root, art, {size, size}, contentOrder);
    AddCircle(root, size * 0.4f);
    AttachStillAsteroid(root);
    return root;
}

GameObject& ContentTemplates::MovingAsteroid(Scene& scene, GameObject& templates, const char* name,
                                             const std::vector<Vec2>& points, bool loop,
                                             float moveSpd) {
    // The recycler stays at the spawn point while the body rides the path beside it: a
    // navigator on the root would carry its own path along.
    GameObject& root = ContentRoot(scene, templates, name, true);
    PathInfo& path = AddPath(scene, root, points, loop);
    GameObject& body = scene.Create("Asteroid", &root);
    AddSprite(body, "moving_asteroid.svg", {0.8f, 0.8f}, contentOrder);
    AddCircle(body, 0.32f);
    PathNav& nav = AddContentNav(body, path, moveSpd);
    nav.pathEndAction = PathEndAction::Reverse;
    nav.randomStartPoint = true;  // neighbours do not swing in step
    nav.randomReverse = true;
    AttachMovingAsteroid(body);
    return root;
}

GameObject& ContentTemplates::Mine(Scene& scene, GameObject& templates) {
    GameObject& root = ContentRoot(scene, templates, "mine", true);
    AddSprite(root, "mine.svg", {0.7f, 0.7f}, contentOrder);
    AddCircle(root, 0.35f);
    GameObject& explosion = scene.Create("Explosion", &root);
    AddCircle(explosion, 1.1f).SetEnabled(false);
    AddSprite(explosion, "explosion.svg", {2.2f, 2.2f}, contentOrder + 1).SetEnabled(false);
    AttachMine(root, explosion);
    return root;
}

GameObject& ContentTemplates::ShootingStar(Scene& scene, GameObject& templates) {
    GameObject& root = ContentRoot(scene, templates, "shooting star", false);
    root.GetComponent<LevelContentRecycler>()->isShootingStar = true;
    // Straight down, far past the bottom edge: the star then waits out of sight until its
    // spawn point reaches the clean line and takes it back to the pool.
    PathInfo& path = AddPath(scene, root, {{0, 0}, {0, -16}}, false);
    GameObject& body = scene.Create("Star", &root);
    AddSprite(body, "shooting_star.svg", {0.35f, 1.4f}, contentOrder + 2);
    AddCircle(body, 0.18f).offset = {0, -0.52f};  // the head is at the bottom of the art
    AddContentNav(body, path, 0.45f).pathEndAction = PathEndAction::Stop;
    AttachShootingStar(body);
    return root;
}

GameObject& ContentTemplates::Star(Scene& scene, GameObject& templates, int number) {
    GameObject& root = ContentRoot(scene, templates, "star " + std::to_string(number), false);
    AddSprite(root, "star.svg", {0.6f, 0.6f}, pickupOrder);
    AddCircle(root, 0.3f);
    AttachStar(root, number);
    return root;
}

GameObject& ContentTemplates::Shard(Scene& scene, GameObject& templates) {
    GameObject& root = ContentRoot(scene, templates, "shard", false);
    AddSprite(root, "shard.svg", {0.45f, 0.45f}, pickupOrder);
    AddCircle(root, 0.25f);
    AttachShard(root);
    return root;
}

// --- The player-and-hazard components of each kind of content. ---

namespace {
// Points handed on with each pickup. The statistics add them up as the shards and stars
// collected, so each pickup is worth one.
constexpr int starPoints = 1;
constexpr int shardPoints = 1;
}  // namespace

void ContentTemplates::AttachStillAsteroid(GameObject& body) {
    body.AddComponent<CollideDamager>();
}
void ContentTemplates::AttachMovingAsteroid(GameObject& body) {
    body.AddComponent<CollideDamager>();
}
void ContentTemplates::AttachMine(GameObject& mine, GameObject& explosion) {
    mine.AddComponent<Bomb>();
    explosion.AddComponent<BombExplosion>();
}
void ContentTemplates::AttachShootingStar(GameObject& body) { body.AddComponent<CollideDamager>(); }
void ContentTemplates::AttachStar(GameObject& star, int number) {
    Collectible& collectible = star.AddComponent<Collectible>();
    collectible.type = CollectType::Star;
    collectible.points = starPoints;
    collectible.starNumber = number;
}
void ContentTemplates::AttachShard(GameObject& shard) {
    Collectible& collectible = shard.AddComponent<Collectible>();
    collectible.type = CollectType::Shard;
    collectible.points = shardPoints;
}
