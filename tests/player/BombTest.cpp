#include "platform/physics/CircleCollider.h"
#include "player/Bomb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "player/BombExplosion.h"
#include "tests/player/PlayerRun.h"

// Frames of 0.1 s. The mine's own circle (0.35) arms it; its child "Explosion" carries the
// explosion area (1.1) and the explosion sprite.
namespace {
class BombTest : public PlayerRun {
  protected:
    void SetUp() override {
        mineTemplate.AddComponent<SpriteRenderer>().sprite = idleSprite;
        mineTemplate.AddComponent<CircleCollider>().radius = 0.35f;
        mineTemplate.AddComponent<Bomb>();
        GameObject& explosion = scene.Create("Explosion", &mineTemplate);
        explosion.AddComponent<CircleCollider>().radius = 1.1f;
        explosion.AddComponent<SpriteRenderer>().sprite = Sprite::Get("sprites/explosion.svg");
        explosion.AddComponent<BombExplosion>();
        Launch();
        StartRun();
    }
    // Far from the player unless told otherwise, so that only the test's touches count.
    GameObject& SpawnMine(Vec3 at = {20, 0, 0}) {
        return scene.pool().Spawn(mineTemplate, nullptr, at);
    }
    static void Touch(GameObject& mine, Collider& by) {
        mine.GetComponent<Bomb>()->OnContactBegin(by);
    }

    // '.' idle, 'A' armed, 'X' exploding, 'R' back in the pool; '?' if the explosion sprite
    // and the explosion area disagree.
    char State(GameObject& mine) const {
        if (mine.inPool) return 'R';
        GameObject& explosion = *mine.FindChild("Explosion");
        const bool area = explosion.GetComponent<Collider>()->Enabled();
        if (area != explosion.GetComponent<SpriteRenderer>()->Enabled()) return '?';
        if (area) return 'X';
        return mine.GetComponent<SpriteRenderer>()->sprite == idleSprite ? '.' : 'A';
    }
    // The states after each of `frames` frames, touching the mine before the listed frames.
    std::string Timeline(GameObject& mine, int frames, std::vector<int> touchesBefore) {
        std::string states;
        for (int frame = 0; frame < frames; frame++) {
            if (std::count(touchesBefore.begin(), touchesBefore.end(), frame))
                Touch(mine, Radius());
            Frames(1);
            states += State(mine);
        }
        return states;
    }

    const Sprite* idleSprite = Sprite::Get("sprites/mine.svg");
    GameObject& mineTemplate = scene.Create("Mine", &templates);
};

struct TouchCase {
    const char* name;
    std::vector<int> touchesBefore;
};

struct RecycleCase {
    const char* name;
    int framesBeforeRecycle;
};

struct BlastCase {
    const char* name;
    float distance;  // from the player to the mine
    int livesLeft;
};
}  // namespace

TEST_F(BombTest, TheExplosionAreaIsOnFrom1To12SecondsAfterTheFirstTouchAndTheMineRecyclesItself) {
    const TouchCase table[] = {
        {"one touch", {0}},
        {"a second touch half-way does not restart the countdown", {0, 5}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        events.clear();
        GameObject& mine = SpawnMine();
        EXPECT_EQ(State(mine), '.');
        EXPECT_EQ(Timeline(mine, 12, row.touchesBefore), "AAAAAAAAAXXR");
        EXPECT_EQ(Count("Bomb.OnTrigger"), 1);
    }
}

TEST_F(BombTest, AMineRecycledBeforeItsTaskEndsNeverExplodesLaterAndComesBackIdle) {
    const RecycleCase table[] = {
        {"during the countdown", 5},
        {"during the explosion", 10},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        GameObject& mine = SpawnMine();
        Touch(mine, Body());
        Frames(row.framesBeforeRecycle);
        scene.pool().Recycle(mine);
        events.clear();
        Frames(15);
        EXPECT_EQ(Count("Bomb.OnTrigger"), 0);

        GameObject& again = SpawnMine();
        ASSERT_EQ(&again, &mine);
        EXPECT_EQ(State(again), '.');
        EXPECT_EQ(Timeline(again, 12, {0}), "AAAAAAAAAXXR");
    }
}

// Through real contacts, with the magnetic field's pickup radius of 2.5: it reaches the mine
// from up to 2.85 away, the explosion area reaches the body from up to 1.4.
TEST_F(BombTest, ThePickupRadiusArmsTheMineButOnlyABodyInsideTheExplosionLosesALife) {
    HoldPowerUp(SaveKeys::MagneticField);
    const BlastCase table[] = {
        {"body outside the explosion", 2.0f, 3},
        {"body inside the explosion", 1.0f, 2},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        StartRun();
        events.clear();
        GameObject& mine = SpawnMine({row.distance, 0, 0});
        Frames(13);
        EXPECT_TRUE(mine.inPool);
        EXPECT_EQ(Count("Bomb.OnTrigger"), 1);
        EXPECT_EQ(lives.CurLives(), row.livesLeft);
    }
}
