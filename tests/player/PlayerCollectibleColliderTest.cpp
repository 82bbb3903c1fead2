/*
 * Starts runs with and without the magnetic field held and reads the radius of the player's pickup
 * collider, right after the player is placed and again after a revive.
 */
#include "player/PlayerCollectibleCollider.h"

#include <gtest/gtest.h>

#include "tests/player/PlayerRun.h"

// The fixture's pickup radius: 1 normally, 2.5 with the magnetic field.
namespace {
class PlayerCollectibleColliderTest : public PlayerRun {
  protected:
    void SetUp() override { Launch(); }
};

struct SizeCase {
    const char* name;
    bool magneticField;
    float radius;
};
}  // namespace

TEST_F(PlayerCollectibleColliderTest, ThePickupRadiusHasItsRunsSizeFromTheFirstFrame) {
    const SizeCase table[] = {
        {"without the power-up", false, 1.0f},
        {"with the magnetic field", true, 2.5f},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // Clears what an earlier row held, so that the row alone decides the size.
        SpendPowerUps();
        if (row.magneticField) HoldPowerUp(SaveKeys::MagneticField);
        StartRun();
        EXPECT_EQ(Radius().radius, row.radius);
    }
}

TEST_F(PlayerCollectibleColliderTest, AfterAReviveThePickupRadiusShrinksBackOnceThePowerUpIsSpent) {
    HoldPowerUp(SaveKeys::MagneticField);
    StartRun();
    // Three losses use up all the lives and end the run, which is the state a revive starts from.
    LoseLives(3);
    SpendPowerUps();
    game.Revive();
    EXPECT_EQ(Radius().radius, 1.0f);
}
