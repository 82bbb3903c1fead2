/*
 * Runs the score through starts, ends, revives, retries and exits of a game, with "Comet" as the
 * selected level. Time is advanced in fixed frames, and the tests compare the running total, the
 * stored score and high score, and the events raised by the score itself. A run starts at one
 * point, so the expected totals are one more than the number of intervals that have passed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "level/LevelInfo.h"
#include "platform/events/EventTrace.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/Label.h"
#include "progress/InGameScore.h"
#include "ui/LevelSelectUI.h"

namespace {
// A score label, the game state manager and a level select that picks "Comet".
class Score : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject& labelObject = scene.Create("Score");
        label = &labelObject.AddComponent<Label>();
        label->text = "0";
        score = &labelObject.AddComponent<InGameScore>();
        states = &scene.Create("States").AddComponent<GameStateManager>();
        select = &scene.Create("Select").AddComponent<LevelSelectUI>();
        level.name = "Comet";
        select->levels = {&level};
        EventTrace::SetRecorder([this](std::string_view name, std::string_view payload) {
            // Keeps only the score's own events and stores them as the name without its
            // 12-character prefix, followed by the payload if there is one, as in "OnGetScore 1".
            if (name.rfind("InGameScore.", 0) == 0)
                events.push_back(std::string(name.substr(12)) +
                                 (payload.empty() ? "" : " " + std::string(payload)));
        });
        scene.Start();
        scene.Frame(0.1f);
        // The level has to be picked before a run ends, as its name is part of the high score's
        // key and of the event's payload.
        select->SelectLevel();
    }
    // The recorder holds a pointer to this fixture, so it is removed before the fixture is
    // destroyed.
    void TearDown() override { EventTrace::SetRecorder(nullptr); }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; i++) scene.Frame(dt);
    }
    Store& store() { return scene.store(); }

    Scene scene;
    LevelInfo level;
    Label* label = nullptr;
    InGameScore* score = nullptr;
    GameStateManager* states = nullptr;
    LevelSelectUI* select = nullptr;
    std::vector<std::string> events;
};
using Lines = std::vector<std::string>;
}  // namespace

TEST_F(Score, ARunScoresAPointAtOnceAndOneEveryIntervalAfter) {
    EXPECT_EQ(label->text, "");  // cleared on creation
    states->InGame();
    EXPECT_EQ(label->text, "1");
    Frames(3);  // 0.3 s
    EXPECT_EQ(label->text, "2");
    Frames(3);
    EXPECT_EQ(score->TotalScore(), 3);
}

TEST_F(Score, TheBoosterShortensTheIntervalForTheTaskThatSawIt) {
    store().SetInt(SaveKeys::PowerUp(SaveKeys::Booster), 0);
    states->InGame();
    // Two frames make one interval of 0.195 s, so 20 frames give ten points on top of the first:
    // 11.
    Frames(20, 0.0975f);  // 1.95 s: ten intervals of 0.195 s
    EXPECT_EQ(score->TotalScore(), 11);
}

TEST_F(Score, OnlyAStrictlyGreaterScoreIsANewHighScore) {
    struct Case {
        int stored;  // -1: no stored high score
        int frames;
        bool newHigh;
    };
    // With no frames the run scores 1, which beats a missing high score but not a stored 1. Three
    // frames make it 2, which does beat 1.
    for (const Case& c : {Case{-1, 0, true}, Case{1, 0, false}, Case{1, 3, true}}) {
        store().DeleteAll();
        if (c.stored >= 0) store().SetInt(SaveKeys::LevelHighScore("Comet"), c.stored);
        events.clear();
        states->InGame();
        Frames(c.frames);
        states->EndGame();
        const int run = score->TotalScore();
        // The last score is stored after every run, whether or not it is a new high score.
        EXPECT_EQ(store().GetInt(SaveKeys::Score), run);
        EXPECT_EQ(store().GetInt(SaveKeys::LevelHighScore("Comet")), c.newHigh ? run : c.stored);
        EXPECT_EQ(events,
                  c.newHigh ? (Lines{"OnNewHighscore", "OnNewHighscoreName Comet"}) : Lines{})
            << c.stored;
    }
}

TEST_F(Score, AReviveGoesOnFromTheScoreAndTheNextEndRecordsAgain) {
    states->InGame();
    Frames(3);
    states->EndGame();
    EXPECT_EQ(score->TotalScore(), 2);
    Frames(5);  // nothing counts on the end screen
    states->Revive();
    // Reviving scores a point at once, just as a start does: 2 becomes 3, and three more frames
    // make 4, which beats the 2 recorded at the first end.
    EXPECT_EQ(score->TotalScore(), 3);
    Frames(3);
    events.clear();
    states->EndGame();
    EXPECT_EQ(store().GetInt(SaveKeys::LevelHighScore("Comet")), 4);
    EXPECT_EQ(events, (Lines{"OnNewHighscore", "OnNewHighscoreName Comet"}));
}

TEST_F(Score, LeavingReportsAScoreAboveZeroOnceAndARetryReportsNothing) {
    states->InGame();
    states->EndGame();
    // From here on the list covers both the retry and the exit, so its single entry shows that the
    // retry raised nothing.
    events.clear();
    states->InGame();  // retry straight from the end screen
    EXPECT_EQ(score->TotalScore(), 1);
    states->MainMenu();
    EXPECT_EQ(events, (Lines{"OnGetScore 1"}));
    EXPECT_EQ(score->TotalScore(), 0);
    events.clear();
    // The first exit set the total back to 0, so a second one has nothing to report.
    states->MainMenu();
    EXPECT_TRUE(events.empty());
}
