#include "feedback/VibrationFeedback.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/CircleCollider.h"
#include "player/Collectible.h"
#include "tests/feedback/FeedbackRun.h"
#include "tests/platform/device/MotorStandIn.h"

namespace {
class VibrationFeedbackTest : public FeedbackRun {
  protected:
    void SetUp() override {
        scene.Create("Vibration").AddComponent<VibrationFeedback>();
        Launch();
        StartRun();
    }
    // A lost life, then a shard touched by the player, as in a run.
    void HitAndPickUp() {
        lives.DepleteLife();
        GameObject& shard = scene.Create("Shard");
        shard.AddComponent<Collectible>().type = CollectType::Shard;
        // The contact is delivered by hand, so the shard and the player need not overlap.
        shard.GetComponent<Collectible>()->OnContactBegin(body);
        Frames(1);
    }
    // Built in the member initialiser because body, declared after it, adds its collider to this
    // object. Swapping the two members would use the reference before it is bound.
    GameObject& player = [this]() -> GameObject& {
        GameObject& p = scene.Create("Player");
        p.tag = "Player";
        return p;
    }();
    CircleCollider& body = player.AddComponent<CircleCollider>();
};

TEST_F(VibrationFeedbackTest, AHitBuzzesAndAPickupTicksWhereTheDeviceCanVibrate) {
    MotorStandIn motor(true);
    HitAndPickUp();
    // The hit gives 120 and comes first, the pickup gives 25. The test itself stores no vibration
    // setting.
    EXPECT_EQ(motor.pulses, (std::vector<int>{120, 25}));
}

TEST_F(VibrationFeedbackTest, SwitchedOnWithNothingToVibrateTheMotorIsNeverAsked) {
    MotorStandIn motor(false);
    scene.store().SetInt(SaveKeys::Vibration, 1);
    HitAndPickUp();
    EXPECT_TRUE(motor.pulses.empty());
}

TEST_F(VibrationFeedbackTest, SwitchedOffNothingBuzzes) {
    for (int stored : {0, 2, -1}) {  // only a stored 1 is on
        SCOPED_TRACE(stored);
        MotorStandIn motor(true);
        scene.store().SetInt(SaveKeys::Vibration, stored);
        HitAndPickUp();
        EXPECT_TRUE(motor.pulses.empty());
    }
    MotorStandIn motor(true);
    scene.store().SetInt(SaveKeys::Vibration, 1);
    HitAndPickUp();
    EXPECT_EQ(motor.pulses.size(), 2u) << "and on again";
}
}  // namespace
