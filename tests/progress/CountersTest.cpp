/*
 * Covers two displays fed by the store: the shard counter and the row of star slots. For the
 * counter, copies of pickup templates are collected through the real Collectible, and the tests
 * read the stored balance, the label and the icon. The slot test needs no fixture: it fills five
 * images for each difficulty and turns the result into a short string to compare.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "core/StarSlots.h"
#include "level/LevelInfo.h"
#include "platform/physics/CircleCollider.h"
#include "platform/pool/Pool.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "player/Collectible.h"
#include "progress/ShardCounterUI.h"

namespace {
// A counter with its icon and label, and shard and star templates whose copies are picked up
// by a real Collectible touched by a player's collider.
class ShardCounter : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject& pill = scene.Create("Shard Counter");
        GameObject& iconObject = scene.Create("Icon", &pill);
        // A resting scale other than 1 shows that the pop returns to the icon's own size.
        iconObject.localScale = {2, 2, 2};
        icon = &iconObject.AddComponent<Image>();
        count = &pill.AddComponent<Label>();
        // Leftover text, so that the later check for an empty label proves the counter cleared it.
        count->text = "stale";
        counter = &pill.AddComponent<ShardCounterUI>();
        counter->shardImg = icon;
        counter->shardCount = count;
        states = &scene.Create("States").AddComponent<GameStateManager>();
        GameObject& player = scene.Create("Player");
        player.tag = "Player";
        playerCollider = &player.AddComponent<CircleCollider>();
        templates = &scene.Create("Templates");
        templates->SetActive(false);
        shard = MakePickup("shard", CollectType::Shard, 25);
        star = MakePickup("star 1", CollectType::Star, 100);
        // The counter's references and the templates are set up before this, because starting the
        // scene already runs the counter and the game state manager.
        scene.Start();
        // This frame's length matters to the pop test: the first pop step takes 0.05 s off at
        // once.
        scene.Frame(0.05f);
    }
    GameObject* MakePickup(const char* name, CollectType type, int points) {
        GameObject& object = scene.Create(name, templates);
        Collectible& c = object.AddComponent<Collectible>();
        c.type = type;
        c.points = points;
        c.starNumber = 1;
        return &object;
    }
    // Uses a new copy for every pickup, since a collectible that was already collected does not
    // count a second time.
    void PickUp(GameObject* pickupTemplate) {
        GameObject& copy = scene.pool().Spawn(*pickupTemplate, nullptr, {});
        copy.GetComponent<Collectible>()->OnContactBegin(*playerCollider);
    }
    int Balance() { return scene.store().GetInt(SaveKeys::Shard, 0); }

    Scene scene;
    Image* icon = nullptr;
    Label* count = nullptr;
    ShardCounterUI* counter = nullptr;
    GameStateManager* states = nullptr;
    CircleCollider* playerCollider = nullptr;
    GameObject* templates = nullptr;
    GameObject* shard = nullptr;
    GameObject* star = nullptr;
};
}  // namespace

TEST_F(ShardCounter, ItStartsHiddenAndShowsTheBalanceOnEverySwitchButThePrivacyGate) {
    // The manager's first start opened the privacy gate: still hidden.
    EXPECT_FALSE(icon->Enabled());
    EXPECT_EQ(count->text, "");
    // Written straight to the store, past the counter's own limit, so that only the display can
    // cut it down to 9999.
    scene.store().SetInt(SaveKeys::Shard, 12345);  // shown within the limit
    states->LevelSelect();
    EXPECT_TRUE(icon->Enabled());
    EXPECT_EQ(count->text, "9999");
}

TEST_F(ShardCounter, EveryShardPickupBooksOneShardUpToTheLimitAndStarsBookNone) {
    struct Case {
        int before;
        bool isShard;
        int after;
    };
    for (const Case& c : {Case{0, true, 1}, Case{9999, true, 9999}, Case{5, false, 5}}) {
        scene.store().SetInt(SaveKeys::Shard, c.before);
        PickUp(c.isShard ? shard : star);
        EXPECT_EQ(Balance(), c.after) << c.before << (c.isShard ? " shard" : " star");
    }
}

TEST_F(ShardCounter, SpendingClampsAtZeroAndLeavesTheIconAsItWas) {
    scene.store().SetInt(SaveKeys::Shard, 3);
    // Taking 5 from 3 stops at 0 instead of going to -2. The label follows, while the icon, still
    // hidden by the privacy gate, stays hidden.
    counter->DepleteShard(5);
    EXPECT_EQ(Balance(), 0);
    EXPECT_EQ(count->text, "0");
    EXPECT_FALSE(icon->Enabled());
}

TEST_F(ShardCounter, APickupPopsTheIconAndANewPickupRestartsThePop) {
    // The pop jumps to 1.5 times the resting scale (3) and shrinks back over 0.2 s; its first
    // step already takes the last frame's time off.
    GameObject& icon3d = icon->gameObject();
    PickUp(shard);
    const float popped = icon3d.localScale->x;
    EXPECT_GT(popped, 2.5f);
    scene.Frame(0.1f);
    EXPECT_LT(icon3d.localScale->x, popped);
    PickUp(shard);
    // The last frame was 0.1 s, half of the 0.2 s shrink, so the restarted pop may already be
    // halfway from 3 to 2, at 2.5.
    EXPECT_GE(icon3d.localScale->x, 2.5f);
    for (int i = 0; i < 6; i++) scene.Frame(0.1f);
    EXPECT_EQ(icon3d.localScale, (Vec3{2, 2, 2}));
}

TEST(StarSlotRule, TheDifficultyPicksTheSlotsAndCollectedStarsShowFilled) {
    Scene scene;
    std::vector<Image*> slots;
    for (int i = 0; i < 5; i++) slots.push_back(&scene.Create("slot").AddComponent<Image>());
    const Sprite* off = Sprite::Get("ui/star_slot_off.svg");
    const Sprite* on = Sprite::Get("ui/star_slot_on.svg");
    LevelInfo level;
    level.name = "Nebula";
    // A stored 0 is enough: the star counts as collected because its key exists.
    scene.store().SetInt(SaveKeys::LevelStar("Nebula", 2), 0);
    struct Case {
        Difficulty difficulty;
        const char* shown;  // per slot: '-' off, 'o' not collected, '*' collected
    };
    // Stars are numbered from the first slot shown. Star 2 is therefore the middle slot on Normal
    // and the second on Hard, while Easy shows star 1 alone, which is not collected.
    for (const Case& c : {Case{Difficulty::Easy, "--o--"}, Case{Difficulty::Normal, "-o*o-"},
                          Case{Difficulty::Hard, "o*ooo"}}) {
        level.difficulty = c.difficulty;
        StarSlots::Show(slots, level, scene.store(), off, on);
        std::string shown;
        // A disabled slot reads as '-' whatever sprite it holds, so the enabled state is tested
        // first.
        for (Image* s : slots) shown += !s->Enabled() ? '-' : s->sprite == on ? '*' : 'o';
        EXPECT_EQ(shown, c.shown);
    }
}
