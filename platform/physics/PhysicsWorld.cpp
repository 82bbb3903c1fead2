#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"

namespace {
// The nearest running Rigidbody2D on the object or above it, from the world's own list of
// them: asked for every collider every step, and a game has a body or two, so this beats
// looking through every component of every parent.
const Rigidbody2D* AttachedRigidbody(const GameObject& object,
                                     const std::vector<Rigidbody2D*>& rigidbodies) {
    const Rigidbody2D* nearest = nullptr;
    int nearestDepth = 0;
    for (const Rigidbody2D* rigidbody : rigidbodies) {
        if (!rigidbody->IsActiveAndEnabled()) continue;
        int depth = 0;
        const GameObject* o = &object;
        while (o && o != &rigidbody->gameObject()) {
            o = o->Parent();
            depth++;
        }
        if (o && (!nearest || depth < nearestDepth)) {
            nearest = rigidbody;
            nearestDepth = depth;
        }
    }
    return nearest;
}

// The outline turned as the object is turned about z. Box2D is never handed an angle: it would
// take its sine and cosine from the C library, whose last bits differ between builds, so the
// bodies stay at angle 0 (sine and cosine exact everywhere) and the turn is ours, from the
// rotation's own x axis, in plain arithmetic.
ColliderShape Turned(ColliderShape shape, Quat rotation) {
    const Vec3 axis = rotation.Rotate({1, 0, 0});
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y);
    if (length <= 0 || (axis.y == 0 && axis.x > 0)) return shape;  // unturned about z
    const float c = axis.x / length, s = axis.y / length;
    auto turn = [c, s](Vec2 p) { return Vec2{c * p.x - s * p.y, s * p.x + c * p.y}; };
    shape.centre = turn(shape.centre);
    for (int i = 0; i < shape.count; i++) shape.points[i] = turn(shape.points[i]);
    return shape;
}

// Box2D falls back to a 2 × 2 box for a polygon it cannot hull and welds points closer than
// half a slop, so only outlines that survive both are handed to it.
bool HasArea(const ColliderShape& shape) {
    if (shape.circle) return shape.radius > 0;
    const auto& p = shape.points;
    const int n = shape.count;
    if (n < 3) return false;
    const float slop = b2_linearSlop;
    for (int i = 0; i < n; i++)
        for (int j = i + 1; j < n; j++) {
            Vec2 d = p[j] - p[i];
            if (d.x * d.x + d.y * d.y < slop * slop) return false;
        }
    for (int i = 0; i < n; i++)
        for (int j = i + 1; j < n; j++)
            for (int k = j + 1; k < n; k++) {
                Vec2 a = p[j] - p[i], b = p[k] - p[i];
                if (std::fabs(a.x * b.y - a.y * b.x) > slop * slop) return true;
            }
    return false;  // every point on one line
}

void WriteShape(const ColliderShape& shape, b2Shape& out) {
    if (shape.circle) {
        auto& circle = static_cast<b2CircleShape&>(out);
        circle.m_p.Set(shape.centre.x, shape.centre.y);
        circle.m_radius = shape.radius;
        return;
    }
    b2Vec2 points[ColliderShape::maxPoints];
    for (int i = 0; i < shape.count; i++) points[i].Set(shape.points[i].x, shape.points[i].y);
    static_cast<b2PolygonShape&>(out).Set(points, shape.count);
}
}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : scene(scene), world(b2Vec2(0, 0)) {
    world.SetAllowSleeping(false);
    world.SetContinuousPhysics(false);  // sensors only: nothing to stop at a time of impact
    world.SetContactListener(this);
    world.SetContactFilter(this);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::AddCollider(Collider& collider) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.fixedRotation = true;
    def.gravityScale = 0;
    def.allowSleep = false;
    def.awake = true;
    Body body;
    body.id = nextId++;
    body.collider = &collider;
    body.body = world.CreateBody(&def);
    bodies.push_back(body);
    Follow(bodies.back());
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    auto it = std::find_if(bodies.begin(), bodies.end(),
                           [&](const Body& body) { return body.collider == &collider; });
    if (it == bodies.end()) return;
    world.DestroyBody(it->body);
    bodies.erase(it);
}

void PhysicsWorld::AddRigidbody(Rigidbody2D& rigidbody) {
    rigidbodies.push_back(&rigidbody);
    rigidbodyChanges++;
}

void PhysicsWorld::RemoveRigidbody(Rigidbody2D& rigidbody) {
    std::erase(rigidbodies, &rigidbody);
    rigidbodyChanges++;
}

const Rigidbody2D* PhysicsWorld::RigidbodyOf(Body& body) {
    // A Rigidbody2D switched off or on leaves or joins the list, so a kept answer can only
    // have gone wrong through the list or the tree changing.
    if (body.seenParentChanges != scene.ParentChanges() ||
        body.seenRigidbodyChanges != rigidbodyChanges ||
        (body.rigidbody && !body.rigidbody->IsActiveAndEnabled())) {
        body.rigidbody = AttachedRigidbody(body.collider->gameObject(), rigidbodies);
        body.seenParentChanges = scene.ParentChanges();
        body.seenRigidbodyChanges = rigidbodyChanges;
    }
    return body.rigidbody;
}

void PhysicsWorld::Step() {
    const float dt = scene.time.FrameTime();
    MoveRigidbodies(dt);
    for (Body& body : bodies) Follow(body);
    world.Step(dt, 1, 1);
    delivering.swap(begun);
    begun.clear();
    std::sort(delivering.begin(), delivering.end());
    for (const Contact& contact : delivering) {
        Deliver(contact.older, contact.newer);
        Deliver(contact.newer, contact.older);
    }
    delivering.clear();
}

void PhysicsWorld::MoveRigidbodies(float dt) {
    if (dt <= 0) return;
    for (Rigidbody2D* rigidbody : rigidbodies) {
        GameObject& object = rigidbody->gameObject();
        Vec2 step = rigidbody->velocity * dt;
        object.SetWorldPosition(object.WorldPosition() + Vec3{step.x, step.y, 0});
    }
}

void PhysicsWorld::Follow(Body& body) {
    // Box2D looks for new pairs at the start of a step only after a SetTransform (or a new
    // fixture); a changed type, filter or shape alone would meet its overlaps a step late, and
    // never at time scale 0. So any of them ends with a SetTransform.
    bool touched = false;
    GameObject& object = body.collider->gameObject();
    const Rigidbody2D* rigidbody = RigidbodyOf(body);
    // Only bodies with a Rigidbody2D move on their own and need to be dynamic; the rest are
    // static sensors that the sync moves. Static bodies make no islands for the solver, which
    // with a few hundred content colliders was most of the step (and its clock reads). The
    // pairs that matter still meet: a static body meets a dynamic one; content never had to
    // meet content (two bodies without a Rigidbody2D never met as kinematic bodies either).
    const b2BodyType type = rigidbody ? b2_dynamicBody : b2_staticBody;
    if (body.body->GetType() != type) {
        body.body->SetType(type);
        touched = true;
    }
    // The contact filter reads which Rigidbody2D a body belongs to from its user data.
    const auto owner = reinterpret_cast<uintptr_t>(rigidbody);
    if (body.body->GetUserData().pointer != owner) {
        body.body->GetUserData().pointer = owner;
        if (body.fixture) body.fixture->Refilter();
        touched = true;
    }

    const Vec3 scale = object.LossyScale();
    const ColliderShape shape =
        Turned(body.collider->ScaledShape({scale.x, scale.y}), object.WorldRotation());
    if (!(shape == body.shape)) {
        SetShape(body, shape);
        touched = true;  // also refreshes the broad-phase box of a shape changed in place
    }

    const Vec3 p = object.WorldPosition();
    const b2Vec2 position(p.x, p.y);
    if (touched || position != body.body->GetPosition()) body.body->SetTransform(position, 0);
}

void PhysicsWorld::SetShape(Body& body, const ColliderShape& shape) {
    body.shape = shape;
    if (!HasArea(shape)) {
        if (body.fixture) body.body->DestroyFixture(body.fixture);
        body.fixture = nullptr;
        return;
    }
    if (body.fixture) {
        // Reshaped in place, the fixture keeps its contacts: a pickup radius that grows while
        // it touches a star does not begin touching it again.
        WriteShape(shape, *body.fixture->GetShape());
        return;
    }
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2Shape& outline = shape.circle ? static_cast<b2Shape&>(circle) : polygon;
    WriteShape(shape, outline);
    b2FixtureDef def;
    def.shape = &outline;
    def.isSensor = true;
    def.userData.pointer = body.id;
    body.fixture = body.body->CreateFixture(&def);
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
    // Inside b2World::Step: the world is locked, so this only takes note.
    const uint64_t a = contact->GetFixtureA()->GetUserData().pointer;
    const uint64_t b = contact->GetFixtureB()->GetUserData().pointer;
    begun.push_back(a < b ? Contact{a, b} : Contact{b, a});
}

bool PhysicsWorld::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    const uintptr_t ownerA = fixtureA->GetBody()->GetUserData().pointer;
    const uintptr_t ownerB = fixtureB->GetBody()->GetUserData().pointer;
    return ownerA == 0 || ownerA != ownerB;
}

Collider* PhysicsWorld::LiveCollider(uint64_t id) {
    auto it = std::lower_bound(bodies.begin(), bodies.end(), id,
                               [](const Body& body, uint64_t wanted) { return body.id < wanted; });
    if (it == bodies.end() || it->id != id) return nullptr;
    Collider* collider = it->collider;
    if (!collider->IsActiveAndEnabled() || collider->gameObject().PendingDestroy()) return nullptr;
    return collider;
}

void PhysicsWorld::Deliver(uint64_t self, uint64_t other) {
    // Every call may switch off or destroy either side, so both are looked up again each time.
    Collider* mine = LiveCollider(self);
    Collider* theirs = LiveCollider(other);
    if (!mine || !theirs) return;
    GameObject& object = mine->gameObject();
    const size_t count = object.Components().size();  // components added meanwhile wait
    for (size_t i = 0; i < count; i++) {
        if (!LiveCollider(self) || !LiveCollider(other)) return;
        Component& component = *object.Components()[i];
        if (component.IsActiveAndEnabled()) component.OnContactBegin(*theirs);
    }
}
