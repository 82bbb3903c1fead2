#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/physics/ColliderShape.h"

class Collider;
class Rigidbody2D;
class Scene;

// The scene's 2D trigger world: one b2World without gravity, made by Scene::physics() and
// stepped in the scene's physics step.
//
// Every collider that is switched on has a sensor body of its own, made at its object's
// transform when it is switched on and destroyed when it is switched off. A collider under
// an enabled Rigidbody2D (on its object or an ancestor) has a dynamic body, any other a
// kinematic one; Box2D only pairs sensors when one side is dynamic, so two colliders
// without a Rigidbody2D never meet, and colliders under the same Rigidbody2D never meet
// either. No body ever sleeps: bodies are moved by SetTransform, which does not wake them.
//
// A step, once per frame:
//   1. every enabled Rigidbody2D moves its object by velocity × frame time, in world space;
//   2. every body follows its object's world position, z rotation and lossy scale;
//   3. the b2World steps by the frame time, which is 0 in a paused game: then nothing moves
//      by velocity, but a collider switched on (or moved by code) while it overlaps another
//      still starts its contact;
//   4. the contacts that began are delivered, ordered by the ages of their two bodies.
// Contact events are collected inside b2World::Step and used right after it, never kept.
class PhysicsWorld : private b2ContactListener, private b2ContactFilter {
  public:
    explicit PhysicsWorld(Scene& scene);
    // Objects may already be gone (the scene frees them without callbacks); the world then
    // only drops its b2World and never reads the colliders it still lists.
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The collider family and Rigidbody2D call these from their OnEnable and OnDisable.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddRigidbody(Rigidbody2D& rigidbody);
    void RemoveRigidbody(Rigidbody2D& rigidbody);

    void Step();

    size_t ColliderCount() const { return bodies.size(); }

  private:
    // Ids grow with every body made and are never reused, so a contact that names a body
    // switched off (and perhaps on again) since the step cannot reach its collider.
    struct Body {
        uint64_t id = 0;
        Collider* collider = nullptr;
        b2Body* body = nullptr;
        b2Fixture* fixture = nullptr;  // null while the shape has no area
        ColliderShape shape;           // what the fixture was built from
        // The Rigidbody2D it belongs to, as found when the tree and the world's list of
        // Rigidbody2Ds were as the two counts say (the walk up the tree was half of a step's
        // following when every collider looked it up every step).
        const Rigidbody2D* rigidbody = nullptr;
        uint64_t seenParentChanges = UINT64_MAX;
        uint64_t seenRigidbodyChanges = UINT64_MAX;
    };
    struct Contact {
        uint64_t older = 0, newer = 0;  // body ids
        friend auto operator<=>(const Contact&, const Contact&) = default;
    };

    void BeginContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

    void MoveRigidbodies(float dt);
    void Follow(Body& body);
    const Rigidbody2D* RigidbodyOf(Body& body);
    void SetShape(Body& body, const ColliderShape& shape);
    void Deliver(uint64_t self, uint64_t other);
    Collider* LiveCollider(uint64_t id);

    Scene& scene;
    b2World world;
    std::vector<Body> bodies;  // ordered by id
    std::vector<Rigidbody2D*> rigidbodies;
    uint64_t rigidbodyChanges = 0;  // counts every change of `rigidbodies`
    std::vector<Contact> begun;       // filled inside b2World::Step only
    std::vector<Contact> delivering;  // what the last step began, while it is delivered
    uint64_t nextId = 1;
};
