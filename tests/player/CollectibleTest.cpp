/*
 * Spawns stars and shards from a pool, lets a player touch them, and checks what is stored, what
 * is announced and how the collected copy animates away. The fixture builds one template per kind,
 * and the tests work on copies of them. A touch is either handed straight to the collectible or
 * comes from the physics step once the player is moved onto it. A probe listens to the static
 * OnCollect event and reads the store during the call, so its text shows which writes came before
 * the announcement.
 */
#include "player/Collectible.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SaveKeys.h"
#include "level/LevelInfo.h"
#include "level/LevelSpawner.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/pool/Pool.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"

namespace {
// Writes down every pickup together with what the store held at that moment.
struct CollectProbe {
    Store* store = nullptr;
    std::string levelKey;
    std::vector<std::string> seen;

    // The store is read here, inside the callback, so a write made after the raise would be
    // missing from the text. With 4 stars stored beforehand, a star worth 30 points reads "Star
    // 30, 5 stars, level key".
    void Seen(CollectType type, int points) {
        seen.push_back(TraceText(type) + " " + std::to_string(points) + ", " +
                       std::to_string(store->GetInt(SaveKeys::Star, 0)) + " stars" +
                       (store->HasKey(levelKey) ? ", level key" : ""));
    }
};

// A star and a shard template and a player far off to the right: a body tagged "Player"
// moved by a Rigidbody2D, with its pickup radius as a child on the "collectiblecollider" layer.
class CollectibleTest : public ::testing::Test {
  protected:
    static constexpr float dt = 0.1f;
    static constexpr float starScale = 0.6f;

    CollectibleTest() {
        templates.SetActive(false);
        MakeTemplate(starTemplate, "sprites/star.svg", CollectType::Star, 30, 2);
        MakeTemplate(shardTemplate, "sprites/shard.svg", CollectType::Shard, 10, 0);

        player.tag = "Player";
        // Copies are spawned at the origin. At 10 units away, even the pickup radius of 1 is out
        // of reach of their 0.3, so no contact happens until a test moves the player.
        player.localPosition = {10, 0, 0};
        player.AddComponent<Rigidbody2D>();
        player.AddComponent<CircleCollider>().radius = 0.3f;
        radius.tag = "Player";
        radius.layer = "collectiblecollider";
        radius.AddComponent<CircleCollider>().radius = 1.0f;
        rock.AddComponent<CircleCollider>();

        level.name = "Nebula";
        spawner.curLevelInfo = &level;
        probe.store = &scene.store();
        // Has to match the level name above and the star template's number 2, or the probe would
        // look for a key that the star does not write.
        probe.levelKey = SaveKeys::LevelStar("Nebula", 2);
        Collectible::OnCollect.Subscribe(&probe, &CollectProbe::Seen);
        scene.Start();
    }
    ~CollectibleTest() override {
        // OnCollect is static and outlives the fixture, so the probe has to leave it before its
        // memory goes away. The same holds for the spawner pointer that a test may have set.
        Collectible::OnCollect.Unsubscribe(&probe, &CollectProbe::Seen);
        LevelSpawner::i = nullptr;
    }

    void MakeTemplate(GameObject& t, const char* sprite, CollectType type, int points, int star) {
        t.localScale = {starScale, starScale, 1};
        t.AddComponent<SpriteRenderer>().sprite = Sprite::Get(sprite);
        t.AddComponent<CircleCollider>().radius = 0.3f;
        auto& c = t.AddComponent<Collectible>();
        c.type = type;
        c.points = points;
        c.starNumber = star;
    }
    GameObject& Spawn(GameObject& t) { return scene.pool().Spawn(t, nullptr, {}); }
    void Frames(int n) {
        for (int i = 0; i < n; i++) scene.Frame(dt);
    }
    static Collider& ColliderOf(GameObject& o) { return *o.GetComponent<Collider>(); }
    static SpriteRenderer& Renderer(GameObject& o) { return *o.GetComponent<SpriteRenderer>(); }
    // Calls the contact handler directly, so the touch takes effect without a frame running and
    // the caller decides which collider arrives.
    static void Touch(GameObject& collectible, GameObject& by) {
        collectible.GetComponent<Collectible>()->OnContactBegin(ColliderOf(by));
    }

    // Must stay the first member: the references below are initialised from it, and it is
    // destroyed after the spawner and the probe.
    Scene scene;
    GameObject& templates = scene.Create("Templates");
    GameObject& starTemplate = scene.Create("Star", &templates);
    GameObject& shardTemplate = scene.Create("Shard", &templates);
    GameObject& player = scene.Create("Player");
    GameObject& radius = scene.Create("PickupRadius", &player);
    GameObject& rock = scene.Create("Rock");  // untagged content
    LevelInfo level;
    LevelSpawner spawner;
    CollectProbe probe;
};

struct KeyCase {
    const char* name;
    bool star;
    bool inLevel;
    const char* seen;  // what OnCollect saw
};
}  // namespace

TEST_F(CollectibleTest, AStarCountsItselfAndMarksItsLevelKeyBeforeOnCollectAndAShardWritesNothing) {
    const KeyCase table[] = {
        {"star", true, true, "Star 30, 5 stars, level key"},
        {"star while no level is placed", true, false, "Star 30, 5 stars"},
        {"shard", false, true, "Shard 10, 4 stars"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // Without this, the level key written by the first row would still be there for the
        // second, which expects a star collected outside a level to leave none.
        scene.store().DeleteAll();
        scene.store().SetInt(SaveKeys::Star, 4);
        LevelSpawner::i = row.inLevel ? &spawner : nullptr;
        probe.seen.clear();
        GameObject& pickup = Spawn(row.star ? starTemplate : shardTemplate);
        Touch(pickup, player);
        EXPECT_EQ(probe.seen, std::vector<std::string>{row.seen});
        EXPECT_EQ(scene.store().GetInt(SaveKeys::Star), row.star ? 5 : 4);
    }
}

TEST_F(CollectibleTest, OnlyThePlayersFirstTouchCollectsAndBodyAndRadiusTogetherRaiseOneOnCollect) {
    GameObject& shard = Spawn(shardTemplate);
    Touch(shard, rock);
    EXPECT_TRUE(probe.seen.empty());

    // Through real contacts: both of the player's colliders begin touching in one step.
    Frames(1);
    // Puts the player on top of the shard, so the body (0.3 + 0.3) and the pickup radius (1 + 0.3)
    // both reach it in the next step.
    player.localPosition = {};
    Frames(1);
    EXPECT_EQ(probe.seen, std::vector<std::string>{"Shard 10, 0 stars"});
    Touch(shard, radius);
    EXPECT_EQ(probe.seen.size(), 1u);
}

// Frames of 0.1 s: the fade takes 0.1 a frame from the touch on, the growth 0.75 s.
TEST_F(CollectibleTest, ACollectedStarGrowsSevenAndAHalfTimesAndFadesOutThenGoesBackToThePool) {
    GameObject& star = Spawn(starTemplate);
    Frames(1);
    Touch(star, player);
    EXPECT_NEAR(Renderer(star).colour.a, 0.9f, 1e-5f);  // the first fade step runs at once

    float lastScale = star.localScale->x;
    // Eight frames take the alpha from 0.9 down to 0.1 and pass the end of the growth at 0.75 s.
    // The scale may therefore stand still in the last frame, which is why it is compared with "at
    // least".
    for (int frame = 1; frame <= 8; frame++) {
        Frames(1);
        SCOPED_TRACE(frame);
        EXPECT_GE(star.localScale->x, lastScale);
        EXPECT_NEAR(Renderer(star).colour.a, 0.9f - 0.1f * frame, 1e-5f);
        EXPECT_FALSE(star.inPool);
        if (frame == 1) {
            EXPECT_GT(star.localScale->x, starScale);
        }
        lastScale = star.localScale->x;
    }
    // The factor applies to all three axes: 0.6 becomes 4.5, and the z scale of 1 becomes 7.5.
    EXPECT_EQ(star.localScale, (Vec3{starScale, starScale, 1}) * 7.5f);
    Frames(3);  // the fade ends one second after the touch
    EXPECT_TRUE(star.inPool);
    EXPECT_FALSE(Renderer(star).Enabled());
}

TEST_F(CollectibleTest, ACollectibleRecycledDuringItsAnimationComesBackWholeOpaqueAndCollectable) {
    GameObject& star = Spawn(starTemplate);
    Touch(star, player);
    Frames(3);
    // Only 0.3 s after the touch, so both the growth and the fade are cut off halfway.
    scene.pool().Recycle(star);
    Frames(5);  // a stopped animation must not go on changing the copy in the pool
    EXPECT_EQ(star.localScale, (Vec3{starScale, starScale, 1}));

    GameObject& again = Spawn(starTemplate);
    // The checks below mean something only if the pool hands back the very copy whose animation
    // was interrupted, hence the assert.
    ASSERT_EQ(&again, &star);
    EXPECT_EQ(again.localScale, (Vec3{starScale, starScale, 1}));
    EXPECT_EQ(Renderer(again).colour, Colour::White());
    EXPECT_TRUE(Renderer(again).Enabled());
    Touch(again, player);
    EXPECT_EQ(probe.seen.size(), 2u);
}
