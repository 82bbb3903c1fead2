/*
 * Builds a small tree of objects, makes one kind of write to it and checks the world position,
 * rotation, scale and a transformed point of one object below the write. The tree fills its caches
 * while it is built, so a write that fails to reach a descendant shows up as an old value. The
 * table pairs a write with the world values it should give, and the loop at the end runs each row
 * on a tree of its own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/pool/Pool.h"
#include "platform/scene/Scene.h"

// World transforms are cached: every kind of write must reach the reads of everything below
// it, even when those reads were made (and cached) just before the write.
namespace {
struct Tree {
    // Declared first because the references below are initialised from it, and members are built
    // in the order of their declaration.
    Scene scene;
    // grand (1, 0) > parent (0, 2), turned 90 degrees, scale 2 > child (1, 0): the child sits
    // at (1, 4), turned 90 degrees, scale 2. `other` is a second root at (10, 0).
    GameObject& grand = scene.Create("grand");
    GameObject& parent = scene.Create("parent", &grand);
    GameObject& child = scene.Create("child", &parent);
    GameObject& other = scene.Create("other");

    Tree() {
        grand.localPosition = {1, 0, 0};
        parent.localPosition = {0, 2, 0};
        parent.SetLocalEulerAngles({0, 0, 90});
        parent.localScale = {2, 2, 2};
        child.localPosition = {1, 0, 0};
        other.localPosition = {10, 0, 0};
        // Without these reads the caches would be empty at the write, and a missed invalidation
        // would go unnoticed.
        for (GameObject* o : {&grand, &parent, &child, &other}) {  // every cache filled
            o->WorldPosition();
            o->WorldRotation();
            o->LossyScale();
        }
    }
};

// Walks down by name, so the names must match those given in Tree; a copy has no references of its
// own to its children.
GameObject& CopiedChild(GameObject& copy) { return *copy.FindChild("parent")->FindChild("child"); }

struct Case {
    std::string write;
    // The object is returned, not assumed, because the copy cases read a child that is not
    // `t.child`.
    std::function<GameObject&(Tree&)> apply;  // returns the object whose world is read
    Vec3 position;
    float angle;  // about z, degrees
    float scale;
};
}  // namespace

TEST(WorldTransform, ReadsFollowEveryKindOfWrite) {
    const Case cases[] = {
        {"nothing", [](Tree& t) -> GameObject& { return t.child; }, {1, 4, 0}, 90, 2},
        {"grandparent moved",
         [](Tree& t) -> GameObject& {
             t.grand.localPosition = {0, 0, 0};
             return t.child;
         },
         {0, 4, 0},
         90,
         2},
        {"grandparent translated",
         [](Tree& t) -> GameObject& {
             t.grand.Translate({0, 1, 0});
             return t.child;
         },
         {1, 5, 0},
         90,
         2},
        {"parent moved",
         [](Tree& t) -> GameObject& {
             t.parent.localPosition = {0, 3, 0};
             return t.child;
         },
         {1, 5, 0},
         90,
         2},
        {"parent moved, read, moved again",
         [](Tree& t) -> GameObject& {
             t.parent.localPosition = {0, 3, 0};
             // The read refills the cache between two writes, so the second write has to
             // invalidate it again: 0 + 4 + 2 gives y = 6, where a stale value would give 5.
             t.parent.WorldPosition();
             t.parent.localPosition += {0, 1, 0};
             return t.child;
         },
         {1, 6, 0},
         90,
         2},
        {"parent turned",
         [](Tree& t) -> GameObject& {
             // The child's offset of 2 now points along negative x: (1, 2) + (-2, 0) = (-1, 2).
             t.parent.localRotation = Quat::Euler(0, 0, 180);
             return t.child;
         },
         {-1, 2, 0},
         180,
         2},
        {"parent's world rotation set",
         [](Tree& t) -> GameObject& {
             // The grandparent is not turned, so the parent ends up unturned and the child lies at
             // (1, 2) + (2, 0) = (3, 2).
             t.parent.SetWorldRotation(Quat::Identity());
             return t.child;
         },
         {3, 2, 0},
         0,
         2},
        {"parent scaled",
         [](Tree& t) -> GameObject& {
             t.parent.localScale = {3, 3, 3};
             return t.child;
         },
         {1, 5, 0},
         90,
         3},
        {"child moved",
         [](Tree& t) -> GameObject& {
             // Scaled to (0, 2) and turned 90 degrees, the offset becomes (-2, 0), so the child
             // lands at (-1, 2).
             t.child.localPosition = {0, 1, 0};
             return t.child;
         },
         {-1, 2, 0},
         90,
         2},
        {"child's world position set",
         [](Tree& t) -> GameObject& {
             t.child.SetWorldPosition({5, 5, 0});
             return t.child;
         },
         {5, 5, 0},
         90,
         2},
        {"child reparented",
         [](Tree& t) -> GameObject& {
             // Reparenting keeps the local values, not the world ones: (10, 0) + (1, 0) = (11, 0),
             // with the parent's turn and scale gone.
             t.child.SetParent(&t.other);
             return t.child;
         },
         {11, 0, 0},
         0,
         1},
        {"parent reparented",
         [](Tree& t) -> GameObject& {
             t.parent.SetParent(&t.other);
             return t.child;
         },
         {10, 4, 0},
         90,
         2},
        {"child made a root",
         [](Tree& t) -> GameObject& {
             t.child.SetParent(nullptr);
             return t.child;
         },
         {1, 0, 0},
         0,
         1},
        {"tree copied",
         [](Tree& t) -> GameObject& { return CopiedChild(t.scene.pool().Copy(t.grand)); },
         {1, 4, 0},
         90,
         2},
        {"tree copied and spawned elsewhere",
         [](Tree& t) -> GameObject& {
             // The given position takes the place of the grandparent's own (1, 0) and is relative
             // to `other`: y is 1 + 2 + 2 = 5 and x stays 10.
             return CopiedChild(t.scene.pool().Spawn(t.grand, &t.other, {0, 1, 0}));
         },
         {10, 5, 0},
         90,
         2},
    };
    for (const Case& c : cases) {
        // A new tree for each case, so that one write cannot hide or spoil another.
        Tree tree;
        GameObject& read = c.apply(tree);
        const Vec3 p = read.WorldPosition();
        EXPECT_NEAR(p.x, c.position.x, 1e-4f) << c.write;
        EXPECT_NEAR(p.y, c.position.y, 1e-4f) << c.write;
        EXPECT_NEAR(read.WorldRotation().EulerAngles().z, c.angle, 1e-3f) << c.write;
        EXPECT_NEAR(read.LossyScale().x, c.scale, 1e-5f) << c.write;
        // Checks that points go through the fresh transform too: at scale 2 a local step of 0.5
        // must measure 1 in the world.
        const Vec3 point = read.TransformPoint({0.5f, 0, 0});  // one step along its own x
        EXPECT_NEAR(Vec3::Distance(point, p), 0.5f * c.scale, 1e-4f) << c.write;
    }
}
