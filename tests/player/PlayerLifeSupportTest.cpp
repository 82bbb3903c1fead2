/*
 * Follows the life support bubble on the player through run start, hits and a revive, reading
 * whether its sprite renderer is enabled.
 */
#include "player/PlayerLifeSupport.h"

#include <gtest/gtest.h>

#include "tests/player/PlayerRun.h"

namespace {
class PlayerLifeSupportTest : public PlayerRun {
  protected:
    void SetUp() override { Launch(); }
    bool Shown() const { return Bubble().Enabled(); }
};

struct RunCase {
    const char* name;
    bool lifeSupport;
    bool shownAtStart;
    int livesAfterFirstHit;
};
}  // namespace

TEST_F(PlayerLifeSupportTest, TheBubbleShowsOnlyWithThePowerUpAndGoesWithTheExtraLife) {
    const RunCase table[] = {
        {"with life support", true, true, 3},
        {"without it", false, false, 2},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        SpendPowerUps();
        if (row.lifeSupport) HoldPowerUp(SaveKeys::LifeSupport);
        StartRun();
        EXPECT_EQ(Shown(), row.shownAtStart);
        // The bubble must also keep its state once frames run, not just at the moment the player
        // is placed.
        Frames(3);
        EXPECT_EQ(Shown(), row.shownAtStart);
        LoseLives(1);
        EXPECT_FALSE(Shown());
        EXPECT_EQ(lives.CurLives(), row.livesAfterFirstHit);
    }
}

TEST_F(PlayerLifeSupportTest, AfterAReviveTheBubbleStaysHidden) {
    HoldPowerUp(SaveKeys::LifeSupport);
    StartRun();
    // The extra life and the three normal ones: the fourth hit ends the run. The power-up is then
    // spent, so the revive finds none to show.
    LoseLives(4);
    SpendPowerUps();
    game.Revive();
    EXPECT_FALSE(Shown());
}
