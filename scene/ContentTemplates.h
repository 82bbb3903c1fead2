#pragma once

#include <vector>

#include "platform/math/Vec.h"

class Scene;
class GameObject;

// The level content templates that spawn points spawn by name ("asteroid a", "mine",
// "star 3" ...). Each kind has a builder for its objects, sprites and colliders, and an
// Attach function where the damage, pickup and mine components go.
class ContentTemplates {
  public:
    // Every content template, under `templates` (an inactive root), in the spawner's order.
    static std::vector<GameObject*> Build(Scene& scene, GameObject& templates);

    // `size` is the drawn size in world units; the collider is a little smaller, so that a
    // graze the eye forgives does not cost a life.
    static GameObject& StillAsteroid(Scene& scene, GameObject& templates, const char* name,
                                     const char* art, float size);
    // Rides a small path of its own inside the template, back and forth or round a loop.
    static GameObject& MovingAsteroid(Scene& scene, GameObject& templates, const char* name,
                                      const std::vector<Vec2>& path, bool loop, float moveSpd);
    static GameObject& Mine(Scene& scene, GameObject& templates);
    // Falls through the whole field in well under two seconds, head first.
    static GameObject& ShootingStar(Scene& scene, GameObject& templates);
    static GameObject& Star(Scene& scene, GameObject& templates, int number);
    static GameObject& Shard(Scene& scene, GameObject& templates);

    // Where the player-and-hazard components are attached, one place per kind. `body` is the
    // object that carries the collider and the sprite.
    static void AttachStillAsteroid(GameObject& body);   // CollideDamager
    static void AttachMovingAsteroid(GameObject& body);  // CollideDamager
    // Bomb on the mine; BombExplosion on its child "Explosion".
    static void AttachMine(GameObject& mine, GameObject& explosion);
    static void AttachShootingStar(GameObject& body);      // CollideDamager
    static void AttachStar(GameObject& star, int number);  // Collectible: Star, its number
    static void AttachShard(GameObject& shard);            // Collectible: Shard
};
