/*
 * Takes lives away one hit at a time and checks the count that is left, the events raised and
 * their order, with and without the extra life. It also covers the end of the run and the revive.
 */
#include "player/PlayerLives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/player/PlayerRun.h"

namespace {
using Names = std::vector<std::string>;

class PlayerLivesTest : public PlayerRun {
  protected:
    void SetUp() override { Launch(); }

    // The lives' own events of one hit, in the order they were raised.
    Names Hit() {
        events.clear();
        lives.DepleteLife();
        Names own;
        // A hit can raise events of other classes too, such as the end of the game, so only names
        // with the 12-character prefix are kept, and the prefix is cut off.
        for (const auto& name : events)
            if (name.rfind("PlayerLives.", 0) == 0) own.push_back(name.substr(12));
        return own;
    }
};

struct RunCase {
    const char* name;
    bool lifeSupport;
    std::vector<Names> hits;  // the lives' events of each hit
    // Needs one entry for every entry in `hits`, since the loop indexes both with the same
    // counter.
    std::vector<int> left;    // lives left after each hit
};
}  // namespace

TEST_F(PlayerLivesTest, EveryHitRaisesOnLoseLifeAndTheLastTwoLivesAddTheirOwnNotice) {
    const Names lose{"OnLoseLife"};
    const Names last{"OnLoseLife", "OnLastLife"};
    const Names zero{"OnLoseLife", "OnZeroLives"};
    const RunCase table[] = {
        {"without life support", false, {lose, last, zero}, {2, 1, 0}},
        // The extra life goes first: the first hit clamps back to `lives`.
        {"with life support", true, {lose, lose, last, zero}, {3, 2, 1, 0}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        SpendPowerUps();
        if (row.lifeSupport) HoldPowerUp(SaveKeys::LifeSupport);
        StartRun();
        for (size_t i = 0; i < row.hits.size(); i++) {
            SCOPED_TRACE(testing::Message() << "hit " << i + 1);
            EXPECT_EQ(Hit(), row.hits[i]);
            EXPECT_EQ(lives.CurLives(), row.left[i]);
        }
    }
}

TEST_F(PlayerLivesTest, LosingTheLastLifeEndsTheRunInsideTheSameRaise) {
    StartRun();
    LoseLives(2);
    events.clear();
    lives.DepleteLife();
    // No frame runs after the hit, so the whole chain, from the lost life to the end of the game,
    // has to happen within the one DepleteLife call.
    EXPECT_EQ(events, (Names{"PlayerLives.OnLoseLife", "PlayerLives.OnZeroLives",
                             "GameStateManager.OnSwitchMenu", "GameStateManager.OnGameEnd"}));
}

TEST_F(PlayerLivesTest, AReviveRestoresTheFullLivesButNotTheSpentLifeSupport) {
    HoldPowerUp(SaveKeys::LifeSupport);
    StartRun();
    LoseLives(4);
    SpendPowerUps();
    game.Revive();
    EXPECT_EQ(lives.CurLives(), 3);
}
