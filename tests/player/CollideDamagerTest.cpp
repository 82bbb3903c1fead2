/*
 * Hands colliders with various tags and layers to an obstacle's damager and to a mine's explosion,
 * and counts the events that each raises through the recorder of PlayerRun. The handlers are
 * called directly, so no physics step decides what touches what.
 */
#include "platform/physics/CircleCollider.h"
#include "player/CollideDamager.h"

#include <gtest/gtest.h>

#include "player/BombExplosion.h"
#include "tests/player/PlayerRun.h"

namespace {
class CollideDamagerTest : public PlayerRun {
  protected:
    void SetUp() override { Launch(); }
};

struct ContactCase {
    const char* tag;
    const char* layer;
    bool hit;
};
}  // namespace

// Obstacles and mine explosions share one rule: only the player's body is hit.
TEST_F(CollideDamagerTest, ObstaclesAndExplosionsHitOnlyAPlayerColliderOffThePickupLayer) {
    // Both components sit on one object and get the same collider, so a row that one accepts and
    // the other refuses fails the test.
    GameObject& content = scene.Create("Content");
    auto& damager = content.AddComponent<CollideDamager>();
    auto& explosion = content.AddComponent<BombExplosion>();
    const ContactCase table[] = {
        {"Player", "Default", true},
        {"Player", "collectiblecollider", false},
        {"Player", "CollectibleCollider", false},  // the layer is compared lower-cased
        {"player", "Default", false},              // the tag is not
        {"Untagged", "Default", false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(testing::Message() << row.tag << " on " << row.layer);
        GameObject& other = scene.Create("Other");
        other.tag = row.tag;
        other.layer = row.layer;
        Collider& collider = other.AddComponent<CircleCollider>();
        // Counting starts afresh for each row; otherwise the hit of the first row would show up in
        // the rows that expect 0.
        events.clear();
        damager.OnContactBegin(collider);
        explosion.OnContactBegin(collider);
        EXPECT_EQ(Count("CollideDamager.OnPlayerHit"), row.hit ? 1 : 0);
        EXPECT_EQ(Count("BombExplosion.OnExplode"), row.hit ? 1 : 0);
    }
}
