/*
 * Drives the first-run prompts through the whole game on the shipped levels, from the menu clicks
 * to the finger on the touch surface. A new player should see a tap prompt, then a hold prompt,
 * then a closing one, and meet a rock early, while a save with runs played or the guide already
 * seen gets neither. Each test launches, starts a run, steps frames of fixed length and reads the
 * prompt's text and alpha. Whatever a save should contain must be stored between building the game
 * and starting the scene.
 */
#include "ui/FirstRunGuide.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "platform/store/Store.h"
#include "platform/text/Strings.h"
#include "platform/ui/Label.h"
#include "tests/scene/WholeGame.h"

namespace {
// The whole game on the shipped levels, a run started the way a player starts one, and the
// player's finger on the run's touch surface.
class FirstRunGame : public WholeGame {
  public:
    // An empty function means a fresh save. Otherwise it fills the store after the build and
    // before the start, so the game starts with those values in place.
    void Launch(const std::function<void(Store&)>& saved = {}) {
        Build(true);
        if (saved) saved(scene.store());
        scene.Start();
        Settle();
    }
    void StartRun() {
        Click("Play Button");
        Tap("Level Play Button");
        scene.Frame(dt);
    }
    // Rounds to the nearest whole frame, so a division that falls just short loses none: 0.8 s at
    // 1/60 s is 48 frames.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / dt + 0.5f); i++) scene.Frame(dt);
    }
    Vec2 Surface() { return ui.CentreOf(Find("Input Receiver")).value_or(Vec2{}); }
    void Press() { ui.PointerDown(Surface()); }
    void Lift() { ui.PointerUp(Surface()); }
    std::string Prompt() { return Text("First Run Guide"); }
    float PromptAlpha() { return Find("First Run Guide").GetComponent<Label>()->colour.a; }
    // Seconds from the run's start to the first life lost, within `limit`, the player idle.
    std::optional<float> FirstHitWithin(float limit) {
        // The count begins at this call, so time played before it is not included. The check comes
        // before the frame, so a life already lost gives 0.
        for (float t = 0; t < limit; t += dt) {
            if (!Raised("PlayerLives.OnLoseLife").empty()) return t;
            scene.Frame(dt);
        }
        return std::nullopt;
    }

    static constexpr float dt = 1 / 60.0f;
};

// The game is kept apart from the gtest fixture so that a table test can build a new one for each
// row.
class FirstRun : public ::testing::Test, public FirstRunGame {};
}  // namespace

TEST_F(FirstRun, ANewPlayerIsAskedForATapThenAHoldAndEachIsAnsweredAtOnce) {
    Launch();
    StartRun();
    Seconds(0.8f);
    EXPECT_EQ(Prompt(), Strings::Get(FirstRunGuide::tapKey));
    EXPECT_GT(PromptAlpha(), 0.9f);

    Press();
    scene.Frame(dt);
    EXPECT_EQ(Prompt(), Strings::Get(FirstRunGuide::tapKey))
        << "a tap is complete when the finger lifts";
    Lift();
    scene.Frame(dt);
    EXPECT_EQ(Prompt(), Strings::Get(FirstRunGuide::holdKey));

    // A quick tap turns the cat but is no hold.
    Press();
    Seconds(0.1f);
    Lift();
    Seconds(0.8f);
    EXPECT_EQ(Prompt(), Strings::Get(FirstRunGuide::holdKey));

    Press();
    // Stops 0.1 s short of the needed hold; the next 0.2 s crosses it by about 0.1 s without
    // lifting.
    Seconds(FirstRunGuide::holdNeeded - 0.1f);
    EXPECT_EQ(Prompt(), Strings::Get(FirstRunGuide::holdKey));
    Seconds(0.2f);
    EXPECT_EQ(Prompt(), Strings::Get(FirstRunGuide::doneKey))
        << "answered while the finger is still down";
    Lift();
    Seconds(FirstRunGuide::doneTime + 1);
    EXPECT_LE(PromptAlpha(), 0);
    // Only the key's presence is checked; the table below marks the guide as seen with a stored 0.
    EXPECT_TRUE(scene.store().HasKey(SaveKeys::FirstRunGuideSeen));
}

// The level's own field starts empty for about ten seconds; a new player meets a rock first.
TEST(FirstRunGuide, OnlyANewPlayerMeetsARockWithinAFewSecondsAndSeesThePrompts) {
    const struct {
        const char* save;
        std::function<void(Store&)> saved;
        bool guided;
    } cases[] = {
        {"a fresh save", {}, true},
        {"a save from before the guide, with runs played",
         [](Store& s) { s.SetInt(SaveKeys::Statistic("Total", "TimesPlayed"), 3); }, false},
        {"a save that has seen the guide",
         [](Store& s) { s.SetInt(SaveKeys::FirstRunGuideSeen, 0); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.save);
        FirstRunGame game;
        game.Launch(c.saved);
        game.StartRun();
        game.Seconds(0.8f);
        EXPECT_EQ(game.Prompt(), c.guided ? Strings::Get(FirstRunGuide::tapKey) : "");
        const std::optional<float> hit = game.FirstHitWithin(8);
        if (c.guided) {
            ASSERT_TRUE(hit.has_value()) << "an idle new player is met within 8 s";
            EXPECT_LT(*hit, FirstRunGuide::rockLead + 0.5f);
        } else {
            EXPECT_FALSE(hit.has_value()) << "hit after " << hit.value_or(0) << " s";
            EXPECT_LE(game.PromptAlpha(), 0);
        }
    }
}

TEST_F(FirstRun, TheGuideComesOnceAndAgainAfterAllDataIsDeleted) {
    Launch();
    StartRun();
    Seconds(1);
    // The run is left about a second in, with the tap prompt still unanswered, and that already
    // uses up the guide.
    g.gameStateManager->MainMenu();
    Settle();
    EXPECT_LE(PromptAlpha(), 0) << "leaving the run cuts it";
    StartRun();
    Seconds(0.8f);
    EXPECT_LE(PromptAlpha(), 0) << "the second run is the game's own";

    g.gameStateManager->MainMenu();
    Settle();
    Click("Settings Button");
    Click("Delete Data Button");
    Click("Delete Confirm Button");
    Click("Accept Button");
    StartRun();
    Seconds(0.8f);
    EXPECT_EQ(Prompt(), Strings::Get(FirstRunGuide::tapKey));
    EXPECT_GT(PromptAlpha(), 0.9f);
}
