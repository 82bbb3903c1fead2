/*
 * Steps a small running scene frame by frame and checks when two colliders begin a contact, who
 * hears of it and in what order. The fixture places circles, a frame moves the bodies and steps
 * the world, and probes on the objects write their callbacks into one shared log that the tests
 * compare with an expected list. The log is a global emptied whenever a stage is built, so two
 * stages can't be used side by side. Changes made between frames reach the log at the next frame,
 * while the collider count follows switching on and off at once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/pool/Pool.h"
#include "platform/scene/Scene.h"

namespace {
using Calls = std::vector<std::string>;
Calls contacts;

// Records every contact it hears of as "<label or own object>:<other object>".
class ContactProbe : public Behaviour<ContactProbe> {
  public:
    // Tells several probes on one object apart in the log; left empty, the object's name is used.
    std::string label;
    std::function<void(Collider& other)> onContact;

    void OnContactBegin(Collider& other) override {
        // The entry goes in before onContact runs, so a callback that switches off or destroys its
        // own object still leaves its own line behind.
        contacts.push_back((label.empty() ? gameObject().name : label) + ":" +
                           other.gameObject().name);
        if (onContact) onContact(other);
    }
};

// A running scene with helpers for the two kinds of collider the game has: static content
// and the player's moving body.
struct Stage {
    // The scene already runs when a test adds its objects, so their colliders count before the
    // first frame.
    Stage() {
        contacts.clear();
        scene.Start();
    }

    // Gets no Rigidbody2D, so it only meets colliders that belong to one. With the default radius
    // on both sides, two circles touch once their centres are less than 1 apart.
    GameObject& Trigger(const char* name, Vec3 at, float radius = 0.5f) {
        GameObject& o = scene.Create(name);
        o.localPosition = at;
        o.AddComponent<CircleCollider>().radius = radius;
        o.AddComponent<ContactProbe>();
        return o;
    }
    // The Rigidbody2D is what sets this apart from Trigger: a velocity can carry the object, and
    // its collider can meet those that have no body.
    GameObject& Player(const char* name, Vec3 at, float radius = 0.5f) {
        GameObject& o = scene.Create(name);
        o.tag = "Player";
        o.localPosition = at;
        o.AddComponent<Rigidbody2D>();
        o.AddComponent<CircleCollider>().radius = radius;
        o.AddComponent<ContactProbe>();
        return o;
    }
    // A tenth of a second before the time scale is applied, so a speed of 10 covers one unit in a
    // frame.
    void Frame() { scene.Frame(0.1f); }
    size_t ColliderCount() { return scene.physics().ColliderCount(); }

    Scene scene;
};

class Physics : public ::testing::Test, protected Stage {};
}  // namespace

// The callbacks read tag and layer through the collider they are given, which shows that each side
// is handed the opposite one and not its own. The trigger is the older object, so its line comes
// first.
TEST_F(Physics, ABodyMovingIntoATriggerGetsOneBeginOnEachSideWithTheOthersTagAndLayer) {
    GameObject& trigger = Trigger("trigger", {0, 0, 0});
    trigger.tag = "Finish";
    trigger.layer = "Content";
    GameObject& player = Player("player", {2.2f, 0, 0});
    player.layer = "collectiblecollider";
    // One unit to the left in each frame. The radii add up to 0.5 + 0.5 = 1, so the circles are
    // still 0.2 short of touching at x = 1.2 and overlap at x = 0.2.
    player.GetComponent<Rigidbody2D>()->velocity = {-10, 0};
    std::string seenByTrigger, seenByPlayer;
    trigger.GetComponent<ContactProbe>()->onContact = [&](Collider& other) {
        seenByTrigger = other.gameObject().tag + "/" + other.gameObject().layer;
    };
    player.GetComponent<ContactProbe>()->onContact = [&](Collider& other) {
        seenByPlayer = other.gameObject().tag + "/" + other.gameObject().layer;
    };

    Frame();  // x = 1.2: still apart
    EXPECT_TRUE(contacts.empty());
    Frame();  // x = 0.2: inside
    EXPECT_EQ(contacts, (Calls{"trigger:player", "player:trigger"}));
    EXPECT_EQ(seenByTrigger, "Player/collectiblecollider");
    EXPECT_EQ(seenByPlayer, "Finish/Content");
}

TEST_F(Physics, StayingInsideBeginsNothingMoreAndReenteringBeginsAgain) {
    Trigger("trigger", {0, 0, 0});
    GameObject& player = Player("player", {0.3f, 0, 0});
    Frame();
    // One begin writes two lines, one from each probe, so the counts in this test go up by two.
    ASSERT_EQ(contacts.size(), 2u);

    for (float x : {0.2f, -0.2f, 0.0f}) {  // moving about inside
        player.localPosition = player.localPosition->WithX(x);
        Frame();
    }
    EXPECT_EQ(contacts.size(), 2u);

    player.localPosition = player.localPosition->WithX(5);
    // This frame lets a step see the pair apart. Without it the world would find them touching
    // before and after, and the return would begin nothing.
    Frame();
    player.localPosition = player.localPosition->WithX(0);
    Frame();
    EXPECT_EQ(contacts.size(), 4u);
}

// Content scrolls onto a cat that stands still (held): the trigger's move alone must begin the
// contact, and leaving and coming back begins it again.
TEST_F(Physics, ATriggerMovedOntoARestingBodyBeginsAContact) {
    GameObject& trigger = Trigger("trigger", {3, 0, 0});
    Player("player", {0, 0, 0});
    Frame();
    EXPECT_TRUE(contacts.empty());
    // No velocity is involved: code puts the trigger 0.4 from the body, well inside the reach of
    // 1, and the pair must still be noticed.
    trigger.localPosition = trigger.localPosition->WithX(0.4f);
    Frame();
    EXPECT_EQ(contacts, (Calls{"trigger:player", "player:trigger"}));
    trigger.localPosition = trigger.localPosition->WithX(3);
    Frame();
    trigger.localPosition = trigger.localPosition->WithX(-0.4f);
    Frame();
    EXPECT_EQ(contacts.size(), 4u);
}

// At 0.2 apart the circles overlap deeply, yet neither object has a Rigidbody2D. The second frame
// after the move rules out a contact that merely arrives late.
TEST_F(Physics, TwoCollidersWithoutARigidbodyNeverMeet) {
    Trigger("a", {0, 0, 0});
    GameObject& b = Trigger("b", {3, 0, 0});
    Frame();
    b.localPosition =
        b.localPosition->WithX(0.2f);  // moved by code, as the level scrolls its content
    Frame();
    Frame();
    EXPECT_TRUE(contacts.empty());
}

// Switching the collider and switching its whole object must act alike, and a time scale of 0 must
// not hold the contact back: a pause stops movement, not the search for overlaps.
TEST(PhysicsSwitchingOn, AColliderSwitchedOnWhileOverlappingBeginsAtTheNextStepEvenWhenPaused) {
    struct Case {
        const char* how;
        bool wholeObject;  // the object is activated rather than the collider enabled
        float timeScale;
    };
    const Case cases[] = {
        {"collider enabled", false, 1},
        {"collider enabled, paused", false, 0},
        {"object activated", true, 1},
        {"object activated, paused", true, 0},
    };
    auto turn = [](GameObject& o, bool wholeObject, bool on) {
        if (wholeObject)
            o.SetActive(on);
        else
            o.GetComponent<CircleCollider>()->SetEnabled(on);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Stage stage;
        GameObject& trigger = stage.Trigger("trigger", {0, 0, 0});
        stage.Player("player", {0.2f, 0, 0});
        // Switched off before the first frame, so the overlap that is there from the start goes
        // unreported and the later begin can only come from switching on.
        turn(trigger, c.wholeObject, false);
        stage.scene.time.timeScale = c.timeScale;
        stage.Frame();
        EXPECT_TRUE(contacts.empty());
        EXPECT_EQ(stage.ColliderCount(), 1u);

        turn(trigger, c.wholeObject, true);
        // The count changes as soon as the collider is on again; the contact has to wait for the
        // step.
        EXPECT_EQ(stage.ColliderCount(), 2u);
        EXPECT_TRUE(contacts.empty());  // not before the step
        stage.Frame();
        // The player comes first here although the trigger's object was created earlier: switching
        // the collider on again makes it the younger of the two.
        EXPECT_EQ(contacts, (Calls{"player:trigger", "trigger:player"}));
    }
}

// At 1.5 the circles are 0.5 short of touching. One unpaused frame takes the player to 0.5 and
// begins the contact, so a single frame of movement during the pause would show up in the log.
TEST_F(Physics, APausedGameMovesNoRigidbodyAndSoBeginsNoContact) {
    Trigger("trigger", {0, 0, 0});
    GameObject& player = Player("player", {1.5f, 0, 0});
    player.GetComponent<Rigidbody2D>()->velocity = {-10, 0};
    scene.time.timeScale = 0;
    Frame();
    Frame();
    // Compared exactly, since a paused frame must leave the position as it was, without even a
    // rounding error.
    EXPECT_EQ(player.localPosition->x, 1.5f);
    EXPECT_TRUE(contacts.empty());

    scene.time.timeScale = 1;
    Frame();
    EXPECT_EQ(contacts.size(), 2u);
}

TEST_F(Physics, ACircleRadiusTakesEffectAtTheNextStepAndGrowingWhileTouchingBeginsNothing) {
    GameObject& pickup = Trigger("pickup", {0, 0, 0});
    Player("player", {1.5f, 0, 0});
    CircleCollider& circle = *pickup.GetComponent<CircleCollider>();
    Frame();
    ASSERT_TRUE(contacts.empty());

    circle.radius = 1.2f;
    Frame();
    EXPECT_EQ(contacts.size(), 2u);
    circle.radius = 3;  // still touching: the same contact
    Frame();
    EXPECT_EQ(contacts.size(), 2u);
    circle.radius = 0.5f;
    Frame();
    circle.radius = 1.2f;
    Frame();
    EXPECT_EQ(contacts.size(), 4u);
}

// Each case builds one collider on a scaled or turned object and looks for it with a body of
// radius 0.05. Several cases pair a point inside the expected shape with one that would be hit if
// scale, rotation or offset were ignored. Shapes without an area, such as a circle at scale zero
// or points on one line, touch nothing.
TEST(PhysicsShapes, ShapesFollowTheirObjectsScaleRotationAndOffset) {
    struct Case {
        const char* what;
        std::function<void(GameObject&)> build;  // puts a collider on an object at the origin
        Vec3 scale;
        float degrees;
        Vec2 probeAt;  // where a tiny body looks for it
        bool touches;
    };
    auto circle = [](float radius, Vec2 offset = {}) {
        // Captures by copy, because the returned function runs later, when the parameters of the
        // outer lambda are gone.
        return [=](GameObject& o) {
            auto& c = o.AddComponent<CircleCollider>();
            c.radius = radius;
            c.offset = offset;
        };
    };
    auto box = [](Vec2 size) {
        return [=](GameObject& o) { o.AddComponent<BoxCollider>().size = size; };
    };
    auto polygon = [](std::vector<Vec2> points) {
        return [=](GameObject& o) { o.AddComponent<PolygonCollider>().points = points; };
    };
    const std::vector<Vec2> triangle{{0, 0}, {1, 0}, {0, 1}};
    // A radius of 0.5 at scale (2, 0.5) becomes 1 and reaches 0.8 upwards; a factor of -2 counts
    // as 2. An offset of 2 at scale 2 puts the centre at 4, where the circle covers 3 to 5, so 2.5
    // misses. The triangle's long side lies on x + y = 1 and the point (0.8, 0.8) adds up to 1.6:
    // outside, until scale 2 moves that side to x + y = 2.
    const Case cases[] = {
        {"circle, unscaled", circle(0.5f), {1, 1, 1}, 0, {0.8f, 0}, false},
        {"circle grows with the larger factor (x)", circle(0.5f), {2, 0.5f, 1}, 0, {0, 0.8f}, true},
        {"circle grows with the larger factor (-y)",
         circle(0.5f),
         {0.5f, -2, 1},
         0,
         {0.8f, 0},
         true},
        {"circle offset is scaled", circle(0.5f, {2, 0}), {2, 2, 1}, 0, {4, 0}, true},
        {"circle offset is scaled, old centre",
         circle(0.5f, {2, 0}),
         {2, 2, 1},
         0,
         {2.5f, 0},
         false},
        {"circle at scale zero", circle(0.5f), {0, 0, 1}, 0, {0, 0}, false},
        {"box stretched along x", box({1, 1}), {3, 1, 1}, 0, {1.2f, 0}, true},
        {"box not stretched along y", box({1, 1}), {3, 1, 1}, 0, {0, 1.2f}, false},
        {"long box turned upright", box({4, 0.2f}), {1, 1, 1}, 90, {0, 1.5f}, true},
        {"long box turned upright, old side", box({4, 0.2f}), {1, 1, 1}, 90, {1.5f, 0}, false},
        {"polygon, unscaled", polygon(triangle), {1, 1, 1}, 0, {0.8f, 0.8f}, false},
        {"polygon scaled", polygon(triangle), {2, 2, 1}, 0, {0.8f, 0.8f}, true},
        {"polygon of two points", polygon({{0, 0}, {1, 0}}), {1, 1, 1}, 0, {0.5f, 0}, false},
        {"polygon on one line", polygon({{0, 0}, {1, 0}, {2, 0}}), {1, 1, 1}, 0, {1, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage stage;
        GameObject& target = stage.scene.Create("target");
        target.localScale = c.scale;
        target.SetLocalEulerAngles({0, 0, c.degrees});
        c.build(target);
        stage.Player("probe", {c.probeAt.x, c.probeAt.y, 0}, 0.05f);
        stage.Frame();
        // The target carries no probe, so only the body's side can write, and a log that isn't
        // empty is answer enough.
        EXPECT_EQ(!contacts.empty(), c.touches);
    }
}

// The target's own scale is left alone. The probe at 0.8 is outside the box until the parent
// doubles it, so a change further up the tree must reach the shape by the next step. There is one
// line because the target has no ContactProbe.
TEST_F(Physics, AColliderUnderAScaledParentUsesItsLossyScale) {
    GameObject& parent = scene.Create("parent");
    GameObject& target = scene.Create("target", &parent);
    target.AddComponent<BoxCollider>();
    Player("probe", {0.8f, 0, 0}, 0.05f);
    Frame();
    EXPECT_TRUE(contacts.empty());

    parent.localScale = {2, 2, 1};
    Frame();
    EXPECT_EQ(contacts, (Calls{"probe:target"}));
}

// The first callback changes objects whose contacts are still to be delivered. Switching off
// either side silences what is left of its pairs on both sides, down to the second probe on the
// same object, while pairs it has no part in still arrive.
TEST(PhysicsDelivery, ASideSwitchedOffOrDestroyedByAnEarlierCallbackHearsNoMore) {
    // Triggers a and b are older than the player, so a's contact comes first; a has a second
    // probe "a2". Undisturbed: a:player, a2:player, player:a, b:player, player:b.
    struct Case {
        const char* what;
        std::function<void(GameObject& a, GameObject& b, GameObject& player)> inCallbackOfA;
        Calls expected;
    };
    auto off = [](GameObject& o) { o.GetComponent<CircleCollider>()->SetEnabled(false); };
    const Case cases[] = {
        {"b's collider switched off",
         [&](auto&, auto& b, auto&) { off(b); },
         {"a:player", "a2:player", "player:a"}},
        {"b's object deactivated",
         [](auto&, auto& b, auto&) { b.SetActive(false); },
         {"a:player", "a2:player", "player:a"}},
        {"b's object destroyed",
         [](auto&, auto& b, auto&) { b.scene().Destroy(b); },
         {"a:player", "a2:player", "player:a"}},
        {"the player's collider switched off",
         [&](auto&, auto&, auto& player) { off(player); },
         {"a:player"}},
        {"the player destroyed", [](auto&, auto&, auto& p) { p.scene().Destroy(p); }, {"a:player"}},
        {"a's own collider switched off",
         [&](auto& a, auto&, auto&) { off(a); },
         {"a:player", "b:player", "player:b"}},
        {"a's own object destroyed",
         [](auto& a, auto&, auto&) { a.scene().Destroy(a); },
         {"a:player", "b:player", "player:b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage stage;
        // All three stand at the origin, so both triggers touch the player in the same step. They
        // overlap each other too, but neither has a Rigidbody2D.
        GameObject& a = stage.Trigger("a", {0, 0, 0});
        a.AddComponent<ContactProbe>().label = "a2";
        GameObject& b = stage.Trigger("b", {0, 0, 0});
        GameObject& player = stage.Player("player", {0, 0, 0});
        // GetComponent yields the first probe, the one without a label, so the change is made
        // before a2 has its turn.
        a.GetComponent<ContactProbe>()->onContact = [&](Collider&) {
            c.inCallbackOfA(a, b, player);
        };
        stage.Frame();
        EXPECT_EQ(contacts, c.expected);
    }
}

TEST_F(Physics, EveryEnabledComponentOfTheObjectHearsTheContactButNoDisabledOne) {
    GameObject& star = Trigger("star", {0, 0, 0});
    star.GetComponent<ContactProbe>()->label = "first";
    star.AddComponent<ContactProbe>().label = "off";
    star.AddComponent<ContactProbe>().label = "third";
    // Components are counted in the order they were added: 0 is the collider, 1 the probe "first",
    // 2 the probe "off".
    star.Components()[2]->SetEnabled(false);
    Player("player", {0, 0, 0});
    Frame();
    EXPECT_EQ(contacts, (Calls{"first:player", "third:player", "player:star"}));
}

// The player's radius of 3 reaches all three triggers in one step. They are created in the order
// c, a, b, so sorting by name would fail here. The player is older than each of them and therefore
// speaks first in each pair.
TEST_F(Physics, ContactsOfOneStepAreDeliveredOldestBodiesFirst) {
    // Box2D itself reports these three newest first.
    Player("player", {0, 0, 0}, 3);
    Trigger("c", {-2, 0, 0});
    Trigger("a", {0, 0, 0});
    Trigger("b", {2, 0, 0});
    Frame();
    EXPECT_EQ(contacts,
              (Calls{"player:c", "c:player", "player:a", "a:player", "player:b", "b:player"}));
}

// The callback switches off its own collider, which drops the player's side of that contact, and
// puts a new trigger on top of the player. The new collider counts at once, but its contact begins
// at the following step and not within the delivery that is under way.
TEST_F(Physics, ACallbackMayDestroyBodiesAndMakeNewOnes) {
    GameObject& first = Trigger("first", {0, 0, 0});
    Player("player", {0, 0, 0});
    first.GetComponent<ContactProbe>()->onContact = [&](Collider& other) {
        first.GetComponent<CircleCollider>()->SetEnabled(false);
        Vec3 at = other.gameObject().WorldPosition();
        Trigger("second", at);
    };
    Frame();
    EXPECT_EQ(contacts, (Calls{"first:player"}));
    EXPECT_EQ(ColliderCount(), 2u);  // player and second
    Frame();
    EXPECT_EQ(contacts, (Calls{"first:player", "player:second", "second:player"}));
}

// The pickup has no Rigidbody2D of its own and so belongs to its parent's. Both circles share one
// centre, yet the overlap inside one body is no contact.
TEST_F(Physics, CollidersUnderOneRigidbodyNeverMeetEachOtherButMeetOtherBodies) {
    GameObject& player = Player("player", {0, 0, 0});
    GameObject& pickup = scene.Create("pickup", &player);
    pickup.AddComponent<CircleCollider>().radius = 2;
    pickup.AddComponent<ContactProbe>();
    Frame();
    EXPECT_TRUE(contacts.empty());

    // At a distance of 0.8 the player's circle reaches 1 and the pickup's 2.5, so both meet the
    // newcomer, whose probe hears one contact for each collider.
    Player("other player", {0.8f, 0, 0});
    Frame();
    EXPECT_EQ(contacts, (Calls{"player:other player", "other player:player", "pickup:other player",
                               "other player:pickup"}));
}

TEST_F(Physics, ARigidbodyAddedAfterItsColliderMakesItABody) {
    Trigger("trigger", {0, 0, 0});
    GameObject& late = scene.Create("late");
    late.AddComponent<CircleCollider>();
    late.AddComponent<ContactProbe>();
    Frame();
    EXPECT_TRUE(contacts.empty());

    // Nothing moves between the frames. The existing collider has to be taken over by the new
    // Rigidbody2D, and the overlap that was there all along begins only now.
    late.AddComponent<Rigidbody2D>();
    Frame();
    EXPECT_EQ(contacts, (Calls{"trigger:late", "late:trigger"}));
}

// The body a collider belongs to is worked out again whenever the tree or the Rigidbody2Ds
// change, not only when the collider is switched on.
TEST_F(Physics, AColliderMovedUnderOrAwayFromARigidbodyChangesWhatItMeets) {
    GameObject& player = Player("player", {10, 0, 0});
    GameObject& shield = Trigger("shield", {0, 0, 0});
    Trigger("rock", {0.8f, 0, 0});
    Frame();
    EXPECT_TRUE(contacts.empty());  // two colliders without a Rigidbody2D

    shield.SetParent(&player);  // keeps its local place: now at 10, away from the rock
    // Local -10 under a player at 10 is world 0 again, 0.8 from the rock as in the first frame.
    // Only the parent differs, so the contact comes from the shield now belonging to the player's
    // body.
    shield.localPosition = Vec3{-10, 0, 0};
    Frame();
    EXPECT_EQ(contacts, (Calls{"shield:rock", "rock:shield"}));  // the shield is older

    contacts.clear();
    shield.SetParent(nullptr);  // a plain trigger again: leaving the rock and coming back
    shield.localPosition = Vec3{5, 0, 0};  // begins nothing
    Frame();
    // Right on top of the rock, so a contact would show if the shield still counted as part of the
    // player's body.
    shield.localPosition = Vec3{0.8f, 0, 0};
    Frame();
    EXPECT_TRUE(contacts.empty());
}

// The parent is turned and scaled so that a local velocity would end elsewhere: (3, -1) turned by
// 90 degrees is (1, 3), doubled (2, 6), which makes (0.1, 0.3) after 0.05 seconds. In world space
// it is 3 * 0.05 = 0.15 and -1 * 0.05 = -0.05.
TEST_F(Physics, ARigidbodyMovesItsObjectByVelocityTimesFrameTimeInWorldSpace) {
    GameObject& parent = scene.Create("parent");
    parent.localScale = {2, 2, 1};
    parent.SetLocalEulerAngles({0, 0, 90});
    GameObject& mover = scene.Create("mover", &parent);
    mover.AddComponent<Rigidbody2D>().velocity = {3, -1};
    scene.time.timeScale = 0.5f;
    Frame();  // 0.05 scaled seconds
    Vec3 at = mover.WorldPosition();
    EXPECT_NEAR(at.x, 0.15f, 1e-5f);
    EXPECT_NEAR(at.y, -0.05f, 1e-5f);
}

TEST_F(Physics, ARecycledCopyMeetsThePlayerAgainWhenItIsReused) {
    GameObject& templates = scene.Create("templates");
    templates.SetActive(false);
    GameObject& star = Trigger("star", {0, 0, 0});
    star.SetParent(&templates);
    GameObject& player = Player("player", {5, 0, 0});
    Pool& pool = scene.pool();
    // The star lies under an inactive parent and has no part in the world, so only the player
    // counts.
    EXPECT_EQ(ColliderCount(), 1u);

    GameObject& copy = pool.Spawn(star, nullptr, player.localPosition);
    Frame();
    EXPECT_EQ(contacts, (Calls{"player:star", "star:player"}));
    pool.Recycle(copy);
    EXPECT_EQ(ColliderCount(), 1u);
    // A step without the copy comes between its two uses, so its return is a new overlap and not
    // the old contact going on.
    Frame();

    contacts.clear();
    GameObject& again = pool.Spawn(star, nullptr, player.localPosition);
    // The same address shows that the recycled copy is being tested here and not a new one.
    EXPECT_EQ(&again, &copy);
    Frame();
    EXPECT_EQ(contacts, (Calls{"player:star", "star:player"}));
}

// Both objects are called "rock", so it is the distance that tells them apart: the player at 10
// can reach the copy but not the original at 0. Destroying the original must leave the copy's
// collider working.
TEST_F(Physics, ACopyOfALiveColliderHasABodyOfItsOwn) {
    GameObject& original = Trigger("rock", {0, 0, 0});
    scene.pool().Spawn(original, nullptr, {10, 0, 0});
    Player("player", {10, 0, 0});
    EXPECT_EQ(ColliderCount(), 3u);

    scene.Destroy(original);
    Frame();
    EXPECT_EQ(ColliderCount(), 2u);
    EXPECT_EQ(contacts, (Calls{"rock:player", "player:rock"}));
}

// The count follows the parent's SetActive at once in both directions. Destroy is checked after a
// frame, when the destruction has been carried out.
TEST_F(Physics, DeactivatingAParentRemovesTheBodiesOfItsSubtree) {
    GameObject& level = scene.Create("level");
    Trigger("a", {0, 0, 0}).SetParent(&level);
    Trigger("b", {1, 0, 0}).SetParent(&level);
    EXPECT_EQ(ColliderCount(), 2u);
    level.SetActive(false);
    EXPECT_EQ(ColliderCount(), 0u);
    level.SetActive(true);
    EXPECT_EQ(ColliderCount(), 2u);
    scene.Destroy(level);
    Frame();
    EXPECT_EQ(ColliderCount(), 0u);
}
